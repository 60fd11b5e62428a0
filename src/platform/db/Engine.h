#pragma once
// What differs between database engines, behind one interface: opening a connection with its
// settings, statements, write transactions, record locks, the column types a table is created
// with, reading the stored schema, the column that identifies a row, and the rows a statement
// changed. SqliteEngine (a file per data folder, the default) and PgEngine (a schema per data
// folder on a database server) implement it. The SQL the rest of the engine writes keeps to
// what both run; the folding collation and function keep their names on every engine
// (Collation.h), and quoted names are matched without regard to case on every engine.
#include "platform/db/RecordLock.h"
#include "platform/db/Statement.h"
#include "platform/db/TableDef.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <memory>

namespace plexon::db {

// A stored column as the engine reports it.
struct StoredColumn {
    QString name;
    QString declaredType;  // as declaredTypeName() writes it
    int keyPosition = 0;   // 1-based position in the primary key, 0 when not part of it
};

// A stored table at once: its stored name (empty when there is none), its columns in order, and
// its indexes as storedIndexes gives them.
struct StoredTable {
    QString name;
    QList<StoredColumn> columns;
    QHash<QString, QString> indexes;
};

// An index a table has from another definition, to be made again (Engine::remakeIndexes).
struct IndexRemake {
    QString index;      // its stored name
    QString spare;      // the stored name it is built under before it takes the index's place
    QString leftover;   // the spare an earlier version built under, which may have been left
    QString statement;  // what makes it now
    QString note;       // what the engine keeps of the index now (storedIndexes)
};

class Engine {
public:
    // Opens the database of a data folder under a connection name unique in the process: on
    // the server the installation's settings name, else in the folder's own file. A folder that
    // is this process's own (its work tables) keeps its tables, on a server, as temporary tables
    // of the connection: no other program sees them, and they go with the connection, also when
    // the program dies.
    static std::unique_ptr<Engine> open(const QString& connectionName, const QString& folder,
                                        bool processPrivate = false);
    // Whether a data folder holds a database already; creates nothing.
    static bool hasDatabase(const QString& folder);

    virtual ~Engine() = default;

    // Where the data is, for messages: a file, or a server and schema (never a password).
    virtual QString location() const = 0;

    virtual std::unique_ptr<Statement> prepare(const QString& sql) = 0;

    // A write transaction that holds the data folder's write lock from its start, so that a
    // numbering read inside it cannot race another program.
    virtual void beginWrite() = 0;
    virtual void commit() = 0;
    // Ends the open transaction without its changes; a failure is logged, never thrown.
    virtual void rollbackQuietly() noexcept = 0;

    // The record locks of this data folder, shared by every program that works on it.
    virtual std::shared_ptr<RecordLocks> recordLocks() = 0;

    // Rows changed by the last INSERT, UPDATE or DELETE on this connection.
    virtual int changedRows() const = 0;
    // Whether a new row is read back from the INSERT itself (RETURNING); otherwise it is read by
    // the identity insertedRow() gives, in the same transaction.
    virtual bool insertReturnsRow() const { return true; }
    // The row identity the last INSERT on this connection gave.
    virtual qint64 insertedRow() const { return 0; }
    // Column every table has that identifies a row for as long as it exists.
    virtual QString rowIdentity() const = 0;
    // Definition of that column when CREATE TABLE must add it; empty when the engine has it.
    virtual QString rowIdentityDefinition() const { return {}; }
    // Column type a field is stored with.
    virtual QString columnType(const FieldDef& field) const = 0;
    // A statement written by a module, with NULL ordered before every value in its ORDER BY
    // clauses, as on the embedded engine.
    virtual QString nullsFirst(const QString& sql) const { return sql; }
    // Whether each statement is a round trip to a server, so that reads joined into fewer
    // statements pay.
    virtual bool roundTripPerStatement() const { return false; }
    // Whether a statement of the open write transaction failed, which then can only roll back.
    virtual bool writeFailed() const { return false; }
    // Changes when the engine had to connect again: what the old connection held (a process's
    // own tables on a server) is gone.
    virtual quint64 session() const { return 0; }
    // An expression as a condition that only filters rows and is never taken for an index seek.
    virtual QString filterOnly(const QString& expression) const { return expression; }
    // Whether a row value compared over an index's parts ("(a, b, id) > (?, ?, ?)") seeks that
    // index, as one condition, also when its first part is an expression.
    virtual bool seeksRowValues() const { return false; }

    // The stored name of a table, matched without regard to case; empty when there is none.
    virtual QString storedTableName(const QString& table) = 0;
    virtual QList<StoredColumn> storedColumns(const QString& table) = 0;
    // The table's indexes: each upper-case name with the statement that made it, as the engine
    // keeps it (empty when the engine knows none), so that an index made from another
    // definition is found.
    virtual QHash<QString, QString> storedIndexes(const QString& table) = 0;
    // The three above at once, as a table's opening compares them with its definition; a server
    // answers in one round trip.
    virtual StoredTable storedTable(const QString& table);
    // Keeps, inside the open write transaction, the statement that made an index, where the
    // engine does not keep it itself.
    virtual void noteIndexDefinition(const QString& /*index*/, const QString& /*statement*/) {}
    // Whether an index made from another definition (by an earlier version) is made again apart
    // from the table's other changes, by remakeIndexes, in a few seconds at most; otherwise
    // inside the change's write transaction, dropped and made again.
    virtual bool remakesIndexesApart() const { return false; }
    // Makes the table's indexes again as their statements now define them, each built under its
    // spare name and then put in the index's place. True when any was; what cannot be made
    // again now is left as it is, for a later opening.
    virtual bool remakeIndexes(const QString& /*table*/, const QList<IndexRemake>& /*remakes*/) { return false; }
};

}  // namespace plexon::db
