/*
 * `RecordedDialogs` installs a dialog handler whose callbacks record into its public lists and
 * answer through `answer`, `inputs` and `modal`; the previous handler returns on destruction.
 * `closeGivingUp` wraps `answer` for the length of a close so that the give-up question gets Yes,
 * then strips those questions from the records. `enterPresses` picks a box's Enter button.
 * `pressingOnRealBoxes` removes every handler and, every 20 ms, presses a key on whatever message
 * box is up.
 */
#include "support/RecordedDialogs.h"

#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QWidget>

namespace plexon::test {

RecordedDialogs::RecordedDialogs()
{
    previous_ = ui::setDialogHandler({
        .message =
            [this](const ui::MessageRequest& r) {
                messages.append(r);
                texts << r.text;
                kinds << r.kind;
                // Without an `answer`, every box is answered Ok.
                return answer ? answer(r) : ui::Ok;
            },
        .input =
            [this](const ui::InputRequest& r) {
                prompts << r.title + QLatin1Char('/') + r.prompt;
                defaults << r.defaultValue;
                // Inputs are used front first; once they run out the box is cancelled with empty
                // text.
                return inputs.isEmpty() ? ui::InputAnswer{false, {}} : ui::InputAnswer{true, inputs.takeFirst()};
            },
        .modal = [this](QDialog& d) { return modal ? modal(d) : int(QDialog::Rejected); },
    });
}

RecordedDialogs::~RecordedDialogs()
{
    ui::setDialogHandler(previous_);
}

QStringList closeGivingUp(QWidget& window, RecordedDialogs& dialogs)
{
    static const QString question = QStringLiteral("em andamento e fechar a janela?");
    const qsizetype before = dialogs.messages.size();
    // The test's own answer is kept and called for any other box the close shows, then moved back
    // once the close is done.
    auto answer = std::move(dialogs.answer);
    dialogs.answer = [&answer](const ui::MessageRequest& r) {
        if (r.text.endsWith(question)) return ui::Yes;
        return answer ? answer(r) : ui::Ok;
    };
    window.close();
    dialogs.answer = std::move(answer);
    // The boxes shown by the close, at the end of each list (a test may have cleared some lists).
    const qsizetype shown = dialogs.messages.size() - before;
    QStringList questions;
    // Walks backwards so each `removeAt` leaves earlier indices in place; `prepend` keeps the
    // questions in the order they were shown.
    for (qsizetype k = shown - 1; k >= 0; --k) {
        const qsizetype m = before + k;
        if (!dialogs.messages[m].text.endsWith(question)) continue;
        questions.prepend(dialogs.messages[m].text);
        dialogs.messages.removeAt(m);
        dialogs.texts.removeAt(dialogs.texts.size() - shown + k);
        dialogs.kinds.removeAt(dialogs.kinds.size() - shown + k);
    }
    return questions;
}

ui::Button enterPresses(const ui::MessageRequest& request)
{
    // Example: Yes|No with no default gives Yes; a box offering neither Ok nor Yes gives NoButton.
    if (request.defaultButton != ui::NoButton) return request.defaultButton;
    for (ui::Button b : {ui::Ok, ui::Yes})
        if (request.buttons & b) return b;
    return ui::NoButton;
}

QStringList pressingOnRealBoxes(Qt::Key key, const std::function<void()>& action)
{
    QStringList shown;
    // No test handler is left in place, so the real boxes show; the previous handler is restored
    // after the action.
    const ui::DialogHandler previous = ui::setDialogHandler({});
    QTimer user;
    // A button pressed by Enter clicks a moment later (its animation): the box is still up at the
    // next tick, and is counted once.
    QList<QPointer<QMessageBox>> seen;
    // `action` blocks inside the box's own event loop, so the user's presses come from a timer
    // that fires in that loop.
    QObject::connect(&user, &QTimer::timeout, [&shown, &seen, key] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible()) return;
        if (!seen.contains(box)) {
            seen << box;
            shown << box->text();
        }
        // Where the user's key goes: the box's button that has the focus.
        QWidget* focus = QApplication::focusWidget();
        // When the focus lies outside the box, the key is sent to the box itself.
        QTest::keyClick(focus && focus->window() == box ? focus : box, key);
    });
    user.start(20);
    action();
    user.stop();
    ui::setDialogHandler(previous);
    return shown;
}

}  // namespace plexon::test
