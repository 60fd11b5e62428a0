#pragma once
// Products and stock.

namespace plexon::data {

// Registers `Estproma`, `SLDPR`, `HISTEST`, `NOMLISTA`, `estproma_FCI`, `ALIQBASE_Importacao`,
// `CodListaServicos`.
void registerProductTables();

}  // namespace plexon::data
