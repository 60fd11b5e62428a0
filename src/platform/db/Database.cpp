#include "platform/db/Database.h"

#include "platform/db/Errors.h"
#include "platform/db/Log.h"
#include "platform/db/OpenDatasets.h"
#include "platform/db/ReadOnlyScope.h"
#include "platform/db/Schema.h"
#include "platform/db/SqliteEngine.h"
#include "platform/os/Paths.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUuid>
#include <map>
#include <mutex>
#include <utility>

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

// The connections of a thread, by canonical folder, in the order they were opened. They close the
// last opened first, at closeAll and as the thread ends (the program's exit too), each writing
// what it holds into its data file.
struct Cache {
    std::map<QString, std::unique_ptr<Database>> byFolder;
    std::vector<QString> opened;

    ~Cache() { close(); }
    void close()
    {
        for (; !opened.empty(); opened.pop_back()) byFolder.erase(opened.back());
        byFolder.clear();
    }
};
Cache& cache()
{
    thread_local Cache c;
    return c;
}

// The cached database of a folder as named (before it is made canonical), so that opening a
// query or a table again does not ask the file system for the folder each time.
QHash<QString, Database*>& byNamedFolder()
{
    thread_local QHash<QString, Database*> h;
    return h;
}

// A folder named in another letter case than an existing one is that folder, on every engine
// (the server's schema names ignore the case too).
QString canonicalFolder(const QString& folder)
{
    QDir dir(os::Paths::existingSpelling(QDir(folder).absolutePath()));
    if (!dir.exists() && !QDir().mkpath(dir.absolutePath()))
        throw DbError(QStringLiteral("Não foi possível criar a pasta %1. Verifique se o disco tem espaço e se a pasta pode ser "
                                    "criada ali.")
                          .arg(folder), DbError::Kind::Io);
    return QFileInfo(dir.absolutePath()).canonicalFilePath();
}

// The folders of this process's own tables, by canonical path, for every thread.
struct PrivateFolders {
    std::mutex mutex;
    QSet<QString> folders;
};
PrivateFolders& privateFolders()
{
    static PrivateFolders p;
    return p;
}

// The names the user knows data folders by, by canonical path, for every thread.
struct PlaceNames {
    std::mutex mutex;
    QHash<QString, QString> names;
};
PlaceNames& placeNames()
{
    static PlaceNames p;
    return p;
}

bool isProcessPrivate(const QString& folder)
{
    PrivateFolders& p = privateFolders();
    std::lock_guard guard(p.mutex);
    return p.folders.contains(folder);
}

}  // namespace

Database& Database::at(const QString& aliasOrFolder)
{
    const QString named = aliases::resolve(aliasOrFolder);
    if (Database* known = byNamedFolder().value(named)) return *known;
    const QString folder = canonicalFolder(named);
    Cache& c = cache();
    auto it = c.byFolder.find(folder);
    if (it == c.byFolder.end()) {
        it = c.byFolder.emplace(folder, std::unique_ptr<Database>(new Database(folder))).first;
        c.opened.push_back(folder);
    }
    byNamedFolder().insert(named, it->second.get());
    return *it->second;
}

std::optional<Database::OpenUnit> Database::openUnit()
{
    for (const auto& [folder, database] : cache().byFolder)
        if (database->depth_ > 0) return OpenUnit{folder, database->unitBegan_};
    return std::nullopt;
}

QString Database::OpenUnit::where() const
{
    QString file = QString::fromUtf8(began.file_name());
    // The path from the top of the source tree, as a reader finds it.
    for (const QLatin1String top : {QLatin1String("/src/"), QLatin1String("/tests/")})
        if (const qsizetype at = file.lastIndexOf(top); at >= 0) {
            file = file.mid(at + 1);
            break;
        }
    return QStringLiteral("%1:%2 (%3)").arg(file).arg(began.line()).arg(QString::fromUtf8(began.function_name()));
}

void Database::closeAll()
{
    openDatasets::closeAllOfThisThread();
    byNamedFolder().clear();
    cache().close();
}

void Database::markProcessPrivate(const QString& folder)
{
    const QString canonical = canonicalFolder(folder);
    PrivateFolders& p = privateFolders();
    std::lock_guard guard(p.mutex);
    p.folders.insert(canonical);
}

void Database::namePlace(const QString& aliasOrFolder, const QString& place)
{
    const QString canonical = canonicalFolder(aliases::resolve(aliasOrFolder));
    PlaceNames& p = placeNames();
    std::lock_guard guard(p.mutex);
    if (place.isEmpty())
        p.names.remove(canonical);
    else
        p.names.insert(canonical, place);
}

DbError Database::rolledBack() const
{
    PlaceNames& p = placeNames();
    std::lock_guard guard(p.mutex);
    return DbError(rolledBackMessage(p.names.value(folder_)), DbError::Kind::RolledBack);
}

Database::Database(const QString& folder) : folder_(folder)
{
    connectionName_ = QStringLiteral("plexon-%1").arg(QUuid::createUuid().toString(QUuid::Id128));
    try {
        open();
    } catch (const DbError& e) {
        release();  // a failed open leaves no connection behind
        raiseOpenFailure(e);
    }
}

void Database::open()
{
    processPrivate_ = isProcessPrivate(folder_);
    engine_ = Engine::open(connectionName_, folder_, processPrivate_);
    locks_ = engine_->recordLocks();
}

bool Database::hasDatabase(const QString& aliasOrFolder)
{
    const QString named = aliases::resolve(aliasOrFolder);
    if (named.isEmpty()) return false;
    // A folder this thread has open is the one Database::at gives for the name: its path is
    // canonical already (a walk over many stores asks once per store).
    if (const Database* known = byNamedFolder().value(named))
        return QFileInfo(known->folder()).isDir() && Engine::hasDatabase(known->folder());
    const QString folder = os::Paths::existingSpelling(QDir(named).absolutePath());
    return QFileInfo(folder).isDir() && Engine::hasDatabase(QFileInfo(folder).canonicalFilePath());
}

QStringList Database::filesOf(const QString& folder)
{
    return SqliteEngine::filesOf(folder);
}

void Database::release()
{
    statements_.clear();
    engine_.reset();
    locks_.reset();
}

namespace {

// A sentence ended by one full stop, whether or not it had one.
QString withFullStop(const QString& sentence)
{
    return sentence.endsWith(QLatin1Char('.')) ? sentence : sentence + QLatin1Char('.');
}

}  // namespace

// Says which folder and why, keeping the engine's kind and its own words on their line.
void Database::raiseOpenFailure(const DbError& error) const
{
    const auto [why, detail] = splitDetail(error.message());
    throw DbError(withDetail(QStringLiteral("Não foi possível abrir os dados da pasta %1: %2").arg(folder_, withFullStop(why)),
                             detail),
                  error.kind());
}

Database::~Database()
{
    if (depth_ > 0) {
        qCWarning(lcDb) << "closing" << folder_ << "with a write transaction open; it is rolled back";
        engine_->rollbackQuietly();
    }
    keptLocks_.clear();
    release();
}

void Database::requireLiveUnit() const
{
    // A unit of work that is to roll back runs nothing more: what would follow cannot be kept
    // (a server refuses it too), and the user reads that nothing was saved.
    if (rollbackOnly_ || (depth_ > 0 && engine_->writeFailed())) throw rolledBack();
}

Statement& Database::prepare(const QString& sql)
{
    requireLiveUnit();
    checkWritable(*this, sql);
    auto it = statements_.find(sql);
    if (it == statements_.end()) {
        if (statements_.size() > 200) statements_.clear();
        it = statements_.insert(sql, std::shared_ptr<Statement>(engine_->prepare(sql)));
    }
    Statement& st = *it.value();
    st.reset();
    return st;
}

int Database::exec(const QString& sql, const QVariantList& params)
{
    // A statement that makes, changes or drops a table takes it as it stands.
    static const QRegularExpression schema(QStringLiteral("^\\s*(CREATE|ALTER|DROP)\\b"),
                                           QRegularExpression::CaseInsensitiveOption);
    requireLiveUnit();
    checkWritable(*this, sql);
    if (!schema.match(sql).hasMatch()) ensureTablesOf(sql);
    std::unique_ptr<Statement> st = engine_->prepare(sql);
    st->bindAll(params);
    while (st->step()) {}
    return engine_->changedRows();
}

void Database::beginWrite(const std::source_location& where)
{
    checkWritable(*this);
    if (depth_ == 0) {
        engine_->beginWrite();
        rollbackOnly_ = false;
        ++unit_;
        unitBegan_ = where;
    }
    ++depth_;
}

void Database::commitWrite()
{
    if (depth_ == 0) throw DbError(QStringLiteral("Erro interno do programa: não há gravação em andamento para concluir. Informe o suporte."), DbError::Kind::State);
    requireLiveUnit();
    if (depth_ == 1) {
        try {
            engine_->commit();  // a failure leaves the rollback to the caller
        } catch (const DbError& e) {
            if (e.kind() == DbError::Kind::RolledBack) throw rolledBack();
            throw;
        }
    }
    if (--depth_ == 0) {
        keptLocks_.clear();
        rollbackUndos_.clear();
        tablesChangedInUnit_.clear();
        for (const std::function<void()>& done : std::exchange(commitActions_, {})) done();
    }
}

void Database::afterCommit(std::function<void()> done)
{
    if (depth_ > 0)
        commitActions_.push_back(std::move(done));
    else
        done();
}

void Database::rollbackWrite()
{
    if (depth_ == 0) return;
    if (--depth_ > 0) {
        rollbackOnly_ = true;  // the outer unit of work must not commit half of its changes
        return;
    }
    rollbackOnly_ = false;
    commitActions_.clear();
    engine_->rollbackQuietly();
    // A table made or changed inside the transaction is back as it was: read again when used.
    if (!tablesChangedInUnit_.isEmpty()) statements_.clear();
    for (const QString& key : std::exchange(tablesChangedInUnit_, {})) tables_.remove(key);
    // Before the locks kept for the unit go: an edit put back takes its record's again.
    // The last thing begun is undone first (an edit begun on a row the unit posted, before the
    // post that is put back).
    const std::vector<std::function<void()>> undos = std::exchange(rollbackUndos_, {});
    for (auto undo = undos.rbegin(); undo != undos.rend(); ++undo) {
        try {
            (*undo)();
        } catch (const std::exception& e) {
            qCWarning(lcDb) << "undoing after a rollback in" << folder_ << "failed:" << e.what();
        }
    }
    keptLocks_.clear();
}

RecordLock Database::lockRecord(const QString& table, const QVariantList& key)
{
    if (auto kept = keptLocks_.extract(RecordLock::recordOf(table, key))) return std::move(kept.mapped());
    return RecordLock::acquire(locks_, table, key);
}

void Database::releaseRecord(RecordLock& lock)
{
    if (depth_ > 0 && lock.held())
        keptLocks_.insert_or_assign(lock.record(), std::move(lock));
    else
        lock.release();
}

QSet<quint64> Database::recordsHeldElsewhere(const QSet<quint64>& records)
{
    QSet<quint64> held = locks_->heldElsewhere(records);
    for (const auto& [record, lock] : keptLocks_) held.remove(record);
    return held;
}

int Database::firstNotHeldElsewhere(const QString& table, const QList<QVariantList>& keys,
                                    const std::function<bool(const QVariantList&)>& stillFree)
{
    QList<quint64> records;
    for (const QVariantList& key : keys) records << RecordLock::recordOf(table, key);
    const QSet<quint64> held = recordsHeldElsewhere(QSet<quint64>(records.cbegin(), records.cend()));
    for (int i = 0; i < records.size(); ++i)
        if (!held.contains(records[i]) && (!stillFree || stillFree(keys[i]))) return i;
    return -1;
}

namespace {

// Whether a table read as `known` already has all that `wanted` asks for: its key, every field
// with its type and size, every index. Then making sure of it again asks the engine nothing.
bool covers(const TableDef& known, const TableDef& wanted)
{
    if (known.primaryKey != wanted.primaryKey) return false;
    for (const FieldDef& f : wanted.fields) {
        const FieldDef* k = known.findField(f.name);
        if (!k || k->type != f.type || k->size != f.size) return false;
    }
    for (const IndexDef& i : wanted.indexes) {
        const IndexDef* k = known.findIndex(i.name);
        if (!k || !(*k == i)) return false;
    }
    return true;
}

}  // namespace

void Database::forgetTablesOfEndedSession()
{
    if (engine_->session() == session_) return;
    session_ = engine_->session();  // connected again: a process's own tables are gone
    tables_.clear();
}

void Database::ensureTable(const TableDef& given)
{
    const TableDef def = checkedTableDef(given);
    const QString key = def.name.toUpper();
    forgetTablesOfEndedSession();
    if (auto known = tables_.constFind(key); known != tables_.constEnd() && covers(known.value(), def)) return;
    // A changed table: the statements kept for reuse are prepared again ("SELECT *" has more
    // columns now, which the server refuses from a statement prepared before).
    const EnsuredTable ensured = ensureTableSchema(*this, def);
    if (ensured.changed) {
        statements_.clear();
        if (depth_ > 0) tablesChangedInUnit_.insert(key);
    }
    TableDef merged = def;
    const TableDef stored = storedTableDef(*engine_, ensured.stored);
    for (const FieldDef& f : stored.fields)
        if (!merged.findField(f.name)) merged.fields.append(f);
    tables_.insert(key, merged);
}

const TableDef& Database::table(const QString& name)
{
    const QString key = checkedTableName(name).toUpper();
    forgetTablesOfEndedSession();
    auto it = tables_.constFind(key);
    if (it != tables_.constEnd()) return it.value();
    if (const TableDef* registered = findTableDef(name)) {
        ensureTable(*registered);
        return tables_[key];
    }
    TableDef stored = storedTableDef(*engine_, bareTableName(name));
    if (stored.name.isEmpty())
        throw DbError(QStringLiteral("A tabela %1 não existe nos dados da pasta %2.").arg(bareTableName(name), folder_), DbError::Kind::NotFound);
    return *tables_.insert(key, stored);
}

bool Database::tableExists(const QString& name)
{
    return storedTableExists(*engine_, checkedTableName(name));
}

void Database::dropTable(const QString& name)
{
    statements_.clear();
    exec(QStringLiteral("DROP TABLE IF EXISTS %1").arg(quoteName(checkedTableName(name))));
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

QStringList Database::ensureTablesOf(const QString& sql)
{
    // The names a text gives are found once: a query reopened runs the same text again.
    auto named = namedTables_.constFind(sql);
    if (named == namedTables_.constEnd()) {
        if (namedTables_.size() > 200) namedTables_.clear();
        named = namedTables_.insert(sql, tablesNamedIn(sql));
    }
    const QStringList names = *named;
    for (const QString& name : names) {
        const QString key = name.toUpper();
        if (!tables_.contains(key) && findTableDef(key)) table(key);
    }
    return names;
}

}  // namespace plexon::db
