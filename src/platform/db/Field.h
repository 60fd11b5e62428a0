#pragma once
// A field of a dataset's current record, read and written by name.
#include "platform/db/TableDef.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QTime>
#include <QVariant>

namespace plexon::db {

class Dataset;

class Field {
public:
    Field(Dataset* dataset, int index, FieldDef def, bool calculated)
        : dataset_(dataset), index_(index), def_(std::move(def)), calculated_(calculated)
    {
    }

    const QString& name() const { return def_.name; }
    FieldType type() const { return def_.type; }
    int size() const { return def_.size; }
    const FieldDef& def() const { return def_; }
    bool isCalculated() const { return calculated_; }
    int index() const { return index_; }

    // Typed value: null, int, double, QString, QDate, QTime, QDateTime, bool or QByteArray.
    QVariant value() const;
    // True for a null value and for an empty text (an empty text is stored blank).
    bool isNull() const;
    QString asString() const;  // dates dd/MM/yyyy, numbers with the locale's decimal mark
    int asInteger() const;
    qint64 asLargeInt() const;
    double asFloat() const;
    bool asBoolean() const;
    QDate asDate() const;
    QTime asTime() const;
    QDateTime asDateTime() const;
    QByteArray asBytes() const;

    // Writes the value converted to the field's type; a text longer than the field is refused
    // (DbError::fieldValue). Only in insert or edit state, or for calculated fields while they
    // are computed.
    void setValue(const QVariant& value);
    // The same, a longer text cut to the field's size (logs).
    void setValueCut(const QVariant& value);
    void clear() { setValue(QVariant()); }

private:
    Dataset* dataset_;
    int index_;
    FieldDef def_;
    bool calculated_;
};

}  // namespace plexon::db
