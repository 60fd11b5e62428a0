#pragma once
// The tables the customer register keeps beside the customer record: observations, contact
// persons, activity branches, renewal stamps and the NF-e web services.
#include "platform/db/TableDef.h"

namespace plexon::customers {

// Registers `ObserCli`, `CttCliFo`, `RamoAtiv`, `RenovCli` and `WebServiceCliNFe`.
void registerCustomerRegisterTables();
inline const bool kCustomerRegisterTablesRegistered = db::registerTableProvider(&registerCustomerRegisterTables);

}  // namespace plexon::customers
