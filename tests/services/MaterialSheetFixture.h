/*
 * Gives the material-sheet tests a base over ServiceFixture. Its row helpers write customers,
 * products, sheets and items straight into tables of the "Brixel" database. abre opens the form
 * through the menu and returns the global form it fills, and the static helpers then drive that
 * open form. Tests write their rows first, call abre, then work on the returned form. TearDown
 * closes and deletes any form still open, so the next test starts with none.
 */
#pragma once
// Material sheets of branch 1 for the tests: customers, products with their list-1 prices,
// sheets and items written as rows, and the form opened from the menu.
#include "ServiceFixture.h"

#include "services/CadFichaMateriais.h"
#include "shell/FormulariosMenu.h"

#include <QTableView>
#include <utility>

namespace plexon::test {

class MaterialSheetFixture : public ServiceFixture {
protected:
    // The form is closed before it is deleted. std::exchange leaves the global null, so checks for
    // a null form and a later abre see no stale pointer. The base TearDown runs last, once the
    // form is gone.
    void TearDown() override
    {
        if (services::FoCadFichaMateriais) services::FoCadFichaMateriais->close();
        delete std::exchange(services::FoCadFichaMateriais, nullptr);
        ServiceFixture::TearDown();
    }
    // The defaults give a branch-1 customer in SP with a 14-digit CGC, so most tests pass only the
    // code and the name.
    void cliente(int codigo, const char* nome, const char* estado = "SP", const char* cgc = "12345678000199", int filial = 1)
    {
        insertRow("Brixel", "Clifor",
                  {{"Filial", filial}, {"Cod_Clifor", codigo}, {"NOME", nome}, {"ESTADO", estado}, {"CGC", cgc}});
    }
    // LISTA1 is the only price written, and the unit is always "UN".
    void produto(int codigo, const char* nome, double lista1, const char* referencia = "", const char* marca = "",
                 int filial = 1)
    {
        insertRow("Brixel", "Estproma",
                  {{"Filial", filial}, {"Cod_Reduz", codigo}, {"NOME1", nome}, {"REFERENCIA", referencia},
                   {"MARCA", marca}, {"UNID_PAD", "UN"}, {"LISTA1", lista1}});
    }
    // Writes only the sheet header; its items come from item(). The date defaults to 1 Dec 2026.
    void ficha(int filial, int codigo, int codClifor, const char* descricao, const QDate& data = QDate(2026, 12, 1))
    {
        insertRow("Brixel", "FichaMateriais",
                  {{"Filial", filial}, {"Codigo", codigo}, {"Cod_Clifor", codClifor}, {"Descricao", descricao},
                   {"Data", data}});
    }
    // Fields of one FichaMatItens row. Tests set only the fields they need with designated
    // initializers; the rest keep these defaults: item 1, product 0, zero quantities, description
    // "MATERIAL", no GerarPedido mark, not invoiced.
    struct Item {
        int item = 1;
        int produto = 0;
        double inicial = 0, complemento = 0, retorno = 0;
        double unitario = 0;
        const char* gerar = "";
        const char* descricao = "MATERIAL";
        double separada = 0;
        bool faturado = false;
    };
    // The stored balance is computed here, not taken from the struct: Qtd_Saldo = inicial +
    // complemento - retorno. For example, 10 + 2.5 - 4 = 8.5, and 1 - 3 = -2.
    void item(int filial, int fichaCodigo, const Item& i)
    {
        insertRow("Brixel", "FichaMatItens",
                  {{"Filial", filial},
                   {"Cod_Ficha", fichaCodigo},
                   {"Item", i.item},
                   {"Cod_Reduz", i.produto},
                   {"Descricao", i.descricao},
                   {"Unidade", "UN"},
                   {"Qtd_Inicial", i.inicial},
                   {"Qtd_Compl", i.complemento},
                   {"Qtd_Retorno", i.retorno},
                   {"Qtd_Saldo", i.inicial + i.complemento - i.retorno},
                   {"Vlr_Unitario", i.unitario},
                   {"Qtd_Separada", i.separada},
                   {"Faturado", i.faturado},
                   {"GerarPedido", i.gerar}});
    }
    // Runs the menu entry for the sheet form and returns the global that the entry sets. TearDown
    // later deletes that global.
    services::TFoCadFichaMateriais& abre()
    {
        shell::FormularioMenu(shell::kCadFichaMateriais)();
        return *services::FoCadFichaMateriais;
    }
    // Moves the sheet list to the sheet with that code.
    static void escolheFicha(services::TFoCadFichaMateriais& f, int codigo)
    {
        // If the code is not found, ASSERT_TRUE ends only this helper, and the failure message
        // carries the code.
        ASSERT_TRUE(vaiPara(*f.qrFichas, QStringLiteral("Codigo"), codigo)) << codigo;
    }
    // Picks the product in the product list for the item being edited.
    static void escolheProduto(services::TFoCadFichaMateriais& f, int produto)
    {
        ASSERT_TRUE(vaiPara(*f.qrProdutos, QStringLiteral("COD_REDUZ"), produto)) << produto;
        // The double-click on the product grid is what takes the chosen product into the item
        // being edited.
        f.DBGridProdDblClick();
    }
    // Adds an item through the choice panel.
    static void adicionaItem(services::TFoCadFichaMateriais& f, int produto, const QString& inicial)
    {
        // The item is opened for inclusion before the product is picked. CalculaSaldoItem runs
        // before Gravar, so the balance box holds the typed initial quantity.
        f.BtIncluirItemClick();
        escolheProduto(f, produto);
        f.DBEditQtdInicial->setText(inicial);
        f.CalculaSaldoItem();
        f.BtGravarItemClick();
    }
    QStringList itens(int filial, int codigo)
    {
        // Gives one "Item|Cod_Reduz|Qtd_Inicial|Qtd_Compl|Qtd_Retorno|Qtd_Saldo|Vlr_Unitario"
        // string per item, in item order, with comma decimals, e.g. "2|102|2|0|0|2|12,34".
        return linhas("SELECT Item, Cod_Reduz, Qtd_Inicial, Qtd_Compl, Qtd_Retorno, Qtd_Saldo, Vlr_Unitario"
                      " FROM FichaMatItens WHERE Filial = ? AND Cod_Ficha = ? ORDER BY Item",
                      {filial, codigo});
    }
};

}  // namespace plexon::test
