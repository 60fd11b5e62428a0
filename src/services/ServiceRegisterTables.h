#pragma once
// The tables the service module keeps for itself: qualifications of the technicians, the
// service agenda, and the material sheets with their items.
#include "platform/db/TableDef.h"

namespace plexon::services {

// Registers `Qualific`, `AgendaServicos`, `FichaMateriais` and `FichaMatItens`.
void registerServiceRegisterTables();
inline const bool kServiceRegisterTablesRegistered = db::registerTableProvider(&registerServiceRegisterTables);

}  // namespace plexon::services
