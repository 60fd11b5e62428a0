#include "platform/db/Database.h"

#include "platform/db/Collation.h"
#include "platform/db/Errors.h"
#include "platform/db/Schema.h"
#include "platform/os/Paths.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QThread>
#include <QUuid>
#include <map>
#include <sqlite3.h>

namespace plexon::db {

namespace aliases {
namespace {
QHash<QString, QString>& table()
{
    static QHash<QString, QString> t;
    return t;
}
}  // namespace

void set(const QString& alias, const QString& folder) { table().insert(alias.toUpper(), folder); }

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
    if (!dir.exists() && !QDir().mkpath(folder))
        throw DbError(QStringLiteral("Cannot create folder %1").arg(folder));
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

void Database::closeAll() { cache().clear(); }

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
    exec(QStringLiteral("PRAGMA journal_mode=WAL"));
    exec(QStringLiteral("PRAGMA synchronous=FULL"));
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

QString Database::lockFilePath() const { return QDir(folder_).filePath(QLatin1String(kLockFileName)); }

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

bool Database::tableExists(const QString& name) { return storedTableExists(db_, bareTableName(name)); }

void Database::dropTable(const QString& name)
{
    statements_.clear();
    exec(QStringLiteral("DROP TABLE IF EXISTS %1").arg(quoteName(bareTableName(name))));
    tables_.remove(bareTableName(name).toUpper());
}

void Database::ensureTablesOf(const QString& sql)
{
    static const QRegularExpression word(QStringLiteral("[A-Za-z_][A-Za-z0-9_]*"));
    QSet<QString> seen;
    for (auto it = word.globalMatch(sql); it.hasNext();) {
        const QString w = it.next().captured(0).toUpper();
        if (seen.contains(w) || tables_.contains(w)) continue;
        seen.insert(w);
        if (findTableDef(w)) table(w);
    }
}

}  // namespace plexon::db
