#pragma once
// Company list, branch record and the per-branch settings tables of the suite's modules.

namespace plexon::data {

// Registers `Empresa` (kept in the install folder) and the branch and settings tables of the
// company folder: `Filial`, `Filial2`, `Estoqcfg`, `Escricfg`, `CRECFG`, `FATURCFG`,
// `PEDIDCFG`, `CONTCFG`, `Acesso`, `FaturCfg_Numeracoes`, `CodListaServicosISS`.
void registerFilialTables();

}  // namespace plexon::data
