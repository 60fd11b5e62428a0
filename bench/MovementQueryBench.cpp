// The invoice-item movement query against the same statement run through the sqlite3 C library
// on the same file: 500,000 items of 100,000 invoices over 50,000 customers and 20,000 products.
// "Consultar" for one customer, for a date range with a description text, and unfiltered; the
// window's side includes its totals, the plain side walks the rows adding the same two sums.
// Each timed "Consultar" follows an untimed one of the same case, as a user's second look: the
// grid's layout is stored by then, and the result let go of is the case's own (letting go of the
// 500,000 rows of "unfiltered" takes longer than reading one customer).
// Prints, at the end, the window/plain time ratio of each case.
#include "CustomerFixture.h"
#include "RatioReporter.h"
#include "Sizes.h"
#include "core/Contexto.h"
#include "core/Currency.h"
#include "customers/ConsultaMovProduto.h"
#include "customers/MovimentoProduto.h"
#include "data/DataTables.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/db/WriteTransaction.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <QApplication>
#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <cstdio>
#include <memory>

using namespace plexon;

namespace {

// The invoice count is kItens / kItensPorNota with integer division, so 500,000 items make 100,000
// invoices of five items each, and any remainder of items below five is never inserted.
const int kItens = bench::sizeOf("PLEXON_BENCH_ROWS", 500000, 5000);
constexpr int kItensPorNota = 5;
const int kClientes = bench::sizeOf(nullptr, 50000, 1000);
const int kProdutos = bench::sizeOf(nullptr, 20000, 500);
constexpr int kFilial = 1;
const int kRepeticoes = bench::runsOf(5);
// Every invoice date is kInicio plus n % 730 days, so the dates cover 730 consecutive days
// starting here.
const QDate kInicio(2024, 1, 1);
// Products take kNomes[p % 8], so p = 7 gives "VÁLVULA 7". The accented entries go through
// QString::fromUtf8, so this source must stay UTF-8 for the "VÁLV" filter to match.
const char* const kNomes[] = {"PARAFUSO", "PORCA", "ARRUELA", "CORREIA", "ROLAMENTO", "FILTRO", "ÓLEO", "VÁLVULA"};

// The fixture owns the folder holding the database file, the plain connection and the window. main
// releases both pointers before Database::closeAll and before deleting the fixture.
struct Fixture {
    QTemporaryDir dir;
    std::unique_ptr<bench::PlainDb> plain;
    std::unique_ptr<customers::TfoConsultaMovProduto> janela;
};
Fixture* fx = nullptr;

void preenche()
{
    db::Database& banco = db::Database::at(fx->dir.path());
    for (const char* t : {"Clifor", "Estproma", "HISTEST", "Notas", "Notai"}) banco.table(t);
    db::WriteTransaction transacao(banco);
    db::Statement& cliente = banco.prepare("INSERT INTO Clifor (Filial, Cod_Clifor, Sistema, NOME) VALUES (?, ?, '0', ?)");
    for (int c = 1; c <= kClientes; ++c) {
        cliente.bindAll({kFilial, c, QStringLiteral("CLIENTE %1").arg(c)});
        cliente.step();
        cliente.reset();
    }
    db::Statement& produto = banco.prepare(
        "INSERT INTO Estproma (Filial, Cod_Reduz, NOME1, REFERENCIA, MARCA, Nivel1, Nivel2, Nivel3, Nivel4, Nivel5, "
        "Nivel6) VALUES (?, ?, ?, ?, 'MARCA', '01', '001', '0001', '001', '000001', ?)");
    for (int p = 1; p <= kProdutos; ++p) {
        // For p = 9 this binds NOME1 "PORCA 9", REFERENCIA "R9" and Nivel6 "000009", the code
        // zero-padded to six digits.
        produto.bindAll({kFilial, p, QStringLiteral("%1 %2").arg(QString::fromUtf8(kNomes[p % 8])).arg(p),
                         QStringLiteral("R%1").arg(p), QStringLiteral("%1").arg(p, 6, 10, QLatin1Char('0'))});
        produto.step();
        produto.reset();
    }
    // Three history codes are stored, but the invoices below only ever use 1 and 5.
    for (auto [h, nome] : {std::pair{1, "COMPRA"}, {5, "VENDA"}, {9, "AJUSTE"}})
        banco.exec("INSERT INTO HISTEST (Est_Hist, DESCR_HIST) VALUES (?, ?)", {h, nome});
    db::Statement& nota = banco.prepare(
        "INSERT INTO Notas (Filial, Num_Nota, Tipo_Nota, Cod_Clifor, DT_ENTRADA, Est_Hist, DT_EMISSAO) VALUES (?, ?, 1, "
        "?, ?, ?, ?)");
    db::Statement& item = banco.prepare(
        "INSERT INTO Notai (Filial, Num_Nota, Tipo_Nota, Cod_Clifor, DT_ENTRADA, Num_Item, Cod_Reduz, DESCR_PROD, "
        "QUANTIDADE, PRECO_UNIT, BT_ICMS, BI_ICMS, BO_ICMS, Parametro, Nat_Oper, Unid_Pad) VALUES (?, ?, 1, ?, ?, ?, ?, "
        "?, ?, ?, ?, ?, ?, ?, ?, 'UN')");
    for (int n = 1; n <= kItens / kItensPorNota; ++n) {
        // 7919 shares no factor with 50,000, so each run of kClientes consecutive invoices hits
        // every customer once. 100,000 invoices therefore give every customer exactly two, and n =
        // 1 goes to customer 7920.
        const int c = 1 + (n * 7919) % kClientes;
        const QDate data = kInicio.addDays(n % 730);
        // Every third invoice is a purchase (history 1); the rest are sales (history 5).
        const int historico = n % 3 == 0 ? 1 : 5;
        nota.bindAll({kFilial, n, c, data, historico, data});
        nota.step();
        nota.reset();
        for (int i = 1; i <= kItensPorNota; ++i) {
            // For n = 1 and i = 1 this gives 1 + (31 + 977) % 20000 = 1009.
            const int p = 1 + (n * 31 + i * 977) % kProdutos;
            // The quantity cycles from 1 to 9, and the price is 1.25 plus p % 100, so product 1009
            // costs 10.25.
            const double q = 1 + (n + i) % 9, preco = 1.25 + p % 100;
            // The bases are BT_ICMS = q * preco, BI_ICMS = 0.5 and BO_ICMS = 0.25. Parametro and
            // Nat_Oper are 10/112 for purchases and 60/512 for sales.
            item.bindAll({kFilial, n, c, data, i, p, QStringLiteral("%1 %2").arg(QString::fromUtf8(kNomes[p % 8])).arg(p),
                          q, preco, q * preco, 0.5, 0.25, historico == 1 ? 10 : 60, historico == 1 ? 112 : 512});
            item.step();
            item.reset();
        }
    }
    // Every insert of the fill happens inside this one transaction.
    transacao.commit();
}

// A case: the boxes the window gets, and the filters the plain statement is built from.
struct Caso {
    // The name is the prefix of both registered benchmark names, followed by "/window" or
    // "/plain".
    const char* nome;
    customers::FiltrosMovimento filtros;
};

QList<Caso> casos()
{
    customers::FiltrosMovimento umCliente;
    umCliente.clientes = QString::number(1 + (5000 * 7919) % kClientes);
    customers::FiltrosMovimento periodo;
    // The dates are day/month/year text, as typed into the window's boxes, covering 1 March to 31
    // May 2024.
    periodo.dataInicial = "01/03/2024";
    periodo.dataFinal = "31/05/2024";
    // Only names built from kNomes[7] contain this text.
    periodo.descricao = "VÁLV";
    // The unfiltered case passes a default-constructed FiltrosMovimento.
    return {{"one customer", umCliente}, {"dates and description", periodo}, {"unfiltered", {}}};
}

void preencheJanela(const customers::FiltrosMovimento& f)
{
    customers::TfoConsultaMovProduto& j = *fx->janela;
    j.eCliente->setText(f.clientes);
    j.eDtInicial->setText(f.dataInicial);
    j.eDtFinal->setText(f.dataFinal);
    j.edLike->setText(f.descricao);
}

// The plain side: the same statement, every column read, quantity and the three bases added up.
int lePlano(sqlite3_stmt* st, const QVariantList& valores)
{
    // Rewinding lets the one statement prepared outside the timed loop be rerun on every
    // iteration. Every parameter is rebound below.
    sqlite3_reset(st);
    for (int i = 0; i < valores.size(); ++i) {
        const QVariant& v = valores[i];
        // Dates bind as ISO text (for example "2024-03-01") and ints as integers. Anything else,
        // doubles included, binds as UTF-8 text. SQLITE_TRANSIENT is needed because each byte
        // array dies at the end of its block.
        if (v.typeId() == QMetaType::QDate) {
            const QByteArray b = v.toDate().toString(Qt::ISODate).toUtf8();
            sqlite3_bind_text(st, i + 1, b.constData(), int(b.size()), SQLITE_TRANSIENT);
        } else if (v.typeId() == QMetaType::Int) {
            sqlite3_bind_int(st, i + 1, v.toInt());
        } else {
            const QByteArray b = v.toString().toUtf8();
            sqlite3_bind_text(st, i + 1, b.constData(), int(b.size()), SQLITE_TRANSIENT);
        }
    }
    const int colunas = sqlite3_column_count(st);
    core::Currency quantidade, valor;
    int linhas = 0;
    while (sqlite3_step(st) == SQLITE_ROW) {
        // Reading every column as text forces each value's conversion, as a grid showing the row
        // would.
        for (int c = 0; c < colunas; ++c) benchmark::DoNotOptimize(sqlite3_column_text(st, c));
        // Columns 9 and 14 to 16 rest on the column order of the statement MontaConsultaMovimento
        // builds. Each value becomes a Currency before it is added.
        quantidade += core::Currency::fromDouble(sqlite3_column_double(st, 9));
        valor += core::Currency::fromDouble(sqlite3_column_double(st, 14)) +
                 core::Currency::fromDouble(sqlite3_column_double(st, 15)) +
                 core::Currency::fromDouble(sqlite3_column_double(st, 16));
        ++linhas;
    }
    benchmark::DoNotOptimize(quantidade);
    benchmark::DoNotOptimize(valor);
    return linhas;
}


}  // namespace

int main(int argc, char** argv)
{
    // The offscreen platform lets QApplication build the window's widgets without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir casa;  // the grid's layout goes here, not into the user's folders
    qputenv("PLEXON_HOME", casa.path().toUtf8());
    QApplication app(argc, argv);
    // The locale is set before the window or any query exists, so both are built under Brazilian
    // Portuguese.
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    data::registerDataTables();
    fx = new Fixture;
    // This points the kBrixel alias at the fixture folder, the same path preenche fills.
    db::aliases::set(db::aliases::kBrixel, fx->dir.path());
    core::contexto().FilialAtual = kFilial;
    std::printf("Filling %d invoice items over %d customers and %d products...\n", kItens, kClientes, kProdutos);
    // The flush shows the message before the long fill starts.
    std::fflush(stdout);
    preenche();
    fx->janela = std::make_unique<customers::TfoConsultaMovProduto>();
    fx->plain = std::make_unique<bench::PlainDb>(fx->dir.path() + "/" + db::Database::kFileName);

    // The lambdas capture each Caso by reference, so cs must outlive RunSpecifiedBenchmarks; it
    // lives until main returns.
    const QList<Caso> cs = casos();
    for (int rep = 0; rep < kRepeticoes; ++rep)
        for (const Caso& c : cs) {
            bench::registra(std::string(c.nome) + "/window", [&c](benchmark::State& s) {
                preencheJanela(c.filtros);
                fx->janela->btConsultar->click();
                for (auto _ : s) fx->janela->btConsultar->click();
                // The row count is read after the last timed click.
                s.counters["rows"] = fx->janela->qrMovimento->recordCount();
            });
            bench::registra(std::string(c.nome) + "/plain", [&c](benchmark::State& s) {
                customers::FiltrosMovimento f = c.filtros;
                // The filters are copied so the branch can be set without changing the shared
                // case.
                f.filial = kFilial;
                const customers::ConsultaMovimento consulta = customers::MontaConsultaMovimento(f);
                // The statement is prepared once per run, outside the timed loop; each iteration
                // only rebinds and steps it.
                sqlite3_stmt* st = fx->plain->prepare(db::Query::normalizedSql(consulta.sql).toStdString());
                int linhas = 0;
                for (auto _ : s) linhas = lePlano(st, consulta.valores);
                s.counters["rows"] = linhas;
            });
        }
    bench::RatioReporter reporter("window", "fastest of " + std::to_string(kRepeticoes));
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatios();
    benchmark::Shutdown();
    // The plain connection and the window are let go of before the database connections are
    // closed, then the temporary folder goes with the fixture.
    fx->plain.reset();
    fx->janela.reset();
    db::Database::closeAll();
    delete fx;
    return reporter.failed() ? 1 : 0;
}
