#pragma once
// Sales orders, receivables, payment terms, accounts and accounting batch items.

namespace plexon::data {

// Registers `Pdcps`, `Pdcpi`, `DadosCon`, `Duplicat`, `Duplicat2`, `Vencto`, `Contas`,
// `Loteictb`, `Histcc` and `Baixadpl` (also done by registerDataTables).
void registerOrderTables();

}  // namespace plexon::data
