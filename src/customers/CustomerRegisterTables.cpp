#include "customers/CustomerRegisterTables.h"

namespace plexon::customers {

using db::TableDef;

namespace {

// Free observations about a customer, one memo per customer.
TableDef obserCli()
{
    return TableDef("ObserCli").shortInt("Filial").longInt("Cod_Clifor").memo("Observacoes").key({"Filial", "Cod_Clifor"});
}

// Contact persons of a customer or supplier, numbered 1, 2, 3... within it; the birthday as
// day and month ("ddmm").
TableDef cttCliFo()
{
    return TableDef("CttCliFo")
        .longInt("Filial")
        .longInt("Cod_CliFor")
        .shortInt("Sequencia")
        .text("Nome", 40)
        .text("Cargo", 20)
        .text("Telefone", 15)
        .text("Celular", 15)
        .text("Email", 50)
        .text("Aniversario", 4)
        .key({"Filial", "Cod_CliFor", "Sequencia"});
}

// Branches of activity, the values of `Clifor.Cod_RamoAtiv`, `Cod_RamoAtiv2` and `Cod_RamoAtiv3`.
TableDef ramoAtiv()
{
    return TableDef("RamoAtiv")
        .longInt("Codigo")
        .text("Descricao", 60)
        .key({"Codigo"})
        .index("Descricao", {"Descricao"}, true);
}

// One stamp per save of a customer where the installation keeps them: who saved it and when.
TableDef renovCli()
{
    return TableDef("RenovCli")
        .shortInt("Filial")
        .longInt("Cod_Clifor")
        .date("Data_Renov")
        .time("Hora_Renov")
        .text("Usuario", 6)
        .key({"Filial", "Cod_Clifor", "Data_Renov", "Hora_Renov"});
}

// NF-e web services a customer may be served by (`Clifor.CodigoWebServiceNFe`).
TableDef webServiceCliNFe()
{
    return TableDef("WebServiceCliNFe")
        .longInt("Codigo")
        .text("Descricao", 40)
        .text("EnderWebService", 200)
        .text("Tipo", 20)
        .key({"Codigo"});
}

}  // namespace

void registerCustomerRegisterTables()
{
    for (const TableDef& t : {obserCli(), cttCliFo(), ramoAtiv(), renovCli(), webServiceCliNFe()}) db::registerTable(t);
}

}  // namespace plexon::customers
