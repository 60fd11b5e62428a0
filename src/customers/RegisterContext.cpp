/*
 * Thin readers of core::contexto() for the customer register: installation membership, the current
 * branch's company parameters read through the kBrixel alias, and whether the start controls
 * permissions.
 */
#include "customers/RegisterContext.h"

#include "foundation/ParametrosEmpresa.h"
#include "platform/db/Database.h"

#include <algorithm>

namespace plexon::customers {

using core::contexto;

// True when NumeroClienteInstalacao equals any listed number; an empty list gives false.
bool naInstalacao(std::initializer_list<int> instalacoes)
{
    return std::find(instalacoes.begin(), instalacoes.end(), contexto().NumeroClienteInstalacao) != instalacoes.end();
}

bool parametroLogico(const char* nome)
{
    return foundation::LeParametroLogico(db::aliases::kBrixel, contexto().FilialAtual, QLatin1String(nome));
}

QString parametroTexto(const char* nome)
{
    return foundation::LeParametroTexto(db::aliases::kBrixel, contexto().FilialAtual, QLatin1String(nome));
}

bool permissoesControladas()
{
    return contexto().ExecutadoPorOsExec && contexto().ControlaPermissoes;
}

}  // namespace plexon::customers
