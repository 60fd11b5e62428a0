// The price worksheet of the product register ("Preços"): the net cost chain, the margin
// prices by row and by column, the retail and wholesale prices written as lists 1 and 2 of the
// row's product, the searches, and the rows of products other than the register's own.
#include "ProductFixture.h"
#include "support/BoundBoxes.h"
#include "support/PageTabs.h"
#include "products/PriceSheet.h"
#include "products/ProductPageRules.h"
#include "foundation/RegisterForm.h"
#include "platform/db/Errors.h"
#include "support/RefusedWrites.h"

#include <QApplication>
#include <QProcess>
#include <QTabWidget>
#include <QTest>
#include <string>
#include <vector>

namespace plexon::test {
namespace {

using products::FoCadProduto;
using products::PriceSheet;

// Fixture for the worksheet. SetUp sets installation 132, wholesale index 1 at 0.9 and all seven
// margin factors at 1. It also stores worksheet rows for products 102 and 103, each with net cost
// 10.01 and a margin-2 price of 7.
class PriceSheetTest : public ProductFixture {
protected:
    void SetUp() override
    {
        ProductFixture::SetUp();
        // Tests that need another installation set it before opening the register, as this one
        // does.
        core::contexto().NumeroClienteInstalacao = 132;
        insertRow("Brixel", "Indices", {{"Codigo", 1}, {"Indice", 0.9}});
        QVariantMap fatores;
        for (int n = 1; n <= 7; ++n) fatores.insert("Margem" + QString::number(n), 1.0);
        insertRow("Brixel", "Margens", fatores);
        for (int codigo : {102, 103})
            insertRow("Brixel", "Precos", {{"Filial", 1}, {"Cod_Reduz", codigo}, {"Descricao", "P" + QString::number(codigo)},
                                           {"PrecoCompraLiq", 10.01}, {"Margem2", 7.0}});
    }
    // Dereferences the register's worksheet, so it may be used only after abre or mostra has
    // opened the register.
    PriceSheet& planilha() { return *FoCadProduto->PlanilhaPrecos; }
    // The register on the product, in "Alterar" (or "Consultar"), with "Preços" shown.
    void mostra(int codigo, bool alterando = true)
    {
        abre();
        ASSERT_TRUE(FoCadProduto->TEstProma->locate(QStringList{"Filial", "Cod_Reduz"}, QVariantList{1, codigo}));
        clica(alterando ? "BotaoAlterar" : "BotaoConsultar");
        // The page is turned by code, not by a click on its tab; tests that need the tab's own
        // click use clickTab instead.
        FoCadProduto->PageControl1->setCurrentWidget(FoCadProduto->TsPrecos);
    }
    void vaiPara(int codigo)
    {
        // The worksheet's table is searched by branch and code, and the code is streamed so a
        // failed locate names the product.
        ASSERT_TRUE(planilha().tbPrecos->locate(QStringList{"Filial", "Cod_Reduz"}, QVariantList{1, codigo})) << codigo;
    }
    // A number as the user types it.
    static QString dec(const char* texto) { return QString(texto).replace('.', QLocale().decimalPoint()); }
    // Types the text into margin box n (1 to 7, index n − 1) and leaves the box with Tab. The
    // window is made active first because focus and the Tab reach the box only in the active
    // window. Leaving the box is what the tests rely on to apply the factor.
    void fator(int n, const QString& texto)
    {
        QApplication::setActiveWindow(FoCadProduto);
        QLineEdit* e = planilha().EdMargens[n - 1];
        e->setFocus();
        e->setText(texto);
        QTest::keyClick(e, Qt::Key_Tab);
    }
    // Returns the first matching Precos row of branch 1, with fields joined by '|' as the expected
    // strings show. With no such row, QStringList::value(0) gives an empty string.
    QString linha(int codigo, const QString& campos)
    {
        return readRows("Brixel", "SELECT " + campos + " FROM Precos WHERE Filial = 1 AND Cod_Reduz = ?", {codigo}).value(0);
    }
    // The same for the stored product row in Estproma, which shows what reached the database
    // rather than the register's record in memory.
    QString produto(int codigo, const QString& campos)
    {
        return readRows("Brixel", "SELECT " + campos + " FROM Estproma WHERE Filial = 1 AND Cod_Reduz = ?", {codigo}).value(0);
    }
    // Reads the register's record in memory, not the stored row, so it sees values before Gravar;
    // a missing field converts to 0.
    double doRegistro(const char* campo) { return FoCadProduto->TEstProma->value(QLatin1String(campo)).toDouble(); }
    // Types over a cell of the grid's current row, as the user does.
    void digitaCelula(const QString& titulo, const QString& texto)
    {
        // Finds the column by its header text and sets the current row's cell through the model
        // with EditRole, as an editor commits its text. An unknown title fails the test and names
        // the title.
        QAbstractItemModel* m = planilha().DbgAlteraListaPrecos->model();
        const int linhaAtual = planilha().DbgAlteraListaPrecos->currentIndex().row();
        for (int c = 0; c < m->columnCount(); ++c)
            if (m->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString() == titulo) {
                ASSERT_TRUE(m->setData(m->index(linhaAtual, c), texto, Qt::EditRole));
                return;
            }
        ADD_FAILURE() << titulo.toStdString();
    }
};

// Every margin factor typed in its box is in the stored row once the box is left and the
// product saved.
TEST_F(PriceSheetTest, EveryBoundBoxTypedReachesTheStoredRow)
{
    abre();
    showActive(FoCadProduto);
    // Each round starts here: product 102 goes into "Alterar" with the required fields filled so
    // Gravar is not stopped by them. Then the prices tab is clicked so the margin boxes can be
    // reached.
    const auto edita = [&] {
        ASSERT_TRUE(FoCadProduto->TEstProma->locate(QStringList{"Filial", "Cod_Reduz"}, QVariantList{1, 102}));
        QTest::mouseClick(filho<QPushButton>("BotaoAlterar"), Qt::LeftButton);
        ASSERT_EQ(FoCadProduto->ModoDocumento, "A");
        preencheObrigatorios("CORREIA DENTADA");
        ASSERT_TRUE(clickTab(FoCadProduto->PageControl1, FoCadProduto->TsPrecos));
    };
    // If Gravar left the edit open, Cancelar ends it so the next box starts from browse mode.
    const auto grava = [&] {
        QTest::mouseClick(filho<QPushButton>("BotaoGravar"), Qt::LeftButton);
        EXPECT_EQ(FoCadProduto->ModoDocumento, "") << mensagens.join('|').toStdString();
        if (FoCadProduto->ModoDocumento == "A") clica("BotaoCancelar");
    };
    const QStringList conferidas = checkBoundBoxesRoundTrip(
        {.form = FoCadProduto, .fields = &planilha().margens(), .edit = edita, .save = grava});
    // Seven checked boxes, one for each factor the SetUp stored.
    EXPECT_EQ(conferidas.size(), 7) << conferidas.join(',').toStdString();
    EXPECT_TRUE(mensagens.isEmpty()) << mensagens.join('|').toStdString();
}

TEST_F(PriceSheetTest, ThePurchaseChainGivesTheNetCostMarginsAndLastCost)
{
    mostra(101);
    // With factor 1 at 0.8, the margin-1 price is the net cost divided by 0.8, as the cases'
    // numbers show.
    fator(1, dec("0.8"));
    struct Caso {
        QList<QPair<const char*, double>> campos;
        const char* liquido;
        const char* margem1;
    };
    // First case: 100 less 10 % is 90, less 5 is 85, plus 10 % is 93.5, plus 2 is 95.5. Then 95.5
    // / 0.8 = 119.375, kept as 119.37, so the third decimal is cut, not rounded. Second case:
    // 10.01 / 0.8 = 12.5125 gives 12.51. Third case, with the earlier discounts now 0: 10 plus 5 %
    // is 10.5, plus 0.5 is 11, plus 10 % is 12.1; 12.1 / 0.8 = 15.125 gives 15.12.
    const Caso casos[] = {
        {{{"PrecoCompra", 100}, {"DescPer", 10}, {"DescVlr", 5}, {"AcrePer", 10}, {"AcreVlr1", 2}}, "95.5", "119.37"},
        {{{"PrecoCompra", 10.01}, {"DescPer", 0}, {"DescVlr", 0}, {"AcrePer", 0}, {"AcreVlr1", 0}}, "10.01", "12.51"},
        {{{"PrecoCompra", 10}, {"AcrePer2", 5}, {"AcrePer3", 10}, {"AcreVlr2", 0.5}}, "12.1", "15.12"},
    };
    for (const Caso& c : casos) {
        vaiPara(101);
        // Fields set in one case stay on the row for the next. The third case relies on the second
        // having zeroed the first case's discounts and fixed increases.
        for (const auto& [campo, v] : c.campos) planilha().AlteraCampo(QLatin1String(campo), v);
        EXPECT_EQ(linha(101, "PrecoCompraLiq, Margem1"), QString(c.liquido) + "|" + c.margem1);
        // Row 101 is the register's own product, so its net cost also lands in the ULTIMOCUST of
        // the record in memory.
        EXPECT_DOUBLE_EQ(doRegistro("ULTIMOCUST"), QString(c.liquido).toDouble());
    }
    // Typed in the grid as well.
    vaiPara(101);
    // Typed through the grid with the third case's increases still set: 20 plus 5 % is 21, plus
    // 0.5 is 21.5, plus 10 % is 23.65.
    digitaCelula("$ Compra", "20");
    EXPECT_EQ(linha(101, "PrecoCompraLiq"), "23.65");
    // The grid's write updates 101's row rather than adding a second one.
    EXPECT_EQ(readRows("Brixel", "SELECT COUNT(*) FROM Precos WHERE Cod_Reduz = 101"), QStringList{"1"});
}

TEST_F(PriceSheetTest, RetailAndWholesalePricesBecomeLists1And2)
{
    mostra(101);
    vaiPara(101);
    // 19.999 is cut to 19.99 for list 1, the same two-decimal cut as the margin prices.
    planilha().AlteraCampo("PrecoVarejo", 19.999);
    EXPECT_DOUBLE_EQ(doRegistro("LISTA1"), 19.99);
    // Index 1 is SetUp's 0.9, so from now on a retail price also sets the wholesale one: 12.34 ×
    // 0.9 = 11.106, stored as 11.11.
    planilha().IndiceAtacadoChange(1);
    planilha().AlteraCampo("PrecoVarejo", 12.34);
    EXPECT_EQ(linha(101, "PrecoAtacado, IndiceAtacado"), "11.11|1");
    EXPECT_DOUBLE_EQ(doRegistro("LISTA1"), 12.34);
    EXPECT_DOUBLE_EQ(doRegistro("LISTA2"), 11.11);
    mensagens.clear();
    // Index 99 names no row of Indices, so there is one message and the row keeps index 1 and its
    // wholesale price.
    planilha().IndiceAtacadoChange(99);
    EXPECT_EQ(mensagens, QStringList{"Índice não cadastrado!"});
    EXPECT_EQ(linha(101, "PrecoAtacado, IndiceAtacado"), "11.11|1");
    // Nothing reaches the stored product before "Gravar".
    EXPECT_EQ(produto(101, "COALESCE(LISTA1, 0)"), "0");
    preencheObrigatorios("FILTRO DE OLEO");
    clica("BotaoGravar");
    // Gravar stores the record's lists 1 and 2, which the worksheet set on the register's own
    // product.
    EXPECT_EQ(produto(101, "LISTA1, LISTA2"), "12.34|11.11");
}

TEST_F(PriceSheetTest, F11AndF12TakeTheMarginColumnsPrice)
{
    mostra(101);
    vaiPara(102);
    QTableView* grade = planilha().DbgAlteraListaPrecos;
    QAbstractItemModel* m = grade->model();
    // The column is found by its header text, and the last matching column wins.
    int coluna = -1;
    for (int c = 0; c < m->columnCount(); ++c)
        if (m->headerData(c, Qt::Horizontal).toString() == "25 %") coluna = c;
    // Moves to that column on the current row, which vaiPara left on 102.
    grade->setCurrentIndex(m->index(planilha().DbgAlteraListaPrecos->currentIndex().row(), coluna));
    // Each key copies the current cell's price into one of the two prices. The cell holds 7, row
    // 102's stored margin-2 price, so both end at 7.
    QTest::keyClick(grade, Qt::Key_F12);
    QTest::keyClick(grade, Qt::Key_F11);
    EXPECT_EQ(linha(102, "PrecoVarejo, PrecoAtacado"), "7|7");
    // 102 is not the register's product, so its list prices reach Estproma at once, without
    // Gravar.
    EXPECT_EQ(produto(102, "LISTA1, LISTA2"), "7|7");
}

TEST_F(PriceSheetTest, AFactorRewritesItsColumnAsARowWouldAt86)
{
    // At installation 86 the expected 12.01 fits 10.01 plus 20 % (12.012, cut to 12.01), not a
    // division by 20.
    core::contexto().NumeroClienteInstalacao = 86;
    mostra(101);
    fator(1, "20");
    // Both stored rows with net cost 10.01 are rewritten as soon as the box is left, before any
    // Gravar, and the factor itself goes to Margens.
    EXPECT_EQ(readRows("Brixel", "SELECT Cod_Reduz, Margem1 FROM Precos WHERE PrecoCompraLiq = 10.01 ORDER BY Cod_Reduz"),
              (QStringList{"102|12.01", "103|12.01"}));
    EXPECT_EQ(valor("SELECT Margem1 FROM Margens").toDouble(), 20.0);
    vaiPara(102);
    // Recomputing row 102 from its cost gives the same 12.01, so the column rewrite and the row's
    // own computation agree.
    planilha().AlteraCampo("PrecoCompra", 10.01);
    EXPECT_EQ(linha(102, "Margem1"), "12.01");
}

TEST_F(PriceSheetTest, AFactorLeftAsShownKeepsItsColumnAndAChangedOneCutsItsPrices)
{
    // The box shows 0,8334 for a stored 0,83335; the column was made with the stored factor.
    readRows("Brixel", "UPDATE Margens SET Margem1 = 0.83335");
    readRows("Brixel", "UPDATE Precos SET PrecoCompraLiq = 1000, Margem1 = 1199.97 WHERE Cod_Reduz = 102");
    readRows("Brixel", "UPDATE Precos SET PrecoCompraLiq = 29.9999, Margem1 = 35.99 WHERE Cod_Reduz = 103");
    const struct {
        const char* nome;
        QString texto;  // empty: the user tabs through the box
        const char* fator;
        QStringList margens;
    } casos[] = {
        {"tabbedThrough", {}, "0.83335", {"102|1199.97", "103|35.99"}},
        {"typedAsShown", dec("0.8334"), "0.83335", {"102|1199.97", "103|35.99"}},
        {"changed", "3", "3", {"102|333.33", "103|9.99"}},
    };
    // The cases run in order on one open register: the first two must see the stored 0.83335, and
    // only the last one changes it.
    mostra(101);
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        // Focus and the Tab reach the box only in the active window, so the window is activated
        // again each round.
        QApplication::setActiveWindow(FoCadProduto);
        QLineEdit* e = planilha().EdMargens[0];
        e->setFocus();
        EXPECT_EQ(e->text(), c.texto.isEmpty() ? dec("0.8334") : e->text());
        if (!c.texto.isEmpty()) e->setText(c.texto);
        // Leaving the box applies it. The checks below show that the factor and the column stay as
        // stored when the text is the shown one.
        QTest::keyClick(e, Qt::Key_Tab);
        // Had the shown 0.8334 been taken as the factor, 1000 / 0.8334 = 1199.904 would give
        // 1199.90. Keeping 0.83335 gives 1000 / 0.83335 = 1199.976, cut to 1199.97. With 3, 1000 /
        // 3 gives 333.33, and 29.9999 / 3 = 9.99997 is cut to 9.99, where rounding would give
        // 10.00.
        EXPECT_EQ(readRows("Brixel", "SELECT Margem1 FROM Margens"), QStringList{c.fator});
        EXPECT_EQ(readRows("Brixel", "SELECT Cod_Reduz, Margem1 FROM Precos WHERE Cod_Reduz IN (102, 103) ORDER BY Cod_Reduz"),
                  c.margens);
    }
}

TEST_F(PriceSheetTest, AZeroDivisorKeepsItsColumnAndSaysSo)
{
    mostra(101);
    // With a factor of 0 the column stays as stored, and one message names the margin.
    fator(2, "0");
    EXPECT_EQ(mensagens, QStringList{"Fator zerado em Marg. 2: os preços dessa margem ficam como estavam."});
    EXPECT_EQ(linha(102, "Margem2"), "7");
    // With 2 the column is rewritten: 10.01 / 2 = 5.005, cut to 5.00 and read back as "5".
    fator(2, "2");
    EXPECT_EQ(linha(102, "Margem2 , (SELECT Margem2 FROM Margens)"), "5|2");
    // The factor update changes the single Margens row rather than adding one.
    EXPECT_EQ(readRows("Brixel", "SELECT COUNT(*) FROM Margens"), QStringList{"1"});
}

TEST_F(PriceSheetTest, AnotherProductsRowWritesThatProductOnly)
{
    mostra(101);
    // The register's list 1 before the other product's row is touched, so it can be shown
    // unchanged afterwards.
    const double proprio = doRegistro("LISTA1");
    vaiPara(103);
    planilha().AlteraCampo("PrecoCompra", 8);
    // 9.999 is cut to 9.99. Row 103 has no discounts, so cost 8 is both its net and its last cost.
    planilha().AlteraCampo("PrecoVarejo", 9.999);
    EXPECT_EQ(produto(103, "ULTIMOCUST, LISTA1"), "8|9.99");
    EXPECT_DOUBLE_EQ(doRegistro("LISTA1"), proprio);
    // The register's own ULTIMOCUST stays 0, because only 103's stored product received the cost.
    EXPECT_DOUBLE_EQ(doRegistro("ULTIMOCUST"), 0);
    // Cancelar on the register's edit does not undo the other product's write, which was already
    // stored.
    clica("BotaoCancelar");
    EXPECT_EQ(produto(103, "LISTA1"), "9.99") << "written with the worksheet's row, not with the register";
}

TEST_F(PriceSheetTest, TheRegistersOwnRowOutsideAnEditChangesNothing)
{
    // The consulted product's row as stored: its page shown writes nothing into it.
    insertRow("Brixel", "Precos", {{"Filial", 1}, {"Cod_Reduz", 101}, {"Descricao", "P101"}});
    // Consulted twice and the page turned away and back, each a chance for the worksheet to write
    // while showing. The row must still hold its description and a null brand, the empty text
    // after '|'.
    mostra(101, false);
    mostra(101, false);
    FoCadProduto->PageControl1->setCurrentWidget(FoCadProduto->TsPrincipal);
    FoCadProduto->PageControl1->setCurrentWidget(FoCadProduto->TsPrecos);
    EXPECT_EQ(readRows("Brixel", "SELECT Descricao, Marca FROM Precos WHERE Cod_Reduz = 101"), QStringList{"P101|"});
    vaiPara(101);
    mensagens.clear();
    // In consult mode a price typed into the register's own row is refused with one message, and
    // neither the worksheet row nor the product gets it.
    planilha().AlteraCampo("PrecoVarejo", 15);
    EXPECT_EQ(mensagens.size(), 1) << mensagens.join('|').toStdString();
    EXPECT_EQ(linha(101, "COALESCE(PrecoVarejo, 0)"), "0");
    EXPECT_EQ(produto(101, "COALESCE(LISTA1, 0)"), "0");
}

TEST_F(PriceSheetTest, AProductHeldByAnotherWorkstationIsAskedAboutAndCancelChangesNothing)
{
    // A second process holds product 103. The test waits up to 30 s for its "pronto" line, so the
    // hold exists before the price is typed.
    QProcess outra;
    outra.start(QStringLiteral(PRODUCT_WORKER_PATH), {"segura", install.companyFolder("Plexon\\Emp1"), "103"});
    ASSERT_TRUE(outra.waitForReadyRead(30000)) << outra.readAllStandardError().toStdString();
    ASSERT_EQ(outra.readAllStandardOutput().trimmed(), "pronto");
    mostra(101);
    vaiPara(103);
    // Every question asked meanwhile is answered Cancel, whose effect is checked below: nothing is
    // written.
    dialogos.answer = [](const ui::MessageRequest&) { return ui::Cancel; };
    planilha().AlteraCampo("PrecoVarejo", 5);
    // The worker's input is closed, and it must then finish within 30 s.
    outra.closeWriteChannel();
    ASSERT_TRUE(outra.waitForFinished(30000));
    // The one message is the one about another user altering the record.
    EXPECT_EQ(mensagens, QStringList{"Existe outro usuário alterando este registro"});
    EXPECT_EQ(linha(103, "COALESCE(PrecoVarejo, 0)"), "0");
    EXPECT_EQ(produto(103, "COALESCE(LISTA1, 0)"), "0");
}

// A retail price typed into another product's row, its write refused (a full disk; another
// workstation writing does the same): one message, the row and the product as stored, and the
// grid showing the stored price again.
TEST_F(PriceSheetTest, ARefusedPriceLeavesTheRowAsStored)
{
    mostra(101);
    showActive(FoCadProduto);
    // Every UPDATE of Estproma fails with "disco cheio", so the write to the other product is
    // refused while Precos stays writable.
    const RefusedWrites recusa{"recusa_produto", "Estproma", "UPDATE", "disco cheio"};
    refuseWrites(db::Database::at("Brixel"), recusa);
    QTableView* grade = planilha().DbgAlteraListaPrecos;
    QAbstractItemModel* m = grade->model();
    int linha103 = -1, varejo = -1;
    // The row and column are found by content and header, so the test does not depend on the
    // grid's order.
    for (int r = 0; r < m->rowCount(); ++r)
        if (m->index(r, 0).data().toString() == "103") linha103 = r;
    for (int c = 0; c < m->columnCount(); ++c)
        if (m->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString() == "$ Varejo") varejo = c;
    ASSERT_GE(linha103, 0);
    ASSERT_GE(varejo, 0);
    // The text shown before the edit, to check that the grid returns to it.
    const QString mostrado = m->index(linha103, varejo).data().toString();
    mensagens.clear();

    grade->setFocus();
    grade->setCurrentIndex(m->index(linha103, varejo));
    // The editor, not the grid, must have the focus, or the keys below would go elsewhere.
    QTest::keyClick(grade, Qt::Key_F2);  // the cell's editor
    QWidget* editor = QApplication::focusWidget();
    ASSERT_NE(editor, grade) << "no editor opened";
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(editor, "50");
    // Leaving the cell commits the editor's text, which starts the price's write.
    QTest::keyClick(editor, Qt::Key_Tab);  // leaves the cell, which writes it

    ASSERT_EQ(mensagens.size(), 1) << mensagens.join('|').toStdString();
    EXPECT_EQ(db::splitDetail(mensagens[0]).second, "disco cheio");
    // Precos was not refused, yet its row is unchanged: the row's write and the product's write
    // stand or fall together.
    EXPECT_EQ(linha(103, "COALESCE(PrecoVarejo, 0)"), "0");
    EXPECT_EQ(produto(103, "COALESCE(LISTA1, 0)"), "0");
    EXPECT_EQ(m->index(linha103, varejo).data().toString(), mostrado);
    // The dataset is back in browse, not left in edit holding the refused value.
    EXPECT_EQ(planilha().tbPrecos->state(), db::DatasetState::Browse);
}

TEST_F(PriceSheetTest, SearchesMoveTheGrid)
{
    mostra(101);
    QApplication::setActiveWindow(FoCadProduto);
    // "p10" lands on 102, the first row that matches, although 103 matches as well. It matches the
    // stored "P102" despite the case.
    planilha().EdPesquisaDescricao->setFocus();
    planilha().EdPesquisaChange(2, "p10");
    EXPECT_EQ(planilha().tbPrecos->value("Cod_Reduz").toInt(), 102);
    planilha().EdPesquisaCodigo->setFocus();
    // The code search moves to 103, and the boxes bound to the current row follow it, as
    // EdDescricao shows.
    planilha().EdPesquisaChange(1, "103");
    EXPECT_EQ(planilha().tbPrecos->value("Cod_Reduz").toInt(), 103);
    EXPECT_EQ(planilha().EdDescricao->text(), "P103");
    // Run through runGuarded, a code that is not an integer ends in one message, and the grid
    // stays where it was.
    FoCadProduto->runGuarded([&] { planilha().EdPesquisaChange(1, "x1"); });
    EXPECT_EQ(mensagens, QStringList{"'x1' não é um valor inteiro válido."});
    EXPECT_EQ(planilha().tbPrecos->value("Cod_Reduz").toInt(), 103);
}

// The worksheet of a consulted product writes nothing however its page is turned to: by another
// window's action (a button of another window that turns the register's page) or by code that
// runs in no event of the register, as by a click on its tab.
TEST_F(PriceSheetTest, AConsultedProductsWorksheetTurnedToByAnyRouteWritesNothing)
{
    // A snapshot of every Precos row, compared after each way of showing the page.
    const QString precos = readRows("Brixel", "SELECT * FROM Precos ORDER BY Cod_Reduz").join('\n');
    abre();
    showActive(FoCadProduto);
    ASSERT_TRUE(FoCadProduto->TEstProma->locate(QStringList{"Filial", "Cod_Reduz"}, QVariantList{1, 102}));
    QTest::mouseClick(filho<QPushButton>("BotaoConsultar"), Qt::LeftButton);
    ASSERT_EQ(FoCadProduto->ModoDocumento, "C");
    mensagens.clear();
    // A button in a window other than the register, whose click turns the register's page by code.
    QPushButton outra("Preços");
    QObject::connect(&outra, &QPushButton::clicked,
                     [] { FoCadProduto->PageControl1->setCurrentWidget(FoCadProduto->TsPrecos); });
    outra.show();
    QTest::mouseClick(&outra, Qt::LeftButton);
    EXPECT_EQ(FoCadProduto->PageControl1->currentWidget(), FoCadProduto->TsPrecos);
    EXPECT_EQ(readRows("Brixel", "SELECT * FROM Precos ORDER BY Cod_Reduz").join('\n'), precos);
    // Turned by code directly, outside any event of the register.
    FoCadProduto->PageControl1->setCurrentWidget(FoCadProduto->TsPrincipal);
    FoCadProduto->PageControl1->setCurrentWidget(FoCadProduto->TsPrecos);
    EXPECT_EQ(readRows("Brixel", "SELECT * FROM Precos ORDER BY Cod_Reduz").join('\n'), precos);
    // And turned by clicking the tab, as a user would.
    ASSERT_TRUE(clickTab(FoCadProduto->PageControl1, FoCadProduto->TsPrincipal));
    ASSERT_TRUE(clickTab(FoCadProduto->PageControl1, FoCadProduto->TsPrecos));
    EXPECT_EQ(readRows("Brixel", "SELECT * FROM Precos ORDER BY Cod_Reduz").join('\n'), precos);
    EXPECT_EQ(mensagens, QStringList{});
    EXPECT_EQ(planilha().EdDescricao->text(), "P102") << "the worksheet on the product's row as stored";
}

// The installations whose consulted product shows the worksheet, as the page rules tell them.
std::vector<int> instalacoesComPlanilha()
{
    // Asks the page rules, for each installation number from 0 to 999, whether consult mode shows
    // the price page. Only numbers below 1000 reach the suite that uses this list.
    std::vector<int> instalacoes;
    for (int i = 0; i < 1000; ++i) {
        products::ContextoPaginasProduto c;
        c.instalacao = i;
        if (products::PaginasDoModoProduto(foundation::kConsultMode, c).paginas.contains(products::kPaginaPrecos))
            instalacoes.push_back(i);
    }
    return instalacoes;
}

// Runs the consult test once for each installation whose consult mode shows the price page.
class PriceSheetConsultTest : public PriceSheetTest, public ::testing::WithParamInterface<int> {
protected:
    // Double-clicks the cell of the product's row under the title and types the text, then Enter,
    // wherever the focus then is; `editor` tells whether a cell editor opened.
    void digitaNaGrade(int codigo, const QString& titulo, const QString& texto, bool* editor)
    {
        // The column is found by header text and the row by the code in column 0. The last match
        // wins, and a miss fails the test.
        QTableView* grade = planilha().DbgAlteraListaPrecos;
        QAbstractItemModel* m = grade->model();
        int coluna = -1, linha = -1;
        for (int c = 0; c < m->columnCount(); ++c)
            if (m->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString() == titulo) coluna = c;
        for (int r = 0; r < m->rowCount(); ++r)
            if (m->index(r, 0).data().toString() == QString::number(codigo)) linha = r;
        ASSERT_GE(coluna, 0) << titulo.toStdString();
        ASSERT_GE(linha, 0) << codigo;
        const QModelIndex celula = m->index(linha, coluna);
        QApplication::setActiveWindow(grade->window());  // the platform leaves none active once a cell editor closed
        grade->scrollTo(celula);
        const QPoint ponto = grade->visualRect(celula).center();
        // A click makes the cell current, then a double-click asks for its editor, the way a user
        // opens one.
        QTest::mouseClick(grade->viewport(), Qt::LeftButton, {}, ponto);
        QTest::mouseDClick(grade->viewport(), Qt::LeftButton, {}, ponto);
        // An editor counts as open only if the focus is a line edit inside the grid. Otherwise the
        // keys go to whatever widget has the focus, and that must store nothing either.
        QWidget* foco = QApplication::focusWidget();
        ASSERT_NE(foco, nullptr);
        *editor = qobject_cast<QLineEdit*>(foco) && grade->isAncestorOf(foco);
        QTest::keyClicks(foco, texto);
        QTest::keyClick(foco, Qt::Key_Return);
        QCoreApplication::processEvents();  // the cell's editor hands its text over once the key is done
    }
};

// A consulted product's worksheet is read and searched but takes no typing, at every installation
// that shows it: no cell editor opens, its margins, wholesale index and "Gravar" are off, nothing
// is stored and no refusal is met.
TEST_P(PriceSheetConsultTest, AConsultedProductsWorksheetTakesNoTypingAndStoresNothing)
{
    // The installation under test, set before the register opens.
    core::contexto().NumeroClienteInstalacao = GetParam();
    // A known list 1 for 103, stored directly, so any write by the worksheet to that product would
    // change it.
    db::Database::at("Brixel").exec("UPDATE Estproma SET LISTA1 = 42.75 WHERE Filial = 1 AND Cod_Reduz = 103");
    // Snapshots of both tables, compared after the typing.
    const QString precos = readRows("Brixel", "SELECT * FROM Precos ORDER BY Cod_Reduz").join('\n');
    const QString produtos = readRows("Brixel", "SELECT * FROM Estproma ORDER BY Filial, Cod_Reduz").join('\n');
    abre();
    showActive(FoCadProduto);
    ASSERT_TRUE(FoCadProduto->TEstProma->locate(QStringList{"Filial", "Cod_Reduz"}, QVariantList{1, 101}));
    mensagens.clear();
    // Consulted, consulted again, its worksheet shown: what the register and the page write on
    // their own where they may (the month's stock, the product's row) waits.
    for (int vez = 0; vez < 2; ++vez) QTest::mouseClick(filho<QPushButton>("BotaoConsultar"), Qt::LeftButton);
    ASSERT_EQ(FoCadProduto->ModoDocumento, "C");
    ASSERT_TRUE(clickTab(FoCadProduto->PageControl1, FoCadProduto->TsPrecos));
    EXPECT_EQ(mensagens, QStringList{});
    // Starts true, so a helper that fails before setting it is not read as "no editor".
    bool editor = true;
    digitaNaGrade(103, "$ Varejo", "50", &editor);
    EXPECT_FALSE(editor);
    digitaNaGrade(102, "$ Compra", "90", &editor);
    EXPECT_FALSE(editor);
    // The margins, the wholesale index and the worksheet's Gravar are disabled, while the code
    // search stays usable.
    EXPECT_FALSE(planilha().GbMargens->isEnabled());
    EXPECT_FALSE(planilha().CbIndices->isEnabled());
    EXPECT_FALSE(planilha().BtnGravarPrecos->isEnabled());
    EXPECT_TRUE(planilha().EdPesquisaCodigo->isEnabled());
    EXPECT_EQ(mensagens, QStringList{});
    EXPECT_EQ(produto(103, "LISTA1"), "42.75");
    EXPECT_EQ(readRows("Brixel", "SELECT * FROM Precos ORDER BY Cod_Reduz").join('\n'), precos);
    EXPECT_EQ(readRows("Brixel", "SELECT * FROM Estproma ORDER BY Filial, Cod_Reduz").join('\n'), produtos);
    // No typing left the dataset in edit.
    EXPECT_EQ(planilha().tbPrecos->state(), db::DatasetState::Browse);
    // Given up, the product altered: the worksheet takes typing again.
    QTest::mouseClick(filho<QPushButton>("BotaoCancelar"), Qt::LeftButton);
    // From Cancelar to Alterar, the same worksheet must take typing again, so its Gravar is
    // enabled.
    QTest::mouseClick(filho<QPushButton>("BotaoAlterar"), Qt::LeftButton);
    ASSERT_EQ(FoCadProduto->ModoDocumento, "A");
    EXPECT_TRUE(planilha().BtnGravarPrecos->isEnabled());
}

// Each instance is named "at" followed by its installation number, which keeps gtest's names to
// letters and digits.
INSTANTIATE_TEST_SUITE_P(Installations, PriceSheetConsultTest, ::testing::ValuesIn(instalacoesComPlanilha()),
                         [](const ::testing::TestParamInfo<int>& i) { return "at" + std::to_string(i.param); });

}  // namespace
}  // namespace plexon::test
