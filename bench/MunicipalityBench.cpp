// "Corrigir" of the municipality codes over 50,000 customers and 5,570 municipalities against the
// same reads (municipalities, states, every customer's addresses), the same matching and one
// plain UPDATE per customer in one transaction through the sqlite3 C library on the same file.
// Both sides write every customer's two codes; prints, at the end, the correction/plain ratio.
#include "CustomerFixture.h"
#include "RatioReporter.h"
#include "Sizes.h"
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
#include <string>
#include <unordered_map>
#include <vector>

using namespace plexon;

namespace {

// Each customer below matches a municipality and a state on both addresses, so a run corrects
// every customer.
const int kClientesBench = bench::sizeOf("PLEXON_BENCH_ROWS", 50000, 3000);
constexpr int kMunicipiosBench = 5570;
constexpr int kEstadosBench = 27;
const int kRepeticoesBench = bench::runsOf(5);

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
    // The state code 11 + m % 27 is followed by m padded to five digits, so m = 1 gives "1200001"
    // and m = 27 gives "1100027".
    return QStringLiteral("%1%2").arg(11 + m % kEstadosBench).arg(m, 5, 10, QLatin1Char('0'));
}

void preencheMunicipios()
{
    db::Database& banco = db::Database::at(mfx->dir.path());
    for (const char* t : {"Clifor", "MUNIC", "UF"}) banco.table(t);
    db::WriteTransaction transacao(banco);
    // State e gets abbreviation 'E' plus the letter 'A' + e, and code 11 + e, so e = 0 is "EA"
    // with "11".
    for (int e = 0; e < kEstadosBench; ++e)
        banco.exec("INSERT INTO UF (SgUf, CoUf, NoUf) VALUES (?, ?, ?)",
                   {QStringLiteral("E%1").arg(QChar('A' + e)), QString::number(11 + e), QStringLiteral("ESTADO %1").arg(e)});
    for (int m = 1; m <= kMunicipiosBench; ++m)
        banco.exec("INSERT INTO MUNIC (CoMunicipio, NoMunicipio) VALUES (?, ?)", {codigoMunicipio(m), nomeMunicipio(m)});
    db::Statement& cliente = banco.prepare(
        "INSERT INTO Clifor (Filial, Cod_Clifor, Sistema, NOME, Estado, Cidade, EST_ENT, CID_ENT) VALUES (?, ?, '0', ?, "
        "?, ?, ?, ?)");
    for (int c = 1; c <= kClientesBench; ++c) {
        // The main and delivery cities differ. With c = 1, m = 2 and n = 8.
        const int m = 1 + c % kMunicipiosBench, n = 1 + (c * 7) % kMunicipiosBench;
        // Both uf and codigoMunicipio use mun % 27, so a city's state code equals its code's first
        // two digits. m = 2 gives "EC", whose code 13 prefixes "1300002".
        const auto uf = [](int mun) { return QStringLiteral("E%1").arg(QChar('A' + mun % kEstadosBench)); };
        // Filial cycles from 1 to 3. The main city is stored lower-cased, so matching has to
        // upper-case names before looking them up.
        cliente.bindAll({1 + c % 3, c, QStringLiteral("CLIENTE %1").arg(c), uf(m), nomeMunicipio(m).toLower(), uf(n),
                         nomeMunicipio(n)});
        cliente.step();
        cliente.reset();
    }
    transacao.commit();
}

// The plain side, reading what the correction must: the municipalities by upper-cased name and
// state code, the states by abbreviation, every customer's key and addresses in key order; then
// one UPDATE per customer with a match, in one transaction.
std::string maiusculasAZ(const unsigned char* texto)
{
    std::string r = texto ? reinterpret_cast<const char*>(texto) : "";
    // Only ASCII a–z are upper-cased; other bytes, including UTF-8 sequences, pass through
    // unchanged.
    for (char& c : r)
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    return r;
}
std::string colunaTexto(sqlite3_stmt* st, int coluna)
{
    const unsigned char* t = sqlite3_column_text(st, coluna);
    return t ? reinterpret_cast<const char*>(t) : "";
}

int corrigePlano(bench::PlainDb& banco)
{
    // The static statements are prepared on the first call and reused by every later call, bound
    // to the PlainDb of that first call.
    static sqlite3_stmt* munic = banco.prepare("SELECT CoMunicipio, NoMunicipio FROM MUNIC");
    static sqlite3_stmt* ufs = banco.prepare("SELECT SgUf, CoUf FROM UF");
    static sqlite3_stmt* clientes = banco.prepare(
        "SELECT Filial, Cod_Clifor, Estado, Cidade, EST_ENT, CID_ENT FROM Clifor ORDER BY Filial, Cod_Clifor");
    static sqlite3_stmt* atualiza = banco.prepare(
        "UPDATE Clifor SET CodMunicipio = COALESCE(?, CodMunicipio), CodMuniEnt = COALESCE(?, CodMuniEnt)"
        " WHERE Filial = ? AND Cod_Clifor = ?");
    // For example, "13|MUNICIPIO 2" maps to "1300002". emplace keeps the first code when two rows
    // share a key.
    std::unordered_map<std::string, std::string> codigos;  // "state code|NAME" -> code
    while (sqlite3_step(munic) == SQLITE_ROW) {
        const std::string codigo = colunaTexto(munic, 0);
        codigos.emplace(codigo.substr(0, 2) + "|" + maiusculasAZ(sqlite3_column_text(munic, 1)), codigo);
    }
    // Resetting each read statement lets the next call step it again from its first row.
    sqlite3_reset(munic);
    std::unordered_map<std::string, std::string> estados;
    while (sqlite3_step(ufs) == SQLITE_ROW) estados.emplace(colunaTexto(ufs, 0), colunaTexto(ufs, 1).substr(0, 2));
    sqlite3_reset(ufs);
    // The lambda returns a pointer into codigos, or null when the state or the upper-cased city is
    // not found. The pointer stays valid while the map lives, which covers the updates below.
    const auto codigo = [&](int colunaUf, int colunaCidade) -> const std::string* {
        const auto e = estados.find(colunaTexto(clientes, colunaUf));
        if (e == estados.end()) return nullptr;
        const auto m = codigos.find(e->second + "|" + maiusculasAZ(sqlite3_column_text(clientes, colunaCidade)));
        return m == codigos.end() ? nullptr : &m->second;
    };
    struct Correcao {
        int filial, codigo;
        const std::string *principal, *entrega;
    };
    std::vector<Correcao> correcoes;
    while (sqlite3_step(clientes) == SQLITE_ROW) {
        const Correcao c{sqlite3_column_int(clientes, 0), sqlite3_column_int(clientes, 1), codigo(2, 3), codigo(4, 5)};
        // Only customers with at least one match are queued; their count is the return value.
        if (c.principal || c.entrega) correcoes.push_back(c);
    }
    sqlite3_reset(clientes);
    // BEGIN IMMEDIATE takes the write lock before the first update, and all updates commit
    // together.
    banco.exec("BEGIN IMMEDIATE");
    for (const Correcao& c : correcoes) {
        sqlite3_reset(atualiza);
        // A null parameter makes COALESCE keep the stored code. SQLITE_STATIC is enough because
        // the text lives in codigos until after the step.
        for (auto [posicao, texto] : {std::pair{1, c.principal}, {2, c.entrega}})
            if (texto)
                sqlite3_bind_text(atualiza, posicao, texto->c_str(), int(texto->size()), SQLITE_STATIC);
            else
                sqlite3_bind_null(atualiza, posicao);
        sqlite3_bind_int(atualiza, 3, c.filial);
        sqlite3_bind_int(atualiza, 4, c.codigo);
        sqlite3_step(atualiza);
    }
    banco.exec("COMMIT");
    return int(correcoes.size());
}

}  // namespace

int main(int argc, char** argv)
{
    // No window is built, so QCoreApplication is enough.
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

    for (int rep = 0; rep < kRepeticoesBench; ++rep) {
        bench::registra("corrigir/correction", [](benchmark::State& s) {
            int corrigidos = 0;
            // Matches don't depend on the codes already stored, so every run rewrites the same
            // values. The counter keeps the last run's count.
            for (auto _ : s) corrigidos = customers::CorrigeCodMunicipios().corrigidos;
            s.counters["customers"] = corrigidos;
        });
        bench::registra("corrigir/plain", [](benchmark::State& s) {
            int corrigidos = 0;
            for (auto _ : s) corrigidos = corrigePlano(*mfx->plain);
            s.counters["customers"] = corrigidos;
        });
    }
    // The ratios compare the "correction" entries against the plain ones.
    bench::RatioReporter reporter("correction", "fastest of " + std::to_string(kRepeticoesBench));
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatios();
    benchmark::Shutdown();
    // The plain connection closes before the library's connections and before the temporary folder
    // is removed with the fixture.
    mfx->plain.reset();
    db::Database::closeAll();
    delete mfx;
    return reporter.failed() ? 1 : 0;
}
