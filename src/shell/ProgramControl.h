#pragma once
// What the shell's forms share: ending the program, closing the module forms when a form
// that owns them closes, and the point where the main menu plugs in.
#include <QStringList>
#include <functional>

class QWidget;

namespace plexon::os {
class SingleInstance;
}

namespace plexon::shell {

// Makes this program the one running on its program folder, answering later starts with
// bringToFront. False when another one already runs there: the user is told so (that one came
// forward, or comes forward once it is free, or it is still ending) and this start should end.
bool startAsOnlyProgram(os::SingleInstance& instancia);

// Ends the program: every event loop is left. A test replaces the action.
void quitProgram();
// True once quitProgram ran: forms being destroyed then show nothing more.
bool isQuitting();
// Replaces what quitProgram does and clears the flag; returns the previous action
// ({} is the real one).
std::function<void()> setQuitAction(std::function<void()> acao);

// A later start asked this one forward: brings the window in use to the front, restored when
// minimised (a visible modal window, else the window the user activated last while it is open,
// an editor or a dialog, else the main menu, else another visible window on the screen). False
// when there is none to show: the program is ending, or its company form is still off-screen
// waiting for its timer.
bool bringToFront();
// From now on the window the user activates is followed, for bringToFront (startAsOnlyProgram
// calls it).
void followWindowInUse();

// Closes every open top-level window, visible or hidden for reuse, whose object name is not
// among `excecoes`. False when one of them stays open: the user kept a record being typed there
// (RegisterForm asks first), so what is closing (the branch, the program) stays too.
bool closeOtherForms(const QStringList& excecoes);

// The main menu: shown when a branch is accepted. The action creates the menu when needed,
// shows it and returns its window, which releases itself when closed; the branch form waits
// hidden until then. Without an installed menu nullptr comes back.
using MainMenuOpener = std::function<QWidget*()>;
void installMainMenu(MainMenuOpener abre);
QWidget* openMainMenu();

}  // namespace plexon::shell
