// Marquel's "Juntar itens iguais" over a quote of 2,000 rows (400 products, each at a few net
// prices) against one GROUP BY on the same key run through the sqlite3 C library on the same
// file. The program's side opens the level editor's item query, merges it into the work table
// and reopens the query on it; the plain side steps through the grouped rows. "item query open"
// times the opening alone, the part of the merge's time that is not the merge. Prints the
// merge/plain time ratio at the end.
#include "RatioReporter.h"
#include "Sizes.h"
#include "core/Contexto.h"
#include "data/DataTables.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/db/WriteTransaction.h"
#include "printouts/EqualItemsMerge.h"
#include "quotes/LevelPrintChoice.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <QCoreApplication>
#include <QTemporaryDir>
#include <cstdio>

using namespace plexon;

namespace {

constexpr int kLinhas = 2000;
constexpr int kProdutos = 400;
const int kRepeticoes = bench::runsOf(5);

QTemporaryDir* pasta = nullptr;
sqlite3* plano = nullptr;

void preenche()
{
    db::Database& banco = db::Database::at(pasta->path());
    banco.table("OrcaOfic");
    banco.table("OrcaOfii");
    db::WriteTransaction transacao(banco);
    banco.prepare("INSERT INTO OrcaOfic (Filial, Tipo, Codigo, ValorTotal) VALUES (1, 'Orc', 1, 1000)").step();
    db::Statement& item = banco.prepare(
        "INSERT INTO OrcaOfii (Filial, Tipo, NumOrca, TipoItem, Item, Nivel1, Nivel2, Nivel3, Cod_Reduz, Descr_Prod,"
        " Quantidade, PrecoUniLiq, TotalItem) VALUES (1, 'Orc', 1, 'Peca', ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    for (int i = 1; i <= kLinhas; ++i) {
        const int produto = 1 + (i * 7) % kProdutos;
        const double preco = 10 + produto + 0.001 * (i % 3) + 0.01 * (i % 5 == 0);
        item.bindAll({i, 1 + i / 100, 1 + (i / 10) % 10, i % 10, produto, QStringLiteral("PRODUTO %1").arg(produto),
                      2.0, preco, 2.0 * preco});
        item.step();
        item.reset();
    }
    transacao.commit();
}

// The level editor's item query of the quote, as the Marquel form gets it.
void openItemQuery(db::Query& qrImpr)
{
    qrImpr.setDatabaseName(pasta->path());
    qrImpr.setCachedUpdates(true);
    qrImpr.setSql(quotes::sqlImpressaoNiveis(true));
    qrImpr.bindValue(QStringLiteral("Filial"), 1);
    qrImpr.bindValue(QStringLiteral("Tipo"), QStringLiteral("Orc"));
    qrImpr.bindValue(QStringLiteral("Codigo"), 1);
    qrImpr.open();
}

void openOnly(benchmark::State& state)
{
    for (auto _ : state) {
        db::Query qrImpr;
        openItemQuery(qrImpr);
        benchmark::DoNotOptimize(qrImpr.recordCount());
    }
}

void merge(benchmark::State& state)
{
    for (auto _ : state) {
        db::Query qrImpr;
        openItemQuery(qrImpr);
        db::Table tmp;
        printouts::mergeEqualItems(qrImpr, tmp);
        benchmark::DoNotOptimize(qrImpr.recordCount());
    }
}

void plain(benchmark::State& state)
{
    const char* sql =
        "SELECT A.COD_REDUZ, CAST(A.PRECOUNILIQ * 100 AS INTEGER) AS PRECOUNI, MIN(A.NIVEL1), MIN(A.NIVEL2),"
        "       MIN(A.NIVEL3), MIN(A.DESCR_PROD), SUM(A.QUANTIDADE), SUM(A.TOTALITEM), SUM(B.VALORTOTAL)"
        "  FROM ORCAOFII A, ORCAOFIC B"
        " WHERE A.FILIAL = 1 AND A.TIPO = 'Orc' AND A.NUMORCA = 1"
        "   AND B.FILIAL = A.FILIAL AND B.TIPO = A.TIPO AND B.CODIGO = A.NUMORCA"
        " GROUP BY A.COD_REDUZ, CAST(A.PRECOUNILIQ * 100 AS INTEGER) ORDER BY 3, 4, 5";
    for (auto _ : state) {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(plano, sql, -1, &st, nullptr);
        int linhas = 0;
        while (sqlite3_step(st) == SQLITE_ROW) {
            for (int c = 0; c < 9; ++c) benchmark::DoNotOptimize(sqlite3_column_text(st, c));
            ++linhas;
        }
        sqlite3_finalize(st);
        benchmark::DoNotOptimize(linhas);
    }
}

}  // namespace

int main(int argc, char** argv)
{
    QTemporaryDir home;
    qputenv("PLEXON_HOME", home.path().toUtf8());
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    data::registerDataTables();
    pasta = new QTemporaryDir;
    core::contexto().FilialAtual = 1;
    preenche();
    sqlite3_open_v2(QString(pasta->path() + "/" + db::Database::kFileName).toUtf8().constData(), &plano,
                    SQLITE_OPEN_READONLY, nullptr);
    for (int rep = 0; rep < kRepeticoes; ++rep) {
        benchmark::RegisterBenchmark("merge 2000 rows/merge", merge)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
        benchmark::RegisterBenchmark("item query open/merge", openOnly)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
        benchmark::RegisterBenchmark("merge 2000 rows/plain", plain)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
    }
    bench::RatioReporter reporter("merge", "fastest of " + std::to_string(kRepeticoes), {}, 3.0);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatios();
    benchmark::Shutdown();
    sqlite3_close(plano);
    db::Database::closeAll();
    delete pasta;
    return reporter.failed() ? 1 : 0;
}
