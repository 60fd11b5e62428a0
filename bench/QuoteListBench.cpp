// The quote editor's list against the same query run through the sqlite3 C library on the same
// file: a branch of 100,000 documents and 20,000 customers, the list opened in each order (the
// query and the grid's rows), and a search keystroke that moves the list. Prints, at the end,
// the editor/plain time ratio of each pair.
#include "RatioReporter.h"
#include "Sizes.h"
#include "core/Contexto.h"
#include "data/DataTables.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/db/WriteTransaction.h"
#include "quotes/CadOrcamentos.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTemporaryDir>
#include <cstdio>
#include <map>
#include <memory>

using namespace plexon;

namespace {

const int kDocumentos = bench::sizeOf("PLEXON_BENCH_ROWS", 100000, 3000);
// A fifth of the documents: 100,000 documents give 20,000 customers.
const int kClientes = kDocumentos / 5;
constexpr int kFilial = 1;
const int kRepeticoes = bench::runsOf(5);
// Each position is passed as the benchmark's argument and set as ComboBox1's index, so the names
// must stay in the order of the combo's items.
const QStringList kOrdens{"Código", "Data", "Cliente - Cad", "Cliente - Orç"};
const char* const kNomes[] = {"ANA", "BRUNO", "CARLA", "DANIEL", "ÉRICA", "FÁBIO", "GABRIELA", "HÉLIO", "IARA", "JOÃO"};
const char* const kSobrenomes[] = {"SILVA", "SOUZA", "COSTA", "OLIVEIRA", "PEREIRA", "ALMEIDA", "LIMA", "GOMES"};

// plain is a raw sqlite3 handle, opened read-only in main and closed there before the form is
// destroyed.
struct Fixture {
    QTemporaryDir dir;
    std::unique_ptr<quotes::TfoCadOrcamentos> form;
    sqlite3* plain = nullptr;
};
Fixture* fx = nullptr;

// Builds a name from the code: 23 gives kNomes[3] and kSobrenomes[(23 / 10) % 8 = 2], that is
// "DANIEL COSTA 23".
QString nomeCliente(int codigo)
{
    return QStringLiteral("%1 %2 %3")
        .arg(QString::fromUtf8(kNomes[codigo % 10]), QString::fromUtf8(kSobrenomes[(codigo / 10) % 8]))
        .arg(codigo);
}

void preenche()
{
    db::Database& banco = db::Database::at(fx->dir.path());
    banco.table("Clifor");
    banco.table("OrcaOfic");
    banco.table("OrcaOfic_2");
    db::WriteTransaction transacao(banco);
    db::Statement& cliente =
        banco.prepare("INSERT INTO Clifor (Filial, Cod_Clifor, NOME, SISTEMA) VALUES (?, ?, ?, '0')");
    for (int c = 1; c <= kClientes; ++c) {
        cliente.bindAll({kFilial, c, nomeCliente(c)});
        cliente.step();
        cliente.reset();
    }
    db::Statement& cab = banco.prepare(
        "INSERT INTO OrcaOfic (Filial, Tipo, Codigo, Cod_Clifor, DataEntrada, ValorTotal) VALUES (?, ?, ?, ?, ?, ?)");
    db::Statement& complemento =
        banco.prepare("INSERT INTO OrcaOfic_2 (Filial, Tipo, Codigo, Nome_Clifor) VALUES (?, ?, ?, ?)");
    const QDate inicio(2020, 1, 1);
    for (int d = 1; d <= kDocumentos; ++d) {
        // Two documents in three are "Orc" and each third one is "Osv".
        const QString tipo = d % 3 ? QStringLiteral("Orc") : QStringLiteral("Osv");
        // Scatters documents over customers in the range 1 to kClientes: with 20,000 customers, d
        // = 1 goes to 1 + 7919 = 7920.
        const int cli = 1 + (d * 7919) % kClientes;
        // Entry dates repeat every 2,000 documents, counted in days from the start of 2020.
        cab.bindAll({kFilial, tipo, d, cli, inicio.addDays(d % 2000).toString(Qt::ISODate), d * 1.5});
        cab.step();
        cab.reset();
        // The name stored with the document is that of customer code cli + 1, so it is not the
        // Clifor name of the document's own customer.
        complemento.bindAll({kFilial, tipo, d, nomeCliente(cli + 1)});
        complemento.step();
        complemento.reset();
    }
    transacao.commit();
}

// Sets the order first and then builds the list, so MontaListaOrcamentos runs in the chosen order.
void abreLista(quotes::TfoCadOrcamentos& f, int ordem)
{
    f.ComboBox1->setCurrentIndex(ordem);
    f.MontaListaOrcamentos();
}

// The list's statement as the editor runs it, stepped through every row and column.
int lePlano(const std::string& sql, const std::function<bool(sqlite3_stmt*)>& para = {})
{
    // Prepares and finalizes on each call, so the plain time includes preparing; every column of
    // each row is read as text, and the row that makes para return true is counted before the loop
    // stops.
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(fx->plain, sql.c_str(), -1, &st, nullptr);
    sqlite3_bind_int(st, 1, kFilial);
    int linhas = 0;
    const int colunas = sqlite3_column_count(st);
    while (sqlite3_step(st) == SQLITE_ROW) {
        for (int c = 0; c < colunas; ++c) benchmark::DoNotOptimize(sqlite3_column_text(st, c));
        ++linhas;
        if (para && para(st)) break;
    }
    sqlite3_finalize(st);
    return linhas;
}

// Opens the editor's list in that order, outside any timed loop, and returns its normalized SQL,
// so the plain side runs the editor's own statement.
std::string sqlDaLista(int ordem)
{
    abreLista(*fx->form, ordem);
    return db::Query::normalizedSql(fx->form->qrOrc->sql()).toStdString();
}

void listaEditor(benchmark::State& state)
{
    for (auto _ : state) abreLista(*fx->form, int(state.range(0)));
}

void listaPlano(benchmark::State& state)
{
    // The SQL is fetched once, before timing begins.
    const std::string sql = sqlDaLista(int(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(lePlano(sql));
}

// Typing a customer's name moves the list to the first row whose name begins with it.
const QStringList kDigitados{"G", "GA", "GAB", "GABR", "GABRI", "J", "JO", "JOÃ", "JOÃO", "JOÃO L"};

void teclaEditor(benchmark::State& state)
{
    // Order 2 is "Cliente - Cad" in kOrdens; Edit1Change is called after each setText, as a
    // keystroke would trigger it.
    abreLista(*fx->form, 2);
    for (auto _ : state)
        for (const QString& t : kDigitados) {
            fx->form->Edit1->setText(t);
            fx->form->Edit1Change();
        }
}

void teclaPlano(benchmark::State& state)
{
    const std::string sql = sqlDaLista(2);
    // The customer's name is read from column 18 of the editor's statement; this index must follow
    // any change to that statement's columns.
    const int coluna = 18;  // CLIENTE
    for (auto _ : state)
        for (const QString& t : kDigitados) {
            const QString prefixo = t;
            // Each prefix runs the query again from its first row and stops at the first name that
            // starts with it, ignoring case; a NULL name never matches.
            lePlano(sql, [&](sqlite3_stmt* st) {
                const auto* texto = reinterpret_cast<const char*>(sqlite3_column_text(st, coluna));
                return texto && QString::fromUtf8(texto).startsWith(prefixo, Qt::CaseInsensitive);
            });
        }
}

}  // namespace

int main(int argc, char** argv)
{
    // Set before QApplication is built, so the form can be shown without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    data::registerDataTables();
    fx = new Fixture;
    db::aliases::set(db::aliases::kBrixel, fx->dir.path());
    core::contexto().FilialAtual = kFilial;
    std::printf("Filling %d documents and %d customers...\n", kDocumentos, kClientes);
    std::fflush(stdout);
    preenche();
    fx->form = std::make_unique<quotes::TfoCadOrcamentos>();
    fx->form->show();
    // Read-only, since the plain side only reads the file the editor uses.
    sqlite3_open_v2(QString(fx->dir.path() + "/" + db::Database::kFileName).toUtf8().constData(), &fx->plain,
                    SQLITE_OPEN_READONLY, nullptr);

    for (int rep = 0; rep < kRepeticoes; ++rep) {
        for (int o = 0; o < kOrdens.size(); ++o) {
            const std::string nome = "list " + kOrdens[o].toStdString();
            // One iteration in wall-clock milliseconds per registration; the repetitions give the
            // reporter several runs, and it keeps the fastest of each.
            benchmark::RegisterBenchmark((nome + "/editor").c_str(), listaEditor)
                ->Arg(o)
                ->Iterations(1)
                ->Unit(benchmark::kMillisecond)
                ->UseRealTime();
            benchmark::RegisterBenchmark((nome + "/plain").c_str(), listaPlano)
                ->Arg(o)
                ->Iterations(1)
                ->Unit(benchmark::kMillisecond)
                ->UseRealTime();
        }
        benchmark::RegisterBenchmark("keystrokes x10/editor", teclaEditor)
            ->Iterations(1)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
        benchmark::RegisterBenchmark("keystrokes x10/plain", teclaPlano)
            ->Iterations(1)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
    }
    bench::RatioReporter reporter("editor", "fastest of " + std::to_string(kRepeticoes));
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatios();
    benchmark::Shutdown();
    // The plain handle and the form are released before closeAll, and deleting the fixture then
    // removes the temporary directory.
    sqlite3_close(fx->plain);
    fx->form.reset();
    db::Database::closeAll();
    delete fx;
    return reporter.failed() ? 1 : 0;
}
