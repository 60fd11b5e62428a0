#pragma once
// Products and stock.

namespace plexon::data {

// Registers `Estproma`, `SLDPR`, `HISTEST`, `NOMLISTA`, `ObseProd`, `estproma_FCI`,
// `ALIQBASE_Importacao`, `CodListaServicos`, `Carimbo` and the level names `Estniv1` to `ESTNIV5`.
void registerProductTables();

}  // namespace plexon::data
