// The customer register's list against the same queries run through the sqlite3 C library on the
// same file: 50,000 customers in branch 1 of two, one in ten inactive. The list opened in each
// order under "Ativos" and "Todos" (the rows of the branch read for the grid), and keystrokes
// that position it (a name letter by letter, a code, "2" and a CNPJ prefix, seller 0 and a city),
// each one seek. A keystroke makes the row it reaches the list's current row, which the grid shows:
// the plain side's seek reads that row's stored columns that the list shows, as plain code showing
// the row must. Each typing is also timed with the register's widgets alone ("widgets only", see
// WidgetFloor.h) against the same plain seeks. Prints, at the end, the register/plain time ratio
// of each pair.
#include "CustomerFixture.h"
#include "RatioReporter.h"
#include "Sizes.h"
#include "WidgetFloor.h"
#include "core/Contexto.h"
#include "customers/CadastroCliFor.h"
#include "customers/SearchOrders.h"
#include "data/DMClifor.h"
#include "data/DataTables.h"
#include "platform/db/Database.h"
#include "platform/db/TableDef.h"
#include "platform/db/WriteTransaction.h"
#include "platform/ui/DatasetModel.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTableView>
#include <QTemporaryDir>
#include <cstdio>
#include <memory>

using namespace plexon;

namespace {

const int kClientes = bench::sizeOf("PLEXON_BENCH_ROWS", 50000, 3000);
constexpr int kFilial = 1;
const int kRepeticoes = bench::runsOf(5);
// A timed typing types its keys this many times, so that it lasts long enough to be timed.
constexpr int kVezes = 50;
const char* const kNomes[] = {"ANA", "BRUNO", "CARLA", "DANIEL", "ÉRICA", "FÁBIO", "GABRIELA", "HÉLIO", "IARA", "JOÃO"};
const char* const kSobrenomes[] = {"SILVA", "SOUZA", "COSTA", "OLIVEIRA", "PEREIRA", "ALMEIDA", "LIMA", "GOMES"};
const char* const kCidades[] = {"PORTO ALEGRE", "CANOAS", "PELOTAS", "CAXIAS DO SUL", "SANTA MARIA", "GRAVATAÍ"};

// The orders whose index differs: "Fone", "Cidade" (until a search), "Bairro" and "Endereço"
// list in code order as "Codigo" does. The secondary indexes hold numeric fields as
// IFNULL(field, -9.0e307): the plain side writes its conditions and orders on those expressions,
// as plain code on this file must to have SQLite walk the index rather than sort the branch (the
// fields hold no NULL here, so the rows are the same).
#define PLAIN_FILIAL "IFNULL(Filial, -9.0e307)"
#define PLAIN_TIPO "IFNULL(Tipo, -9.0e307)"
#define PLAIN_VENDEDOR "IFNULL(Cod_Vend1, -9.0e307)"
struct Ordem {
    int item;
    const char* nome;
    const char* filial;  // the branch's column as the order's index holds it
    const char* campos;  // ORDER BY of the plain side
};
const Ordem kOrdens[] = {
    {customers::kOrdemCodigo, "Codigo", "Filial", "Cod_Clifor"},
    {customers::kOrdemNome, "Nome", PLAIN_FILIAL, "NOME COLLATE PTBR_CI"},
    {customers::kOrdemFantasia, "Fantasia", PLAIN_FILIAL, "FANTASIA COLLATE PTBR_CI, CIDADE COLLATE PTBR_CI"},
    {customers::kOrdemCgc, "Cgc", PLAIN_FILIAL, PLAIN_TIPO ", CGC COLLATE PTBR_CI"},
    {customers::kOrdemVendedorCidade, "Vendedor/Cidade", PLAIN_FILIAL,
     PLAIN_VENDEDOR ", CIDADE COLLATE PTBR_CI, NOME COLLATE PTBR_CI"},
    {customers::kOrdemVendedorNome, "Vendedor/Nome", PLAIN_FILIAL, PLAIN_VENDEDOR ", NOME COLLATE PTBR_CI"},
};

struct Fixture {
    QTemporaryDir dir;
    std::unique_ptr<bench::PlainDb> plain;
    std::string colunas;
    std::string mostradas;  // the stored columns the list shows
};
Fixture* fx = nullptr;

customers::TFoCadastroCliFor& form()
{
    return *customers::FoCadastroCliFor;
}

QString cnpj(int codigo)
{
    return QStringLiteral("%1").arg(qint64(codigo) * 7919 % 100000000, 8, 10, QLatin1Char('0')) + "000199";
}

void preenche()
{
    db::Database& banco = db::Database::at(fx->dir.path());
    banco.table("Clifor");
    db::WriteTransaction transacao(banco);
    db::Statement& cliente = banco.prepare(
        "INSERT INTO Clifor (Filial, Cod_Clifor, Sistema, NOME, FANTASIA, CIDADE, ESTADO, ENDERECO, BAIRRO, "
        "CGC, Tipo, Cod_Vend1, Ativo, TELEFONE1, LIMITCRED, DATA_CAD) VALUES (?, ?, '0', ?, ?, ?, 'RS', ?, ?, ?, ?, ?, "
        "?, ?, ?, ?)");
    for (int filial : {1, 2})
        for (int c = 1; c <= kClientes; ++c) {
            const QString nome =
                QStringLiteral("%1 %2 %3")
                    .arg(QString::fromUtf8(kNomes[c % 10]), QString::fromUtf8(kSobrenomes[(c / 10) % 8]))
                    .arg(c);
            cliente.bindAll({filial, c, nome, QStringLiteral("LOJA %1").arg(c % 997),
                             QString::fromUtf8(kCidades[c % 6]), QStringLiteral("RUA %1").arg(c % 300),
                             QStringLiteral("BAIRRO %1").arg(c % 40), cnpj(c), c % 4 ? 2 : 1, c % 5 ? c % 30 : 0,
                             c % 10 ? 1 : 0, QStringLiteral("5133%1").arg(c, 6, 10, QLatin1Char('0')), c * 10.0,
                             QStringLiteral("2024-03-15")});
            cliente.step();
            cliente.reset();
        }
    transacao.commit();
}

void abreRegistro(int ordem, int situacao)
{
    form().ComboBox1->setCurrentIndex(ordem);
    form().CbxSituacao->setCurrentIndex(situacao);
    form().CbxSituacaoChange();  // closes and reopens the list, as choosing the situation does
}

std::string sqlPlano(const Ordem& o, bool ativos)
{
    return "SELECT " + fx->colunas + " FROM Clifor WHERE " + o.filial + " = ?" + (ativos ? " AND Ativo = 1" : "") +
           " ORDER BY " + o.campos;
}

int lePlano(sqlite3_stmt* st)
{
    sqlite3_reset(st);
    sqlite3_bind_int(st, 1, kFilial);
    int linhas = 0;
    const int colunas = sqlite3_column_count(st);
    while (sqlite3_step(st) == SQLITE_ROW) {
        for (int c = 0; c < colunas; ++c) benchmark::DoNotOptimize(sqlite3_column_text(st, c));
        ++linhas;
    }
    return linhas;
}

void listaRegistro(benchmark::State& state, int ordem, int situacao)
{
    for (auto _ : state) abreRegistro(ordem, situacao);
}

void listaPlano(benchmark::State& state, const Ordem& o, bool ativos)
{
    sqlite3_stmt* st = fx->plain->prepare(sqlPlano(o, ativos));
    for (auto _ : state) benchmark::DoNotOptimize(lePlano(st));
}

// What a user types, keystroke by keystroke, in one order: the plain side seeks the first row
// at or after the text with the same key. Where the key has a part after the one the text
// fills (the kind before a CNPJ, seller 0 before a city), the rows beyond the text are those
// at that part's value and at or after the text, then those beyond that value: one seek each,
// the second only when the first finds nothing, as the register reads them. (A single condition
// "part > v OR (part = v AND text >= t)" would have SQLite walk the branch up to the row.)
struct Digitacao {
    const char* nome;
    int ordem;
    QStringList teclas;
    // The seeks, in turn; parameter 1 the branch, then the key values (a seek without one of them
    // leaves it unbound).
    std::vector<std::string> buscas;
    std::function<void(sqlite3_stmt*, const QString&)> liga;
    std::vector<int> linhas{};  // the grid's row each keystroke reaches in the register
};

void ligaTexto(sqlite3_stmt* st, int n, const QString& t)
{
    const QByteArray b = t.toUtf8();
    sqlite3_bind_text(st, n, b.constData(), int(b.size()), SQLITE_TRANSIENT);
}

QList<Digitacao> digitacoes()
{
    const std::string linha = "SELECT rowid, " + fx->mostradas + " FROM Clifor WHERE ";
    const std::string seleciona = linha + PLAIN_FILIAL " = ?1 AND ";
    const std::string cidades = "CIDADE COLLATE PTBR_CI, NOME COLLATE PTBR_CI LIMIT 1";
    return {
        {"keys name",
         customers::kOrdemNome,
         {"G", "GA", "GAB", "GABR", "GABRI", "GABRIELA", "GABRIELA L"},
         {seleciona + "NOME >= ?2 COLLATE PTBR_CI ORDER BY NOME COLLATE PTBR_CI LIMIT 1"},
         [](sqlite3_stmt* st, const QString& t) { ligaTexto(st, 2, t); }},
        {"keys code",
         customers::kOrdemCodigo,
         {"2", "25", "250", "2500"},
         {linha + "Filial = ?1 AND Cod_Clifor >= ?2 ORDER BY Cod_Clifor LIMIT 1"},
         [](sqlite3_stmt* st, const QString& t) { sqlite3_bind_int(st, 2, t.toInt()); }},
        {"keys cnpj",
         customers::kOrdemCgc,
         {"2", "20", "201", "2015", "20158", "201583"},
         {seleciona + PLAIN_TIPO " = ?2 AND CGC >= ?3 COLLATE PTBR_CI ORDER BY CGC COLLATE PTBR_CI LIMIT 1",
          seleciona + PLAIN_TIPO " > ?2 ORDER BY " PLAIN_TIPO ", CGC COLLATE PTBR_CI LIMIT 1"},
         [](sqlite3_stmt* st, const QString& t) {
             sqlite3_bind_int(st, 2, t.left(1).toInt());
             ligaTexto(st, 3, t.mid(1));
         }},
        {"keys seller+city",
         customers::kOrdemCidade,
         {"P", "PE", "PEL", "PELO", "PELOTAS"},
         {seleciona + PLAIN_VENDEDOR " = 0 AND CIDADE >= ?2 COLLATE PTBR_CI ORDER BY " + cidades,
          seleciona + PLAIN_VENDEDOR " > 0 ORDER BY " PLAIN_VENDEDOR ", " + cidades},
         [](sqlite3_stmt* st, const QString& t) { ligaTexto(st, 2, t); }},
    };
}

void teclasRegistro(benchmark::State& state, const Digitacao& d)
{
    abreRegistro(d.ordem, 2);
    for (auto _ : state)
        for (int vez = 0; vez < kVezes; ++vez)
            for (const QString& t : d.teclas) form().EdClifor->setText(t);
}

// Reads the row the seek reaches, its shown columns as text; false when there is none.
bool lePosicao(sqlite3_stmt* st, const Digitacao& d, const QString& t, qint64* linha = nullptr)
{
    sqlite3_reset(st);
    sqlite3_bind_int(st, 1, kFilial);
    d.liga(st, t);
    if (sqlite3_step(st) != SQLITE_ROW) return false;
    if (linha) *linha = sqlite3_column_int64(st, 0);
    benchmark::DoNotOptimize(sqlite3_column_int64(st, 0));
    for (int c = 1; c < sqlite3_column_count(st); ++c) benchmark::DoNotOptimize(sqlite3_column_text(st, c));
    return true;
}

std::vector<sqlite3_stmt*> preparaBuscas(const Digitacao& d)
{
    std::vector<sqlite3_stmt*> buscas;
    for (const std::string& sql : d.buscas) buscas.push_back(fx->plain->prepare(sql));
    return buscas;
}

void teclasPlano(benchmark::State& state, const Digitacao& d)
{
    const std::vector<sqlite3_stmt*> buscas = preparaBuscas(d);
    for (auto _ : state)
        for (int vez = 0; vez < kVezes; ++vez)
            for (const QString& t : d.teclas)
                for (sqlite3_stmt* st : buscas)
                    if (lePosicao(st, d, t)) break;
}

// The register's widgets alone at each keystroke, nothing read (see WidgetFloor.h).
void teclasWidgets(benchmark::State& state, const Digitacao& d)
{
    abreRegistro(d.ordem, 2);
    bench::WidgetFloor widgets(form().EdClifor, form().DbGrid_FoCadastroCliFor);
    for (auto _ : state)
        for (int vez = 0; vez < kVezes; ++vez) widgets.type(d.teclas, d.linhas);
}

// Both sides land on the same customer at every keystroke; false (and says where) otherwise.
// Keeps the grid's row each keystroke reaches.
bool mesmasPosicoes(QList<Digitacao>& digitacoes)
{
    for (Digitacao& d : digitacoes) {
        abreRegistro(d.ordem, 2);
        const std::vector<sqlite3_stmt*> buscas = preparaBuscas(d);
        for (const QString& t : d.teclas) {
            form().EdClifor->setText(t);
            d.linhas.push_back(form().DbGrid_FoCadastroCliFor->currentIndex().row());
            qint64 linha = -1;
            for (sqlite3_stmt* st : buscas)
                if (lePosicao(st, d, t, &linha)) break;
            if (linha != data::DMClifor->TClifor->bookmark()) {
                std::fprintf(stderr, "%s, \"%s\": the plain side reaches another row\n", d.nome, qPrintable(t));
                return false;
            }
        }
    }
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    data::registerDataTables();
    fx = new Fixture;
    db::aliases::set(db::aliases::kBrixel, fx->dir.path());
    core::contexto().FilialAtual = kFilial;
    std::printf("Filling %d customers in each of two branches...\n", kClientes);
    std::fflush(stdout);
    preenche();
    QStringList colunas;
    for (const db::FieldDef& f : db::findTableDef("Clifor")->fields) colunas << f.name;
    fx->colunas = colunas.join(", ").toStdString();
    data::DMClifor = new data::TDMClifor;
    customers::AbreCadastroCliFor();
    QStringList mostradas;
    for (const ui::GridColumn& c : static_cast<ui::DatasetModel*>(form().DbGrid_FoCadastroCliFor->model())->columns())
        if (colunas.contains(c.field)) mostradas << c.field;
    fx->mostradas = mostradas.join(", ").toStdString();
    fx->plain = std::make_unique<bench::PlainDb>(fx->dir.path() + "/" + db::Database::kFileName);

    QList<Digitacao> teclas = digitacoes();
    if (!mesmasPosicoes(teclas)) return 1;
    for (int rep = 0; rep < kRepeticoes; ++rep) {
        for (const Ordem& o : kOrdens)
            for (const auto& [situacao, ativos] :
                 {std::pair{customers::kAtivos, true}, std::pair{customers::kTodos, false}}) {
                const std::string nome = std::string("list ") + o.nome + (ativos ? " Ativos" : " Todos");
                bench::registra(nome + "/register",
                                [o, situacao](benchmark::State& s) { listaRegistro(s, o.item, situacao); });
                bench::registra(nome + "/plain", [o, a = ativos](benchmark::State& s) { listaPlano(s, o, a); });
            }
        for (const Digitacao& d : teclas) {
            bench::registra(std::string(d.nome) + "/register", [&d](benchmark::State& s) { teclasRegistro(s, d); });
            bench::registra(std::string(d.nome) + "/plain", [&d](benchmark::State& s) { teclasPlano(s, d); });
            const std::string widgets = std::string(d.nome) + ", widgets only";
            bench::registra(widgets + "/register", [&d](benchmark::State& s) { teclasWidgets(s, d); });
            bench::registra(widgets + "/plain", [&d](benchmark::State& s) { teclasPlano(s, d); });
        }
    }
    bench::RatioReporter reporter("register", "fastest of " + std::to_string(kRepeticoes));
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatios();
    reporter.printLessWidgets(2.0);
    benchmark::Shutdown();
    fx->plain.reset();
    if (customers::FoCadastroCliFor) customers::FoCadastroCliFor->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    delete std::exchange(data::DMClifor, nullptr);
    db::Database::closeAll();
    delete fx;
    return reporter.failed() ? 1 : 0;
}
