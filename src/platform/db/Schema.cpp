#include "platform/db/Schema.h"

#include "platform/db/Collation.h"
#include "platform/db/Database.h"
#include "platform/db/Engine.h"
#include "platform/db/Errors.h"
#include "platform/db/ReadOnlyScope.h"
#include "platform/db/Statement.h"
#include "platform/db/Values.h"
#include "platform/db/WriteTransaction.h"

#include <QCryptographicHash>
#include <QSet>

namespace plexon::db {

QString quoteName(const QString& name)
{
    QString n = name;
    n.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + n + QLatin1Char('"');
}

QString storedIndexName(const QString& table, const QString& index)
{
    const QString name = table.toUpper() + QLatin1Char('.') + index;
    const QByteArray bytes = name.toUtf8();
    if (bytes.size() <= kMaxNameLength) return name;
    // Too long for the server, which would cut it and take two names for one (or the table's own
    // name for its index): the start of the name, whole characters only, and a digest of all of it.
    const QString digest =
        QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha1).toHex().left(12)).toUpper();
    QString start;
    int used = 0;
    for (int i = 0; i < name.size(); ++i) {
        const int n = name.at(i).isHighSurrogate() && i + 1 < name.size() ? 2 : 1;
        const int size = int(QStringView(name).mid(i, n).toUtf8().size());
        if (used + size > kMaxNameLength - 1 - digest.size()) break;
        start += QStringView(name).mid(i, n);
        used += size;
        i += n - 1;
    }
    return start + QLatin1Char('~') + digest;
}

QString orderExpression(const FieldDef& f, bool caseInsensitive, bool inPrimaryKey)
{
    const QString col = quoteName(f.name);
    switch (f.type) {
        case FieldType::Text:
        case FieldType::Memo:
            return caseInsensitive ? col + QLatin1String(" COLLATE ") + QLatin1String(kFoldCollation) : col;
        case FieldType::Date:
        case FieldType::Time:
        case FieldType::DateTime:
            return inPrimaryKey ? col : QStringLiteral("IFNULL(%1,'')").arg(col);
        case FieldType::Blob:
            return col;
        default:
            return inPrimaryKey ? col : QStringLiteral("IFNULL(%1,-9.0e307)").arg(col);
    }
}

QStringList indexOrderTerms(const TableDef& def, const QString& indexName, const QString& alias)
{
    const IndexDef* idx = def.findIndex(indexName);
    QStringList terms;
    if (!idx) return terms;
    for (const QString& name : idx->fields) {
        const FieldDef* f = def.findField(name);
        QString e = orderExpression(*f, idx->folds(name), false);
        terms << e.replace(quoteName(f->name), alias + QLatin1Char('.') + quoteName(f->name));
    }
    return terms;
}

namespace {

void exec(Engine& engine, const QString& sql)
{
    std::unique_ptr<Statement> st = engine.prepare(sql);
    while (st->step()) {}
}

QString literal(const QVariant& v)
{
    switch (v.typeId()) {
        case QMetaType::Bool:
            return v.toBool() ? QStringLiteral("1") : QStringLiteral("0");
        case QMetaType::Int:
        case QMetaType::LongLong:
        case QMetaType::Double:
            return v.toString();
        default: {
            QString s = v.toString();
            s.replace(QLatin1Char('\''), QLatin1String("''"));
            return QLatin1Char('\'') + s + QLatin1Char('\'');
        }
    }
}

QString columnSql(const Engine& engine, const FieldDef& f, bool inKey)
{
    QString sql = quoteName(f.name) + QLatin1Char(' ') + engine.columnType(f);
    if (inKey) sql += QLatin1String(" NOT NULL");
    if (f.defaultValue.isValid() && !f.defaultValue.isNull())
        sql += QLatin1String(" DEFAULT ") + literal(f.defaultValue);
    else if (isTextType(f.type))
        sql += QLatin1String(" DEFAULT ''");
    return sql;
}

QSet<QString> storedColumnNames(Engine& engine, const QString& table)
{
    QSet<QString> names;
    for (const StoredColumn& c : engine.storedColumns(table)) names.insert(c.name.toUpper());
    return names;
}

// The statement that makes an index, as the engine keeps it (SQLite drops an "IF NOT EXISTS").
QString indexSql(const Engine& engine, const TableDef& def, const IndexDef& idx)
{
    const QString direction = idx.descending ? QStringLiteral(" DESC") : QString();
    QStringList parts;
    for (const QString& name : idx.fields)
        parts << orderExpression(*def.findField(name), idx.folds(name), false) + direction;
    // A table cursor orders by the index and then by the row identity. An engine that adds a row
    // identity of its own ends the indexes that are not unique with it, so that a window of rows
    // is read straight from the index; otherwise the server sorts every row of a range to give
    // the first few.
    if (!idx.unique && !engine.rowIdentityDefinition().isEmpty()) parts << engine.rowIdentity() + direction;
    return QStringLiteral("CREATE %1INDEX %2 ON %3 (%4)")
        .arg(idx.unique ? QStringLiteral("UNIQUE ") : QString(), quoteName(storedIndexName(def.name, idx.name)),
             quoteName(def.name), parts.join(QLatin1String(", ")));
}

// Whether the table's stored index is the one the definition asks for: names and expressions
// are compared without regard to case, as both engines match them.
bool indexIsCurrent(const Engine& engine, const QHash<QString, QString>& stored, const TableDef& def,
                    const IndexDef& idx)
{
    const auto it = stored.constFind(storedIndexName(def.name, idx.name).toUpper());
    return it != stored.constEnd() && it->compare(indexSql(engine, def, idx), Qt::CaseInsensitive) == 0;
}

// Whether the table has the index, made from another definition, and the engine makes it again
// apart from the write transaction of the table's other changes.
bool remadeApart(const Engine& db, const QHash<QString, QString>& stored, const TableDef& def, const IndexDef& idx)
{
    return db.remakesIndexesApart() && stored.contains(storedIndexName(def.name, idx.name).toUpper());
}

// Makes every index of the definition that is missing or was made from another definition
// (dropped and made again, unless the engine does that apart), inside the open write transaction.
void makeIndexes(Engine& db, const TableDef& def, const QHash<QString, QString>& stored)
{
    for (const IndexDef& idx : def.indexes) {
        if (indexIsCurrent(db, stored, def, idx) || remadeApart(db, stored, def, idx)) continue;
        const QString name = storedIndexName(def.name, idx.name);
        if (stored.contains(name.toUpper())) exec(db, QStringLiteral("DROP INDEX %1").arg(quoteName(name)));
        const QString sql = indexSql(db, def, idx);
        exec(db, sql);
        db.noteIndexDefinition(name, sql);
    }
}

}  // namespace

bool storedTableExists(Engine& engine, const QString& table)
{
    return !engine.storedTableName(table).isEmpty();
}

TableDef storedTableDef(Engine& engine, const QString& table)
{
    const QString name = engine.storedTableName(table);
    if (name.isEmpty()) return TableDef();
    return storedTableDef(engine, StoredTable{name, engine.storedColumns(name), {}});
}

TableDef storedTableDef(const Engine& engine, const StoredTable& stored)
{
    if (stored.name.isEmpty()) return TableDef();
    TableDef def(stored.name);
    QList<QPair<int, QString>> key;
    for (const StoredColumn& c : stored.columns) {
        if (c.name.compare(engine.rowIdentity(), Qt::CaseInsensitive) == 0) continue;
        def.fields.append(fieldFromDeclared(c.name, c.declaredType));
        if (c.keyPosition > 0) key.append({c.keyPosition, c.name});
    }
    std::sort(key.begin(), key.end());
    for (const auto& k : key) def.primaryKey << k.second;
    return def;
}

namespace {

// Whether the stored table has every column of the definition and every index as defined (or
// one the engine makes again apart).
bool schemaIsCurrent(const Engine& db, const StoredTable& stored, const TableDef& def)
{
    if (stored.name.isEmpty()) return false;
    QSet<QString> columns;
    for (const StoredColumn& c : stored.columns) columns.insert(c.name.toUpper());
    for (const FieldDef& f : def.fields)
        if (!columns.contains(f.name.toUpper())) return false;
    if (!db.rowIdentityDefinition().isEmpty() && !columns.contains(db.rowIdentity().toUpper())) return false;
    for (const IndexDef& idx : def.indexes)
        if (!indexIsCurrent(db, stored.indexes, def, idx) && !remadeApart(db, stored.indexes, def, idx)) return false;
    return true;
}

// Makes again, apart, the indexes the table has from another definition; whether any was.
bool remakeIndexesApart(Engine& db, const StoredTable& stored, const TableDef& def)
{
    QList<IndexRemake> remakes;
    for (const IndexDef& idx : def.indexes)
        if (!indexIsCurrent(db, stored.indexes, def, idx) && remadeApart(db, stored.indexes, def, idx))
            remakes.append({storedIndexName(def.name, idx.name), storedIndexName(def.name, idx.name + QStringLiteral("~make")),
                            storedIndexName(def.name, idx.name + QStringLiteral("~new")), indexSql(db, def, idx),
                            stored.indexes.value(storedIndexName(def.name, idx.name).toUpper())});
    return !remakes.isEmpty() && db.remakeIndexes(def.name, remakes);
}

// Brings the stored table to the definition, in one write transaction.
void changeTableSchema(Database& database, const TableDef& def)
{
    Engine& db = database.engine();
    // A table or column a read needs is made also where nothing else may be written (a record
    // in "Consultar"): its rows stay as they are.
    const BookkeepingWrites schema(database, {def.name});
    WriteTransaction change(database);
    // Read again under the write lock: another program may have made the table meanwhile.
    const bool made = !storedTableExists(db, def.name);
    if (made) {
        QStringList cols;
        for (const FieldDef& f : def.fields) cols << columnSql(db, f, def.isKeyField(f.name));
        if (const QString identity = db.rowIdentityDefinition(); !identity.isEmpty()) cols << identity;
        if (!def.primaryKey.isEmpty()) {
            QStringList key;
            for (const QString& k : def.primaryKey) key << quoteName(def.findField(k)->name);
            cols << QStringLiteral("PRIMARY KEY (%1)").arg(key.join(QLatin1String(", ")));
        }
        exec(db, QStringLiteral("CREATE TABLE %1 (%2)").arg(quoteName(def.name), cols.join(QLatin1String(", "))));
    } else {
        const QSet<QString> have = storedColumnNames(db, def.name);
        for (const FieldDef& f : def.fields)
            if (!have.contains(f.name.toUpper()))
                exec(db,
                     QStringLiteral("ALTER TABLE %1 ADD COLUMN %2").arg(quoteName(def.name), columnSql(db, f, false)));
        // A table made elsewhere gets the row identity the engine needs.
        if (const QString identity = db.rowIdentityDefinition();
            !identity.isEmpty() && !have.contains(db.rowIdentity().toUpper()))
            exec(db, QStringLiteral("ALTER TABLE %1 ADD COLUMN %2").arg(quoteName(def.name), identity));
    }
    // A table made now has none of its indexes yet; another one's are read under the write lock,
    // as another program may have made them meanwhile.
    makeIndexes(db, def, made ? QHash<QString, QString>() : db.storedIndexes(def.name));
    change.commit();
}

}  // namespace

EnsuredTable ensureTableSchema(Database& database, const TableDef& def)
{
    Engine& db = database.engine();
    // The usual case, a table already as defined, is checked without the write lock, so that
    // opening a table never waits for another workstation's write.
    StoredTable stored = db.storedTable(def.name);
    bool changed = false;
    if (!schemaIsCurrent(db, stored, def)) {
        changeTableSchema(database, def);
        stored = db.storedTable(def.name);
        changed = true;
    }
    if (remakeIndexesApart(db, stored, def)) {
        stored = db.storedTable(def.name);
        changed = true;
    }
    return {std::move(stored), changed};
}

}  // namespace plexon::db
