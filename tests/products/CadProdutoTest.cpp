// The product register's life and rights: the menu's entry, the access log, the states of the
// button bar, the pages of a consult, the opening password and the installation's rules.
#include "ProductFixture.h"
#include "customers/ConsultaMovProduto.h"
#include "foundation/LogSistema.h"
#include "foundation/Permissoes.h"
#include "platform/os/Clock.h"
#include "platform/os/Paths.h"
#include "products/ProductPageRules.h"
#include "shell/FormulariosMenu.h"
#include "platform/db/Errors.h"
#include "platform/db/WriteWait.h"
#include "support/ControlledPermissions.h"
#include "support/DatabaseServer.h"
#include "support/HeldWriteLock.h"
#include "support/ModalSession.h"
#include "support/TableChecks.h"

#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QTabWidget>

namespace plexon::test {
namespace {

using products::FoCadProduto;
using products::TFoCadProduto;

class CadProdutoTest : public ProductFixture {};

using ProductRegisterTableDefinition = TableDefinitionTest;
// Runs once per table name listed below, with the test named after the table.
TEST_P(ProductRegisterTableDefinition, CreatesStoresAndKeepsItsKeyUnique)
{
    checkParamTable();
}
INSTANTIATE_TEST_SUITE_P(AllTables, ProductRegisterTableDefinition,
                         ::testing::Values("Sped_AlteraProduto", "CST_Origem", "EstpromaANP",
                                           "EstpromaAliqZeroContrib", "CTDubla", "Ferramentas", "EstpromaNCM",
                                           "ObsFornProd", "ALIQBASE", "Tamanho", "Tamanhos", "ComissaoProduto",
                                           "Markup"),
                         tableParamName);

TEST_F(CadProdutoTest, MenuEntryCreatesOneRegisterAndClosingFreesIt)
{
    // The menu entry keeps one register at a time. A second call shows the same FoCadProduto
    // instead of making another.
    const shell::AbreFormulario entrada = shell::FormularioMenu(shell::kCadProduto);
    ASSERT_TRUE(entrada);
    entrada();
    QPointer<TFoCadProduto> primeiro = FoCadProduto;
    ASSERT_TRUE(primeiro);
    EXPECT_TRUE(primeiro->isVisible());
    EXPECT_FALSE(primeiro->isModal());
    EXPECT_EQ(primeiro->windowTitle(), "Cadastro de Produtos");
    entrada();
    EXPECT_EQ(FoCadProduto, primeiro.data());  // shown again, not made twice

    // BotaoFechar nulls FoCadProduto at once. The widget itself is destroyed only by
    // liberaExclusoes, when the QPointer turns null.
    filho<QPushButton>("BotaoFechar")->click();
    EXPECT_EQ(FoCadProduto, nullptr);
    liberaExclusoes();
    EXPECT_TRUE(primeiro.isNull());
    entrada();
    EXPECT_NE(FoCadProduto, nullptr);
}

// Opening the register is an action like any: under another workstation's write that ends sooner
// than the limit it waits (for its access-log line) and shows the list, also in a session where
// an earlier action waited the limit out. An opening that cannot be done (a table it must make,
// under a write that outlasts the limit) says so after its wait and leaves no window half open;
// the next opening works.
TEST_F(CadProdutoTest, AnOpeningWaitsForAnotherWorkstationsWriteAndAFailedOneLeavesNoWindow)
{
    // The test relies on the embedded engine's own wait, so it is skipped on a server.
    if (onDatabaseServer()) GTEST_SKIP() << "the embedded engine's own wait";
    // With a 400 ms limit, a lock held for 400/3 ≈ 133 ms ends inside the wait. The opening then
    // succeeds with no message.
    constexpr int kLimite = 400;
    db::setWriteWaitMsForTests(kLimite);
    // The empty shared_ptr acts as a scope guard: its deleter puts the wait back to 0 however the
    // test ends, including after a failed ASSERT.
    const std::shared_ptr<void> esperaPadrao(nullptr, [](void*) { db::setWriteWaitMsForTests(0); });
    const shell::AbreFormulario entrada = shell::FormularioMenu(shell::kCadProduto);
    // 400 ms shows as "0,4 segundo" in the expected busy message.
    const QString esperou = db::busyMessage("0,4 segundo", "database is locked");
    // Counts the access lines (Acao 'A') in today's log table: one per finished opening, so 1
    // after the first pass and 2 after the second.
    const auto acessos = [] {
        return readRows("Brixel", "SELECT COUNT(*) FROM " + foundation::tabelaLogSistema(os::Clock::today()).name +
                                      " WHERE Acao = 'A'");
    };
    inModalSession([&] {
        for (int vez = 0; vez < 2; ++vez) {
            SCOPED_TRACE(vez);
            {
                const HeldWriteLock outra("Brixel", kLimite / 3);
                entrada();
                QCoreApplication::processEvents();
            }
            ASSERT_TRUE(FoCadProduto);
            EXPECT_TRUE(FoCadProduto->isVisible());
            EXPECT_TRUE(mensagens.isEmpty()) << mensagens.join('|').toStdString();
            EXPECT_EQ(atual(), 110);
            EXPECT_EQ(acessos(), QStringList{QString::number(vez + 1)});
            filho<QPushButton>("BotaoFechar")->click();
            liberaExclusoes();
            // Only after the first pass: a lock held with no duration outlasts the limit, and the
            // DELETE throws. The second pass proves that an opening after such a failure still
            // waits normally.
            if (vez == 0) {
                // An action that waits the limit out before the next opening.
                const HeldWriteLock outra("Brixel");
                EXPECT_THROW(db::Database::at("Brixel").exec("DELETE FROM estproma_FCI"), db::DbError);
            }
        }

        // Without estproma_FCI the next opening must create it, which fails under a lock that
        // outlasts the limit.
        db::Database::at("Brixel").dropTable("estproma_FCI");
        {
            const HeldWriteLock outra("Brixel");
            entrada();
            QCoreApplication::processEvents();
        }
        // One message: the opening's; its access line is written once the opening is done.
        EXPECT_EQ(mensagens, (QStringList{esperou}));
        // The failed opening leaves either no register or a hidden one. After liberaExclusoes and
        // a cleared message list, the next opening must work normally.
        EXPECT_TRUE(!FoCadProduto || !FoCadProduto->isVisible());
        liberaExclusoes();
        mensagens.clear();
        entrada();
        QCoreApplication::processEvents();
        ASSERT_TRUE(FoCadProduto);
        EXPECT_TRUE(FoCadProduto->isVisible());
        EXPECT_TRUE(mensagens.isEmpty()) << mensagens.join('|').toStdString();
        EXPECT_EQ(atual(), 110);
    });
}

TEST_F(CadProdutoTest, ShowingLogsTheAccessAndOpensOnNameWithTheListOnly)
{
    TFoCadProduto& f = abre();
    // Exactly one log row, written by the opening, with user "Nenhum".
    EXPECT_EQ(readRows("Brixel", "SELECT Janela, Acao, Usuario, Log FROM " +
                                     foundation::tabelaLogSistema(os::Clock::today()).name),
              QStringList{"FoCadProduto|A|Nenhum|Acesso Cad Produto "});
    EXPECT_EQ(f.ModoDocumento, "");
    EXPECT_EQ(filho<QComboBox>("ComboBox1")->currentText(), "Nome");
    EXPECT_EQ(filho<QLabel>("Label1")->text(), "Nome");
    EXPECT_EQ(f.TEstProma->indexName(), "Nome");
    EXPECT_EQ(f.PageControl1->currentIndex(), 0);
    // On opening, only the list page's tab is shown.
    for (int i = 1; i < f.PageControl1->count(); ++i) EXPECT_FALSE(f.PageControl1->isTabVisible(i)) << i;
    auto* grade = filho<QTableView>("DbGrid_FoCadProduto");
    EXPECT_EQ(grade->model()->columnCount(), 30);
    EXPECT_EQ(grade->model()->headerData(3, Qt::Horizontal).toString(), "Descrição");
    EXPECT_EQ(grade->model()->headerData(21, Qt::Horizontal).toString(), "Classificação");
    EXPECT_EQ(atual(), 110);  // first by name: BOMBA DAGUA
    // The computed columns of the first row: classification, level-3 name of 101 further down.
    EXPECT_EQ(grade->model()->index(0, 21).data().toString(), "01025");
    const int linha101 = listados().indexOf(101);
    EXPECT_EQ(grade->model()->index(linha101, 23).data().toString(), "PEÇAS LEVES");
    EXPECT_EQ(filho<QWidget>("PFiltrosAdd")->maximumHeight(), products::kFiltrosFechado);
    EXPECT_TRUE(mensagens.isEmpty());
}

// botoes() gives the bar as one character per button. "I" and "A" give the same bar, and "I" hides
// the list tab and moves to TsPrincipal.
TEST_F(CadProdutoTest, ButtonsFollowTheStateTable)
{
    TFoCadProduto& f = abre();
    EXPECT_EQ(botoes(), "11100111");
    f.AplicaEstado("I");
    EXPECT_EQ(botoes(), "00011000");
    EXPECT_FALSE(f.PageControl1->isTabVisible(0));
    EXPECT_EQ(f.PageControl1->currentWidget(), f.TsPrincipal);
    f.AplicaEstado("");
    f.AplicaEstado("A");
    EXPECT_EQ(botoes(), "00011000");
    f.AplicaEstado("");
    EXPECT_EQ(botoes(), "11100111");
    // Consultar fills read-only boxes from product 110 and shows TsListaPreco but not TsPrecos.
    // Cancelar returns to the list on the same product.
    filho<QPushButton>("BotaoConsultar")->click();
    EXPECT_EQ(f.ModoDocumento, "C");
    EXPECT_EQ(botoes(), "00001101");
    EXPECT_EQ(filho<QLineEdit>("DbeNome1")->text(), "BOMBA DAGUA");
    EXPECT_EQ(filho<QLineEdit>("EdReferencia")->text(), "BD-7");
    EXPECT_TRUE(filho<QLineEdit>("DbeNome1")->isReadOnly());
    EXPECT_TRUE(f.isPageVisible(f.TsListaPreco));
    EXPECT_FALSE(f.isPageVisible(f.TsPrecos));
    filho<QPushButton>("BotaoCancelar")->click();
    EXPECT_EQ(f.ModoDocumento, "");
    EXPECT_EQ(botoes(), "11100111");
    EXPECT_TRUE(f.PageControl1->isTabVisible(0));
    EXPECT_EQ(atual(), 110);
}

TEST_F(CadProdutoTest, ExcluirShowsByTheParameterOrForTheListsCompanyOf83)
{
    struct Caso {
        const char* nome;
        bool parametro;
        int instalacao;
        QString empresa;
        bool visivel;
    };
    // Excluir shows when PermiteExcluirProdutos is set, or under installation 83 with the company
    // "LISTAS DE PRECO". Installation 82 with that name, or 83 with another name, keeps it hidden.
    const QList<Caso> casos{
        {"standard", false, 0, "EMPRESA", false},
        {"parameter", true, 0, "EMPRESA", true},
        {"83 lists company", false, 83, "LISTAS DE PRECO", true},
        {"83 other company", false, 83, "EMPRESA", false},
        {"other installation, lists company", false, 82, "LISTAS DE PRECO", false},
    };
    for (const Caso& c : casos) {
        // The parameter cache is closed at the start of each pass and ParametrosEmpresa is emptied
        // at its end, so one case's parameter never reaches the next.
        foundation::FechaCacheParametros();
        if (c.parametro) parametro("PermiteExcluirProdutos", true);
        core::contexto().NumeroClienteInstalacao = c.instalacao;
        core::contexto().NomeEmpresa = c.empresa;
        abre();
        EXPECT_EQ(filho<QPushButton>("BotaoExcluir")->isVisible(), c.visivel) << c.nome;
        FoCadProduto->close();
        liberaExclusoes();
        db::Query(QStringLiteral("Brixel"), QStringLiteral("DELETE FROM ParametrosEmpresa")).execSql();
    }
}

TEST_F(CadProdutoTest, IncluirStaysOffWhereOnlyAnotherStoreCreatesProducts)
{
    struct Caso {
        const char* nome;
        bool produtoUnico;
        int loja;
        int instalacao;
        bool matriz;
        QString nivel;
        QString estado;
    };
    // The expected bars differ only in their first two characters. The one-register setup in store
    // 2 clears the first; installations 51 and 124 outside the head office clear both. In the head
    // office, 124 keeps both on, and 51 does so only for "ADM".
    const QList<Caso> casos{
        {"one register, store 2", true, 2, 0, true, "USU", "01100111"},
        {"one register, store 0", true, 0, 0, true, "USU", "11100111"},
        {"registers per store, store 2", false, 2, 0, true, "USU", "11100111"},
        {"51 outside the head office", false, 0, 51, false, "SUP", "00100111"},
        {"124 outside the head office", false, 0, 124, false, "SUP", "00100111"},
        {"124 in the head office", false, 0, 124, true, "USU", "11100111"},
        {"51 in the head office, USU", false, 0, 51, true, "USU", "00100111"},
        {"51 in the head office, ADM", false, 0, 51, true, "ADM", "11100111"},
    };
    for (const Caso& c : casos) {
        core::Contexto& ctx = core::contexto();
        ctx.ProdutoUnico = c.produtoUnico;
        ctx.LojaAtual = c.loja;
        ctx.NumeroClienteInstalacao = c.instalacao;
        ctx.EmpresaMatriz = c.matriz;
        ctx.NivelUsuario = c.nivel;
        abre();
        EXPECT_EQ(botoes(), c.estado) << c.nome;
        // A consult and its return must rebuild the same bar, so the rights are applied again each
        // time the state is set back to "".
        FoCadProduto->AplicaEstado("C");
        FoCadProduto->AplicaEstado("");
        EXPECT_EQ(botoes(), c.estado) << c.nome << " after a consult";
        FoCadProduto->close();
        liberaExclusoes();
    }
}

TEST_F(CadProdutoTest, ARefusedOpeningPasswordClosesTheRegister)
{
    senha(23, "SEGREDO");
    // Rejecting the password dialog closes the register. The widget is destroyed once the queued
    // events and liberaExclusoes have run.
    modal = [](QDialog& d) { d.reject(); };
    products::AbreCadProduto();
    QPointer<TFoCadProduto> f = FoCadProduto;
    ASSERT_TRUE(f);
    QCoreApplication::processEvents();
    liberaExclusoes();
    EXPECT_TRUE(f.isNull());
    EXPECT_EQ(FoCadProduto, nullptr);
}

TEST_F(CadProdutoTest, At8ARefusedOpeningPasswordLeavesAReadOnlyRegister)
{
    // Under installation 8 the same refusal keeps the register open but read-only. PermiteGravar
    // is off, and Gravar stays disabled even in "I" and "A".
    core::contexto().NumeroClienteInstalacao = 8;
    senha(23, "SEGREDO");
    modal = [](QDialog& d) { d.reject(); };
    TFoCadProduto& f = abre();
    ASSERT_EQ(FoCadProduto, &f);
    EXPECT_FALSE(f.PermiteGravar);
    EXPECT_EQ(botoes(), "00000111");  // lists, consults and prints; writes nothing
    for (const char* modo : {"I", "A"}) {
        f.AplicaEstado(modo);
        EXPECT_FALSE(filho<QPushButton>("BotaoGravar")->isEnabled()) << modo;
        f.AplicaEstado("");
    }
    EXPECT_EQ(botoes(), "00000111");
    filho<QPushButton>("BotaoConsultar")->click();
    EXPECT_EQ(f.ModoDocumento, "C");
    // The name box is still limited to 35 characters in the consult.
    EXPECT_EQ(filho<QLineEdit>("DbeNome1")->maxLength(), 35);
}

TEST_F(CadProdutoTest, PriceListCaptionsComeFromTheirNames)
{
    // Captions come from branch 1's NOMLISTA rows, and lists without a row show "Lista n". Branch
    // 2's list 2 does not name branch 1's.
    insertRow("Brixel", "NOMLISTA", {{"Filial", 1}, {"Lista", "1"}, {"Descricao", "VAREJO"}});
    insertRow("Brixel", "NOMLISTA", {{"Filial", 1}, {"Lista", "3"}, {"Descricao", "ATACADO"}});
    insertRow("Brixel", "NOMLISTA", {{"Filial", 2}, {"Lista", "2"}, {"Descricao", "OUTRA FILIAL"}});
    TFoCadProduto& f = abre();
    QStringList rotulos;
    for (QLabel* l : f.LblListas) rotulos << l->text();
    EXPECT_EQ(rotulos, (QStringList{"VAREJO", "Lista 2", "ATACADO", "Lista 4", "Lista 5", "Lista 6", "Lista 7",
                                    "Lista 8", "Lista 9", "Lista 10"}));
}

TEST_F(CadProdutoTest, ConsultPagesFollowTheNamedPermissions)
{
    // Only the statistics block is granted at first, so a consult shows neither price lists nor
    // statistics.
    LoginBase base = controlledPermissions({"Bloqueia(o)AbaEsttistcProd"});

    TFoCadProduto& f = abre();
    f.BotaoConsultarClick();
    // No "AcessoAltPrecoCadProd": no price lists; the statistics blocked.
    EXPECT_FALSE(f.isPageVisible(f.TsListaPreco));
    EXPECT_FALSE(f.isPageVisible(f.TsEstatisticos));
    EXPECT_TRUE(f.isPageVisible(f.TsSecundario));
    f.BotaoCancelarClick();
    f.close();
    liberaExclusoes();

    // The permission cache is closed so that the two permissions added next are read at the
    // following opening.
    foundation::FechaCachePermissoes();
    base.permissao(1, "AcessoAltPrecoCadProd");
    base.permissao(1, "Bloqueia(o)AltListaPrCadProd");
    TFoCadProduto& g = abre();
    g.BotaoConsultarClick();
    EXPECT_TRUE(g.isPageVisible(g.TsListaPreco));
    EXPECT_FALSE(g.EdListas[4]->isEnabled());  // price lists locked from creation
    EXPECT_FALSE(g.DbeLista1->isEnabled());
}

// "Movimentação" and its pop-up item open the movement query on the product, customer box empty.
TEST_F(CadProdutoTest, MovementOpensTheInvoiceItemQueryOnTheProduct)
{
    // Both the button and the pop-up item must open TfoConsultaMovProduto with 103 in the product
    // box and an empty customer box. That gives two recorded openings.
    products::TFoCadProduto& f = abre();
    ASSERT_TRUE(f.TEstProma->locate(QStringLiteral("Cod_Reduz"), 103));
    QStringList aberturas;
    modal = [&](QDialog& d) {
        if (auto* janela = qobject_cast<customers::TfoConsultaMovProduto*>(&d))
            aberturas << janela->eProduto->text() + "|" + janela->eCliente->text();
    };
    EXPECT_TRUE(f.BtnMovimentacao->isEnabled());
    f.BtnMovimentacao->click();
    f.PopupLista->findChild<QAction*>("MnConsultaMovimentacao")->trigger();
    EXPECT_EQ(aberturas, (QStringList{"103|", "103|"}));
}

}  // namespace
}  // namespace plexon::test
