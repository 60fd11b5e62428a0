/*
 * Converts field values between three forms: the typed values the program works with (QDate, int,
 * double, bool, QString), the raw values read from and bound to the engines, and text for display.
 * Field types are turned into declared column types and read back from them. toWrittenValue and
 * toFieldValue check and convert a value before it is written, and toStored turns null text into
 * empty text. fromStored and fromStoredText build typed values from what a query returns, and
 * boundValue makes the integer, real, byte or UTF-8 text form a statement binds. Dates and times
 * pass through storedDateTime, so their wall-clock reading is kept as given and never shifted
 * between zones.
 */
#include "platform/db/Values.h"

#include "platform/db/Collation.h"
#include "platform/db/Errors.h"
#include "platform/os/Clock.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QRegularExpression>
#include <QTime>
#include <charconv>

namespace plexon::db {

namespace {
// The clock's local date-times are written here by the thousand: see keepLocalTimeRulesLoaded.
// Done as the program loads, before it has a second thread.
const bool localTimeRulesLoaded = (os::keepLocalTimeRulesLoaded(), true);
}  // namespace

QDateTime storedDateTime(const QDate& date, const QTime& time)
{
    // Built in UTC, which has no daylight-saving gaps, so any valid date and time pair keeps
    // exactly the reading it was given.
    return QDateTime(date, time, Qt::UTC);
}

bool isTextType(FieldType type)
{
    return type == FieldType::Text || type == FieldType::Memo;
}

QString declaredTypeName(const FieldDef& f)
{
    // The declared type is the text written as the column's type; fieldFromDeclared must read each
    // of these cases back to the same FieldType.
    switch (f.type) {
        case FieldType::Text:
            return QStringLiteral("VARCHAR(%1)").arg(f.size);
        case FieldType::Short:
            return QStringLiteral("SMALLINT");
        case FieldType::Long:
            return QStringLiteral("INTEGER");
        case FieldType::Number:
            return QStringLiteral("DOUBLE");
        case FieldType::Date:
            return QStringLiteral("TEXT DATE");
        case FieldType::Time:
            return QStringLiteral("TEXT TIME");
        case FieldType::DateTime:
            return QStringLiteral("TEXT TIMESTAMP");
        case FieldType::Logical:
            return QStringLiteral("INTEGER LOGICAL");
        case FieldType::Memo:
            return QStringLiteral("TEXT MEMO");
        case FieldType::Blob:
            return QStringLiteral("BLOB");
        case FieldType::AutoInc:
            return QStringLiteral("INTEGER AUTOINC");
    }
    // Reached only by a value outside the enum's listed cases.
    return QStringLiteral("TEXT");
}

FieldDef fieldFromDeclared(const QString& name, const QString& declared)
{
    FieldDef f;
    f.name = name;
    // The tests run in order. SMALLINT, INTEGER AUTOINC and INTEGER LOGICAL all contain "INT", so
    // they must come before the general INT test, or they would read back as Long. A type that
    // matches no test, plain TEXT included, becomes Memo.
    const QString t = declared.trimmed().toUpper();
    // Anchored at the start. "VARCHAR(30)" and "CHAR (30)" both give a Text field of size 30.
    static const QRegularExpression sized(QStringLiteral("^(VAR)?CHAR\\s*\\((\\d+)\\)"));
    if (auto m = sized.match(t); m.hasMatch()) {
        f.type = FieldType::Text;
        f.size = m.captured(2).toInt();
    } else if (t == "SMALLINT")
        f.type = FieldType::Short;
    else if (t == "INTEGER AUTOINC")
        f.type = FieldType::AutoInc;
    else if (t == "INTEGER LOGICAL" || t == "BOOLEAN")
        f.type = FieldType::Logical;
    else if (t.contains("INT"))
        f.type = FieldType::Long;
    else if (t == "DOUBLE" || t == "REAL" || t.startsWith("NUMERIC") || t.startsWith("FLOAT"))
        f.type = FieldType::Number;
    else if (t == "TEXT DATE" || t == "DATE")
        f.type = FieldType::Date;
    else if (t == "TEXT TIME" || t == "TIME")
        f.type = FieldType::Time;
    else if (t == "TEXT TIMESTAMP" || t == "TIMESTAMP" || t == "DATETIME")
        f.type = FieldType::DateTime;
    else if (t == "BLOB")
        f.type = FieldType::Blob;
    else
        f.type = FieldType::Memo;
    return f;
}

namespace {

[[noreturn]] void badValue(const QVariant& v, const FieldDef& f)
{
    // The error carries the field's name but no caption; the detail repeats the rejected text and
    // says which kind of value was expected.
    throw DbError::fieldValue({}, f.name, invalidValueDetail(v.toString(), f.type));
}

// Fixed-width digits at s[from, from + n); -1 when one is not a digit. Views of QString text
// or of stored UTF-8 bytes (read as Latin-1: the forms below are ASCII).
template <typename View>
int digitsAt(View s, int from, int n)
{
    int v = 0;
    // The caller must make sure that s holds at least from + n characters. For example, "07" gives
    // 7, and "0x" gives -1.
    for (int i = from; i < from + n; ++i) {
        const char16_t c = s.at(i).unicode();
        if (c < u'0' || c > u'9') return -1;
        v = v * 10 + (c - u'0');
    }
    return v;
}

// The stored forms "yyyy-MM-dd", "HH:mm:ss[.zzz]" and the two joined by ' ' or 'T', read
// directly (the general parsers cost microseconds a value); anything else is left to them.
template <typename View>
QDate isoDate(View s)
{
    // This covers only the layout. A month of 13 or a day of 32 passes here, and the QDate
    // constructor then yields an invalid date.
    if (s.size() != 10 || s.at(4).unicode() != u'-' || s.at(7).unicode() != u'-') return {};
    const int y = digitsAt(s, 0, 4), m = digitsAt(s, 5, 2), d = digitsAt(s, 8, 2);
    // Year 0 is turned away here, because digitsAt accepts "0000".
    return y < 1 || m < 0 || d < 0 ? QDate() : QDate(y, m, d);
}

template <typename View>
QTime isoTime(View s)
{
    // The size is tested first, so the separator positions are only read when the text is 8 or 12
    // characters long.
    if ((s.size() != 8 && (s.size() != 12 || s.at(8).unicode() != u'.')) || s.at(2).unicode() != u':' ||
        s.at(5).unicode() != u':')
        return {};
    const int h = digitsAt(s, 0, 2), m = digitsAt(s, 3, 2), sec = digitsAt(s, 6, 2);
    // With 12 characters the text after the '.' holds milliseconds: "10:20:30.045" gives 45 ms.
    const int ms = s.size() == 12 ? digitsAt(s, 9, 3) : 0;
    return h < 0 || m < 0 || sec < 0 || ms < 0 ? QTime() : QTime(h, m, sec, ms);
}

template <typename View>
QDateTime isoDateTime(View s)
{
    // The size test keeps s.at(10) in range. Position 11 onwards is then left for the time, so
    // "yyyy-MM-dd" on its own is not read here.
    if (s.size() <= 10 || (s.at(10).unicode() != u' ' && s.at(10).unicode() != u'T')) return {};
    const QDate d = isoDate(s.first(10));
    const QTime t = isoTime(s.sliced(11));
    return d.isValid() && t.isValid() ? storedDateTime(d, t) : QDateTime();
}

QDate parseDateText(const QString& s)
{
    // The fast path works on the untrimmed text. Padded or other layouts go on to the trimmed
    // parsers below.
    if (QDate d = isoDate(QStringView(s)); d.isValid()) return d;
    const QString t = s.trimmed();
    for (const char* fmt : {"yyyy-MM-dd", "dd/MM/yyyy", "d/M/yyyy"}) {
        QDate d = QDate::fromString(t, QLatin1String(fmt));
        if (d.isValid()) return d;
    }
    // This runs only after the four-digit forms fail, so "d/M/yyyy" is never read as a two-digit
    // year.
    QDate two = QDate::fromString(t, QStringLiteral("d/M/yy"));
    if (two.isValid()) {
        // Years below 50 fall in the 2000s, and 50 to 99 in the 1900s. For example, "1/2/49" gives
        // year 2049 and "1/2/50" gives 1950.
        int y = two.year() % 100;
        return QDate(y < 50 ? 2000 + y : 1900 + y, two.month(), two.day());
    }
    return {};
}

QTime parseTimeText(const QString& s)
{
    if (QTime v = isoTime(QStringView(s)); v.isValid()) return v;
    const QString t = s.trimmed();
    for (const char* fmt : {"HH:mm:ss.zzz", "HH:mm:ss", "H:mm:ss", "HH:mm", "H:mm"}) {
        QTime v = QTime::fromString(t, QLatin1String(fmt));
        if (v.isValid()) return v;
    }
    return {};
}

QDateTime parseDateTimeText(const QString& s)
{
    if (QDateTime d = isoDateTime(QStringView(s)); d.isValid()) return d;
    const QString t = s.trimmed();
    // Only the first space or 'T' splits the text. A 'T' is looked for only when there is no
    // space.
    int sp = t.indexOf(QLatin1Char(' '));
    if (sp < 0) sp = t.indexOf(QLatin1Char('T'));
    // A date without a time is read as that day at 00:00.
    if (sp < 0) {
        QDate d = parseDateText(t);
        return d.isValid() ? storedDateTime(d, QTime(0, 0)) : QDateTime();
    }
    QDate d = parseDateText(t.left(sp));
    QTime tm = parseTimeText(t.mid(sp + 1));
    return d.isValid() && tm.isValid() ? storedDateTime(d, tm) : QDateTime();
}

bool parseNumberText(const QString& s, double& out)
{
    QString t = s.trimmed();
    bool ok = false;
    // The user's locale is tried first, so a comma decimal entered in a form is read as the locale
    // means it.
    out = QLocale().toDouble(t, &ok);
    if (ok) return true;
    // When the locale fails, the C locale reads text with a point as the decimal mark.
    out = QLocale::c().toDouble(t, &ok);
    return ok;
}

}  // namespace

QString invalidValueMessage(const QString& caption, const QString& text, FieldType type)
{
    return caption + QStringLiteral(": ") + invalidValueDetail(text, type);
}

QString invalidValueDetail(const QString& text, FieldType type)
{
    QString what;
    switch (type) {
        case FieldType::Date:
            what = QStringLiteral("não é uma data válida");
            break;
        case FieldType::Time:
            what = QStringLiteral("não é uma hora válida");
            break;
        case FieldType::DateTime:
            what = QStringLiteral("não é uma data e hora válida");
            break;
        case FieldType::Short:
        case FieldType::Long:
        case FieldType::AutoInc:
            what = QStringLiteral("não é um número inteiro válido");
            break;
        case FieldType::Number:
            what = QStringLiteral("não é um número válido");
            break;
        case FieldType::Logical:
            what = QStringLiteral("não é um valor Sim/Não válido");
            break;
        default:
            what = QStringLiteral("não é um valor válido");
    }
    // The trimmed input comes first, then what it fails to be, for example "31/02/2020 não é uma
    // data válida."
    return QStringLiteral("%1 %2.").arg(text.trimmed(), what);
}

qsizetype storedLength(const QString& text)
{
    // Composing first makes a letter and a separate accent count as one. A character outside the
    // basic plane takes two code units, and the low surrogate is subtracted so the pair counts
    // once. For example, "e" followed by a combining acute accent is 2 units but has length 1.
    const QString composed = text.normalized(QString::NormalizationForm_C);
    qsizetype length = composed.size();
    for (QChar c : composed)
        if (c.isLowSurrogate()) --length;
    return length;
}

namespace {

// A text as stored, cut to `size` characters (a letter and its accent count as one, and a
// character outside the basic plane is never split).
QString cutToField(const QString& text, int size)
{
    if (text.size() <= size) return text;  // no more characters than code units
    QString composed = text.normalized(QString::NormalizationForm_C);
    qsizetype units = 0;
    // Each step takes one character: two units for a high surrogate that has a partner, and one
    // otherwise. For a size of 2, "a" followed by a surrogate pair and then "b" keeps 3 units.
    for (int characters = 0; units < composed.size() && characters < size; ++characters)
        units += composed.at(units).isHighSurrogate() && units + 1 < composed.size() ? 2 : 1;
    // Only a text that had to be cut comes back in its composed form. A text that fits is returned
    // unchanged.
    composed.truncate(units);
    return composed;
}

}  // namespace

QVariant toWrittenValue(const QVariant& v, const FieldDef& f)
{
    // A Text field refuses text that is too long instead of cutting it, as toFieldValue would.
    // Null values and fields with no size skip the check.
    if (f.type == FieldType::Text && f.size > 0 && v.isValid() && !v.isNull()) {
        // A QDate is measured as the same dd/MM/yyyy text that toFieldValue will store.
        const QString text = v.typeId() == QMetaType::QDate ? v.toDate().toString("dd/MM/yyyy") : v.toString();
        // Code units first: a text of no more units than the field holds fits whatever it holds.
        const qsizetype length = text.size() > f.size ? storedLength(text) : text.size();
        // The count reported is in characters. For example, "ação" written in decomposed form has
        // 6 units, but a length of 4, and so it fits a field of size 4.
        if (length > f.size)
            throw DbError::fieldValue({}, f.name,
                                      QStringLiteral("o texto tem %1 caracteres e cabem %2. Encurte-o e grave de novo.")
                                          .arg(length)
                                          .arg(f.size));
    }
    // The value, now known to fit, still goes through the type checks and conversion below.
    return toFieldValue(v, f);
}

QVariant toFieldValue(const QVariant& v, const FieldDef& f)
{
    // Invalid and null inputs both become the same null value, whatever the field type.
    if (!v.isValid() || v.isNull()) return QVariant();
    const bool isText = v.typeId() == QMetaType::QString;
    switch (f.type) {
        case FieldType::Text: {
            QString s = v.typeId() == QMetaType::QDate ? v.toDate().toString("dd/MM/yyyy") : v.toString();
            return f.size > 0 ? cutToField(s, f.size) : s;
        }
        case FieldType::Memo:
            return v.toString();
        case FieldType::Short:
        case FieldType::Long:
        case FieldType::AutoInc: {
            // Blank text means no number and is stored as NULL rather than as 0.
            if (isText && v.toString().trimmed().isEmpty()) return QVariant();
            bool ok = false;
            qlonglong n = v.toLongLong(&ok);
            // When the integer conversion reports failure for a double, the double is rounded to
            // the nearest whole number instead of being refused.
            if (!ok && v.typeId() == QMetaType::Double) {
                n = qRound64(v.toDouble());
                ok = true;
            }
            if (!ok) badValue(v, f);
            // Short holds −32768 to 32767, while Long and AutoInc hold the 32-bit range. For
            // example, 40000 written to a Short field throws "40000 não cabe no campo, que vai de
            // -32768 a 32767."
            const qlonglong lo = f.type == FieldType::Short ? -32768 : -2147483648LL;
            const qlonglong hi = f.type == FieldType::Short ? 32767 : 2147483647LL;
            // A number the field cannot hold says the field's limits.
            if (n < lo || n > hi)
                throw DbError::fieldValue({}, f.name,
                                          QStringLiteral("%1 não cabe no campo, que vai de %2 a %3.").arg(n).arg(lo).arg(hi));
            // The cast is lossless, because the range test above has passed.
            return QVariant(static_cast<int>(n));
        }
        case FieldType::Number: {
            // Text goes through the locale-aware parser. Other types, such as int or bool, go
            // through QVariant's own conversion.
            if (isText) {
                if (v.toString().trimmed().isEmpty()) return QVariant();
                double d = 0;
                if (!parseNumberText(v.toString(), d)) badValue(v, f);
                return d;
            }
            bool ok = false;
            double d = v.toDouble(&ok);
            if (!ok) badValue(v, f);
            return d;
        }
        case FieldType::Date: {
            // An empty date from a date edit is stored as NULL, like empty text.
            if (v.typeId() == QMetaType::QDate) return v.toDate().isValid() ? v : QVariant();
            // A time stamp given to a Date field keeps only its date part.
            if (v.typeId() == QMetaType::QDateTime)
                return v.toDateTime().isValid() ? v.toDateTime().date() : QVariant();
            if (isText && v.toString().trimmed().isEmpty()) return QVariant();
            QDate d = parseDateText(v.toString());
            if (!d.isValid()) badValue(v, f);
            return d;
        }
        case FieldType::Time: {
            if (v.typeId() == QMetaType::QTime) return v.toTime().isValid() ? v : QVariant();
            if (v.typeId() == QMetaType::QDateTime)
                return v.toDateTime().isValid() ? v.toDateTime().time() : QVariant();
            if (isText && v.toString().trimmed().isEmpty()) return QVariant();
            QTime t = parseTimeText(v.toString());
            if (!t.isValid()) badValue(v, f);
            return t;
        }
        case FieldType::DateTime: {
            if (v.typeId() == QMetaType::QDateTime) {
                // The date and time as the clock or the caller says them, whatever its zone (a
                // local time in a daylight-saving gap included).
                const QDateTime d = v.toDateTime();
                // The date and time are rebuilt through storedDateTime, so the stored value holds
                // the reading itself, with no zone conversion.
                return d.date().isValid() && d.time().isValid() ? QVariant(storedDateTime(d.date(), d.time()))
                                                                : QVariant();
            }
            // A bare date given to a DateTime field becomes that day at midnight.
            if (v.typeId() == QMetaType::QDate)
                return v.toDate().isValid() ? storedDateTime(v.toDate(), QTime(0, 0)) : QVariant();
            if (isText && v.toString().trimmed().isEmpty()) return QVariant();
            QDateTime d = parseDateTimeText(v.toString());
            if (!d.isValid()) badValue(v, f);
            return d;
        }
        case FieldType::Logical: {
            // A Bool passes unchanged. Text is compared after trimming and upper-casing, so "sim",
            // " s " and "não" are all accepted.
            if (v.typeId() == QMetaType::Bool) return v;
            if (isText) {
                const QString s = v.toString().trimmed().toUpper();
                if (s.isEmpty()) return QVariant();
                // Text that matches neither the true list nor the false list throws through
                // badValue, so it never reaches the numeric test below.
                if (s == "TRUE" || s == "T" || s == "S" || s == "SIM" || s == "1") return true;
                if (s == "FALSE" || s == "F" || s == "N" || s == "NAO" || s == "NÃO" || s == "0") return false;
                badValue(v, f);
            }
            // Any other value, such as an int, counts as true when it is non-zero.
            return v.toLongLong() != 0;
        }
        case FieldType::Blob:
            return v.toByteArray();
    }
    return v;
}

QVariant fromStored(const QVariant& raw, FieldType type)
{
    // A null Text or Memo value reads back as an empty QString, matching the empty text toStored
    // writes in place of null.
    if (!raw.isValid() || raw.isNull()) return isTextType(type) ? QVariant(QString()) : QVariant();
    switch (type) {
        case FieldType::Text:
        case FieldType::Memo:
            return raw.toString();
        case FieldType::Short:
        case FieldType::Long:
        case FieldType::AutoInc:
            // An integer column that returns a double, for example 3.0, is rounded to the nearest
            // int.
            return raw.typeId() == QMetaType::Double ? QVariant(static_cast<int>(qRound64(raw.toDouble())))
                                                     : QVariant(raw.toInt());
        case FieldType::Number:
            return raw.toDouble();
        case FieldType::Date: {
            // Only a string is parsed as a date. Any other raw type reads back as null.
            QDate d = raw.typeId() == QMetaType::QString ? parseDateText(raw.toString()) : QDate();
            return d.isValid() ? QVariant(d) : QVariant();
        }
        case FieldType::Time: {
            QTime t = parseTimeText(raw.toString());
            return t.isValid() ? QVariant(t) : QVariant();
        }
        case FieldType::DateTime: {
            QDateTime d = parseDateTimeText(raw.toString());
            return d.isValid() ? QVariant(d) : QVariant();
        }
        case FieldType::Logical:
            // Stored Logical values are integers, and any non-zero value reads as true.
            return raw.toLongLong() != 0;
        case FieldType::Blob:
            return raw.toByteArray();
    }
    return raw;
}

QVariant fromStoredText(const char* utf8, int size, FieldType type)
{
    // The raw UTF-8 bytes are viewed as Latin-1 without decoding, which is enough for the ASCII
    // date and time forms tested below.
    const QLatin1StringView bytes(utf8, size);
    switch (type) {
        case FieldType::Text:
        case FieldType::Memo:
            return storedText(utf8, size);
        case FieldType::Date:
            // A stored ISO date is read straight from the bytes. Any other form falls through to
            // the full decoding at the end.
            if (QDate d = isoDate(bytes); d.isValid()) return d;
            break;
        case FieldType::Time:
            if (QTime t = isoTime(bytes); t.isValid()) return t;
            break;
        case FieldType::DateTime:
            if (QDateTime d = isoDateTime(bytes); d.isValid()) return d;
            break;
        default:
            break;
    }
    // Numbers, logical values, and date texts not in ISO form are decoded and then converted by
    // fromStored.
    return fromStored(storedText(utf8, size), type);
}

QVariant toStored(const QVariant& typed, const FieldDef& f)
{
    // Null Text and Memo values are stored as empty text, not NULL, so null and empty text are the
    // same once stored. Other null values stay NULL.
    if (!typed.isValid() || typed.isNull())
        return isTextType(f.type) ? QVariant(QString(QLatin1String(""))) : QVariant();
    return typed;
}

QString displayText(const QVariant& v, FieldType type)
{
    if (!v.isValid() || v.isNull()) return {};
    switch (type) {
        case FieldType::Date:
            return v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
        case FieldType::Time:
            return v.toTime().toString(QStringLiteral("HH:mm:ss"));
        case FieldType::DateTime:
            return v.toDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
        case FieldType::Logical:
            // These are fixed English words, whatever the locale.
            return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
        case FieldType::Number: {
            // shortest text that reads back as the same number, with the locale's decimal mark
            char buf[64];
            // std::to_chars without a format gives the shortest text that reads back as the same
            // double. Very large or very small values may come out with an exponent, such as
            // "1e+20".
            auto res = std::to_chars(buf, buf + sizeof buf, v.toDouble());
            QString s = QString::fromLatin1(buf, int(res.ptr - buf));
            // Only the decimal point is localised, and no group separators are added. For example,
            // 0.1 becomes "0,1" in a locale that uses a comma.
            return s.replace(QLatin1Char('.'), QLocale().decimalPoint());
        }
        default:
            return v.toString();
    }
}

namespace {

// The ISO texts a date, a time and a time stamp are stored as ("yyyy-MM-dd", "HH:mm:ss" with
// ".zzz" when it has milliseconds), written digit by digit: the locale's formatter costs more than
// the rest of a bind. Years outside 1 to 9999 are written as Qt writes them.
void appendDigits(QByteArray& out, int value, int width)
{
    char digits[4];
    // Digits are filled from the right, so 7 at width 2 gives "07". The width must be at most 4,
    // the size of the buffer.
    for (int i = width - 1; i >= 0; --i, value /= 10) digits[i] = char('0' + value % 10);
    out.append(digits, width);
}

QByteArray isoDateBytes(QDate d)
{
    int year = 0, month = 0, day = 0;
    // Invalid dates are read here too, but their parts are not used, because of the fallback on
    // the next line.
    d.getDate(&year, &month, &day);  // one calendar conversion for the three
    // Dates that are invalid or fall outside years 1 to 9999 are written by Qt's own formatter.
    if (!d.isValid() || year < 1 || year > 9999) return d.toString(QStringLiteral("yyyy-MM-dd")).toUtf8();
    QByteArray out;
    // 23 bytes is the length of "yyyy-MM-dd HH:mm:ss.zzz", so appending a time later does not
    // reallocate.
    out.reserve(23);
    appendDigits(out, year, 4);
    out.append('-');
    appendDigits(out, month, 2);
    out.append('-');
    appendDigits(out, day, 2);
    return out;
}

void appendIsoTime(QByteArray& out, QTime t)
{
    appendDigits(out, t.hour(), 2);
    out.append(':');
    appendDigits(out, t.minute(), 2);
    out.append(':');
    appendDigits(out, t.second(), 2);
    // Milliseconds are written only when they are not zero, so a whole second stays in the
    // eight-character form that isoTime reads.
    if (t.msec()) {
        out.append('.');
        appendDigits(out, t.msec(), 3);
    }
}

}  // namespace

BoundValue boundValue(const QVariant& value)
{
    BoundValue b;
    // A null or invalid value returns a default-constructed BoundValue.
    if (!value.isValid() || value.isNull()) return b;
    switch (value.typeId()) {
        case QMetaType::Bool:
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::Long:
        case QMetaType::ULong:
            // Bool is bound as an integer, 1 or 0, which matches how Logical values are read back.
            b.kind = BoundValue::Kind::Integer;
            b.integer = value.toLongLong();
            return b;
        case QMetaType::Double:
        case QMetaType::Float:
            b.kind = BoundValue::Kind::Real;
            b.real = value.toDouble();
            return b;
        case QMetaType::QByteArray:
            b.kind = BoundValue::Kind::Bytes;
            b.bytes = value.toByteArray();
            return b;
        default:
            break;
    }
    b.kind = BoundValue::Kind::Text;
    switch (value.typeId()) {
        case QMetaType::QDate:
            b.bytes = isoDateBytes(value.toDate());
            break;
        case QMetaType::QTime: {
            const QTime t = value.toTime();
            // A valid time is written digit by digit. An invalid one is left to QTime::toString.
            if (t.isValid())
                appendIsoTime(b.bytes, t);
            else
                b.bytes = t.toString(QStringLiteral("HH:mm:ss")).toUtf8();
            break;
        }
        case QMetaType::QDateTime: {
            const QDateTime d = value.toDateTime();
            const QDate date = d.date();
            const int year = date.year();
            // Its date and time as given: a local time in a daylight-saving gap is no valid
            // instant, yet a valid reading of the clock.
            if (date.isValid() && d.time().isValid() && year >= 1 && year <= 9999) {
                // The date and time are joined by a space, which isoDateTime and parseDateTimeText
                // both read back.
                b.bytes = isoDateBytes(date);
                b.bytes.append(' ');
                appendIsoTime(b.bytes, d.time());
            } else {
                // Invalid values and years outside 1 to 9999 go through QDateTime::toString, with
                // milliseconds added only when they are not zero.
                b.bytes = d.toString(d.time().msec() ? QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")
                                                     : QStringLiteral("yyyy-MM-dd HH:mm:ss"))
                              .toUtf8();
            }
            break;
        }
        default:
            // Text is composed before encoding, so a letter and its accent are bound in the same
            // form that storedLength measured.
            b.bytes = value.toString().normalized(QString::NormalizationForm_C).toUtf8();
            // The database server cannot hold a NUL in a text and would cut the text there: refused
            // on every engine, so that a text is stored whole or not at all.
            if (b.bytes.contains('\0'))
                throw DbError(QStringLiteral("O texto \"%1\" contém um caractere nulo, que o banco de dados não "
                                             "guarda. Retire esse caractere e grave de novo.")
                                  .arg(value.toString().replace(QChar(0), QChar(u'\uFFFD')).left(40)),
                              DbError::Kind::InvalidValue);
    }
    return b;
}

namespace {

// The text as a pattern that matches only itself.
QString escapedForLike(QString s)
{
    // Backslashes are doubled first. Otherwise, the backslashes added before '%' and '_' would be
    // doubled again. For example, "10%_a" becomes "10\%\_a".
    s.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    s.replace(QLatin1Char('%'), QLatin1String("\\%"));
    s.replace(QLatin1Char('_'), QLatin1String("\\_"));
    return s;
}

}  // namespace

QString prefixPattern(const QString& text)
{
    // The escaped text followed by '%' matches any value that starts with it. For example, "AB"
    // gives "AB%".
    return escapedForLike(text) + QLatin1Char('%');
}

QString containsPattern(const QString& text)
{
    // Wildcards on both sides match the escaped text anywhere in a value. For example, "AB" gives
    // "%AB%".
    return QLatin1Char('%') + escapedForLike(text) + QLatin1Char('%');
}

}  // namespace plexon::db
