/*
 * Reads and writes one column of the dataset's current record by its position. Every getter asks
 * the dataset for the value at call time, so a Field follows moves between records without holding
 * a copy. The as… methods convert whatever variant type the dataset returns, and they parse text
 * with the same conversions used for the target field type. Writes go back through the dataset's
 * writeField.
 */
#include "platform/db/Field.h"

#include "platform/db/Dataset.h"
#include "platform/db/Values.h"

namespace plexon::db {

QVariant Field::value() const
{
    return dataset_->fieldValue(index_);
}

bool Field::isNull() const
{
    const QVariant v = value();
    // An invalid variant and a null one both count as null. For text fields an empty string does
    // too, but an empty string in any other field type does not.
    if (!v.isValid() || v.isNull()) return true;
    return isTextType(def_.type) && v.toString().isEmpty();
}

QString Field::asString() const
{
    return displayText(value(), def_.type);
}

int Field::asInteger() const
{
    const QVariant v = value();
    // A double is rounded rather than truncated, so 2.5 gives 3 and 2.4 gives 2.
    if (v.typeId() == QMetaType::Double) return static_cast<int>(qRound64(v.toDouble()));
    // Text is trimmed first, so " 42 " gives 42. Text that is not an integer gives 0.
    if (v.typeId() == QMetaType::QString) return v.toString().trimmed().toInt();
    return v.toInt();
}

qint64 Field::asLargeInt() const
{
    const QVariant v = value();
    if (v.typeId() == QMetaType::Double) return qRound64(v.toDouble());
    if (v.typeId() == QMetaType::QString) return v.toString().trimmed().toLongLong();
    return v.toLongLong();
}

double Field::asFloat() const
{
    const QVariant v = value();
    if (v.typeId() == QMetaType::QString) {
        // Text is converted as a Number field of the same name would convert it, so it is parsed
        // the same way a written value is.
        FieldDef number{def_.name, FieldType::Number};
        const QVariant n = toFieldValue(v, number);
        return n.toDouble();
    }
    return v.toDouble();
}

bool Field::asBoolean() const
{
    const QVariant v = value();
    if (v.typeId() == QMetaType::QString) {
        FieldDef logical{def_.name, FieldType::Logical};
        return toFieldValue(v, logical).toBool();
    }
    return v.toBool();
}

QDate Field::asDate() const
{
    const QVariant v = value();
    if (v.typeId() == QMetaType::QDate) return v.toDate();
    if (v.typeId() == QMetaType::QDateTime) return v.toDateTime().date();
    // Text is parsed as a stored date. Any other variant type yields an invalid QDate.
    if (v.typeId() == QMetaType::QString) return fromStored(v, FieldType::Date).toDate();
    return {};
}

QTime Field::asTime() const
{
    const QVariant v = value();
    if (v.typeId() == QMetaType::QTime) return v.toTime();
    if (v.typeId() == QMetaType::QDateTime) return v.toDateTime().time();
    if (v.typeId() == QMetaType::QString) return fromStored(v, FieldType::Time).toTime();
    return {};
}

QDateTime Field::asDateTime() const
{
    const QVariant v = value();
    if (v.typeId() == QMetaType::QDateTime) return v.toDateTime();
    // A date on its own becomes that day at midnight.
    if (v.typeId() == QMetaType::QDate) return storedDateTime(v.toDate(), QTime(0, 0));
    if (v.typeId() == QMetaType::QString) return fromStored(v, FieldType::DateTime).toDateTime();
    return {};
}

QByteArray Field::asBytes() const
{
    return value().toByteArray();
}

void Field::setValue(const QVariant& v)
{
    dataset_->writeField(index_, v);
}

void Field::setValueCut(const QVariant& v)
{
    // The extra true lets writeField cut an over-long text to the field's size instead of refusing
    // it.
    dataset_->writeField(index_, v, true);
}

}  // namespace plexon::db
