#pragma once
// The tables of the customer register's satellite forms: the further e-mail addresses of a
// customer and its garment measurement sheets.
#include "platform/db/TableDef.h"

namespace plexon::customers {

// Registers `Nfe_email_clientes` and `Clifor_MedidasConfec`.
void registerSatelliteTables();
inline const bool kSatelliteTablesRegistered = db::registerTableProvider(&registerSatelliteTables);

}  // namespace plexon::customers
