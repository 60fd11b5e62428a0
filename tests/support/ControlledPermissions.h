#pragma once
// A start by the parent program that controls the named permissions, for the tests of what they
// guard: the user MARIA (level "USU") belongs in branch 1 to the active group 1 of a login base
// in the test's install.
#include "core/Contexto.h"
#include "foundation/Permissoes.h"
#include "platform/os/Paths.h"
#include "support/LoginBase.h"

#include <QStringList>

namespace plexon::test {

// Puts the working context in that start, the group holding `held`, and returns the login base.
// A permission granted later through the base is seen after `foundation::FechaCachePermissoes()`.
inline LoginBase controlledPermissions(const QStringList& held = {})
{
    core::Contexto& c = core::contexto();
    c.ExecutadoPorOsExec = true;
    c.ControlaPermissoes = true;
    c.DirBaseLogin = QStringLiteral("C:\\Plexon\\BaseLogin\\");
    c.CodUsuario = QStringLiteral("MARIA");
    c.NivelUsuario = QStringLiteral("USU");
    LoginBase base{os::Paths::localPath(c.DirBaseLogin)};
    base.grupo(1, QStringLiteral("S"));
    base.membro(1, QStringLiteral("MARIA"), 1);
    for (const QString& p : held) base.permissao(1, p);
    foundation::FechaCachePermissoes();
    return base;
}

}  // namespace plexon::test
