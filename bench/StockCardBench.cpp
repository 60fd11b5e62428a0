// The stock card and the entries walk against plain SQL through the sqlite3 C library, on one
// generated history: 5,000 products, one of them with a year of 2,000 items a month over three
// deposits and four sizes, the others with a few items a month.
//  - "card": "Iniciar" of the stock card (opened once, as the product register keeps it) on the
//    busiest month with every page walked, against AtualizaCustoMedio alone plus one plain select
//    of the month's items with their headers, histories and names; "card first page": "Iniciar"
//    alone against the same.
//  - "card, widgets only": the card's own line boxes alone, nothing read: the texts of each page,
//    recorded from one walk of the card, set page by page as the card sets them. Each page turn
//    sets up to 99 edit boxes, and an edit box lays its text out as it takes it, so these boxes
//    alone take more than the plain side: the card is also timed less them.
//  - "entries": the entries walk of half a year against its plain select.
// Ends with the RatioReporter table (goal 1.5x), and the card's time less its boxes' time against
// the plain side.
#include "CustomerFixture.h"
#include "RatioReporter.h"
#include "Sizes.h"

#include "core/Contexto.h"
#include "data/DataTables.h"
#include "data/SaldoEstoque.h"
#include "platform/db/Database.h"
#include "platform/db/Table.h"
#include "platform/db/Values.h"
#include "platform/os/Clock.h"
#include "platform/ui/Dialogs.h"
#include "products/EntradasProduto.h"
#include "products/FichadeEstoque.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <array>
#include <cstdio>
#include <memory>
#include <random>

using namespace plexon;
using namespace plexon::bench;

namespace {

// A smoke run: a tenth of the products and of the full product's items.
const int kProdutos = sizeOf(nullptr, 5000, 500);
constexpr int kProdutoCheio = 1;
const int kItensMesCheio = sizeOf(nullptr, 2000, 200);
constexpr int kItensMesOutros = 2;
constexpr int kMeses = 12;
constexpr int kAno = 2026;
const char* const kTamanhos[] = {"P", "M", "G", "GG"};
constexpr int kDepositos = 3;
const int kRepeticoes = runsOf(5);

struct Historico {
    int codigo, parametro;
};
const Historico kHistoricos[] = {{1, 1}, {2, 2}, {60, 60}, {50, 50}};

class Dados {
public:
    Dados()
    {
        data::registerDataTables();
        db::Database& engine = db::Database::at(dir_.path());
        for (const char* t : {"Notas", "Notai", "NOTAI3", "HISTEST", "Estproma", "SLDPR", "Clifor", "Pdcps", "Pdcpi"})
            engine.table(QLatin1String(t));
        const db::FieldDef* campoData = db::findTableDef(QStringLiteral("Notai"))->findField(QStringLiteral("DT_ENTRADA"));
        PlainDb plain(arquivo());
        plain.exec("BEGIN IMMEDIATE");
        for (const Historico& h : kHistoricos) {
            sqlite3_stmt* st = plain.prepare("INSERT INTO HISTEST (Est_Hist, Param_Hist) VALUES (?, ?)");
            sqlite3_bind_int(st, 1, h.codigo);
            sqlite3_bind_int(st, 2, h.parametro);
            sqlite3_step(st);
        }
        sqlite3_stmt* prod = plain.prepare(
            "INSERT INTO Estproma (Filial, Cod_Reduz, NOME1, ULTIMOCUST, CustoMedio, LISTA1) VALUES (1, ?, ?, 3, 3, 5)");
        for (int p = 1; p <= kProdutos; ++p) {
            const std::string nome = "PRODUTO " + std::to_string(p);
            sqlite3_bind_int(prod, 1, p);
            sqlite3_bind_text(prod, 2, nome.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_step(prod);
            sqlite3_reset(prod);
        }
        sqlite3_stmt* cli = plain.prepare("INSERT INTO Clifor (Filial, Cod_Clifor, Sistema, NOME) VALUES (1, ?, '1', ?)");
        for (int c = 1; c <= 50; ++c) {
            const std::string nome = "FORNECEDOR " + std::to_string(c);
            sqlite3_bind_int(cli, 1, c);
            sqlite3_bind_text(cli, 2, nome.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_step(cli);
            sqlite3_reset(cli);
        }
        sqlite3_stmt* saldo = plain.prepare(
            "INSERT INTO SLDPR (Filial, Ano_Mes, Cod_Reduz, Tamanho, Cod_Deposi, Fisico, Fisico2, Medio, Financeiro, Dolar)"
            " VALUES (1, ?, ?, ?, ?, ?, 0, ?, 0, 0)");
        sqlite3_stmt* nota = plain.prepare(
            "INSERT INTO Notas (Filial, Num_Nota, Tipo_Nota, Cod_Clifor, DT_ENTRADA, Est_Hist, OC_DOCLIE)"
            " VALUES (1, ?, 1, ?, ?, ?, 'OP')");
        sqlite3_stmt* item = plain.prepare(
            "INSERT INTO Notai (Filial, Num_Nota, Tipo_Nota, Cod_Clifor, DT_ENTRADA, Num_Item, ANO_MES, Cod_Reduz,"
            " TAMANHO, Cod_Deposi, QUANTIDADE, Quantidade2, VLR_CUSTO, VLR_MEDIO, BT_ICMS, BI_ICMS, BO_ICMS)"
            " VALUES (1, ?, 1, ?, ?, 1, ?, ?, ?, ?, ?, 0, ?, 0, ?, 0, 0)");
        const auto texto = [](sqlite3_stmt* st, int pos, const QString& s) {
            const QByteArray u = s.toUtf8();
            sqlite3_bind_text(st, pos, u.constData(), int(u.size()), SQLITE_TRANSIENT);
        };
        std::mt19937 aleatorio(41);
        int numero = 0;
        for (int mes = 1; mes <= kMeses; ++mes) {
            const QString anoMes = QStringLiteral("%1%2").arg(kAno).arg(mes, 2, 10, QLatin1Char('0'));
            for (const char* tamanho : kTamanhos)
                for (int deposito = 1; deposito <= kDepositos; ++deposito) {
                    texto(saldo, 1, anoMes);
                    sqlite3_bind_int(saldo, 2, kProdutoCheio);
                    sqlite3_bind_text(saldo, 3, tamanho, -1, SQLITE_STATIC);
                    sqlite3_bind_int(saldo, 4, deposito);
                    sqlite3_bind_double(saldo, 5, mes == 1 ? 0 : 100);
                    sqlite3_bind_double(saldo, 6, mes == 1 ? 0 : 300);
                    sqlite3_step(saldo);
                    sqlite3_reset(saldo);
                }
            const auto escreve = [&](int produto, int quantos) {
                for (int k = 0; k < quantos; ++k) {
                    ++numero;
                    const QDate dia(kAno, mes, 1 + int(aleatorio() % 28));
                    const QString data = db::toStored(dia, *campoData).toString();
                    const int cliente = 1 + int(aleatorio() % 50);
                    const int sorte = int(aleatorio() % 10);
                    const int historico = sorte < 6 ? 1 : sorte < 9 ? 60 : 2;
                    sqlite3_bind_int(nota, 1, numero);
                    sqlite3_bind_int(nota, 2, cliente);
                    texto(nota, 3, data);
                    sqlite3_bind_int(nota, 4, historico);
                    sqlite3_step(nota);
                    sqlite3_reset(nota);
                    const double quantidade = 1 + int(aleatorio() % 400) / 100.0;
                    sqlite3_bind_int(item, 1, numero);
                    sqlite3_bind_int(item, 2, cliente);
                    texto(item, 3, data);
                    texto(item, 4, anoMes);
                    sqlite3_bind_int(item, 5, produto);
                    sqlite3_bind_text(item, 6, kTamanhos[k % 4], -1, SQLITE_STATIC);
                    sqlite3_bind_int(item, 7, 1 + k % kDepositos);
                    sqlite3_bind_double(item, 8, quantidade);
                    sqlite3_bind_double(item, 9, quantidade * 3.25);
                    sqlite3_bind_double(item, 10, quantidade * 5.5);
                    if (sqlite3_step(item) != SQLITE_DONE) throw std::runtime_error(sqlite3_errmsg(plain.handle()));
                    sqlite3_reset(item);
                }
            };
            escreve(kProdutoCheio, kItensMesCheio);
            for (int p = 2; p <= kProdutos; ++p) escreve(p, kItensMesOutros);
        }
        plain.exec("COMMIT");
    }
    QString pasta() const { return dir_.path(); }
    QString arquivo() const { return QDir(dir_.path()).filePath(QLatin1String(db::Database::kFileName)); }

private:
    QTemporaryDir dir_;
};

std::unique_ptr<Dados> dados;
std::unique_ptr<PlainDb> plain;
const QString kMesCheio = QStringLiteral("062026");  // MMYYYY
const QString kAnoMesCheio = QStringLiteral("202606");

// The card as the product register leaves it: opened once, on the busy product, all deposits.
std::unique_ptr<products::TFoFichadeEstoque> cartaoAberto;
products::TFoFichadeEstoque& janela()
{
    if (!cartaoAberto) {
        cartaoAberto = std::make_unique<products::TFoFichadeEstoque>();
        cartaoAberto->meDepIni->clear();
        cartaoAberto->meDepFim->clear();
        cartaoAberto->edCodReduz->setText(QString::number(kProdutoCheio));
        cartaoAberto->setMesAno(kMesCheio);
    }
    return *cartaoAberto;
}

// "Iniciar", and with `todas` every page walked; the number of pages shown.
int cartao(bool todas)
{
    products::TFoFichadeEstoque& f = janela();
    f.btnIniciarClick();
    int paginas = 1;
    while (todas && f.Aguardando()) {
        f.btnProximoClick();
        ++paginas;
    }
    return paginas;
}

int cartaoInteiro()
{
    return cartao(true);
}

int primeiraPagina()
{
    return cartao(false);
}

// The rest of the pages, so that the next "Iniciar" is taken (one card at a time).
void terminaCartao()
{
    while (janela().Aguardando()) janela().btnProximoClick();
}

// The card's line boxes, by column, slot 1 first.
using Caixas = std::vector<std::array<QLineEdit*, products::kLinhasFicha>>;
const Caixas& caixasDasLinhas()
{
    static const Caixas caixas = [] {
        Caixas c;
        for (const char* prefixo : {"d", "dc", "c", "h", "op", "q", "pu", "cm", "sf"}) {
            c.emplace_back();
            for (int s = 0; s < products::kLinhasFicha; ++s)
                c.back()[s] = janela().findChild<QLineEdit*>(QLatin1String(prefixo) + QString::number(s + 1));
        }
        return c;
    }();
    return caixas;
}

// The pages of the busy month as the card shows them: the texts of its line boxes, recorded
// from one walk.
using Pagina = std::vector<QString>;
std::vector<Pagina> paginasDoCartao()
{
    std::vector<Pagina> paginas;
    const auto registra = [&paginas] {
        paginas.emplace_back();
        for (const auto& coluna : caixasDasLinhas())
            for (QLineEdit* caixa : coluna) paginas.back().push_back(caixa->text());
    };
    products::TFoFichadeEstoque& f = janela();
    f.btnIniciarClick();
    registra();
    while (f.Aguardando()) {
        f.btnProximoClick();
        registra();
    }
    return paginas;
}

// The card's line boxes alone, nothing read: emptied as "Iniciar" empties them, then each page's
// texts set, a box keeping a text it already shows as the card's do. The number of pages.
int caixasSomente()
{
    static const std::vector<Pagina> paginas = paginasDoCartao();
    const Caixas& caixas = caixasDasLinhas();
    const auto poe = [](QLineEdit* caixa, const QString& texto) {
        if (caixa->text() != texto) caixa->setText(texto);
    };
    for (const auto& coluna : caixas)
        for (QLineEdit* caixa : coluna) poe(caixa, QString());
    for (const Pagina& pagina : paginas)
        for (int s = 0; s < products::kLinhasFicha; ++s)
            for (size_t c = 0; c < caixas.size(); ++c) poe(caixas[c][s], pagina[c * products::kLinhasFicha + s]);
    return int(paginas.size());
}

// The recompute alone, then one plain select of the month's items with their headers, histories
// and names; the number of rows read.
int cartaoPlain()
{
    db::Table itens(dados->pasta(), QStringLiteral("Notai")), produtos(dados->pasta(), QStringLiteral("Estproma")),
        saldos(dados->pasta(), QStringLiteral("SLDPR"));
    for (db::Table* t : {&itens, &produtos, &saldos}) t->open();
    data::AtualizaCustoMedio(kMesCheio, kProdutoCheio, kProdutoCheio, itens, produtos, saldos);
    static sqlite3_stmt* st = plain->prepare(
        "SELECT i.DT_ENTRADA, i.Num_Nota, i.Tipo_Nota, i.Cod_Clifor, i.TAMANHO, i.Cod_Deposi, i.QUANTIDADE,"
        " i.Quantidade2, i.VLR_MEDIO, i.BT_ICMS, i.BI_ICMS, i.BO_ICMS, n.Est_Hist, n.OC_DOCLIE, h.Param_Hist, c.NOME"
        " FROM Notai i"
        " LEFT JOIN Notas n ON n.Filial = i.Filial AND n.Num_Nota = i.Num_Nota AND n.Tipo_Nota = i.Tipo_Nota"
        " AND n.Cod_Clifor = i.Cod_Clifor AND n.DT_ENTRADA = i.DT_ENTRADA"
        " LEFT JOIN HISTEST h ON h.Est_Hist = n.Est_Hist"
        " LEFT JOIN Clifor c ON c.Filial = i.Filial AND c.Cod_Clifor = i.Cod_Clifor"
        " WHERE IFNULL(i.Filial,-9.0e307) = 1 AND i.ANO_MES = ?1 AND IFNULL(i.Cod_Reduz,-9.0e307) = ?2"
        " ORDER BY i.TAMANHO, IFNULL(i.Cod_Deposi,-9.0e307), IFNULL(i.Num_Nota,-9.0e307),"
        " IFNULL(i.Tipo_Nota,-9.0e307), IFNULL(i.Cod_Clifor,-9.0e307), IFNULL(i.DT_ENTRADA,''),"
        " IFNULL(i.Num_Item,-9.0e307)");
    const QByteArray mes = kAnoMesCheio.toUtf8();
    sqlite3_bind_text(st, 1, mes.constData(), int(mes.size()), SQLITE_TRANSIENT);
    sqlite3_bind_int(st, 2, kProdutoCheio);
    int linhas = 0;
    double saldo = 0;
    while (sqlite3_step(st) == SQLITE_ROW) {
        ++linhas;
        const int parametro = sqlite3_column_int(st, 14);
        if (parametro < 50) saldo += sqlite3_column_double(st, 6);
        if (parametro > 50) saldo -= sqlite3_column_double(st, 6);
    }
    sqlite3_reset(st);
    benchmark::DoNotOptimize(saldo);
    return linhas;
}

QDate hoje()
{
    return os::Clock::today();
}

int entradas()
{
    return int(products::EntradasProduto(dados->pasta(), 1, kProdutoCheio, hoje().addDays(-180), hoje()).size());
}

int entradasPlain()
{
    static sqlite3_stmt* st = plain->prepare(
        "SELECT i.Cod_Clifor, c.NOME, i.Num_Nota, i.DT_ENTRADA, i.QUANTIDADE, i.VLR_CUSTO, i.BT_ICMS, i.BI_ICMS, i.BO_ICMS"
        " FROM Notai i"
        " JOIN Notas n ON n.Filial = i.Filial AND n.Num_Nota = i.Num_Nota AND n.Tipo_Nota = i.Tipo_Nota"
        " AND n.Cod_Clifor = i.Cod_Clifor AND n.DT_ENTRADA = i.DT_ENTRADA AND n.Est_Hist = 1"
        " LEFT JOIN Clifor c ON c.Filial = n.Filial AND c.Cod_Clifor = n.Cod_Clifor"
        " WHERE IFNULL(i.Filial,-9.0e307) = 1 AND IFNULL(i.Cod_Reduz,-9.0e307) = ?1"
        " AND IFNULL(i.DT_ENTRADA,'') >= ?2 AND IFNULL(i.DT_ENTRADA,'') <= ?3"
        " ORDER BY IFNULL(i.DT_ENTRADA,'') DESC, IFNULL(i.Num_Nota,-9.0e307) DESC, IFNULL(i.Tipo_Nota,-9.0e307) DESC,"
        " IFNULL(i.Cod_Clifor,-9.0e307) DESC, IFNULL(i.Num_Item,-9.0e307) DESC");
    const QByteArray desde = hoje().addDays(-180).toString(Qt::ISODate).toUtf8();
    const QByteArray ate = hoje().toString(Qt::ISODate).toUtf8();
    sqlite3_bind_int(st, 1, kProdutoCheio);
    sqlite3_bind_text(st, 2, desde.constData(), int(desde.size()), SQLITE_TRANSIENT);
    sqlite3_bind_text(st, 3, ate.constData(), int(ate.size()), SQLITE_TRANSIENT);
    int linhas = 0;
    double soma = 0;
    while (sqlite3_step(st) == SQLITE_ROW) {
        ++linhas;
        const double q = sqlite3_column_double(st, 4);
        if (q != 0) soma += sqlite3_column_double(st, 5) / q;
    }
    sqlite3_reset(st);
    benchmark::DoNotOptimize(soma);
    return linhas;
}

// `depois` runs after each timed run, untimed.
void registraCaso(const std::string& caso, const std::string& lado, int (*f)(), void (*depois)() = nullptr)
{
    registra(caso + "/" + lado, [f, depois](benchmark::State& state) {
        for (auto _ : state) {
            state.counters["rows"] = f();
            if (!depois) continue;
            state.PauseTiming();
            depois();
            state.ResumeTiming();
        }
    });
}

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir casa;  // the card's window layout goes here, not into the user's folders
    qputenv("PLEXON_HOME", casa.path().toUtf8());
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    core::contexto().FilialAtual = 1;
    core::contexto().NumeroClienteInstalacao = 1;
    os::Clock::setFixed(QDateTime(QDate(kAno, 12, 31), QTime(12, 0)));
    ui::setDialogHandler({.message = [](const ui::MessageRequest& r) {
        std::printf("message: %s\n", qPrintable(r.text));
        return ui::Ok;
    }});

    std::printf("Generating %d products, %d items a month of product %d over %d months...\n", kProdutos,
                kItensMesCheio, kProdutoCheio, kMeses);
    std::fflush(stdout);
    dados = std::make_unique<Dados>();
    db::aliases::set(QStringLiteral("Brixel"), dados->pasta());
    plain = std::make_unique<PlainDb>(dados->arquivo());
    // The first recompute writes every item's cost; the timed ones find them written.
    const int paginas = cartaoInteiro();
    std::printf("card: %d pages; plain: %d rows; boxes alone: %d pages; entries: %d rows, plain %d\n", paginas,
                cartaoPlain(), caixasSomente(), entradas(), entradasPlain());

    for (int r = 0; r < kRepeticoes; ++r) {
        registraCaso("card", "program", cartaoInteiro);
        registraCaso("card", "plain", cartaoPlain);
        registraCaso("card, widgets only", "program", caixasSomente);
        registraCaso("card first page", "program", primeiraPagina, terminaCartao);
        registraCaso("card first page", "plain", cartaoPlain);
        registraCaso("entries", "program", entradas);
        registraCaso("entries", "plain", entradasPlain);
    }
    RatioReporter reporter("program", "fastest of " + std::to_string(kRepeticoes) + " runs");
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatios();
    reporter.printLessWidgets(1.5);
    benchmark::Shutdown();
    cartaoAberto.reset();
    plain.reset();
    db::Database::closeAll();
    dados.reset();
    return reporter.failed() ? 1 : 0;
}
