#pragma once
// Tables of the price worksheet and the customer price lists: `Precos` (one row per branch and
// product), `Margens` (the seven company-wide margin factors), `Indices` (wholesale indexes)
// and `Precocli` (a product's price per customer list).
#include "platform/db/TableDef.h"

namespace plexon::db {
class Database;
}

namespace plexon::products {

void registerPriceSheetTables();
inline const bool kPriceSheetTablesRegistered = db::registerTableProvider(&registerPriceSheetTables);

// Gives `Margens` its one row when it has none. Checked and added under the folder's write lock,
// so workstations opening the worksheet at the same moment add one row between them.
void GaranteLinhaMargens(db::Database& banco);

}  // namespace plexon::products
