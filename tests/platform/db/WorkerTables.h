#pragma once
// Tables shared by the multi-process tests and their worker program.
#include "platform/db/TableDef.h"

inline void registerWorkerTables()
{
    using plexon::db::TableDef;
    plexon::db::registerTable(
        TableDef("Numerado").shortInt("Filial").longInt("Codigo").text("Origem", 20).key({"Filial", "Codigo"}));
    plexon::db::registerTable(
        TableDef("Carga").longInt("Numero").longInt("Tamanho").text("Resumo", 40).memo("Conteudo").key({"Numero"}));
    plexon::db::registerTable(TableDef("Sequencia").autoInc("Numero").text("Origem", 20).key({"Numero"}));
}
