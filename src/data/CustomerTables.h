#pragma once
// Customers and suppliers and the small reference tables around them.

namespace plexon::data {

// Registers `Clifor`, `Clifor2`, `FILHOS`, `Sped_AlteraClifor`, `LIMITCOD`, `VENDEDOR`,
// `CLPRVEND`, `Transpor`, `Regiao`, `Praca`, `MUNIC`, `PAISES`, `Conniv1` to `Conniv8`,
// `Conceito`, `Banco`, `Endereco`, `UF`, `ESTADO`.
void registerCustomerTables();

}  // namespace plexon::data
