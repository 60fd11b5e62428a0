#pragma once
// Rows of the product register posted before their "Gravar" (db/ProvisionalRows): a new
// product's row, posted by "Incluir" with its defaults before the user types the product, and a
// fiscal region or size posted by its page's "Incluir" before its values are typed. Each is
// provisional and held under its record lock until its "Gravar" (or "OK") or "Cancelar"; one that
// nobody holds any more was left by a workstation that died (killed, crashed, cut from the
// server) in between, and is taken over.
#include <optional>

namespace plexon::db {
class Database;
struct ProvisionalRows;
}

namespace plexon::products {

const db::ProvisionalRows& novosProdutos();
const db::ProvisionalRows& regioesEmInclusao();
const db::ProvisionalRows& tamanhosEmInclusao();

// Deletes the rows that belong to the product in the folder's detail tables (fiscal regions,
// sizes, observations, commission, FCI, prices, supplier notes, import rates): they would pass
// to a later product given the code. The description log stays.
void ExcluiDetalhesProduto(db::Database& banco, int filial, int codigo);

// Takes over the fiscal regions and sizes of the branch (of product `codigo` only, when given)
// whose workstation died before their "OK"; returns how many went.
int RemoveDetalhesAbandonados(db::Database& banco, int filial, int codigo = 0);

// The lowest code below `abaixoDe` whose row is one left by an "Incluir" whose workstation is
// gone (or whose session ended with a restart of the server), or any code whose row was one until
// this program took it over and that is free still: no code is lost; none when there is none.
std::optional<int> MenorReservaAbandonada(db::Database& banco, int filial, int abaixoDe);

// Removes such a row with its details, in one unit of work; true when there was one.
bool RetomaReservaAbandonada(db::Database& banco, int filial, int codigo);

}  // namespace plexon::products
