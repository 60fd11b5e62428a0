#include "services/ServiceRegisterTables.h"

namespace plexon::services {

using db::TableDef;

namespace {

// Qualifications; a technician keeps the description, not the code.
TableDef qualific()
{
    return TableDef("Qualific").longInt("Codigo").text("Descricao", 30).key({"Codigo"});
}

// Services booked per day; the sequence runs over the day's entries of every branch.
TableDef agendaServicos()
{
    return TableDef("AgendaServicos")
        .shortInt("Filial")
        .date("Data")
        .shortInt("Sequencia")
        .longInt("Cod_Clifor")
        .longInt("Cod_Vende")
        .longInt("Cod_Reduz")
        .time("TempoAprox")
        .text("PlacaVeiculo", 10)
        .date("DataSaida")
        .time("HoraSaida")
        .date("DataRetorno")
        .time("HoraRetorno")
        .text("Observacoes", 80)
        .key({"Filial", "Data", "Sequencia"})
        // A new entry is written under its day as its date is left; a new date moves it, with the
        // new day's sequence.
        .movesRecord("Data");
}

// Material sheets: what the workshop sets aside per customer for a job, numbered per branch.
TableDef fichaMateriais()
{
    return TableDef("FichaMateriais")
        .shortInt("Filial")
        .longInt("Codigo")
        .text("Descricao", 50)
        .longInt("Cod_Clifor")
        .date("Data")
        .key({"Filial", "Codigo"});
}

// The items of a sheet: quantities sent, sent later, returned, and the balance to charge.
TableDef fichaMatItens()
{
    return TableDef("FichaMatItens")
        .shortInt("Filial")
        .longInt("Cod_Ficha")
        .longInt("Item")
        .longInt("Cod_Reduz")
        .text("Descricao", 45)
        .text("Unidade", 3)
        .number("Qtd_Inicial")
        .number("Qtd_Compl")
        .number("Qtd_Retorno")
        .number("Qtd_Saldo")
        .number("Vlr_Unitario")
        .number("Qtd_Separada")
        .logical("Faturado")
        .text("GerarPedido", 1)
        .key({"Filial", "Cod_Ficha", "Item"});
}

}  // namespace

void registerServiceRegisterTables()
{
    for (const TableDef& t : {qualific(), agendaServicos(), fichaMateriais(), fichaMatItens()}) db::registerTable(t);
}

}  // namespace plexon::services
