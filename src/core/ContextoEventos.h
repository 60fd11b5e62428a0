#pragma once
// Points where the modules hook into changes of the working context, so that the shell does
// not depend on them: the parameter store drops its cache when a company is chosen, the
// permission check drops its cache when the parent program names the user, and parameter
// loading runs when a branch is accepted. Actions run in the order they were added.
#include <functional>

namespace plexon::core {

enum class EventoContexto {
    UsuarioDefinido,   // the parent program's start filled the user context
    EmpresaEscolhida,  // a company was chosen and the alias points at its folder
    FilialAceita,      // a branch was accepted (also when its record had vanished)
};

using AcaoContexto = std::function<void()>;

// Adds an action; returns an id for RemoveAcaoContexto.
int AoMudarContexto(EventoContexto evento, AcaoContexto acao);
void RemoveAcaoContexto(int id);
// Runs the actions of the event.
void AvisaContexto(EventoContexto evento);

}  // namespace plexon::core
