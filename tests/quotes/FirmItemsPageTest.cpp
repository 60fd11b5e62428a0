// The firm editor's items: net prices, document totals posted with every item save, the
// reservation of a service order's parts (moved only by the save), the labour entries of a
// deleted service and the editor's own types that touch no stock.
#include "FirmFixture.h"
#include "core/PrintedTotals.h"
#include "platform/db/Errors.h"
#include "quotes/ItemPricing.h"
#include "support/Rows.h"

#include <QProcess>
#include <QTest>

namespace plexon::test {
namespace {

// Drives the firm editor's items page through the fixture's form. The helpers put the editor in
// alteration on one document, fill an item as the picker would, put the item grid's cursor on a
// line, and read single stored columns of OrcaOfii.
class FirmItemsPageTest : public FirmFixture {
protected:
    // Opens the document for alteration on the closing page.
    void altera(const QString& tipo, int codigo)
    {
        abre();
        posiciona(codigo);
        // posiciona takes only the number, so this checks that the row it landed on has the
        // expected type. A failed ASSERT here returns from the helper only, and the calling test
        // keeps running.
        ASSERT_EQ(form->qrOrc->fieldByName("Tipo").asString(), tipo);
        form->BtnAlterar->click();
        // Every test that calls this relies on mode "A", in which item saves post the header's
        // totals while the document stays open.
        ASSERT_EQ(form->ModoDocumento, "A");
    }
    // What the picker writes into the item being entered.
    void escolhe(const QString& tipoItem, int codReduz, double preco)
    {
        // Sets the picked values straight on the item dataset, skipping the picker dialog. The
        // quantity and the boxes on the panel are still typed separately by each caller.
        form->tbOrcai->setValue("TipoItem", tipoItem);
        form->tbOrcai->setValue("Cod_Reduz", codReduz);
        form->tbOrcai->setValue("PrecoUniBru", preco);
    }
    // The grid on the item with this number.
    void naLinha(int numero)
    {
        auto& t = *form->tbOrcai;
        // This linear scan leaves the dataset's cursor on the matching row, and the AlterarClick,
        // ExcluirClick or BtnAltItem that follow act on that row.
        for (t.first(); !t.eof(); t.next())
            if (t.value("Item").toInt() == numero) return;
        // On a miss the cursor is left at eof. FAIL returns from this helper only, so the test
        // goes on against no row.
        FAIL() << "item " << numero << " not in the grid";
    }
    // Reads one column of a stored item of branch 1. A column name cannot be a bound parameter, so
    // it is spliced in with arg, while type, number and item are bound. A NULL value reads as 0.
    double campoItem(const char* campo, const QString& tipo, int numero, int item)
    {
        return valor(
                   QStringLiteral("SELECT %1 FROM OrcaOfii WHERE Filial = 1 AND Tipo = ? AND NumOrca = ? AND Item = ?")
                       .arg(QLatin1String(campo)),
                   {tipo, numero, item})
            .toDouble();
    }
};

TEST_F(FirmItemsPageTest, APercentDiscountWinsOverTheValueDiscountWhichKeepsItsValue)
{
    struct Caso {
        const char* bruto;
        const char* valDesc;
        const char* perDesc;
        double liquido;
        double valDescGuardado;
    };
    // Case one is 12.35 less 10 %, which gives 11.115; the typed R$ 2 is ignored for the price but
    // still stored. Case two has 0 %, so the R$ 2 applies and gives 12.35 − 2 = 10.35.
    const QList<Caso> casos{{"12.35", "2", "10", 11.115, 2}, {"12.35", "2", "0", 10.35, 2}};
    documento("Con", 1);
    altera("Con", 1);
    int numero = 0;
    for (const Caso& c : casos) {
        itens().IncluirClick();
        escolhe("Serv", 9, 0);
        itens().EdQuantidade->setText("1");
        // The text is formatted in the current locale, so the edit box parses it with the decimal
        // separator it expects.
        itens().EdPrecoUniBru->setText(QLocale().toString(QString(c.bruto).toDouble()));
        itens().EdValDesc->setText(c.valDesc);
        itens().EdPerDesc->setText(c.perDesc);
        // Computes the net price into the item row before the save, so the on-screen value can be
        // checked apart from the stored one.
        itens().CalculaPrecoLiq();
        EXPECT_DOUBLE_EQ(form->tbOrcai->value("PrecoUniLiq").toDouble(), c.liquido);
        itens().GravarClick();
        // The document starts empty, so the n-th Incluir stores item n.
        ++numero;
        EXPECT_DOUBLE_EQ(campoItem("PrecoUniLiq", "Con", 1, numero), c.liquido);
        // The quantity is 1, so the line total equals the net price.
        EXPECT_DOUBLE_EQ(campoItem("TotalItem", "Con", 1, numero), c.liquido);
        EXPECT_DOUBLE_EQ(campoItem("ValDesc", "Con", 1, numero), c.valDescGuardado);
    }
}

TEST_F(FirmItemsPageTest, EachItemSavePostsTheTotalsWithTheHeaderRoundedToCents)
{
    documento("Con", 1, {{"ValorFranquia", 0}});
    // Item 1 is a part with quantity 1 and price 60.0025.
    item("Con", 1, 1, "Peca", 20, 1, 60.0025);
    produto(20, 0);
    altera("Con", 1);
    itens().IncluirClick();
    // The new item takes the number after the highest existing one.
    EXPECT_EQ(form->tbOrcai->value("Item").toInt(), 2);
    // While an item is entered, the entry page is shown and the grid is disabled so the cursor
    // cannot leave the row.
    EXPECT_EQ(itens().PcItens->currentWidget(), itens().TsCadastraItens);
    EXPECT_FALSE(itens().DBGridItens->isEnabled());
    escolhe("Serv", 9, 40.0025);
    itens().EdQuantidade->setText("1");
    itens().GravarClick();
    EXPECT_TRUE(mensagens.isEmpty()) << mensagens.join('|').toStdString();
    EXPECT_EQ(itens().PcItens->currentWidget(), itens().TsConsultaItens);
    EXPECT_TRUE(itens().DBGridItens->isEnabled());
    // 60.0025 + 40.0025 = 100.005, and the header stores it rounded half up to cents.
    EXPECT_EQ(cabecalho("ValorTotal", "Con", 1), "100.01");    // 100.005 in all
    EXPECT_EQ(form->tbOrca->state(), db::DatasetState::Edit);  // the header stays open
    // A "Con" document reserves nothing; compare the "Osv" tests below.
    EXPECT_EQ(reservado(20), 0);
}

// The item grid shows what a line was computed from: its quantity and net price with every
// decimal they have, so that quantity times net price is the line's total.
TEST_F(FirmItemsPageTest, TheGridShowsTheQuantityAndPricesALineWasComputedFrom)
{
    // Held for the whole test so the grid formats numbers with comma decimals.
    const LocaleBrasileiro brasil;
    documento("Con", 1);
    // The row is inserted directly, so the grid shows the stored values as they are: 2.375 ×
    // 38.475 = 91.378125, stored as 91.3781.
    insere("OrcaOfii", {{"Filial", 1},
                        {"Tipo", "Con"},
                        {"NumOrca", 1},
                        {"Item", 1},
                        {"TipoItem", "Peca"},
                        {"Cod_Reduz", 20},
                        {"Quantidade", 2.375},
                        {"PrecoUniBru", 40.5},
                        {"PerDesc", 5.0},
                        {"PrecoUniLiq", 38.475},
                        {"TotalItem", 91.3781}});
    altera("Con", 1);
    const QAbstractItemModel& grade = *itens().DBGridItens->model();
    QStringList linha;
    // Columns before 4 are not checked here. The loop collects the rest of the first row as the
    // user sees it.
    for (int c = 4; c < grade.columnCount(); ++c) linha << grade.index(0, c).data().toString();
    // Quantidade, Preço Un.Br., Desc. R$, Desc. %, Preco Un.Liq, Total.
    EXPECT_EQ(linha, QStringList({"2,375", "40,50", "", "5,00", "38,475", "91,38"}));
}

// A line's total shows with the cents the papers print (halves up, the stored value read as its
// decimal figure): amounts a double holds just below their half cent.
TEST_F(FirmItemsPageTest, TheGridShowsTheCentsThePapersPrint)
{
    const LocaleBrasileiro brasil;
    const struct {
        double quantidade, liquido;
        const char* total;
    } casos[] = {{1, 0.015, "0,02"}, {1.5, 7.27, "10,91"}, {1, 2.675, "2,68"}, {1, 1.005, "1,01"}};
    documento("Con", 1);
    int item = 0;
    for (const auto& c : casos)
        insere("OrcaOfii", {{"Filial", 1},
                            {"Tipo", "Con"},
                            {"NumOrca", 1},
                            {"Item", ++item},
                            {"TipoItem", "Peca"},
                            {"Quantidade", c.quantidade},
                            {"PrecoUniBru", c.liquido},
                            {"PrecoUniLiq", c.liquido},
                            {"TotalItem", c.quantidade * c.liquido}});
    altera("Con", 1);
    const QAbstractItemModel& grade = *itens().DBGridItens->model();
    // Stopping here keeps casos[r] below in range if the grid lists a different number of rows.
    ASSERT_EQ(grade.rowCount(), int(std::size(casos)));
    for (int r = 0; r < grade.rowCount(); ++r) {
        const auto& c = casos[r];
        // The last grid column is the line's total.
        const QString total = grade.index(r, grade.columnCount() - 1).data().toString();
        EXPECT_EQ(total, QLatin1String(c.total)) << r;
        // Ties the grid to the printed figure: both must give the same cents from the same
        // quantity and net price.
        EXPECT_EQ(total, core::printedLineValue(core::Currency::fromDouble(c.quantidade),
                                                core::Currency::fromDouble(c.liquido))
                             .toString(2))
            << r;
    }
}

// A part picked for an item brings its price and, at once, the item's total with the quantity and
// discount typed before; "Gravar" stores what the panel showed.
TEST_F(FirmItemsPageTest, APickedPartPricesTheItemAtOnce)
{
    const LocaleBrasileiro brasil;
    // Part 20 has a list price of 12.5. The picker brings it into the item.
    insere("Estproma", {{"Filial", 1}, {"Cod_Reduz", 20}, {"NOME1", "CORREIA"}, {"LISTA1", 12.5}, {"QTD_FIS", 100}});
    documento("Con", 1);
    altera("Con", 1);
    // The page is driven by simulated clicks and typing, which act on the active window.
    QApplication::setActiveWindow(form);
    quotes::FirmItemsPage& p = itens();
    clica(p.BtnIncItem);
    digita(p.EdQuantidade, "3");
    // The quantity and discount are typed before the part is chosen: 12.5 less 10 % is 11.25, and
    // × 3 is 33.75.
    digita(p.EdPerDesc, "10");
    escolheNoSeletor(p.BtnPecasServicos, 20);
    EXPECT_EQ(p.EdTotalItem->text(), "33,75");
    clica(p.BtnGravarItem);
    EXPECT_DOUBLE_EQ(campoItem("PrecoUniLiq", "Con", 1, 1), 11.25);
    // The stored figures must equal what the panel showed before Gravar.
    EXPECT_DOUBLE_EQ(campoItem("TotalItem", "Con", 1, 1), 33.75);
}

TEST_F(FirmItemsPageTest, ItemsStoredBeforeTheEditorOpenedAreListed)
{
    // The editor's tables open on another document first, as in a program just started.
    documento("Con", 2);
    documento("Osv", 1);
    item("Osv", 1, 1, "Peca", 20, 3, 10);
    item("Osv", 1, 2, "Serv", 21, 1, 50);
    altera("Osv", 1);
    // Both items stored before opening appear, though the tables first opened on document Con 2.
    EXPECT_EQ(itens().DBGridItens->model()->rowCount(), 2);
}

TEST_F(FirmItemsPageTest, AlteringAServiceOrderPartFrom3To5ReservesTwoMoreAndCancelChangesNothing)
{
    // Part 20 starts with 3 reserved, matching the stored item's quantity.
    produto(20, 3);
    documento("Osv", 1);
    item("Osv", 1, 1, "Peca", 20, 3, 10);
    altera("Osv", 1);
    naLinha(1);
    itens().AlterarClick();
    EXPECT_EQ(itens().ModoItem, "A");
    EXPECT_EQ(reservado(20), 3);  // nothing released while the item is being changed
    itens().EdQuantidade->setText("5");
    itens().GravarClick();
    // Only the save moves the reservation, and by the difference, so 3 becomes 5.
    EXPECT_EQ(reservado(20), 5);
    EXPECT_EQ(campoItem("Quantidade", "Osv", 1, 1), 5);
    // 5 × 10 = 50.
    EXPECT_EQ(cabecalho("ValorPecas", "Osv", 1), "50");

    naLinha(1);
    itens().AlterarClick();
    itens().EdQuantidade->setText("9");
    // Cancel discards the typed 9: neither the stored quantity nor the reservation moves from 5.
    itens().CancelarClick();
    EXPECT_EQ(reservado(20), 5);
    EXPECT_EQ(campoItem("Quantidade", "Osv", 1, 1), 5);
}

// A service picked for a part under "Alterar" (and a part for a service) keeps the item's number
// and moves its reservation with the save; a service with labour entries stays one, said once.
TEST_F(FirmItemsPageTest, AnItemsKindChangedUnderAlterarMovesWithItsReservation)
{
    produto(20, 3);
    // With a list price of 10, turning item 1 back into part 20 below prices it as it was.
    banco().exec("UPDATE Estproma SET LISTA1 = 10 WHERE Cod_Reduz = 20");
    insere("Estproma", {{"Filial", 1}, {"Cod_Reduz", 21}, {"NOME1", "REGULAGEM"}, {"Nivel1", "90"}, {"LISTA1", 50}});
    documento("Osv", 1);
    item("Osv", 1, 1, "Peca", 20, 3, 10);
    item("Osv", 1, 2, "Serv", 21, 1, 50);
    insere("OperMeca", {{"Filial", 1}, {"NumOS", 1}, {"TipoItem", "Serv"}, {"Item", 2}, {"Seq", 1}});
    // Sizes typed where another installation keeps them: this editor shows none, they go along.
    insere("GradeOS", {{"Filial", 1}, {"Tipo", "Osv"}, {"NumOrca", 1}, {"TipoItem", "Peca"}, {"Item", 1},
                       {"Tamanho", "G"}, {"Quantidade", 3}});
    // Expected state after each save is read back from the database through the two lambdas below.
    // Each row comes as its columns joined by "|".
    altera("Osv", 1);
    QApplication::setActiveWindow(form);
    quotes::FirmItemsPage& p = itens();
    const auto tamanhos = [] { return readRows("Brixel", "SELECT TipoItem, Item, Tamanho FROM GradeOS"); };
    const auto itensGuardados = [this] {
        return readRows("Brixel", "SELECT TipoItem, Item, Cod_Reduz, Quantidade FROM OrcaOfii ORDER BY Item");
    };
    naLinha(1);
    clica(p.BtnAltItem);
    // Turns item 1 from part 20 into service 21.
    escolheNoSeletor(p.BtnPecasServicos, 21, true);
    clica(p.BtnGravarItem);
    EXPECT_TRUE(mensagens.isEmpty()) << mensagens.join('|').toStdString();
    // Item 1 keeps its number and quantity 3. Only its kind and code change.
    EXPECT_EQ(itensGuardados(), QStringList({"Serv|1|21|3", "Serv|2|21|1"}));
    // The size row follows the item's new kind, so it is not lost.
    EXPECT_EQ(tamanhos(), QStringList{"Serv|1|G"});
    // A part that became a service releases its reservation.
    EXPECT_EQ(reservado(20), 0);
    // 3 × 50 + 1 × 50 = 200 of labour.
    EXPECT_EQ(cabecalho("ValorMO", "Osv", 1), "200");

    naLinha(1);
    clica(p.BtnAltItem);
    escolheNoSeletor(p.BtnPecasServicos, 20);
    clica(p.BtnGravarItem);
    EXPECT_EQ(itensGuardados(), QStringList({"Peca|1|20|3", "Serv|2|21|1"}));
    EXPECT_EQ(tamanhos(), QStringList{"Peca|1|G"});
    // Back as a part, item 1 reserves its 3 again.
    EXPECT_EQ(reservado(20), 3);

    // Item 2 has a labour entry in OperMeca, so turning it into a part is refused.
    naLinha(2);
    clica(p.BtnAltItem);
    escolheNoSeletor(p.BtnPecasServicos, 20);
    clica(p.BtnGravarItem);
    EXPECT_EQ(mensagens, QStringList{"Este serviço tem horas de técnicos lançadas em \"Serviços p/Técnico\", que só "
                                     "um serviço tem, e por isso não passa a peça. Nada foi gravado: exclua antes "
                                     "esses lançamentos, ou inclua a peça como um item novo."});
    // After the refusal, cancelling leaves items, reservation and labour entry as they were.
    clica(p.BtnCancelarItem);
    EXPECT_EQ(itensGuardados(), QStringList({"Peca|1|20|3", "Serv|2|21|1"}));
    EXPECT_EQ(reservado(20), 3);
    EXPECT_EQ(conta("SELECT COUNT(*) FROM OperMeca WHERE TipoItem = 'Serv' AND Item = 2"), 1);
}

TEST_F(FirmItemsPageTest, DeletingAServiceItemRemovesItsLabourEntriesAndStoresTheTotals)
{
    // 70 is the sum of the two services below, 50 + 20.
    documento("Osv", 1, {{"ValorTotal", 70}});
    item("Osv", 1, 1, "Serv", 9, 1, 50);
    item("Osv", 1, 2, "Serv", 9, 1, 20);
    // Item 1 gets two labour entries and item 2 gets one. Only item 1's must go with its deletion.
    for (int seq : {1, 2})
        insere("OperMeca", {{"Filial", 1}, {"NumOS", 1}, {"TipoItem", "Serv"}, {"Item", 1}, {"Seq", seq}});
    insere("OperMeca", {{"Filial", 1}, {"NumOS", 1}, {"TipoItem", "Serv"}, {"Item", 2}, {"Seq", 1}});
    altera("Osv", 1);
    naLinha(1);
    itens().ExcluirClick();
    // The only message is the confirmation. The fixture's answer lets the deletion go ahead.
    EXPECT_EQ(mensagens, QStringList{"Confirma exclusão do registro ?"});
    EXPECT_EQ(conta("SELECT COUNT(*) FROM OrcaOfii"), 1);
    EXPECT_EQ(conta("SELECT COUNT(*) FROM OperMeca WHERE Item = 1"), 0);
    EXPECT_EQ(conta("SELECT COUNT(*) FROM OperMeca WHERE Item = 2"), 1);
    EXPECT_EQ(cabecalho("ValorTotal", "Osv", 1), "20");
    // The open header dataset carries the new total as well as the stored row.
    EXPECT_DOUBLE_EQ(form->tbOrca->value("ValorTotal").toDouble(), 20);

    // Cancelling the document afterwards leaves the stored totals right.
    form->BtnCancelar->click();
    EXPECT_EQ(cabecalho("ValorTotal", "Osv", 1), "20");
}

TEST_F(FirmItemsPageTest, APartOfThisEditorsOwnTypesTouchesNoStock)
{
    // 4 reserved beforehand. A "Con" part must leave it at 4 through both the save and the delete.
    produto(20, 4);
    documento("Con", 1);
    altera("Con", 1);
    itens().IncluirClick();
    escolhe("Peca", 20, 10);
    itens().EdQuantidade->setText("3");
    itens().GravarClick();
    EXPECT_EQ(conta("SELECT COUNT(*) FROM OrcaOfii WHERE Tipo = 'Con'"), 1);
    EXPECT_EQ(reservado(20), 4);
    naLinha(1);
    itens().ExcluirClick();
    EXPECT_EQ(conta("SELECT COUNT(*) FROM OrcaOfii"), 0);
    EXPECT_EQ(reservado(20), 4);
}

TEST_F(FirmItemsPageTest, AHeaderThatCannotBePostedUndoesTheWholeItemSave)
{
    produto(20, 3);
    documento("Osv", 1);
    item("Osv", 1, 1, "Peca", 20, 3, 10);
    altera("Osv", 1);
    naLinha(1);
    itens().AlterarClick();
    itens().EdQuantidade->setText("5");
    // Makes every post of the header fail, so the item save must roll back everything it wrote.
    form->tbOrca->beforePost = [](db::Dataset&) { throw db::DbError(QStringLiteral("disco cheio")); };
    itens().BtnGravarItem->click();
    EXPECT_EQ(mensagens, QStringList{"disco cheio"});
    EXPECT_EQ(reservado(20), 3);
    EXPECT_EQ(campoItem("Quantidade", "Osv", 1, 1), 3);
    // The header row never had ValorPecas, so an empty value shows the total was not written.
    EXPECT_EQ(cabecalho("ValorPecas", "Osv", 1), "");
    // After the failure the item and the header stay in edit, so the user can retry without typing
    // again.
    EXPECT_EQ(itens().ModoItem, "A");  // the item stays open with what was typed
    EXPECT_EQ(form->tbOrcai->state(), db::DatasetState::Edit);
    EXPECT_EQ(form->tbOrcai->value("Quantidade").toDouble(), 5);
    EXPECT_EQ(form->tbOrca->state(), db::DatasetState::Edit);

    // With the hook removed, the same click retries with the values still typed.
    form->tbOrca->beforePost = {};
    itens().BtnGravarItem->click();
    // mensagens is not cleared, so a size of 1 means the retry added no message.
    EXPECT_EQ(mensagens.size(), 1) << mensagens.join('|').toStdString();
    EXPECT_EQ(reservado(20), 5);
    EXPECT_EQ(campoItem("Quantidade", "Osv", 1, 1), 5);
    EXPECT_EQ(cabecalho("ValorPecas", "Osv", 1), "50");
}

TEST_F(FirmItemsPageTest, EnterInTheItemGridMovesToTheNextColumnAndWraps)
{
    documento("Con", 1);
    item("Con", 1, 1, "Serv", 9, 1, 10);
    altera("Con", 1);
    QTableView* grade = itens().DBGridItens;
    const int ultima = grade->model()->columnCount() - 1;
    // Starts on the column before the last, so two Enters cover one plain move and the wrap.
    grade->setCurrentIndex(grade->model()->index(0, ultima - 1));
    QTest::keyClick(grade, Qt::Key_Return);
    EXPECT_EQ(grade->currentIndex().column(), ultima);
    QTest::keyClick(grade, Qt::Key_Return);
    // The grid has a single row, so wrapping stays on row 0 and returns to the first column.
    EXPECT_EQ(grade->currentIndex().column(), 0);
    EXPECT_EQ(grade->currentIndex().row(), 0);
}

TEST_F(FirmItemsPageTest, AnItemIsSavedOnlyWithAPartOrServiceChosen)
{
    // An "Ins" document with no item at all.
    documento("Ins", 1);
    altera("Ins", 1);
    itens().IncluirClick();
    itens().EdQuantidade->setText("1");
    itens().GravarClick();
    EXPECT_EQ(mensagens, QStringList{"Escolha a peça ou o serviço do item (Peças / Serviços)."});
    // The refusal leaves the item in insert mode with the quantity typed.
    EXPECT_EQ(itens().ModoItem, "I");
    EXPECT_EQ(conta("SELECT COUNT(*) FROM OrcaOfii"), 0);
    itens().CancelarClick();
    EXPECT_EQ(itens().PcItens->currentWidget(), itens().TsConsultaItens);
}

TEST_F(FirmItemsPageTest, AHeaderSaveRefusedKeepsTheItemBeingEntered)
{
    documento("Con", 1);
    altera("Con", 1);
    itens().IncluirClick();
    escolhe("Serv", 9, 10);
    // Emptying this header field makes the header's Gravar refuse with one message.
    form->EdModelo->clear();
    form->BtnGravar->click();
    ASSERT_EQ(mensagens.size(), 1);
    EXPECT_EQ(itens().ModoItem, "I");
    // The refused header save does not post or discard the item being entered.
    EXPECT_EQ(form->tbOrcai->state(), db::DatasetState::Insert);
}

TEST_F(FirmItemsPageTest, BadNumbersAreRefusedNamingTheirBoxAndAPartWithoutPriceIsAsked)
{
    const struct {
        // A pointer to a member, so each case can name the box to type into and the box that must
        // get focus.
        QLineEdit* quotes::FirmItemsPage::*caixa;
        const char* texto;
        const char* mensagem;
    } casos[] = {
        {&quotes::FirmItemsPage::EdPerDesc, "150", "O Desconto % não pode passar de 100."},
        {&quotes::FirmItemsPage::EdValDesc, "12,51", "O Desconto R$ não pode passar do Preço Un.Bruto."},
        {&quotes::FirmItemsPage::EdQuantidade, "-2", "A Quantidade do item não pode ser negativa."},
        {&quotes::FirmItemsPage::EdQuantidade, "", "Informe a Quantidade do item."},
        {&quotes::FirmItemsPage::EdPrecoUniBru, "-1", "O Preço Un.Bruto não pode ser negativo."},
    };
    const LocaleBrasileiro brasil;
    // A price of 0 from the picker sets up the confirmation case after the loop.
    produto(20, 0);  // no list price: the picker brings 0
    documento("Osv", 1);
    altera("Osv", 1);
    QApplication::setActiveWindow(form);
    quotes::FirmItemsPage& p = itens();
    for (const auto& c : casos) {
        SCOPED_TRACE(c.mensagem);
        mensagens.clear();
        clica(p.BtnIncItem);
        escolheNoSeletor(p.BtnPecasServicos, 20);
        digita(p.EdQuantidade, "2");
        digita(p.EdPrecoUniBru, "12,50");
        // Typed last, so this box overrides the valid value already in it for the checks on
        // quantity and price.
        digita(p.*c.caixa, QString::fromUtf8(c.texto));
        clica(p.BtnGravarItem);
        EXPECT_EQ(mensagens, QStringList{QString::fromUtf8(c.mensagem)});
        EXPECT_EQ(form->focusWidget(), p.*c.caixa);
        // The item must stay open after each refusal. The cancel at the end of the loop clears it
        // for the next case.
        EXPECT_TRUE(p.itemAberto());
        EXPECT_EQ(conta("SELECT COUNT(*) FROM OrcaOfii"), 0);
        EXPECT_DOUBLE_EQ(reservado(20), 0);
        clica(p.BtnCancelarItem);
    }

    // The part as picked, without a price: asked, and saved only on Yes.
    mensagens.clear();
    clica(p.BtnIncItem);
    escolheNoSeletor(p.BtnPecasServicos, 20);
    digita(p.EdQuantidade, "2");
    // Answers No to the zero-price question. The save then stops, and focus goes to the price box.
    resposta = [](const ui::MessageRequest&) { return ui::No; };
    clica(p.BtnGravarItem);
    EXPECT_EQ(mensagens, QStringList{quotes::kConfirmaPrecoZero});
    EXPECT_EQ(form->focusWidget(), p.EdPrecoUniBru);
    EXPECT_EQ(conta("SELECT COUNT(*) FROM OrcaOfii"), 0);
    resposta = {};
    // With the answer handler cleared, the same click stores the item. Being an "Osv" part, it
    // reserves its 2.
    clica(p.BtnGravarItem);
    EXPECT_EQ(conta("SELECT COUNT(*) FROM OrcaOfii"), 1);
    EXPECT_DOUBLE_EQ(reservado(20), 2);
}

// An item being entered belongs to the document: the header's "Gravar" and "Encerrar OS" wait
// for it, naming it, and save once the item is saved.
TEST_F(FirmItemsPageTest, TheHeadersSaveAndClosingWaitForTheItemBeingEntered)
{
    documento("Con", 1);
    altera("Con", 1);
    QApplication::setActiveWindow(form);
    // Items are entered on the closing page, which opens first as in altera.
    clicaAba(form->PageControl1, form->TsEncerramento);
    clica(itens().BtnIncItem);
    escolhe("Serv", 9, 10);
    digita(itens().EdQuantidade, "2");
    // Header text is typed too, so a header save that went through would have something to store.
    QTest::keyClicks(form->MmServExec, "TROCA DO REATOR");
    for (QWidget* pagina : {form->TsAbertura, form->TsEncerramento}) {
        SCOPED_TRACE(pagina->objectName().toStdString());
        mensagens.clear();
        // Each header button is pressed from its own page. Both must bring the user back to the
        // item on the closing page.
        clicaAba(form->PageControl1, pagina);
        clica(pagina == form->TsAbertura ? form->BtnGravar : form->BtnEncerrar);
        EXPECT_EQ(mensagens, QStringList{"Grave ou cancele antes a edição aberta em \"Itens\"."});
        EXPECT_EQ(form->PageControl1->currentWidget(), form->TsEncerramento);
        EXPECT_EQ(form->focusWidget(), itens().EdQuantidade);
        EXPECT_EQ(itens().ModoItem, "I");
        EXPECT_EQ(form->ModoDocumento, "A");
        EXPECT_EQ(conta("SELECT COUNT(*) FROM OrcaOfii"), 0);
        // The document is neither saved nor closed while the item is open.
        EXPECT_EQ(cabecalho("Situacao", "Con", 1), "A");
    }
    clica(itens().BtnGravarItem);
    EXPECT_EQ(conta("SELECT COUNT(*) FROM OrcaOfii"), 1);
    clicaAba(form->PageControl1, form->TsAbertura);
    clica(form->BtnGravar);
    EXPECT_EQ(form->ModoDocumento, "");
    // 2 × 10: the header's Gravar, after the item save, keeps the stored item.
    EXPECT_DOUBLE_EQ(campoItem("TotalItem", "Con", 1, 1), 20);
}

// A workstation killed in "Incluir" after an item's "Gravar", which posts the header with its
// totals: the work order stays provisional and held while it lives (the next "Incluir" takes the
// next number); once it is gone the editor's opening sweeps it with its item, no mark stays, and
// its number is given again.
TEST_F(FirmItemsPageTest, AWorkOrderOfAWorkstationKilledAfterAnItemsGravarIsSweptWithItsItem)
{
    insere("Estproma", {{"Filial", 1}, {"Cod_Reduz", 20}, {"NOME1", "CORREIA"}, {"LISTA1", 12.5}, {"QTD_FIS", 100}});
    documento("Con", 1);
    QProcess outra;
    // The worker opens the editor in "Incluir" on the same database, adds part 20 with quantity 2,
    // saves the item and keeps running.
    outra.start(QStringLiteral(QUOTE_WORKER_PATH), {"abandonfirm", db::aliases::resolve("Brixel"), "20"});
    ASSERT_TRUE(outra.waitForReadyRead(60000)) << outra.readAllStandardError().toStdString();
    // The worker prints the number it took, 2, since Con 1 exists.
    ASSERT_EQ(outra.readAllStandardOutput().trimmed(), "2") << outra.readAllStandardError().toStdString();
    EXPECT_EQ(readRows("Brixel", "SELECT NumOrca, Item, Cod_Reduz, Quantidade FROM OrcaOfii"), QStringList{"2|1|20|2"});
    // 2 × 12.5 = 25.
    EXPECT_DOUBLE_EQ(valor("SELECT ValorTotal FROM OrcaOfic WHERE Codigo = 2").toDouble(), 25)
        << "the item's save posted the header";
    EXPECT_EQ(readRows("Brixel", "SELECT Kind, RowKey FROM ProvisionalMark"), QStringList{"ORCAOFIC|[1,\"Con\",2]"});
    abre();
    clica(form->BtnIncluir);
    // While the worker lives, number 2 stays held, so a new document takes 3.
    EXPECT_EQ(form->EdNumero->text(), "3") << "its number is its own while it lives";
    clica(form->BtnCancelar);
    // The editor is destroyed, so the next abre() opens it afresh, and the sweep runs on that
    // opening.
    delete form.data();

    // Kills the worker so that document Con 2 no longer has a live holder.
    ASSERT_TRUE(killHolder(outra, "Brixel", "OrcaOfic", {1, "Con", 2}));
    abre();
    EXPECT_EQ(readRows("Brixel", "SELECT Tipo, Codigo FROM OrcaOfic"), QStringList{"Con|1"});
    EXPECT_EQ(conta("SELECT COUNT(*) FROM OrcaOfii"), 0);
    EXPECT_EQ(conta("SELECT COUNT(*) FROM ProvisionalMark"), 0);
    clica(form->BtnIncluir);
    // With the abandoned document swept, number 2 is handed out again.
    EXPECT_EQ(form->EdNumero->text(), "2");
    clica(form->BtnCancelar);
    EXPECT_TRUE(mensagens.isEmpty()) << mensagens.join('|').toStdString();
}

}  // namespace
}  // namespace plexon::test
