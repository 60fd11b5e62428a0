#pragma once
// A data folder: one database holding all of the folder's tables (a file in the folder, or a
// schema on the installation's server), opened by folder path, one connection per folder and
// thread. Aliases name folders ("Brixel" is the chosen
// company's folder) and are re-pointed in memory only.
#include "platform/db/Engine.h"
#include "platform/db/Errors.h"
#include "platform/db/RecordLock.h"
#include "platform/db/Statement.h"
#include "platform/db/TableDef.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QVariantList>
#include <functional>
#include <memory>
#include <optional>
#include <source_location>
#include <unordered_map>
#include <vector>

namespace plexon::db {

class Database {
public:
    // Name of the database file inside a data folder, on the embedded engine.
    static constexpr const char* kFileName = "plexon.sqlite";

    // The database of a data folder or alias (created with its folder when missing).
    static Database& at(const QString& aliasOrFolder);
    // Whether a data folder or alias holds a database already; creates nothing.
    static bool hasDatabase(const QString& aliasOrFolder);
    // The files that keep a data folder's database when the data is kept in files (no server),
    // those there now: the database file, its log and the log's index.
    static QStringList filesOf(const QString& folder);
    // Closes every connection of this thread, the last opened first, after the tables and
    // queries open on them (an edit left open is given up): the program's end (ui::Application),
    // a folder going away. A data file then holds every row by itself; a server's sessions end.
    // A later use opens a connection again.
    static void closeAll();
    // Names a data folder as the user knows it, for the messages that say what was not saved
    // there (" na empresa DEMO, filial 0001 - MATRIZ"); an empty name forgets it.
    static void namePlace(const QString& aliasOrFolder, const QString& place);
    // Makes a data folder (created when missing) this process's own, before its first use: its
    // tables are seen by no other program and do not outlive this one (Engine::open).
    static void markProcessPrivate(const QString& folder);

    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    const QString& folder() const { return folder_; }
    // Whether the folder is this process's own (markProcessPrivate): its work tables, which no
    // other program reads.
    bool processPrivate() const { return processPrivate_; }
    // The record locks of this folder.
    const std::shared_ptr<RecordLocks>& recordLocks() const { return locks_; }
    Engine& engine() const { return *engine_; }

    // A prepared statement kept for reuse; reset and ready to bind.
    Statement& prepare(const QString& sql);
    // Runs a statement to its end, the registered tables it names made first, as a query does
    // (not for CREATE, ALTER or DROP); returns the number of rows it changed.
    int exec(const QString& sql, const QVariantList& params = {});

    // A unit of work open on one of this thread's connections: its folder and the code that began it.
    struct OpenUnit {
        QString folder;
        std::source_location began;
        // "<file>:<line> (<function>)", the file from the source tree's top.
        QString where() const;
    };
    // The unit of work open on any of this thread's connections (the company's, another company's
    // or the head office's folder, the install folder, the work tables), if any. Nothing may wait
    // for the user while one is: it holds the folder's write lock, and on a server the session ends
    // once it sits idle.
    static std::optional<OpenUnit> openUnit();

    bool inTransaction() const { return depth_ > 0; }
    // The open unit of work, a number no earlier unit of this connection had; 0 outside one.
    quint64 unit() const { return depth_ > 0 ? unit_ : 0; }
    // Makes the open unit of work roll back whole, whatever runs in it afterwards: its commit()
    // throws DbError (kind RolledBack). For a part of the unit that failed and whose error was
    // caught and reported inside it. Nothing happens outside a unit.
    void failUnit()
    {
        if (depth_ > 0) rollbackOnly_ = true;
    }
    // Runs `undo` when the open unit of work rolls back (forgotten when it commits): what a
    // dataset began inside it ends with it. The undos run the last first.
    void onRollback(std::function<void()> undo) { rollbackUndos_.push_back(std::move(undo)); }
    // Runs `done` once the open unit of work is committed (at once outside one), forgotten when it
    // rolls back: what may be said of the unit only once it is stored (a line of the log).
    void afterCommit(std::function<void()> done);

    // The record lock of a row for an edit or a delete: the one this folder keeps for the row
    // since an earlier post in the open unit of work, or a new one (throws DbError "Record locked
    // by another user." when another holder has it).
    RecordLock lockRecord(const QString& table, const QVariantList& key);
    // Releases the lock of a row done with (posted, deleted, edit cancelled), or, inside a unit
    // of work, keeps it until the unit ends: until then the others still read the row as it
    // was before the unit, and must not edit it from there.
    void releaseRecord(RecordLock& lock);
    // Of `records` (RecordLock::recordOf), those that lockRecord would find held by another
    // holder now, found in one look: a long run skips them without taking each lock in turn.
    QSet<quint64> recordsHeldElsewhere(const QSet<quint64>& records);
    // Of the keys of rows of `table`, in their order, the index of the first whose record lock
    // no other holder has now (found in one look); -1 when another holder has every one. The
    // rows were read before the look, so a holder may have finished with a row and let go of it
    // in between: `stillFree`, when given, reads an unheld row again and passes it over unless
    // it is still what the caller was looking for.
    int firstNotHeldElsewhere(const QString& table, const QList<QVariantList>& keys,
                              const std::function<bool(const QVariantList&)>& stillFree = {});

    // The table's definition after making sure it is stored: the registered definition plus
    // stored columns it does not know, or the stored columns of an unregistered table.
    // Throws DbError when the table neither is registered nor exists.
    const TableDef& table(const QString& name);
    // Creates or upgrades a table from a definition given at run time (monthly tables,
    // work tables).
    void ensureTable(const TableDef& def);
    bool tableExists(const QString& name);
    void dropTable(const QString& name);
    // Makes sure every registered table that an SQL text names exists; returns the names.
    QStringList ensureTablesOf(const QString& sql);

private:
    friend class WriteTransaction;
    explicit Database(const QString& folder);
    void open();
    void release();
    [[noreturn]] void raiseOpenFailure(const DbError& error) const;
    // Write transactions, through WriteTransaction only: the write lock is taken at once, so a
    // numbering read inside it cannot race another process. Nested ones join the
    // outer transaction; one that ends without committing leaves it to be rolled back.
    void beginWrite(const std::source_location& where);
    void commitWrite();
    void rollbackWrite();
    void forgetTablesOfEndedSession();
    // Throws DbError (kind RolledBack) while the open unit of work is to roll back.
    void requireLiveUnit() const;
    // The error of a unit of work that was not committed, naming the folder as the user knows it.
    DbError rolledBack() const;

    QString folder_;
    QString connectionName_;
    bool processPrivate_ = false;
    std::unique_ptr<Engine> engine_;
    std::shared_ptr<RecordLocks> locks_;
    int depth_ = 0;
    quint64 unit_ = 0;  // the number of the open or last unit of work
    std::source_location unitBegan_;  // where the open or last unit of work began
    bool rollbackOnly_ = false;
    std::vector<std::function<void()>> rollbackUndos_;  // of the open unit of work
    std::vector<std::function<void()>> commitActions_;  // of the open unit of work
    std::unordered_map<quint64, RecordLock> keptLocks_;  // of rows written in the open unit of work, by record
    QHash<QString, std::shared_ptr<Statement>> statements_;
    QHash<QString, QStringList> namedTables_;  // the table names of an SQL text, by text
    QHash<QString, TableDef> tables_;  // by upper-case name
    QSet<QString> tablesChangedInUnit_;  // of tables_, those made or changed in the open unit of work
    quint64 session_ = 0;              // the engine's session tables_ was read in
};

// Process-wide names of data folders.
namespace aliases {
// The alias of the chosen company's folder, which every module's tables name.
inline const QString kBrixel = QStringLiteral("Brixel");
void set(const QString& alias, const QString& folder);
// The folder an alias names, or the argument itself (a folder path, Windows paths mapped).
QString resolve(const QString& aliasOrFolder);
}  // namespace aliases

}  // namespace plexon::db
