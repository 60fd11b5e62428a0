#include "data/ServiceTables.h"

#include "platform/db/TableDef.h"

#include <mutex>

namespace plexon::data {

using db::TableDef;

namespace {

// Equipment brands; no branch. The quote editor adds a brand typed on a document.
TableDef marcas()
{
    return TableDef("Marcas").longInt("Codigo").text("Descricao", 35).key({"Codigo"});
}

// Equipment of the branch; a row with `Grupo` true groups other equipment.
TableDef compress()
{
    return TableDef("Compress")
        .longInt("Filial")
        .longInt("Codigo")
        .text("Descricao", 50)
        .text("Modelo", 15)
        .logical("Grupo", false)
        .longInt("CodGrupo")
        .text("Marca", 30)
        .text("NumeroBem", 10)
        .date("DataAquisicao")
        .number("ValorAquisicao")
        .number("ValorMercado")
        .memo("Observacao")
        .key({"Filial", "Codigo"})
        .index("Descricao", {"Filial", "Descricao", "Modelo"}, true);
}

// Components of an equipment: products (`CodComponente` = `Cod_Reduz`) or typed descriptions.
TableDef compreIt()
{
    return TableDef("CompreIt")
        .longInt("Filial")
        .longInt("CodCompressor")
        .shortInt("Item")
        .shortInt("CodComponente")
        .text("Descricao", 50)
        .text("Marca", 30)
        .number("HP")
        .longInt("KWH")
        .date("DataAquisicao")
        .number("ValorAquisicao")
        .number("ValorMercado")
        .key({"Filial", "CodCompressor", "Item"});
}

}  // namespace

void registerServiceTables()
{
    static std::once_flag once;
    std::call_once(once, [] {
        for (const TableDef& t : {marcas(), compress(), compreIt()}) db::registerTable(t);
    });
}

}  // namespace plexon::data
