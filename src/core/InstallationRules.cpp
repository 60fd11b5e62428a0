/*
 * Turns a function of the installation number into rules. It compares every number from 1 up to
 * kInstallationNumbers with the standard installation 0.
 */
#include "core/InstallationRules.h"

#include "core/Contexto.h"

#include <QMap>

namespace plexon::core {

bool InstallationRule::holds() const
{
    return holdsAt(contexto().NumeroClienteInstalacao);
}

QList<InstallationRule> rulesOfSwitch(const QString& part, const std::function<bool(int)>& shows)
{
    const bool padrao = shows(0);
    // hides takes the standard answer. Example: shows(n) = (n == 5) gives padrao false and
    // installations {5}, so the part shows only at installation 5.
    InstallationRule r{part, {}, {}, padrao};
    for (int n = 1; n < kInstallationNumbers; ++n)
        if (shows(n) != padrao) r.installations << n;
    if (r.installations.isEmpty()) return {};
    return {r};
}

QList<InstallationRule> rulesOfChoice(const QString& part, const std::function<QString(int)>& opens)
{
    const QString padrao = opens(0);
    QMap<QString, QList<int>> escolhas;
    for (int n = 1; n < kInstallationNumbers; ++n)
        if (const QString escolha = opens(n); escolha != padrao) escolhas[escolha] << n;
    QList<InstallationRule> regras;
    // QMap yields the choices sorted by window name, one rule per choice, each with hides false.
    for (auto it = escolhas.cbegin(); it != escolhas.cend(); ++it) regras.append({part, it.value(), it.key()});
    return regras;
}

}  // namespace plexon::core
