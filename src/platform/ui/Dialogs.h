#pragma once
// The one seam through which every message box, input box and modal form is shown.
// Production shows real Qt dialogs; a test installs a handler that reads what would be
// shown and gives the answer.
#include <QString>
#include <functional>

class QDialog;
class QEventLoop;
class QWidget;

namespace plexon::ui {

enum class MsgKind { Plain, Information, Warning, Error, Confirmation };

// Buttons of a message box, combinable.
enum Button : int {
    NoButton = 0,
    Ok = 1 << 0,
    Cancel = 1 << 1,
    Yes = 1 << 2,
    No = 1 << 3,
};

// What a message box asks: its text, title (empty = the application's title), kind, buttons
// and the one Enter presses (NoButton: the first of them that agrees, OK or Yes).
struct MessageRequest {
    QString text;
    QString title;
    MsgKind kind = MsgKind::Plain;
    int buttons = Ok;
    Button defaultButton = NoButton;
};

struct InputRequest {
    QString title;
    QString prompt;
    QString defaultValue;
    bool password = false;  // echo nothing
};

struct InputAnswer {
    bool accepted = false;
    QString value;
};

// A test-installed responder. Each member may be empty; an empty one falls back to the
// default answer (the first button offered / the default value / Rejected).
struct DialogHandler {
    std::function<Button(const MessageRequest&)> message{};
    std::function<InputAnswer(const InputRequest&)> input{};
    std::function<int(QDialog&)> modal{};
};

// Shows a message box and returns the button pressed.
Button showMessage(const MessageRequest& request);

// Shortcuts matching the texts' usual shape.
Button message(const QString& text, MsgKind kind = MsgKind::Plain, int buttons = Ok, const QString& title = {});
void information(const QString& text);
void warning(const QString& text);
void error(const QString& text);
bool confirm(const QString& text);  // Yes/No confirmation; true for Yes
// A Yes/No question whose "Sim" throws away what the user typed (closing over a record being
// typed, cancelling the changes made): Enter answers "Não", so that a key pressed by habit keeps
// the typing. True for Yes.
bool confirmGivingUpTyping(const QString& text);

// Input box; accepted=false when the user cancels.
InputAnswer inputBox(const QString& title, const QString& prompt, const QString& defaultValue = {},
                     bool password = false);

// Runs a dialog modally through the seam and returns its result code.
int execModal(QDialog& dialog);

// Shows a form that is not a dialog (a register opened from an editor) application-modal and
// returns once it is destroyed, or, when `endsLoop` is given, once what it connects to the loop's
// quit is emitted (a form kept for reuse, which only closes; the loop then runs only while the
// form is shown). The user drives the form itself: no test handler answers it.
void execModalWindow(QWidget* window, const std::function<void(QEventLoop&)>& endsLoop = {});

// No dialog while a unit of work is open (db::Database::openUnit): the unit holds its folder's
// write lock, so every other workstation's save waits for the user, and on a server the session
// is ended once it sits idle inside it. The unit ends (commits or rolls back) before the user is
// asked or told anything. A dialog asked for all the same is reported, naming its text and where
// the unit began: by default logged under plexon.ui and still shown (what the user decides is not
// lost, and the server's idle limit bounds the wait of the others); the tests install a report
// that fails the test. Returns the report in place before; {} puts the default back.
using UnitOpenReport = std::function<void(const QString& fault)>;
UnitOpenReport setUnitOpenReport(UnitOpenReport report);

// Installs a handler for tests; returns the previous one. Pass {} to restore real dialogs.
DialogHandler setDialogHandler(DialogHandler handler);
bool hasDialogHandler();

}  // namespace plexon::ui
