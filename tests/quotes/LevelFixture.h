/*
 * Adds to the quote fixture helpers that write, through `insere`, the rows the level editor's
 * tests start from: item rows of `OrcaOfii`, products of `Estproma`, technical sheets of
 * `FICHATEC` and their components of `Fichatit`, all at branch 1. `SetUp` runs the base setup,
 * then registers the editor's tables. `reservado` reads back a product's reserved quantity.
 * `fichaDeExemplo` builds one product whose plain sheet has two components.
 */
#pragma once
// Fixtures of the level editor's tests: item rows of the tree, products and technical sheets.
#include "QuoteFixture.h"
#include "quotes/LevelEditorTables.h"

namespace plexon::test {

// An item row of a document of branch 1.
struct Linha {
    QString tipo = QStringLiteral("Orc");
    int numero = 1;
    int item = 1;
    // With `nivel2` and `nivel3` at 0 the row is a group, with only `nivel3` at 0 a subgroup, and
    // with both above 0 an item, as the item tests expect for 1/0/0, 1/1/0 and 1/1/1.
    int nivel1 = 1, nivel2 = 0, nivel3 = 0;
    double quantidade = 1;
    double precoUniBru = 0;
    double perDesc = 0;
    double valDesc = 0;
    double totalItem = 0;
    QString tipoItem = QStringLiteral("Peca");
    QString origem{};
    int codReduz = 0;
    QString descricao{};
};

class LevelFixture : public QuoteFixture {
protected:
    void SetUp() override
    {
        QuoteFixture::SetUp();
        quotes::registerLevelEditorTables();
    }
    void linha(const Linha& l)
    {
        // `PrecoUniLiq` is written from the gross price, so a row stored here keeps no discount in
        // its net price whatever `perDesc` or `valDesc` hold.
        insere("OrcaOfii", {{"Filial", 1},
                            {"Tipo", l.tipo},
                            {"NumOrca", l.numero},
                            {"Item", l.item},
                            {"Nivel1", l.nivel1},
                            {"Nivel2", l.nivel2},
                            {"Nivel3", l.nivel3},
                            {"Quantidade", l.quantidade},
                            {"PrecoUniBru", l.precoUniBru},
                            {"PerDesc", l.perDesc},
                            {"ValDesc", l.valDesc},
                            {"PrecoUniLiq", l.precoUniBru},
                            {"TotalItem", l.totalItem},
                            {"TipoItem", l.tipoItem},
                            {"Origem", l.origem},
                            {"Cod_Reduz", l.codReduz},
                            {"Descr_Prod", l.descricao}});
    }
    void produto(int codigo, const QString& nome, const QString& nivel2, double lista2, double reservado = 0)
    {
        // The price goes to `LISTA2` and the reserved quantity to `QTD_EMP1`; the reference is
        // built from the code, so product 20 gets "REF20".
        insere("Estproma", {{"Filial", 1},
                            {"Cod_Reduz", codigo},
                            {"NOME1", nome},
                            {"NIVEL2", nivel2},
                            {"LISTA2", lista2},
                            {"UNID_PAD", "UN"},
                            {"REFERENCIA", QStringLiteral("REF%1").arg(codigo)},
                            {"QTD_EMP1", reservado}});
    }
    double reservado(int codigo)
    {
        return valor("SELECT QTD_EMP1 FROM Estproma WHERE Filial = 1 AND Cod_Reduz = ?", {codigo}).toDouble();
    }
    void ficha(int produto, const QString& variante)
    {
        insere("FICHATEC", {{"Filial", 1}, {"Cod_Reduz", produto}, {"COMPLFICHA", variante}});
    }
    // Product 10 with a plain sheet of 1.5 of product 20 (second) and 4 of product 30 (first).
    void fichaDeExemplo()
    {
        produto(10, "CONJUNTO", "001", 500);
        produto(20, "PECA A", "005", 12.5);
        produto(30, "PECA B", "005", 7);
        // The empty variant is the plain sheet, and its components must be given the same empty
        // variant.
        ficha(10, "");
        componente(10, "", 2, 20, 1.5);
        // Stored after order 2, so insertion order and `OrdComp` differ.
        componente(10, "", 1, 30, 4);
    }
    // `variante` is a `QVariant`, so a test can pass a null value for `COMPLFICHA` as well as
    // text.
    void componente(int produto, const QVariant& variante, int ordem, int componente, double quantidade)
    {
        insere("Fichatit", {{"Filial", 1},
                            {"Cod_Reduz", produto},
                            {"COMPLFICHA", variante},
                            {"OrdComp", ordem},
                            {"Componente", componente},
                            {"QUANTIDADE", quantidade}});
    }
};

}  // namespace plexon::test
