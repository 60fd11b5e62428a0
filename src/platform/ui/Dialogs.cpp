/*
 * Routes every message box, input box and modal window through one process-wide DialogHandler,
 * falling back to Qt's dialogs parented to the active window. Once any handler member is set, the
 * kinds it leaves empty answer at once without showing anything: the first button, the default
 * text or Rejected. Before answering, each entry point reports a dialog asked for while a database
 * unit of work is open, either through the installed UnitOpenReport or as a warning in the log.
 */
#include "platform/ui/Dialogs.h"

#include "platform/db/Database.h"
#include "platform/db/Errors.h"
#include "platform/db/WriteWait.h"
#include "platform/ui/Logging.h"
#include "platform/ui/ReadOnlyWindows.h"

#include <QApplication>
#include <QDialog>
#include <QEventLoop>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <utility>

namespace plexon::ui {

namespace {

DialogHandler& handler()
{
    // Function-local static: a single handler for the process, built on first use and replaced
    // only through setDialogHandler.
    static DialogHandler h;
    return h;
}

QMessageBox::StandardButtons toQt(int buttons)
{
    QMessageBox::StandardButtons b;
    if (buttons & Ok) b |= QMessageBox::Ok;
    if (buttons & Cancel) b |= QMessageBox::Cancel;
    if (buttons & Yes) b |= QMessageBox::Yes;
    if (buttons & No) b |= QMessageBox::No;
    return b;
}

Button fromQt(int b)
{
    switch (b) {
        case QMessageBox::Ok:
            return Ok;
        case QMessageBox::Cancel:
            return Cancel;
        case QMessageBox::Yes:
            return Yes;
        case QMessageBox::No:
            return No;
        default:
            // Any result outside the four mapped buttons reads as NoButton.
            return NoButton;
    }
}

Button firstButton(int buttons)
{
    // The order decides unattended answers: Yes|No gives Yes, so confirm answers true under a
    // handler that lacks a message member, while Ok|Cancel gives Ok.
    for (Button b : {Ok, Yes, No, Cancel})
        if (buttons & b) return b;
    return NoButton;
}

QString defaultTitle(MsgKind kind)
{
    switch (kind) {
        case MsgKind::Information:
            return QStringLiteral("Informação");
        case MsgKind::Warning:
            return QStringLiteral("Aviso");
        case MsgKind::Error:
            return QStringLiteral("Erro");
        case MsgKind::Confirmation:
            return QStringLiteral("Confirmação");
        case MsgKind::Plain:
            break;
    }
    // Plain, and any kind not listed, is titled with the application's name.
    return QApplication::applicationName();
}

UnitOpenReport& unitOpenReport()
{
    // Empty until setUnitOpenReport installs one; while empty, faults go to the log.
    static UnitOpenReport r;
    return r;
}

// Reports a dialog asked for while a unit of work is open; `what` names it as the user would see it.
void checkNoUnitOpen(const QString& what)
{
    const std::optional<db::Database::OpenUnit> unit = db::Database::openUnit();
    if (!unit) return;
    const QString fault = QStringLiteral("%1 shown while a unit of work is open on %2, begun at %3")
                              .arg(what, unit->folder, unit->where());
    if (unitOpenReport())
        unitOpenReport()(fault);
    else
        qCWarning(lcUi).noquote() << fault;
}

}  // namespace

Button showMessage(const MessageRequest& request)
{
    // Every write of a consulted record is refused: the user reads why once an action.
    if (request.text.contains(db::kConsultRefusal) && consultRefusalTold()) return firstButton(request.buttons);
    checkNoUnitOpen(QStringLiteral("message box \"%1\"").arg(request.text));
    if (handler().message) return handler().message(request);
    // A handler that takes only input or modal windows still keeps message boxes off the screen.
    if (handler().input || handler().modal) return firstButton(request.buttons);

    QMessageBox box(QApplication::activeWindow());
    box.setWindowTitle(request.title.isEmpty() ? defaultTitle(request.kind) : request.title);
    box.setText(request.text);
    switch (request.kind) {
        case MsgKind::Information:
            box.setIcon(QMessageBox::Information);
            break;
        case MsgKind::Warning:
            box.setIcon(QMessageBox::Warning);
            break;
        case MsgKind::Error:
            box.setIcon(QMessageBox::Critical);
            break;
        case MsgKind::Confirmation:
            box.setIcon(QMessageBox::Question);
            break;
        case MsgKind::Plain:
            break;
    }
    box.setStandardButtons(toQt(request.buttons));
    if (request.defaultButton != NoButton)
        box.setDefaultButton(QMessageBox::StandardButton(int(toQt(request.defaultButton))));
    return fromQt(box.exec());
}

Button message(const QString& text, MsgKind kind, int buttons, const QString& title)
{
    return showMessage({text, title, kind, buttons});
}

void information(const QString& text)
{
    message(text, MsgKind::Information);
}
void warning(const QString& text)
{
    message(text, MsgKind::Warning);
}
void error(const QString& text)
{
    message(text, MsgKind::Error);
}

bool confirm(const QString& text)
{
    return message(text, MsgKind::Confirmation, Yes | No) == Yes;
}

bool confirmGivingUpTyping(const QString& text)
{
    // No is the default button, so pressing Enter keeps what was typed.
    return showMessage({text, {}, MsgKind::Confirmation, Yes | No, No}) == Yes;
}

InputAnswer inputBox(const QString& title, const QString& prompt, const QString& defaultValue, bool password)
{
    InputRequest request{title, prompt, defaultValue, password};
    checkNoUnitOpen(QStringLiteral("input box \"%1/%2\"").arg(title, prompt));
    if (handler().input) return handler().input(request);
    // Unattended input answers as if the user accepted the default value.
    if (handler().message || handler().modal) return {true, defaultValue};

    bool ok = false;
    QString value = QInputDialog::getText(QApplication::activeWindow(), title, prompt,
                                          password ? QLineEdit::Password : QLineEdit::Normal, defaultValue, &ok);
    return {ok, value};
}

int execModal(QDialog& dialog)
{
    // What the user does in a modal window is new actions, each with its own wait for a write
    // lock: none joins the action that opened the window, nor another in the window.
    const db::WriteWaitScope window(db::WriteWaitScope::Start::Apart);
    // Run from a window that writes nothing, it writes nothing either.
    const ReadOnlyModal readOnly(&dialog);
    checkNoUnitOpen(
        QStringLiteral("modal window %1 \"%2\"").arg(dialog.metaObject()->className(), dialog.windowTitle()));
    if (handler().modal) return handler().modal(dialog);
    // Unattended modal windows count as cancelled.
    if (handler().message || handler().input) return QDialog::Rejected;
    return dialog.exec();
}

void execModalWindow(QWidget* window, const std::function<void(QEventLoop&)>& endsLoop)
{
    checkNoUnitOpen(
        QStringLiteral("modal window %1 \"%2\"").arg(window->metaObject()->className(), window->windowTitle()));
    // The QPointer tells whether endsLoop or show destroyed the window, in which case the loop is
    // never entered.
    const QPointer<QWidget> alive(window);
    window->setWindowModality(Qt::ApplicationModal);
    QEventLoop loop;
    // Destroying the window quits the loop, so a window that deletes itself on close ends the
    // wait.
    QObject::connect(window, &QObject::destroyed, &loop, &QEventLoop::quit);
    if (endsLoop) endsLoop(loop);
    window->show();
    // With endsLoop, a window already hidden again has ended its work and the loop is skipped;
    // without endsLoop, the call waits until the window is destroyed.
    if (alive && (!endsLoop || alive->isVisible())) loop.exec();
}

UnitOpenReport setUnitOpenReport(UnitOpenReport report)
{
    // Returns the previous report so a caller can put it back when its scope ends.
    return std::exchange(unitOpenReport(), std::move(report));
}

DialogHandler setDialogHandler(DialogHandler h)
{
    // Copied out before the move so the caller can restore it later.
    DialogHandler previous = handler();
    handler() = std::move(h);
    return previous;
}

bool hasDialogHandler()
{
    const DialogHandler& h = handler();
    // True when any one of the three members is set, which is also when no real dialog opens.
    return h.message || h.input || h.modal;
}

}  // namespace plexon::ui
