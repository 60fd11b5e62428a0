#pragma once
// Answers every message box, input box and modal form of a test through the dialog seam and
// records what was shown; the handler in place before is put back when it goes.
#include "platform/ui/Dialogs.h"

#include <QList>
#include <QStringList>
#include <Qt>
#include <functional>

class QWidget;

namespace plexon::test {

class RecordedDialogs {
public:
    RecordedDialogs();
    ~RecordedDialogs();
    RecordedDialogs(const RecordedDialogs&) = delete;
    RecordedDialogs& operator=(const RecordedDialogs&) = delete;

    // The message boxes shown, in order: whole, and their texts and kinds (a test may clear
    // these lists between steps).
    QList<ui::MessageRequest> messages;
    QStringList texts;
    QList<ui::MsgKind> kinds;
    // Titles and prompts of the input boxes shown, as "title/prompt".
    QStringList prompts;
    // Their default values, in the same order.
    QStringList defaults;

    // Answer to a message box; the default presses OK (a confirmation then reads as "No").
    std::function<ui::Button(const ui::MessageRequest&)> answer;
    // Answers taken in turn by the input boxes; when none is left the box is cancelled.
    QStringList inputs;
    // What a modal form does; the default closes it with Rejected.
    std::function<int(QDialog&)> modal;

private:
    ui::DialogHandler previous_;
};

// Closes a window as a user who agrees to give up what is being typed there: the question a
// register asks first ("Cancelar a inclusão/alteração em andamento e fechar a janela?") is
// answered "Sim". Returns the questions asked (none when nothing was being typed), which are
// taken off the recorded texts and messages.
QStringList closeGivingUp(QWidget& window, RecordedDialogs& dialogs);

// The button a user's Enter presses in the box: the one it offers as its default, else the first
// that agrees (OK, Yes), as the program's real box does.
ui::Button enterPresses(const ui::MessageRequest& request);

// Runs `action` with the program's real message boxes (no test handler in the way), a user
// pressing `key` on each box as it shows; returns the texts of the boxes shown.
QStringList pressingOnRealBoxes(Qt::Key key, const std::function<void()>& action);

}  // namespace plexon::test
