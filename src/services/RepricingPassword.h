#pragma once
// The password that lets a user re-price a whole material sheet. It is kept in the install
// folder's "ConfigBrixel.ini", section [FichaMateriais], key `SenhaPrecos`, never in the clear:
// a salt and the SHA-256 of the salt followed by the password in capitals, both in hex,
// "salt:hash" (README). Without it no sheet can be re-priced.
#include <QString>

namespace plexon::services {

inline const QString kSenhaPrecosNaoConfigurada =
    QStringLiteral("A senha para alterar preços não está configurada.");
inline const QString kSenhaPrecosIncorreta = QStringLiteral("Senha incorreta.");

// The setting's value for a password and a salt (text of hex digits).
QString senhaPrecosGuardada(const QString& senha, const QString& sal);

enum class SenhaPrecos { Confere, NaoConfere, NaoConfigurada };
// The typed text, taken in capitals, against the configured password.
SenhaPrecos confereSenhaPrecos(const QString& digitada);

}  // namespace plexon::services
