#pragma once
// A row written at "Incluir" holds a new record's key while the user types the record, under its
// holder's record lock, until "Gravar" or "Cancelar". One that no holder has any more was left by
// a workstation that died (killed, crashed, cut from the server, or its session ended with a
// restart of the server): its key is offered again, and the next workstation that takes the key
// takes the row over.
#include <QString>
#include <QVariantList>
#include <functional>

namespace plexon::db {

class Database;

enum class Reservation {
    None,       // no reservation holds the key (or its holder saved or gave it back meanwhile)
    Held,       // a live workstation holds it
    TakenOver,  // an abandoned one, removed
};

// Inside the unit of work that reserves the key for the caller: when the row of `key` in `table`
// is a reservation (`isReservation`, read under the unit's write lock, once more after the row's
// lock is taken) that no holder has, `remove` deletes it with every row written under its key.
// The row's lock is kept to the end of the unit. The takeover and the new reservation commit
// together or not at all: a failed reservation leaves the abandoned row, and its key offered, as
// they were; a takeover committed alone would lose the key for good.
// Throws DbError (kind State) outside a unit of work.
Reservation takeOverAbandoned(Database& database, const QString& table, const QVariantList& key,
                              const std::function<bool()>& isReservation, const std::function<void()>& remove);

}  // namespace plexon::db
