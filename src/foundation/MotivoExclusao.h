#pragma once
// The question of a register's delete: the confirmation, then the written reason of at least
// ten characters that the action log keeps.
#include <QString>
#include <optional>

namespace plexon::foundation {

// Asks "Confirma exclusao do registro?" and then the reason; nothing when the user says no, or
// when the reason is cancelled or shorter than ten characters (spaces do not count), which
// shows `recusa` as an error.
std::optional<QString> MotivoExclusao(const QString& recusa);

}  // namespace plexon::foundation
