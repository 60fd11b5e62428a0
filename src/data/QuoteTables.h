#pragma once
// Quote and service-order tables.

#include "platform/db/TableDef.h"

namespace plexon::data {

// Registers `OrcaOfic`, `OrcaOfic_2`, `OrcaOfii`, `OperMeca`, `OrcaDesloc`, `Resptec`,
// `TipoServ`, `OrcaOfic_StatusOS` and `GradeOS` (also done by registerDataTables). Safe to call more
// than once.
void registerQuoteTables();

// The scratch table `TMPVALORES` of the company folder: `Valor1` to `Valor11`, no key. Its rows
// stand behind a dialog's number edits and are never posted, so it is made at run time
// (Database::ensureTable) by whoever opens it, like a work table.
db::TableDef tabelaTmpValores();

}  // namespace plexon::data
