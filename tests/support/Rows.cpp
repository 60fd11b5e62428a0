/*
 * Test helpers that add one row through `db::Table` and read a query's rows as text.
 */
#include "support/Rows.h"

#include "platform/db/Query.h"
#include "platform/db/Table.h"

namespace plexon::test {

void insertRow(const QString& aliasOrFolder, const QString& table, const QVariantMap& values)
{
    db::Table t(aliasOrFolder, table);
    t.open();
    t.insert();
    // A `QVariantMap` iterates in key order, so fields are set alphabetically, whatever order they
    // were given in.
    for (auto it = values.cbegin(); it != values.cend(); ++it) t.setValue(it.key(), it.value());
    t.post();
}

void insertRow(const QString& aliasOrFolder, const QString& table, const QStringList& fields,
               const QVariantList& values)
{
    QVariantMap row;
    // A missing value gives an invalid `QVariant`, and extra values are ignored. With a repeated
    // field name, the later value wins.
    for (int i = 0; i < fields.size(); ++i) row.insert(fields[i], values.value(i));
    insertRow(aliasOrFolder, table, row);
}

QStringList readRows(const QString& aliasOrFolder, const QString& sql, const QVariantList& params)
{
    db::Query q(aliasOrFolder, sql);
    for (const QVariant& p : params) q.addBindValue(p);
    q.open();
    QStringList out;
    for (q.first(); !q.eof(); q.next()) {
        QStringList values;
        for (int i = 0; i < q.fieldCount(); ++i) values << q.field(i).asString();
        // Each row becomes one string of its fields joined by "|", such as "1|abc"; an empty
        // result gives an empty list.
        out << values.join(QLatin1Char('|'));
    }
    return out;
}

}  // namespace plexon::test
