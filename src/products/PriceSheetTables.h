#pragma once
// Tables of the price worksheet and the customer price lists: `Precos` (one row per branch and
// product), `Margens` (the seven company-wide margin factors), `Indices` (wholesale indexes)
// and `Precocli` (a product's price per customer list).
#include "platform/db/TableDef.h"

namespace plexon::products {

void registerPriceSheetTables();
inline const bool kPriceSheetTablesRegistered = db::registerTableProvider(&registerPriceSheetTables);

}  // namespace plexon::products
