#pragma once
// Rows an "Incluir" writes at once, before the user has typed the record (a new document, a
// technician, a product, a customer's code...): such a row is held under its record lock by
// the workstation typing it until that one saves it or gives it up, and is no record until it
// is saved. One that is still unsaved while nobody holds it was left by a workstation that died
// (killed, crashed, or, on a server, cut off from it for longer than the lease of its locks:
// PgRecordLocks.h): the next workstation takes it over, removing it with what was written under
// its key, in one unit of work. Its holder takes the lock in the unit that posts the row, so no other
// workstation ever sees such a row unheld while its holder lives.
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <functional>
#include <optional>

namespace plexon::db {

class Database;

struct ProvisionalRows {
    // The table the rows are in.
    QString table;
    // The fields whose values key the record lock that holds a row: the table's key, or a group
    // of its rows kept under one reservation (then `lockTable` names the lock).
    QStringList key;
    // An SQL condition on the table's rows, true while a row is still as "Incluir" left it, before
    // any save ("Nome IS NULL"); fields of other tables name their table.
    QString unsaved;
    // What else goes with such a row, inside the unit that removes it: rows written under its key
    // meanwhile (items, reservations, contacts...). May be empty.
    std::function<void(Database&, const QVariantList& key)> removeWith;
    // The name the record locks are taken under; empty: the table's (as an edit of the row takes it).
    QString lockTable;

    const QString& lockName() const { return lockTable.isEmpty() ? table : lockTable; }
};

// The keys, in key order, of the unsaved rows that match `scope` ("Filial = ? AND Codigo < ?"
// with `values`; empty: every row) and that no workstation holds now: found in one look at the
// locks. A row its holder saved or gave back between the read and the look is passed over.
QList<QVariantList> abandonedRows(Database& database, const ProvisionalRows& rows, const QString& scope = {},
                                  const QVariantList& values = {});

// The first of those, or none.
std::optional<QVariantList> firstAbandonedRow(Database& database, const ProvisionalRows& rows,
                                              const QString& scope = {}, const QVariantList& values = {});

// Takes over the row of `key` when it is unsaved and nobody holds it: under its record lock, read
// again under the write lock, it is removed with what goes with it in one unit of work. True when
// it was removed; false when there is no such row, it is saved, or a workstation holds it.
bool takeOverAbandoned(Database& database, const ProvisionalRows& rows, const QVariantList& key);

// Takes over every abandoned row that matches `scope`; returns how many went.
int sweepAbandoned(Database& database, const ProvisionalRows& rows, const QString& scope = {},
                   const QVariantList& values = {});

}  // namespace plexon::db
