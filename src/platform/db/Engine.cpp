/*
 * Picks the engine for a data folder: PgEngine when the installation has server settings,
 * otherwise SqliteEngine on the folder's own file. Also gives the default storedTable, which
 * gathers name, columns and indexes with three separate reads.
 */
#include "platform/db/Engine.h"

#include "platform/db/PgEngine.h"
#include "platform/db/ServerSettings.h"
#include "platform/db/SqliteEngine.h"

namespace plexon::db {

std::unique_ptr<Engine> Engine::open(const QString& connectionName, const QString& folder, bool processPrivate)
{
    if (auto server = ServerSettings::ofInstallation())
        return std::make_unique<PgEngine>(*server, folder, processPrivate);
    return std::make_unique<SqliteEngine>(connectionName, SqliteEngine::fileOf(folder), processPrivate);
}

bool Engine::hasDatabase(const QString& folder)
{
    if (auto server = ServerSettings::ofInstallation()) return PgEngine::hasSchema(*server, folder);
    return SqliteEngine::hasFile(folder);
}

StoredTable Engine::storedTable(const QString& table)
{
    StoredTable stored{storedTableName(table), {}, {}};
    // With no stored table, the empty name comes back with no columns or indexes, and neither
    // further read runs.
    if (stored.name.isEmpty()) return stored;
    stored.columns = storedColumns(stored.name);
    stored.indexes = storedIndexes(stored.name);
    return stored;
}

}  // namespace plexon::db
