#include "services/AgendaRecords.h"

#include "core/SequenceNumbering.h"
#include "platform/db/Table.h"

namespace plexon::services {

int postWithDaySequence(db::Table& agenda)
{
    return core::postWithNextSequence(agenda, QStringLiteral("Sequencia"), QStringLiteral("Data = ?"),
                                      {agenda.value(QStringLiteral("Data"))});
}

}  // namespace plexon::services
