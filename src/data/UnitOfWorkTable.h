#pragma once
// A table whose post and delete run, together with the side writes that the data modules'
// rules attach to them, as one write transaction: a delete that must take its side rows with
// it, a post that adds lines to other tables. When a side write fails, nothing of the post or
// delete is kept and the error reaches the caller as the engine's own.
#include "platform/db/Table.h"

#include <functional>

namespace plexon::data {

class UnitOfWorkTable : public db::Table {
    Q_OBJECT
public:
    using db::Table::Table;

    // Runs inside the post's transaction once the record is written; the dataset still shows
    // the values being posted. `before` is the record as it stood when editing began (empty
    // values when inserting).
    std::function<void(bool inserting, const db::Row& before)> withinPost;
    // Runs inside the delete's transaction before the record goes; the dataset still shows it.
    std::function<void()> withinDelete;

    // Value of a field in a row of this table (an open table's stored field order).
    QVariant valueIn(const db::Row& row, const QString& field) const;

protected:
    db::Row doPost(bool inserting, const db::Row& before, const db::Row& after, const QVector<bool>& changed) override;
    AfterDelete doDelete(const db::Row& row, db::Row& next) override;
};

// Definition of a calculated field (text fields give their width).
db::FieldDef calculatedField(const QString& name, db::FieldType type, int size = 0);

// Deletes every row of `table` in the data folder `databaseName` whose `fields` equal `values`,
// one by one through the engine (so a row that another workstation is editing stops it with
// "Record locked by another user."). Meant for side rows inside a unit of work.
void deleteMatchingRows(const QString& databaseName, const QString& table, const QStringList& fields,
                        const QVariantList& values);

// The current values of `fields` of a dataset, for matching its side rows.
QVariantList valuesOf(db::Dataset& dataset, const QStringList& fields);

}  // namespace plexon::data
