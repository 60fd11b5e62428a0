// The material sheets: the item balance, a new sheet and its Cancelar, the customer a sheet must
// have, the undo of the item panel, a product taken twice, the clone, the re-pricing and its
// password, the list's search, and the mouse wheel turned into arrow keys.
#include "MaterialSheetFixture.h"

#include "foundation/ConfigFiles.h"
#include "platform/db/ProvisionalRows.h"
#include "platform/os/Clock.h"
#include "services/MaterialSheets.h"
#include "services/RepricingPassword.h"
#include "support/BoundBoxes.h"
#include "support/GridInput.h"
#include "support/RecordedDialogs.h"

#include <QApplication>
#include <QCheckBox>
#include <QMenu>
#include <QDoubleSpinBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QWheelEvent>

namespace plexon::test {
namespace {

using services::TFoCadFichaMateriais;

struct SaldoCaso {
    double inicial, complemento, retorno, saldo;
};

class ItemBalanceTest : public ::testing::TestWithParam<SaldoCaso> {};

TEST_P(ItemBalanceTest, InitialPlusComplementLessReturned)
{
    const SaldoCaso& c = GetParam();
    // The balance is compared as Currency, so 0.1 + 0.2 matches 0.3 exactly, which two doubles
    // summed would not.
    EXPECT_EQ(services::CalculaSaldoItem(c.inicial, c.complemento, c.retorno), core::Currency::fromDouble(c.saldo));
}

INSTANTIATE_TEST_SUITE_P(Casos, ItemBalanceTest,
                         ::testing::Values(SaldoCaso{10, 2.5, 4, 8.5}, SaldoCaso{10, 2.5, 15, -2.5},
                                           SaldoCaso{0.1, 0.2, 0, 0.3}));

class MaterialSheetsTest : public MaterialSheetFixture {
protected:
    void SetUp() override
    {
        MaterialSheetFixture::SetUp();
        // Two customers and four products of branch 1. Each product's LISTA1 is the unit price an
        // item takes when the product is chosen.
        cliente(10, "OFICINA DO ZÉ");
        cliente(11, "AUTO PEÇAS BETA");
        produto(101, "CABO FLEXIVEL 2,5MM", 3.5, "CAB25", "SIL");
        produto(102, "DISJUNTOR 20A", 12.34, "DJ20", "WEG");
        produto(103, "FITA ISOLANTE", 4.2, "FIT", "3M");
        produto(104, "TERMINAL OLHAL", 0.35, "TER", "INT");
    }
    static void altera(TFoCadFichaMateriais& f, int codigo)
    {
        MaterialSheetFixture::altera(f, *f.qrFichas, QStringLiteral("Codigo"), codigo, f.BotaoAlterar);
    }
    QStringList fichas() { return linhas("SELECT Filial, Codigo, Descricao, Cod_Clifor FROM FichaMateriais ORDER BY Filial, Codigo"); }
    void configuraSenha(const QString& senha)
    {
        // Stores under FichaMateriais/SenhaPrecos, in the install directory's Brixel ini, the
        // value senhaPrecosGuardada gives for the password and "a1b2c3".
        foundation::GravaIni(services::senhaPrecosGuardada(senha, QStringLiteral("a1b2c3")),
                             QStringLiteral("FichaMateriais"), QStringLiteral("SenhaPrecos"), install.installDir(),
                             foundation::kConfigBrixelIni);
    }
};

TEST_F(MaterialSheetsTest, TheFormOpensFromTheMenuOnItsListAndIsReleasedOnClose)
{
    ficha(1, 1, 10, "REFORMA DO QUADRO");
    ficha(1, 2, 99, "SEM CLIENTE");
    ficha(2, 3, 10, "OUTRA FILIAL");
    TFoCadFichaMateriais& f = abre();
    EXPECT_EQ(f.windowTitle(), "Cadastro de Ficha de Materiais");
    EXPECT_TRUE(f.isPageVisible(f.listPage()));
    EXPECT_FALSE(f.isPageVisible(f.TabCadastro));
    // Only branch 1's sheets are listed, 1 and 2. Sheet 2's customer 99 does not exist, and it is
    // listed all the same.
    EXPECT_EQ(f.qrFichas->recordCount(), 2);  // the branch's sheets, also the one of no customer
    EXPECT_EQ(f.qrFichas->value("NOME").toString(), "OFICINA DO ZÉ");
    const QStringList menu{"Clonar Ficha", "Imprimir Ficha - Completa", "Imprimir Ficha - Só itens com quantidade",
                           "Gerar Pedido"};
    QStringList textos;
    for (QAction* a : f.PopupMenu1->actions()) textos << a->text();
    EXPECT_EQ(textos, menu);
    f.close();
    // The close only posts the form's delete. Running DeferredDelete carries it out, after which
    // the global reads null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(services::FoCadFichaMateriais, nullptr);
}

TEST_F(MaterialSheetsTest, IncluirPostsTheNextNumberAndGravarKeepsOnlyACustomerOfTheBranch)
{
    ficha(1, 4, 10, "EXISTENTE");
    ficha(2, 9, 10, "DE OUTRA FILIAL");
    cliente(12, "CLIENTE DA FILIAL 2", "SP", "", 2);
    os::ScopedFixedClock relogio(QDateTime(QDate(2026, 12, 15), QTime(9, 30)));
    TFoCadFichaMateriais& f = abre();
    f.BotaoIncluirClick();
    // Incluir already writes the row, with the fixed clock's date. Code 5 follows sheet 4 of
    // branch 1, and branch 2's sheet 9 plays no part.
    EXPECT_EQ(linhas("SELECT Codigo, Data FROM FichaMateriais WHERE Filial = 1 AND Codigo = 5"),
              QStringList{"5|15/12/2026"});
    EXPECT_EQ(f.DBEditCodigo->text(), "5");
    f.DBEditDescricao->setText("INSTALAÇÃO ELÉTRICA");
    f.BotaoGravarClick();
    // Customer 12 belongs to branch 2. No name shows, and Gravar refuses it with the same message
    // as the empty box.
    f.EdCliente->setText("12");
    EXPECT_TRUE(f.LbNomeCliente->text().isEmpty());
    f.BotaoGravarClick();
    EXPECT_EQ(mensagens, QStringList({"Escolha um cliente para esta ficha.", "Escolha um cliente para esta ficha."}));
    f.EdCliente->setText("11");
    EXPECT_EQ(f.LbNomeCliente->text(), "AUTO PEÇAS BETA");
    f.BotaoGravarClick();
    EXPECT_EQ(fichas(), QStringList({"1|4|EXISTENTE|10", "1|5|INSTALAÇÃO ELÉTRICA|11", "2|9|DE OUTRA FILIAL|10"}));
    EXPECT_TRUE(f.isPageVisible(f.listPage()));
    // Back on the list, branch 1 holds sheets 4 and 5.
    EXPECT_EQ(f.qrFichas->recordCount(), 2);
}

// A new sheet a workstation left when it died (no customer yet, still marked provisional, its
// record lock gone with it) is no sheet: the list leaves it out, and the next "Incluir" takes its
// number again, its items gone.
TEST_F(MaterialSheetsTest, ANewSheetLeftByADeadWorkstationIsTakenOverByTheNextIncluir)
{
    ficha(1, 4, 10, "EXISTENTE");
    insertRow("Brixel", "FichaMateriais", {{"Filial", 1}, {"Codigo", 5}, {"Descricao", "ABANDONADA"}});
    // Marks sheet 1/5 as provisional, as a new sheet still being included is.
    db::markProvisional(db::Database::at("Brixel"), services::fichasEmInclusao(), {1, 5});
    // Positional fields: item 1, product 101, initial quantity 3.
    item(1, 5, {1, 101, 3});
    TFoCadFichaMateriais& f = abre();
    EXPECT_EQ(f.qrFichas->recordCount(), 1);
    f.BotaoIncluirClick();
    EXPECT_EQ(f.DBEditCodigo->text(), "5");
    EXPECT_TRUE(linhas("SELECT Item FROM FichaMatItens").isEmpty());
    f.BotaoCancelarClick();
    EXPECT_EQ(fichas(), QStringList{"1|4|EXISTENTE|10"});
    EXPECT_TRUE(mensagens.isEmpty()) << mensagens.join('\n').toStdString();
}

TEST_F(MaterialSheetsTest, CancelarOfANewSheetRemovesItWithItsItems)
{
    confirmaTudo();
    TFoCadFichaMateriais& f = abre();
    f.BotaoIncluirClick();
    f.BotaoMateriaisClick();
    EXPECT_TRUE(f.PanelItens->isEnabled());
    EXPECT_FALSE(f.PanelEscolha->isEnabled());
    // The items panel is enabled and coloured as active, while the choice panel stays disabled
    // until an item is opened.
    EXPECT_EQ(f.PanelItens->palette().color(QPalette::Window), services::kCorPainelAtivo);
    adicionaItem(f, 101, "10");
    adicionaItem(f, 102, "2");
    // Each item takes its product's LISTA1 as unit price: 3,5 and 12,34.
    EXPECT_EQ(itens(1, 1), QStringList({"1|101|10|0|0|10|3,5", "2|102|2|0|0|2|12,34"}));
    f.BtEncerrarClick();
    f.BotaoCancelarClick();
    EXPECT_TRUE(fichas().isEmpty());
    EXPECT_TRUE(linhas("SELECT Item FROM FichaMatItens").isEmpty());
    EXPECT_TRUE(mensagens.isEmpty()) << mensagens.join('\n').toStdString();
}

TEST_F(MaterialSheetsTest, ClosingTheFormOnANewSheetRemovesIt)
{
    TFoCadFichaMateriais& f = abre();
    f.BotaoIncluirClick();
    f.BotaoMateriaisClick();
    adicionaItem(f, 101, "1");
    // closeGivingUp returns the questions asked while closing, and answers them so the inclusion
    // is given up.
    EXPECT_EQ(closeGivingUp(f, dialogos), QStringList{"Cancelar a inclusão em andamento e fechar a janela?"});
    EXPECT_TRUE(fichas().isEmpty());
    EXPECT_TRUE(linhas("SELECT Item FROM FichaMatItens").isEmpty());
}

TEST_F(MaterialSheetsTest, TypedQuantitiesGiveTheBalanceInTheChoicePanelAndInTheGrid)
{
    ficha(1, 1, 10, "OBRA");
    item(1, 1, {.item = 1, .produto = 101, .inicial = 1, .unitario = 3.5});
    TFoCadFichaMateriais& f = abre();
    escolheFicha(f, 1);
    f.BotaoAlterarClick();
    f.BotaoMateriaisClick();
    f.BtIncluirItemClick();
    escolheProduto(f, 103);
    f.DBEditQtdInicial->setText("10");
    f.DBEditQtdCompl->setText("2,5");
    // 10 + 2,5 - 15 = -2,5.
    f.DBEditQtdRetorno->setText("15");
    f.CalculaSaldoItem();
    EXPECT_EQ(f.DBEditQtdSaldo->text(), "-2,5");
    f.BtGravarItemClick();
    // Typed over in the grid: returned 4 instead of 15.
    EXPECT_FALSE(typeIntoCell(f.DBGridItens, 1, 8, "1"));  // the balance is not typed
    EXPECT_TRUE(typeIntoCell(f.DBGridItens, 1, 7, "4"));
    EXPECT_FALSE(typeIntoCell(f.DBGridItens, 1, 10, "99"));
    EXPECT_EQ(itens(1, 1), QStringList({"1|101|1|0|0|1|3,5", "2|103|10|2,5|4|8,5|4,2"}));
}

TEST_F(MaterialSheetsTest, ItemCancelarPutsBackTheChangedItemsSkipsTheDeletedAndKeepsTheAdded)
{
    confirmaTudo();
    ficha(1, 1, 10, "OBRA");
    item(1, 1, {.item = 1, .produto = 101, .inicial = 10, .unitario = 3.5});
    item(1, 1, {.item = 2, .produto = 102, .inicial = 5, .complemento = 1, .unitario = 12.34});
    item(1, 1, {.item = 3, .produto = 103, .inicial = 2, .unitario = 4.2});
    TFoCadFichaMateriais& f = abre();
    escolheFicha(f, 1);
    f.BotaoAlterarClick();
    f.BotaoMateriaisClick();
    // Changes item 1's initial quantity in the grid, from 10 to 20.
    ASSERT_TRUE(typeIntoCell(f.DBGridItens, 0, 5, "20"));
    ASSERT_TRUE(vaiPara(*f.tbItens, "Item", 2));
    f.BtAlterarItemClick();
    f.DBEditVlrUnitario->setText("15");
    f.DBEditQtdRetorno->setText("3");
    f.CalculaSaldoItem();
    // Item 2 now has price 15 and return 3, so its balance is 5 + 1 - 3 = 3.
    f.BtGravarItemClick();
    ASSERT_TRUE(vaiPara(*f.tbItens, "Item", 3));
    f.BtExcluirItemClick();
    adicionaItem(f, 104, "7");
    // The added item takes the deleted one's number, not its old values.
    EXPECT_EQ(itens(1, 1), QStringList({"1|101|20|0|0|20|3,5", "2|102|5|1|3|3|15", "3|104|7|0|0|7|0,35"}));
    f.BtCancelarItensClick();
    // Items 1 and 2 get their stored values back. The deleted product 103 does not return, and the
    // added 104 stays as item 3. The confirmation is asked once.
    EXPECT_EQ(itens(1, 1), QStringList({"1|101|10|0|0|10|3,5", "2|102|5|1|0|6|12,34", "3|104|7|0|0|7|0,35"}));
    EXPECT_EQ(mensagens.filter("Confirma o cancelamento").size(), 1);
}

// The items panel's "Cancelar" asks before it throws the changes away: Enter on the question, as a
// user presses it on any box, answers "Não" on the program's real box and keeps every change.
TEST_F(MaterialSheetsTest, EnterOnTheItemsCancelarQuestionKeepsTheChanges)
{
    ficha(1, 1, 10, "OBRA");
    item(1, 1, {.item = 1, .produto = 101, .inicial = 10, .unitario = 3.5});
    TFoCadFichaMateriais& f = abre();
    escolheFicha(f, 1);
    f.BotaoAlterarClick();
    f.BotaoMateriaisClick();
    // A change is typed first, so the question has something to throw away.
    ASSERT_TRUE(typeIntoCell(f.DBGridItens, 0, 5, "20"));
    const QStringList asked =
        pressingOnRealBoxes(Qt::Key_Return, [&] { QTest::mouseClick(f.BtCancelarItens, Qt::LeftButton); });
    EXPECT_EQ(asked, QStringList{"Confirma o cancelamento de todas alterações feitas?"});
    EXPECT_EQ(itens(1, 1), QStringList{"1|101|20|0|0|20|3,5"});
    EXPECT_TRUE(f.BtCancelarItens->isVisible()) << "the items panel still open";
}

// An item being typed belongs to the sheet on screen: closing the window cancels it, and the
// sheet is free for the next "Alterar".
TEST_F(MaterialSheetsTest, ClosingTheFormCancelsTheItemBeingTyped)
{
    ficha(1, 1, 10, "OBRA");
    item(1, 1, {.item = 1, .produto = 101, .inicial = 10, .unitario = 3.5});
    TFoCadFichaMateriais& f = abre();
    escolheFicha(f, 1);
    QTest::mouseClick(f.findChild<QPushButton*>("BotaoAlterar"), Qt::LeftButton);
    QTest::mouseClick(f.findChild<QPushButton*>("BotaoMateriais"), Qt::LeftButton);
    QTest::mouseClick(f.findChild<QPushButton*>("BtAlterarItem"), Qt::LeftButton);
    f.DBEditQtdInicial->selectAll();
    QTest::keyClicks(f.DBEditQtdInicial, "99");
    ASSERT_EQ(f.tbItens->state(), db::DatasetState::Edit);
    EXPECT_EQ(closeGivingUp(f, dialogos), QStringList{"Cancelar a alteração em andamento e fechar a janela?"});
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(itens(1, 1), QStringList{"1|101|10|0|0|10|3,5"});

    TFoCadFichaMateriais& g = abre();
    escolheFicha(g, 1);
    QTest::mouseClick(g.findChild<QPushButton*>("BotaoAlterar"), Qt::LeftButton);
    // After the close gave up the typed item, the second form enters Alterar mode on the same
    // sheet with no message.
    EXPECT_EQ(g.ModoDocumento, "A");
    EXPECT_TRUE(mensagens.isEmpty()) << mensagens.join('\n').toStdString();
}

TEST_F(MaterialSheetsTest, ItemCancelarPutsBackEveryItemOfALargeSheet)
{
    confirmaTudo();
    ficha(1, 1, 10, "GRANDE");
    for (int i = 1; i <= 301; ++i) item(1, 1, {.item = i, .produto = 1000 + i, .inicial = double(i), .unitario = 1.5});
    TFoCadFichaMateriais& f = abre();
    escolheFicha(f, 1);
    f.BotaoAlterarClick();
    f.BotaoMateriaisClick();
    // Changes every item in the database behind the form, after the panel opened.
    db::Database::at("Brixel").exec("UPDATE FichaMatItens SET Qtd_Inicial = 0, Qtd_Saldo = 0, Vlr_Unitario = 9");
    f.BtCancelarItensClick();
    // Item i had initial quantity and balance i and price 1,5. Cancelar must write all 301 back.
    EXPECT_EQ(linhas("SELECT COUNT(*) FROM FichaMatItens WHERE Qtd_Inicial = Item AND Qtd_Saldo = Item"
                     " AND Vlr_Unitario = 1.5"),
              QStringList{"301"});
}

TEST_F(MaterialSheetsTest, AProductAlreadyOnTheSheetIsRefusedWithItsItemAlsoWhileAltering)
{
    ficha(1, 1, 10, "OBRA");
    item(1, 1, {.item = 1, .produto = 101, .inicial = 1, .unitario = 3.5});
    item(1, 1, {.item = 2, .produto = 102, .inicial = 1, .unitario = 12.34});
    TFoCadFichaMateriais& f = abre();
    escolheFicha(f, 1);
    f.BotaoAlterarClick();
    f.BotaoMateriaisClick();
    f.BtIncluirItemClick();
    escolheProduto(f, 102);
    // Product 102 is already item 2, so it is refused and the item keeps no product. Gravar then
    // reports the missing material.
    EXPECT_EQ(f.tbItens->value("Cod_Reduz").toInt(), 0);
    f.BtGravarItemClick();
    f.BtCancelarItemClick();
    ASSERT_TRUE(vaiPara(*f.tbItens, "Item", 2));
    f.BtAlterarItemClick();
    escolheProduto(f, 101);
    // Picking 101 is refused because it is item 1. Picking item 2's own product 102 is accepted,
    // and item 2 is stored unchanged.
    escolheProduto(f, 102);  // its own product again
    f.BtGravarItemClick();
    EXPECT_EQ(mensagens, QStringList({"Material já lançado no item 2.", "Falta escolher o material.",
                                      "Material já lançado no item 1."}));
    EXPECT_EQ(itens(1, 1), QStringList({"1|101|1|0|0|1|3,5", "2|102|1|0|0|1|12,34"}));
}

struct CloneCaso {
    const char* nome;
    // Sheets already present, written as branch and code.
    QList<std::pair<int, int>> outras;  // sheets already there: branch, code
    int esperado;
};

class MaterialSheetCloneTest : public MaterialSheetsTest, public ::testing::WithParamInterface<CloneCaso> {};

TEST_P(MaterialSheetCloneTest, TheCloneFollowsTheLastSheetAtTodaysPrices)
{
    confirmaTudo();
    os::ScopedFixedClock relogio(QDateTime(QDate(2026, 12, 15), QTime(10, 0)));
    ficha(1, 1, 10, "ORIGINAL");
    for (const auto& [filial, codigo] : GetParam().outras) ficha(filial, codigo, 10, "OUTRA");
    item(1, 1, {.item = 1, .produto = 102, .inicial = 4, .retorno = 1, .unitario = 10, .gerar = "N", .separada = 2,
                .faturado = true});
    item(1, 1, {.item = 3, .produto = 999, .inicial = 2, .unitario = 7});  // product gone
    TFoCadFichaMateriais& f = abre();
    escolheFicha(f, 1);
    f.ClonarFicha1Click();
    const int n = GetParam().esperado;
    // The clone gets the fixed clock's date and becomes the list's current sheet.
    EXPECT_EQ(mensagens.last(), QStringLiteral("Gerou Ficha Nº: %1").arg(n));
    EXPECT_EQ(linhas("SELECT Descricao, Cod_Clifor, Data FROM FichaMateriais WHERE Filial = 1 AND Codigo = ?", {n}),
              QStringList{"ORIGINAL|10|15/12/2026"});
    EXPECT_EQ(itens(1, n), QStringList({"1|102|4|0|1|3|12,34", "3|999|2|0|0|2|0"}));
    EXPECT_EQ(linhas("SELECT Qtd_Separada, Faturado, GerarPedido FROM FichaMatItens WHERE Cod_Ficha = ?", {n}),
              QStringList({"||", "||"}));
    EXPECT_TRUE(vaiPara(*f.qrFichas, "Codigo", n));
}

// In these cases the new code is one past the highest code among all the sheets written, whatever
// their branch: 1 gives 2, 7 gives 8, 5 gives 6.
INSTANTIATE_TEST_SUITE_P(
    Casos, MaterialSheetCloneTest,
    ::testing::Values(CloneCaso{"OnlyItsOwnBranch", {}, 2}, CloneCaso{"AfterTheLastSheetOfBranchTwo", {{2, 7}}, 8},
                      CloneCaso{"ATakenNumberMovesOn", {{1, 4}, {1, 5}, {2, 3}}, 6}),
    [](const ::testing::TestParamInfo<CloneCaso>& i) { return std::string(i.param.nome); });

struct PrecoCaso {
    const char* nome;
    bool aumentar;
    const char* senhaDigitada;
    bool configurada;
    double esperado;
    const char* mensagem;
};

class MaterialSheetRepricingTest : public MaterialSheetsTest, public ::testing::WithParamInterface<PrecoCaso> {};

TEST_P(MaterialSheetRepricingTest, EveryItemChangesByTheRoundedPercentageOnlyWithThePassword)
{
    const PrecoCaso& c = GetParam();
    if (c.configurada) configuraSenha(QStringLiteral("Segredo"));
    // The password typed at the prompt. The prompt is shown in every case, even when no password
    // is configured.
    dialogos.inputs = {QString::fromUtf8(c.senhaDigitada)};
    ficha(1, 1, 10, "OBRA");
    item(1, 1, {.item = 1, .produto = 102, .inicial = 3, .unitario = 12.34});
    item(1, 1, {.item = 2, .produto = 101, .inicial = 1, .unitario = 12.34});
    TFoCadFichaMateriais& f = abre();
    escolheFicha(f, 1);
    f.BotaoAlterarClick();
    f.BotaoMateriaisClick();
    EXPECT_TRUE(f.RbAumentar->isChecked());
    (c.aumentar ? f.RbAumentar : f.RbDiminuir)->setChecked(true);
    // 10% of 12,34: raising gives 13,574, rounded to 13,57; lowering gives 11,106, rounded to
    // 11,11. Only prices change, and the balances stay 3 and 1.
    f.EdPercentual->setValue(10);
    f.BtOkPrecosClick();
    // Formatted in the locale, with a comma decimal, to match the strings the query returns.
    const QString preco = QLocale().toString(c.esperado);
    EXPECT_EQ(linhas("SELECT Vlr_Unitario, Qtd_Saldo FROM FichaMatItens ORDER BY Item"),
              QStringList({preco + "|3", preco + "|1"}));
    EXPECT_EQ(mensagens.join('\n'), QString::fromUtf8(c.mensagem));
    EXPECT_EQ(dialogos.prompts, QStringList{"Alterar preços/Senha"});
}

INSTANTIATE_TEST_SUITE_P(
    Casos, MaterialSheetRepricingTest,
    ::testing::Values(PrecoCaso{"Raise", true, "segredo", true, 13.57, ""},
                      PrecoCaso{"Lower", false, "SEGREDO", true, 11.11, ""},
                      PrecoCaso{"WrongPassword", true, "outra", true, 12.34, "Senha incorreta."},
                      PrecoCaso{"NoPasswordSet", true, "segredo", false, 12.34,
                                "A senha para alterar preços não está configurada."}),
    [](const ::testing::TestParamInfo<PrecoCaso>& i) { return std::string(i.param.nome); });

// Every box bound to a field of the sheet, typed on "Alterar" and saved by "Gravar", is in the
// stored row, and so is the customer typed beside them.
TEST_F(MaterialSheetsTest, EveryBoundBoxOfTheSheetTypedReachesTheStoredRow)
{
    ficha(1, 1, 10, "REFORMA DO QUADRO");
    TFoCadFichaMateriais& f = abre();
    showActive(&f);
    const auto edita = [&] {
        altera(f, 1);
        ui::focusBox(f.EdCliente);
        // Ctrl+A selects the customer box, so "11" replaces the stored 10 and the name of customer
        // 11 shows.
        QTest::keyClick(f.EdCliente, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(f.EdCliente, "11");
        EXPECT_EQ(f.LbNomeCliente->text(), "AUTO PEÇAS BETA");
    };
    expectBoxesChecked(checkBoundBoxesRoundTrip({.form = &f,
                                                 .fields = &f.fields(),
                                                 .edit = edita,
                                                 .save = [&] { grava(f, f.BotaoGravar, f.BotaoCancelar); }}),
                       {"DBEditDescricao"});
    EXPECT_EQ(linhas("SELECT Cod_Clifor FROM FichaMateriais"), QStringList{"11"});
    EXPECT_TRUE(mensagens.isEmpty()) << mensagens.join('|').toStdString();
}

// Every box of the choice panel, typed on the item's "Alterar" and saved by its "Gravar", is in
// the stored item; the balance follows the quantities typed.
TEST_F(MaterialSheetsTest, EveryBoundBoxOfAnItemTypedReachesTheStoredRow)
{
    ficha(1, 1, 10, "REFORMA DO QUADRO");
    item(1, 1, {.item = 1, .produto = 101, .inicial = 10, .unitario = 3.5});
    TFoCadFichaMateriais& f = abre();
    showActive(&f);
    BoundBoxesForm form;
    form.form = &f;
    form.fields = &f.camposItem();
    form.edit = [&] {
        altera(f, 1);
        QTest::mouseClick(f.BotaoMateriais, Qt::LeftButton);
        // A click on the first item's cell makes it the current item before its Alterar.
        QTest::mouseClick(f.DBGridItens->viewport(), Qt::LeftButton, {}, cellCentre(f.DBGridItens, 0, 2));
        QTest::mouseClick(f.BtAlterarItem, Qt::LeftButton);
        ASSERT_TRUE(f.PanelEscolha->isEnabled());
    };
    form.save = [&] {
        QTest::mouseClick(f.BtGravarItem, Qt::LeftButton);
        QTest::mouseClick(f.BtEncerrar, Qt::LeftButton);
        grava(f, f.BotaoGravar, f.BotaoCancelar);
    };
    expectBoxesChecked(checkBoundBoxesRoundTrip(form), {"DBEditDescrItem", "DBEditUnidade", "DBEditVlrUnitario",
                                                        "DBEditQtdInicial", "DBEditQtdCompl", "DBEditQtdRetorno"});
    // After the round trip, the stored balance still equals initial plus complement minus return.
    EXPECT_EQ(linhas("SELECT COUNT(*) FROM FichaMatItens WHERE Qtd_Saldo = Qtd_Inicial + Qtd_Compl - Qtd_Retorno"),
              QStringList{"1"});
    EXPECT_TRUE(mensagens.isEmpty()) << mensagens.join('|').toStdString();
}

TEST_F(MaterialSheetsTest, TheListSearchFollowsTheOrderOfTheClickedTitle)
{
    ficha(1, 1, 11, "PAINEL SOLAR", QDate(2026, 11, 3));
    ficha(1, 2, 10, "Quadro de distribuição", QDate(2026, 12, 9));
    ficha(1, 3, 11, "ILUMINAÇÃO", QDate(2026, 12, 9));
    TFoCadFichaMateriais& f = abre();
    const auto busca = [&f](int ordem, const QString& texto) {
        // Clicking a title sets the order the search follows. The list goes back to its first row
        // before each search.
        f.DBGrid1TitleClick(ordem);
        f.qrFichas->first();
        f.EdPesquisaEnter();
        f.EdPesquisa->setText(texto);
        f.EdPesquisaChange();
        return f.qrFichas->value("Codigo").toInt();
    };
    EXPECT_EQ(busca(0, "3"), 3);
    EXPECT_EQ(busca(1, "09/12/202"), 1);  // not yet a whole date: the list stays
    // By date, 09/12/2026 finds sheet 2, which comes before sheet 3 on the same date.
    EXPECT_EQ(busca(1, "09/12/2026"), 2);
    // The description search ignores case: "quad" finds "Quadro de distribuição".
    EXPECT_EQ(busca(2, "quad"), 2);
    EXPECT_EQ(busca(3, "11"), 1);
    EXPECT_EQ(busca(4, "oficina"), 2);
    // The last clicked title, the customer's name, is marked yellow.
    EXPECT_EQ(f.DBGrid1->model()->headerData(4, Qt::Horizontal, Qt::BackgroundRole).value<QColor>(), QColor(Qt::yellow));
}

// The customer's delete checks no sheets: a sheet left without its customer stays in the list,
// with the customer's code and no name, in every order of the list, and opens.
TEST_F(MaterialSheetsTest, ASheetWhoseCustomerWasDeletedStaysListedWithItsCustomerCode)
{
    ficha(1, 1, 10, "PAINEL SOLAR");
    ficha(1, 2, 11, "QUADRO GERAL");
    db::Database::at("Brixel").exec("DELETE FROM Clifor WHERE Filial = 1 AND Cod_Clifor = 11");
    TFoCadFichaMateriais& f = abre();
    QAbstractItemModel& lista = *f.DBGrid1->model();
    const auto linhasDaLista = [&lista] {
        QStringList r;
        for (int l = 0; l < lista.rowCount(); ++l) {
            QStringList celulas;
            // Columns: sheet code, description, customer code, customer name.
            for (int c : {0, 2, 3, 4}) celulas << lista.index(l, c).data().toString();
            r << celulas.join('|');
        }
        return r;
    };
    EXPECT_EQ(linhasDaLista(), QStringList({"1|PAINEL SOLAR|10|OFICINA DO ZÉ", "2|QUADRO GERAL|11|"}));
    QHeaderView& titulos = *f.DBGrid1->horizontalHeader();
    // A click on the customer-name title orders the list by name.
    QTest::mouseClick(titulos.viewport(), Qt::LeftButton, {},
                      QPoint(titulos.sectionViewportPosition(4) + 5, titulos.height() / 2));
    // By the customer's name: the sheet without one first.
    EXPECT_EQ(linhasDaLista(), QStringList({"2|QUADRO GERAL|11|", "1|PAINEL SOLAR|10|OFICINA DO ZÉ"}));

    escolheFicha(f, 2);
    f.BotaoAlterar->click();
    EXPECT_TRUE(f.isPageVisible(f.TabCadastro));
    EXPECT_EQ(f.DBEditDescricao->text(), "QUADRO GERAL");
    EXPECT_EQ(f.EdCliente->text(), "11");
    EXPECT_TRUE(f.LbNomeCliente->text().isEmpty());
}

TEST_F(MaterialSheetsTest, TheProductListFiltersByATextContainedInTheName)
{
    produto(105, "CABO PP 3X1,5 'ESPECIAL'", 9);
    TFoCadFichaMateriais& f = abre();
    // The product list shows the four products from SetUp plus 105.
    EXPECT_EQ(f.qrProdutos->recordCount(), 5);
    f.CbContendo->setChecked(true);
    f.EdContendo->setText("cabo");
    f.BtBuscarClick();
    // "cabo" ignores case and matches both names that contain CABO.
    EXPECT_EQ(f.qrProdutos->recordCount(), 2);
    f.EdContendo->setText("'especial'");
    f.BtBuscarClick();
    // Quotes typed in the text are searched as part of the name.
    EXPECT_EQ(f.qrProdutos->recordCount(), 1);
    f.CbContendo->setChecked(false);
    f.CbContendoClick();
    // Unticking clears the text and shows every product again, ordered by name.
    EXPECT_TRUE(f.EdContendo->text().isEmpty());
    EXPECT_EQ(f.qrProdutos->recordCount(), 5);
    EXPECT_EQ(f.qrProdutos->value("NOME1").toString(), "CABO FLEXIVEL 2,5MM");  // by name at first
}

// A widget that records the arrow keys and wheel turns it gets.
class WheelRecorder : public QWidget {
public:
    QStringList recebidos;

protected:
    // Any key other than Up is recorded as "Down".
    void keyPressEvent(QKeyEvent* e) override { recebidos << (e->key() == Qt::Key_Up ? "Up" : "Down"); }
    void wheelEvent(QWheelEvent*) override { recebidos << "wheel"; }
};

void turnWheel(QWidget& w, int delta)
{
    // Sends a vertical wheel turn with angle delta (0, delta): 120 is one notch one way, -120 one
    // notch the other.
    QWheelEvent e(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                  Qt::NoScrollPhase, false);
    QApplication::sendEvent(&w, &e);
}

TEST_F(MaterialSheetsTest, WheelTurnsAreArrowKeysOnlyWhileTheFormExists)
{
    WheelRecorder alvo;
    alvo.setFocusPolicy(Qt::StrongFocus);
    alvo.show();
    QApplication::setActiveWindow(&alvo);
    alvo.setFocus();
    ASSERT_EQ(QApplication::focusWidget(), &alvo);
    abre();
    // Opening the form may take the active window, so the recorder gets activation and focus back.
    QApplication::setActiveWindow(&alvo);
    alvo.setFocus();
    turnWheel(alvo, 120);
    turnWheel(alvo, -120);
    services::FoCadFichaMateriais->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    turnWheel(alvo, 120);
    // With the form open, +120 arrives as Up and -120 as Down. Once the form is deleted, the turn
    // reaches the widget as a wheel event.
    EXPECT_EQ(alvo.recebidos, QStringList({"Up", "Down", "wheel"}));
}

}  // namespace
}  // namespace plexon::test
