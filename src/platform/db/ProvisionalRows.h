#pragma once
// Rows written before the user's "Gravar" (a new document, technician, product or material sheet,
// a new customer's code, a new equipment's components, a detail row posted at its "Incluir": a
// child, a fiscal region, a size, a labour entry, an agenda entry holding its day's sequence): each
// carries a provisional mark, written in the unit of work that posts it and removed by its
// "Gravar" (the row is a record from then on; Table::RecordSave) or with the row by its
// "Cancelar", in their units: whatever else posts the row meanwhile keeps it provisional.
// Its workstation holds it under its record lock from that same unit, so no other workstation
// ever sees a marked row unheld while its holder lives. A marked row nobody holds was left by a
// workstation that died (killed, crashed, or, on a server, cut off from it for longer than the lease
// of its locks: PgRecordLocks.h): the next workstation that includes one of its kind, or reads its
// table, takes it over, removing it with what was written under its key, in one unit of work.
//
// The marks are rows of one table of the folder (kMarkTable), keyed by the kind's lock name and
// the row's key, so that finding a kind's marks is one look at an index, whatever the size of the
// kind's table.
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <functional>
#include <optional>

namespace plexon::db {

class Database;

// The table of the marks: the kind (`Kind`, the lock name), the row's key (`RowKey`, its values
// as a JSON array) and the table the row is in (`RowTable`).
inline constexpr char kMarkTable[] = "ProvisionalMark";

struct ProvisionalRows {
    // The table the rows are in.
    QString table;
    // The fields whose values key the mark and the record lock that holds a row: the table's key,
    // or a group of its rows kept under one reservation (then `lockTable` names the lock).
    QStringList key;
    // What else goes with such a row, inside the unit that removes it: rows written under its key
    // meanwhile (items, reservations, contacts...). May be empty.
    std::function<void(Database&, const QVariantList& key)> removeWith;
    // The name the marks and record locks are taken under; empty: the table's (as an edit of the
    // row takes it).
    QString lockTable;

    const QString& lockName() const { return lockTable.isEmpty() ? table : lockTable; }
};

// Marks the row of `key` (in key order, typed or as stored) provisional, inside the unit of work
// that posts it (a unit is opened when none is). A stale mark of that key is replaced.
void markProvisional(Database& database, const ProvisionalRows& rows, const QVariantList& key);
// Its "Gravar": the row is a record from now on. Inside the save's unit.
void unmarkProvisional(Database& database, const ProvisionalRows& rows, const QVariantList& key);
// Whether the row of `key` carries a mark.
bool isProvisional(Database& database, const ProvisionalRows& rows, const QVariantList& key);
// Its "Cancelar": the row, what goes with it and its mark removed in one unit of work (the
// caller's, when one is open).
void removeProvisional(Database& database, const ProvisionalRows& rows, const QVariantList& key);
// The marks of the rows whose key starts with `leadingKey` (a master's key), for the unit that
// removes them with their master by a statement of its own.
void unmarkUnder(Database& database, const ProvisionalRows& rows, const QVariantList& leadingKey);

// The keys, in key order, of the marked rows that match `scope` ("Filial = ? AND Codigo < ?" with
// `values`; empty: every row) and that no workstation holds now: the marks found in one look at
// their index, their holders in one look at the locks. A row its holder saved or gave back between
// the read and the look is passed over.
QList<QVariantList> abandonedRows(Database& database, const ProvisionalRows& rows, const QString& scope = {},
                                  const QVariantList& values = {});

// The first of those, or none.
std::optional<QVariantList> firstAbandonedRow(Database& database, const ProvisionalRows& rows,
                                              const QString& scope = {}, const QVariantList& values = {});

// Takes over the row of `key` when it is marked and nobody holds it: under its record lock, the
// mark read again under the write lock, it is removed with what goes with it and its mark in one
// unit of work. True when it was; false when it carries no mark or a workstation holds it.
bool takeOverAbandoned(Database& database, const ProvisionalRows& rows, const QVariantList& key);

// The keys, in key order, of the kind's rows this program took over in the database's folder
// whose rows have not been written again since: codes an "Incluir" may offer again, so that a
// code a sweep before reading freed is not lost (for the kinds that offer their codes).
QList<QVariantList> freedRows(Database& database, const ProvisionalRows& rows);

// Takes over every abandoned row that matches `scope`, and drops the marks nobody holds whose rows
// are gone; returns how many rows went.
int sweepAbandoned(Database& database, const ProvisionalRows& rows, const QString& scope = {},
                   const QVariantList& values = {});

// The kinds the program posts before their "Gravar", each given by the function that names it and
// registered by the module that posts them (as its tables are), so that what reads their table
// sweeps them first.
bool registerProvisionalKind(const ProvisionalRows& (*kind)());

// Before a list, a picker or a report reads rows of `tables` (Table and Query open on them): the
// abandoned rows of the registered kinds kept there are taken over, so that none is shown as a
// record. Once a user action for each kind and folder (db/WriteWait), never inside a unit of
// work nor where nothing may be written, and never a row this program marked (it lives: the row
// is held, or being given back); a failure is logged and the read goes on.
void sweepBeforeReading(Database& database, const QStringList& tables);

}  // namespace plexon::db
