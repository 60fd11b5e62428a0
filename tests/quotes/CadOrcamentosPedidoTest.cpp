// The main editor's sales order of the list row: the pop-up item "Pedido" and "Gerar OS" on a
// service order or, at installation 191, on a quote.
#include "OrderFixture.h"
#include "quotes/CadOrcamentos.h"

#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace plexon::test {
namespace {

using quotes::TfoCadOrcamentos;

// Each test seeds a customer and a seller, opens a new editor with abre and moves the list to a
// document's code before it acts on that document.
class CadOrcamentosPedidoTest : public OrderFixture {
protected:
    void SetUp() override
    {
        OrderFixture::SetUp();
        cliente();
        vendedor("Brixel");
    }
    void TearDown() override
    {
        // The editor is released here while the fixture's state still exists. As a member, the
        // unique_ptr would otherwise be destroyed only after OrderFixture::TearDown, when the test
        // object itself goes.
        form.reset();
        OrderFixture::TearDown();
    }
    void abre()
    {
        // Each call builds a new form and replaces any editor that an earlier call opened.
        form = std::make_unique<TfoCadOrcamentos>();
        form->show();
    }
    void posicionaNaLista(int codigo)
    {
        form->Edit1->setText(QString::number(codigo));
        // The search runs by calling Edit1Change after setText. The ASSERT then checks that the
        // current list row carries that code. If it fails, it returns only from this helper and
        // not from the test.
        form->Edit1Change();
        ASSERT_EQ(form->qrOrc->fieldByName("Codigo").asInteger(), codigo);
    }
    int pedidoNaLista() { return form->qrOrc->fieldByName("Num_Pdcp").asInteger(); }

    std::unique_ptr<TfoCadOrcamentos> form;
};

TEST_F(CadOrcamentosPedidoTest, PedidoOrdersTheRowStaysOnItAndIsOfferedNoMore)
{
    documento(4);
    documento(9);
    item(9, "Peca", 1, 100, 1, 10);
    abre();
    posicionaNaLista(9);
    // The popup's item visibility is worked out when the popup is about to show, so PopGerarPopup
    // is called once before ordering and once after to read both states.
    form->PopGerarPopup();
    EXPECT_TRUE(form->Pedido1->isVisible());

    form->Pedido1Click();

    // Order 57 in the message is the number the row carries right afterwards. The list stays on
    // document 9 instead of moving off the row it just ordered.
    EXPECT_EQ(mensagens.last(), "GEROU PEDIDO: 57  -  VENDEDOR: 3");
    EXPECT_EQ(form->qrOrc->fieldByName("Codigo").asInteger(), 9);
    EXPECT_EQ(pedidoNaLista(), 57);
    form->PopGerarPopup();
    EXPECT_FALSE(form->Pedido1->isVisible());
}

TEST_F(CadOrcamentosPedidoTest, GerarOsOnAServiceOrderMakesItsSalesOrder)
{
    documento(9);
    item(9, "Peca", 1, 100, 1, 10);
    abre();
    posicionaNaLista(9);

    form->btnGeraOrcaClick();

    // conta returns the query's first value as a number. Here that value is the order number
    // written on the header, which the list row also reads.
    EXPECT_EQ(conta("SELECT Num_Pdcp FROM OrcaOfic WHERE Codigo = 9"), 57);
    EXPECT_EQ(pedidoNaLista(), 57);
}

// A service order deleted after its sales order was made: the order stays, naming no document,
// and the next service order, which takes the deleted one's number, has no order of its own.
TEST_F(CadOrcamentosPedidoTest, ANewDocumentNeverTakesTheSalesOrderOfADeletedOne)
{
    documento(8);
    documento(9);
    item(9, "Peca", 1, 100, 1, 10);
    abre();
    posicionaNaLista(9);
    form->BtnGerarOS->click();
    ASSERT_EQ(conta("SELECT Num_Pdcp FROM OrcaOfic WHERE Codigo = 9"), 57) << mensagens.join('|').toStdString();
    ASSERT_EQ(valor("SELECT ChaveOrcOsv FROM Pdcps WHERE Num_Pdcp = 57").toString(), "001Osv000009");

    // The delete needs the list back on document 9 after the order was generated.
    posicionaNaLista(9);
    form->btnExcOrca->click();
    EXPECT_EQ(conta("SELECT COUNT(*) FROM OrcaOfic WHERE Codigo = 9"), 0);
    // Deleting the service order keeps its sales order. It only empties the order's link back to
    // the deleted document.
    EXPECT_EQ(conta("SELECT COUNT(*) FROM Pdcps WHERE Num_Pdcp = 57"), 1);
    EXPECT_TRUE(valor("SELECT ChaveOrcOsv FROM Pdcps WHERE Num_Pdcp = 57").toString().isEmpty());

    // This answers the include's type chooser with a service order, so the new document is
    // numbered in the same series as the deleted 9.
    modal = [](QDialog& d) {
        d.findChild<QRadioButton*>("rbOrdemServico")->setChecked(true);
        d.findChild<QPushButton*>("BitBtn1")->click();
    };
    form->btnIncOrca->click();
    ASSERT_EQ(form->tbOrca->fieldByName("Codigo").asInteger(), 9);
    // The reused number 9 starts with no order. No order still points at the key the deleted
    // document had.
    EXPECT_EQ(form->tbOrca->fieldByName("Num_Pdcp").asInteger(), 0);
    EXPECT_EQ(conta("SELECT COUNT(*) FROM Pdcps WHERE ChaveOrcOsv = '001Osv000009'"), 0);
    // Cancel drops the half-made document.
    form->btCancelar->click();
}

TEST_F(CadOrcamentosPedidoTest, GerarPedOnAQuoteOfInstallation191UsesTheBranchNumber)
{
    core::contexto().NumeroClienteInstalacao = 191;
    // With UltPedido at 10 for branch 1, the order generated from quote 3 gets the branch's next
    // number, 11.
    insere("PEDIDCFG", {{"Filial", 1}, {"UltPedido", 10}});
    documento(3, 5, "Orc");
    item(3, "Peca", 1, 100, 1, 10, "Orc");
    abre();
    posicionaNaLista(3);
    ASSERT_EQ(form->BtnGerarOS->text(), "Gerar Ped");

    form->BtnGerarOS->click();

    EXPECT_EQ(conta("SELECT Num_Pdcp FROM OrcaOfic WHERE Codigo = 3 AND Tipo = 'Orc'"), 11);
    // Once the quote has its order, the button is hidden.
    EXPECT_FALSE(form->BtnGerarOS->isVisibleTo(form.get()));
}

}  // namespace
}  // namespace plexon::test
