#include "platform/db/ProvisionalRows.h"

#include "platform/db/Database.h"
#include "platform/db/Errors.h"
#include "platform/db/Log.h"
#include "platform/db/RecordLock.h"
#include "platform/db/WriteTransaction.h"

namespace plexon::db {

namespace {

QString keyCondition(const ProvisionalRows& rows)
{
    QStringList parts;
    for (const QString& field : rows.key) parts << field + QStringLiteral(" = ?");
    return parts.join(QStringLiteral(" AND "));
}

QString unsavedCondition(const ProvisionalRows& rows)
{
    return QStringLiteral("(%1)").arg(rows.unsaved);
}

bool stillUnsaved(Database& database, const ProvisionalRows& rows, const QVariantList& key)
{
    Statement& st = database.prepare(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 AND %3")
                                         .arg(rows.table, keyCondition(rows), unsavedCondition(rows)));
    st.bindAll(key);
    const bool found = st.step() && st.value(0).toLongLong() > 0;
    st.reset();
    return found;
}

// The row's record lock when nobody holds it; none while a workstation types the record.
RecordLock freeLock(Database& database, const ProvisionalRows& rows, const QVariantList& key)
{
    // One look first, without the lock's waits for a holder that has just died.
    if (!database.recordsHeldElsewhere({RecordLock::recordOf(rows.lockName(), key)}).isEmpty()) return {};
    try {
        return database.lockRecord(rows.lockName(), key);
    } catch (const DbError& e) {
        if (!e.isRecordLocked()) throw;
        return {};
    }
}

}  // namespace

QList<QVariantList> abandonedRows(Database& database, const ProvisionalRows& rows, const QString& scope,
                                  const QVariantList& values)
{
    const QString fields = rows.key.join(QStringLiteral(", "));
    QString sql = QStringLiteral("SELECT DISTINCT %1 FROM %2 WHERE %3").arg(fields, rows.table, unsavedCondition(rows));
    if (!scope.isEmpty()) sql += QStringLiteral(" AND (%1)").arg(scope);
    sql += QStringLiteral(" ORDER BY ") + fields;
    database.ensureTablesOf(sql);
    Statement& st = database.prepare(sql);
    st.bindAll(values);
    QList<QVariantList> found;
    while (st.step()) {
        QVariantList key;
        for (int i = 0; i < rows.key.size(); ++i) key << st.value(i);
        found << key;
    }
    st.reset();
    if (found.isEmpty()) return {};
    QSet<quint64> records;
    for (const QVariantList& key : found) records.insert(RecordLock::recordOf(rows.lockName(), key));
    const QSet<quint64> held = database.recordsHeldElsewhere(records);
    QList<QVariantList> abandoned;
    for (const QVariantList& key : found)
        // A row saved or given back meanwhile by the workstation that held it is no longer one.
        if (!held.contains(RecordLock::recordOf(rows.lockName(), key)) && stillUnsaved(database, rows, key))
            abandoned << key;
    return abandoned;
}

std::optional<QVariantList> firstAbandonedRow(Database& database, const ProvisionalRows& rows, const QString& scope,
                                              const QVariantList& values)
{
    const QList<QVariantList> found = abandonedRows(database, rows, scope, values);
    if (found.isEmpty()) return std::nullopt;
    return found.first();
}

bool takeOverAbandoned(Database& database, const ProvisionalRows& rows, const QVariantList& key)
{
    database.ensureTablesOf(QStringLiteral("SELECT 1 FROM %1 WHERE %2").arg(rows.table, rows.unsaved));
    if (!stillUnsaved(database, rows, key)) return false;
    RecordLock lock = freeLock(database, rows, key);
    if (!lock.held()) return false;
    WriteTransaction unit(database);
    // Read again under the write lock: its holder may have saved it, or given it back, meanwhile.
    const bool abandoned = stillUnsaved(database, rows, key);
    if (abandoned) {
        if (rows.removeWith) rows.removeWith(database, key);
        database.exec(QStringLiteral("DELETE FROM %1 WHERE %2 AND %3").arg(rows.table, keyCondition(rows), unsavedCondition(rows)),
                      key);
        // Said once stored: a caller's unit it joined may still fail.
        database.afterCommit([table = rows.table, key] {
            qCInfo(lcDb) << "abandoned new row of" << table << key << "taken over";
        });
    }
    unit.commit();
    database.releaseRecord(lock);
    return abandoned;
}

int sweepAbandoned(Database& database, const ProvisionalRows& rows, const QString& scope, const QVariantList& values)
{
    int removed = 0;
    for (const QVariantList& key : abandonedRows(database, rows, scope, values))
        if (takeOverAbandoned(database, rows, key)) ++removed;
    return removed;
}

}  // namespace plexon::db
