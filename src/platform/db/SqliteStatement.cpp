#include "platform/db/SqliteStatement.h"

#include "platform/db/Collation.h"
#include "platform/db/Dataset.h"
#include "platform/db/Errors.h"
#include "platform/db/SqliteEngine.h"
#include "platform/db/Values.h"

#include <sqlite3.h>
#include <QDate>
#include <QDateTime>
#include <QTime>
#include <algorithm>
#include <bit>

namespace plexon::db {

SqliteStatement::SqliteStatement(sqlite3* db, const QString& sql, SqliteWrite* write) : db_(db), write_(write)
{
    QByteArray text = sql.toUtf8();
    int rc = sqlite3_prepare_v2(db_, text.constData(), text.size(), &stmt_, nullptr);
    if (rc != SQLITE_OK) {
        sqlite3_finalize(stmt_);
        stmt_ = nullptr;
        raise(rc);
    }
    bound_.resize(size_t(sqlite3_bind_parameter_count(stmt_)));
}

SqliteStatement::~SqliteStatement()
{
    sqlite3_finalize(stmt_);
}

void SqliteStatement::bind(int position, const QVariant& value)
{
    BoundValue v = boundValue(value);
    int rc = SQLITE_OK;
    // A text or blob is kept by the statement until its next binding there, so that the engine
    // reads it in place rather than copying it.
    const auto keep = [this, position](QByteArray& bytes) -> const QByteArray& {
        if (position < 1 || position > int(bound_.size())) return bytes;  // refused by the engine
        bound_[size_t(position) - 1] = std::move(bytes);
        return bound_[size_t(position) - 1];
    };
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
        case BoundValue::Kind::Bytes: {
            const QByteArray& kept = keep(v.bytes);
            rc = sqlite3_bind_blob(stmt_, position, kept.constData(), int(kept.size()), SQLITE_STATIC);
            break;
        }
        case BoundValue::Kind::Text: {
            const QByteArray& kept = keep(v.bytes);
            rc = sqlite3_bind_text(stmt_, position, kept.constData(), int(kept.size()), SQLITE_STATIC);
            break;
        }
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
    raise(rc);
}

void SqliteStatement::raise(int rc) const
{
    if (write_ && write_->open) write_->failed = true;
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

namespace {

// A stored value as SQLite gives it: its type, and its number or bytes.
struct Cell {
    int type = SQLITE_NULL;
    qint64 integer = 0;
    double real = 0;
    const char* bytes = nullptr;  // of a text or blob
    int size = 0;
};

// One column access, then the value's own accessors, which unlike sqlite3_column_*() take no
// connection lock each.
Cell cellOf(sqlite3_stmt* stmt, int column)
{
    sqlite3_value* v = sqlite3_column_value(stmt, column);
    Cell c;
    c.type = sqlite3_value_type(v);
    switch (c.type) {
        case SQLITE_INTEGER:
            c.integer = sqlite3_value_int64(v);
            break;
        case SQLITE_FLOAT:
            c.real = sqlite3_value_double(v);
            break;
        case SQLITE_TEXT:
            c.bytes = reinterpret_cast<const char*>(sqlite3_value_text(v));
            c.size = sqlite3_value_bytes(v);
            break;
        case SQLITE_BLOB:
            c.bytes = static_cast<const char*>(sqlite3_value_blob(v));
            c.size = sqlite3_value_bytes(v);
            break;
        default:
            break;
    }
    return c;
}

QVariant storedValue(const Cell& c)
{
    switch (c.type) {
        case SQLITE_INTEGER:
            return QVariant(static_cast<qlonglong>(c.integer));
        case SQLITE_FLOAT:
            return QVariant(c.real);
        case SQLITE_TEXT:
            return QVariant(storedText(c.bytes, c.size));
        case SQLITE_BLOB:
            return QVariant(QByteArray(c.bytes, c.size));
        default:
            return QVariant();
    }
}

QVariant typedValue(const Cell& c, FieldType type)
{
    switch (c.type) {
        case SQLITE_NULL:
            return fromStored(QVariant(), type);
        case SQLITE_TEXT:
            return fromStoredText(c.bytes, c.size, type);
        case SQLITE_INTEGER:
            switch (type) {
                case FieldType::Short:
                case FieldType::Long:
                case FieldType::AutoInc:
                    return static_cast<int>(c.integer);
                case FieldType::Number:
                    return static_cast<double>(c.integer);
                case FieldType::Logical:
                    return c.integer != 0;
                default:
                    break;
            }
            break;
        case SQLITE_FLOAT:
            if (type == FieldType::Number) return c.real;
            break;
        default:
            break;
    }
    return fromStored(storedValue(c), type);
}

// The connection's lock held once for a row: each column read then re-enters it cheaply.
class HoldConnection {
public:
    explicit HoldConnection(sqlite3* db) : mutex_(sqlite3_db_mutex(db)) { sqlite3_mutex_enter(mutex_); }
    ~HoldConnection() { sqlite3_mutex_leave(mutex_); }
    HoldConnection(const HoldConnection&) = delete;
    HoldConnection& operator=(const HoldConnection&) = delete;

private:
    sqlite3_mutex* mutex_;
};

// The rows of one read, their values copied as stored into one block: a walk keeps no typed
// copy of each row, only of the fields it reads.
class SqliteRows final : public RawRows {
public:
    explicit SqliteRows(const QList<FieldDef>& fields)
    {
        types_.reserve(size_t(fields.size()));
        for (const FieldDef& f : fields) types_.push_back(f.type);
    }

    int fieldCount() const override { return int(types_.size()); }
    QVariant value(int row, int field) const override
    {
        const Stored& s = cells_[size_t(row) * types_.size() + size_t(field)];
        Cell c;
        c.type = s.type;
        switch (s.type) {
            case SQLITE_INTEGER:
                c.integer = s.bits;
                break;
            case SQLITE_FLOAT:
                c.real = std::bit_cast<double>(s.bits);
                break;
            case SQLITE_TEXT:
            case SQLITE_BLOB:
                c.bytes = bytes_.constData() + s.bits;
                c.size = s.size;
                break;
            default:
                break;
        }
        return typedValue(c, types_[size_t(field)]);
    }

    // Copies the fields (columns 1..n) of the statement's current row.
    void append(sqlite3_stmt* stmt)
    {
        if (cells_.capacity() < cells_.size() + types_.size())  // a row's worth at once
            cells_.reserve(std::max(cells_.size() * 2, cells_.size() + types_.size()));
        // Room for a row's texts at once too, rather than growing a little at each.
        if (bytes_.capacity() - bytes_.size() < kRowTextRoom)
            bytes_.reserve(std::max(bytes_.size() * 2, bytes_.size() + kRowTextRoom));
        for (int i = 1; i <= int(types_.size()); ++i) {
            const Cell c = cellOf(stmt, i);
            Stored s{0, c.size, c.type};
            switch (c.type) {
                case SQLITE_INTEGER:
                    s.bits = c.integer;
                    break;
                case SQLITE_FLOAT:
                    s.bits = std::bit_cast<qint64>(c.real);
                    break;
                case SQLITE_TEXT:
                case SQLITE_BLOB:
                    s.bits = bytes_.size();
                    bytes_.append(c.bytes, c.size);
                    break;
                default:
                    break;
            }
            cells_.push_back(s);
        }
    }

private:
    static constexpr qsizetype kRowTextRoom = 1024;
    // A value in 16 bytes: an integer, a real's bits, or where its bytes start in the block.
    struct Stored {
        qint64 bits;
        int size;
        int type;
    };
    // Field types only: a copy of the table's list would have it copied whole at its next change.
    std::vector<FieldType> types_;
    std::vector<Stored> cells_;
    QByteArray bytes_;
};

}  // namespace

QVariant SqliteStatement::value(int column) const
{
    return storedValue(cellOf(stmt_, column));
}

QVariant SqliteStatement::value(int column, FieldType type) const
{
    return typedValue(cellOf(stmt_, column), type);
}

qint64 SqliteStatement::readRow(const QList<FieldDef>& fields, QVector<QVariant>& values) const
{
    HoldConnection hold(db_);
    values.reserve(fields.size());
    for (int i = 0; i < fields.size(); ++i) values.append(value(i + 1, fields[i].type));
    return sqlite3_column_int64(stmt_, 0);
}

void SqliteStatement::readRows(const QList<FieldDef>& fields, std::vector<Row>& rows)
{
    auto read = std::make_shared<SqliteRows>(fields);
    int n = 0;
    while (step()) {
        HoldConnection hold(db_);
        read->append(stmt_);
        Row r;
        r.id = sqlite3_column_int64(stmt_, 0);
        r.raw = read;
        r.rawRow = n++;
        rows.push_back(std::move(r));
    }
}

}  // namespace plexon::db
