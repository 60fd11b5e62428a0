/*
 * Reads the installation number and current branch from core::contexto() on every call, so both
 * answers follow a change of branch or installation at once.
 */
#include "products/ProductRegisterContext.h"

#include "core/Contexto.h"
#include "foundation/ParametrosEmpresa.h"
#include "platform/db/Database.h"

#include <algorithm>

namespace plexon::products {

bool instalacaoProduto(std::initializer_list<int> instalacoes)
{
    return std::find(instalacoes.begin(), instalacoes.end(), core::contexto().NumeroClienteInstalacao) !=
           instalacoes.end();
}

bool parametroProduto(const char* nome)
{
    return foundation::LeParametroLogico(db::aliases::kBrixel, core::contexto().FilialAtual, QLatin1String(nome));
}

}  // namespace plexon::products
