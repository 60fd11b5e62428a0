#pragma once
// Quote and service-order tables.

namespace plexon::quotes {

// Registers `OrcaOfic`, `OrcaOfic_2`, `OrcaOfii`, `OperMeca`, `OrcaDesloc`, `Resptec`,
// `TipoServ` and `OrcaOfic_StatusOS`. Safe to call more than once. The order-module settings
// `PEDIDCFG` are part of the shared branch settings (plexon::data).
void registerQuoteTables();

}  // namespace plexon::quotes
