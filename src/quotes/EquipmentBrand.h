#pragma once
// The equipment brand typed on a document, resolved to a `Marcas` code when it is saved.
#include <QString>

namespace plexon::db {
class Database;
}

namespace plexon::quotes {

// Code of the brand whose description equals `descricao` exactly (letter case counts); when
// none does, a new brand with the highest code + 1 is stored and its code returned. Finding and
// creating run under one write lock, so two workstations saving the same new brand get one row.
// 0 for an empty text.
int brandCode(db::Database& banco, const QString& descricao);

// Description of the brand `codigo`; empty when there is none.
QString brandDescription(db::Database& banco, int codigo);

}  // namespace plexon::quotes
