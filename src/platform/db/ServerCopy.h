#pragma once
// Moving a company to the database server: every table of a data folder's file copied into the
// folder's schema on the server the installation's settings name, table by table, each in one
// write transaction, then the rows read back on the server compared with the file's, value by
// value, and the row counts of both sides.
#include <QString>
#include <QStringList>
#include <functional>

namespace plexon::db {

struct CopiedTable {
    QString name;
    qint64 sourceRows = 0;
    qint64 copiedRows = 0;
};

// Copies the folder's tables; `report` gets a line per table. A table that already has the
// file's rows on the server (copied by an earlier run that stopped at a later table) is kept and
// said so; one with other rows is left as it is and named in the error, so a copy is never
// doubled nor written over a company in use. Throws DbError when the installation names no
// server, the folder has no file, a value would not be stored as it is (named by table, row and
// field), a table does not read the same on the server (that table's copy is rolled back) or a
// count differs.
QList<CopiedTable> copyFolderToServer(const QString& folder, const std::function<void(const QString&)>& report);

}  // namespace plexon::db
