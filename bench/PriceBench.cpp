// A margin factor change of the price worksheet over 100,000 `Precos` rows (the factor posted
// and its column rewritten, cut to the cent, in one unit of work) against the plain UPDATE of
// the same column through the sqlite3 C library on the same file. Prints the worksheet/plain
// time ratio at the end.
#include "CustomerFixture.h"
#include "RatioReporter.h"
#include "Sizes.h"
#include "core/Contexto.h"
#include "data/DataTables.h"
#include "platform/db/Database.h"
#include "platform/db/Table.h"
#include "platform/db/WriteTransaction.h"
#include "products/PriceSheet.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <QCoreApplication>
#include <QTemporaryDir>
#include <cstdio>
#include <memory>

using namespace plexon;

namespace {

const int kLinhasPrecos = bench::sizeOf("PLEXON_BENCH_ROWS", 100000, 3000);
const int kRepeticoesPrecos = bench::runsOf(5);

// Keeps the temporary directory that holds the database file; main creates plain and margens only
// after the file is filled and releases both before closing the databases and deleting the
// fixture.
struct PriceFixture {
    QTemporaryDir dir;
    std::unique_ptr<bench::PlainDb> plain;
    std::unique_ptr<db::Table> margens;
};
// Set in main before any benchmark is registered; the registered lambdas reach the fixture through
// this pointer.
PriceFixture* pfx = nullptr;

// Fills Precos with kLinhasPrecos rows and Margens with one row, all inside a single write
// transaction committed at the end.
void preenchePrecos()
{
    db::Database& banco = db::Database::at(pfx->dir.path());
    banco.table("Precos");
    banco.table("Margens");
    db::WriteTransaction transacao(banco);
    db::Statement& linha = banco.prepare(
        "INSERT INTO Precos (Filial, Cod_Reduz, Descricao, Marca, PrecoCompra, PrecoCompraLiq) VALUES (?, ?, ?, ?, ?, ?)");
    for (int p = 1; p <= kLinhasPrecos; ++p) {
        // Gives prices that rise by a cent per row and wrap every 100,000 rows: p = 12345 gives
        // 123.45 + 0.01 = 123.46, and p = 100000 gives 0.01.
        const double liquido = (p % 100000) / 100.0 + 0.01;
        // The branch cycles through 1, 2 and 3, and the gross and net purchase prices get the same
        // value.
        linha.bindAll({1 + p % 3, p, QStringLiteral("PRODUTO %1").arg(p), QStringLiteral("MARCA %1").arg(p % 50),
                       liquido, liquido});
        linha.step();
        linha.reset();
    }
    // Margens gets the single row, with Margem1 at 0, that the worksheet side edits and posts.
    banco.exec(QStringLiteral("INSERT INTO Margens (Margem1) VALUES (0)"));
    transacao.commit();
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    data::registerDataTables();
    pfx = new PriceFixture;
    // The alias points at the temporary directory, so the Margens table opened through it and the
    // plain connection below work on the file that preenchePrecos filled.
    db::aliases::set(db::aliases::kBrixel, pfx->dir.path());
    std::printf("Filling %d price rows...\n", kLinhasPrecos);
    std::fflush(stdout);
    preenchePrecos();
    pfx->margens = std::make_unique<db::Table>(db::aliases::kBrixel, QStringLiteral("Margens"));
    pfx->margens->open();
    pfx->plain = std::make_unique<bench::PlainDb>(pfx->dir.path() + "/" + db::Database::kFileName);

    struct Caso {
        const char* nome;
        int instalacao;
        const char* plano;
    };
    // Each case pairs the worksheet's instalacao value with the UPDATE that plain code would run
    // for it: 86 multiplies the net price, 132 divides it.
    static const Caso casos[] = {{"factor 86 (multiply)", 86, "UPDATE PRECOS SET MARGEM1 = PRECOCOMPRALIQ * ?"},
                                 {"factor 132 (divide)", 132, "UPDATE PRECOS SET MARGEM1 = PRECOCOMPRALIQ / ?"}};
    // Every repetition registers both sides of both cases again, so the reporter can keep the
    // fastest of kRepeticoesPrecos runs of each.
    for (int rep = 0; rep < kRepeticoesPrecos; ++rep)
        for (const Caso& c : casos) {
            bench::registra(std::string(c.nome) + "/worksheet", [&c, rep](benchmark::State& s) {
                for (auto _ : s) {
                    // Each timed pass puts Margens in edit before posting, and the factor 20 + rep
                    // differs between repetitions.
                    pfx->margens->edit();
                    products::GravaFatorMargem(*pfx->margens, c.instalacao, 1, 20 + rep);
                }
            });
            bench::registra(std::string(c.nome) + "/plain", [&c, rep](benchmark::State& s) {
                // The statement is prepared once, outside the timed loop, and only reset and
                // rebound in each pass.
                sqlite3_stmt* st = pfx->plain->prepare(c.plano);
                for (auto _ : s) {
                    sqlite3_reset(st);
                    // Gives the two cases the factor in the form their UPDATE uses: with rep 0 the
                    // multiply case binds 1 + 20 / 100 = 1.20 and the divide case binds 20.
                    sqlite3_bind_double(st, 1, c.instalacao == 86 ? 1 + (20 + rep) / 100.0 : 20 + rep);
                    // BEGIN IMMEDIATE and COMMIT wrap the whole UPDATE in one transaction, as the
                    // worksheet does; the UPDATE returns no rows, so the step loop ends at its
                    // first step.
                    pfx->plain->exec("BEGIN IMMEDIATE");
                    while (sqlite3_step(st) == SQLITE_ROW) {}
                    pfx->plain->exec("COMMIT");
                }
            });
        }
    bench::RatioReporter reporter("worksheet", "fastest of " + std::to_string(kRepeticoesPrecos));
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatios();
    benchmark::Shutdown();
    // Teardown order: the plain connection and the Margens table are released before closeAll, and
    // the fixture, whose QTemporaryDir removes the directory, is deleted last.
    pfx->plain.reset();
    pfx->margens.reset();
    db::Database::closeAll();
    delete pfx;
    return reporter.failed() ? 1 : 0;
}
