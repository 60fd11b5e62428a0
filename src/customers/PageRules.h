#pragma once
// Which record pages of the customer register show while a record is included, altered or
// consulted.
#include "core/InstallationRules.h"

#include <QString>
#include <QStringList>

namespace plexon::customers {

// What decides the pages besides the mode letter.
struct ContextoPaginas {
    bool dadosPessoais = false;  // the branch's `DadosPesso` is "S"
    int instalacao = 0;
    // A start by the parent program with controlled permissions, and whether the user then
    // holds "AcessoCadCliGuiaCredito" (asked only in that start).
    bool executadoPorOsExec = false;
    bool controlaPermissoes = false;
    bool acessoGuiaCredito = false;
};

// What the register shows only at some installations: its pages of particular firms.
const QList<core::InstallationRule>& RegrasDeInstalacaoCliFor();

// Object names of the record pages shown in mode `modo` ("I", "A" or "C"), in page order;
// nothing for any other mode. "Contabilidade" never shows.
QStringList PaginasDoModo(const QString& modo, const ContextoPaginas& c);

}  // namespace plexon::customers
