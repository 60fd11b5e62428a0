#pragma once
// The tables the service module keeps for itself: qualifications of the technicians and the
// service agenda.
#include "platform/db/TableDef.h"

namespace plexon::services {

// Registers `Qualific` and `AgendaServicos`.
void registerServiceRegisterTables();
inline const bool kServiceRegisterTablesRegistered = db::registerTableProvider(&registerServiceRegisterTables);

}  // namespace plexon::services
