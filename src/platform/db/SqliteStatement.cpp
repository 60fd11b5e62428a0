#include "platform/db/SqliteStatement.h"

#include "platform/db/Collation.h"
#include "platform/db/Errors.h"
#include "platform/db/SqliteEngine.h"
#include "platform/db/Values.h"

#include <sqlite3.h>
#include <QDate>
#include <QDateTime>
#include <QTime>

namespace plexon::db {

SqliteStatement::SqliteStatement(sqlite3* db, const QString& sql) : db_(db)
{
    QByteArray text = sql.toUtf8();
    int rc = sqlite3_prepare_v2(db_, text.constData(), text.size(), &stmt_, nullptr);
    if (rc != SQLITE_OK) {
        sqlite3_finalize(stmt_);
        stmt_ = nullptr;
        raiseLastError(db_, rc);
    }
}

SqliteStatement::~SqliteStatement()
{
    sqlite3_finalize(stmt_);
}

void SqliteStatement::bind(int position, const QVariant& value)
{
    const BoundValue v = boundValue(value);
    int rc = SQLITE_OK;
    switch (v.kind) {
        case BoundValue::Kind::Null:
            rc = sqlite3_bind_null(stmt_, position);
            break;
        case BoundValue::Kind::Integer:
            rc = sqlite3_bind_int64(stmt_, position, v.integer);
            break;
        case BoundValue::Kind::Real:
            rc = sqlite3_bind_double(stmt_, position, v.real);
            break;
        case BoundValue::Kind::Bytes:
            rc = sqlite3_bind_blob(stmt_, position, v.bytes.constData(), int(v.bytes.size()), SQLITE_TRANSIENT);
            break;
        case BoundValue::Kind::Text:
            rc = sqlite3_bind_text(stmt_, position, v.bytes.constData(), int(v.bytes.size()), SQLITE_TRANSIENT);
            break;
    }
    if (rc != SQLITE_OK) raiseLastError(db_, rc);
}

int SqliteStatement::parameterCount() const
{
    return sqlite3_bind_parameter_count(stmt_);
}

QString SqliteStatement::parameterName(int position) const
{
    const char* n = sqlite3_bind_parameter_name(stmt_, position);
    if (!n) return {};
    return QString::fromUtf8(n + 1);
}

bool SqliteStatement::step()
{
    int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    sqlite3_reset(stmt_);
    raiseLastError(db_, rc);
}

void SqliteStatement::reset()
{
    sqlite3_reset(stmt_);
}

int SqliteStatement::columnCount() const
{
    return sqlite3_column_count(stmt_);
}

QString SqliteStatement::columnName(int column) const
{
    return QString::fromUtf8(sqlite3_column_name(stmt_, column));
}

QString SqliteStatement::declaredType(int column) const
{
    const char* t = sqlite3_column_decltype(stmt_, column);
    return t ? QString::fromUtf8(t) : QString();
}

QVariant SqliteStatement::value(int column) const
{
    switch (sqlite3_column_type(stmt_, column)) {
        case SQLITE_INTEGER:
            return QVariant(static_cast<qlonglong>(sqlite3_column_int64(stmt_, column)));
        case SQLITE_FLOAT:
            return QVariant(sqlite3_column_double(stmt_, column));
        case SQLITE_TEXT:
            return QVariant(storedText(reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column)),
                                       sqlite3_column_bytes(stmt_, column)));
        case SQLITE_BLOB:
            return QVariant(QByteArray(static_cast<const char*>(sqlite3_column_blob(stmt_, column)),
                                       sqlite3_column_bytes(stmt_, column)));
        default:
            return QVariant();
    }
}

qint64 SqliteStatement::readRow(const QList<FieldDef>& fields, QVector<QVariant>& values) const
{
    // The connection's lock held once for the row: each column read then re-enters it cheaply.
    struct Hold {
        sqlite3_mutex* m;
        explicit Hold(sqlite3_mutex* mutex) : m(mutex) { sqlite3_mutex_enter(m); }
        ~Hold() { sqlite3_mutex_leave(m); }
    } hold(sqlite3_db_mutex(db_));
    values.reserve(fields.size());
    for (int i = 0; i < fields.size(); ++i) values.append(value(i + 1, fields[i].type));
    return sqlite3_column_int64(stmt_, 0);
}

QVariant SqliteStatement::value(int column, FieldType type) const
{
    // One column access, then the value's own accessors, which unlike sqlite3_column_*() take
    // no connection lock each.
    sqlite3_value* v = sqlite3_column_value(stmt_, column);
    switch (sqlite3_value_type(v)) {
        case SQLITE_NULL:
            return fromStored(QVariant(), type);
        case SQLITE_TEXT:
            return fromStoredText(reinterpret_cast<const char*>(sqlite3_value_text(v)), sqlite3_value_bytes(v), type);
        case SQLITE_INTEGER:
            switch (type) {
                case FieldType::Short:
                case FieldType::Long:
                case FieldType::AutoInc:
                    return static_cast<int>(sqlite3_value_int64(v));
                case FieldType::Number:
                    return static_cast<double>(sqlite3_value_int64(v));
                case FieldType::Logical:
                    return sqlite3_value_int64(v) != 0;
                default:
                    break;
            }
            break;
        case SQLITE_FLOAT:
            if (type == FieldType::Number) return sqlite3_value_double(v);
            break;
        default:
            break;
    }
    return fromStored(value(column), type);
}

}  // namespace plexon::db
