#pragma once
// Points where the modules hook into changes of the working context, so that the shell does
// not depend on them: the parameter store drops its cache when a company is chosen, the
// permission check drops its cache when the parent program names the user, parameter loading
// runs when a branch is accepted, and the menu's open-orders panel reads the documents again
// when an editor changed them. Actions run in the order they were added.
#include <functional>

namespace plexon::core {

enum class ContextEvent {
    UserSet,         // the parent program's start filled the user context
    CompanyChosen,   // a company was chosen and the alias points at its folder
    BranchAccepted,  // a branch was accepted (also when its record had vanished)
    DocumentsChanged,  // an editor saved, converted or deleted a quote or service order
};

using ContextAction = std::function<void()>;

// Adds an action; returns an id for removeContextAction.
int onContextChange(ContextEvent evento, ContextAction acao);
void removeContextAction(int id);
// Runs the actions of the event.
void notifyContext(ContextEvent evento);

}  // namespace plexon::core
