#include "platform/db/SqliteEngine.h"

#include "platform/db/Collation.h"
#include "platform/db/Errors.h"
#include "platform/db/Log.h"
#include "platform/db/Schema.h"
#include "platform/db/Statement.h"

#include <sqlite3.h>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QThread>

namespace plexon::db {

namespace {

// The kind of an engine result code (extended codes on).
DbError::Kind errorKind(int code)
{
    switch (code & 0xFF) {
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            return DbError::Kind::Busy;
        case SQLITE_READONLY:
            return DbError::Kind::ReadOnly;
        case SQLITE_NOTADB:
        case SQLITE_CORRUPT:
            return DbError::Kind::Damaged;
        case SQLITE_CANTOPEN:
        case SQLITE_IOERR:
        case SQLITE_FULL:
        case SQLITE_PERM:
        case SQLITE_NOMEM:
            return DbError::Kind::Io;
        case SQLITE_CONSTRAINT:
            return code == SQLITE_CONSTRAINT_PRIMARYKEY || code == SQLITE_CONSTRAINT_UNIQUE
                       ? DbError::Kind::KeyViolation
                       : DbError::Kind::Sql;
        default:
            return DbError::Kind::Sql;
    }
}

}  // namespace

void raiseLastError(sqlite3* db, int code)
{
    const int extended = db ? sqlite3_extended_errcode(db) : code;
    const DbError::Kind kind = errorKind(extended);
    if (kind == DbError::Kind::KeyViolation) throw DbError::keyViolation();
    throw DbError(db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(code)), kind);
}

std::unique_ptr<Engine> Engine::open(const QString& connectionName, const QString& file)
{
    return std::make_unique<SqliteEngine>(connectionName, file);
}

SqliteEngine::SqliteEngine(const QString& connectionName, const QString& file) : connectionName_(connectionName)
{
    try {
        configure(file);
    } catch (...) {
        release();  // a failed open leaves no connection behind
        throw;
    }
}

SqliteEngine::~SqliteEngine()
{
    release();
}

void SqliteEngine::configure(const QString& file)
{
    QSqlDatabase qdb = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connectionName_);
    qdb.setDatabaseName(file);
    if (!qdb.open()) {
        const DbError::Kind kind =
            qdb.lastError().nativeErrorCode().toInt() == SQLITE_NOTADB ? DbError::Kind::Damaged : DbError::Kind::Io;
        throw DbError(qdb.lastError().driverText(), kind);
    }
    db_ = *static_cast<sqlite3* const*>(qdb.driver()->handle().data());
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, 30000);
    registerFolding(db_);
    auto exec = [this](const QString& sql) {
        Statement st(*this, sql);
        while (st.step()) {}
    };
    // A file that is no database answers at the first statement that reads it.
    exec(QStringLiteral("SELECT COUNT(*) FROM sqlite_master"));
    useWriteAheadLog(file);
    exec(QStringLiteral("PRAGMA synchronous=FULL"));
    exec(QStringLiteral("PRAGMA cache_size=-16384"));  // 16 MB: the window queries of a walk re-seek the index
}

// Several programs may open a new folder at the same instant; switching its journal needs the
// file to itself, and SQLite answers "database is locked" at once rather than waiting, so the
// switch is tried again for a while. Any other failure ends the open at once.
void SqliteEngine::useWriteAheadLog(const QString& file)
{
    constexpr int kAttempts = 300;
    for (int attempt = 1;; ++attempt) {
        try {
            Statement st(*this, QStringLiteral("PRAGMA journal_mode=WAL"));
            if (st.step() && st.value(0).toString().compare(QLatin1String("wal"), Qt::CaseInsensitive) == 0) return;
            if (attempt >= kAttempts)
                throw DbError(QStringLiteral("Cannot switch %1 to write-ahead logging").arg(file), DbError::Kind::Busy);
        } catch (const DbError& e) {
            if (e.kind() != DbError::Kind::Busy || attempt >= kAttempts) throw;
        }
        QThread::msleep(20);
    }
}

void SqliteEngine::release()
{
    db_ = nullptr;
    {
        QSqlDatabase qdb = QSqlDatabase::database(connectionName_, false);
        qdb.close();
    }
    QSqlDatabase::removeDatabase(connectionName_);
}

int SqliteEngine::changedRows() const
{
    return sqlite3_changes(db_);
}

qint64 SqliteEngine::lastInsertId() const
{
    return sqlite3_last_insert_rowid(db_);
}

void SqliteEngine::rollbackQuietly(const QString& folder) noexcept
{
    if (const int rc = sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr); rc != SQLITE_OK)
        qCWarning(lcDb) << "rollback in" << folder << "failed:" << sqlite3_errmsg(db_);
}

QString SqliteEngine::storedTableName(const QString& table)
{
    Statement st(*this, QStringLiteral("SELECT name FROM sqlite_master WHERE type='table' AND name=?1 COLLATE NOCASE"));
    st.bind(1, table);
    return st.step() ? st.value(0).toString() : QString();
}

QList<StoredColumn> SqliteEngine::storedColumns(const QString& table)
{
    QList<StoredColumn> columns;
    Statement st(*this, QStringLiteral("PRAGMA table_info(%1)").arg(quoteName(table)));
    while (st.step()) columns.append({st.value(1).toString(), st.value(2).toString(), st.value(5).toInt()});
    return columns;
}

QSet<QString> SqliteEngine::storedIndexNames(const QString& table)
{
    QSet<QString> names;
    Statement st(*this,
                 QStringLiteral("SELECT name FROM sqlite_master WHERE type='index' AND tbl_name=?1 COLLATE NOCASE"));
    st.bind(1, table);
    while (st.step()) names.insert(st.value(0).toString().toUpper());
    return names;
}

}  // namespace plexon::db
