#pragma once
// Quote and service-order tables.

namespace plexon::data {

// Registers `OrcaOfic`, `OrcaOfic_2`, `OrcaOfii`, `OperMeca`, `OrcaDesloc`, `Resptec`,
// `TipoServ`, `OrcaOfic_StatusOS` and `GradeOS` (also done by registerDataTables). Safe to call more
// than once.
void registerQuoteTables();

}  // namespace plexon::data
