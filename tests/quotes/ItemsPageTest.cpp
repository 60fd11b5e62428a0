// The page "Itens" of the main quote editor through its controls: entering, saving, altering,
// cancelling and deleting items with their prices, totals, size grid and stock reservation,
// the installations' stock warnings, the trip service item of the header's save, the equipment
// components and the bulk quantities of the list.
#include "QuoteFixture.h"
#include "platform/db/Errors.h"
#include "support/GridInput.h"
#include "support/RefusedWrites.h"
#include "support/Rows.h"
#include "platform/os/Clock.h"
#include "quotes/AlteraQuantidades.h"
#include "quotes/BuscaComponEquip.h"
#include "quotes/CadOrcamentos.h"
#include "quotes/ItemPricing.h"
#include "quotes/ItemsPage.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTest>

namespace plexon::test {
namespace {

using quotes::ItemsPage;
using quotes::TfoCadOrcamentos;

// Every test gets customer 5 and product 100 (FILTRO) with 10 physical and 7 reserved, so 3 are
// free, at a list price of 12.5. The Brazilian default locale makes the boxes show and read comma
// decimals such as "12,50".
class ItemsPageTest : public QuoteFixture {
protected:
    void SetUp() override
    {
        QuoteFixture::SetUp();
        // The default locale is put back to C in TearDown, so fixtures that parse dot decimals are
        // not affected by this one.
        QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
        insere("Clifor", {{"Filial", 1}, {"Cod_Clifor", 5}, {"NOME", "ANA SILVA"}, {"SISTEMA", "0"}});
        insere("Estproma", {{"Filial", 1},
                            {"Cod_Reduz", 100},
                            {"NOME1", "FILTRO"},
                            {"QTD_FIS", 10},
                            {"QTD_EMP1", 7},
                            {"Nivel1", "01"},
                            {"LISTA1", 12.5},
                            {"UNID_PAD", "UN"}});
    }
    void TearDown() override
    {
        // The editor is destroyed before the locale is reset and before the base fixture tears
        // down the database it uses.
        form.reset();
        QLocale::setDefault(QLocale::c());
        QuoteFixture::TearDown();
    }

    // Opens document `codigo` of the type for alteration at the installation, on the page "Itens".
    ItemsPage& abre(const QString& tipo, int instalacao = 0, const QString& bloqueia = QStringLiteral("S"),
                    const QVariantMap& extra = {})
    {
        // The installation number goes into the shared context before the editor is built; the
        // tests pick 0, 7, 8, 207 and 302 to get each installation's behaviour.
        core::contexto().NumeroClienteInstalacao = instalacao;
        // The branch row is inserted only once, and limpa leaves it in place, so later calls in a
        // loop keep the first call's BLOQSLDNEG value.
        if (!conta("SELECT COUNT(*) FROM Filial")) insere("Filial", {{"Filial", 1}, {"BLOQSLDNEG", bloqueia}});
        // Always document number 1. Entries in extra are added to these fields, and an entry with
        // the same name replaces the default.
        QVariantMap cab{{"Filial", 1}, {"Tipo", tipo}, {"Codigo", 1}, {"Cod_Clifor", 5}, {"Situacao", "A"}};
        for (auto it = extra.begin(); it != extra.end(); ++it) cab.insert(it.key(), it.value());
        insere("OrcaOfic", cab);
        form = std::make_unique<TfoCadOrcamentos>();
        form->show();
        // Typing the code and calling Edit1Change positions the list on document 1 before
        // "Alterar" opens it.
        form->Edit1->setText("1");
        form->Edit1Change();
        form->btnAltOrca->click();
        form->PageControl1->setCurrentWidget(form->TabItens);
        // The page belongs to the form, so the reference lasts only until form is reset.
        return *form->itens;
    }
    // An item as the picker leaves it, with the quantity and gross price typed.
    void novoItem(const QString& tipoItem, int codReduz, const QString& quantidade, const QString& preco,
                  const QList<QPair<QString, QString>>& grade = {})
    {
        // Sets the item's fields as the picker would, without opening it, and types quantity and
        // gross price. CalculaPrecoLiq is called explicitly so the net price and total are filled
        // before any grid typing or save.
        ItemsPage& p = *form->itens;
        p.btnIncItem->click();
        form->tbOrcai->setValue("TipoItem", tipoItem);
        form->tbOrcai->setValue("Cod_Reduz", codReduz);
        form->tbOrcai->setValue("Descr_Prod", "FILTRO");
        form->tbOrcai->setValue("Unid_Pad", "UN");
        p.DBEditQuantidade->setText(quantidade);
        p.DBEditPrecoUniBru->setText(preco);
        p.CalculaPrecoLiq();
        // Each (size, quantity) pair goes into columns 0 and 1 of consecutive rows from row 0; the
        // grid takes ownership of each QTableWidgetItem.
        for (int i = 0; i < grade.size(); ++i) {
            p.DBGridGrade->setItem(i, 0, new QTableWidgetItem(grade[i].first));
            p.DBGridGrade->setItem(i, 1, new QTableWidgetItem(grade[i].second));
        }
    }
    // Starts again with no document and no item.
    void limpa()
    {
        // Only documents, items and size rows are emptied. Branch, customer and product rows stay,
        // so product 100's reservation is whatever the previous case left.
        for (const char* tabela : {"OrcaOfic", "OrcaOfii", "GradeOS"}) {
            banco().ensureTablesOf(QStringLiteral("DELETE FROM %1").arg(QLatin1String(tabela)));
            banco().exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(tabela)));
        }
        // Cleared so that each loop case compares only its own messages.
        mensagens.clear();
    }
    // Product 100's reserved quantity, which starts at 7, so a saved part of n units reads 7 + n.
    double reservado() { return valor("SELECT QTD_EMP1 FROM Estproma WHERE Cod_Reduz = 100").toDouble(); }
    // Counts items of every document, not only the one open.
    int itensGuardados() { return conta("SELECT COUNT(*) FROM OrcaOfii"); }

    std::unique_ptr<TfoCadOrcamentos> form;
};

// A product picked for an item brings its price and, at once, the item's net price and total with
// the quantity and discount typed before, as for the next item after one saved; "Gravar" stores
// what the panel showed.
TEST_F(ItemsPageTest, APickedProductPricesTheItemAtOnce)
{
    // Case one: 12.50 × 2 = 25.00. Case two: 12.50 less 10 % = 11.25, and 11.25 × 3 = 33.75.
    ItemsPage& p = abre("Orc", 207);  // no size grid to fill
    QApplication::setActiveWindow(form.get());
    const struct {
        const char* quantidade;
        const char* perDesc;
        const char* liquido;
        const char* total;
        double totalGuardado;
    } casos[] = {{"2", "", "12,50", "25,00", 25}, {"3", "10", "11,25", "33,75", 33.75}};
    // Counts the saves so that each case reads back the item number it has just stored: 1, then 2.
    int item = 0;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.total);
        clica(p.btnIncItem);
        digita(p.DBEditQuantidade, QLatin1String(c.quantidade));
        // An empty percentage leaves the discount box untouched.
        if (*c.perDesc) digita(p.DBEditPerDesc, QLatin1String(c.perDesc));
        // The product is picked after quantity and discount are typed, so the price it brings has
        // to recompute the net price and total on the spot.
        escolheNoSeletor(p.btnPecasServicos, 100);
        EXPECT_EQ(p.DBEditPrecoUniLiq->text(), QLatin1String(c.liquido));
        EXPECT_EQ(p.DBEditTotalItem->text(), QLatin1String(c.total));
        clica(p.btnGravarItem);
        EXPECT_TRUE(mensagens.isEmpty()) << mensagens.join('|').toStdString();
        EXPECT_DOUBLE_EQ(valor("SELECT TotalItem FROM OrcaOfii WHERE Item = ?", {++item}).toDouble(), c.totalGuardado);
    }
}

// A document an earlier version stored with an item of no kind: the screen's "Serviços", as the
// papers and the service-order report, counts it among the services once the items are totalled
// again, and "Peças", "Serviços" and "Geral" add up.
TEST_F(ItemsPageTest, AnItemOfNoKindCountsUnderServicesOnScreenAsOnThePapers)
{
    const LocaleBrasileiro brasil;
    // Stored header totals agree: labour 100 and total 100 + 25.01 = 125.01, with the kindless
    // item of 25.01 left out of ValorMO.
    insere("OrcaOfii", {{"Filial", 1},
                        {"Tipo", "Orc"},
                        {"NumOrca", 1},
                        {"Item", 1},
                        {"TipoItem", "Serv"},
                        {"Descr_Prod", "MAO DE OBRA"},
                        {"Quantidade", 1},
                        {"PrecoUniBru", 100.0},
                        {"PrecoUniLiq", 100.0},
                        {"TotalItem", 100.0}});
    insere("OrcaOfii", {{"Filial", 1},
                        {"Tipo", "Orc"},
                        {"NumOrca", 1},
                        {"Item", 2},
                        {"TipoItem", ""},
                        {"Descr_Prod", "MO TERCEIRIZADA"},
                        {"Quantidade", 1},
                        {"PrecoUniBru", 25.01},
                        {"PrecoUniLiq", 25.01},
                        {"TotalItem", 25.01}});
    // After the new part (1 × 12.50) is saved, the totals are recomputed: parts 12.50, services
    // 100 + 25.01 = 125.01, and overall 12.50 + 125.01 = 137.51.
    ItemsPage& p = abre("Orc", 207, "S", {{"ValorMO", 100.0}, {"ValorTotal", 125.01}});
    QApplication::setActiveWindow(form.get());
    clica(p.btnIncItem);
    escolheNoSeletor(p.btnPecasServicos, 100);
    digita(p.DBEditQuantidade, "1");
    clica(p.btnGravarItem);
    EXPECT_TRUE(mensagens.isEmpty()) << mensagens.join('|').toStdString();
    EXPECT_EQ(p.DBEditValorPecas->text(), "12,50");
    EXPECT_EQ(p.DBEditValorMO->text(), "125,01");
    EXPECT_EQ(p.DBEditValorTotal->text(), "137,51");
    EXPECT_DOUBLE_EQ(valor("SELECT ValorMO FROM OrcaOfic").toDouble(), 125.01);
    EXPECT_DOUBLE_EQ(valor("SELECT ValorPecas FROM OrcaOfic").toDouble(), 12.5);
    EXPECT_DOUBLE_EQ(valor("SELECT ValorTotal FROM OrcaOfic").toDouble(), 137.51);
}

TEST_F(ItemsPageTest, ItemsStoredBeforeTheEditorOpenedAreListed)
{
    // The editor's tables open on another document first, as in a program just started.
    insere("OrcaOfic", {{"Filial", 1}, {"Tipo", "Orc"}, {"Codigo", 2}, {"Cod_Clifor", 5}});
    for (int item : {1, 2})
        insere("OrcaOfii", {{"Filial", 1},
                            {"Tipo", "Osv"},
                            {"NumOrca", 1},
                            {"TipoItem", "Peca"},
                            {"Item", item},
                            {"Cod_Reduz", 100},
                            {"Descr_Prod", item == 1 ? "FILTRO" : "CORREIA"},
                            {"Quantidade", item}});
    ItemsPage& p = abre("Osv");
    QAbstractItemModel* grade = p.DBGrid2->model();
    ASSERT_EQ(grade->rowCount(), 2);
    // Column 3 of the list holds the description; row 1 is item 2.
    EXPECT_EQ(grade->index(1, 3).data().toString(), "CORREIA");
}

TEST_F(ItemsPageTest, APartIsPricedSavedReservedAndTotalled)
{
    ItemsPage& p = abre("Osv");
    EXPECT_TRUE(p.btnIncItem->isEnabled());
    EXPECT_FALSE(p.pnItem->isEnabled());
    // Sizes P 1 + M 2 = 3 match the item's quantity, so the grid closes.
    novoItem("Peca", 100, "3", "12,345", {{"P", "1"}, {"M", "2"}});
    EXPECT_EQ(p.ModoItem, "I");
    // NumeroItem is the number the new item takes; the document has none yet, so it is 1.
    EXPECT_EQ(p.NumeroItem, 1);
    EXPECT_TRUE(p.pnItem->isEnabled());
    EXPECT_FALSE(p.btnIncItem->isEnabled());
    p.DBEditPerDesc->setText("10");
    p.CalculaPrecoLiq();
    // 12.345 less 10 % is 11.1105 at four places, and × 3 gives 33.3315. The item keeps four
    // places; the header total rounds it to 33.33.
    EXPECT_EQ(p.DBEditPrecoUniLiq->text(), "11,1105");
    EXPECT_EQ(p.DBEditTotalItem->text(), "33,3315");

    p.btnGravarItem->click();
    EXPECT_TRUE(mensagens.isEmpty()) << mensagens.join('|').toStdString();
    EXPECT_EQ(p.ModoItem, "");
    EXPECT_FALSE(p.pnItem->isEnabled());
    // Reservation: 7 + 3 = 10.
    EXPECT_EQ(reservado(), 10);
    EXPECT_DOUBLE_EQ(valor("SELECT PrecoUniLiq FROM OrcaOfii").toDouble(), 11.1105);
    EXPECT_EQ(conta("SELECT SUM(Quantidade) FROM GradeOS WHERE Item = 1"), 3);
    EXPECT_EQ(p.DBEditValorPecas->text(), "33,33");
    EXPECT_EQ(p.DBEditValorTotal->text(), "33,33");
    EXPECT_EQ(p.lbUnidade->text(), "UN");

    // The header keeps the totals when it is saved.
    form->btGravar->click();
    EXPECT_DOUBLE_EQ(valor("SELECT ValorPecas FROM OrcaOfic").toDouble(), 33.33);
}

// Builds an item of 3 at 12,345 before testing the quantity box.
TEST_F(ItemsPageTest, ATextThatIsNoNumberGivesOneMessageWhenTheUserTabsOut)
{
    ItemsPage& p = abre("Orc");
    novoItem("Peca", 100, "3", "12,345");
    QApplication::setActiveWindow(form.get());
    resposta = respondeComoCaixaReal;
    p.DBEditQuantidade->setFocus();
    p.DBEditQuantidade->setText("abc");
    QTest::keyClick(p.DBEditQuantidade, Qt::Key_Tab);
    // Leaving the box with a non-numeric text gives exactly one message and keeps the focus in
    // that box.
    EXPECT_EQ(mensagens, QStringList{"Quantidade: 'abc' não é um valor numérico válido"});
    EXPECT_EQ(QApplication::focusWidget(), p.DBEditQuantidade);
}

TEST_F(ItemsPageTest, ATypedDiscountIsShownWithItsCentsWhenTheUserTabsOut)
{
    ItemsPage& p = abre("Orc");
    novoItem("Peca", 100, "3", "100");
    QApplication::setActiveWindow(form.get());
    p.DBEditValDesc->setFocus();
    p.DBEditValDesc->selectAll();
    // selectAll makes the typed "20" replace the box's text; on leaving, it shows with two places,
    // and the net price is 100 − 20 = 80,00.
    QTest::keyClicks(p.DBEditValDesc, "20");
    QTest::keyClick(p.DBEditValDesc, Qt::Key_Tab);
    EXPECT_TRUE(mensagens.isEmpty()) << mensagens.join('|').toStdString();
    EXPECT_EQ(p.DBEditValDesc->text(), "20,00");
    EXPECT_EQ(p.DBEditPrecoUniLiq->text(), "80,00");
}

TEST_F(ItemsPageTest, ThePickerFillsTheNewItemAndKeepsWhatWasTyped)
{
    ItemsPage& p = abre("Osv", 8);
    p.btnIncItem->click();
    p.DBEditDescrProd2->setText("LADO ESQUERDO");
    // Stands in for the user in the picker dialog: types code 100 and presses OK.
    modal = [](QDialog& d) {
        d.findChild<QLineEdit*>("EdCodPec")->setText("100");
        d.findChild<QPushButton*>("BtOkPec")->click();
    };
    p.btnPecasServicos->click();
    EXPECT_EQ(p.DBEditDescrProd->text(), "FILTRO");
    EXPECT_EQ(p.DBEditPrecoUniBru->text(), "12,50");
    // The second description, typed before the pick, survives it.
    EXPECT_EQ(p.DBEditDescrProd2->text(), "LADO ESQUERDO");
    p.DBEditQuantidade->setText("2");
    p.btnGravarItem->click();
    EXPECT_EQ(valor("SELECT TipoItem FROM OrcaOfii").toString(), "Peca");
    EXPECT_DOUBLE_EQ(valor("SELECT TotalItem FROM OrcaOfii").toDouble(), 25);
    EXPECT_EQ(valor("SELECT Descr_Prod2 FROM OrcaOfii").toString(), "LADO ESQUERDO");
    // Installation 8 hides the size grid, so none is typed. 2 × 12.50 = 25, and 7 + 2 = 9
    // reserved.
    EXPECT_EQ(reservado(), 9);
}

TEST_F(ItemsPageTest, APartBeyondTheFreeQuantityIsRefusedAndTheItemStaysOpen)
{
    ItemsPage& p = abre("Osv");
    // 4 units against a free balance of 10 − 7 = 3; the message shows that free 3 padded to a
    // fixed width.
    novoItem("Peca", 100, "4", "1", {{"U", "4"}});
    p.btnGravarItem->click();
    EXPECT_EQ(mensagens, QStringList{"Saldo insuficiente:         3,00"});
    EXPECT_TRUE(p.pnItem->isEnabled());
    EXPECT_EQ(p.ModoItem, "I");
    // Nothing is written on refusal: no item, no size rows, and the reservation is still 7.
    EXPECT_EQ(itensGuardados(), 0);
    EXPECT_EQ(conta("SELECT COUNT(*) FROM GradeOS"), 0);
    EXPECT_EQ(reservado(), 7);
    p.btnCancelarItem->click();
    EXPECT_FALSE(p.pnItem->isEnabled());
    // After cancel the item dataset is back in Browse, so no half-entered row lingers.
    EXPECT_EQ(form->tbOrcai->state(), db::DatasetState::Browse);
    EXPECT_EQ(itensGuardados(), 0);
}

TEST_F(ItemsPageTest, AlteringThreeToFourIsRefusedAndCancellingKeepsTheReservation)
{
    ItemsPage& p = abre("Osv");
    // A part of 3 with one size row of 3; saving takes the reservation from 7 to 10.
    novoItem("Peca", 100, "3", "1", {{"U", "3"}});
    p.btnGravarItem->click();
    ASSERT_EQ(reservado(), 10);

    p.btnAltItem->click();
    EXPECT_EQ(p.ModoItem, "A");
    // Quantities are shown with three places.
    EXPECT_EQ(p.DBEditQuantidade->text(), "3,000");
    p.DBEditQuantidade->setText("4");
    p.DBGridGrade->item(0, 1)->setText("4");
    p.btnGravarItem->click();
    // The free balance reported is 3 again (10 reserved, minus the item's own 3), so 4 is refused.
    EXPECT_EQ(mensagens, QStringList{"Saldo insuficiente:         3,00"});
    EXPECT_EQ(reservado(), 10);
    p.btnCancelarItem->click();
    // Cancelling the alteration leaves the stored item, its size row and the reservation at 3.
    EXPECT_EQ(reservado(), 10);
    EXPECT_EQ(valor("SELECT Quantidade FROM OrcaOfii").toDouble(), 3);
    EXPECT_EQ(conta("SELECT Quantidade FROM GradeOS"), 3);

    p.btnAltItem->click();
    p.DBEditQuantidade->setText("1");
    p.DBGridGrade->item(0, 1)->setText("1");
    p.btnGravarItem->click();
    // Altered down to 1, the reservation becomes 10 − 3 + 1 = 8, and the size row follows.
    EXPECT_EQ(reservado(), 8);
    EXPECT_EQ(conta("SELECT Quantidade FROM GradeOS"), 1);
}

TEST_F(ItemsPageTest, TheSizeGridMustAddUpWhereItShows)
{
    const QString naoFecha = QStringLiteral("As quantidades da grade não fecham com a quantidade do item");
    // Each case gives an installation, the grid rows typed for an item of 5, the message expected,
    // and how many stored size rows have an empty size.
    const struct {
        int instalacao;
        QList<QPair<QString, QString>> grade;
        QString mensagem;  // empty: saved
        int linhasSemTamanho = 0;
    } casos[] = {
        {0, {{"P", "2"}, {"M", "3"}}, {}},
        {0, {{"P", "2,9"}, {"M", "2,9"}}, naoFecha},
        {0, {}, naoFecha},
        // a quantity typed in a row without a size counts, alone or beside sizes
        {0, {{"", "5"}}, {}, 1},
        {0, {{"P", "2"}, {"", "3"}}, {}, 1},
        {0, {{"", "2"}}, naoFecha},
        {0, {{"", "2"}, {"", "3"}}, QStringLiteral("Mais de uma linha da grade sem tamanho.")},
        {8, {}, {}},
        {302, {}, {}},
    };
    // The sizes must add up to the item's 5: 2 + 3 closes, while 2,9 + 2,9 = 5,8 and an empty grid
    // do not. A row without a size counts, but two such rows are refused with their own message.
    // Installations 8 and 302 hide the grid and save without it.
    for (const auto& c : casos) {
        SCOPED_TRACE(c.instalacao);
        SCOPED_TRACE(c.grade.size());
        // Each case starts from an empty document and is closed by the header's cancel, so one
        // case's item never meets the next.
        limpa();
        // Quotes with BLOQSLDNEG "N": the first case saves 5 units against a free 3, so the
        // balance does not decide these cases.
        ItemsPage& p = abre("Orc", c.instalacao, "N");
        EXPECT_EQ(p.DBGridGrade->isVisibleTo(form.get()), c.instalacao == 0);
        novoItem("Peca", 100, "5", "1", c.grade);
        p.btnGravarItem->click();
        EXPECT_EQ(itensGuardados(), c.mensagem.isEmpty() ? 1 : 0);
        EXPECT_EQ(mensagens, c.mensagem.isEmpty() ? QStringList{} : QStringList{c.mensagem});
        EXPECT_EQ(conta("SELECT COUNT(*) FROM GradeOS WHERE Tamanho = ''"), c.linhasSemTamanho);
        form->btCancelar->click();
    }
}

TEST_F(ItemsPageTest, InstallationEightWarnsAndSaves)
{
    // Installation 8 with BLOQSLDNEG "S".
    ItemsPage& p = abre("Osv", 8);
    novoItem("Peca", 100, "4", "1");
    p.btnGravarItem->click();
    // Installation 8 gives the same shortage message as installation 0 but stores the item anyway;
    // the reservation becomes 7 + 4 = 11.
    EXPECT_EQ(mensagens, QStringList{"Saldo insuficiente:         3,00"});
    EXPECT_EQ(itensGuardados(), 1);
    EXPECT_EQ(reservado(), 11);
}

TEST_F(ItemsPageTest, InstallationSevenWarnsAgainstTheMonthBalanceAndShowsTheChargeKind)
{
    // The fixed clock makes the current month match the Ano_Mes of the balance rows below.
    os::ScopedFixedClock relogio(QDateTime(QDate(2026, 12, 14), QTime(10, 0)));
    insere("SLDPR", {{"Filial", 1},
                     {"Ano_Mes", "202612"},
                     {"Cod_Reduz", 100},
                     {"Tamanho", "P"},
                     {"Cod_Deposi", 1},
                     {"Fisico", 1.5}});
    insere("SLDPR", {{"Filial", 1},
                     {"Ano_Mes", "202612"},
                     {"Cod_Reduz", 100},
                     {"Tamanho", "M"},
                     {"Cod_Deposi", 1},
                     {"Fisico", 0.5}});
    insere("SLDPR", {{"Filial", 1},
                     {"Ano_Mes", "202612"},
                     {"Cod_Reduz", 100},
                     {"Tamanho", "M"},
                     {"Cod_Deposi", 2},
                     {"Fisico", 50}});
    // Installation 7 checks this month's balance by size in depot 1 only: 1.5 + 0.5 = 2 against 5
    // units. The 50 in depot 2 is not counted.
    ItemsPage& p = abre("Osv", 7);
    EXPECT_TRUE(p.DBComboTipoCobranca->isVisibleTo(form.get()));
    novoItem("Peca", 100, "5", "1");
    // A new item starts as "COBRADO"; the kind chosen before saving is stored with the item.
    EXPECT_EQ(p.DBComboTipoCobranca->currentText(), "COBRADO");
    p.DBComboTipoCobranca->setCurrentText("GARANTIA");
    p.btnGravarItem->click();
    EXPECT_EQ(mensagens, QStringList{"Produto sem saldo:         2,00"});
    EXPECT_EQ(itensGuardados(), 1);
    // The warning does not stop the save: 7 + 5 = 12 reserved.
    EXPECT_EQ(reservado(), 12);
    EXPECT_EQ(valor("SELECT TipoCobranca FROM OrcaOfii").toString(), "GARANTIA");
}

TEST_F(ItemsPageTest, AQuoteNeverReserves)
{
    ItemsPage& p = abre("Orc", 8);
    // 50 units against a free 3 draws no message for a quote, and the delete that follows leaves
    // the reservation at 7.
    novoItem("Peca", 100, "50", "1");
    p.btnGravarItem->click();
    EXPECT_TRUE(mensagens.isEmpty());
    p.ExcluirClick();
    EXPECT_EQ(reservado(), 7);
}

TEST_F(ItemsPageTest, DeletingAsksReleasesAndRecomputesTheTotals)
{
    ItemsPage& p = abre("Osv", 8);
    // Part 2 × 10 = 20, reserving 9.
    novoItem("Peca", 100, "2", "10");
    p.btnGravarItem->click();
    novoItem("Serv", 900, "1", "0,3333");
    // Service 3 × 0,3333 = 0,9999, shown as labour 1,00; the total is 20 + 0,9999 ≈ 21,00.
    p.DBEditQuantidade->setText("3");
    p.btnGravarItem->click();
    EXPECT_EQ(p.DBEditValorMO->text(), "1,00");
    EXPECT_EQ(p.DBEditValorTotal->text(), "21,00");
    // A labour entry for service item 2, which deleting the service must take with it.
    insere("OperMeca", {{"Filial", 1}, {"NumOS", 1}, {"TipoItem", "Serv"}, {"Item", 2}, {"Seq", 1}});

    // Answering No to the confirmation deletes nothing. With the hook cleared, the next delete
    // goes ahead.
    resposta = [](const ui::MessageRequest&) { return ui::No; };
    p.btnExcItem->click();
    EXPECT_EQ(mensagens, QStringList{"Confirma exclusão do registro ?"});
    EXPECT_EQ(itensGuardados(), 2);
    resposta = {};
    // The item key is branch, type, document, kind and item number; findKey positions the item
    // dataset on the service before its delete.
    ASSERT_TRUE(form->tbOrcai->findKey({1, "Osv", 1, "Serv", 2}));
    p.btnExcItem->click();
    EXPECT_EQ(conta("SELECT COUNT(*) FROM OperMeca"), 0);
    EXPECT_EQ(p.DBEditValorTotal->text(), "20,00");
    ASSERT_TRUE(form->tbOrcai->findKey({1, "Osv", 1, "Peca", 1}));
    p.btnExcItem->click();
    // Deleting the part gives back its 2: 9 − 2 = 7.
    EXPECT_EQ(reservado(), 7);
    EXPECT_EQ(p.DBEditValorTotal->text(), "0,00");
    form->btGravar->click();
    EXPECT_DOUBLE_EQ(valor("SELECT ValorTotal FROM OrcaOfic").toDouble(), 0);
}

TEST_F(ItemsPageTest, TechnicianButtonFollowsTheDocumentAndTheItemAndEncerrarGoesToTheHeader)
{
    ItemsPage& p = abre("Osv", 8);
    novoItem("Serv", 900, "1", "1");
    p.btnGravarItem->click();
    // On a service item the technician button is enabled and visible; on a part it is hidden.
    EXPECT_TRUE(p.btnTecnico->isEnabled());
    EXPECT_TRUE(p.btnTecnico->isVisibleTo(form.get()));
    novoItem("Peca", 100, "1", "1");
    p.btnGravarItem->click();
    ASSERT_TRUE(form->tbOrcai->findKey({1, "Osv", 1, "Peca", 2}));
    EXPECT_FALSE(p.btnTecnico->isVisibleTo(form.get()));
    ASSERT_TRUE(form->tbOrcai->findKey({1, "Osv", 1, "Serv", 1}));
    p.btnTecnico->click();
    // The technician button opens the technician page; "Encerrar" moves from the items page to
    // TabSheet2.
    EXPECT_EQ(form->PageControl1->currentWidget(), form->TabServicosTecnico);
    form->PageControl1->setCurrentWidget(form->TabItens);
    p.btnEncerrar->click();
    EXPECT_EQ(form->PageControl1->currentWidget(), form->TabSheet2);
}

TEST_F(ItemsPageTest, AConsultedDocumentOffersNoItemButtons)
{
    // A header opened through Button28 instead of "Alterar": none of the four item buttons is
    // enabled.
    insere("OrcaOfic", {{"Filial", 1}, {"Tipo", "Orc"}, {"Codigo", 1}, {"Cod_Clifor", 5}});
    form = std::make_unique<TfoCadOrcamentos>();
    form->show();
    form->Button28->click();
    form->PageControl1->setCurrentWidget(form->TabItens);
    for (QPushButton* b : {form->itens->btnIncItem, form->itens->btnAltItem, form->itens->btnExcItem})
        EXPECT_FALSE(b->isEnabled());
    EXPECT_FALSE(form->itens->btnTecnico->isEnabled());
}

TEST_F(ItemsPageTest, SavingAHeaderLeavesNoItemHalfEntered)
{
    ItemsPage& p = abre("Osv", 8);
    novoItem("Peca", 100, "2", "1");
    // Index 0 leaves the customer empty, so the header would be refused for that too, but the open
    // item is reported first.
    form->DBLookupComboBox2->setCurrentIndex(0);  // no customer
    form->btGravar->click();
    EXPECT_EQ(mensagens, QStringList{"Grave ou cancele antes a edição aberta em \"Itens\"."});
    EXPECT_EQ(p.ModoItem, "I");  // a refused header save keeps the item being entered
    EXPECT_EQ(form->PageControl1->currentWidget(), form->TabItens);
    p.btnCancelarItem->click();
    form->btGravar->click();
    // mid(1) skips the first refusal; once the item is cancelled, the header's own check speaks.
    EXPECT_EQ(mensagens.mid(1), QStringList{"Cliente em branco!"});
    form->DBLookupComboBox2->setCurrentIndex(form->DBLookupComboBox2->findData(5));
    form->btGravar->click();
    // The cancelled item never reached the table, and its stock was never reserved.
    EXPECT_EQ(itensGuardados(), 0);
    EXPECT_EQ(reservado(), 7);
    EXPECT_EQ(p.ModoItem, "");
}

TEST_F(ItemsPageTest, InstallationThreeHundredTwoTurnsTheTripsIntoAServiceItemOnSave)
{
    // Trip values for the document: 80.5 + 40 + 9.5 = 130.
    insere("OrcaOfic_2", {{"Filial", 1},
                          {"Tipo", "Osv"},
                          {"Codigo", 1},
                          {"ValorTotKm", 80.5},
                          {"ValorTotHr", 40},
                          {"ValorTotDesp", 9.5}});
    // Installation 302 with a deductible of 30 and no balance blocking.
    ItemsPage& p = abre("Osv", 302, "N", {{"ValorFranquia", 30}});
    novoItem("Peca", 100, "1", "20");
    p.btnGravarItem->click();
    form->btGravar->click();
    EXPECT_EQ(valor("SELECT Descr_Prod FROM OrcaOfii WHERE TipoItem = 'Serv'").toString(), "SERVICO");
    // The added service takes item number 2, after part 1.
    EXPECT_EQ(conta("SELECT Item FROM OrcaOfii WHERE TipoItem = 'Serv'"), 2);
    EXPECT_DOUBLE_EQ(valor("SELECT ValorMO FROM OrcaOfic").toDouble(), 130);
    // Labour is the 130 of the trips; the total is part 20 + 130 − deductible 30 = 120.
    EXPECT_DOUBLE_EQ(valor("SELECT ValorTotal FROM OrcaOfic").toDouble(), 120);

    // With a service already there nothing more is added.
    form->Edit1->setText("1");
    form->Edit1Change();
    form->btnAltOrca->click();
    form->btGravar->click();
    // Reopened and saved with a service already stored, the count of services stays at 1.
    EXPECT_EQ(conta("SELECT COUNT(*) FROM OrcaOfii WHERE TipoItem = 'Serv'"), 1);
}

// Adds CORREIA (10 free, price 4) and VALVULA (only 1 in stock, none reserved). Equipment 4 lists
// components 100, 200 and 300 as items 1 to 3; equipment 5 lists only 300.
class ComponentsTest : public ItemsPageTest {
protected:
    void SetUp() override
    {
        ItemsPageTest::SetUp();
        insere("Estproma", {{"Filial", 1},
                            {"Cod_Reduz", 200},
                            {"NOME1", "CORREIA"},
                            {"QTD_FIS", 10},
                            {"QTD_EMP1", 0},
                            {"LISTA1", 4},
                            {"UNID_PAD", "PC"}});
        insere("Estproma", {{"Filial", 1},
                            {"Cod_Reduz", 300},
                            {"NOME1", "VALVULA"},
                            {"QTD_FIS", 1},
                            {"QTD_EMP1", 0},
                            {"LISTA1", 7},
                            {"UNID_PAD", "PC"}});
        for (int c : {100, 200, 300})
            insere("CompreIt", {{"Filial", 1}, {"CodCompressor", 4}, {"Item", c / 100}, {"CodComponente", c}});
        insere("CompreIt", {{"Filial", 1}, {"CodCompressor", 5}, {"Item", 1}, {"CodComponente", 300}});
    }
    QStringList oferecidos(QTableWidget* grade)
    {
        QStringList nomes;
        // Column 0 of the component dialog holds the product's name.
        for (int r = 0; r < grade->rowCount(); ++r) nomes << grade->item(r, 0)->text();
        return nomes;
    }
};

TEST_F(ComponentsTest, ComponentsNotYetInTheDocumentAreOfferedAndAddedWithTheirReservation)
{
    // FILTRO is saved first as item 1, so only CORREIA and VALVULA are offered.
    ItemsPage& p = abre("Osv", 302, "S", {{"Cod_Equipto", 4}});
    novoItem("Peca", 100, "1", "1");
    p.btnGravarItem->click();
    QStringList vistos;
    modal = [&](QDialog& d) {
        auto* grade = d.findChild<QTableWidget*>("DBGrid1");
        vistos = oferecidos(grade);
        // Two VALVULA against one in stock: OK is refused and the dialog stays open. Unchecking
        // VALVULA then lets OK add only CORREIA.
        grade->item(1, 1)->setText("2");  // two VALVULA, one in stock: refused
        d.findChild<QPushButton*>("BitBtn1")->click();
        // This ASSERT only leaves the lambda, not the test.
        ASSERT_TRUE(d.isVisible());
        grade->item(1, 2)->setCheckState(Qt::Unchecked);
        EXPECT_EQ(grade->item(1, 2)->text(), "Não");
        d.findChild<QPushButton*>("BitBtn1")->click();
    };
    p.btnIncItem->click();
    p.btnItensEquip->click();
    EXPECT_EQ(vistos, (QStringList{"CORREIA", "VALVULA"}));
    EXPECT_EQ(mensagens, QStringList{"Saldo insuficiente:         1,00 - VALVULA"});
    // FILTRO plus CORREIA as item 2 with one unit reserved; parts are 1 × 1 + 1 × 4 = 5,00, and
    // the next number is 3.
    EXPECT_EQ(itensGuardados(), 2);
    EXPECT_EQ(valor("SELECT Descr_Prod FROM OrcaOfii WHERE Item = 2").toString(), "CORREIA");
    EXPECT_EQ(valor("SELECT QTD_EMP1 FROM Estproma WHERE Cod_Reduz = 200").toDouble(), 1);
    EXPECT_EQ(p.DBEditValorPecas->text(), "5,00");
    EXPECT_FALSE(p.pnItem->isEnabled());
    EXPECT_EQ(p.NumeroItem, 3);
}

// "Itens do Equipamento" adds the components as items of their own: an item the user typed or
// changed stays as typed until its own "Gravar" or "Cancelar"; one opened and left as it came
// gives way to the components.
TEST_F(ComponentsTest, AnItemTypedIsKeptAndOnlyAnUntouchedNewOneGivesWayToTheComponents)
{
    ItemsPage& p = abre("Osv", 302, "S", {{"Cod_Equipto", 4}});
    QApplication::setActiveWindow(form.get());
    // Counts how often the component dialog opens; each time it just presses OK.
    int dialogos = 0;
    modal = [&](QDialog& d) {
        ++dialogos;
        d.findChild<QPushButton*>("BitBtn1")->click();
    };
    const QString recusa = QStringLiteral("Grave ou cancele antes a edição aberta em \"Itens\".");

    clica(p.btnIncItem);
    digita(p.DBEditDescrProd, "REVISAO");
    digita(p.DBEditQuantidade, "2");
    digita(p.DBEditPrecoUniBru, "10");
    clica(p.btnItensEquip);
    // Typed fields hold the item, so the dialog never opens; the panel keeps the text, with the
    // focus back on the quantity.
    EXPECT_EQ(mensagens, QStringList{recusa});
    EXPECT_EQ(dialogos, 0);
    EXPECT_TRUE(p.painelAberto());
    EXPECT_EQ(p.DBEditDescrProd->text(), "REVISAO");
    EXPECT_EQ(p.DBEditQuantidade->text(), "2,000");
    EXPECT_EQ(p.DBEditPrecoUniBru->text(), "10,00");
    EXPECT_EQ(form->focusWidget(), p.DBEditQuantidade);
    EXPECT_EQ(itensGuardados(), 0);

    // Its part picked and saved, then changed: the change is kept as well.
    mensagens.clear();
    escolheNoSeletor(p.btnPecasServicos, 100);
    digita(p.DBEditQuantidade, "2");
    clica(p.btnGravarItem);
    ASSERT_EQ(itensGuardados(), 1) << mensagens.join('|').toStdString();
    clica(p.btnAltItem);
    digita(p.DBEditQuantidade, "3");
    clica(p.btnItensEquip);
    EXPECT_EQ(mensagens, QStringList{recusa});
    EXPECT_EQ(dialogos, 0);
    EXPECT_EQ(p.DBEditQuantidade->text(), "3,000");
    clica(p.btnCancelarItem);
    // The refused change is still cancelled by its own "Cancelar": the stored quantity stays 2.
    EXPECT_DOUBLE_EQ(valor("SELECT Quantidade FROM OrcaOfii WHERE Item = 1").toDouble(), 2);

    // A new item left as it came gives way.
    mensagens.clear();
    clica(p.btnIncItem);
    clica(p.btnItensEquip);
    EXPECT_TRUE(mensagens.isEmpty()) << mensagens.join('|').toStdString();
    EXPECT_EQ(dialogos, 1);
    EXPECT_FALSE(p.painelAberto());
    // The untouched new item is dropped, and CORREIA and VALVULA are each added with a quantity of
    // 1, which VALVULA's one unit in stock covers.
    EXPECT_EQ(itensGuardados(), 3) << "the part and the two components not yet in the document";
}

TEST_F(ComponentsTest, InstallationSevenStartsAtZeroOutsideProduction)
{
    // Installation 7: with origin "ASS" the dialog's OK adds nothing, while with "PRO" it adds all
    // three components.
    for (const QString& origem : {QStringLiteral("ASS"), QStringLiteral("PRO")}) {
        SCOPED_TRACE(origem.toStdString());
        limpa();
        abre("Orc", 7, "N", {{"Cod_Equipto", 4}, {"Origem", origem}});
        modal = [](QDialog& d) { d.findChild<QPushButton*>("BitBtn1")->click(); };
        form->itens->btnIncItem->click();
        form->itens->btnItensEquip->click();
        EXPECT_EQ(itensGuardados(), origem == "PRO" ? 3 : 0);
        form->btCancelar->click();
    }
}

TEST_F(ItemsPageTest, BulkQuantitiesMoveReservationsAndTotalsAndZeroDeletes)
{
    ItemsPage& p = abre("Osv", 8, "S");
    // Part 2 × 10 reserving 9, then service 1 × 5; the service's labour entry is added before the
    // header is saved.
    novoItem("Peca", 100, "2", "10");
    p.btnGravarItem->click();
    novoItem("Serv", 900, "1", "5");
    p.btnGravarItem->click();
    insere("OperMeca", {{"Filial", 1}, {"NumOS", 1}, {"TipoItem", "Serv"}, {"Item", 2}, {"Seq", 1}});
    form->btGravar->click();
    ASSERT_EQ(reservado(), 9);
    ASSERT_TRUE(form->btnQuantidades->isVisibleTo(form.get()));

    modal = [&](QDialog& d) {
        auto* grade = d.findChild<QTableWidget*>("DBGrid1");
        ASSERT_EQ(grade->rowCount(), 2);
        EXPECT_EQ(grade->item(0, 3)->text(), "FILTRO");
        // Columns: 3 description, 6 quantity, 9 total. The total 30,00 (3 × 10) is already shown
        // before OK.
        grade->item(0, 6)->setText("3");  // the part: one more reserved
        grade->item(1, 6)->setText("0");  // the service goes on "Fechar"
        EXPECT_EQ(grade->item(0, 9)->text(), "30,00");
        d.findChild<QPushButton*>("BitBtn1")->click();
    };
    form->btnQuantidades->click();
    // The quantity raised from 2 to 3 reserves one more (10). The service set to 0 is deleted
    // together with its labour entry.
    EXPECT_EQ(reservado(), 10);
    EXPECT_EQ(itensGuardados(), 1);
    EXPECT_EQ(conta("SELECT COUNT(*) FROM OperMeca"), 0);
    EXPECT_DOUBLE_EQ(valor("SELECT ValorTotal FROM OrcaOfic").toDouble(), 30);
    // Both the stored header and the list's query show 30, so the list needs no reload.
    EXPECT_DOUBLE_EQ(form->qrOrc->fieldByName("ValorTotal").asFloat(), 30);
}

TEST_F(ItemsPageTest, BulkQuantitiesWaitWhileAnotherEditorHoldsTheDocument)
{
    abre("Osv", 8);  // this editor holds the document
    // While the editor holds document 1 for alteration, the bulk dialog is not opened, returns
    // false and gives the other-user message.
    EXPECT_FALSE(quotes::mostraAlteraQuantidades(banco(), {1, "Osv", 1}, quotes::VerificacaoSaldo::Recusa));
    EXPECT_EQ(mensagens, QStringList{"Existe outro usuário alterando este registro"});
}

// The editor driven as a user drives it: the list's buttons, the pages' tabs, the panel's
// buttons clicked, quantities and prices typed into the boxes and the size grid.
class ItemsByHandTest : public ItemsPageTest {
protected:
    void SetUp() override
    {
        ItemsPageTest::SetUp();
        // The branch row is inserted here with "N", so no balance refusal applies unless a test
        // changes it.
        insere("Filial", {{"Filial", 1}, {"BLOQSLDNEG", "N"}});
    }
    void cabecalho(const QString& tipo, int codigo, const QVariantMap& extra = {})
    {
        QVariantMap v{{"Filial", 1}, {"Tipo", tipo}, {"Codigo", codigo}, {"Cod_Clifor", 5}, {"Situacao", "A"}};
        for (auto it = extra.begin(); it != extra.end(); ++it) v.insert(it.key(), it.value());
        insere("OrcaOfic", v);
    }
    void abreEditor()
    {
        // The form is built only once, so after close() the same editor is shown again.
        if (!form) form = std::make_unique<TfoCadOrcamentos>();
        form->show();
        QApplication::setActiveWindow(form.get());
    }
    void clicaPagina(QWidget* pagina) { clicaAba(form->PageControl1, pagina); }
    // The list's row of the document (typed into the search box), "Alterar", the page "Itens".
    ItemsPage& altera(int codigo)
    {
        form->Edit1->setFocus();
        QTest::keyClicks(form->Edit1, QString::number(codigo));
        // Checks that typing the code moved the list onto that document before "Alterar".
        EXPECT_EQ(form->qrOrc->fieldByName("Codigo").asInteger(), codigo);
        clica(form->btnAltOrca);
        clicaPagina(form->TabItens);
        return *form->itens;
    }
    // "Incluir", the part picked by its code in "Peças / Serviços", the quantity typed.
    void incluiPeca(int codigo, const QString& quantidade)
    {
        ItemsPage& p = *form->itens;
        clica(p.btnIncItem);
        escolheNoSeletor(p.btnPecasServicos, codigo);
        digita(p.DBEditQuantidade, quantidade);
    }
    // The grid's row typed: the size (when given) and the quantity.
    void grade(int linha, const QString& tamanho, const QString& quantidade)
    {
        QTableWidget* g = form->itens->DBGridGrade;
        if (!tamanho.isEmpty()) {
            // An ASSERT inside a helper ends only the helper; the calling test runs on.
            ASSERT_TRUE(typeIntoCell(g, linha, 0, tamanho));
        }
        ASSERT_TRUE(typeIntoCell(g, linha, 1, quantidade));
    }
    QList<double> totaisGuardados(const QString& tipo, int codigo)
    {
        QList<double> t;
        // Returns the stored header's parts, labour and total, in that order.
        for (const char* campo : {"ValorPecas", "ValorMO", "ValorTotal"})
            t << valor(QStringLiteral("SELECT %1 FROM OrcaOfic WHERE Tipo = ? AND Codigo = ?").arg(campo),
                       {tipo, codigo})
                     .toDouble();
        return t;
    }
    double somaDosItens(const QString& tipo, int codigo)
    {
        // Quantity × net price summed over the stored items, to hold against the header's stored
        // total.
        return valor("SELECT SUM(Quantidade * PrecoUniLiq) FROM OrcaOfii WHERE Tipo = ? AND NumOrca = ?",
                     {tipo, codigo})
            .toDouble();
    }
    const QString naoFecha = QStringLiteral("As quantidades da grade não fecham com a quantidade do item");
};

TEST_F(ItemsByHandTest, TheStoredTotalsFollowTheItemsWhateverBecomesOfTheHeader)
{
    // A quote whose one service adds up to its stored totals.
    cabecalho("Orc", 1, {{"ValorMO", 120}, {"ValorTotal", 120}});
    insere("OrcaOfii", {{"Filial", 1},
                        {"Tipo", "Orc"},
                        {"NumOrca", 1},
                        {"TipoItem", "Serv"},
                        {"Item", 1},
                        {"Cod_Reduz", 900},
                        {"Quantidade", 1},
                        {"PrecoUniBru", 120},
                        {"PrecoUniLiq", 120},
                        {"TotalItem", 120}});
    abreEditor();
    ItemsPage& p = altera(1);
    incluiPeca(100, "2");
    grade(0, "", "2");
    clica(p.btnGravarItem);
    ASSERT_TRUE(mensagens.isEmpty()) << mensagens.join('|').toStdString();
    // Stored with the item, before anything becomes of the header.
    EXPECT_EQ(totaisGuardados("Orc", 1), (QList<double>{25, 120, 145}));
    EXPECT_EQ(p.DBEditValorTotal->text(), "145,00");

    clicaPagina(form->TabSheet2);
    clica(form->btCancelar);
    EXPECT_EQ(totaisGuardados("Orc", 1), (QList<double>{25, 120, 145}));
    EXPECT_DOUBLE_EQ(form->qrOrc->fieldByName("ValorTotal").asFloat(), 145);  // the list shows it

    // Closing the window cancels too.
    altera(1);
    incluiPeca(100, "1");
    grade(0, "", "1");
    clica(p.btnGravarItem);
    form->close();
    ASSERT_EQ(mensagens, QStringList{"Cancelar a alteração em andamento e fechar a janela?"});
    // One more part: parts 3 × 12.5 = 37.5, total 157.5, matching the items' sum.
    EXPECT_EQ(totaisGuardados("Orc", 1), (QList<double>{37.5, 120, 157.5}));
    EXPECT_DOUBLE_EQ(somaDosItens("Orc", 1), 157.5);

    // "Gerar OS" copies totals that agree with the items they head.
    mensagens.clear();
    abreEditor();
    form->Edit1->setFocus();
    QTest::keyClicks(form->Edit1, "1");
    clica(form->BtnGerarOS);
    ASSERT_EQ(mensagens, QStringList{"Confirma Geração da Ordem de Serviço  ?"});
    // The order generated from quote 1 is stored as "Osv" 1 with the same totals and items.
    clica(form->btCancelarEnc);
    EXPECT_EQ(totaisGuardados("Osv", 1), (QList<double>{37.5, 120, 157.5}));
    EXPECT_DOUBLE_EQ(somaDosItens("Osv", 1), 157.5);
}

TEST_F(ItemsByHandTest, TheGridRefusalPointsAtTheRowToFillAndFractionsClose)
{
    cabecalho("Orc", 1);
    abreEditor();
    ItemsPage& p = altera(1);
    // FILTRO has no sizes: its quantity goes into the grid's row without one.
    incluiPeca(100, "2");
    clica(p.btnGravarItem);
    EXPECT_EQ(mensagens, QStringList{naoFecha});
    QWidget* foco = form->focusWidget();
    // On refusal the focus lands in the grid at row 0, column 1, the quantity cell of the row
    // without a size.
    ASSERT_TRUE(foco == p.DBGridGrade || p.DBGridGrade->isAncestorOf(foco));
    EXPECT_EQ(p.DBGridGrade->currentRow(), 0);
    EXPECT_EQ(p.DBGridGrade->currentColumn(), 1);
    // Typed where the focus is, the quantity closes the grid.
    QTest::keyClicks(foco, "2");
    QTest::keyClick(form->focusWidget(), Qt::Key_Return);
    clica(p.btnGravarItem);
    // Only the earlier refusal is in the list, so this save gave no message.
    EXPECT_EQ(mensagens.size(), 1) << mensagens.join('|').toStdString();
    EXPECT_EQ(itensGuardados(), 1);

    // Oil sold by the litre: the fraction counts.
    incluiPeca(100, "2,375");
    grade(0, "", "2,375");
    clica(p.btnGravarItem);
    EXPECT_EQ(mensagens.size(), 1) << mensagens.join('|').toStdString();
    EXPECT_DOUBLE_EQ(valor("SELECT Quantidade FROM GradeOS WHERE Item = 2").toDouble(), 2.375);

    // Altered, the grid shows it as stored; short of the item by a fraction, it is refused and the
    // focus goes to the row to correct: the one without a size, not the empty new row (a
    // quantity typed there would make a second row without a size).
    QTest::mouseClick(p.DBGrid2->viewport(), Qt::LeftButton, {}, cellCentre(p.DBGrid2, 1, 2));
    clica(p.btnAltItem);
    EXPECT_EQ(p.DBGridGrade->item(0, 1)->text(), "2,375");
    digita(p.DBEditQuantidade, "2,5");
    clica(p.btnGravarItem);
    // mid(1) leaves out the first item's refusal; the new one is the only other message.
    EXPECT_EQ(mensagens.mid(1), QStringList{naoFecha});
    EXPECT_EQ(p.DBGridGrade->currentRow(), 0);
    EXPECT_EQ(p.DBGridGrade->currentColumn(), 1);
    EXPECT_DOUBLE_EQ(valor("SELECT Quantidade FROM OrcaOfii WHERE Item = 2").toDouble(), 2.375);
    QTest::keyClicks(form->focusWidget(), "2,5");
    QTest::keyClick(form->focusWidget(), Qt::Key_Return);
    clica(p.btnGravarItem);
    // Typing 2,5 into the focused cell closes the grid, so no new refusal is added.
    EXPECT_EQ(mensagens.mid(1), QStringList{naoFecha});
    EXPECT_FALSE(p.painelAberto());
    EXPECT_DOUBLE_EQ(valor("SELECT Quantidade FROM GradeOS WHERE Item = 2").toDouble(), 2.5);
    clicaPagina(form->TabSheet2);
    clica(form->btGravar);

    // "Gerar OS" carries the grids with the items: the order's items save again as they are.
    mensagens.clear();
    form->Edit1->setFocus();
    QTest::keyClicks(form->Edit1, "1");
    clica(form->BtnGerarOS);
    clica(form->btCancelarEnc);
    // Both items' size rows were copied to the order.
    EXPECT_EQ(conta("SELECT COUNT(*) FROM GradeOS WHERE Tipo = 'Osv' AND NumOrca = 1"), 2);
    QTest::keyClick(form->ComboBox2, Qt::Key_Up);  // from "Todos" to the service orders
    ASSERT_EQ(form->ComboBox2->currentText(), QStringLiteral("O. Serviço"));
    ItemsPage& ordem = altera(1);
    ASSERT_EQ(form->tbOrca->value("Tipo").toString(), "Osv");
    // Each order item saves again unchanged, so the generation question stays the only message.
    for (int linha : {0, 1}) {
        QTest::mouseClick(ordem.DBGrid2->viewport(), Qt::LeftButton, {}, cellCentre(ordem.DBGrid2, linha, 2));
        clica(ordem.btnAltItem);
        clica(ordem.btnGravarItem);
        EXPECT_FALSE(ordem.painelAberto()) << linha;
    }
    EXPECT_EQ(mensagens, QStringList{"Confirma Geração da Ordem de Serviço  ?"});
}

// The header's totals are written in the item's unit: a header that cannot be written leaves
// no item stored, no stock reserved, the item open as typed and a message that nothing was saved;
// saved again once the header takes it, the item and its totals go in together.
TEST_F(ItemsByHandTest, AnItemWhoseTotalsCannotBeWrittenIsNotSaved)
{
    // Makes updates of OrcaOfic fail with the given engine text until allowWrites.
    const RefusedWrites recusa{"totais_recusados", "OrcaOfic", "UPDATE", "disco cheio"};
    cabecalho("Osv", 1);
    abreEditor();
    ItemsPage& p = altera(1);
    refuseWrites(banco(), recusa);
    incluiPeca(100, "2");
    grade(0, "", "2");
    clica(p.btnGravarItem);
    // One message, saying once that nothing was saved, the engine's words on its last line.
    EXPECT_EQ(mensagens, QStringList{db::refusedMessage("disco cheio")});
    EXPECT_EQ(itensGuardados(), 0);
    EXPECT_EQ(conta("SELECT COUNT(*) FROM GradeOS"), 0);
    // Refused as a whole: no item, no size row, reservation still 7, header totals still zero.
    EXPECT_EQ(reservado(), 7);
    EXPECT_EQ(totaisGuardados("Osv", 1), (QList<double>{0, 0, 0}));
    EXPECT_TRUE(p.painelAberto());
    EXPECT_EQ(p.DBEditQuantidade->text(), "2,000");

    allowWrites(banco(), recusa);
    mensagens.clear();
    clica(p.btnGravarItem);
    EXPECT_TRUE(mensagens.isEmpty()) << mensagens.join('|').toStdString();
    EXPECT_EQ(itensGuardados(), 1);
    EXPECT_EQ(reservado(), 9);
    // Saved again once writes are allowed: 2 × 12.5 = 25 in parts, with 7 + 2 = 9 reserved.
    EXPECT_EQ(totaisGuardados("Osv", 1), (QList<double>{25, 0, 25}));
}

TEST_F(ItemsByHandTest, BadNumbersAreRefusedNamingTheirBox)
{
    const struct {
        // A pointer to the page's box, so one loop types into each box by turn.
        QLineEdit* ItemsPage::*caixa;
        const char* texto;
        const char* mensagem;
    } casos[] = {
        {&ItemsPage::DBEditPerDesc, "150", "O Desconto % não pode passar de 100."},
        {&ItemsPage::DBEditValDesc, "12,51", "O Desconto R$ não pode passar do Preço Un.Bruto."},
        {&ItemsPage::DBEditQuantidade, "-2", "A Quantidade do item não pode ser negativa."},
        {&ItemsPage::DBEditQuantidade, "", "Informe a Quantidade do item."},
        {&ItemsPage::DBEditPrecoUniBru, "-1", "O Preço Un.Bruto não pode ser negativo."},
    };
    cabecalho("Osv", 1);
    abreEditor();
    ItemsPage& p = altera(1);
    for (const auto& c : casos) {
        SCOPED_TRACE(c.mensagem);
        mensagens.clear();
        incluiPeca(100, "2");
        grade(0, "", "2");
        // Each bad text replaces what incluiPeca typed in the named box; after the refusal the
        // item is cancelled, so the next case starts a fresh "Incluir".
        digita(p.*c.caixa, QString::fromUtf8(c.texto));
        clica(p.btnGravarItem);
        EXPECT_EQ(mensagens, QStringList{QString::fromUtf8(c.mensagem)});
        EXPECT_EQ(form->focusWidget(), p.*c.caixa);
        EXPECT_TRUE(p.painelAberto());
        EXPECT_EQ(itensGuardados(), 0);
        EXPECT_EQ(reservado(), 7);
        clica(p.btnCancelarItem);
    }
}

TEST_F(ItemsByHandTest, APickedPartWhosePriceWasClearedIsSavedOnlyWhenConfirmed)
{
    cabecalho("Orc", 1);
    abreEditor();
    ItemsPage& p = altera(1);
    incluiPeca(100, "2");
    grade(0, "", "2");
    digita(p.DBEditPrecoUniBru, "");
    resposta = [](const ui::MessageRequest&) { return ui::No; };
    clica(p.btnGravarItem);
    // Confirmation refused: the focus returns to the price and nothing is stored.
    EXPECT_EQ(mensagens, QStringList{quotes::kConfirmaPrecoZero});
    EXPECT_EQ(form->focusWidget(), p.DBEditPrecoUniBru);
    EXPECT_EQ(itensGuardados(), 0);
    resposta = {};
    clica(p.btnGravarItem);
    // Asked a second time and accepted, the item is stored at price 0, so its total is 0.
    EXPECT_EQ(mensagens.size(), 2);
    EXPECT_EQ(itensGuardados(), 1);
    EXPECT_DOUBLE_EQ(valor("SELECT TotalItem FROM OrcaOfii").toDouble(), 0);
}

// An item typed and left for another page is still there to save when the user comes back;
// the header's "Gravar" meanwhile is refused naming it, and saves once the item is saved.
TEST_F(ItemsByHandTest, AnItemBeingEnteredOutlivesAPageChangeAndHoldsTheHeadersSave)
{
    // Installation 302, so no size grid is typed.
    core::contexto().NumeroClienteInstalacao = 302;
    cabecalho("Osv", 2);
    abreEditor();
    ItemsPage& p = altera(2);
    incluiPeca(100, "2");
    digita(p.DBEditDescrProd, "REVISAO GERAL");
    digita(p.DBEditPrecoUniBru, "10");
    clicaPagina(form->TabSheet2);
    clicaPagina(form->TabItens);
    EXPECT_TRUE(p.painelAberto());
    EXPECT_TRUE(p.pnItem->isEnabled());
    EXPECT_FALSE(p.btnIncItem->isEnabled());
    EXPECT_EQ(p.DBEditDescrProd->text(), "REVISAO GERAL");

    clicaPagina(form->TabSheet2);
    clica(form->btGravar);
    EXPECT_EQ(mensagens, QStringList{"Grave ou cancele antes a edição aberta em \"Itens\"."});
    EXPECT_EQ(form->PageControl1->currentWidget(), form->TabItens);
    // The refusal brings back the items page with the focus on the quantity, and the header stays
    // in alteration mode "A".
    EXPECT_EQ(form->focusWidget(), p.DBEditQuantidade);
    EXPECT_EQ(form->ModoDocumento, "A");
    EXPECT_EQ(itensGuardados(), 0);
    // "Encerrar OS" saves the header too: the same refusal, and the order stays open.
    clicaPagina(form->TabSheet8);
    clica(form->Button22);
    EXPECT_EQ(mensagens.size(), 2);
    EXPECT_EQ(mensagens.value(1), mensagens.value(0));
    EXPECT_EQ(form->PageControl1->currentWidget(), form->TabItens);
    // Closing the order is refused the same way: the situation stays "A" in the editor and in the
    // table.
    EXPECT_EQ(form->tbOrca->value("Situacao").toString(), "A");
    EXPECT_EQ(valor("SELECT Situacao FROM OrcaOfic WHERE Codigo = 2").toString(), "A");
    mensagens.clear();

    clica(p.btnGravarItem);
    EXPECT_FALSE(p.painelAberto());
    clicaPagina(form->TabSheet2);
    clica(form->btGravar);
    EXPECT_TRUE(mensagens.isEmpty()) << mensagens.join('|').toStdString();
    EXPECT_EQ(form->PageControl1->currentWidget(), form->listPage());
    EXPECT_EQ(conta("SELECT COUNT(*) FROM OrcaOfii WHERE Tipo = 'Osv' AND NumOrca = 2 AND Descr_Prod = 'REVISAO GERAL'"),
              1);
    // The typed price replaces the picked 12.50: 2 × 10 = 20.
    EXPECT_DOUBLE_EQ(valor("SELECT TotalItem FROM OrcaOfii WHERE NumOrca = 2").toDouble(), 20);
}

// An item with a description, quantity and price typed and no part or service picked is refused
// as the firm editor refuses it, the picker's button focused, and nothing is stored until a part
// is picked; an item stored so by an earlier version is refused the same way when it is altered.
TEST_F(ItemsByHandTest, AnItemIsSavedOnlyWithAPartOrServicePicked)
{
    const QString escolha = QStringLiteral("Escolha a peça ou o serviço do item (Peças / Serviços).");
    for (int instalacao : {0, 302}) {
        SCOPED_TRACE(instalacao);
        limpa();
        // Each installation gets a new editor, built after the context number is set.
        form.reset();
        core::contexto().NumeroClienteInstalacao = instalacao;
        cabecalho("Osv", 2, {{"ValorTotal", 25.01}});
        insere("OrcaOfii", {{"Filial", 1}, {"Tipo", "Osv"}, {"NumOrca", 2}, {"TipoItem", ""}, {"Item", 1},
                            {"Descr_Prod", "MO TERCEIRIZADA"}, {"Quantidade", 1}, {"PrecoUniBru", 25.01},
                            {"PrecoUniLiq", 25.01}, {"TotalItem", 25.01}});
        abreEditor();
        ItemsPage& p = altera(2);
        clica(p.btnIncItem);
        digita(p.DBEditDescrProd, "REVISAO GERAL");
        digita(p.DBEditQuantidade, "2");
        digita(p.DBEditPrecoUniBru, "10");
        clica(p.btnGravarItem);
        EXPECT_EQ(mensagens, QStringList{escolha});
        EXPECT_EQ(form->focusWidget(), p.btnPecasServicos);
        EXPECT_TRUE(p.painelAberto());
        // The refused item is not stored; the one stored row is the kindless item.
        EXPECT_EQ(itensGuardados(), 1);
        mensagens.clear();
        escolheNoSeletor(p.btnPecasServicos, 100);
        // Only installation 0 shows the grid.
        if (p.DBGridGrade->isVisible()) grade(0, "", "2");  // the part's sizes, where the installation keeps them
        clica(p.btnGravarItem);
        EXPECT_TRUE(mensagens.isEmpty()) << mensagens.join('|').toStdString();
        EXPECT_EQ(valor("SELECT TipoItem FROM OrcaOfii WHERE Item = 2").toString(), "Peca");
        EXPECT_DOUBLE_EQ(valor("SELECT Quantidade FROM OrcaOfii WHERE Item = 2").toDouble(), 2);

        // The earlier version's item, altered: the same refusal, and it stays as it was.
        QTest::mouseClick(p.DBGrid2->viewport(), Qt::LeftButton, {}, cellCentre(p.DBGrid2, 0, 3));
        // Row 0 of the list is item 1, the kindless one.
        ASSERT_EQ(form->tbOrcai->value("Item").toInt(), 1);
        clica(p.btnAltItem);
        digita(p.DBEditQuantidade, "3");
        clica(p.btnGravarItem);
        EXPECT_EQ(mensagens, QStringList{escolha});
        EXPECT_EQ(form->focusWidget(), p.btnPecasServicos);
        clica(p.btnCancelarItem);
        // The refused alteration is cancelled, and the stored quantity stays 1.
        EXPECT_DOUBLE_EQ(valor("SELECT Quantidade FROM OrcaOfii WHERE Item = 1").toDouble(), 1);
        clica(form->btCancelar);
    }
}

// The panel is disabled while no item is entered, and then shows none: not the item just saved
// or deleted, nor one of another document.
TEST_F(ItemsByHandTest, TheClosedPanelShowsNoItem)
{
    cabecalho("Orc", 5);
    cabecalho("Osv", 1);
    abreEditor();
    ItemsPage& p = altera(5);
    // Checks that the panel is disabled and that all eight boxes are empty; the label names the
    // moment in a failure.
    const auto vazio = [&p](const char* quando) {
        SCOPED_TRACE(quando);
        EXPECT_FALSE(p.pnItem->isEnabled());
        for (QLineEdit* e : {p.DBEditDescrProd, p.DBEditQuantidade, p.DBEditPrecoUniBru, p.DBEditValDesc,
                             p.DBEditPerDesc, p.DBEditPrecoUniLiq, p.DBEditTotalItem, p.DBEditDescrProd2})
            EXPECT_EQ(e->text(), "") << e->objectName().toStdString();
    };
    incluiPeca(100, "0,125");
    grade(0, "", "0,125");
    digita(p.DBEditPrecoUniBru, "38,9");
    clica(p.btnGravarItem);
    ASSERT_EQ(itensGuardados(), 1) << mensagens.join('|').toStdString();
    vazio("saved");
    clica(p.btnAltItem);
    EXPECT_EQ(p.DBEditDescrProd->text(), "FILTRO");
    clica(p.btnCancelarItem);
    vazio("cancelled");
    clica(p.btnAltItem);
    // Alter and save without changes, then delete: the panel has to be empty after a delete too.
    clica(p.btnGravarItem);
    clica(p.btnExcItem);
    EXPECT_EQ(itensGuardados(), 0);
    vazio("deleted");
    clicaPagina(form->TabSheet2);
    clica(form->btGravar);
    ItemsPage& outro = altera(1);
    ASSERT_EQ(form->tbOrca->value("Tipo").toString(), "Osv");
    // Another document reuses the same page object, so the emptiness must not come from a new
    // page.
    EXPECT_EQ(&outro, &p);
    vazio("another document");
}

// Changing an item's kind under "Alterar": "Peças / Serviços" picks a service for a part (or a
// part for a service) and "Gravar" stores the item under its number with the new kind, its sizes
// with it, its reservation released or taken with the balance check a part's save makes, in one
// unit; what cannot follow refuses it once, with nothing stored.
class ItemKindTest : public ItemsByHandTest {
protected:
    void SetUp() override
    {
        ItemsByHandTest::SetUp();
        // The base SetUp inserted the branch with "N"; switching it to "S" makes a part beyond the
        // free balance refused.
        banco().exec("UPDATE Filial SET BLOQSLDNEG = 'S'");
        insere("Estproma", {{"Filial", 1}, {"Cod_Reduz", 900}, {"NOME1", "MAO DE OBRA"}, {"Nivel1", "90"},
                            {"LISTA1", 40}, {"UNID_PAD", "HR"}});
        cabecalho("Osv", 1);
    }
    void guardaItem(const QString& tipoItem, int item, int codReduz, double quantidade, double preco)
    {
        // The stored total is quantity × price, as a save would leave it.
        insere("OrcaOfii", {{"Filial", 1}, {"Tipo", "Osv"}, {"NumOrca", 1}, {"TipoItem", tipoItem}, {"Item", item},
                            {"Cod_Reduz", codReduz}, {"Quantidade", quantidade}, {"PrecoUniBru", preco},
                            {"PrecoUniLiq", preco}, {"TotalItem", quantidade * preco}});
    }
    // The grid's row of the item clicked.
    void clicaItem(const QString& tipoItem, int item)
    {
        QTableView* grid = form->itens->DBGrid2;
        for (int linha = 0; linha < grid->model()->rowCount(); ++linha) {
            // Clicks each row in turn until the item dataset sits on the wanted kind and number;
            // FAIL only ends this helper.
            QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cellCentre(grid, linha, 3));
            if (form->tbOrcai->value("TipoItem").toString() == tipoItem && form->tbOrcai->value("Item").toInt() == item)
                return;
        }
        FAIL() << "no row of item " << tipoItem.toStdString() << " " << item;
    }
    // The item's row of the grid, "Alterar", the kind picked in "Peças / Serviços".
    ItemsPage& trocaTipo(const QString& tipoItem, int item, int codigo, bool servico)
    {
        abreEditor();
        ItemsPage& p = altera(1);
        clicaItem(tipoItem, item);
        clica(p.btnAltItem);
        // The servico flag is passed as is to the picker helper.
        escolheNoSeletor(p.btnPecasServicos, codigo, servico);
        return p;
    }
    QStringList itensDoDocumento()
    {
        // Each row comes back as its columns joined by "|".
        return readRows("Brixel", "SELECT TipoItem, Item, Cod_Reduz, Quantidade FROM OrcaOfii ORDER BY Item, TipoItem");
    }
    QStringList gradeGuardada()
    {
        return readRows("Brixel", "SELECT TipoItem, Item, Tamanho, Quantidade FROM GradeOS ORDER BY TipoItem, Item");
    }
};

TEST_F(ItemKindTest, APartBecomingAServiceKeepsItsNumberAndSizesAndFreesItsStock)
{
    guardaItem("Peca", 1, 100, 2, 12.5);
    insere("GradeOS", {{"Filial", 1}, {"Tipo", "Osv"}, {"NumOrca", 1}, {"TipoItem", "Peca"}, {"Item", 1},
                       {"Tamanho", "P"}, {"Quantidade", 2}});
    // Reserved 9 = 7 of other documents + the item's 2.
    banco().exec("UPDATE Estproma SET QTD_EMP1 = 9 WHERE Cod_Reduz = 100");  // 7 of others, 2 of the item
    ItemsPage& p = trocaTipo("Peca", 1, 900, true);
    EXPECT_EQ(p.DBEditDescrProd->text(), "MAO DE OBRA");
    clica(p.btnGravarItem);
    EXPECT_TRUE(mensagens.isEmpty()) << mensagens.join('|').toStdString();
    EXPECT_EQ(itensDoDocumento(), QStringList{"Serv|1|900|2"});
    EXPECT_EQ(gradeGuardada(), QStringList{"Serv|1|P|2"});
    EXPECT_DOUBLE_EQ(reservado(), 7);
    // The service keeps number 1 and its size row; 2 × 40 = 80 in labour, no parts, and the 2
    // units are released (9 − 2 = 7).
    EXPECT_EQ(totaisGuardados("Osv", 1), (QList<double>{0, 80, 80}));
    EXPECT_FALSE(p.painelAberto());
    // Cancelling the header does not undo what the item's save stored.
    clica(form->btCancelar);  // the header's cancel keeps what the item's save stored
    EXPECT_EQ(itensDoDocumento(), QStringList{"Serv|1|900|2"});
}

TEST_F(ItemKindTest, AServiceBecomingAPartIsCheckedAndReservedAsAPartsSave)
{
    guardaItem("Serv", 1, 900, 4, 40);
    ItemsPage& p = trocaTipo("Serv", 1, 100, false);
    grade(0, "", "4");
    clica(p.btnGravarItem);
    // Free 10 - 7 = 3: refused as a new part of 4 would be, nothing stored.
    EXPECT_EQ(mensagens, QStringList{"Saldo insuficiente:         3,00"});
    EXPECT_EQ(itensDoDocumento(), QStringList{"Serv|1|900|4"});
    EXPECT_DOUBLE_EQ(reservado(), 7);
    EXPECT_TRUE(p.painelAberto());
    mensagens.clear();
    digita(p.DBEditQuantidade, "3");
    QTest::keyClick(p.DBEditQuantidade, Qt::Key_Tab);
    grade(0, "", "3");
    clica(p.btnGravarItem);
    EXPECT_TRUE(mensagens.isEmpty()) << mensagens.join('|').toStdString();
    // Saved as part 1 with 3 units: its size row has an empty size, the reservation is 7 + 3 = 10,
    // and parts are 3 × 12.5 = 37.5.
    EXPECT_EQ(itensDoDocumento(), QStringList{"Peca|1|100|3"});
    EXPECT_EQ(gradeGuardada(), QStringList{"Peca|1||3"});
    EXPECT_DOUBLE_EQ(reservado(), 10);
    EXPECT_EQ(totaisGuardados("Osv", 1), (QList<double>{37.5, 0, 37.5}));
}

// A service with labour entries cannot become a part (only a service has them), and a kind whose
// number another item of that kind already holds (two workstations adding at once) is refused by
// the database: each is said once, and the item, its sizes, labour and stock stay as stored.
TEST_F(ItemKindTest, AKindThatCannotCarryItsRowsOrMeetsAStoredItemIsRefusedOnce)
{
    guardaItem("Serv", 1, 900, 1, 40);
    insere("OperMeca", {{"Filial", 1}, {"NumOS", 1}, {"TipoItem", "Serv"}, {"Item", 1}, {"Seq", 1}});
    guardaItem("Peca", 2, 100, 1, 12.5);
    guardaItem("Serv", 2, 900, 1, 40);
    // 7 of other documents + 1 of part 2.
    banco().exec("UPDATE Estproma SET QTD_EMP1 = 8 WHERE Cod_Reduz = 100");
    ItemsPage& p = trocaTipo("Serv", 1, 100, false);
    grade(0, "", "1");
    clica(p.btnGravarItem);
    // The service with a labour entry cannot become a part, and the panel stays open.
    EXPECT_EQ(mensagens, QStringList{"Este serviço tem horas de técnicos lançadas em \"Serviços p/Técnico\", que só "
                                     "um serviço tem, e por isso não passa a peça. Nada foi gravado: exclua antes "
                                     "esses lançamentos, ou inclua a peça como um item novo."});
    EXPECT_TRUE(p.painelAberto());
    clica(p.btnCancelarItem);

    mensagens.clear();
    clicaItem("Peca", 2);
    clica(p.btnAltItem);
    escolheNoSeletor(p.btnPecasServicos, 900, true);
    clica(p.btnGravarItem);
    // Part 2 turned into a service meets the stored service 2, and the database's key violation is
    // reported with the note that nothing changed.
    EXPECT_EQ(mensagens, QStringList{db::kKeyViolation + "\nNada foi gravado: o item e os totais do documento ficaram "
                                                         "como estavam."});
    clica(p.btnCancelarItem);
    // All three items, the labour entry and the reservation of 8 are as stored before.
    EXPECT_EQ(itensDoDocumento(), QStringList({"Serv|1|900|1", "Peca|2|100|1", "Serv|2|900|1"}));
    EXPECT_EQ(conta("SELECT COUNT(*) FROM OperMeca WHERE TipoItem = 'Serv' AND Item = 1"), 1);
    EXPECT_DOUBLE_EQ(reservado(), 8);
}

}  // namespace
}  // namespace plexon::test
