#include "platform/db/SqliteEngine.h"

#include "platform/db/AmountFunctions.h"
#include "platform/db/Collation.h"
#include "platform/db/Database.h"
#include "platform/db/Errors.h"
#include "platform/db/Log.h"
#include "platform/db/Schema.h"
#include "platform/db/SqliteStatement.h"
#include "platform/db/Values.h"
#include "platform/db/WriteWait.h"

#include <sqlite3.h>
#include <QDir>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QThread>
#include <algorithm>
#include <utility>
#include <chrono>

namespace plexon::db {

namespace {

const QString kSizeCheck = QStringLiteral("tamanho:");

// The last wait for another connection's lock that ran out, by connection: the failure it ends
// in names that wait.
struct GaveUp {
    sqlite3* db = nullptr;
    qint64 waitedMs = 0;
};
thread_local GaveUp gaveUp;

// The statements of the connection that are still reading (a result not read to its end nor
// reset): while one is, the engine refuses a write at once when another connection holds the
// lock, without waiting, since waiting could deadlock.
QStringList openReads(sqlite3* db)
{
    QStringList reads;
    for (sqlite3_stmt* st = sqlite3_next_stmt(db, nullptr); st; st = sqlite3_next_stmt(db, st))
        if (sqlite3_stmt_busy(st) && sqlite3_stmt_readonly(st)) reads << QString::fromUtf8(sqlite3_sql(st));
    return reads;
}

// What a lock that was not had says: the wait that ran out, or that none could be made.
QString busySentence(sqlite3* db, int code, const QString& text)
{
    if (db && (code & 0xFF) == SQLITE_BUSY && gaveUp.db == db) {
        const qint64 waited = std::exchange(gaveUp, {}).waitedMs;
        return busyMessage(waitText(waited), text);
    }
    if (db) qCWarning(lcDb).noquote() << "a write was refused without a wait; reads open:" << openReads(db).join(QLatin1String(" | "));
    return busyUnwaitedMessage(text);
}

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

// What the user is told of a failure of the engine: what happened and what to do, the engine's
// own words on a line of their own.
QString sentenceFor(sqlite3* db, int code, DbError::Kind kind, const QString& text)
{
    switch (kind) {
        case DbError::Kind::Busy:
            return busySentence(db, code, text);
        case DbError::Kind::ReadOnly:
            return withDetail(QStringLiteral("O arquivo de dados não pode ser gravado por este usuário, e nada foi "
                                             "gravado. Verifique as permissões da pasta dos dados e repita a operação."),
                              text);
        case DbError::Kind::Damaged:
            return withDetail(QStringLiteral("O arquivo de dados está danificado, e nada foi gravado. Restaure a cópia "
                                             "de segurança mais recente ou peça ajuda ao suporte."),
                              text);
        case DbError::Kind::Io:
            if ((code & 0xFF) == SQLITE_FULL)
                return withDetail(QStringLiteral("O disco da pasta dos dados está cheio, e nada foi gravado. Libere "
                                                 "espaço no disco e repita a operação."),
                                  text);
            if ((code & 0xFF) == SQLITE_NOMEM)
                return withDetail(QStringLiteral("Falta memória no computador, e nada foi gravado. Feche outros "
                                                 "programas e repita a operação."),
                                  text);
            return withDetail(QStringLiteral("Não foi possível ler ou gravar o arquivo de dados, e nada foi gravado. "
                                             "Verifique se a pasta dos dados está acessível e o disco funciona, e "
                                             "repita a operação."),
                              text);
        default:
            return refusedMessage(text);
    }
}

}  // namespace

void raiseLastError(sqlite3* db, int code)
{
    const int extended = db ? sqlite3_extended_errcode(db) : code;
    const DbError::Kind kind = errorKind(extended);
    if (kind == DbError::Kind::KeyViolation) throw DbError::keyViolation();
    if (db && extended == SQLITE_CONSTRAINT_CHECK) {
        // "CHECK constraint failed: tamanho:Field:40", the check of a text's size (columnType).
        const QString check = QString::fromUtf8(sqlite3_errmsg(db)).section(QLatin1Char(':'), 1).trimmed();
        if (check.startsWith(kSizeCheck))
            throw DbError::fieldValue({}, check.section(QLatin1Char(':'), 1, -2),
                                      QStringLiteral("o texto é mais longo do que os %1 caracteres que cabem. Encurte-o e "
                                                     "grave de novo.")
                                          .arg(check.section(QLatin1Char(':'), -1)));
    }
    if (db && extended == SQLITE_CONSTRAINT_NOTNULL) {
        // "NOT NULL constraint failed: Table.Field", said as the other engine and the post say it.
        const QString target = QString::fromUtf8(sqlite3_errmsg(db)).section(QLatin1Char(':'), 1).trimmed();
        throw DbError::emptyField(target.section(QLatin1Char('.'), 0, -2), target.section(QLatin1Char('.'), -1));
    }
    const QString text = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(code));
    throw DbError(sentenceFor(db, extended, kind, text), kind);
}

QString SqliteEngine::fileOf(const QString& folder)
{
    return QDir(folder).filePath(QLatin1String(Database::kFileName));
}

bool SqliteEngine::hasFile(const QString& folder)
{
    return QFileInfo::exists(fileOf(folder));
}

QStringList SqliteEngine::filesOf(const QString& folder)
{
    QStringList files;
    for (const char* suffix : {"", "-wal", "-shm"})
        if (const QString f = fileOf(folder) + QLatin1String(suffix); QFileInfo::exists(f)) files << f;
    return files;
}

SqliteEngine::SqliteEngine(const QString& connectionName, const QString& file, bool processPrivate)
    : connectionName_(connectionName), file_(file)
{
    try {
        configure(file, processPrivate);
    } catch (const DbError& e) {
        release();  // a failed open leaves no connection behind
        throw DbError(failureReason(e), e.kind());
    } catch (...) {
        release();
        throw;
    }
}

// Why the file did not open: a busy database keeps the engine's text, a damaged or unwritable
// one names the cause.
QString SqliteEngine::failureReason(const DbError& error) const
{
    // The folder is named by the caller: the file by its name only.
    const QString folder = QFileInfo(file_).absolutePath();
    const QString detail = splitDetail(error.message()).second;
    switch (error.kind()) {
        case DbError::Kind::Damaged:
            return withDetail(QStringLiteral("o arquivo %1 não é um banco de dados ou está danificado; restaure-o de "
                                             "uma cópia de segurança")
                                  .arg(QFileInfo(file_).fileName()),
                              detail);
        case DbError::Kind::ReadOnly:
        case DbError::Kind::Io:
            if (!QFileInfo(folder).isWritable())
                return withDetail(QStringLiteral("a pasta não pode ser gravada; peça permissão de gravação nela"), detail);
            if (QFileInfo::exists(file_) && !QFileInfo(file_).isWritable())
                return withDetail(QStringLiteral("o arquivo %1 não pode ser gravado; peça permissão de gravação nele")
                                      .arg(QFileInfo(file_).fileName()),
                                  detail);
            return error.message();
        default:
            return error.message();
    }
}

SqliteEngine::~SqliteEngine()
{
    // What the log holds goes into the data file now, as far as other programs' reads allow; the
    // last connection to the file writes the rest as it closes, and removes the log.
    if (db_) sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    release();
}

void SqliteEngine::configure(const QString& file, bool processPrivate)
{
    QSqlDatabase qdb = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connectionName_);
    qdb.setDatabaseName(file);
    if (!qdb.open()) {
        const DbError::Kind kind =
            qdb.lastError().nativeErrorCode().toInt() == SQLITE_NOTADB ? DbError::Kind::Damaged : DbError::Kind::Io;
        throw DbError(withDetail(QStringLiteral("o arquivo de dados não pôde ser aberto; verifique se a pasta está "
                                                "acessível e o disco funciona"),
                                 qdb.lastError().text()),
                      kind);
    }
    db_ = *static_cast<sqlite3* const*>(qdb.driver()->handle().data());
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_handler(db_, &SqliteEngine::onBusy, this);
    registerFolding(db_);
    registerAmountFunctions(db_);
    auto exec = [this](const QString& sql) {
        SqliteStatement st(db_, sql);
        while (st.step()) {}
    };
    // A file that is no database answers at the first statement that reads it.
    exec(QStringLiteral("SELECT COUNT(*) FROM sqlite_master"));
    useWriteAheadLog(file);
    exec(processPrivate ? QStringLiteral("PRAGMA synchronous=OFF") : QStringLiteral("PRAGMA synchronous=FULL"));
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
            SqliteStatement st(db_, QStringLiteral("PRAGMA journal_mode=WAL"));
            if (st.step() && st.value(0).toString().compare(QLatin1String("wal"), Qt::CaseInsensitive) == 0) return;
            if (attempt >= kAttempts)
                throw DbError(QStringLiteral("Os dados de %1 estão ocupados por outra estação; tente de novo em instantes.").arg(file), DbError::Kind::Busy);
        } catch (const DbError& e) {
            if (e.kind() != DbError::Kind::Busy || attempt >= kAttempts) throw;
        }
        QThread::msleep(20);
    }
}

int SqliteEngine::onBusy(void* engine, int attempt)
{
    static constexpr int kStepsMs[] = {1, 2, 5, 10, 15, 20, 25, 25, 25, 50, 50, 100};
    auto* e = static_cast<SqliteEngine*>(engine);
    const qint64 now = std::chrono::duration_cast<std::chrono::milliseconds>(
                           std::chrono::steady_clock::now().time_since_epoch())
                           .count();
    if (attempt == 0) {
        e->busySinceMs_ = now;
        e->busyLimitMs_ = writeWaitLeftMs();
        gaveUp = {};
    } else {
        chargeWriteWait(now - e->busyLastMs_);
    }
    e->busyLastMs_ = now;
    const qint64 left = e->busyLimitMs_ - (now - e->busySinceMs_);
    if (left <= 0) {
        gaveUp = {e->db_, writeWaitSpentMs(now - e->busySinceMs_)};
        return 0;
    }
    const int step = attempt < int(std::size(kStepsMs)) ? kStepsMs[attempt] : kStepsMs[std::size(kStepsMs) - 1];
    QThread::msleep(static_cast<unsigned long>(std::min<qint64>(step, left)));
    return 1;
}

void SqliteEngine::release()
{
    begin_.reset();  // finalized before the connection closes
    commit_.reset();
    // A statement still prepared keeps the connection open, its log unwritten into the file.
    if (db_)
        for (sqlite3_stmt* st = sqlite3_next_stmt(db_, nullptr); st; st = sqlite3_next_stmt(db_, st))
            qCWarning(lcDb).noquote() << "closing" << file_ << "with a statement still prepared:" << sqlite3_sql(st);
    db_ = nullptr;
    {
        QSqlDatabase qdb = QSqlDatabase::database(connectionName_, false);
        qdb.close();
    }
    QSqlDatabase::removeDatabase(connectionName_);
    locks_.reset();  // after the connection: closing the file earlier would drop its locks
}

int SqliteEngine::changedRows() const
{
    return sqlite3_changes(db_);
}

qint64 SqliteEngine::insertedRow() const
{
    return sqlite3_last_insert_rowid(db_);
}

std::unique_ptr<Statement> SqliteEngine::prepare(const QString& sql)
{
    return std::make_unique<SqliteStatement>(db_, sql, &write_);
}

void SqliteEngine::beginWrite()
{
    // A read left open would make the write fail at once under another workstation's lock,
    // instead of waiting for it: the support reads which one.
    if (const QStringList reads = openReads(db_); !reads.isEmpty())
        qCWarning(lcDb).noquote() << "a write transaction begins with reads open:" << reads.join(QLatin1String(" | "));
    // A deferred BEGIN would take the write lock only at the first write, after a numbering read.
    runKept(begin_, "BEGIN IMMEDIATE");
    write_ = {true, false};
}

void SqliteEngine::commit()
{
    runKept(commit_, "COMMIT");
    write_.open = false;
}

void SqliteEngine::runKept(std::unique_ptr<SqliteStatement>& kept, const char* sql)
{
    if (!kept) kept = std::make_unique<SqliteStatement>(db_, QString::fromLatin1(sql));
    kept->step();  // a failure resets it before it raises
    kept->reset();
}

void SqliteEngine::rollbackQuietly() noexcept
{
    write_.open = false;
    // A transaction the engine ended on its own (a full disk) has nothing left to roll back.
    if (sqlite3_get_autocommit(db_)) return;
    if (const int rc = sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr); rc != SQLITE_OK)
        qCWarning(lcDb) << "rollback in" << file_ << "failed:" << sqlite3_errmsg(db_);
}

std::shared_ptr<RecordLocks> SqliteEngine::recordLocks()
{
    if (!locks_) locks_ = LockFile::open(file_);
    return locks_;
}

QString SqliteEngine::columnType(const FieldDef& field) const
{
    // The engine does not hold a text to its declared size: a check refuses a longer one, as the
    // database server does, under a name that says the field and its size.
    if (field.type == FieldType::Text && field.size > 0)
        return QStringLiteral("%1 CONSTRAINT %2 CHECK (length(%3) <= %4)")
            .arg(declaredTypeName(field), quoteName(kSizeCheck + field.name + QLatin1Char(':') + QString::number(field.size)),
                 quoteName(field.name))
            .arg(field.size);
    return declaredTypeName(field);
}

QString SqliteEngine::filterOnly(const QString& expression) const
{
    return QLatin1Char('+') + expression;  // unary plus: SQLite seeks an index only on the bare expression
}

QString SqliteEngine::storedTableName(const QString& table)
{
    SqliteStatement st(db_,
                       QStringLiteral("SELECT name FROM sqlite_master WHERE type='table' AND name=?1 COLLATE NOCASE"));
    st.bind(1, table);
    return st.step() ? st.value(0).toString() : QString();
}

QList<StoredColumn> SqliteEngine::storedColumns(const QString& table)
{
    QList<StoredColumn> columns;
    SqliteStatement st(db_, QStringLiteral("PRAGMA table_info(%1)").arg(quoteName(table)));
    while (st.step()) columns.append({st.value(1).toString(), st.value(2).toString(), st.value(5).toInt()});
    return columns;
}

QHash<QString, QString> SqliteEngine::storedIndexes(const QString& table)
{
    QHash<QString, QString> indexes;
    SqliteStatement st(
        db_, QStringLiteral("SELECT name, sql FROM sqlite_master WHERE type='index' AND tbl_name=?1 COLLATE NOCASE"));
    st.bind(1, table);
    while (st.step()) indexes.insert(st.value(0).toString().toUpper(), st.value(1).toString());
    return indexes;
}

}  // namespace plexon::db
