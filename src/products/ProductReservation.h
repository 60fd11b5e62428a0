#pragma once
// A new product's row is posted by "Incluir" with its defaults, before the user types the
// product, and held under its record lock until "Gravar" or "Cancelar". A row the register never
// saved has no name; one that nobody holds any more was left by a workstation that died (killed,
// crashed, cut from the server) between "Incluir" and "Gravar", and is taken over.
#include <optional>

namespace plexon::db {
class Database;
}

namespace plexon::products {

// Deletes the rows that belong to the product in the folder's detail tables (fiscal regions,
// sizes, observations, commission, FCI, prices, supplier notes, import rates): they would pass
// to a later product given the code. The description log stays.
void ExcluiDetalhesProduto(db::Database& banco, int filial, int codigo);

// The lowest code below `abaixoDe` whose row is one left by an "Incluir" whose workstation is
// gone (or whose session ended with a restart of the server); none when there is none.
std::optional<int> MenorReservaAbandonada(db::Database& banco, int filial, int abaixoDe);

// Removes such a row with its details, in one unit of work; true when there was one.
bool RetomaReservaAbandonada(db::Database& banco, int filial, int codigo);

}  // namespace plexon::products
