#pragma once
// Named permissions of the suite's login base: users belong to groups per branch, active
// groups hold named keys. Ordinary keys grant an action (true = allowed); keys whose name
// begins with "Bloqueia(o)" take something away (true = blocked). They apply only when the
// parent program started this run; callers go through VerificaPermissaoUsuario, which holds
// that rule.
#include <QString>

namespace plexon::foundation {

inline const QString kPrefixoBloqueio = QStringLiteral("Bloqueia(o)");
inline const QString kNivelSupervisor = QStringLiteral("SUP");
// Level passed where the supervisor level shall not pass by itself.
inline const QString kNivelUsu = QStringLiteral("USU");

bool EhChaveBloqueio(const QString& NomePermissao);

// True when the user `Usuario` of branch `Filial` holds the key `NomePermissao` in the login
// base `Base` (a folder, Windows paths mapped); for a block key, true means blocked.
// Level "SUP" holds every ordinary key; block keys bind a supervisor only when one of the
// supervisor's groups holds them, so that a supervisor never sees less than a user.
// The answers come from two in-memory copies (the user's keys for that base, branch and user,
// and the catalogue of keys with their descriptions), read at the first check and after
// FechaCachePermissoes; a check for another user or branch reads the user's keys anew.
// With `MostraMensagem`, a refused ordinary key or a held block key is explained in a warning
// box. A read error is always shown as "Erro na leitura de permissão : <key> ERRO : <text>";
// it keeps no copy (the next check reads again) and answers "not allowed": false for an
// ordinary key, true (blocked) for a block key. A login base that is not there is said once,
// with what to do; the checks that follow answer "not allowed" without a box until
// FechaCachePermissoes.
bool VerificaPermissao(const QString& Base, const QString& Filial, const QString& Usuario, const QString& NomePermissao,
                       const QString& NivelUsuario, bool MostraMensagem);

// Drops both copies; the next check reads the login base again. Also run when the parent
// program's start names the user.
void FechaCachePermissoes();

// True when named permissions apply: the parent program started this run
// (`ExecutadoPorOsExec`) and controls its permissions (`ControlaPermissoes`).
bool PermissoesControladas();

// The check every caller makes. When PermissoesControladas(): VerificaPermissao with the
// working context's login base, branch, user and level (`Nivel` when given, such as
// kNivelUsu). Otherwise nothing is checked: true for an ordinary key (allowed), false for a
// block key (not blocked).
bool VerificaPermissaoUsuario(const QString& NomePermissao, bool MostraMensagem, const QString& Nivel = {});

}  // namespace plexon::foundation
