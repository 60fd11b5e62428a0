// "Corrigir" of the municipality codes over 50,000 customers and 5,570 municipalities against one
// plain UPDATE per customer in one transaction through the sqlite3 C library on the same file.
// Both sides write every customer's two codes; prints, at the end, the correction/plain ratio.
#include "CustomerFixture.h"
#include "RatioReporter.h"
#include "customers/CodigosMunicipio.h"
#include "data/DataTables.h"
#include "platform/db/Database.h"
#include "platform/db/WriteTransaction.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <QCoreApplication>
#include <QTemporaryDir>
#include <cstdio>
#include <memory>

using namespace plexon;

namespace {

const int kClientesBench =
    qEnvironmentVariableIsSet("PLEXON_BENCH_ROWS") ? qEnvironmentVariableIntValue("PLEXON_BENCH_ROWS") : 50000;
constexpr int kMunicipiosBench = 5570;
constexpr int kEstadosBench = 27;
constexpr int kRepeticoesBench = 5;

struct MunicipalityFixture {
    QTemporaryDir dir;
    std::unique_ptr<bench::PlainDb> plain;
};
MunicipalityFixture* mfx = nullptr;

QString nomeMunicipio(int m)
{
    return QStringLiteral("MUNICIPIO %1").arg(m);
}
QString codigoMunicipio(int m)
{
    return QStringLiteral("%1%2").arg(11 + m % kEstadosBench).arg(m, 5, 10, QLatin1Char('0'));
}

void preencheMunicipios()
{
    db::Database& banco = db::Database::at(mfx->dir.path());
    for (const char* t : {"Clifor", "MUNIC", "UF"}) banco.table(t);
    db::WriteTransaction transacao(banco);
    for (int e = 0; e < kEstadosBench; ++e)
        banco.exec("INSERT INTO UF (SgUf, CoUf, NoUf) VALUES (?, ?, ?)",
                   {QStringLiteral("E%1").arg(QChar('A' + e)), QString::number(11 + e), QStringLiteral("ESTADO %1").arg(e)});
    for (int m = 1; m <= kMunicipiosBench; ++m)
        banco.exec("INSERT INTO MUNIC (CoMunicipio, NoMunicipio) VALUES (?, ?)", {codigoMunicipio(m), nomeMunicipio(m)});
    db::Statement& cliente = banco.prepare(
        "INSERT INTO Clifor (Filial, Cod_Clifor, Sistema, NOME, Estado, Cidade, EST_ENT, CID_ENT) VALUES (?, ?, '0', ?, "
        "?, ?, ?, ?)");
    for (int c = 1; c <= kClientesBench; ++c) {
        const int m = 1 + c % kMunicipiosBench, n = 1 + (c * 7) % kMunicipiosBench;
        const auto uf = [](int mun) { return QStringLiteral("E%1").arg(QChar('A' + mun % kEstadosBench)); };
        cliente.bindAll({1 + c % 3, c, QStringLiteral("CLIENTE %1").arg(c), uf(m), nomeMunicipio(m).toLower(), uf(n),
                         nomeMunicipio(n)});
        cliente.step();
        cliente.reset();
    }
    transacao.commit();
}

// The plain side: the codes each customer gets, computed once, then one UPDATE per customer.
struct CodigosPlanos {
    int filial, codigo;
    std::string principal, entrega;
};
std::vector<CodigosPlanos> codigosPlanos()
{
    std::vector<CodigosPlanos> v;
    for (int c = 1; c <= kClientesBench; ++c)
        v.push_back({1 + c % 3, c, codigoMunicipio(1 + c % kMunicipiosBench).toStdString(),
                     codigoMunicipio(1 + (c * 7) % kMunicipiosBench).toStdString()});
    return v;
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    data::registerDataTables();
    mfx = new MunicipalityFixture;
    db::aliases::set(db::aliases::kBrixel, mfx->dir.path());
    std::printf("Filling %d customers and %d municipalities...\n", kClientesBench, kMunicipiosBench);
    std::fflush(stdout);
    preencheMunicipios();
    mfx->plain = std::make_unique<bench::PlainDb>(mfx->dir.path() + "/" + db::Database::kFileName);
    const std::vector<CodigosPlanos> planos = codigosPlanos();

    for (int rep = 0; rep < kRepeticoesBench; ++rep) {
        bench::registra("corrigir/correction", [](benchmark::State& s) {
            int corrigidos = 0;
            for (auto _ : s) corrigidos = customers::CorrigeCodMunicipios().corrigidos;
            s.counters["customers"] = corrigidos;
        });
        bench::registra("corrigir/plain", [&planos](benchmark::State& s) {
            sqlite3_stmt* st = mfx->plain->prepare(
                "UPDATE Clifor SET CodMunicipio = ?, CodMuniEnt = ? WHERE Filial = ? AND Cod_Clifor = ?");
            for (auto _ : s) {
                mfx->plain->exec("BEGIN IMMEDIATE");
                for (const CodigosPlanos& p : planos) {
                    sqlite3_reset(st);
                    sqlite3_bind_text(st, 1, p.principal.c_str(), int(p.principal.size()), SQLITE_STATIC);
                    sqlite3_bind_text(st, 2, p.entrega.c_str(), int(p.entrega.size()), SQLITE_STATIC);
                    sqlite3_bind_int(st, 3, p.filial);
                    sqlite3_bind_int(st, 4, p.codigo);
                    sqlite3_step(st);
                }
                mfx->plain->exec("COMMIT");
            }
            s.counters["customers"] = int(planos.size());
        });
    }
    bench::RatioReporter reporter("correction", "fastest of " + std::to_string(kRepeticoesBench));
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatios();
    benchmark::Shutdown();
    mfx->plain.reset();
    db::Database::closeAll();
    delete mfx;
    return 0;
}
