#pragma once
// What the customer register's handlers ask of the working context: the installation number,
// the branch's company parameters and the kind of start.
#include "core/Contexto.h"

#include <QString>
#include <initializer_list>

namespace plexon::customers {

// The register's window name, as the action log writes it.
inline const QString kJanelaCadastroCliFor = QStringLiteral("FoCadastroCliFor");

// Whether the installation number is one of these.
bool naInstalacao(std::initializer_list<int> instalacoes);
// A logical or text company parameter of the current branch.
bool parametroLogico(const char* nome);
QString parametroTexto(const char* nome);
// A start by the parent program that controls permissions, where named permissions apply.
bool permissoesControladas();

}  // namespace plexon::customers
