#pragma once
// A whole number taken from a text the user typed or a label shows, refused with the
// conversion message in an error box when it is not one.
#include <QString>
#include <optional>

namespace plexon::core {

// The number in `texto` (blanks around it ignored); otherwise shows
// "'<texto>' não é um número inteiro válido." and returns nothing.
std::optional<qint64> typedInteger(const QString& texto);

}  // namespace plexon::core
