/*
 * Describes the four tables of the price worksheet and the customer lists to the database layer,
 * and gives `Margens` its single row. Each definition builds a TableDef by chained calls,
 * registerPriceSheetTables hands all four to db::registerTable, and GaranteLinhaMargens runs one
 * insert inside a write transaction.
 */
#include "products/PriceSheetTables.h"

#include "platform/db/Query.h"
#include "platform/db/WriteTransaction.h"

namespace plexon::products {

using db::TableDef;

namespace {

TableDef precos()
{
    TableDef t("Precos");
    t.longInt("Filial").longInt("Cod_Reduz").text("Descricao", 45).text("Marca", 20);
    for (const char* campo : {"PrecoCompra", "DescPer", "DescVlr", "AcrePer", "AcrePer2", "AcrePer3", "AcreVlr1",
                              "AcreVlr2", "PrecoCompraLiq"})
        t.number(QLatin1String(campo));
    // Margem1 to Margem7, the columns that MarginColumnStatement rewrites by number.
    for (int n = 1; n <= 7; ++n) t.number(QStringLiteral("Margem%1").arg(n));
    return t.number("PrecoVarejo")
        .longInt("IndiceAtacado")
        .number("PrecoAtacado")
        .key({"Filial", "Cod_Reduz"})
        .index("DescrMarca", {"Descricao", "Marca"}, true)
        .index("MarcaDescr", {"Marca", "Descricao"}, true);
}

TableDef margens()
{
    TableDef t("Margens");
    for (int n = 1; n <= 7; ++n) t.number(QStringLiteral("Margem%1").arg(n));
    return t;
}

TableDef indices()
{
    return TableDef("Indices").longInt("Codigo").number("Indice").key({"Codigo"});
}

TableDef precoCli()
{
    return TableDef("Precocli")
        .shortInt("FILIAL")
        .longInt("COD_REDUZ")
        .text("LISTA", 2)
        .number("PRECO")
        .key({"FILIAL", "COD_REDUZ", "LISTA"});
}

}  // namespace

void GaranteLinhaMargens(db::Database& banco)
{
    db::WriteTransaction unidade(banco);
    // The select yields one row only while Margens is empty, so a table that already has its row
    // is left as it is; the new row's factors start as NULL.
    db::Query(banco.folder(), QStringLiteral("INSERT INTO Margens (Margem1) SELECT NULL WHERE NOT EXISTS "
                                             "(SELECT 1 FROM Margens)"))
        .execSql();
    unidade.commit();
}

void registerPriceSheetTables()
{
    for (const TableDef& t : {precos(), margens(), indices(), precoCli()}) db::registerTable(t);
}

}  // namespace plexon::products
