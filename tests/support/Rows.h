#pragma once
// Rows a test writes and reads back, on a data folder or alias ("Brixel").
#include <QString>
#include <QStringList>
#include <QVariantMap>

namespace plexon::test {

// Inserts one row into a table (created from its definition when missing).
void insertRow(const QString& aliasOrFolder, const QString& table, const QVariantMap& values);
// The same with the fields and their values side by side.
void insertRow(const QString& aliasOrFolder, const QString& table, const QStringList& fields,
               const QVariantList& values);

// The rows of a query as "a|b|c", each value as its text.
QStringList readRows(const QString& aliasOrFolder, const QString& sql, const QVariantList& params = {});

}  // namespace plexon::test
