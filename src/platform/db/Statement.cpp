#include "platform/db/Statement.h"

#include "platform/db/Collation.h"
#include "platform/db/Errors.h"
#include "platform/db/SqliteEngine.h"
#include "platform/db/Values.h"

#include <sqlite3.h>
#include <QDate>
#include <QDateTime>
#include <QTime>

namespace plexon::db {

Statement::Statement(Engine& engine, const QString& sql) : db_(static_cast<SqliteEngine&>(engine).handle())
{
    QByteArray text = sql.toUtf8();
    int rc = sqlite3_prepare_v2(db_, text.constData(), text.size(), &stmt_, nullptr);
    if (rc != SQLITE_OK) {
        sqlite3_finalize(stmt_);
        stmt_ = nullptr;
        raiseLastError(db_, rc);
    }
}

Statement::~Statement()
{
    sqlite3_finalize(stmt_);
}

void Statement::bind(int position, const QVariant& value)
{
    int rc = SQLITE_OK;
    if (!value.isValid() || value.isNull()) {
        rc = sqlite3_bind_null(stmt_, position);
    } else {
        switch (value.typeId()) {
            case QMetaType::Bool:
                rc = sqlite3_bind_int(stmt_, position, value.toBool() ? 1 : 0);
                break;
            case QMetaType::Int:
            case QMetaType::UInt:
            case QMetaType::LongLong:
            case QMetaType::ULongLong:
            case QMetaType::Short:
            case QMetaType::UShort:
            case QMetaType::Long:
            case QMetaType::ULong:
                rc = sqlite3_bind_int64(stmt_, position, value.toLongLong());
                break;
            case QMetaType::Double:
            case QMetaType::Float:
                rc = sqlite3_bind_double(stmt_, position, value.toDouble());
                break;
            case QMetaType::QByteArray: {
                QByteArray b = value.toByteArray();
                rc = sqlite3_bind_blob(stmt_, position, b.constData(), b.size(), SQLITE_TRANSIENT);
                break;
            }
            case QMetaType::QDate:
                rc = sqlite3_bind_text(stmt_, position, value.toDate().toString("yyyy-MM-dd").toUtf8().constData(), -1,
                                       SQLITE_TRANSIENT);
                break;
            case QMetaType::QTime: {
                QTime t = value.toTime();
                QString s = t.toString(t.msec() ? "HH:mm:ss.zzz" : "HH:mm:ss");
                rc = sqlite3_bind_text(stmt_, position, s.toUtf8().constData(), -1, SQLITE_TRANSIENT);
                break;
            }
            case QMetaType::QDateTime: {
                QDateTime d = value.toDateTime();
                QString s = d.toString(d.time().msec() ? "yyyy-MM-dd HH:mm:ss.zzz" : "yyyy-MM-dd HH:mm:ss");
                rc = sqlite3_bind_text(stmt_, position, s.toUtf8().constData(), -1, SQLITE_TRANSIENT);
                break;
            }
            default: {
                // Texts are stored composed (NFC), so an accent typed as letter + mark matches.
                QByteArray s = value.toString().normalized(QString::NormalizationForm_C).toUtf8();
                rc = sqlite3_bind_text(stmt_, position, s.constData(), s.size(), SQLITE_TRANSIENT);
            }
        }
    }
    if (rc != SQLITE_OK) raiseLastError(db_, rc);
}

void Statement::bind(const QString& name, const QVariant& value)
{
    QString key = name.startsWith(':') ? name : ':' + name;
    int position = sqlite3_bind_parameter_index(stmt_, key.toUtf8().constData());
    if (position == 0) throw DbError(QStringLiteral("Parameter '%1' not found").arg(name), DbError::Kind::NotFound);
    bind(position, value);
}

void Statement::bindAll(const QVariantList& values)
{
    for (int i = 0; i < values.size(); ++i) bind(i + 1, values[i]);
}

int Statement::parameterCount() const
{
    return sqlite3_bind_parameter_count(stmt_);
}

QString Statement::parameterName(int position) const
{
    const char* n = sqlite3_bind_parameter_name(stmt_, position);
    if (!n) return {};
    return QString::fromUtf8(n + 1);
}

bool Statement::step()
{
    int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    sqlite3_reset(stmt_);
    raiseLastError(db_, rc);
}

void Statement::reset()
{
    sqlite3_reset(stmt_);
}

int Statement::columnCount() const
{
    return sqlite3_column_count(stmt_);
}

QString Statement::columnName(int column) const
{
    return QString::fromUtf8(sqlite3_column_name(stmt_, column));
}

QString Statement::declaredType(int column) const
{
    const char* t = sqlite3_column_decltype(stmt_, column);
    return t ? QString::fromUtf8(t) : QString();
}

QVariant Statement::value(int column) const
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

qint64 Statement::readRow(const QList<FieldDef>& fields, QVector<QVariant>& values) const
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

QVariant Statement::value(int column, FieldType type) const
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
