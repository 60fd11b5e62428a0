#pragma once
// What differs between database engines, behind one interface: opening a connection with its
// settings, reading the stored schema, the column that identifies a row, the rows a statement
// changed and the identity of an inserted row, and a rollback that cannot throw. SqliteEngine
// is the implementation; Statement is its prepared statement and maps its errors to DbError.
// The SQL the rest of the engine writes keeps to what client-server engines also run; the
// folding collation and function keep their names on every engine (Collation.h).
#include <QList>
#include <QSet>
#include <QString>
#include <memory>

namespace plexon::db {

// A stored column as the engine reports it.
struct StoredColumn {
    QString name;
    QString declaredType;
    int keyPosition = 0;  // 1-based position in the primary key, 0 when not part of it
};

class Engine {
public:
    // Opens the database file of a data folder under a connection name unique in the process.
    static std::unique_ptr<Engine> open(const QString& connectionName, const QString& file);

    virtual ~Engine() = default;

    // Rows changed by the last INSERT, UPDATE or DELETE on this connection.
    virtual int changedRows() const = 0;
    // Row identity of the last row inserted on this connection.
    virtual qint64 lastInsertId() const = 0;
    // Ends the open transaction without its changes; a failure is logged, never thrown.
    virtual void rollbackQuietly(const QString& folder) noexcept = 0;
    // Column every table has that identifies a row for as long as it exists.
    virtual QString rowIdentity() const = 0;

    // The stored name of a table, matched without regard to case; empty when there is none.
    virtual QString storedTableName(const QString& table) = 0;
    virtual QList<StoredColumn> storedColumns(const QString& table) = 0;
    // Upper-case names of the table's indexes.
    virtual QSet<QString> storedIndexNames(const QString& table) = 0;
};

}  // namespace plexon::db
