#pragma once
// A prepared SQL statement on a connection, with values always bound, never pasted. Each engine
// gives its own (Engine::prepare) and maps its errors to DbError; a duplicate key raises
// "Key violation.". Parameters are written "?", "?NNN" or ":name".
#include "platform/db/TableDef.h"

#include <QString>
#include <QVariant>
#include <QVariantList>
#include <vector>

namespace plexon::db {

struct Row;

class Statement {
public:
    virtual ~Statement() = default;
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    // Binds by position (1-based) or by name (":name", with or without the colon).
    virtual void bind(int position, const QVariant& value) = 0;
    void bind(const QString& name, const QVariant& value);
    void bindAll(const QVariantList& values);
    virtual int parameterCount() const = 0;
    virtual QString parameterName(int position) const = 0;  // without the colon; empty for "?"

    // Steps once: true while a row is available. Failures raise DbError with the engine's
    // text; a duplicate key raises "Key violation.".
    virtual bool step() = 0;
    virtual void reset() = 0;  // ready to run again; bindings kept

    virtual int columnCount() const = 0;
    virtual QString columnName(int column) const = 0;
    virtual QString declaredType(int column) const = 0;  // of the column a result comes from, if any
    virtual QVariant value(int column) const = 0;        // null, qint64, double, QString or QByteArray
    // Typed for a field: the same as fromStored(value(column), type).
    virtual QVariant value(int column, FieldType type) const = 0;

    // A row of a table: the row identity in column 0, then the fields in columns 1..n.
    virtual qint64 readRow(const QList<FieldDef>& fields, QVector<QVariant>& values) const;
    // Steps through the rest of the rows of a table's result (as readRow), appending them to
    // `rows`. An engine may keep them as it read them, each field typed when read (Row::raw).
    virtual void readRows(const QList<FieldDef>& fields, std::vector<Row>& rows);

protected:
    Statement() = default;
};

}  // namespace plexon::db
