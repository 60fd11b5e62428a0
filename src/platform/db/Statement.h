#pragma once
// A prepared SQL statement on a connection, with values always bound, never pasted. The
// statement of SqliteEngine; it maps the engine's errors to DbError.
#include "platform/db/TableDef.h"

#include <QString>
#include <QVariant>
#include <QVariantList>

struct sqlite3;
struct sqlite3_stmt;

namespace plexon::db {

class Statement {
public:
    Statement(class Engine& engine, const QString& sql);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    // Binds by position (1-based) or by name (":name", with or without the colon).
    void bind(int position, const QVariant& value);
    void bind(const QString& name, const QVariant& value);
    void bindAll(const QVariantList& values);
    int parameterCount() const;
    QString parameterName(int position) const;  // without the colon; empty for "?"

    // Steps once: true while a row is available. Failures raise DbError with the engine's
    // text; a duplicate key raises "Key violation.".
    bool step();
    void reset();  // ready to run again; bindings kept

    int columnCount() const;
    QString columnName(int column) const;
    QString declaredType(int column) const;  // of the column a result comes from, if any
    QVariant value(int column) const;        // null, qint64, double, QString or QByteArray
    // Typed for a field: the same as fromStored(value(column), type), read directly.
    QVariant value(int column, FieldType type) const;

    // A row of a table: the row identity in column 0, then the fields in columns 1..n.
    qint64 readRow(const QList<FieldDef>& fields, QVector<QVariant>& values) const;

private:
    sqlite3* db_;
    sqlite3_stmt* stmt_ = nullptr;
};

}  // namespace plexon::db
