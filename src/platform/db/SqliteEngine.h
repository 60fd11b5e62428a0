#pragma once
// The embedded engine: one SQLite file per data folder, opened through Qt's QSQLITE driver, in
// write-ahead-log mode with the folding collation registered on the connection.
#include "platform/db/Engine.h"

struct sqlite3;

namespace plexon::db {

class SqliteEngine final : public Engine {
public:
    SqliteEngine(const QString& connectionName, const QString& file);
    ~SqliteEngine() override;

    sqlite3* handle() const { return db_; }

    int changedRows() const override;
    qint64 lastInsertId() const override;
    void rollbackQuietly(const QString& folder) noexcept override;
    QString rowIdentity() const override { return QStringLiteral("rowid"); }
    QString storedTableName(const QString& table) override;
    QList<StoredColumn> storedColumns(const QString& table) override;
    QSet<QString> storedIndexNames(const QString& table) override;

private:
    void configure(const QString& file);
    void useWriteAheadLog(const QString& file);
    void release();

    QString connectionName_;
    sqlite3* db_ = nullptr;
};

// Raises the DbError that matches the connection's last error (a duplicate key: "Key violation.").
[[noreturn]] void raiseLastError(sqlite3* db, int code);

}  // namespace plexon::db
