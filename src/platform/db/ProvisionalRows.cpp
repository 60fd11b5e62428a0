#include "platform/db/ProvisionalRows.h"

#include "platform/db/Database.h"
#include "platform/db/Errors.h"
#include "platform/db/Log.h"
#include "platform/db/ReadOnlyScope.h"
#include "platform/db/RecordLock.h"
#include "platform/db/Values.h"
#include "platform/db/WriteTransaction.h"
#include "platform/db/WriteWait.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonValue>
#include <QMutex>
#include <QSet>
#include <algorithm>
#include <vector>

namespace plexon::db {

namespace {

const QString kMarks = QLatin1String(kMarkTable);
constexpr int kMaxKeyText = 250;

TableDef markTable()
{
    return TableDef(kMarks)
        .text(QStringLiteral("Kind"), kMaxNameLength)
        .text(QStringLiteral("RowKey"), kMaxKeyText)
        .text(QStringLiteral("RowTable"), kMaxNameLength)
        .key({QStringLiteral("Kind"), QStringLiteral("RowKey")});
}

[[maybe_unused]] const bool kMarkTableRegistered = registerTableProvider([] { registerTable(markTable()); });

QString kindOf(const ProvisionalRows& rows)
{
    return rows.lockName().toUpper();
}

// The kind in the database's folder, as what this program keeps of it is filed.
QString kindIn(const Database& database, const ProvisionalRows& rows)
{
    return database.folder() + QLatin1Char('\n') + kindOf(rows);
}

// The marks this program wrote and has not seen removed, by folder, kind and key: its own rows,
// which a sweep before reading never takes for abandoned.
struct OwnMarks {
    QMutex mutex;
    QSet<QString> marks;

    static QString entry(const Database& database, const ProvisionalRows& rows, const QString& text)
    {
        return kindIn(database, rows) + QLatin1Char('\n') + text;
    }
    void add(const QString& e)
    {
        const QMutexLocker locker(&mutex);
        marks.insert(e);
    }
    void remove(const QString& e)
    {
        const QMutexLocker locker(&mutex);
        marks.remove(e);
    }
    bool contains(const QString& e)
    {
        const QMutexLocker locker(&mutex);
        return marks.contains(e);
    }
};

OwnMarks& ownMarks()
{
    static OwnMarks own;
    return own;
}

// The rows this program took over, by kind and folder (kindIn).
struct Freed {
    QMutex mutex;
    QHash<QString, QList<QVariantList>> keys;
};

Freed& freed()
{
    static Freed f;
    return f;
}

struct Kinds {
    QMutex mutex;
    std::vector<const ProvisionalRows& (*)()> kinds;
};

Kinds& registeredKinds()
{
    static Kinds k;
    return k;
}

// The kind's key fields as its table defines them; the mark table made when the folder has none.
QList<FieldDef> keyFields(Database& database, const ProvisionalRows& rows)
{
    database.table(kMarks);
    const TableDef& def = database.table(rows.table);
    QList<FieldDef> fields;
    for (const QString& name : rows.key) {
        const FieldDef* f = def.findField(name);
        if (!f)
            throw DbError(QStringLiteral("O campo %1 não existe na tabela %2.").arg(name, rows.table), DbError::Kind::NotFound);
        fields << *f;
    }
    return fields;
}

// A key value as the table stores it (a typed value, never a text where a number is kept).
QVariant storedPart(const QVariant& value, const FieldDef& field)
{
    return toStored(toFieldValue(value, field), field);
}

QJsonValue jsonPart(const QVariant& stored)
{
    const BoundValue b = boundValue(stored);
    switch (b.kind) {
        case BoundValue::Kind::Null:
            return QJsonValue(QJsonValue::Null);
        case BoundValue::Kind::Integer:
            return QJsonValue(b.integer);
        case BoundValue::Kind::Real:
            return QJsonValue(b.real);
        case BoundValue::Kind::Bytes:
            return QJsonValue(QString::fromLatin1(b.bytes.toBase64()));
        case BoundValue::Kind::Text:
            break;
    }
    return QJsonValue(QString::fromUtf8(b.bytes));
}

// The key as the mark keeps it: its values as stored, in a JSON array ([1,"Osv",5]).
QString encodedKey(const QList<FieldDef>& fields, const QVariantList& key, const ProvisionalRows& rows)
{
    if (key.size() != fields.size())
        throw DbError(QStringLiteral("A chave de um registro em inclusão de %1 tem %2 partes, e não %3.")
                          .arg(rows.table)
                          .arg(key.size())
                          .arg(fields.size()),
                      DbError::Kind::InvalidValue);
    QJsonArray parts;
    for (int i = 0; i < fields.size(); ++i) parts.append(jsonPart(storedPart(key[i], fields[i])));
    const QString text = QString::fromUtf8(QJsonDocument(parts).toJson(QJsonDocument::Compact));
    if (storedLength(text) > kMaxKeyText)
        throw DbError(QStringLiteral("A chave %1 de %2 é longa demais para ser marcada como registro em inclusão.")
                          .arg(text, rows.table),
                      DbError::Kind::InvalidValue);
    return text;
}

// The key a mark keeps, typed as the table's fields; empty when it does not read as one.
QVariantList decodedKey(const QList<FieldDef>& fields, const QString& text)
{
    const QJsonArray parts = QJsonDocument::fromJson(text.toUtf8()).array();
    if (parts.size() != fields.size()) return {};
    QVariantList key;
    for (int i = 0; i < fields.size(); ++i) {
        const QVariant raw = parts[i].toVariant();
        key << toStored(fromStored(raw, fields[i].type), fields[i]);
    }
    return key;
}

struct Mark {
    QString text;
    QVariantList key;
};

// The kind's marks, their keys typed.
QList<Mark> marksOf(Database& database, const ProvisionalRows& rows, const QList<FieldDef>& fields)
{
    Statement& st = database.prepare(QStringLiteral("SELECT RowKey FROM %1 WHERE Kind = ?").arg(kMarks));
    st.bind(1, kindOf(rows));
    QList<Mark> marks;
    while (st.step()) {
        const QString text = st.value(0).toString();
        QVariantList key = decodedKey(fields, text);
        if (!key.isEmpty()) marks << Mark{text, std::move(key)};
    }
    st.reset();
    return marks;
}

bool marked(Database& database, const ProvisionalRows& rows, const QString& text)
{
    Statement& st = database.prepare(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE Kind = ? AND RowKey = ?").arg(kMarks));
    st.bindAll({kindOf(rows), text});
    const bool found = st.step() && st.value(0).toLongLong() > 0;
    st.reset();
    return found;
}

void dropMark(Database& database, const ProvisionalRows& rows, const QString& text)
{
    Statement& st = database.prepare(QStringLiteral("DELETE FROM %1 WHERE Kind = ? AND RowKey = ?").arg(kMarks));
    st.bindAll({kindOf(rows), text});
    st.step();
    st.reset();
    database.afterCommit([e = OwnMarks::entry(database, rows, text)] { ownMarks().remove(e); });
}

QString keyCondition(const ProvisionalRows& rows)
{
    QStringList parts;
    for (const QString& field : rows.key) parts << field + QStringLiteral(" = ?");
    return parts.join(QStringLiteral(" AND "));
}

// Whether the table has rows of the key (that match `scope`, when given).
bool hasRows(Database& database, const ProvisionalRows& rows, const QVariantList& key, const QString& scope = {},
             const QVariantList& values = {})
{
    QString sql = QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2").arg(rows.table, keyCondition(rows));
    if (!scope.isEmpty()) sql += QStringLiteral(" AND (%1)").arg(scope);
    database.ensureTablesOf(sql);
    Statement& st = database.prepare(sql);
    st.bindAll(key + values);
    const bool found = st.step() && st.value(0).toLongLong() > 0;
    st.reset();
    return found;
}

// The row, what goes with it and its mark, inside the open unit.
void removeMarked(Database& database, const ProvisionalRows& rows, const QVariantList& key, const QString& text)
{
    if (rows.removeWith) rows.removeWith(database, key);
    database.exec(QStringLiteral("DELETE FROM %1 WHERE %2").arg(rows.table, keyCondition(rows)), key);
    dropMark(database, rows, text);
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

// Key order: numbers by value, texts and dates (stored as ISO texts) as texts, null first.
bool keyLess(const QVariantList& a, const QVariantList& b)
{
    for (int i = 0; i < a.size() && i < b.size(); ++i) {
        const BoundValue x = boundValue(a[i]), y = boundValue(b[i]);
        if (x.kind != y.kind) return x.kind < y.kind;
        if (x.kind == BoundValue::Kind::Integer && x.integer != y.integer) return x.integer < y.integer;
        if (x.kind == BoundValue::Kind::Real && x.real != y.real) return x.real < y.real;
        if (x.bytes != y.bytes) return x.bytes < y.bytes;
    }
    return a.size() < b.size();
}

// The kind's marks nobody holds, split into those of rows in scope and those whose rows are gone.
struct Unheld {
    QList<Mark> inScope;
    QList<Mark> gone;
};

Unheld unheldMarks(Database& database, const ProvisionalRows& rows, const QString& scope, const QVariantList& values,
                   bool othersOnly = false)
{
    const QList<FieldDef> fields = keyFields(database, rows);
    const QList<Mark> marks = marksOf(database, rows, fields);
    if (marks.isEmpty()) return {};
    QSet<quint64> records;
    for (const Mark& m : marks) records.insert(RecordLock::recordOf(rows.lockName(), m.key));
    const QSet<quint64> held = database.recordsHeldElsewhere(records);
    Unheld found;
    for (const Mark& m : marks) {
        if (held.contains(RecordLock::recordOf(rows.lockName(), m.key))) continue;
        if (othersOnly && ownMarks().contains(OwnMarks::entry(database, rows, m.text))) continue;
        // A row saved or given back meanwhile by the workstation that held it is no longer one.
        if (!marked(database, rows, m.text)) continue;
        if (hasRows(database, rows, m.key, scope, values))
            found.inScope << m;
        else if (!hasRows(database, rows, m.key))
            found.gone << m;
    }
    std::sort(found.inScope.begin(), found.inScope.end(), [](const Mark& a, const Mark& b) { return keyLess(a.key, b.key); });
    return found;
}

}  // namespace

void markProvisional(Database& database, const ProvisionalRows& rows, const QVariantList& key)
{
    const QString text = encodedKey(keyFields(database, rows), key, rows);
    WriteTransaction unit(database);
    dropMark(database, rows, text);
    Statement& st = database.prepare(QStringLiteral("INSERT INTO %1 (Kind, RowKey, RowTable) VALUES (?, ?, ?)").arg(kMarks));
    st.bindAll({kindOf(rows), text, rows.table});
    st.step();
    st.reset();
    // Known as this program's once stored (after the stale mark's drop is).
    database.afterCommit([own = OwnMarks::entry(database, rows, text)] { ownMarks().add(own); });
    unit.commit();
}

void unmarkProvisional(Database& database, const ProvisionalRows& rows, const QVariantList& key)
{
    const QString text = encodedKey(keyFields(database, rows), key, rows);
    WriteTransaction unit(database);
    dropMark(database, rows, text);
    unit.commit();
}

bool isProvisional(Database& database, const ProvisionalRows& rows, const QVariantList& key)
{
    return marked(database, rows, encodedKey(keyFields(database, rows), key, rows));
}

void removeProvisional(Database& database, const ProvisionalRows& rows, const QVariantList& key)
{
    const QList<FieldDef> fields = keyFields(database, rows);
    const QString text = encodedKey(fields, key, rows);
    WriteTransaction unit(database);
    removeMarked(database, rows, decodedKey(fields, text), text);
    unit.commit();
}

void unmarkUnder(Database& database, const ProvisionalRows& rows, const QVariantList& leadingKey)
{
    const QList<FieldDef> fields = keyFields(database, rows);
    const QList<FieldDef> leading = fields.mid(0, leadingKey.size());
    const QString prefix = encodedKey(leading, leadingKey, rows);
    for (const Mark& m : marksOf(database, rows, fields))
        if (encodedKey(leading, m.key.mid(0, leading.size()), rows) == prefix) dropMark(database, rows, m.text);
}

QList<QVariantList> abandonedRows(Database& database, const ProvisionalRows& rows, const QString& scope,
                                  const QVariantList& values)
{
    QList<QVariantList> keys;
    for (const Mark& m : unheldMarks(database, rows, scope, values).inScope) keys << m.key;
    return keys;
}

std::optional<QVariantList> firstAbandonedRow(Database& database, const ProvisionalRows& rows, const QString& scope,
                                              const QVariantList& values)
{
    const QList<QVariantList> found = abandonedRows(database, rows, scope, values);
    if (found.isEmpty()) return std::nullopt;
    return found.first();
}

bool takeOverAbandoned(Database& database, const ProvisionalRows& rows, const QVariantList& given)
{
    // Where nothing may be written (a record in "Consultar") the row waits for an action that may.
    if (readOnlyNow(database)) return false;
    const QList<FieldDef> fields = keyFields(database, rows);
    const QString text = encodedKey(fields, given, rows);
    if (!marked(database, rows, text)) return false;
    const QVariantList key = decodedKey(fields, text);
    RecordLock lock = freeLock(database, rows, key);
    if (!lock.held()) return false;
    WriteTransaction unit(database);
    // Read again under the write lock: its holder may have saved it, or given it back, meanwhile.
    const bool abandoned = marked(database, rows, text);
    if (abandoned) {
        removeMarked(database, rows, key, text);
        // Said and kept once stored: a caller's unit it joined may still fail.
        database.afterCommit([table = rows.table, key, kind = kindIn(database, rows)] {
            qCInfo(lcDb) << "abandoned new row of" << table << key << "taken over";
            Freed& f = freed();
            const QMutexLocker locker(&f.mutex);
            f.keys[kind].append(key);
        });
    }
    unit.commit();
    database.releaseRecord(lock);
    return abandoned;
}

QList<QVariantList> freedRows(Database& database, const ProvisionalRows& rows)
{
    QList<QVariantList> keys;
    {
        Freed& f = freed();
        const QMutexLocker locker(&f.mutex);
        keys = f.keys.value(kindIn(database, rows));
    }
    QList<QVariantList> free;
    for (const QVariantList& key : keys)
        if (!hasRows(database, rows, key)) free << key;
    std::sort(free.begin(), free.end(), keyLess);
    {
        // Those written again are no longer to offer.
        Freed& f = freed();
        const QMutexLocker locker(&f.mutex);
        QList<QVariantList>& kept = f.keys[kindIn(database, rows)];
        kept.erase(
            std::remove_if(kept.begin(), kept.end(), [&free](const QVariantList& k) { return !free.contains(k); }),
            kept.end());
    }
    return free;
}

namespace {

int sweep(Database& database, const ProvisionalRows& rows, const QString& scope, const QVariantList& values,
          bool othersOnly)
{
    if (readOnlyNow(database)) return 0;
    const Unheld found = unheldMarks(database, rows, scope, values, othersOnly);
    int removed = 0;
    for (const Mark& m : found.inScope)
        if (takeOverAbandoned(database, rows, m.key)) ++removed;
    // A mark whose rows went by another way (a statement of their master's) is dropped, under
    // the same checks.
    for (const Mark& m : found.gone) {
        RecordLock lock = freeLock(database, rows, m.key);
        if (!lock.held()) continue;
        WriteTransaction unit(database);
        if (!hasRows(database, rows, m.key)) dropMark(database, rows, m.text);
        unit.commit();
        database.releaseRecord(lock);
    }
    return removed;
}

}  // namespace

int sweepAbandoned(Database& database, const ProvisionalRows& rows, const QString& scope, const QVariantList& values)
{
    return sweep(database, rows, scope, values, false);
}

bool registerProvisionalKind(const ProvisionalRows& (*kind)())
{
    Kinds& k = registeredKinds();
    const QMutexLocker locker(&k.mutex);
    if (std::find(k.kinds.begin(), k.kinds.end(), kind) == k.kinds.end()) k.kinds.push_back(kind);
    return true;
}

void sweepBeforeReading(Database& database, const QStringList& tables)
{
    if (database.inTransaction() || readOnlyNow(database)) return;
    std::vector<const ProvisionalRows*> kept;
    {
        Kinds& k = registeredKinds();
        const QMutexLocker locker(&k.mutex);
        for (const auto& kind : k.kinds) {
            const ProvisionalRows& rows = kind();
            for (const QString& t : tables)
                if (t.compare(rows.table, Qt::CaseInsensitive) == 0) {
                    kept.push_back(&rows);
                    break;
                }
        }
    }
    if (kept.empty()) return;
    // What this action swept already: a list read again in one action reads the rows it left.
    thread_local QHash<QString, quint64> sweptIn;
    const quint64 action = currentActionId();
    for (const ProvisionalRows* rows : kept) {
        const QString key = kindIn(database, *rows);
        if (action != 0 && sweptIn.value(key) == action) continue;
        try {
            sweep(database, *rows, {}, {}, true);
            if (action != 0) sweptIn.insert(key, action);
        } catch (const DbError& e) {
            // The rows wait for the next reading or "Incluir": the list is read as it stands.
            qCWarning(lcDb) << "abandoned new rows of" << rows->table << "not taken over before reading:" << e.what();
        }
    }
}

}  // namespace plexon::db
