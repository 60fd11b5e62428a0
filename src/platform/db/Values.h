#pragma once
// How field values are typed in memory and stored in the database.
#include "platform/db/TableDef.h"

#include <QDateTime>
#include <QVariant>

namespace plexon::db {

// Declared column type that records the field type in the stored schema
// ("VARCHAR(40)", "SMALLINT", "TEXT DATE", ...), and the way back.
QString declaredTypeName(const FieldDef& field);
FieldDef fieldFromDeclared(const QString& name, const QString& declared);

// Converts a value given by a program (any QVariant, or text typed by a user in the
// program's formats) to the field's type. Texts are cut to the field size (a search key longer
// than the field finds what its first characters find). Throws DbError (DbError::fieldValue under
// the field's name) when it does not convert.
QVariant toFieldValue(const QVariant& value, const FieldDef& field);
// The same for a value written into a record: a text longer than the field is refused (the
// database server refuses it too), so that nothing is cut silently.
QVariant toWrittenValue(const QVariant& value, const FieldDef& field);

// The length of a text as a field of a given size counts it: characters of the text as stored,
// accents composed with their letters (what the database server counts too).
qsizetype storedLength(const QString& text);

// What is said of a value that does not convert to a field of this type, naming the field
// as the user knows it: "Data Nota: 31/02/2026 não é uma data válida.".
QString invalidValueMessage(const QString& caption, const QString& text, FieldType type);
// What follows the caption in that message ("31/02/2026 não é uma data válida.").
QString invalidValueDetail(const QString& text, FieldType type);

// A date and time as stored: a wall-clock reading of no zone (held as UTC, which has no
// daylight-saving gap), so that it reads, shows, compares and is written back as stored whatever
// the computer's zone. Every date-time read from a field is one of these; one built by a program
// to compare with them is made here too.
QDateTime storedDateTime(const QDate& date, const QTime& time);

// Converts a raw stored value (null, integer, double, text, bytes) to the field's type.
QVariant fromStored(const QVariant& raw, FieldType type);
// The same for a stored text given as UTF-8 bytes (dates in their stored forms are read from
// the bytes directly).
QVariant fromStoredText(const char* utf8, int size, FieldType type);

// Value to bind when writing a typed value: texts are never NULL (empty is ''), so that a
// text key stays unique.
QVariant toStored(const QVariant& typed, const FieldDef& field);

// Text of a typed value as the forms show it (dates dd/MM/yyyy, decimal comma).
QString displayText(const QVariant& typed, FieldType type);
// The patterns of the searches by the start of a value and by a part of it, for a statement that
// writes LIKE ? ESCAPE '\' (kLikeEscape): the text matches as typed, its '%', '_' and '\'
// included, alike on every engine. Patterns are built here and bound whole, never joined in SQL.
QString prefixPattern(const QString& text);
QString containsPattern(const QString& text);
inline constexpr char kLikeEscape[] = " ESCAPE '\\'";

bool isTextType(FieldType type);

// A value as a statement binds it: null, an integer (logical values 1 and 0), a real, bytes, or
// UTF-8 text (composed, NFC, so that an accent typed as letter + mark matches; dates and times in
// their stored forms).
struct BoundValue {
    enum class Kind { Null, Integer, Real, Bytes, Text } kind = Kind::Null;
    qint64 integer = 0;
    double real = 0;
    QByteArray bytes;  // of Bytes and Text
};
BoundValue boundValue(const QVariant& value);

}  // namespace plexon::db
