#pragma once
// Creation and upgrade of stored tables from their definitions, in one place.
#include "platform/db/Engine.h"
#include "platform/db/TableDef.h"

namespace plexon::db {

// SQL expression by which a field of an index orders rows. Texts use the folding collation on
// case-insensitive indexes; nullable non-text fields sort NULL first through a sentinel, so
// that keyset navigation needs no NULL comparisons.
QString orderExpression(const FieldDef& field, bool caseInsensitive, bool inPrimaryKey);

// The expressions by which the index `indexName` of `def` orders its fields, each column on the
// table alias `alias` ("i"), so that a statement's conditions and order on them seek that index.
QStringList indexOrderTerms(const TableDef& def, const QString& indexName, const QString& alias);

// Quoted identifier.
QString quoteName(const QString& name);

// Stored name of an index: "TABLE.Index", unique per database; one too long for every engine
// to hold whole keeps its start and ends with a digest of the whole name.
QString storedIndexName(const QString& table, const QString& index);

// Creates the table when missing, adds missing columns and indexes; columns the definition
// does not know are kept. Reads only when the table is already as defined; a change runs in one
// write transaction (joining one that is open), so several processes may do it at once.
// Gives the stored table as it is then, and whether it changed anything.
struct EnsuredTable {
    StoredTable stored;
    bool changed = false;
};
EnsuredTable ensureTableSchema(class Database& database, const TableDef& def);

// Definition read back from a stored table (columns and their declared types); the primary
// key and indexes are not recovered. Empty name when the table does not exist.
TableDef storedTableDef(class Engine& engine, const QString& table);
TableDef storedTableDef(const class Engine& engine, const StoredTable& stored);

bool storedTableExists(class Engine& engine, const QString& table);

}  // namespace plexon::db
