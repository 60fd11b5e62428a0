/*
 * Gives every engine's statement its binding by name and by list, and the plain reading of a
 * table's rows: the identity in column 0 and typed fields after it, rows stepped until the result
 * ends; an engine may replace the two reads with its own.
 */
#include "platform/db/Statement.h"

#include "platform/db/Dataset.h"
#include "platform/db/Errors.h"

namespace plexon::db {

void Statement::bind(const QString& name, const QVariant& value)
{
    // A leading colon is dropped before comparing, and every position with that name is bound, not
    // only the first; a name found nowhere raises NotFound.
    const QString bare = name.startsWith(QLatin1Char(':')) ? name.mid(1) : name;
    bool found = false;
    for (int i = 1; i <= parameterCount(); ++i)
        if (parameterName(i) == bare) {
            bind(i, value);
            found = true;
        }
    if (!found) throw DbError(QStringLiteral("Erro interno do programa: a consulta não tem o parâmetro '%1'. Informe o suporte.").arg(name), DbError::Kind::NotFound);
}

void Statement::bindAll(const QVariantList& values)
{
    // The values go to positions 1..n in list order.
    for (int i = 0; i < values.size(); ++i) bind(i + 1, values[i]);
}

qint64 Statement::readRow(const QList<FieldDef>& fields, QVector<QVariant>& values) const
{
    values.reserve(fields.size());
    for (int i = 0; i < fields.size(); ++i) values.append(value(i + 1, fields[i].type));
    return value(0).toLongLong();
}

void Statement::readRows(const QList<FieldDef>& fields, std::vector<Row>& rows)
{
    while (step()) {
        Row r;
        r.id = readRow(fields, r.values);
        rows.push_back(std::move(r));
    }
}

}  // namespace plexon::db
