#include "platform/db/Reservations.h"

#include "platform/db/Database.h"
#include "platform/db/Errors.h"

namespace plexon::db {

Reservation takeOverAbandoned(Database& database, const QString& table, const QVariantList& key,
                              const std::function<bool()>& isReservation, const std::function<void()>& remove)
{
    if (!database.inTransaction())
        throw DbError(withDetail(QStringLiteral("O programa tentou retomar um código deixado por outra estação fora "
                                                "de uma gravação, e nada foi feito. ") +
                                     kReportFault,
                                 table),
                      DbError::Kind::State);
    if (!isReservation()) return Reservation::None;
    // One look first, without the lock's waits for a holder that has just died: the unit keeps
    // every other writer waiting meanwhile.
    if (!database.recordsHeldElsewhere({RecordLock::recordOf(table, key)}).isEmpty()) return Reservation::Held;
    RecordLock lock;
    try {
        lock = database.lockRecord(table, key);
    } catch (const DbError& e) {
        if (e.isRecordLocked()) return Reservation::Held;
        throw;
    }
    // Its holder may have let go of it between the look at the row and the lock.
    const bool abandoned = isReservation();
    if (abandoned) remove();
    database.releaseRecord(lock);
    return abandoned ? Reservation::TakenOver : Reservation::None;
}

}  // namespace plexon::db
