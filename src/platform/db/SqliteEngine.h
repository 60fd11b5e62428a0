#pragma once
// The embedded engine: one SQLite file per data folder, opened through Qt's QSQLITE driver, in
// write-ahead-log mode with the folding collation registered on the connection. Record locks
// are byte-range locks on the database file.
#include "platform/db/Engine.h"
#include "platform/db/SqliteStatement.h"

struct sqlite3;

namespace plexon::db {

class SqliteEngine final : public Engine {
public:
    static QString fileOf(const QString& folder);
    static bool hasFile(const QString& folder);
    // The files of a folder's database that are there now: the database file, and while a
    // connection is open its log ("-wal") and the log's index ("-shm").
    static QStringList filesOf(const QString& folder);

    // A process's own folder (its work tables, remade at each use and gone with the program)
    // waits for no disk flush at a commit; every other folder's commits are on disk when they
    // return.
    SqliteEngine(const QString& connectionName, const QString& file, bool processPrivate = false);
    ~SqliteEngine() override;

    sqlite3* handle() const { return db_; }

    QString location() const override { return file_; }
    std::unique_ptr<Statement> prepare(const QString& sql) override;
    void beginWrite() override;
    void commit() override;
    void rollbackQuietly() noexcept override;
    std::shared_ptr<RecordLocks> recordLocks() override;
    int changedRows() const override;
    // Reading the row back by its identity costs less than the buffered result of a RETURNING.
    bool insertReturnsRow() const override { return false; }
    qint64 insertedRow() const override;
    QString rowIdentity() const override { return QStringLiteral("rowid"); }
    QString columnType(const FieldDef& field) const override;
    QString filterOnly(const QString& expression) const override;
    bool writeFailed() const override { return write_.failed; }
    QString storedTableName(const QString& table) override;
    QList<StoredColumn> storedColumns(const QString& table) override;
    QHash<QString, QString> storedIndexes(const QString& table) override;

private:
    void configure(const QString& file, bool processPrivate);
    QString failureReason(const class DbError& error) const;
    void useWriteAheadLog(const QString& file);
    void release();
    // Runs a transaction statement of the connection, prepared at its first use and kept.
    void runKept(std::unique_ptr<SqliteStatement>& kept, const char* sql);
    // Waits for another connection's lock until the action's wait is spent, on the clock (the
    // engine's own timeout counts its sleeps only, and overran 30 seconds by several).
    static int onBusy(void* engine, int attempt);

    QString connectionName_;
    QString file_;
    sqlite3* db_ = nullptr;
    std::shared_ptr<LockFile> locks_;
    std::unique_ptr<SqliteStatement> begin_, commit_;
    // A statement of the open write transaction failed: it commits nothing, as on a server, where
    // an error ends the transaction, whoever caught the error.
    SqliteWrite write_;
    qint64 busySinceMs_ = 0, busyLastMs_ = 0, busyLimitMs_ = 0;  // of the wait under way
};

// Raises the DbError that matches the connection's last error (a duplicate key: "Key violation.").
[[noreturn]] void raiseLastError(sqlite3* db, int code);

}  // namespace plexon::db
