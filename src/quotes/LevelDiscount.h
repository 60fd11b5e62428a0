#pragma once
// A row of the level editor takes its discount either in money (`ValDesc`) or in percent
// (`PerDesc`), never both: leaving one of the two fields while both are above zero is refused.
#include <QString>

namespace plexon::db {
class Dataset;
}

namespace plexon::quotes {

inline const QString kDescontoDuplo =
    QStringLiteral("Não é permitido informar desconto em valor e percentual ao mesmo tempo.");

// On leaving `campoDeixado` ("ValDesc" or "PerDesc") of the row being edited: when both
// discounts are above zero, shows kDescontoDuplo, sets the field left to 0 and returns false
// (the caller keeps the focus there); otherwise true, and the caller recomputes the net price.
bool VerificaDescontoDuplo(db::Dataset& linha, const QString& campoDeixado);

// Whether the row carries both discounts (a save without leaving the field can bring them together).
bool temDescontoDuplo(db::Dataset& linha);

}  // namespace plexon::quotes
