// The price rules as the product register runs them: leaving a price box of "Lista de Preço"
// or "Estatísticos" while altering, the reserved quantity's password, and the customer price
// lists that follow lists 1 to 6 with the save (and stay as they were after a cancel).
#include "ProductFixture.h"

#include <QApplication>
#include <QTabWidget>
#include <QTest>

namespace plexon::test {
namespace {

using products::FoCadProduto;

// Tests the product register's price rules. Helpers set the installation number in the global
// context and write price columns straight into Estproma. They then open product 101 in alteration
// mode and type into a box on a page, leaving it with Tab so the box's leave handler runs. Results
// are read from the register's current record, the database or the Precocli rows, ordered by
// branch, code and list. Between rounds the register is cancelled, closed and freed so the next
// round opens a fresh one.
class PriceListsTest : public ProductFixture {
protected:
    void instalacao(int numero) { core::contexto().NumeroClienteInstalacao = numero; }
    // Builds one UPDATE with a placeholder per column in the map's key order. The code goes last
    // so it binds to the WHERE.
    void precos(int codigo, const QVariantMap& campos)
    {
        QStringList sets;
        QVariantList valores;
        for (auto it = campos.cbegin(); it != campos.cend(); ++it) {
            sets << it.key() + " = ?";
            valores << it.value();
        }
        valores << codigo;
        readRows("Brixel", "UPDATE Estproma SET " + sets.join(", ") + " WHERE Filial = 1 AND Cod_Reduz = ?", valores);
    }
    void altera(int codigo)
    {
        abre();
        ASSERT_TRUE(FoCadProduto->TEstProma->locate(QStringList{"Filial", "Cod_Reduz"}, QVariantList{1, codigo}));
        clica("BotaoAlterar");
        ASSERT_EQ(FoCadProduto->ModoDocumento, "A");
    }
    // Typed numbers use the current locale's decimal point so the box parses them.
    static QString dec(const char* texto) { return QString(texto).replace('.', QLocale().decimalPoint()); }
    // Types into a box of a page and leaves it with Tab.
    void digitaESai(QWidget* pagina, const char* caixa, const QString& texto)
    {
        FoCadProduto->PageControl1->setCurrentWidget(pagina);
        // The window is made active so that focus and the Tab key reach the box, and leaving it
        // runs the rule.
        QApplication::setActiveWindow(FoCadProduto);
        auto* e = filho<QLineEdit>(caixa);
        ASSERT_NE(e, nullptr);
        e->setFocus();
        e->setText(texto);
        QTest::keyClick(e, Qt::Key_Tab);
    }
    double campo(const char* nome) { return FoCadProduto->TEstProma->value(QLatin1String(nome)).toDouble(); }
    QStringList precoCli()
    {
        return readRows("Brixel", "SELECT FILIAL, COD_REDUZ, LISTA, PRECO FROM Precocli ORDER BY FILIAL, COD_REDUZ, LISTA");
    }
    void linhasPrecoCli()
    {
        // Besides the row that changes (branch 1, code 101, list 4), there are rows for another
        // branch, another product, list 1 and list 7. These show that a save touches only the
        // saved product's lists 1 to 6.
        for (const auto& [filial, codigo, lista, preco] :
             {std::tuple{1, 101, "4", 10.0}, {1, 101, "1", 5.0}, {2, 101, "4", 10.0}, {1, 102, "4", 10.0}, {1, 101, "7", 3.0}})
            insertRow("Brixel", "Precocli", {{"FILIAL", filial}, {"COD_REDUZ", codigo}, {"LISTA", lista}, {"PRECO", preco}});
    }
};

TEST_F(PriceListsTest, LeavingAPriceBoxRunsTheInstallationsRule)
{
    insertRow("Brixel", "Filial", {{"Filial", 1}, {"PERCENT_L2", 10.0}, {"PERCENT_L3", 0.0}, {"PERCENT_L4", 0.0}});
    struct Caso {
        int instalacao;
        QVariantMap antes;
        const char* pagina;  // "L" list page, "E" statistics
        const char* caixa;
        QString texto;
        QList<QPair<const char*, double>> esperado;
    };
    // Traces: installation 1 sets list 2 to 12.345 × 1.10 = 13.5795 unrounded, while 47 gives
    // 13.57. Installation 170 sets list 1 to 10 × 1.12345, cut to 11.23. Installation 160 sets
    // list 6 to (12/10 − 1) × 100 = 20. For 121, 1.25 × 1.3 = 1.625 becomes 1.63, and a density of
    // 0 leaves list 2 alone.
    const QList<Caso> casos = {
        {1, {{"LISTA3", 7.0}}, "L", "DbeLISTA1", dec("12.345"), {{"LISTA2", 13.5795}, {"LISTA3", 7.0}}},
        {47, {}, "L", "DbeLISTA1", dec("12.345"), {{"LISTA2", 13.57}}},
        {81, {{"ULTIMOCUST", 10.0}, {"LISTA1", 20.0}}, "E", "DbeEstLISTA6", "50",
         {{"LISTA1", 20.0}, {"LISTA2", 19.0}, {"LISTA3", 25.0}, {"LISTA4", 23.75}}},
        {81, {{"ULTIMOCUST", 10.0}, {"LISTA1", 12.0}}, "E", "DbeEstPr_cus_zun", "x",
         {{"LISTA1", 12.0}}},  // mark-up 0: list 1 never goes down
        {170, {{"LISTA6", 12.345}}, "E", "DbeEstULTIMOCUST", "10", {{"LISTA1", 11.23}}},
        {160, {{"ULTIMOCUST", 10.0}}, "E", "DbeEstLISTA1", "12", {{"LISTA6", 20.0}}},
        {160, {{"LISTA6", 50.0}, {"LISTA7", 20.0}}, "E", "DbeEstULTIMOCUST", "10", {{"LISTA1", 15.0}, {"LISTA2", 12.0}}},
        {160, {{"ULTIMOCUST", 10.0}}, "E", "DbeLista2Venda", "12", {{"LISTA7", 20.0}}},
        {121, {{"Densidade", 1.3}}, "L", "DbeCT121", dec("1.25"), {{"LISTA2", 1.63}}},
        {121, {{"Densidade", 0.0}, {"LISTA2", 4.0}}, "L", "DbeCT121", dec("1.25"), {{"LISTA2", 4.0}}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.instalacao);
        instalacao(c.instalacao);
        // Showing "Lista de Preço" puts the focus on list 1: leaving it for the 121 panel runs rule A.
        readRows("Brixel", "UPDATE Filial SET PERCENT_L2 = ?", {c.instalacao == 121 ? 0.0 : 10.0});
        // The fields a rule writes are reset each round, so a leftover value cannot pass as a
        // result.
        precos(101, {{"LISTA1", 0.0}, {"LISTA2", 0.0}, {"LISTA6", 0.0}, {"ULTIMOCUST", 0.0}});
        // Only cases with extra starting values run the second update.
        if (!c.antes.isEmpty()) precos(101, c.antes);
        altera(101);
        digitaESai(QString(c.pagina) == "L" ? FoCadProduto->TsListaPreco : FoCadProduto->TsEstatisticos, c.caixa, c.texto);
        for (const auto& [nome, valor] : c.esperado) EXPECT_DOUBLE_EQ(campo(nome), valor) << nome;
        EXPECT_TRUE(mensagens.isEmpty()) << mensagens.join('|').toStdString();
        clica("BotaoCancelar");
        FoCadProduto->close();
        // Pending deletions are freed so the next round's abre() builds a new register.
        liberaExclusoes();
    }
}

// A consulted product keeps its prices as stored: leaving the price per kilogram at 121, whose
// rule sets list 2 even outside an alteration, changes and writes nothing, and tells nothing.
TEST_F(PriceListsTest, LeavingThePricePerKiloOfAConsultedProductChangesNothing)
{
    instalacao(121);
    precos(101, {{"CT", 1.25}, {"Densidade", 1.3}, {"LISTA2", 4.0}});
    abre();
    ASSERT_TRUE(FoCadProduto->TEstProma->locate(QStringList{"Filial", "Cod_Reduz"}, QVariantList{1, 101}));
    clica("BotaoConsultar");
    ASSERT_EQ(FoCadProduto->ModoDocumento, "C");
    FoCadProduto->PageControl1->setCurrentWidget(FoCadProduto->TsListaPreco);
    QApplication::setActiveWindow(FoCadProduto);
    auto* ct = filho<QLineEdit>("DbeCT121");
    ASSERT_NE(ct, nullptr);
    ct->setFocus();
    QTest::keyClick(ct, Qt::Key_Tab);
    EXPECT_TRUE(mensagens.isEmpty()) << mensagens.join('|').toStdString();
    EXPECT_DOUBLE_EQ(campo("LISTA2"), 4.0);
    EXPECT_EQ(valor("SELECT LISTA2 FROM Estproma WHERE Filial = 1 AND Cod_Reduz = 101").toDouble(), 4.0);
    clica("BotaoCancelar");
}

// Trace: on Alterar, list 6 becomes the mark-up (100/80 − 1) × 100 = 25. After the cost changes to
// 50 and the record is saved, it becomes (100/50 − 1) × 100 = 100.
TEST_F(PriceListsTest, AlterarAndGravarRecomputeTheMarkupAt8)
{
    instalacao(8);
    precos(101, {{"ULTIMOCUST", 80.0}, {"LISTA1", 100.0}, {"LISTA6", 3.0}});
    altera(101);
    EXPECT_DOUBLE_EQ(campo("LISTA6"), 25.0);
    digitaESai(FoCadProduto->TsEstatisticos, "DbeEstULTIMOCUST", "50");
    preencheObrigatorios("FILTRO DE OLEO");
    clica("BotaoGravar");
    EXPECT_EQ(valor("SELECT LISTA6 FROM Estproma WHERE Filial = 1 AND Cod_Reduz = 101").toDouble(), 100.0);
}

TEST_F(PriceListsTest, CustomerListsFollowTheSavedListsOnly)
{
    instalacao(86);
    linhasPrecoCli();
    precos(101, {{"LISTA4", 10.0}, {"LISTA7", 3.0}});
    const QStringList antes = precoCli();
    altera(101);
    digitaESai(FoCadProduto->TsListaPreco, "DbeLISTA4", "11");
    digitaESai(FoCadProduto->TsListaPreco, "DbeLISTA7", "9");
    // Typing alone does not touch Precocli. A cancel also leaves it as seeded.
    EXPECT_EQ(precoCli(), antes) << "nothing before the save";
    clica("BotaoCancelar");
    EXPECT_EQ(precoCli(), antes);

    altera(101);
    digitaESai(FoCadProduto->TsListaPreco, "DbeLISTA4", "11");
    digitaESai(FoCadProduto->TsListaPreco, "DbeLISTA7", "9");
    preencheObrigatorios("FILTRO DE OLEO");
    clica("BotaoGravar");
    // Only 1|101|4 follows list 4 to 11. List 7's row keeps 3 although 9 was typed, and the rows
    // for list 1, branch 2 and product 102 are unchanged.
    EXPECT_EQ(precoCli(), (QStringList{"1|101|1|5", "1|101|4|11", "1|101|7|3", "1|102|4|10", "2|101|4|10"}));
    EXPECT_TRUE(mensagens.isEmpty()) << mensagens.join('\n').toStdString();
}

TEST_F(PriceListsTest, AListChangeSavesWhereNoCustomerPriceWasEverStored)
{
    // A database this program made holds no customer price table until something stores one.
    instalacao(86);
    precos(101, {{"LISTA1", 10.0}, {"LISTA4", 10.0}});
    altera(101);
    digitaESai(FoCadProduto->TsListaPreco, "DbeLISTA1", "12");
    digitaESai(FoCadProduto->TsListaPreco, "DbeLISTA4", "11");
    preencheObrigatorios("FILTRO DE OLEO");
    clica("BotaoGravar");
    EXPECT_TRUE(mensagens.isEmpty()) << mensagens.join('\n').toStdString();
    EXPECT_EQ(readRows("Brixel", "SELECT LISTA1, LISTA4 FROM Estproma WHERE Filial = 1 AND Cod_Reduz = 101"),
              QStringList{"12|11"});
    EXPECT_TRUE(precoCli().isEmpty());
}

TEST_F(PriceListsTest, ListMarginsShowForTheSupervisorAt86)
{
    instalacao(86);
    core::contexto().NivelUsuario = "SUP";
    precos(101, {{"PRECO_ENTR", 10.0}, {"LISTA5", 15.0}});
    altera(101);
    FoCadProduto->PageControl1->setCurrentWidget(FoCadProduto->TsListaPreco);
    EXPECT_TRUE(filho<QWidget>("GbMargemListas")->isVisible());
    // Trace: list 5 at 15 against an entry price of 10 gives (15 − 10)/10 = 50.00.
    EXPECT_EQ(filho<QLineEdit>("EdMargemL5")->text(), dec("50.00"));
    EXPECT_EQ(filho<QLineEdit>("EdMargemL1")->text(), dec("0.00"));
}

TEST_F(PriceListsTest, ReservedQuantityAt160AsksPassword58WhenAltering)
{
    instalacao(160);
    senha(58, "SEGREDO");
    int pedidos = 0;
    // The modal hook only counts dialogs and enters no password.
    modal = [&](QDialog&) { ++pedidos; };
    altera(101);
    FoCadProduto->PageControl1->setCurrentWidget(FoCadProduto->TsEstatisticos);
    QApplication::setActiveWindow(FoCadProduto);
    filho<QLineEdit>("DbeEstQTD_EMP1")->setFocus();
    EXPECT_EQ(pedidos, 1);
    // Without the password the reserved quantity box stays read-only.
    EXPECT_TRUE(filho<QLineEdit>("DbeEstQTD_EMP1")->isReadOnly());
}

}  // namespace
}  // namespace plexon::test
