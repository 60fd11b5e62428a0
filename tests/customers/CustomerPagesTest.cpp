// The register's secondary pages: children, product groups, contact persons and the credit
// limit guard.
#include "RegisterFixture.h"
#include "support/BoundBoxes.h"
#include "support/PageTabs.h"
#include "support/Workers.h"

#include "core/Currency.h"
#include "customers/CadEmailsClifor.h"
#include "customers/CadastroCliForSecundarias.h"
#include "customers/SearchOrders.h"
#include "foundation/ConfigFiles.h"
#include "foundation/FormControls.h"
#include "foundation/PesquisaCliFor.h"
#include "platform/ui/FieldBoxes.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QProcess>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <utility>

using namespace plexon;
using namespace plexon::customers;

namespace {

// Fixture for the register's secondary pages. Its helpers open the customer form, position it on a
// customer and read the stored rows straight from the "Brixel" database. The expectations compare
// those rows as text with one '|' between columns.
class CustomerPagesTest : public test::RegisterFixture {
protected:
    // Opens the form, positions it on customer `codigo` (5 by default) and returns the form's
    // `Secundarias`, the object the tests drive the pages through.
    PaginasSecundarias& paginas(int codigo = 5)
    {
        TFoCadastroCliFor& f = abre();
        posiciona(codigo);
        return *f.Secundarias;
    }
    // Children of branch 1 and the given customer, ordered by Numero so that each expectation
    // lists them by number. The columns are number, name, baptism place and BATISMO, so "1|PEDRO||
    // " is child 1 named PEDRO with no place.
    QStringList filhos(int cliente = 5)
    {
        return test::readRows("Brixel", "SELECT Numero, NOME, BT_LOCAL, BATISMO FROM FILHOS WHERE Filial = 1 AND "
                                        "Cod_Clifor = ? ORDER BY Numero", {cliente});
    }
    // Contacts of customer 5 in Sequencia order. Unlike `filhos`, this query has no branch filter.
    QStringList pessoas()
    {
        return test::readRows("Brixel", "SELECT Sequencia, Nome FROM CttCliFo WHERE Cod_CliFor = 5 ORDER BY Sequencia");
    }
    // Product group rows of customer 5, ordered by group and then seller, so "A01|3" comes before
    // "A01|7" whatever order they were stored in.
    QStringList grupos()
    {
        return test::readRows("Brixel", "SELECT Nivel2, Cod_Vende FROM CLPRVEND WHERE Cod_Clifor = 5 ORDER BY Nivel2, Cod_Vende");
    }
    // True when the children's page control shows the edit tab rather than the list tab.
    bool editandoFilho(PaginasSecundarias& p) { return p.PageControlFilhos->currentWidget() == p.TabCadastroFilho; }
    // At installation 121, the installation with the page: the register shown, the customer taken
    // for altering by its button and the page "Grupo produto" chosen by its tab.
    PaginasSecundarias& gruposEmAlteracao(int codigo = 5)
    {
        // Set ahead of `abre`, before the form is built and shown.
        core::contexto().NumeroClienteInstalacao = 121;
        TFoCadastroCliFor& f = abre();
        // The form is shown and made active because the steps that follow use real mouse clicks
        // and tab clicks. The wait is an EXPECT, so a failed activation is reported without
        // stopping the helper.
        f.show();
        QApplication::setActiveWindow(&f);
        EXPECT_TRUE(QTest::qWaitForWindowActive(&f));
        posiciona(codigo);
        // Clicked after `posiciona`, so the alteration takes the customer just positioned.
        QTest::mouseClick(filho<QPushButton>("BotaoAlterar"), Qt::LeftButton);
        EXPECT_TRUE(test::clickTab(f.PageControl1, f.TabSheet14));
        return *f.Secundarias;
    }
};

// Checks several things about children. "Alterar" does nothing on an empty list. "Incluir" posts a
// row at once and "Cancelar" deletes it again. Two children saved one after the other get numbers
// 1 and 2.
TEST_F(CustomerPagesTest, ChildrenAreNumberedFromOneAndACancelledNewChildLeavesNoRow)
{
    PaginasSecundarias& p = paginas();
    p.TabSheet8Show();
    p.btnAltFilhoClick();
    EXPECT_FALSE(editandoFilho(p)) << "no child: Alterar does nothing";

    p.btnIncFilhoClick();
    EXPECT_TRUE(editandoFilho(p));
    // The posted row has an empty name and place. Its BATISMO holds a single space, unlike rows
    // inserted straight into the table.
    EXPECT_EQ(filhos(), QStringList{"1||| "}) << "the new child is posted at once";
    p.btnCancelarClick();
    // Cancelling a new child deletes the row posted by "Incluir" and brings back the list tab.
    EXPECT_TRUE(filhos().isEmpty());
    EXPECT_EQ(p.PageControlFilhos->currentWidget(), p.TabFilhos);

    // Each pass is one full Incluir, type the name, Gravar cycle. The name box is looked up on the
    // form that `abre` returns.
    for (const char* nome : {"PEDRO", "MARIA"}) {
        p.btnIncFilhoClick();
        abre().findChild<QLineEdit*>("DbeNomeFilho")->setText(nome);
        p.btnGravarClick();
    }
    EXPECT_EQ(filhos(), QStringList({"1|PEDRO|| ", "2|MARIA|| "}));
    // `mensagens` gathers every message shown during the test; none is expected here.
    EXPECT_TRUE(mensagens.isEmpty()) << mensagens.join('\n').toStdString();
}

// A second station inserts child 2 after this station posts its child 1 and before the list is
// read again. The test checks that the edit still holds child 1 and saves PEDRO under that number.
TEST_F(CustomerPagesTest, ANewChildIsEditedEvenWhenAnotherWorkstationAddsOneRightAfterIt)
{
    PaginasSecundarias& p = paginas();
    p.TabSheet8Show();
    // Another workstation numbers its child between this one's post and the list's refresh.
    db::Query& lista = *data::DMClifor->QFilhos;
    // The original hook is kept so the wrapper can chain to it, and so it can be put back before
    // the captured locals of this test go out of scope.
    const db::Dataset::Hook antes = lista.beforeOpen;
    bool outro = false;
    lista.beforeOpen = [&](db::Dataset& ds) {
        // `std::exchange` returns false only on the first call and sets `outro`, so the other
        // station's row is inserted at the first open of the list and never again.
        if (!std::exchange(outro, true))
            test::insertRow("Brixel", "FILHOS", {{"Filial", 1}, {"Cod_Clifor", 5}, {"Numero", 2}, {"NOME", "OUTRA ESTACAO"}});
        antes(ds);
    };
    p.btnIncFilhoClick();
    // Put back right after "Incluir", so later opens of QFilhos no longer run the lambda that
    // refers to this test's locals.
    lista.beforeOpen = antes;
    // Without this check the race was never staged, and the expectations below would prove
    // nothing.
    ASSERT_TRUE(outro);
    abre().findChild<QLineEdit*>("DbeNomeFilho")->setText("PEDRO");
    p.btnGravarClick();
    // PEDRO keeps number 1. The other station's row keeps number 2 and, having been inserted
    // directly, has an empty BATISMO instead of the page's single space.
    EXPECT_EQ(filhos(), QStringList({"1|PEDRO|| ", "2|OUTRA ESTACAO||"}));
    EXPECT_TRUE(mensagens.isEmpty()) << mensagens.join('\n').toStdString();
}

// A baptism place typed without a date is dropped when the child is saved. Once a date is given,
// the place is stored and BATISMO becomes "S".
TEST_F(CustomerPagesTest, ASacramentPlaceWithoutItsDateIsNotStored)
{
    PaginasSecundarias& p = paginas();
    p.TabSheet8Show();
    p.btnIncFilhoClick();
    // The same place box is used for both edits.
    QLineEdit* local = abre().findChild<QLineEdit*>("DbeBtLocal");
    local->setText("MATRIZ");
    // The first save has a place but no date.
    p.btnGravarClick();
    // After reopening the child with "Alterar", the date is typed and the place typed again, then
    // the child is saved.
    p.btnAltFilhoClick();
    p.DbeBtData->setText("10/05/2020");
    local->setText("MATRIZ");
    p.btnGravarClick();
    // Only the second save left anything: the place MATRIZ, with BATISMO set to "S".
    EXPECT_EQ(filhos(), QStringList{"1||MATRIZ|S"});
}

// Entering a sacrament's date box (a date box, its mask showing) while it holds no date fills the
// place and the church from the settings; one holding a date leaves what they hold.
TEST_F(CustomerPagesTest, EnteringAnEmptySacramentDateFillsItsPlaceAndChurchFromTheSettings)
{
    // Both settings are written to the configuration file in the program folder before the
    // register is opened.
    for (const auto& [chave, valor] :
         {std::pair{kChaveLocalSacramento, "MATRIZ"}, std::pair{kChaveIgrejaSacramento, "SAO JOSE"}})
        foundation::GravaIni(valor, kSecaoCadastroClientes, chave, install.programDir(), foundation::kConfigBrixelIni);
    PaginasSecundarias& p = paginas();
    TFoCadastroCliFor& f = abre();
    // A shown, active window is needed for `focusBox` to give real focus. The ASSERT stops the
    // loop from running without it.
    f.show();
    QApplication::setActiveWindow(&f);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    p.TabSheet8Show();
    p.btnIncFilhoClick();
    // Two cases. The baptism date box is left empty, and the other date box gets a date before it
    // is entered.
    for (QLineEdit* data : {p.DbeBtData, p.DbePcData}) {
        // The last four characters of the object name are dropped to get the prefix, so
        // "DbeBtData" gives "DbeBt", "DbeBtLocal" and "DbeBtIgreja".
        const QString prefixo = data->objectName().chopped(4);
        auto* local = f.findChild<QLineEdit*>(prefixo + "Local");
        auto* igreja = f.findChild<QLineEdit*>(prefixo + "Igreja");
        ASSERT_TRUE(local && igreja) << prefixo.toStdString();
        EXPECT_FALSE(data->inputMask().isEmpty()) << "a date box";
        // The date is filled in before focusing, so this box is the case where it already holds a
        // date.
        if (data == p.DbePcData) data->setText("10/05/2020");
        ui::focusBox(data);  // its pages brought forward, the cursor put in it
        ASSERT_EQ(QApplication::focusWidget(), data);
        // Only the baptism box is empty, so only its place and church are expected to be filled
        // from the settings.
        const bool vazia = data == p.DbeBtData;
        EXPECT_EQ(local->text(), vazia ? "MATRIZ" : "") << prefixo.toStdString();
        EXPECT_EQ(igreja->text(), vazia ? "SAO JOSE" : "") << prefixo.toStdString();
    }
}

// "Consultar" turns the child's "Gravar" off, and the customer's "Cancelar", back to the list,
// turns it on again.
TEST_F(CustomerPagesTest, ConsultingDisablesTheChildSaveAndTheListEnablesItAgain)
{
    TFoCadastroCliFor& f = abre();
    posiciona(5);
    f.BotaoConsultarClick();
    EXPECT_FALSE(f.Secundarias->btnGravar->isEnabled());
    f.BotaoCancelarClick();
    EXPECT_TRUE(f.Secundarias->btnGravar->isEnabled());
}

// Checks contact numbering. Button3 starts a contact and Button7 saves it. After BETO, the last
// contact, is deleted, the next contact reuses number 2. Starting one with Button3 and dropping it
// with Button8 stores nothing.
TEST_F(CustomerPagesTest, ContactsAreNumberedAfterTheLastAndTheLastNumberIsReused)
{
    PaginasSecundarias& p = paginas();
    // Puts the customer positioned by `paginas` into alteration.
    altera(5);
    for (const char* nome : {"ANA", "BETO"}) {
        p.Button3Click();
        // While a contact is being typed, its "Incluir" is off, so no second one can start.
        EXPECT_FALSE(p.Button3->isEnabled());
        p.DbeNomePessoa->setText(nome);
        p.Button7Click();
    }
    EXPECT_EQ(pessoas(), QStringList({"1|ANA", "2|BETO"}));
    EXPECT_TRUE(p.Button3->isEnabled());
    // Every question is answered Yes, so the deletion confirmation goes through.
    dialogos.answer = [](const ui::MessageRequest&) { return ui::Yes; };
    // Places the contacts table on Sequencia 2, so Button5 deletes BETO.
    ASSERT_TRUE(abre().tbPess->locate("Sequencia", 2));
    p.Button5Click();
    p.Button3Click();
    p.DbeNomePessoa->setText("CAIO");
    // CAIO gets number 2, one past the highest number left (1).
    p.Button7Click();
    EXPECT_EQ(pessoas(), QStringList({"1|ANA", "2|CAIO"}));
    p.Button3Click();
    // A contact begun and then dropped leaves the count at two.
    p.Button8Click();
    EXPECT_EQ(pessoas().size(), 2);
}

// Checks group rows. An empty seller box keeps the lookup's seller. A duplicate pair is refused
// and the panel stays open. A row deleted elsewhere is reported, and the list is read again.
TEST_F(CustomerPagesTest, GroupsKeepTheSellerOfAnEmptyBoxAndReportVanishedAndDuplicateRows)
{
    // Two groups and two sellers are registered so the lookups have entries to choose from.
    for (const auto& [nivel, nome] : {std::pair{"A01", "FERRAGENS"}, {"B02", "TINTAS"}})
        test::insertRow("Brixel", "ESTNIV2", {{"Filial", 1}, {"Nivel2", nivel}, {"Descric2", nome}});
    for (const auto& [codigo, nome] : {std::pair{3, "CARLOS"}, {7, "DORA"}})
        test::insertRow("Brixel", "VENDEDOR", {{"Filial", 1}, {"Cod_Vende", codigo}, {"NOME_VENDE", nome}});
    PaginasSecundarias& p = paginas();
    p.btnIncluirClick();
    // Checked against the parent widget, because the form itself is not shown in this test.
    EXPECT_TRUE(p.PanelGrupo->isVisibleTo(p.PanelGrupo->parentWidget()));
    // The entry is chosen by its data, the group code, rather than by its position in the list.
    p.DBLookupNivel2->setCurrentIndex(p.DBLookupNivel2->findData("A01"));
    p.DBLookupVende->setCurrentIndex(p.DBLookupVende->findData(3));
    p.btnGravarGrupoClick();
    // Edit2 was left empty, so the seller stored is the one chosen in the lookup.
    EXPECT_EQ(grupos(), QStringList{"A01|3"}) << "an empty seller box keeps the lookup's seller";

    p.btnIncluirClick();
    p.DBLookupNivel2->setCurrentIndex(p.DBLookupNivel2->findData("A01"));
    // Typing 3 rebuilds the pair A01/3, which is already stored. `Edit2Change` is called by hand
    // because `setText` alone does not call the page's handler.
    p.Edit2->setText("3");
    p.Edit2Change();
    p.btnGravarGrupoClick();
    // Exactly one message, starting with the prefix shown for a key that already exists.
    ASSERT_EQ(mensagens.size(), 1);
    EXPECT_TRUE(mensagens[0].startsWith("Registro ja existe - ")) << mensagens[0].toStdString();
    EXPECT_TRUE(p.btnGravarGrupo->isEnabled()) << "the panel stays open";
    // Seller 7 makes a new pair, so this save goes through and closes the panel.
    p.Edit2->setText("7");
    p.Edit2Change();
    p.btnGravarGrupoClick();
    EXPECT_EQ(grupos(), QStringList({"A01|3", "A01|7"}));
    EXPECT_FALSE(p.btnGravarGrupo->isEnabled());

    mensagens.clear();
    // The rows are deleted behind the open list, as another workstation would do, while the list
    // still shows them.
    db::Database::at("Brixel").exec("DELETE FROM CLPRVEND WHERE Nivel2 = 'A01'");  // another workstation
    // Moves to the first row, which is gone in the database, so "Alterar" acts on a row that no
    // longer exists.
    data::DMClifor->QClprvend->first();
    p.btnAlterarClick();
    EXPECT_EQ(mensagens, QStringList{"Registro não cadastrado"});
    EXPECT_FALSE(p.btnGravarGrupo->isEnabled());
    // A record count of zero shows that the list was read again after the message.
    EXPECT_EQ(data::DMClifor->QClprvend->recordCount(), 0) << "the list is read again";
}

// Rows that differ only by seller must be told apart by the grid's current row.
TEST_F(CustomerPagesTest, AlterarAndExcluirTakeTheGroupRowChosenInTheGrid)
{
    // One group served by two sellers: the rows differ by the seller alone.
    core::contexto().NumeroClienteInstalacao = 121;
    test::insertRow("Brixel", "ESTNIV2", {{"Filial", 1}, {"Nivel2", "A01"}, {"Descric2", "FERRAGENS"}});
    for (const auto& [codigo, nome] : {std::pair{3, "CARLOS"}, {7, "DORA"}}) {
        test::insertRow("Brixel", "VENDEDOR", {{"Filial", 1}, {"Cod_Vende", codigo}, {"NOME_VENDE", nome}});
        test::insertRow("Brixel", "CLPRVEND", {{"Filial", 1}, {"Cod_Clifor", 5}, {"Nivel2", "A01"}, {"Cod_Vende", codigo}});
    }
    PaginasSecundarias& p = paginas();
    altera(5);
    TFoCadastroCliFor& f = *FoCadastroCliFor;
    // TabSheet14 sits in one of the form's tab widgets. Each tab widget that holds it makes it
    // current, so the grid becomes visible.
    for (QTabWidget* abas : f.findChildren<QTabWidget*>())
        if (abas->indexOf(f.TabSheet14) >= 0) abas->setCurrentWidget(f.TabSheet14);
    ASSERT_TRUE(p.DBGridGrupos->isVisible());
    // Clicks the middle of a row's first cell in the viewport, so the grid's own mouse handling
    // moves the current row, as a user's click would.
    const auto escolhe = [&p](int linha) {
        const QModelIndex celula = p.DBGridGrupos->model()->index(linha, 0);
        QTest::mouseClick(p.DBGridGrupos->viewport(), Qt::LeftButton, {}, p.DBGridGrupos->visualRect(celula).center());
    };
    ASSERT_EQ(p.DBGridGrupos->model()->rowCount(), 2);
    escolhe(1);  // DORA, seller 7
    // "Alterar" loads the chosen row, and its seller shows in Edit2.
    p.btnAlterar->click();
    EXPECT_EQ(p.Edit2->text(), "7");
    p.btnCancelarGrupo->click();

    // The row is clicked again after cancelling, so "Excluir" acts on the row chosen in the grid.
    escolhe(1);
    dialogos.answer = [](const ui::MessageRequest&) { return ui::Yes; };
    p.btnExcluir->click();
    // The confirmation is the only message, and only the row of seller 3 remains.
    EXPECT_EQ(mensagens, QStringList{"Confirma eliminação deste registro ?"});
    EXPECT_EQ(grupos(), QStringList{"A01|3"});
}

// A group row whose group or seller is not registered is listed with its codes and empty names,
// so that it can be altered or deleted; a row without a seller is refused naming the box where
// the seller is typed, which takes the focus.
TEST_F(CustomerPagesTest, GroupRowsWithoutRegisteredNamesAreListedAndOneWithoutSellerIsRefused)
{
    test::insertRow("Brixel", "ESTNIV2", {{"Filial", 1}, {"Nivel2", "A01"}, {"Descric2", "FERRAGENS"}});
    test::insertRow("Brixel", "VENDEDOR", {{"Filial", 1}, {"Cod_Vende", 3}, {"NOME_VENDE", "CARLOS"}});
    // Three rows are stored. A01/3 has both names registered. A01/9 has no registered seller. The
    // third has an empty group and seller 5, neither registered.
    for (const auto& [nivel, vendedor] : {std::pair{"A01", 3}, {"A01", 9}, {"", 5}})
        test::insertRow("Brixel", "CLPRVEND", {{"Filial", 1}, {"Cod_Clifor", 5}, {"Nivel2", nivel}, {"Cod_Vende", vendedor}});
    PaginasSecundarias& p = gruposEmAlteracao();
    // Builds each grid row from all its columns joined by '|', for example
    // "A01|FERRAGENS|3|CARLOS": group, group name, seller, seller name.
    const auto lista = [&p] {
        QStringList linhas;
        QAbstractItemModel* m = p.DBGridGrupos->model();
        for (int r = 0; r < m->rowCount(); ++r) {
            QStringList celulas;
            for (int c = 0; c < m->columnCount(); ++c) celulas << m->index(r, c).data().toString();
            linhas << celulas.join('|');
        }
        return linhas;
    };
    // Unregistered codes show with empty names. The row without a group comes first.
    EXPECT_EQ(lista(), QStringList({"||5|", "A01|FERRAGENS|9|", "A01|FERRAGENS|3|CARLOS"}));

    // The row without a group is found and deleted.
    p.DBGridGrupos->setCurrentIndex(p.DBGridGrupos->model()->index(0, 0));
    dialogos.answer = [](const ui::MessageRequest&) { return ui::Yes; };
    QTest::mouseClick(p.btnExcluir, Qt::LeftButton);
    // Cleared after the deletion, so the Yes answer applies only to that confirmation.
    dialogos.answer = nullptr;
    EXPECT_EQ(grupos(), QStringList({"A01|3", "A01|9"}));

    mensagens.clear();
    QTest::mouseClick(p.btnIncluir, Qt::LeftButton);
    p.DBLookupNivel2->setCurrentIndex(p.DBLookupNivel2->findData("A01"));
    // A group is chosen but no seller.
    QTest::mouseClick(p.btnGravarGrupo, Qt::LeftButton);
    EXPECT_EQ(mensagens, QStringList{"Vendedor: deve ser preenchido. Preencha-o e grave de novo."});
    // The refusal puts the focus in Edit2, the box named in the message.
    EXPECT_EQ(QApplication::focusWidget(), p.Edit2);
    // The refused row was not stored, and the other rows are untouched.
    EXPECT_EQ(grupos(), QStringList({"A01|3", "A01|9"}));
}

// A group row's "Alterar" changes the seller who serves the customer in that group, typed in the
// box "Vendedor" or chosen in the list, and the group itself: the row is stored under its new key.
// One that another row of the customer already has is refused as "Registro ja existe - ", the panel
// open and the rows as stored.
TEST_F(CustomerPagesTest, AnAlteredGroupRowTakesTheSellerTypedOrChosenAndMovesToIt)
{
    test::insertRow("Brixel", "ESTNIV2", {{"Filial", 1}, {"Nivel2", "A01"}, {"Descric2", "FERRAGENS"}});
    test::insertRow("Brixel", "ESTNIV2", {{"Filial", 1}, {"Nivel2", "B02"}, {"Descric2", "TINTAS"}});
    for (const auto& [codigo, nome] : {std::pair{3, "CARLOS"}, {7, "DORA"}, {9, "EDU"}})
        test::insertRow("Brixel", "VENDEDOR", {{"Filial", 1}, {"Cod_Vende", codigo}, {"NOME_VENDE", nome}});
    // Customer 5 starts with two rows: A01 served by seller 3, and B02 served by seller 9.
    test::insertRow("Brixel", "CLPRVEND", {{"Filial", 1}, {"Cod_Clifor", 5}, {"Nivel2", "A01"}, {"Cod_Vende", 3}});
    test::insertRow("Brixel", "CLPRVEND", {{"Filial", 1}, {"Cod_Clifor", 5}, {"Nivel2", "B02"}, {"Cod_Vende", 9}});
    PaginasSecundarias& p = gruposEmAlteracao();
    ASSERT_TRUE(p.DBGridGrupos->isVisible());
    // Selects a row by a real click and then clicks "Alterar". This local lambda hides the
    // fixture's `altera` inside this test.
    const auto altera = [&p](int linha) {
        const QModelIndex celula = p.DBGridGrupos->model()->index(linha, 0);
        QTest::mouseClick(p.DBGridGrupos->viewport(), Qt::LeftButton, {}, p.DBGridGrupos->visualRect(celula).center());
        QTest::mouseClick(p.btnAlterar, Qt::LeftButton);
    };
    // Reads every CLPRVEND row with its branch and customer, so the test shows that a key was
    // moved rather than a row added.
    const auto guardadas = [] {
        return test::readRows("Brixel", "SELECT Filial, Cod_Clifor, Nivel2, Cod_Vende FROM CLPRVEND ORDER BY Nivel2, Cod_Vende");
    };

    // The seller typed in its box.
    altera(0);
    // Both lookups stay enabled in "Alterar", so the group and the seller can both change.
    EXPECT_TRUE(p.DBLookupVende->isEnabled());
    EXPECT_TRUE(p.DBLookupNivel2->isEnabled());
    ASSERT_EQ(p.Edit2->text(), "3");
    p.Edit2->setFocus();
    p.Edit2->selectAll();
    // Typing 7 over the selected 3 moves the seller lookup to DORA.
    QTest::keyClicks(p.Edit2, "7");
    EXPECT_EQ(p.DBLookupVende->currentText(), "DORA");
    mensagens.clear();
    QTest::mouseClick(p.btnGravarGrupo, Qt::LeftButton);
    EXPECT_TRUE(mensagens.isEmpty()) << mensagens.join('\n').toStdString();
    // A01|3 became A01|7. The row moved to its new key, and the number of rows is unchanged.
    EXPECT_EQ(guardadas(), QStringList({"1|5|A01|7", "1|5|B02|9"}));
    EXPECT_FALSE(p.PanelGrupo->isVisible());

    // The seller chosen in the list, and the group.
    altera(0);
    p.DBLookupVende->setFocus();
    QTest::keyClick(p.DBLookupVende, Qt::Key_Home);  // CARLOS, the first by name
    ASSERT_EQ(p.DBLookupVende->currentText(), "CARLOS");
    p.DBLookupNivel2->setFocus();
    // End takes the last group, TINTAS.
    QTest::keyClick(p.DBLookupNivel2, Qt::Key_End);  // TINTAS
    ASSERT_EQ(p.DBLookupNivel2->currentText(), "TINTAS");
    QTest::mouseClick(p.btnGravarGrupo, Qt::LeftButton);
    EXPECT_TRUE(mensagens.isEmpty()) << mensagens.join('\n').toStdString();
    // One save changes both parts of the key: A01|7 becomes B02|3.
    EXPECT_EQ(guardadas(), QStringList({"1|5|B02|3", "1|5|B02|9"}));

    // Onto the other row's key: refused, nothing stored.
    altera(0);
    p.Edit2->setFocus();
    p.Edit2->selectAll();
    // Types the seller shown in the second row's column 2, making a key that the other row already
    // holds.
    QTest::keyClicks(p.Edit2, p.DBGridGrupos->model()->index(1, 2).data().toString());
    QTest::mouseClick(p.btnGravarGrupo, Qt::LeftButton);
    // After the prefix, the message carries the database's key-violation text and the table name.
    EXPECT_EQ(mensagens, QStringList{"Registro ja existe - Key violation.\nTabela : CLPRVEND"});
    EXPECT_TRUE(p.PanelGrupo->isVisible());
    QTest::mouseClick(p.btnCancelarGrupo, Qt::LeftButton);
    // Cancelling leaves both rows exactly as they were stored.
    EXPECT_EQ(guardadas(), QStringList({"1|5|B02|3", "1|5|B02|9"}));
}

// Where the branch has no product group to choose, the empty group list takes no key: a new row's
// "Incluir" leaves the focus in the seller's code, and what is typed there is the row stored.
TEST_F(CustomerPagesTest, WithNoGroupToChooseTheSellerTypedAfterIncluirIsTheRowStored)
{
    // A seller is registered but no group, so the group list is empty.
    test::insertRow("Brixel", "VENDEDOR", {{"Filial", 1}, {"Cod_Vende", 7}, {"NOME_VENDE", "DORA"}});
    PaginasSecundarias& p = gruposEmAlteracao();
    QTest::mouseClick(p.btnIncluir, Qt::LeftButton);
    EXPECT_EQ(p.DBLookupNivel2->count(), 0);
    // The keys that follow go to the focused widget, so this check ensures they land in Edit2 the
    // way a user's typing would.
    ASSERT_EQ(QApplication::focusWidget(), p.Edit2);
    QTest::keyClicks(QApplication::focusWidget(), "7");
    EXPECT_EQ(p.DBLookupVende->currentText(), "DORA");
    mensagens.clear();
    QTest::mouseClick(p.btnGravarGrupo, Qt::LeftButton);
    EXPECT_TRUE(mensagens.isEmpty()) << mensagens.join('\n').toStdString();
    // The stored row has an empty group and seller 7.
    EXPECT_EQ(grupos(), QStringList{"|7"});
}

// One credit-limit case. `nome` becomes the test's name. `modo` "A" alters customer 600; any other
// value includes 601. The remaining fields give the installation, the value typed, whether leaving
// goes toward "Cancelar", the expected number of password prompts and the limit expected in the
// box afterwards.
struct CasoLimite {
    const char* nome;
    QString modo;
    int instalacao;
    double digitado;
    bool paraCancelar;
    int senhasPedidas;
    double limiteFinal;
};

class CreditLimitTest : public CustomerPagesTest, public ::testing::WithParamInterface<CasoLimite> {};

TEST_P(CreditLimitTest, LeavingTheBox)
{
    const CasoLimite& c = GetParam();
    core::contexto().NumeroClienteInstalacao = c.instalacao;
    // Registers the password "LIMITE" for operation 136.
    senha(136, "LIMITE");
    int senhas = 0;
    // Every dialog is refused. Those with an EdSenha box are counted as password prompts, so any
    // password asked for is turned down.
    modal = [&](QDialog& d) {
        if (d.findChild<QLineEdit*>("EdSenha")) ++senhas;
        d.reject();
    };
    // Customer 600 has a limit of 500. That is the value an unchanged or refused case must keep.
    test::insertRow("Brixel", "Clifor", {{"Filial", 1}, {"Cod_Clifor", 600}, {"NOME", "LIMITADO"}, {"LIMITCRED", 500.0}});
    TFoCadastroCliFor& f = abre();
    if (c.modo == "A") {
        altera(600);
    } else {
        inclui("601");
    }
    PaginasSecundarias& p = *f.Secundarias;
    // The box is entered before the text is set, so that the exit handler can compare the value
    // typed with the one found on entry.
    p.DbeValorCreditoEnter();
    // The typed value is formatted with two decimals, as the box shows it.
    f.DbeValorCredito->setText(foundation::textoNumero(c.digitado, 2));
    p.DbeValorCreditoExit(c.paraCancelar);
    EXPECT_EQ(senhas, c.senhasPedidas);
    // Compared as Currency, so the test does not depend on how the box formats the value.
    EXPECT_EQ(core::Currency::parse(f.DbeValorCredito->text()), core::Currency::fromDouble(c.limiteFinal))
        << f.DbeValorCredito->text().toStdString();
}

// For example, 1000000000 typed for a new customer becomes 999999999.99 with no prompt. When
// altering, the same value asks once, and the refusal keeps 500. Installations 78 and 330 take 700
// with no prompt, an unchanged 500 asks nothing, and leaving toward "Cancelar" asks nothing and
// leaves 700. The lambda names each case from `nome`.
INSTANTIATE_TEST_SUITE_P(
    Cases, CreditLimitTest,
    ::testing::Values(CasoLimite{"InsertCapsWithoutPassword", "I", 0, 1000000000.0, false, 0, 999999999.99},
                      CasoLimite{"AlterCapsThenAsksAndRefusedKeepsTheOld", "A", 0, 1000000000.0, false, 1, 500.0},
                      CasoLimite{"ExemptInstallation78", "A", 78, 700.0, false, 0, 700.0},
                      CasoLimite{"ExemptInstallation330", "A", 330, 700.0, false, 0, 700.0},
                      CasoLimite{"UnchangedAsksNothing", "A", 0, 500.0, false, 0, 500.0},
                      CasoLimite{"LeftForCancelarAsksNothing", "A", 0, 700.0, true, 0, 700.0}),
    [](const ::testing::TestParamInfo<CasoLimite>& i) { return std::string(i.param.nome); });

// A customer without a credit limit: entering and leaving its empty box says nothing; a text
// that is no value is said once, naming the box, which keeps it and the focus; emptied, the box
// is no limit and the customer saves.
TEST_F(CustomerPagesTest, AnEmptyCreditLimitBoxIsNoErrorAndAWrongOneIsSaidOnceAndKept)
{
    senha(136, "LIMITE");
    test::insertRow("Brixel", "Clifor", {{"Filial", 1}, {"Cod_Clifor", 600}, {"NOME", "SEM LIMITE"}, {"Tipo", 1},
                                         {"ESTADO", "RS"}, {"Cod_Pais", "1058"}});
    TFoCadastroCliFor& f = abre();
    // The window is made active so that clicks and Tab move real focus.
    QApplication::setActiveWindow(&f);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    posiciona(600);
    QTest::mouseClick(filho<QPushButton>("BotaoAlterar"), Qt::LeftButton);
    ASSERT_EQ(f.ModoCadastroClifor(), "A");
    // TabSheet4 is found by name and made current, so the limit box is visible.
    f.PageControl1->setCurrentWidget(f.findChild<QWidget*>("TabSheet4"));
    QLineEdit* limite = f.DbeValorCredito;
    ASSERT_TRUE(limite->isVisible());
    QTest::mouseClick(limite, Qt::LeftButton);
    ASSERT_TRUE(limite->hasFocus());
    // Leaving the empty box with Tab gives no message, and the focus moves on.
    QTest::keyClick(limite, Qt::Key_Tab);
    EXPECT_TRUE(mensagens.isEmpty()) << mensagens.join('|').toStdString();
    EXPECT_FALSE(limite->hasFocus());

    QTest::mouseClick(limite, Qt::LeftButton);
    // The text "mil" is no number, so leaving the box gives one message naming it. The text stays,
    // and so does the focus.
    QTest::keyClicks(limite, "mil");
    QTest::keyClick(limite, Qt::Key_Tab);
    EXPECT_EQ(mensagens, QStringList{"Limite de Crédito: mil não é um número válido."});
    EXPECT_EQ(limite->text(), "mil");
    EXPECT_TRUE(limite->hasFocus());

    mensagens.clear();
    // Ctrl+A and Delete empty the box. Tab then leaves it and "Gravar" saves the customer,
    // returning the mode to "".
    QTest::keyClick(limite, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(limite, Qt::Key_Delete);
    QTest::keyClick(limite, Qt::Key_Tab);
    QTest::mouseClick(filho<QPushButton>("BotaoGravar"), Qt::LeftButton);
    EXPECT_TRUE(mensagens.isEmpty()) << mensagens.join('|').toStdString();
    EXPECT_EQ(f.ModoCadastroClifor(), "");
    // COALESCE turns a NULL limit into 0, so storing either NULL or zero passes.
    EXPECT_EQ(valor("SELECT COALESCE(LIMITCRED, 0) FROM Clifor WHERE Cod_Clifor = 600").toDouble(), 0.0);
}

// At installation 51 a new customer of the cash-sale range is said to be one as the user enters
// its credit limit box, once: the focus coming back into the box from another window is no entry.
TEST_F(CustomerPagesTest, AtInstallation51ACashSaleCustomerIsSaidOnceOnEnteringTheCreditBox)
{
    core::contexto().NumeroClienteInstalacao = 51;
    // Code 960 typed into the code input that "Incluir" asks for.
    core::contexto().ExecutadoPorOsExec = true;  // where a new customer's credit page shows
    limites();                                   // sundry creditors 900-1100, among the customers
    TFoCadastroCliFor& f = abre();
    QApplication::setActiveWindow(&f);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    // Code 960 is given for the input that "Incluir" asks for. `limites()` was called just above,
    // so this code falls among the ranges it set up.
    dialogos.inputs = {"960"};
    QTest::mouseClick(filho<QPushButton>("BotaoIncluir"), Qt::LeftButton);
    ASSERT_EQ(f.ModoCadastroClifor(), "I") << mensagens.join('|').toStdString();
    // Cleared so that only the messages from entering the box are counted.
    mensagens.clear();
    ASSERT_TRUE(test::clickTab(f.PageControl1, f.TabSheet4));
    QLineEdit* limite = f.DbeValorCredito;
    // A real click into the box is the entry that gives the message.
    QTest::mouseClick(limite, Qt::LeftButton);
    ASSERT_TRUE(limite->hasFocus());
    const QStringList aVista{"ESTE CADASTRO É DE CLIENTE À VISTA."};
    EXPECT_EQ(mensagens, aVista);

    // A second top-level window takes the activation away and gives it back. The focus returns to
    // the box, but no second message appears.
    QWidget outra;
    outra.show();
    QApplication::setActiveWindow(&outra);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&outra));
    QApplication::setActiveWindow(&f);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    EXPECT_TRUE(limite->hasFocus());
    EXPECT_EQ(mensagens, aVista);
}

// The limit is typed with no enter or exit of the box, and the customer is saved directly. The
// password is asked at the save, and once refused, the stored limit stays 500.
TEST_F(CustomerPagesTest, ALimitSavedByShortcutIsAskedForAtTheSave)
{
    senha(136, "LIMITE");
    int senhas = 0;
    modal = [&](QDialog& d) {
        if (d.findChild<QLineEdit*>("EdSenha")) ++senhas;
        d.reject();
    };
    test::insertRow("Brixel", "Clifor", {{"Filial", 1}, {"Cod_Clifor", 600}, {"NOME", "LIMITADO"}, {"LIMITCRED", 500.0},
                                         {"ESTADO", "RS"}, {"Cod_Pais", "1058"}});
    TFoCadastroCliFor& f = abre();
    altera(600);
    preencheObrigatorios("LIMITADO");
    // `setText` skips the box's enter and exit handlers, so only the save can ask for the
    // password.
    f.DbeValorCredito->setText(foundation::textoNumero(900.0, 2));
    grava();
    EXPECT_EQ(senhas, 1);
    EXPECT_EQ(valor("SELECT LIMITCRED FROM Clifor WHERE Cod_Clifor = 600").toDouble(), 500.0);
}

}  // namespace

namespace {

// Registers two payment terms. Term 1 is a single 100% payment at day 0. Term 2 has installments
// at 30, 60 and 90 days.
class TermAndSearchTest : public CustomerPagesTest {
protected:
    void SetUp() override
    {
        CustomerPagesTest::SetUp();
        test::insertRow("Brixel", "Vencto",
                        {{"Filial", 1}, {"Vct_Codigo", 1}, {"Descricao", "A VISTA"}, {"VCT_VENC1", 0}, {"VCT_PERC1", 100.0}});
        test::insertRow("Brixel", "Vencto",
                        {{"Filial", 1}, {"Vct_Codigo", 2}, {"Descricao", "30/60/90"}, {"VCT_VENC1", 30},
                         {"VCT_PERC1", 33.0}, {"VCT_VENC2", 60}, {"VCT_VENC3", 90}});
    }
};

TEST_F(TermAndSearchTest, TheTermShowsItsDaysAndACashTermAt86AsksForOperation216)
{
    TFoCadastroCliFor& f = abre();
    PaginasSecundarias& p = *f.Secundarias;
    // Term 2 is chosen and the click handler fills the label with ten day slots, unused ones as 0:
    // "30/60/90/0/0/0/0/0/0/0".
    f.DBLookupCPag->setCurrentIndex(f.DBLookupCPag->findData(2));
    p.DBLookupCPagClick();
    EXPECT_EQ(p.STPrazo->text(), "30/60/90/0/0/0/0/0/0/0");

    // From here on, installation 86 is in use, with the password "VISTA" registered for operation
    // 216.
    core::contexto().NumeroClienteInstalacao = 86;
    senha(216, "VISTA");
    int senhas = 0;
    modal = [&](QDialog& d) {
        if (d.findChild<QLineEdit*>("EdSenha")) ++senhas;
        d.reject();
    };
    altera(5);
    f.DBLookupCPag->setCurrentIndex(f.DBLookupCPag->findData(2));
    // Entering with term 2, which is not the cash term, asks nothing.
    p.DBLookupCPagEnter();
    EXPECT_EQ(senhas, 0);
    EXPECT_TRUE(f.DBLookupCPag->isEnabled());
    // With term 1, entering asks once. The refusal turns the term lookup off.
    f.DBLookupCPag->setCurrentIndex(f.DBLookupCPag->findData(1));
    p.DBLookupCPagEnter();
    EXPECT_EQ(senhas, 1);
    EXPECT_FALSE(f.DBLookupCPag->isEnabled()) << "a refused password leaves the cash term as it is";
}

TEST_F(TermAndSearchTest, SearchingByCityGoesThroughTheQuickSearchAndBackToTheCode)
{
    TFoCadastroCliFor& f = abre();
    // Any quick-search dialog is handed "HELENA" and runs its search.
    modal = [](QDialog& d) {
        if (auto* pesquisa = qobject_cast<foundation::TfoPesquisaCliFor*>(&d)) {
            pesquisa->Edit1->setText("HELENA");
            pesquisa->Button1Click();
        }
    };
    // With the list ordered by city, entering the code box opens the quick search. That search
    // positions on customer 120 and sets the order back to code.
    f.ComboBox1->setCurrentIndex(kOrdemCidade);
    f.Secundarias->EdCliforEnter();
    EXPECT_EQ(f.ComboBox1->currentIndex(), kOrdemCodigo);
    EXPECT_EQ(f.EdClifor->text(), "120");
    EXPECT_EQ(atual(), 120);

    // With the list ordered by name, entering the box empties it and the ordering stays as it is.
    f.ComboBox1->setCurrentIndex(kOrdemNome);
    f.EdClifor->setText("X");
    f.Secundarias->EdCliforEnter();
    EXPECT_EQ(f.EdClifor->text(), "") << "entering the box empties it";
    EXPECT_EQ(f.ComboBox1->currentIndex(), kOrdemNome);
}

}  // namespace

namespace {

// The editors of the pages belong to the customer on screen: the customer's "Gravar" is refused
// while one is open, and its "Cancelar" and closing the window cancel it.
class CustomerDetailEditTest : public CustomerPagesTest {
protected:
    void SetUp() override
    {
        CustomerPagesTest::SetUp();
        // `limites()` runs for every test of this group, right after the base setup.
        limites();
    }
    void clica(QPushButton* botao) { QTest::mouseClick(botao, Qt::LeftButton); }
    // Finds the button on the form by its object name.
    void clica(const char* botao) { clica(filho<QPushButton>(botao)); }
    // "Alterar" on the customer chosen in the list.
    TFoCadastroCliFor& alteraPeloBotao(int codigo)
    {
        TFoCadastroCliFor& f = abre();
        posiciona(codigo);
        clica("BotaoAlterar");
        EXPECT_EQ(f.ModoCadastroClifor(), "A");
        return f;
    }
    // Clicks the page's tab.
    void abreAba(QWidget* pagina)
    {
        // In a void helper, a failing ASSERT returns only from the helper, not from the test.
        ASSERT_TRUE(test::clickTab(FoCadastroCliFor->PageControl1, pagina)) << pagina->objectName().toStdString();
    }
    // "Incluir" on the page "Pessoas" and a name typed.
    void novaPessoa(const QString& nome)
    {
        // Works on the form that `FoCadastroCliFor` points to, opening the contacts page before
        // "Incluir".
        TFoCadastroCliFor& f = *FoCadastroCliFor;
        abreAba(f.TabSheet16);
        clica(f.Secundarias->Button3);
        QTest::keyClicks(f.Secundarias->DbeNomePessoa, nome);
    }
    // Contacts of any customer, with no branch filter.
    QStringList pessoasDe(int cliente)
    {
        return test::readRows("Brixel", "SELECT Sequencia, Nome FROM CttCliFo WHERE Cod_CliFor = ? ORDER BY Sequencia",
                              {cliente});
    }
    // At the installation that keeps children, customer 5 with the child PEDRO and the contact
    // JOANA; the register shown.
    TFoCadastroCliFor& abreComFilhoEPessoa()
    {
        core::contexto().NumeroClienteInstalacao = 39;
        // Both rows are inserted before the register opens.
        test::insertRow("Brixel", "FILHOS", {{"Filial", 1}, {"Cod_Clifor", 5}, {"Numero", 1}, {"NOME", "PEDRO"}});
        test::insertRow("Brixel", "CttCliFo", {{"Filial", 1}, {"Cod_CliFor", 5}, {"Sequencia", 1}, {"Nome", "JOANA"}});
        TFoCadastroCliFor& f = abre();
        test::showActive(&f);
        return f;
    }
    static inline const QString kPessoasAberta = QStringLiteral("Grave ou cancele antes a edição aberta em \"Pessoas\".");
};

// A contact typed under customer 1, when the customer is cancelled, leaves no open edit for
// customer 5, and nothing is written under 1.
TEST_F(CustomerDetailEditTest, AContactTypedUnderACancelledCustomerIsNotWrittenUnderTheNextOne)
{
    TFoCadastroCliFor& f = alteraPeloBotao(1);
    novaPessoa("JOANA");
    clica("BotaoCancelar");
    EXPECT_EQ(f.ModoCadastroClifor(), "");

    alteraPeloBotao(5);
    abreAba(f.TabSheet16);
    PaginasSecundarias& p = *f.Secundarias;
    // Button3 is on, Button7 is off and the name box is empty, so no leftover edit remains.
    EXPECT_TRUE(p.Button3->isEnabled()) << "no contact is being typed any more";
    EXPECT_FALSE(p.Button7->isEnabled());
    EXPECT_TRUE(p.DbeNomePessoa->text().isEmpty());
    clica(p.Button3);
    QTest::keyClicks(p.DbeNomePessoa, "CAIO");
    clica(p.Button7);
    EXPECT_TRUE(pessoasDe(1).isEmpty());
    // The contact typed for customer 5 is stored under 5 as number 1.
    EXPECT_EQ(pessoasDe(5), QStringList{"1|CAIO"});
    EXPECT_TRUE(mensagens.isEmpty()) << mensagens.join('\n').toStdString();
}

TEST_F(CustomerDetailEditTest, TheCustomersSaveIsRefusedWhileAContactIsTypedAndGoesThroughOnceItIsSaved)
{
    TFoCadastroCliFor& f = alteraPeloBotao(5);
    // The country code is set so that, once the contact is saved, the customer's save goes
    // through.
    filho<QLineEdit>("edCodPais")->setText("1058");
    novaPessoa("JOANA");
    // Another page is in front when "Gravar" is clicked, so the test shows that the refusal brings
    // the contacts page forward.
    abreAba(f.TabSheet2);
    clica("BotaoGravar");
    EXPECT_EQ(mensagens, QStringList{kPessoasAberta});
    EXPECT_EQ(f.ModoCadastroClifor(), "A") << "the customer stays in its edit";
    // The customer's dataset stays in Edit, and nothing has been written yet.
    EXPECT_EQ(estadoClifor(), db::DatasetState::Edit);
    PaginasSecundarias& p = *f.Secundarias;
    EXPECT_EQ(f.PageControl1->currentWidget(), f.TabSheet16) << "the contact's page is brought forward";
    EXPECT_EQ(p.DbeNomePessoa->text(), "JOANA") << "the contact keeps what was typed";
    EXPECT_TRUE(p.Button7->isEnabled());
    EXPECT_TRUE(pessoasDe(5).isEmpty());

    mensagens.clear();
    // Saving the contact first lets the customer's save go through, storing JOANA as number 1.
    clica(p.Button7);
    clica("BotaoGravar");
    EXPECT_TRUE(mensagens.isEmpty()) << mensagens.join('\n').toStdString();
    EXPECT_EQ(f.ModoCadastroClifor(), "");
    EXPECT_EQ(pessoasDe(5), QStringList{"1|JOANA"});
}

TEST_F(CustomerDetailEditTest, ClosingTheWindowCancelsTheContactAndTheChildBeingTyped)
{
    core::contexto().NumeroClienteInstalacao = 39;  // the installation that keeps children
    TFoCadastroCliFor& f = alteraPeloBotao(5);
    novaPessoa("JOANA");
    const QStringList alteracao{"Cancelar a alteração em andamento e fechar a janela?"};
    // Returns the questions asked while closing and giving up. For an alteration, the one question
    // is about cancelling it.
    EXPECT_EQ(closeGivingUp(f, dialogos), alteracao);
    liberaExclusoes();
    EXPECT_TRUE(pessoasDe(5).isEmpty());

    TFoCadastroCliFor& g = alteraPeloBotao(5);
    abreAba(g.TabSheet16);
    EXPECT_TRUE(g.Secundarias->Button3->isEnabled());
    EXPECT_FALSE(g.Secundarias->Button7->isEnabled());
    // A child "Incluir" posted at once goes with the window too.
    abreAba(g.TabSheet8);
    // The child's "Incluir" posts a row at once, so closing must remove a stored row.
    clica(g.Secundarias->btnIncFilho);
    EXPECT_EQ(filhos(), QStringList{"1||| "});
    EXPECT_EQ(closeGivingUp(g, dialogos), alteracao);
    liberaExclusoes();
    EXPECT_TRUE(filhos().isEmpty());
    EXPECT_TRUE(mensagens.isEmpty()) << mensagens.join('\n').toStdString();
}

// A child another workstation was typing when it was killed (39, "Civil"): while it lives the
// child and its number are its own; once it is gone, the register's opening leaves none of it,
// and the next "Incluir" takes its number again.
TEST_F(CustomerDetailEditTest, AChildOfAWorkstationKilledWhileItWasTypedIsSweptAndItsNumberTakenAgain)
{
    core::contexto().NumeroClienteInstalacao = 39;  // the installation that keeps children
    QProcess outra;
    // Starts the worker with the mode "filhoabandonado", the company folder and the program
    // folder.
    outra.start(QStringLiteral(CUSTOMER_WORKER_PATH),
                {"filhoabandonado", install.companyFolder("Plexon\\Emp1"), install.programDir()});
    // Waits up to 60 s for the worker's output. The worker prints "1", the number of the child it
    // posted.
    ASSERT_TRUE(outra.waitForReadyRead(60000)) << outra.readAllStandardError().toStdString();
    ASSERT_EQ(outra.readAllStandardOutput().trimmed(), "1") << outra.readAllStandardError().toStdString();
    // The child the worker posted is marked as provisional, with kind FILHOS.
    const auto marcas = [] { return test::readRows("Brixel", "SELECT Kind, RowKey FROM ProvisionalMark"); };
    EXPECT_EQ(marcas(), QStringList{"FILHOS|[1,5,1]"});

    TFoCadastroCliFor& f = alteraPeloBotao(5);
    PaginasSecundarias& p = *f.Secundarias;
    abreAba(f.TabSheet8);
    EXPECT_EQ(filhos(), QStringList{"1||| "}) << "its holder lives";
    clica(p.btnIncFilho);
    // Number 1 is still held, so this station's new child gets number 2.
    EXPECT_EQ(filhos(), QStringList({"1||| ", "2||| "}));
    clica(p.btnCancelar);
    clica("BotaoCancelar");
    f.close();
    liberaExclusoes();

    // Kills the worker that holds the mark on that child.
    ASSERT_TRUE(test::killHolder(outra, "Brixel", "FILHOS", {1, 5, 1}));
    TFoCadastroCliFor& g = alteraPeloBotao(5);
    // Opening the register again removes the abandoned child and its mark.
    EXPECT_TRUE(filhos().isEmpty());
    EXPECT_TRUE(marcas().isEmpty());
    abreAba(g.TabSheet8);
    EXPECT_EQ(g.Secundarias->DBGridFilhos->model()->rowCount(), 0);
    clica(g.Secundarias->btnIncFilho);
    QTest::keyClicks(g.findChild<QLineEdit*>("DbeNomeFilho"), "PEDRO");
    clica(g.Secundarias->btnGravar);
    // The number is free again, so PEDRO gets 1. After the save, no mark is left.
    EXPECT_EQ(filhos(), QStringList{"1|PEDRO|| "});
    EXPECT_TRUE(marcas().isEmpty());
    EXPECT_TRUE(mensagens.isEmpty()) << mensagens.join('\n').toStdString();
}

// A child being typed stays as typed, its pages shown, when the user looks at another page of the
// customer and comes back.
TEST_F(CustomerDetailEditTest, AChildBeingTypedOutlivesAPageChange)
{
    core::contexto().NumeroClienteInstalacao = 39;  // the installation that keeps children
    TFoCadastroCliFor& f = alteraPeloBotao(5);
    PaginasSecundarias& p = *f.Secundarias;
    abreAba(f.TabSheet8);
    clica(p.btnIncFilho);
    auto* nome = f.findChild<QLineEdit*>("DbeNomeFilho");
    QTest::keyClicks(nome, "PEDRO");
    // The test goes to another page and back while the child is still being typed.
    abreAba(f.TabSheet2);
    abreAba(f.TabSheet8);
    EXPECT_TRUE(p.PageControlFilhos->isTabVisible(p.PageControlFilhos->indexOf(p.TabCadastroFilho)));
    EXPECT_EQ(p.PageControlFilhos->currentWidget(), p.TabCadastroFilho);
    EXPECT_EQ(nome->text(), "PEDRO");
    clica(p.btnGravar);
    EXPECT_EQ(filhos(), QStringList{"1|PEDRO|| "});
    EXPECT_TRUE(mensagens.isEmpty()) << mensagens.join('\n').toStdString();
}

// Every box of the child's and of the contact's editors, typed on the editor's "Alterar" and
// saved by its "Gravar" and the customer's, is in the stored row.
TEST_F(CustomerDetailEditTest, EveryBoundBoxOfTheChildAndTheContactTypedReachesTheStoredRow)
{
    // `readRows` runs an UPDATE here, and its result is ignored. The UPDATE gives customer 5 a
    // country code so the customer's saves go through.
    test::readRows("Brixel", "UPDATE Clifor SET Cod_Pais = '1058' WHERE Cod_Clifor = 5");
    TFoCadastroCliFor& f = abreComFilhoEPessoa();
    PaginasSecundarias& p = *f.Secundarias;
    // One editor: its field bindings, its page, its "Alterar" and "Gravar" buttons, and the box
    // names expected to be checked.
    struct Editor {
        foundation::FieldBindings& campos;
        QWidget* pagina;
        QPushButton *alterar, *gravar;
        QStringList caixas;
    };
    const Editor editores[] = {
        {p.camposFilho(), f.TabSheet8, p.btnAltFilho, p.btnGravar,
         {"DbeNomeFilho", "DbeDataNascFilho", "DbeLocalNascFilho", "DbrgSexoFilho", "DbeBtData", "DbeBtPadrin8", "DbePcAno",
          "DbePcCatequi", "DbeCrData", "DbeCrPadrin1"}},
        {p.camposPessoa(), f.TabSheet16, p.Button4, p.Button7,
         {"DbeNomePessoa", "DbeCargo", "DbeTelefone", "DbeCelular", "DbeEmailPessoa", "DbeAniversario"}},
    };
    for (const Editor& e : editores) {
        SCOPED_TRACE(e.pagina->objectName().toStdString());
        const auto edita = [&] {
            alteraPeloBotao(5);
            abreAba(e.pagina);
            clica(e.alterar);
        };
        // Saves the editor and then the customer. If the customer is still in "A", it is cancelled
        // so the next round starts from the list.
        const auto grava = [&] {
            clica(e.gravar);
            clica("BotaoGravar");
            EXPECT_EQ(f.ModoCadastroClifor(), "") << mensagens.join('|').toStdString();
            if (f.ModoCadastroClifor() == "A") clica("BotaoCancelar");
        };
        // The round trip uses the form, the bindings and both callbacks. The boxes it checked are
        // compared with the names in `caixas`.
        test::expectBoxesChecked(
            test::checkBoundBoxesRoundTrip({.form = &f, .fields = &e.campos, .edit = edita, .save = grava}), e.caixas);
    }
    EXPECT_TRUE(mensagens.isEmpty()) << mensagens.join('\n').toStdString();
}

// The customer's "Cancelar" takes a child posted by "Incluir" away, and the contact being typed
// is dropped: none is left for the next customer. While the child is typed, the contact's
// "Incluir" waits for it.
TEST_F(CustomerDetailEditTest, TheCustomersCancelarCancelsEveryEditorOfItsPages)
{
    core::contexto().NumeroClienteInstalacao = 39;  // the installation that keeps children
    TFoCadastroCliFor& f = alteraPeloBotao(5);
    PaginasSecundarias& p = *f.Secundarias;
    abreAba(f.TabSheet8);
    clica(p.btnIncFilho);
    QTest::keyClicks(f.findChild<QLineEdit*>("DbeNomeFilho"), "PEDRO");
    abreAba(f.TabSheet16);
    // While a child is typed, the contact's "Incluir" is refused. The message names "Filhos" and
    // brings the children's page forward.
    clica(p.Button3);
    EXPECT_EQ(mensagens, QStringList{"Grave ou cancele antes a edição aberta em \"Filhos\"."});
    EXPECT_EQ(f.PageControl1->currentWidget(), f.TabSheet8);
    // The customer's "Cancelar" deletes the child posted by "Incluir".
    clica("BotaoCancelar");
    EXPECT_TRUE(filhos().isEmpty());
    mensagens.clear();
    alteraPeloBotao(5);
    novaPessoa("JOANA");
    clica("BotaoCancelar");
    EXPECT_TRUE(pessoasDe(5).isEmpty());

    // Customer 12 has no rows. Its children's page shows the list, "Incluir" is on, and nothing is
    // stored under 12.
    alteraPeloBotao(12);
    abreAba(f.TabSheet8);
    EXPECT_EQ(p.PageControlFilhos->currentWidget(), p.TabFilhos);
    EXPECT_TRUE(p.btnIncFilho->isEnabled());
    EXPECT_TRUE(filhos(12).isEmpty());
    EXPECT_TRUE(mensagens.isEmpty()) << mensagens.join('\n').toStdString();
}

// The tables whose rows a new customer may have written under its code before its "Gravar",
// with the field that holds the code, and the rows each holds under `codigo`.
QStringList linhasSobOCodigo(int codigo)
{
    // Each table is paired with the field holding the customer code. The field name's casing
    // differs between tables.
    const std::pair<const char*, const char*> tabelas[] = {
        {"CttCliFo", "Cod_CliFor"}, {"Nfe_email_clientes", "Cliente"},      {"FILHOS", "Cod_Clifor"},
        {"CLPRVEND", "Cod_Clifor"}, {"Clifor_MedidasConfec", "Cod_clifor"}, {"Endereco", "Cod_Clifor"},
        {"ObserCli", "Cod_Clifor"}, {"Clifor2", "Cod_Clifor"}};
    QStringList linhas;
    for (const auto& [tabela, campo] : tabelas) {
        // Tables missing from the database are skipped, so they add no entry.
        if (!db::Database::at("Brixel").tableExists(tabela)) continue;
        // Counts the rows of branch 1 under the code. Only tables with rows are added, as
        // "table|count", in the order of this array.
        const QStringList n = test::readRows(
            "Brixel", QStringLiteral("SELECT COUNT(*) FROM %1 WHERE Filial = 1 AND %2 = ?").arg(tabela, campo), {codigo});
        if (n.value(0).toInt() > 0) linhas << QStringLiteral("%1|%2").arg(tabela, n.value(0));
    }
    return linhas;
}

// What a new customer wrote under its code at once (a contact and a further e-mail typed in
// their windows, a child, and what the other satellites post: a product group, an extra
// address, a garment sheet) goes when the customer is given up, by its "Cancelar" or by closing
// the window: the next "Incluir" of the code starts with none of it.
class NewCustomerGivenUpTest : public CustomerDetailEditTest, public ::testing::WithParamInterface<bool> {};

TEST_P(NewCustomerGivenUpTest, LeavesNoRowUnderItsCode)
{
    // True gives up by closing the window; false uses the customer's "Cancelar".
    const bool fechaJanela = GetParam();
    core::contexto().NumeroClienteInstalacao = 39;  // the installation that keeps children
    TFoCadastroCliFor& f = abre();
    test::showActive(&f);
    // Code 4 is the code given to "Incluir".
    dialogos.inputs = {"4"};
    clica("BotaoIncluir");
    ASSERT_EQ(f.ModoCadastroClifor(), "I") << mensagens.join('|').toStdString();
    PaginasSecundarias& p = *f.Secundarias;
    novaPessoa("JOANA");
    clica(p.Button7);
    // In the e-mail window, includes an address of type "4", saves it and closes. Every other
    // dialog is refused.
    modal = [this](QDialog& d) {
        auto* emails = qobject_cast<TFoCadEmailsClifor*>(&d);
        if (!emails) return d.reject();
        clica(emails->BtnIncluir);
        emails->DbcTipo->setCurrentIndex(emails->DbcTipo->findData("4"));
        QTest::keyClicks(emails->DbeEmail, "joana@loja.com.br");
        clica(emails->BtnGravar);
        d.reject();
    };
    abreAba(f.TabSheet2);
    clica("BtnEmails");
    abreAba(f.TabSheet8);
    clica(p.btnIncFilho);
    QTest::keyClicks(f.findChild<QLineEdit*>("DbeNomeFilho"), "PEDRO");
    clica(p.btnGravar);
    // These rows are inserted directly under code 4, in place of what the other satellite pages
    // post.
    test::insertRow("Brixel", "CLPRVEND", {{"Filial", 1}, {"Cod_Clifor", 4}, {"Nivel2", "A01"}, {"Cod_Vende", 3}});
    test::insertRow("Brixel", "Endereco", {{"Filial", 1}, {"Cod_Clifor", 4}, {"Codigo", 1}, {"Endereco", "RUA A"}});
    test::insertRow("Brixel", "Clifor_MedidasConfec", {{"Filial", 1}, {"Cod_clifor", 4}, {"Numero", 1}});
    // Each table has one row under 4, Clifor2 among them, before the customer is given up.
    ASSERT_EQ(linhasSobOCodigo(4),
              QStringList({"CttCliFo|1", "Nfe_email_clientes|1", "FILHOS|1", "CLPRVEND|1", "Clifor_MedidasConfec|1",
                           "Endereco|1", "Clifor2|1"}))
        << mensagens.join('|').toStdString();

    if (fechaJanela) {
        EXPECT_EQ(closeGivingUp(f, dialogos), QStringList{"Cancelar a inclusão em andamento e fechar a janela?"});
        liberaExclusoes();
    } else {
        clica("BotaoCancelar");
    }
    // After giving up, no table holds a row under code 4.
    EXPECT_TRUE(linhasSobOCodigo(4).isEmpty()) << linhasSobOCodigo(4).join(' ').toStdString();
    EXPECT_TRUE(mensagens.isEmpty()) << mensagens.join('|').toStdString();

    TFoCadastroCliFor& g = abre();
    dialogos.inputs = {"4"};
    clica("BotaoIncluir");
    ASSERT_EQ(g.ModoCadastroClifor(), "I") << mensagens.join('|').toStdString();
    abreAba(g.TabSheet16);
    // A new "Incluir" of code 4 finds no contact, an empty name box and Button4 off.
    EXPECT_EQ(g.DBGridPessoas->model()->rowCount(), 0) << "no contact of the customer given up";
    EXPECT_EQ(g.Secundarias->DbeNomePessoa->text(), "");
    EXPECT_FALSE(g.Secundarias->Button4->isEnabled());
    clica("BotaoCancelar");
}

// The cases are named "Cancelled" and "Closed".
INSTANTIATE_TEST_SUITE_P(Exits, NewCustomerGivenUpTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& i) { return i.param ? "Closed" : "Cancelled"; });

// The editors of the pages change rows only while the customer is being typed: in "Consultar"
// their "Incluir", "Alterar" and "Excluir" are off, and so are "Alterar" and "Excluir" on an
// empty list; clicked, they change nothing. The e-mail window of a consulted customer only shows.
TEST_F(CustomerDetailEditTest, ThePagesEditorsChangeRowsOnlyWhileTheCustomerIsTyped)
{
    TFoCadastroCliFor& f = abreComFilhoEPessoa();
    PaginasSecundarias& p = *f.Secundarias;
    struct Editor {
        QWidget* pagina;
        QPushButton *incluir, *alterar, *excluir;
    };
    const Editor editores[] = {{f.TabSheet8, p.btnIncFilho, p.btnAltFilho, p.btnExcFilho},
                               {f.TabSheet16, p.Button3, p.Button4, p.Button5}};
    struct Caso {
        const char* nome;
        int cliente;
        const char* botao;
        bool incluir, alterarExcluir;
    };
    // Customer 5 has the child PEDRO and the contact JOANA. Customer 12 has neither.
    const Caso casos[] = {{"Consultar com linhas", 5, "BotaoConsultar", false, false},
                          {"Consultar sem linhas", 12, "BotaoConsultar", false, false},
                          {"Alterar com linhas", 5, "BotaoAlterar", true, true},
                          {"Alterar sem linhas", 12, "BotaoAlterar", true, false}};
    // Questions are answered Yes, so any deletion the buttons could start would go through. The
    // unchanged rows at the end therefore show that nothing ran.
    dialogos.answer = [](const ui::MessageRequest&) { return ui::Yes; };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        posiciona(c.cliente);
        clica(c.botao);
        ASSERT_NE(f.ModoCadastroClifor(), "");
        for (const Editor& e : editores) {
            SCOPED_TRACE(e.pagina->objectName().toStdString());
            abreAba(e.pagina);
            EXPECT_EQ(e.incluir->isEnabled(), c.incluir);
            EXPECT_EQ(e.alterar->isEnabled(), c.alterarExcluir);
            EXPECT_EQ(e.excluir->isEnabled(), c.alterarExcluir);
            // In the "Consultar" cases, the disabled buttons are clicked anyway.
            if (c.incluir) continue;
            for (QPushButton* b : {e.incluir, e.alterar, e.excluir}) clica(b);
        }
        clica("BotaoCancelar");
    }
    // The rows are as inserted, with an empty BATISMO. No click changed them.
    EXPECT_EQ(filhos(), QStringList{"1|PEDRO||"});
    EXPECT_EQ(pessoasDe(5), QStringList{"1|JOANA"});
    EXPECT_TRUE(mensagens.isEmpty()) << mensagens.join('|').toStdString();

    bool mostrada = false;
    // The e-mail window opened for a consulted customer must have all three editing buttons off.
    // `mostrada` shows that the window really opened.
    modal = [&](QDialog& d) {
        if (auto* emails = qobject_cast<TFoCadEmailsClifor*>(&d)) {
            mostrada = true;
            for (QPushButton* b : {emails->BtnIncluir, emails->BtnAlterar, emails->BtnExcluir})
                EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
        }
        d.reject();
    };
    posiciona(5);
    clica("BotaoConsultar");
    abreAba(f.TabSheet2);
    clica("BtnEmails");
    EXPECT_TRUE(mostrada);
}

}  // namespace
