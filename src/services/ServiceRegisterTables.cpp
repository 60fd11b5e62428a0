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
        .key({"Filial", "Data", "Sequencia"});
}

}  // namespace

void registerServiceRegisterTables()
{
    for (const TableDef& t : {qualific(), agendaServicos()}) db::registerTable(t);
}

}  // namespace plexon::services
