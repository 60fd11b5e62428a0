#pragma once
// Tables shared by the multi-process tests and their worker program.
#include "platform/db/Database.h"
#include "platform/db/Errors.h"
#include "platform/db/ProvisionalRows.h"
#include "platform/db/Table.h"
#include "platform/db/TableDef.h"

// "Indexado" as now defined, one name in each city; as an earlier version made it, one of a name.
inline plexon::db::TableDef indexedTable(bool earlier)
{
    return plexon::db::TableDef("Indexado")
        .longInt("Codigo")
        .text("Nome", 10)
        .text("Cidade", 10)
        .key({"Codigo"})
        .index("Nome", earlier ? QStringList{"Nome"} : QStringList{"Nome", "Cidade"}, true, true);
}

// Posts a row of "Indexado": false when an index refuses it as a duplicate (the insert is then
// cancelled); any other failure is raised.
inline bool postIndexedRow(plexon::db::Table& t, int codigo, const char* nome, const char* cidade)
{
    t.insert();
    t.setValue("Codigo", codigo);
    t.setValue("Nome", nome);
    t.setValue("Cidade", cidade);
    try {
        t.post();
        return true;
    } catch (const plexon::db::DbError& e) {
        if (!e.isKeyViolation()) throw;
        t.cancel();
        return false;
    }
}

// Rows of `table` (keyed by branch and code) posted at "Incluir", each held by the table that posts
// it; what is written under one meanwhile is its "Carga" row of that number.
inline plexon::db::ProvisionalRows numberedWithTheirLoads(const char* table)
{
    return {table,
            {"Filial", "Codigo"},
            [](plexon::db::Database& database, const QVariantList& key) {
                database.exec("DELETE FROM Carga WHERE Numero = ?", {key[1]});
            },
            {}};
}

// Documents of "Numerado".
inline const plexon::db::ProvisionalRows& provisionalDocuments()
{
    static const plexon::db::ProvisionalRows rows = numberedWithTheirLoads("Numerado");
    return rows;
}

// The "Carga" rows of a number kept under a reservation of their own, as a new record's
// components are before the record has its code.
inline const plexon::db::ProvisionalRows& reservedLoads()
{
    static const plexon::db::ProvisionalRows rows{"Carga", {"Numero"}, {}, "Carga.Reserva"};
    return rows;
}

// New rows of "Listado", swept before the table is read (registered by the test that reads it).
inline const plexon::db::ProvisionalRows& listedRows()
{
    static const plexon::db::ProvisionalRows rows = numberedWithTheirLoads("Listado");
    return rows;
}

inline void registerWorkerTables()
{
    using plexon::db::TableDef;
    plexon::db::registerTable(
        TableDef("Numerado").shortInt("Filial").longInt("Codigo").text("Origem", 20).key({"Filial", "Codigo"}));
    plexon::db::registerTable(
        TableDef("Carga").longInt("Numero").longInt("Tamanho").text("Resumo", 40).memo("Conteudo").key({"Numero"}));
    plexon::db::registerTable(
        TableDef("Listado").shortInt("Filial").longInt("Codigo").text("Nome", 20).key({"Filial", "Codigo"}));
    plexon::db::registerTable(TableDef("Sequencia").autoInc("Numero").text("Origem", 20).key({"Numero"}));
    plexon::db::registerTable(indexedTable(false));
}

// Makes `folder` this program's own and the work table "Trabalho" there anew, with one row
// of `origem`; the table is left open.
inline void makeWorkTable(plexon::db::Table& t, const QString& folder, const QString& origem)
{
    plexon::db::Database::markProcessPrivate(folder);
    t.setDatabaseName(folder);
    t.setTableName("Trabalho");
    t.setDefinition(plexon::db::TableDef().longInt("Numero").text("Origem", 20).key({"Numero"}));
    t.createTable();
    t.open();
    t.insert();
    t.setValue("Numero", 1);
    t.setValue("Origem", origem);
    t.post();
}
