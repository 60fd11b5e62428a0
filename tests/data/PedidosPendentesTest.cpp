// Quantities of a product still to be delivered in orders.
#include "CompanyFolderTest.h"

#include "core/Contexto.h"
#include "data/PedidosPendentes.h"
#include "support/Rows.h"

using namespace plexon;
using core::Currency;

namespace {

// Each test gets a company folder with branch 1 as the current branch, so an order of branch 2 is
// left out of every sum.
class PedidosPendentesTest : public test::CompanyFolderTest {
protected:
    void SetUp() override
    {
        CompanyFolderTest::SetUp();
        core::contexto().FilialAtual = 1;
    }
    // Resets the whole context, not only the branch, so the installation number set by a test does
    // not reach the next one.
    void TearDown() override { core::contexto() = core::Contexto{}; }

    // An order of one item of product 500.
    void pedido(int numero, const QString& tipo, double quantidade, double entregue, double cancelada,
                const QString& sistema = "0", int filial = 1, int produto = 500)
    {
        // The header in Pdcps carries the order type, and the item in Pdcpi carries the
        // quantities. Both share branch, SISTEMA, number and customer 7, and the type filter
        // matches them on these columns.
        test::insertRow(
            pasta, "Pdcps",
            {{"Filial", filial}, {"SISTEMA", sistema}, {"Num_PdCp", numero}, {"Cod_Clifor", 7}, {"Tipo", tipo}});
        test::insertRow(pasta, "Pdcpi",
                        {{"Filial", filial},
                         {"SISTEMA", sistema},
                         {"Num_Pdcp", numero},
                         {"Cod_Clifor", 7},
                         {"Num_Item", 1},
                         {"Sequencia", 1},
                         {"Cod_Reduz", produto},
                         {"QUANTIDADE", quantidade},
                         {"QT_ENTREGE", entregue},
                         {"QT_CANCELA", cancelada}});
    }
};

TEST_F(PedidosPendentesTest, AddsWhatIsLeftOfEachItemNeverANegativeRest)
{
    // What is left of an item is quantity minus delivered minus cancelled, never below zero. For
    // SISTEMA "0", product 500 and branch 1 this gives 0 + 5 + 2.3766 = 7.3766, held as raw 73766.
    pedido(1, "VEN", 10, 8, 5);          // over-delivered: 0, not -3
    pedido(2, "VEN", 10, 3, 2);          // 5
    pedido(3, "VEN", 2.5, 0, 0.1234);    // 2.3766
    pedido(4, "VEN", 99, 0, 0, "1");     // a purchase order
    pedido(5, "VEN", 99, 0, 0, "0", 2);  // another branch
    pedido(6, "VEN", 99, 0, 0, "0", 1, 501);
    EXPECT_EQ(data::QuantidadePendentePedidos("0", "", 500), Currency::fromRaw(73766));
    EXPECT_EQ(data::QuantidadePendentePedidos("1", "", 500), Currency(99));
    // A product with no items gives zero, not a failure.
    EXPECT_EQ(data::QuantidadePendentePedidos("0", "", 999), Currency(0));
}

TEST_F(PedidosPendentesTest, TheOrderTypeFiltersCustomerOrdersAndInstallation8LeavesQuotesOut)
{
    pedido(1, "VEN", 10, 0, 0);
    pedido(2, "ORC", 4, 0, 0);
    pedido(3, "ORC", 1, 0, 0, "1");  // a purchase order is never filtered by type
    // With installation 0 and no type, all types of SISTEMA "0" are summed: 10 + 4 = 14.
    // Installation 8 with no type gives 10, leaving ORC out, but an explicit "ORC" still gives 4.
    // SISTEMA "1" gives 1 even when "VEN" is asked.
    struct Caso {
        int instalacao;
        const char* tipo;
        const char* sistema;
        int esperado;
    };
    for (const Caso c : {Caso{0, "", "0", 14}, Caso{0, "VEN", "0", 10}, Caso{0, "ORC", "0", 4}, Caso{8, "", "0", 10},
                         Caso{8, "ORC", "0", 4}, Caso{0, "VEN", "1", 1}, Caso{8, "", "1", 1}}) {
        core::contexto().NumeroClienteInstalacao = c.instalacao;
        EXPECT_EQ(data::QuantidadePendentePedidos(c.sistema, c.tipo, 500), Currency(c.esperado))
            << c.instalacao << " " << c.tipo << " " << c.sistema;
    }
}

}  // namespace
