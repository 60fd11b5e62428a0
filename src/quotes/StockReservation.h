#pragma once
// The quantity of a product held by open service orders (`Estproma.Qtd_Emp1`). Every change is
// a relative update done by the database in one statement, so two workstations reserving the
// same product at once both count. A part holds its quantity as typed, zero or below included,
// and a release gives back exactly that, so whatever the order of saves and releases the
// reservation returns to where it started.
#include "core/Currency.h"

#include <optional>

namespace plexon::db {
class Database;
}

namespace plexon::quotes {

// Raises the reservation by `quantidade`; false when the product does not exist.
bool reservaEstoque(db::Database& banco, int filial, int codReduz, core::Currency quantidade);

// Lowers it by `quantidade`; false when the product does not exist.
bool liberaEstoque(db::Database& banco, int filial, int codReduz, core::Currency quantidade);

// Free quantity of the product (`Qtd_Fis` - `Qtd_Emp1`); nothing when it does not exist.
std::optional<core::Currency> saldoLivre(db::Database& banco, int filial, int codReduz);

// Reserves `quantidade` only when the free quantity covers it, checked and raised by one
// statement (no other workstation can take the same units in between). Returns nothing when
// reserved (or when the product does not exist), else the free quantity that was short.
std::optional<core::Currency> reservaSeHouverSaldo(db::Database& banco, int filial, int codReduz,
                                                   core::Currency quantidade);

}  // namespace plexon::quotes
