/*
 * Runs PgEngine statements through libpq. The constructor rewrites the SQL once with serverSql and
 * sets every parameter to null in text form; bind then fills the values as text, or as raw bytes
 * in binary form. The first run sends the SQL with its values, and later runs prepare it on the
 * server under a name from the engine, preparing it again when the engine's session has changed.
 * Each result is kept in a shared PGresult that step and value read one row at a time, or that
 * readRows hands to PgRows, which types a field only when it is read.
 */
#include "platform/db/PgStatement.h"

#include "platform/db/Collation.h"
#include "platform/db/Dataset.h"
#include "platform/db/Errors.h"
#include "platform/db/PgEngine.h"
#include "platform/db/PgOrderBy.h"
#include "platform/db/Values.h"

#include <libpq-fe.h>
#include <QLocale>
#include <charconv>

namespace plexon::db {

namespace {

// Type numbers of the server's built-in types that are read as numbers or bytes.
enum : Oid {
    kBool = 16,
    kBytea = 17,
    kInt8 = 20,
    kInt2 = 21,
    kInt4 = 23,
    kOid = 26,
    kFloat4 = 700,
    kFloat8 = 701,
    kNumeric = 1700
};

bool isNameStart(QChar c)
{
    return c.isLetter() || c == QLatin1Char('_');
}

// A column of a result row as a raw value: null, qint64, double, QString or QByteArray.
QVariant resultValue(const PGresult* r, int row, int column)
{
    // Checked first: libpq gives an empty text for a null, which would otherwise read as 0 or "".
    if (PQgetisnull(r, row, column)) return QVariant();
    const char* text = PQgetvalue(r, row, column);
    switch (PQftype(r, column)) {
        case kBool:
            // The server's text form of a boolean is "t" or "f", so only "t" gives 1.
            return QVariant(qlonglong(text[0] == 't' ? 1 : 0));
        case kInt2:
        case kInt4:
        case kInt8:
        case kOid:
            return QVariant(QByteArray(text).toLongLong());
        case kFloat4:
        case kFloat8:
        case kNumeric:
            return QVariant(QByteArray(text).toDouble());
        case kBytea: {
            size_t size = 0;
            // Decodes the server's escaped text form into a buffer libpq allocates; it is copied
            // into the QByteArray and then freed.
            unsigned char* bytes = PQunescapeBytea(reinterpret_cast<const unsigned char*>(text), &size);
            QByteArray out(reinterpret_cast<const char*>(bytes), qsizetype(size));
            PQfreemem(bytes);
            return out;
        }
        default:
            return QVariant(storedText(text, PQgetlength(r, row, column)));
    }
}

// The same typed for a field: numbers parsed and texts (dates among them) decoded straight from
// the result's bytes, for the usual pairs of column and field type; the others through the
// column's raw value.
QVariant resultValue(const PGresult* r, int row, int column, FieldType type)
{
    // A null still goes through fromStored, so the field type decides what its null value is.
    if (PQgetisnull(r, row, column)) return fromStored(QVariant(), type);
    const char* text = PQgetvalue(r, row, column);
    const char* end = text + PQgetlength(r, row, column);
    switch (PQftype(r, column)) {
        case kInt2:
        case kInt4:
        case kInt8: {
            qint64 n = 0;
            // The whole text must parse; on any leftover the column takes the raw path below.
            if (std::from_chars(text, end, n).ptr != end) break;
            switch (type) {
                case FieldType::Short:
                case FieldType::Long:
                case FieldType::AutoInc:
                    return static_cast<int>(n);
                case FieldType::Number:
                    return static_cast<double>(n);
                case FieldType::Logical:
                    return n != 0;
                default:
                    break;
            }
            break;
        }
        case kFloat4:
        case kFloat8:
        case kNumeric: {
            double d = 0;
            // Only a Number field is parsed here: numeric "12.50" gives 12.5, while the same
            // column read for a text field falls to the raw path.
            if (type == FieldType::Number && std::from_chars(text, end, d).ptr == end) return d;
            break;
        }
        case kBool:
        case kBytea:
        case kOid:
            break;
        default:
            // Text-like columns (dates among them) are decoded from the bytes as they are, with no
            // QVariant in between.
            return fromStoredText(text, int(end - text), type);
    }
    return fromStored(resultValue(r, row, column), type);
}

// The rows of one result, kept as the server sent them: a walk types only the fields it reads.
class PgRows final : public RawRows {
public:
    // Holding the result keeps it alive after the statement resets or runs again, for as long as
    // any row points to it.
    PgRows(std::shared_ptr<pg_result> result, const QList<FieldDef>& fields)
        : result_(std::move(result))
    {
        for (const FieldDef& f : fields) types_.push_back(f.type);
    }
    int fieldCount() const override { return int(types_.size()); }
    QVariant value(int row, int field) const override
    {
        // field + 1 because column 0 is the row's id, which readRows reads apart.
        return resultValue(result_.get(), row, field + 1, types_[size_t(field)]);
    }

private:
    std::shared_ptr<pg_result> result_;
    // Field types only: a copy of the table's list would have it copied whole at its next change.
    std::vector<FieldType> types_;
};

}  // namespace

// One pass over the text: texts, quoted names and "--" comments are copied whole, so a "?" or ":"
// inside them is never a parameter.
QByteArray PgStatement::serverSql(const QString& sql, QStringList& names)
{
    QString out;
    out.reserve(sql.size() + 16);
    // Positions are 1-based, and a name seen before keeps its number: ":a, :b, :a" becomes "$1,
    // $2, $1".
    auto indexOf = [&names](const QString& name) {
        const int i = int(names.indexOf(name));
        if (i >= 0) return i + 1;
        names << name;
        return int(names.size());
    };
    const int n = int(sql.size());
    // A LIKE whose pattern is made of parameters and texts (joined by "||") has no escape
    // character unless it names one, as on the embedded engine (the server would take a
    // backslash in the pattern for one): after the pattern, the next word must be ESCAPE, or
    // " ESCAPE ''" goes in. A pattern built of anything else (a column, a function) is left as
    // it is.
    enum class Like { None, Operand, Pattern } like = Like::None;
    for (int i = 0; i < n;) {
        const QChar c = sql[i];
        // Past the pattern, the first non-space character either continues it with "||" or decides
        // whether ESCAPE follows.
        if (like == Like::Pattern && !c.isSpace()) {
            if (c == QLatin1Char('|') && i + 1 < n && sql[i + 1] == QLatin1Char('|')) {
                out += QLatin1String("||");
                i += 2;
                like = Like::Operand;
                continue;
            }
            // ESCAPE counts only as a whole word, so "ESCAPED" does not.
            const bool escapes = QStringView(sql).mid(i, 6).compare(QLatin1String("ESCAPE"), Qt::CaseInsensitive) == 0 &&
                                 (i + 6 >= n || !(isNameStart(sql[i + 6]) || sql[i + 6].isDigit()));
            if (!escapes) out += QLatin1String(" ESCAPE '' ");
            like = Like::None;
        } else if (like == Like::Operand && !c.isSpace() && c != QLatin1Char('?') && c != QLatin1Char(':') &&
                   c != QLatin1Char('\'')) {
            like = Like::None;
        }
        if (c == QLatin1Char('\'')) {  // a text, as it is (a doubled quote inside it included)
            int end = int(sql.indexOf(QLatin1Char('\''), i + 1));
            // Skips doubled quotes: in 'it''s' the first quote found is the doubled one, so the
            // search goes on from two past it.
            while (end >= 0 && end + 1 < n && sql[end + 1] == QLatin1Char('\''))
                end = int(sql.indexOf(QLatin1Char('\''), end + 2));
            // A text with no closing quote takes the rest of the statement.
            const int stop = end < 0 ? n : end + 1;
            out += QStringView(sql).mid(i, stop - i);
            i = stop;
            if (like == Like::Operand) like = Like::Pattern;
        } else if (c == QLatin1Char('"')) {  // a quoted name, in lower case
            const int end = int(sql.indexOf(QLatin1Char('"'), i + 1));
            const int stop = end < 0 ? n : end + 1;
            out += QStringView(sql).mid(i, stop - i).toString().toLower();
            i = stop;
        } else if (c == QLatin1Char('-') && i + 1 < n && sql[i + 1] == QLatin1Char('-')) {
            const int end = int(sql.indexOf(QLatin1Char('\n'), i));
            const int stop = end < 0 ? n : end;
            out += QStringView(sql).mid(i, stop - i);
            i = stop;
        } else if (c == QLatin1Char('?')) {
            int j = i + 1;
            while (j < n && sql[j].isDigit()) ++j;
            // "?3" pads the names to three and names the third "3". A plain "?" takes the next
            // number, so "?2 ?" gives "$2 $3".
            if (j > i + 1) {  // ?NNN: the parameter numbered so
                const int number = sql.mid(i + 1, j - i - 1).toInt();
                while (names.size() < number) names << QString();
                names[number - 1] = QString::number(number);
                out += QLatin1Char('$') + QString::number(number);
            } else {
                names << QString();
                out += QLatin1Char('$') + QString::number(names.size());
            }
            if (like == Like::Operand) like = Like::Pattern;
            i = j;
        } else if (c == QLatin1Char(':') && i + 1 < n && isNameStart(sql[i + 1]) &&
                   (i == 0 || sql[i - 1] != QLatin1Char(':'))) {
            int j = i + 1;
            while (j < n && (isNameStart(sql[j]) || sql[j].isDigit())) ++j;
            out += QLatin1Char('$') + QString::number(indexOf(sql.mid(i + 1, j - i - 1)));
            if (like == Like::Operand) like = Like::Pattern;
            i = j;
        } else if (isNameStart(c)) {  // a word; LIKE ignores the case of ASCII letters, as ILIKE
            int j = i + 1;
            while (j < n && (isNameStart(sql[j]) || sql[j].isDigit())) ++j;
            const QStringView word = QStringView(sql).mid(i, j - i);
            if (word.compare(QLatin1String("LIKE"), Qt::CaseInsensitive) == 0) {
                out += QLatin1String("ILIKE");
                like = Like::Operand;
            } else
                out += word;
            i = j;
        } else {
            out += c;
            ++i;
        }
    }
    // A pattern that ends the statement still gets its empty escape.
    if (like == Like::Pattern) out += QLatin1String(" ESCAPE ''");
    return out.toUtf8();
}

QString PgStatement::nullsFirst(const QString& sql)
{
    return serverOrderBy(sql);
}

PgStatement::PgStatement(PgEngine& engine, const QString& sql) : engine_(engine)
{
    sql_ = serverSql(sql, names_);
    // Only a leading SELECT marks the statement as one that reads.
    reads_ = sql.trimmed().startsWith(QLatin1String("SELECT"), Qt::CaseInsensitive);
    values_.resize(names_.size());
    nulls_.assign(names_.size(), true);
    formats_.assign(names_.size(), 0);
}

PgStatement::~PgStatement()
{
    // A statement prepared on a connection that is gone went with it.
    if (prepared_.isEmpty() || preparedIn_ != engine_.session() || !engine_.isOpen()) return;
    try {
        PQclear(engine_.run("DEALLOCATE " + prepared_));
    } catch (const DbError&) {  // a server that stopped answering: the next action connects again
    }
}

void PgStatement::bind(int position, const QVariant& value)
{
    // Positions are 1-based, up to the count serverSql found.
    if (position < 1 || position > int(values_.size()))
        throw DbError(QStringLiteral("Erro interno do programa: a consulta não tem o parâmetro %1. Informe o suporte.").arg(position), DbError::Kind::NotFound);
    const size_t i = size_t(position - 1);
    const BoundValue v = boundValue(value);
    nulls_[i] = v.kind == BoundValue::Kind::Null;
    formats_[i] = v.kind == BoundValue::Kind::Bytes ? 1 : 0;  // bytes as they are, the rest as text
    switch (v.kind) {
        case BoundValue::Kind::Null:
            break;
        case BoundValue::Kind::Integer:
            values_[i] = QByteArray::number(v.integer);
            break;
        case BoundValue::Kind::Real:
            // Shortest text that reads back to the same double: 0.1 is sent as "0.1".
            values_[i] = QByteArray::number(v.real, 'g', QLocale::FloatingPointShortest);
            break;
        case BoundValue::Kind::Bytes:
        case BoundValue::Kind::Text:
            values_[i] = v.bytes;
            break;
    }
}

void PgStatement::execute() const
{
    try {
        run();
    } catch (const DbError& e) {
        // The engine turns the error given whether the statement only reads.
        throw engine_.toldOutsideUnit(e, reads_);
    }
}

void PgStatement::run() const
{
    // run is const so that the const accessors can run the statement on first use; the prepared
    // name and run count still change.
    auto& self = const_cast<PgStatement&>(*this);
    std::vector<const char*> values(values_.size());
    std::vector<int> lengths(values_.size());
    for (size_t i = 0; i < values_.size(); ++i) {
        // A null is sent as a null pointer, whatever values_ holds for it.
        values[i] = nulls_[i] ? nullptr : values_[i].constData();
        lengths[i] = int(values_[i].size());
    }
    PGconn* conn = engine_.live();
    const int limit = engine_.answerLimitMs();
    const int n = int(values.size());
    // A name prepared in an earlier session no longer exists on the server, so it is prepared
    // again.
    if (preparedIn_ != engine_.session()) self.prepared_.clear();
    // The first run is sent unprepared; the second prepares and runs by name, and later ones reuse
    // the name.
    if (runs_ > 0 && prepared_.isEmpty()) {
        const QByteArray name = engine_.nextStatementName();
        PQclear(requireOk(
            conn, pg::awaitResult(conn, PQsendPrepare(conn, name.constData(), sql_.constData(), 0, nullptr), limit)));
        self.prepared_ = name;
        self.preparedIn_ = engine_.session();
    }
    ++self.runs_;
    PGresult* r = pg::awaitResult(
        conn,
        prepared_.isEmpty()
            ? PQsendQueryParams(conn, sql_.constData(), n, nullptr, values.data(), lengths.data(), formats_.data(), 0)
            : PQsendQueryPrepared(conn, prepared_.constData(), n, values.data(), lengths.data(), formats_.data(), 0),
        limit);
    requireOk(conn, r);
    // Commands report their changed rows; a command with no count gives an empty text, which reads
    // as 0.
    if (PQresultStatus(r) == PGRES_COMMAND_OK) self.engine_.setChangedRows(QByteArray(PQcmdTuples(r)).toInt());
    // PQclear frees the result once the statement and every PgRows have let go of it.
    result_.reset(r, PQclear);
    // Before the first row, so the first step moves to row 0.
    row_ = -1;
}

bool PgStatement::step()
{
    // Runs the statement on the first step after construction or reset, with the values bound at
    // that moment.
    if (!result_) execute();
    return ++row_ < PQntuples(result_.get());
}

void PgStatement::reset()
{
    // Dropping the result makes the next step run the statement again.
    result_.reset();
    row_ = -1;
}

int PgStatement::columnCount() const
{
    if (!result_) execute();
    return PQnfields(result_.get());
}

QString PgStatement::columnName(int column) const
{
    if (!result_) execute();
    return QString::fromUtf8(PQfname(result_.get(), column));
}

QString PgStatement::declaredType(int column) const
{
    if (!result_) execute();
    const Oid table = PQftable(result_.get(), column);
    // A computed column has no table, so its declared type is empty.
    return table == InvalidOid ? QString() : engine_.declaredType(table, PQftablecol(result_.get(), column));
}

bool PgStatement::onRow() const
{
    return result_ && row_ >= 0 && row_ < PQntuples(result_.get());
}

QVariant PgStatement::value(int column) const
{
    return onRow() ? resultValue(result_.get(), row_, column) : QVariant();
}

QVariant PgStatement::value(int column, FieldType type) const
{
    return onRow() ? resultValue(result_.get(), row_, column, type) : fromStored(QVariant(), type);
}

void PgStatement::readRows(const QList<FieldDef>& fields, std::vector<Row>& rows)
{
    if (!result_) execute();
    const int n = PQntuples(result_.get());
    // Nothing left past the current row.
    if (row_ + 1 >= n) return;
    // One PgRows shared by all the rows read from this result.
    auto read = std::make_shared<PgRows>(result_, fields);
    rows.reserve(rows.size() + size_t(n - row_ - 1));
    // Starts after the current row: after one step over five rows (row_ 0), rows 1 to 4 are read
    // and four are reserved.
    while (++row_ < n) {
        Row r;
        const char* id = PQgetvalue(result_.get(), row_, 0);
        std::from_chars(id, id + PQgetlength(result_.get(), row_, 0), r.id);
        r.raw = read;
        r.rawRow = row_;
        rows.push_back(std::move(r));
    }
}

}  // namespace plexon::db
