// The product register's list against the same queries run through the sqlite3 C library on the
// same file: 100,000 products in branch 1 (a fifth inactive) beside two other branches. The
// list as it opens ("Nome", active products), a keystroke in each order, "Filtrar" by
// reference, brand and empty NCM, and "Sem Filtro". Each list reads the branch's rows with the
// classification, the free stock and the level-3 name. Prints, at the end, the register/plain
// time ratio of each pair. The plain side's bare "Filial = ?" leads SQLite (no statistics) to
// the branch's primary key, so that a keystroke and the filter by reference read the whole
// branch there; the register seeks the order's index or the exact reference's index.
#include "CustomerFixture.h"
#include "RatioReporter.h"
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
#include <QTemporaryDir>
#include <cstdio>
#include <memory>

using namespace plexon;

namespace {

const int kProdutos =
    qEnvironmentVariableIsSet("PLEXON_BENCH_ROWS") ? qEnvironmentVariableIntValue("PLEXON_BENCH_ROWS") : 100000;
constexpr int kFilial = 1;
constexpr int kRepeticoes = 5;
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
        "Nivel3, Nivel4, Nivel5, QTD_FIS, QTD_EMP1, LISTA1, UNID_PAD, Formula) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
        "?, ?, ?, ?, ?, 'UN', ?)");
    for (int filial : {1, 2, 3})
        for (int p = 1; p <= (filial == 1 ? kProdutos : kProdutos / 10); ++p) {
            const QString nome = QStringLiteral("%1 %2").arg(QString::fromUtf8(kNomes[p % 8])).arg(p);
            produto.bindAll({filial, p, nome, QStringLiteral("R%1").arg(p, 7, 10, QLatin1Char('0')),
                             QString::fromUtf8(kMarcas[p % 6]), p % 7 ? QStringLiteral("8413%1").arg(p % 9000, 4, 10, QLatin1Char('0')) : QString(),
                             p % 5 ? QStringLiteral("1") : QStringLiteral("0"), QStringLiteral("%1").arg(p % 20, 2, 10, QLatin1Char('0')),
                             QStringLiteral("%1").arg(p % 50, 3, 10, QLatin1Char('0')),
                             QStringLiteral("%1").arg(p % 100, 4, 10, QLatin1Char('0')), QStringLiteral("001"),
                             QStringLiteral("000001"), p % 40, p % 3, p * 1.5, QStringLiteral("F%1").arg(p % 500)});
            produto.step();
            produto.reset();
        }
    db::Statement& nivel = banco.prepare("INSERT INTO Estniv3 (Filial, Nivel3, Descric3) VALUES (?, ?, ?)");
    for (int n = 0; n < 100; ++n) {
        nivel.bindAll({kFilial, QStringLiteral("%1").arg(n, 4, 10, QLatin1Char('0')), QStringLiteral("GRUPO %1").arg(n)});
        nivel.step();
        nivel.reset();
    }
    transacao.commit();
}

const std::string kSelecaoPlano =
    "SELECT e.*, COALESCE(e.Nivel1, '') || COALESCE(e.Nivel2, '') || COALESCE(e.Nivel3, '') || "
    "COALESCE(e.Nivel4, '') || COALESCE(e.Nivel5, '') AS Classi, COALESCE(e.QTD_FIS, 0) - COALESCE(e.QTD_EMP1, 0) AS "
    "SaldoFisico, n.Descric3 AS NomeNivel3 FROM Estproma e LEFT JOIN Estniv3 n ON n.Filial = e.Filial AND n.Nivel3 = "
    "e.Nivel3 WHERE e.Filial = ?1";

int lePlano(sqlite3_stmt* st, const QString& valor)
{
    sqlite3_reset(st);
    sqlite3_bind_int(st, 1, kFilial);
    if (!valor.isNull()) {
        const QByteArray b = valor.toUtf8();
        sqlite3_bind_text(st, 2, b.constData(), int(b.size()), SQLITE_TRANSIENT);
    }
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
    std::string condicao;  // after the branch, on the plain side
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
    const std::string porNome = " ORDER BY e.NOME1 COLLATE PTBR_CI";
    return {
        {"open Nome", filtra(products::kSituacaoAtivos, nullptr, {}, products::kNcmTodos),
         " AND e.SITUACAO = '1'" + porNome, QString()},
        // An active product's reference: the list shows it.
        {"Filtrar reference", filtra(products::kSituacaoAtivos, &products::TFoCadProduto::EdFiltroReferencia, "R0012346", products::kNcmTodos),
         " AND e.SITUACAO = '1' AND e.REFERENCIA = ?2" + porNome, "R0012346"},
        {"Filtrar brand", filtra(products::kSituacaoAtivos, &products::TFoCadProduto::EdFiltroMarca, "SKF", products::kNcmTodos),
         " AND e.SITUACAO = '1' AND e.MARCA = ?2" + porNome, "SKF"},
        {"Filtrar NCM empty", filtra(products::kSituacaoAtivos, nullptr, {}, products::kNcmNaoPreenchida),
         " AND e.SITUACAO = '1' AND (e.CLAS_FISC IS NULL OR TRIM(e.CLAS_FISC) = '')" + porNome, QString()},
        {"Sem Filtro", [] { form().BtnSemFiltroClick(); }, porNome, QString()},
    };
}

// One keystroke in each order, in the list as it opens (active products, no other filter): the
// plain side seeks the first row at or after the text with the same key.
struct Tecla {
    const char* nome;
    int ordem;
    QString texto;
    std::string busca;
};

QList<Tecla> teclas()
{
    const std::string seleciona = "SELECT rowid FROM Estproma WHERE Filial = ?1 AND SITUACAO = '1' AND ";
    return {
        {"key Codigo", products::kOrdemCodigo, "54321", seleciona + "Cod_Reduz >= ?2 ORDER BY Cod_Reduz LIMIT 1"},
        {"key Classificacao", products::kOrdemClassificacao, "07",
         seleciona + "Nivel1 >= ?2 ORDER BY Nivel1, Nivel2, Nivel3, Nivel4, Nivel5, Nivel6 LIMIT 1"},
        {"key NCM", products::kOrdemClassificacaoFiscal, "84131",
         seleciona + "CLAS_FISC >= ?2 ORDER BY CLAS_FISC LIMIT 1"},
        {"key Marca", products::kOrdemMarca, "SK", seleciona + "MARCA >= ?2 COLLATE PTBR_CI ORDER BY MARCA COLLATE PTBR_CI LIMIT 1"},
        {"key Nivel/Alfa", products::kOrdemNivelAlfa, "07",
         seleciona + "Nivel1 >= ?2 ORDER BY Nivel1, Nivel2, Nivel3, Nivel4, Nivel5, NOME1 COLLATE PTBR_CI LIMIT 1"},
        {"key Nome", products::kOrdemNome, "VAL", seleciona + "NOME1 >= ?2 COLLATE PTBR_CI ORDER BY NOME1 COLLATE PTBR_CI LIMIT 1"},
        {"key Referencia", products::kOrdemReferencia, "R005",
         seleciona + "REFERENCIA >= ?2 COLLATE PTBR_CI ORDER BY REFERENCIA COLLATE PTBR_CI LIMIT 1"},
        {"key Formula", products::kOrdemFormula, "f49",
         seleciona + "UPPER(Formula) LIKE UPPER(?2) || '%' ORDER BY NOME1 COLLATE PTBR_CI LIMIT 1"},
    };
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

    const QList<Lista> ls = listas();
    const QList<Tecla> ts = teclas();
    for (int rep = 0; rep < kRepeticoes; ++rep) {
        for (const Lista& l : ls) {
            bench::registra(std::string(l.nome) + "/register", [&l](benchmark::State& s) {
                form().ComboBox1->setCurrentIndex(products::kOrdemNome);  // the plain side's order
                for (auto _ : s) l.registro();
            });
            bench::registra(std::string(l.nome) + "/plain", [&l](benchmark::State& s) {
                sqlite3_stmt* st = fx->plain->prepare(kSelecaoPlano + l.condicao);
                for (auto _ : s) benchmark::DoNotOptimize(lePlano(st, l.valor));
            });
        }
        for (const Tecla& t : ts) {
            bench::registra(std::string(t.nome) + "/register", [&t, &ls](benchmark::State& s) {
                ls.front().registro();  // the list as it opens, whatever filter the case before left
                form().ComboBox1->setCurrentIndex(t.ordem);
                for (auto _ : s) form().EdPesquisa->setText(t.texto);
                form().EdPesquisa->clear();
            });
            bench::registra(std::string(t.nome) + "/plain", [&t](benchmark::State& s) {
                sqlite3_stmt* st = fx->plain->prepare(t.busca);
                for (auto _ : s) {
                    sqlite3_reset(st);
                    sqlite3_bind_int(st, 1, kFilial);
                    const QByteArray b = t.texto.toUtf8();
                    sqlite3_bind_text(st, 2, b.constData(), int(b.size()), SQLITE_TRANSIENT);
                    while (sqlite3_step(st) == SQLITE_ROW) benchmark::DoNotOptimize(sqlite3_column_int64(st, 0));
                }
            });
        }
    }
    bench::RatioReporter reporter("register", "fastest of " + std::to_string(kRepeticoes));
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatios();
    benchmark::Shutdown();
    fx->plain.reset();
    if (products::FoCadProduto) products::FoCadProduto->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    db::Database::closeAll();
    delete fx;
    return 0;
}
