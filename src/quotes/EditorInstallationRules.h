#pragma once
// What the quote editors show otherwise at some installations, derived from the tables the
// editors read: the main editor's profile (its pages and list buttons) and its printouts (the
// window the list's "Imprimir" opens, and what the "Impressão" page's "Imprimir" prints), and
// the level editor's printout forms.
#include "core/InstallationRules.h"

namespace plexon::quotes {

QList<core::InstallationRule> RegrasDeInstalacaoOrcamentos();
QList<core::InstallationRule> RegrasDeInstalacaoNiveis();

}  // namespace plexon::quotes
