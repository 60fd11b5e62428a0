/*
 * Refuses writes to shared databases while a read-only scope is in force, letting bookkeeping
 * tables through. Each thread keeps its innermost ReadOnlyScope and BookkeepingWrites as stacks
 * linked by outer_, each constructor pushing and each destructor popping, so scopes must end in
 * reverse order of creation. checkWritable asks whether the innermost read-only scope is in force
 * for the database, classifies the statement by its leading verb, and lets a write through when a
 * bookkeeping scope of the same database names its table. Otherwise it logs the refusal, fails the
 * unit of work and throws.
 */
#include "platform/db/ReadOnlyScope.h"

#include "platform/db/Database.h"
#include "platform/db/Errors.h"
#include "platform/db/Log.h"
#include "platform/db/TableDef.h"

#include <QRegularExpression>

namespace plexon::db {

namespace {

// Per thread: a scope on one thread never refuses another thread's writes.
thread_local ReadOnlyScope* innermostReadOnly = nullptr;
thread_local BookkeepingWrites* innermostBookkeeping = nullptr;

// What a statement writes: whether it changes rows or tables at all, and the table it changes
// when its text names one (empty for a statement the engine is left to tell, such as a WITH
// that changes rows). Only reads, whose text starts with SELECT, VALUES or EXPLAIN, write nothing.
struct StatementWrite {
    bool writes = false;
    QString table;
};

StatementWrite statementWrite(const QString& sql)
{
    static const QRegularExpression verb(QStringLiteral("^[\\s(]*([A-Za-z]+)"));
    static const QRegularExpression changesRows(QStringLiteral("\\b(?:INSERT|UPDATE|DELETE)\\b"),
                                                QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression target(
        QStringLiteral("^\\s*(?:INSERT\\s+(?:OR\\s+\\w+\\s+)?INTO|REPLACE\\s+INTO|UPDATE|DELETE\\s+FROM|"
                       "(?:CREATE|DROP|ALTER)\\s+TABLE(?:\\s+IF\\s+(?:NOT\\s+)?EXISTS)?|"
                       "CREATE\\s+(?:UNIQUE\\s+)?INDEX\\s+(?:IF\\s+NOT\\s+EXISTS\\s+)?\\S+\\s+ON)"
                       "\\s+\"?([A-Za-z_][A-Za-z0-9_]*)"),
        QRegularExpression::CaseInsensitiveOption);
    // Leading spaces and parentheses are skipped, so "(SELECT ...)" is a read.
    const QString first = verb.match(sql).captured(1).toUpper();
    if (first == QLatin1String("SELECT") || first == QLatin1String("VALUES") || first == QLatin1String("EXPLAIN"))
        return {};
    // A WITH writes when INSERT, UPDATE or DELETE stands as a word anywhere in it; its table is
    // left empty, so no bookkeeping scope lets it through.
    if (first == QLatin1String("WITH")) return {changesRows.match(sql).hasMatch(), {}};
    // Any other verb writes. Only the listed forms give a table, such as "Log" from INSERT OR
    // REPLACE INTO "Log"; any other verb writes with no table.
    return {true, target.match(sql).captured(1)};
}

}  // namespace

ReadOnlyScope::ReadOnlyScope(std::function<bool()> inForce)
    : outer_(innermostReadOnly), readOnly_(true), inForce_(std::move(inForce))
{
    innermostReadOnly = this;
}

ReadOnlyScope ReadOnlyScope::always()
{
    return ReadOnlyScope([] { return true; });
}

ReadOnlyScope::ReadOnlyScope() : outer_(innermostReadOnly), readOnly_(false)
{
    innermostReadOnly = this;
}

ReadOnlyScope::~ReadOnlyScope()
{
    innermostReadOnly = outer_;
}

bool ReadOnlyScope::inForceNow()
{
    const ReadOnlyScope* s = innermostReadOnly;
    // Only the innermost scope counts, so a plain ReadOnlyScope() lifts an outer one, and inForce
    // is asked anew at each write.
    return s && s->readOnly_ && (!s->inForce_ || s->inForce_());
}

bool readOnlyNow(const Database& database)
{
    // The process's own databases are never read-only.
    return innermostReadOnly && !database.processPrivate() && ReadOnlyScope::inForceNow();
}

BookkeepingWrites::BookkeepingWrites(Database& database, QStringList tables)
    : outer_(innermostBookkeeping), database_(&database), tables_(std::move(tables))
{
    innermostBookkeeping = this;
}

BookkeepingWrites::~BookkeepingWrites()
{
    innermostBookkeeping = outer_;
}

void checkWritable(Database& database, const QString& sql)
{
    if (!readOnlyNow(database)) return;
    // An empty text is the start of a unit: it writes, and any bookkeeping scope on the same
    // database lets it through.
    const StatementWrite write = sql.isEmpty() ? StatementWrite{true, {}} : statementWrite(sql);
    if (!write.writes) return;
    for (const BookkeepingWrites* b = innermostBookkeeping; b; b = b->outer_) {
        if (b->database_ != &database) continue;
        // Every bookkeeping scope of the thread is searched, not just the innermost, and its table
        // names are matched case-insensitively against bareTableName.
        if (sql.isEmpty() || (!write.table.isEmpty() && b->tables_.contains(bareTableName(write.table), Qt::CaseInsensitive)))
            return;
    }
    qCInfo(lcDb).noquote() << "write refused in a read-only scope on" << database.folder() << ":"
                           << (sql.isEmpty() ? QStringLiteral("a unit of work") : sql.left(120));
    // The unit is failed before the throw, so the whole unit rolls back even if the caller catches
    // the error.
    database.failUnit();
    throw DbError::consulting();
}

}  // namespace plexon::db
