// The branch-headed quote printout of a document with 2,000 item lines (parts and services,
// every tenth with a discount), laid out and written to a PDF file; reports the pages and the
// pages per second.
#include "Sizes.h"
#include "core/Contexto.h"
#include "data/DataTables.h"
#include "platform/db/Database.h"
#include "platform/db/Table.h"
#include "platform/db/WriteTransaction.h"
#include "platform/print/BandedReport.h"
#include "platform/print/ReportOutput.h"
#include "quotes/PrintData.h"
#include "quotes/QuoteReports.h"

#include <benchmark/benchmark.h>
#include <QApplication>
#include <QTemporaryDir>
#include <memory>

using namespace plexon;

namespace {

constexpr int kFilial = 1;
const int kItens = bench::sizeOf(nullptr, 2000, 200);  // item lines; a smoke run prints a tenth

// Writes one branch, one customer (code 5), one quote header (branch 1, "Orc" 1) and kItens
// products and item lines, all in one transaction.
void preenche(const QString& pasta)
{
    db::Database& banco = db::Database::at(pasta);
    for (const char* t : {"Filial", "Clifor", "OrcaOfic", "OrcaOfic_2", "OrcaOfii", "Estproma"}) banco.table(t);
    db::WriteTransaction transacao(banco);
    banco.prepare("INSERT INTO Filial (Filial, NOME, FIL_CIDADE) VALUES (1, 'OFICINA MODELO LTDA', 'BLUMENAU')").step();
    banco.prepare("INSERT INTO Clifor (Filial, Cod_Clifor, NOME, SISTEMA) VALUES (1, 5, 'ANA SILVA', '0')").step();
    banco
        .prepare(
            "INSERT INTO OrcaOfic (Filial, Tipo, Codigo, Cod_Clifor, DataEntrada) VALUES (1, 'Orc', 1, 5, "
            "'2024-03-05')")
        .step();
    db::Statement& produto = banco.prepare("INSERT INTO Estproma (Filial, Cod_Reduz) VALUES (?, ?)");
    db::Statement& item = banco.prepare(
        "INSERT INTO OrcaOfii (Filial, Tipo, NumOrca, TipoItem, Item, Cod_Reduz, Descr_Prod, Descr_Prod2,"
        " Quantidade, PrecoUniBru, PrecoUniLiq, TotalItem) VALUES (?, 'Orc', 1, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    // Each item gets a product row with the same code, so every item line's Cod_Reduz has a
    // product.
    for (int i = 1; i <= kItens; ++i) {
        produto.bindAll({kFilial, i});
        produto.step();
        produto.reset();
        // Gross prices run from 10 to 106; every tenth line is 10% off: i = 10 gives 20 gross, 18
        // net and a total of 36 for its quantity of 2.
        const double bruto = 10 + i % 97;
        const double liquido = i % 10 ? bruto : bruto * 0.9;
        // Three lines in four are parts ("Peca") and each fourth one is a service ("Serv").
        item.bindAll({kFilial, i % 4 ? "Peca" : "Serv", i, i, QStringLiteral("PRODUTO %1").arg(i),
                      QStringLiteral("Complemento da linha %1").arg(i), 2.0, bruto, liquido, 2.0 * liquido});
        item.step();
        item.reset();
    }
    transacao.commit();
}

// Each pass builds a new report from the same print data and writes it to the same PDF path,
// replacing the file; the page count kept is that of the last pass.
void render(benchmark::State& state, quotes::DocumentPrintData* dados, const QString& pdf)
{
    int paginas = 0;
    for (auto _ : state) {
        auto relatorio = quotes::criaRelatorio(quotes::RelatorioEditor::OrcBellrind, *dados);
        print::exportReportPdf(*relatorio, pdf);
        paginas = relatorio->pageCount();
    }
    state.counters["pages"] = paginas;
    // A rate counter is divided by the elapsed time: 50 pages over 3 iterations in 1.5 s gives 100
    // pages per second.
    state.counters["pages/s"] =
        benchmark::Counter(double(paginas) * double(state.iterations()), benchmark::Counter::kIsRate);
}

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    data::registerDataTables();
    // The directory lives until main returns; the tables and the print data sit in the inner block
    // so they are destroyed before closeAll.
    QTemporaryDir dir;
    db::aliases::set(db::aliases::kBrixel, dir.path());
    core::contexto().FilialAtual = kFilial;
    preenche(dir.path());
    {
        db::Table cab(db::aliases::kBrixel, QStringLiteral("OrcaOfic"));
        db::Table complemento(db::aliases::kBrixel, QStringLiteral("OrcaOfic_2"));
        db::Table itens(db::aliases::kBrixel, QStringLiteral("OrcaOfii"));
        quotes::DocumentPrintData dados(cab, complemento, itens);
        const quotes::DocumentKey chave{kFilial, QStringLiteral("Orc"), 1};
        // The key is that of the only quote that preenche writes, and the item query sorts the
        // lines by type and then by item number.
        dados.posiciona(chave);
        quotes::DocumentPrintData::preparaConsulta(*dados.qrImpr, chave, QStringLiteral(" ORDER BY TIPOITEM, ITEM"),
                                                   true);
        const QString pdf = dir.filePath(QStringLiteral("orcamento.pdf"));
        // The benchmark holds a pointer to dados, so it is registered and run inside the block
        // where dados lives.
        benchmark::RegisterBenchmark("quote report 2000 lines to PDF", render, &dados, pdf)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(bench::runsOf(3));
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
    }
    db::Database::closeAll();
    return 0;
}
