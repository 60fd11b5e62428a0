#pragma once
// Products and stock.

namespace plexon::data {

// Registers `Estproma`, `SLDPR`, `HISTEST`, `NOMLISTA`, `ObseProd`, `estproma_FCI`,
// `ALIQBASE_Importacao`, `CodListaServicos`.
void registerProductTables();

}  // namespace plexon::data
