#include "platform/db/Database.h"

#include "platform/db/Collation.h"
#include "platform/db/Errors.h"
#include "platform/db/OpenDatasets.h"
#include "platform/db/Schema.h"
#include "platform/os/Paths.h"

#include <sqlite3.h>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QThread>
#include <QUuid>
#include <map>

namespace plexon::db {

namespace aliases {
namespace {
QHash<QString, QString>& table()
{
    static QHash<QString, QString> t;
    return t;
}
}  // namespace

void set(const QString& alias, const QString& folder)
{
    const QString before = resolve(alias);
    table().insert(alias.toUpper(), folder);
    if (resolve(alias) != before) openDatasets::reopenOn(alias);
}

QString resolve(const QString& aliasOrFolder)
{
    auto it = table().constFind(aliasOrFolder.toUpper());
    if (it != table().constEnd()) return it.value();
    return os::Paths::localPath(aliasOrFolder);
}
}  // namespace aliases

namespace {

using Cache = std::map<QString, std::unique_ptr<Database>>;
Cache& cache()
{
    thread_local Cache c;
    return c;
}

QString canonicalFolder(const QString& folder)
{
    QDir dir(folder);
    if (!dir.exists() && !QDir().mkpath(folder)) throw DbError(QStringLiteral("Cannot create folder %1").arg(folder));
    return QFileInfo(dir.absolutePath()).canonicalFilePath();
}

}  // namespace

Database& Database::at(const QString& aliasOrFolder)
{
    const QString folder = canonicalFolder(aliases::resolve(aliasOrFolder));
    auto& c = cache();
    auto it = c.find(folder);
    if (it == c.end()) it = c.emplace(folder, std::unique_ptr<Database>(new Database(folder))).first;
    return *it->second;
}

void Database::closeAll()
{
    cache().clear();
}

Database::Database(const QString& folder) : folder_(folder)
{
    connectionName_ = QStringLiteral("plexon-%1").arg(QUuid::createUuid().toString(QUuid::Id128));
    QSqlDatabase qdb = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connectionName_);
    qdb.setDatabaseName(QDir(folder).filePath(QLatin1String(kFileName)));
    if (!qdb.open()) {
        QString text = qdb.lastError().text();
        qdb = QSqlDatabase();
        QSqlDatabase::removeDatabase(connectionName_);
        throw DbError(text);
    }
    db_ = *static_cast<sqlite3* const*>(qdb.driver()->handle().data());
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, 30000);
    registerFolding(db_);
    useWriteAheadLog();
    exec(QStringLiteral("PRAGMA synchronous=FULL"));
}

// Several programs may open a new folder at the same instant; switching its journal needs the
// file to itself, and SQLite answers "database is locked" at once rather than waiting, so the
// switch is tried again for a while.
void Database::useWriteAheadLog()
{
    for (int attempt = 0;; ++attempt) {
        try {
            Statement st(db_, QStringLiteral("PRAGMA journal_mode=WAL"));
            if (st.step() && st.value(0).toString().compare(QLatin1String("wal"), Qt::CaseInsensitive) == 0) return;
        } catch (const DbError&) {
            if (attempt >= 300) throw;
        }
        if (attempt >= 300) throw DbError(QStringLiteral("Cannot switch %1 to write-ahead logging").arg(folder_));
        QThread::msleep(20);
    }
}

Database::~Database()
{
    statements_.clear();
    {
        QSqlDatabase qdb = QSqlDatabase::database(connectionName_, false);
        qdb.close();
    }
    QSqlDatabase::removeDatabase(connectionName_);
}

QString Database::lockFilePath() const
{
    return QDir(folder_).filePath(QLatin1String(kLockFileName));
}

Statement& Database::prepare(const QString& sql)
{
    auto it = statements_.find(sql);
    if (it == statements_.end()) {
        if (statements_.size() > 200) statements_.clear();
        it = statements_.insert(sql, std::make_shared<Statement>(db_, sql));
    }
    Statement& st = *it.value();
    st.reset();
    return st;
}

int Database::exec(const QString& sql, const QVariantList& params)
{
    Statement st(db_, sql);
    st.bindAll(params);
    while (st.step()) {}
    return sqlite3_changes(db_);
}

void Database::beginWrite()
{
    if (depth_++ == 0) {
        try {
            prepare(QStringLiteral("BEGIN IMMEDIATE")).step();
        } catch (...) {
            depth_ = 0;
            throw;
        }
    }
}

void Database::commit()
{
    if (depth_ == 0) return;
    if (--depth_ == 0) {
        try {
            prepare(QStringLiteral("COMMIT")).step();
        } catch (...) {
            sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
            throw;
        }
    }
}

void Database::rollback()
{
    if (depth_ == 0) return;
    depth_ = 0;
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    tables_.clear();  // a table made inside the transaction is gone again
}

void Database::ensureTable(const TableDef& def)
{
    ensureTableSchema(db_, def);
    TableDef merged = def;
    TableDef stored = storedTableDef(db_, def.name);
    for (const FieldDef& f : stored.fields)
        if (!merged.findField(f.name)) merged.fields.append(f);
    tables_.insert(bareTableName(def.name).toUpper(), merged);
}

const TableDef& Database::table(const QString& name)
{
    const QString key = bareTableName(name).toUpper();
    auto it = tables_.constFind(key);
    if (it != tables_.constEnd()) return it.value();
    if (const TableDef* registered = findTableDef(name)) {
        ensureTable(*registered);
        return tables_[key];
    }
    TableDef stored = storedTableDef(db_, bareTableName(name));
    if (stored.name.isEmpty())
        throw DbError(QStringLiteral("Table does not exist: %1").arg(bareTableName(name)), DbError::Kind::NotFound);
    return *tables_.insert(key, stored);
}

bool Database::tableExists(const QString& name)
{
    return storedTableExists(db_, bareTableName(name));
}

void Database::dropTable(const QString& name)
{
    statements_.clear();
    exec(QStringLiteral("DROP TABLE IF EXISTS %1").arg(quoteName(bareTableName(name))));
    tables_.remove(bareTableName(name).toUpper());
}

namespace {

// Names that stand where a statement names its tables: after FROM (each item of its list),
// JOIN, INTO, UPDATE and TABLE. Column names are never taken for tables.
QStringList tablesNamedIn(const QString& sql)
{
    static const QRegularExpression single(
        QStringLiteral("\\b(?:JOIN|INTO|UPDATE|TABLE)\\s+\"?([A-Za-z_][A-Za-z0-9_]*)"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression fromList(
        QStringLiteral("\\bFROM\\s+(.*?)(?=\\b(?:WHERE|GROUP|ORDER|HAVING|UNION|LIMIT|JOIN|INNER|LEFT|RIGHT|CROSS|ON)"
                       "\\b|\\)|;|$)"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression firstName(QStringLiteral("^\\s*\"?([A-Za-z_][A-Za-z0-9_]*)"));
    QStringList names;
    for (auto it = single.globalMatch(sql); it.hasNext();) names << it.next().captured(1);
    for (auto it = fromList.globalMatch(sql); it.hasNext();)
        for (const QString& item : it.next().captured(1).split(QLatin1Char(',')))
            if (auto m = firstName.match(item); m.hasMatch()) names << m.captured(1);
    return names;
}

}  // namespace

void Database::ensureTablesOf(const QString& sql)
{
    for (const QString& name : tablesNamedIn(sql)) {
        const QString key = name.toUpper();
        if (!tables_.contains(key) && findTableDef(key)) table(key);
    }
}

}  // namespace plexon::db
