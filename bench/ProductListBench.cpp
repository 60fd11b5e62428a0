// The product register's list against the same queries run through the sqlite3 C library on the
// same file: 100,000 products in branch 1 beside two other branches. The oldest fifth of the
// codes are inactive, and their names, references, brand, NCM and classification sort together
// in each order, as a firm's discontinued line does. The list as it opens ("Nome", active
// products), a search typed letter by letter in each order, once among active products and once
// where the inactive ones lie (the list passes them to reach an active one), "Filtrar" by
// reference, brand and empty NCM, and "Sem Filtro". Prints, at the end, the register/plain time
// ratio of each pair.
// The plain side is what plain code would write on this file: it reads every column of each row
// (as the register's table does) with the classification, the free stock and the level-3 name,
// takes the same index as the register, and writes the branch as that index holds it
// (IFNULL(Filial, -9.0e307) on the secondary ones; a bare "Filial = ?" has SQLite read the whole
// branch by the primary key and sort it, a keystroke included). A list reads every row; a
// keystroke reads the first row at or after the text. Each typed search is also timed with the
// register's widgets alone ("widgets only", see WidgetFloor.h) against the same plain seeks.
#include "CustomerFixture.h"
#include "RatioReporter.h"
#include "Sizes.h"
#include "WidgetFloor.h"
#include "core/Contexto.h"
#include "data/DataTables.h"
#include "platform/db/Database.h"
#include "platform/db/TableDef.h"
#include "platform/db/WriteTransaction.h"
#include "products/CadProduto.h"
#include "products/ProductListFilter.h"
#include "products/ProductSearchOrders.h"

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

const int kProdutos = bench::sizeOf("PLEXON_BENCH_ROWS", 100000, 3000);
constexpr int kFilial = 1;
const int kRepeticoes = bench::runsOf(5);
// A timed search types its letters this many times, so that it lasts long enough to be timed.
constexpr int kVezes = 50;
const char* const kNomes[] = {"PARAFUSO", "PORCA", "ARRUELA", "CORREIA", "ROLAMENTO", "FILTRO", "ÓLEO", "VÁLVULA"};
const char* const kMarcas[] = {"MANN", "GATES", "SKF", "WEG", "SCHULZ", "BOSCH"};

struct Fixture {
    QTemporaryDir dir;
    std::unique_ptr<bench::PlainDb> plain;
};
Fixture* fx = nullptr;

products::TFoCadProduto& form()
{
    return *products::FoCadProduto;
}

void preenche()
{
    db::Database& banco = db::Database::at(fx->dir.path());
    banco.table("Estproma");
    banco.table("Estniv3");
    db::WriteTransaction transacao(banco);
    db::Statement& produto = banco.prepare(
        "INSERT INTO Estproma (Filial, Cod_Reduz, NOME1, REFERENCIA, MARCA, CLAS_FISC, SITUACAO, Nivel1, Nivel2, "
        "Nivel3, Nivel4, Nivel5, QTD_FIS, QTD_EMP1, LISTA1, UNID_PAD, Formula, RefFornec) VALUES (?, ?, ?, ?, ?, ?, ?, "
        "?, ?, ?, ?, ?, ?, ?, ?, 'UN', ?, ?)");
    auto digitos = [](int n, int largura) { return QStringLiteral("%1").arg(n, largura, 10, QLatin1Char('0')); };
    for (int filial : {1, 2, 3}) {
        const int produtos = filial == 1 ? kProdutos : kProdutos / 10;
        for (int p = 1; p <= produtos; ++p) {
            if (p <= produtos / 5) {  // discontinued
                produto.bindAll({filial, p, QStringLiteral("DESCONTINUADO %1").arg(p), "Q" + digitos(p, 7),
                                 QStringLiteral("DESCONT"), QStringLiteral("00000000"), QStringLiteral("0"),
                                 QStringLiteral("00"), QStringLiteral("000"), QStringLiteral("0000"),
                                 QStringLiteral("001"), QStringLiteral("000001"), 0, 0, p * 1.5,
                                 QStringLiteral("F%1").arg(p % 500), QStringLiteral("E%1").arg(p)});
            } else {
                const QString nome = QStringLiteral("%1 %2").arg(QString::fromUtf8(kNomes[p % 8])).arg(p);
                produto.bindAll({filial, p, nome, "R" + digitos(p, 7), QString::fromUtf8(kMarcas[p % 6]),
                                 p % 7 ? "8413" + digitos(p % 9000, 4) : QString(), QStringLiteral("1"),
                                 digitos(1 + p % 19, 2), digitos(p % 50, 3), digitos(p % 100, 4),
                                 QStringLiteral("001"), QStringLiteral("000001"), p % 40, p % 3, p * 1.5,
                                 QStringLiteral("F%1").arg(p % 500), QStringLiteral("F%1").arg(p)});
            }
            produto.step();
            produto.reset();
        }
    }
    db::Statement& nivel = banco.prepare("INSERT INTO Estniv3 (Filial, Nivel3, Descric3) VALUES (?, ?, ?)");
    for (int n = 0; n < 100; ++n) {
        nivel.bindAll(
            {kFilial, QStringLiteral("%1").arg(n, 4, 10, QLatin1Char('0')), QStringLiteral("GRUPO %1").arg(n)});
        nivel.step();
        nivel.reset();
    }
    transacao.commit();
}

// The secondary indexes hold the branch (a number) as IFNULL(Filial, -9.0e307): the plain side
// writes the branch so, as plain code on this file must to have SQLite walk an index in its order
// rather than read the branch by the primary key and sort it (the branch holds no NULL here, so
// the rows are the same).
#define PLAIN_FILIAL "IFNULL(e.Filial, -9.0e307) = ?1"
#define PLAIN_ATIVOS " AND e.SITUACAO = '1'"
#define PLAIN_NOME " ORDER BY e.NOME1 COLLATE PTBR_CI"

// Every column of the product, as the register's table reads each row it reads, with the
// classification, the free stock and the level-3 name that it computes for the list.
const std::string kSelecaoPlano =
    "SELECT e.rowid, e.*, COALESCE(e.Nivel1, '') || COALESCE(e.Nivel2, '') || COALESCE(e.Nivel3, '') || "
    "COALESCE(e.Nivel4, '') || COALESCE(e.Nivel5, '') AS Classi, COALESCE(e.QTD_FIS, 0) - COALESCE(e.QTD_EMP1, 0) AS "
    "SaldoFisico, n.Descric3 AS NomeNivel3 FROM Estproma e LEFT JOIN Estniv3 n ON n.Filial = e.Filial AND n.Nivel3 = "
    "e.Nivel3 WHERE ";

void ligaTexto(sqlite3_stmt* st, int n, const QString& t)
{
    const QByteArray b = t.toUtf8();
    sqlite3_bind_text(st, n, b.constData(), int(b.size()), SQLITE_TRANSIENT);
}

int lePlano(sqlite3_stmt* st, const QString& valor)
{
    sqlite3_reset(st);
    sqlite3_bind_int(st, 1, kFilial);
    if (!valor.isNull()) ligaTexto(st, 2, valor);
    int linhas = 0;
    const int colunas = sqlite3_column_count(st);
    while (sqlite3_step(st) == SQLITE_ROW) {
        for (int c = 0; c < colunas; ++c) benchmark::DoNotOptimize(sqlite3_column_text(st, c));
        ++linhas;
    }
    return linhas;
}

// A list of the register and the plain query that reads the same rows.
struct Lista {
    const char* nome;
    std::function<void()> registro;
    std::string condicao;  // after the SELECT's WHERE
    QString valor;         // bound as ?2 when not null
};

QList<Lista> listas()
{
    auto filtra = [](int situacao, QLineEdit* products::TFoCadProduto::*edit, const QString& texto, int ncm) {
        return [=] {
            form().CbxSituacao->setCurrentIndex(situacao);
            form().CbxNcm->setCurrentIndex(ncm);
            if (edit) (form().*edit)->setText(texto);
            form().BtnFiltrarClick();
            if (edit) (form().*edit)->clear();
        };
    };
    return {
        {"open Nome", filtra(products::kSituacaoAtivos, nullptr, {}, products::kNcmTodos),
         PLAIN_FILIAL PLAIN_ATIVOS PLAIN_NOME, QString()},
        // An active product's reference, which the list shows: its own index finds it (a unary
        // plus keeps SQLite from seeking the branch by the primary key instead).
        {"Filtrar reference",
         filtra(products::kSituacaoAtivos, &products::TFoCadProduto::EdFiltroReferencia, "R0054321",
                products::kNcmTodos),
         "e.REFERENCIA = ?2 AND +e.Filial = ?1" PLAIN_ATIVOS PLAIN_NOME, "R0054321"},
        // No index holds a brand or an empty NCM as typed (the brand's ignores case): the
        // branch is read by the primary key and the rows kept sorted, which beats walking the
        // name's index over every row of the branch.
        {"Filtrar brand",
         filtra(products::kSituacaoAtivos, &products::TFoCadProduto::EdFiltroMarca, "SKF", products::kNcmTodos),
         "e.Filial = ?1" PLAIN_ATIVOS " AND e.MARCA = ?2" PLAIN_NOME, "SKF"},
        {"Filtrar NCM empty", filtra(products::kSituacaoAtivos, nullptr, {}, products::kNcmNaoPreenchida),
         "e.Filial = ?1" PLAIN_ATIVOS " AND (e.CLAS_FISC IS NULL OR TRIM(e.CLAS_FISC) = '')" PLAIN_NOME, QString()},
        {"Sem Filtro", [] { form().BtnSemFiltroClick(); }, PLAIN_FILIAL PLAIN_NOME, QString()},
    };
}

// A search typed letter by letter in each order, in the list as it opens (active products in
// "Nome", no other filter): at each letter the plain side reads the first row at or after the
// text along the order's index, with the list's columns. Each order's index ends with the
// situation, which the plain side names in its order too, so that it walks that index.
struct Tecla {
    std::string nome;
    int ordem;
    QString texto;
    std::string busca;         // after the SELECT's WHERE: the seek and the order's ORDER BY
    std::vector<int> linhas{};  // the grid's row each letter reaches in the register
};

QList<Tecla> teclas()
{
    const std::string filial = PLAIN_FILIAL PLAIN_ATIVOS " AND ";
    const std::string ci = " COLLATE PTBR_CI";
    const std::string situacao = ", e.SITUACAO";
    const std::string niveis = "e.Nivel1, e.Nivel2, e.Nivel3, e.Nivel4, e.Nivel5";
    const std::string niveisCi =
        "e.Nivel1" + ci + ", e.Nivel2" + ci + ", e.Nivel3" + ci + ", e.Nivel4" + ci + ", e.Nivel5" + ci;
    struct Ordem {
        const char* nome;
        int ordem;
        const char* ativos;    // typed among active products
        const char* inativos;  // typed where the discontinued products lie; none without an index
        std::string busca;
    };
    const Ordem ordens[] = {
        // A code is a number, which the index holds as the branch.
        {"Codigo", products::kOrdemCodigo, "54321", "15",
         filial + "IFNULL(e.Cod_Reduz, -9.0e307) >= CAST(?2 AS INTEGER) ORDER BY IFNULL(e.Cod_Reduz, -9.0e307)" +
             situacao},
        {"Classificacao", products::kOrdemClassificacao, "07", "00",
         filial + "e.Nivel1 >= ?2 ORDER BY " + niveis + ", e.Nivel6" + situacao},
        {"NCM", products::kOrdemClassificacaoFiscal, "84131", "0000",
         filial + "e.CLAS_FISC >= ?2 ORDER BY e.CLAS_FISC" + situacao},
        {"Marca", products::kOrdemMarca, "SK", "DES",
         filial + "e.MARCA >= ?2" + ci + " ORDER BY e.MARCA" + ci + situacao},
        {"Nivel/Alfa", products::kOrdemNivelAlfa, "07", "00",
         filial + "e.Nivel1 >= ?2" + ci + " ORDER BY " + niveisCi + ", e.NOME1" + ci + situacao},
        {"Nome", products::kOrdemNome, "VAL", "DES",
         filial + "e.NOME1 >= ?2" + ci + " ORDER BY e.NOME1" + ci + situacao},
        {"Referencia", products::kOrdemReferencia, "R005", "Q0",
         filial + "e.REFERENCIA >= ?2" + ci + " ORDER BY e.REFERENCIA" + ci + situacao},
        {"RefFornec", products::kOrdemRefFornecedor, "F5", "E0",
         filial + "e.RefFornec >= ?2" + ci + " ORDER BY e.RefFornec" + ci + situacao},
        // No index: the list's order (the name's, as it opens) is walked to the first match.
        {"Formula", products::kOrdemFormula, "f49", nullptr,
         filial + "plx_fold(e.Formula) LIKE plx_fold(?2) || '%'" PLAIN_NOME},
    };
    QList<Tecla> ts;
    for (const Ordem& o : ordens) {
        ts.append({std::string("key ") + o.nome, o.ordem, QString::fromLatin1(o.ativos), o.busca});
        if (o.inativos)
            ts.append({std::string("key ") + o.nome + " past inactive", o.ordem, QString::fromLatin1(o.inativos),
                       o.busca});
    }
    return ts;
}

// The letters of a text typed one by one: "V", "VA", "VAL".
QStringList digitado(const QString& texto)
{
    QStringList prefixos;
    for (int n = 1; n <= texto.size(); ++n) prefixos << texto.left(n);
    return prefixos;
}

// The list as it opens, in a key's order: active products, no other filter.
void abreNaOrdem(const QList<Lista>& ls, int ordem)
{
    ls.front().registro();  // whatever filter the case before left
    form().ComboBox1->setCurrentIndex(products::kOrdemNome);
    form().ComboBox1->setCurrentIndex(ordem);
}

// Keeps the grid's row each letter reaches in the register.
void guardaLinhas(const QList<Lista>& ls, QList<Tecla>& ts)
{
    for (Tecla& t : ts) {
        abreNaOrdem(ls, t.ordem);
        for (const QString& texto : digitado(t.texto)) {
            form().EdPesquisa->setText(texto);
            t.linhas.push_back(form().DbGrid_FoCadProduto->currentIndex().row());
        }
        form().EdPesquisa->clear();
    }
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
    std::printf("Filling %d products in branch 1 and a tenth of that in two others...\n", kProdutos);
    std::fflush(stdout);
    preenche();
    products::AbreCadProduto();
    fx->plain = std::make_unique<bench::PlainDb>(fx->dir.path() + "/" + db::Database::kFileName);

    const std::string selecao = kSelecaoPlano;
    const QList<Lista> ls = listas();
    QList<Tecla> ts = teclas();
    guardaLinhas(ls, ts);
    for (int rep = 0; rep < kRepeticoes; ++rep) {
        for (const Lista& l : ls) {
            bench::registra(std::string(l.nome) + "/register", [&l](benchmark::State& s) {
                form().ComboBox1->setCurrentIndex(products::kOrdemNome);  // the plain side's order
                for (auto _ : s) l.registro();
            });
            bench::registra(std::string(l.nome) + "/plain", [&l, &selecao](benchmark::State& s) {
                sqlite3_stmt* st = fx->plain->prepare(selecao + l.condicao);
                for (auto _ : s) benchmark::DoNotOptimize(lePlano(st, l.valor));
            });
        }
        for (const Tecla& t : ts) {
            bench::registra(t.nome + "/register", [&t, &ls](benchmark::State& s) {
                abreNaOrdem(ls, t.ordem);
                for (auto _ : s)
                    for (int vez = 0; vez < kVezes; ++vez)
                        for (const QString& texto : digitado(t.texto)) form().EdPesquisa->setText(texto);
                form().EdPesquisa->clear();
            });
            auto plano = [&t, &selecao](benchmark::State& s) {
                sqlite3_stmt* st = fx->plain->prepare(selecao + t.busca + " LIMIT 1");
                for (auto _ : s)
                    for (int vez = 0; vez < kVezes; ++vez)
                        for (const QString& texto : digitado(t.texto)) benchmark::DoNotOptimize(lePlano(st, texto));
            };
            bench::registra(t.nome + "/plain", plano);
            const std::string widgets = t.nome + ", widgets only";
            bench::registra(widgets + "/register", [&t, &ls](benchmark::State& s) {
                abreNaOrdem(ls, t.ordem);
                bench::WidgetFloor teclado(form().EdPesquisa, form().DbGrid_FoCadProduto);
                for (auto _ : s)
                    for (int vez = 0; vez < kVezes; ++vez) teclado.type(digitado(t.texto), t.linhas);
                form().EdPesquisa->clear();
            });
            bench::registra(widgets + "/plain", plano);
        }
    }
    bench::RatioReporter reporter("register", "fastest of " + std::to_string(kRepeticoes));
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatios();
    reporter.printLessWidgets(2.0);
    benchmark::Shutdown();
    fx->plain.reset();
    if (products::FoCadProduto) products::FoCadProduto->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    db::Database::closeAll();
    delete fx;
    return reporter.failed() ? 1 : 0;
}
