#pragma once
// How field values are typed in memory and stored in the database.
#include "platform/db/TableDef.h"

#include <QVariant>

namespace plexon::db {

// Declared column type that records the field type in the stored schema
// ("VARCHAR(40)", "SMALLINT", "TEXT DATE", ...), and the way back.
QString declaredTypeName(const FieldDef& field);
FieldDef fieldFromDeclared(const QString& name, const QString& declared);

// Converts a value given by a program (any QVariant, or text typed by a user in the
// program's formats) to the field's type. Texts are cut to the field size. Throws DbError
// (kind InvalidValue, invalidValueMessage under the field's name) when it does not convert.
QVariant toFieldValue(const QVariant& value, const FieldDef& field);

// What is said of a value that does not convert to a field of this type, naming the field
// as the user knows it: "Data Nota: 31/02/2026 não é uma data válida.".
QString invalidValueMessage(const QString& caption, const QString& text, FieldType type);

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
