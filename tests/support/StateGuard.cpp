/*
 * Puts the process-wide state back to a fresh start. It deletes the start-up form instances and
 * nulls their pointers, then empties the copy target list and the parameter and permission caches.
 * It replaces the parameters, context, command line and document names with fresh values, resets
 * the clock and closes the database connections.
 */
#include "support/StateGuard.h"

#include "core/Contexto.h"
#include "core/NomesDocumento.h"
#include "foundation/CopiaRegistrosEmpresa.h"
#include "foundation/FormSenha.h"
#include "foundation/LimiteCodigo.h"
#include "foundation/Parametros.h"
#include "foundation/ParametrosEmpresa.h"
#include "foundation/Permissoes.h"
#include "foundation/PesqAvancadaClifor.h"
#include "foundation/PesquisaCliFor.h"
#include "platform/db/Database.h"
#include "platform/os/Clock.h"

namespace plexon::test {

namespace {
template <typename T>
void release(T*& instance)
{
    // The pointer is nulled before the delete, so a later reset finds null and deletes nothing
    // twice.
    delete std::exchange(instance, nullptr);
}
}  // namespace

void StateGuard::reset()
{
    release(foundation::FormSenha);
    release(foundation::LimiteCodigo);
    release(foundation::foPesquisaCliFor);
    release(foundation::foPesqAvancadaClifor);
    foundation::EmpresaDestinoCopia.clear();
    foundation::FechaCacheParametros();
    foundation::FechaCachePermissoes();
    foundation::parametros() = foundation::Parametros{};
    core::contexto() = core::Contexto{};
    core::storeCommandLine({});
    core::nomesDocumento() = core::NomesDocumentoDaInstalacao(0);
    os::Clock::reset();
    db::Database::closeAll();
}

}  // namespace plexon::test
