// The priced product table of a level-editor document.
#include "OrderFixture.h"
#include "core/DatasetHelpers.h"
#include "platform/db/Table.h"
#include "quotes/ServicePriceTable.h"

namespace plexon::test {
namespace {

class ServicePriceTableTest : public OrderFixture {
protected:
    // Inserts an item of quote Orc 20 on branch 1 at level 1, with the given second and third
    // level numbers.
    void itemNivel(int item, const QString& tipoItem, int produto, double quantidade, int nivel2, int nivel3)
    {
        insere("OrcaOfii", {{"Filial", 1},
                            {"Tipo", "Orc"},
                            {"NumOrca", 20},
                            {"TipoItem", tipoItem},
                            {"Item", item},
                            {"Cod_Reduz", produto},
                            {"Quantidade", quantidade},
                            {"Nivel1", 1},
                            {"Nivel2", nivel2},
                            {"Nivel3", nivel3}});
    }
};

TEST_F(ServicePriceTableTest, ServicesAndLowerLevelsAreSummedPerProductAtTheChosenList)
{
    insere("Estproma", {{"Filial", 1}, {"Cod_Reduz", 100}, {"NOME1", "CABO"}, {"UNID_PAD", "MT"}, {"LISTA3", 2.5}});
    insere("Estproma",
           {{"Filial", 1}, {"Cod_Reduz", 900}, {"NOME1", "MONTAGEM"}, {"UNID_PAD", "HR"}, {"LISTA3", 80.0}});
    itemNivel(1, "Peca", 100, 7, 0, 0);     // level one part: left out
    itemNivel(2, "Peca", 100, 1.5, 1, 0);   // level two
    itemNivel(3, "Peca", 100, 2.25, 1, 1);  // level three
    itemNivel(4, "Serv", 900, 3, 0, 0);     // a service at level one
    itemNivel(5, "Peca", 555, 4, 2, 0);     // no such product

    // An unopened table is passed in; the build must open it in the work-table folder.
    db::Table tmp220;
    quotes::MontaTabelaPrecosServico(tmp220, {1, "Orc", 20}, "Lista3");

    EXPECT_TRUE(tmp220.active());
    EXPECT_EQ(tmp220.database().folder(), db::Database::at(core::workTableFolder()).folder());
    // Product 100 sums only its lower-level rows, 1.5 + 2.25 = 3.75, at Lista3 2.5 giving 9.375;
    // 555 has no product row, so its name is blank and its price 0.
    EXPECT_EQ(readRows(tmp220.database().folder(),
                       "SELECT Cod_Reduz, Descricao, Quantidade, Preco_Unit, Unid_Pad, Calcular, Preco_Total"
                       " FROM Tmp220 ORDER BY Cod_Reduz"),
              QStringList({"100|CABO|3.75|2.5|MT|False|9.375", "555||4|0||False|0", "900|MONTAGEM|3|80|HR|False|240"}));
}

TEST_F(ServicePriceTableTest, AnUnknownListPricesAtZeroAndARebuildStartsAfresh)
{
    insere("Estproma", {{"Filial", 1}, {"Cod_Reduz", 900}, {"NOME1", "MONTAGEM"}, {"LISTA1", 80.0}});
    itemNivel(1, "Serv", 900, 2, 0, 0);
    db::Table tmp220;
    quotes::MontaTabelaPrecosServico(tmp220, {1, "Orc", 20}, "Lista1");
    // A second build with a name that is no column: the price comes out 0, and there is a single
    // row, so the first build's rows are gone.
    quotes::MontaTabelaPrecosServico(tmp220, {1, "Orc", 20}, "Lista1; DROP TABLE Estproma");

    EXPECT_EQ(readRows(tmp220.database().folder(), "SELECT Cod_Reduz, Quantidade, Preco_Unit FROM Tmp220"),
              QStringList({"900|2|0"}));
    // Estproma keeps its row, so the list name was never run as a statement.
    EXPECT_EQ(conta("SELECT COUNT(*) FROM Estproma"), 1);
}

}  // namespace
}  // namespace plexon::test
