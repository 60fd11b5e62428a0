#pragma once
// The rows that belong to one customer besides its record and personal data: observations,
// contacts, children, product groups, further e-mails, garment sheets and extra addresses. They
// are written under the customer's code, some of them at once while a new customer is typed, so
// they go wherever the code goes: with a deleted customer, with a new one given up, and with
// a reservation whose workstation died.
namespace plexon::db {
class Database;
struct ProvisionalRows;
}

namespace plexon::customers {

// Deletes the customer's rows in those tables (those the folder has), a child being typed with its
// provisional mark; the caller's unit of work holds them together with what else goes.
void ExcluiLinhasDoCliente(db::Database& banco, int filial, int codigo);

// A child "Incluir" posts (numbered at once) is provisional until its "Gravar".
const db::ProvisionalRows& filhosEmInclusao();

// Takes over the branch's children whose workstation died before their "Gravar"; returns how
// many went.
int RemoveFilhosAbandonados(db::Database& banco, int filial);

}  // namespace plexon::customers
