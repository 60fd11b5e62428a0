/*
 * Wraps a table's post and delete in one write transaction whenever a side-write hook is set, so
 * the record's change and the hook's writes are kept or dropped together; with no hook the
 * engine's own post and delete run as they are. Also holds small helpers for the data modules:
 * calculated field definitions, deleting matching side rows and collecting the key values to match
 * them.
 */
#include "data/UnitOfWorkTable.h"

#include "platform/db/WriteTransaction.h"

namespace plexon::data {

QVariant UnitOfWorkTable::valueIn(const db::Row& row, const QString& field) const
{
    // Fields are matched by name without regard to case; a name that matches no field gives a null
    // value.
    const QList<db::FieldDef>& fields = definition().fields;
    for (int i = 0; i < fields.size(); ++i)
        if (fields[i].name.compare(field, Qt::CaseInsensitive) == 0) return row.value(i);  // decoded or not
    return {};
}

db::Row UnitOfWorkTable::doPost(bool inserting, const db::Row& before, const db::Row& after,
                                const QVector<bool>& changed)
{
    // With no hook set, the base post runs with no transaction of its own.
    if (!withinPost) return db::Table::doPost(inserting, before, after, changed);
    db::WriteTransaction unit(database());
    // The record is written before the hook runs, so the hook's side writes follow the stored
    // record, and a throw from either leaves the commit unreached.
    db::Row stored = db::Table::doPost(inserting, before, after, changed);
    withinPost(inserting, before);
    unit.commit();
    return stored;
}

db::Dataset::AfterDelete UnitOfWorkTable::doDelete(const db::Row& row, db::Row& next)
{
    if (!withinDelete) return db::Table::doDelete(row, next);
    db::WriteTransaction unit(database());
    // The hook runs before the base delete so it can still read the record from the dataset.
    withinDelete();
    const AfterDelete more = db::Table::doDelete(row, next);
    unit.commit();
    return more;
}

db::FieldDef calculatedField(const QString& name, db::FieldType type, int size)
{
    db::FieldDef def;
    def.name = name;
    def.type = type;
    def.size = size;
    return def;
}

void deleteMatchingRows(const QString& databaseName, const QString& table, const QStringList& fields,
                        const QVariantList& values)
{
    QStringList conditions;
    // Builds "A = ? AND B = ?" with the values bound in the same order, so `fields` and `values`
    // must line up one to one.
    for (const QString& f : fields) conditions << f + QStringLiteral(" = ?");
    db::Table rows(databaseName, table);
    rows.setFilter(conditions.join(QStringLiteral(" AND ")), values);
    rows.setFiltered(true);
    rows.open();
    while (!rows.isEmpty()) rows.deleteRecord();
    rows.close();
}

QVariantList valuesOf(db::Dataset& dataset, const QStringList& fields)
{
    QVariantList values;
    for (const QString& f : fields) values << dataset.value(f);
    return values;
}

}  // namespace plexon::data
