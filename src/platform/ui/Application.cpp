#include "platform/ui/Application.h"

#include "platform/db/Database.h"
#include "platform/db/WriteWait.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/HandlerErrors.h"
#include "platform/ui/Logging.h"
#include "platform/ui/ReadOnlyWindows.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <exception>

namespace plexon::ui {

namespace {

// A box that takes no typing shows the window's colour behind its text, as a disabled one does,
// instead of the white of a box to type in.
void showReadOnly(QObject* receiver)
{
    auto* box = qobject_cast<QWidget*>(receiver);
    if (!box) return;
    bool readOnly = false;
    if (auto* e = qobject_cast<QLineEdit*>(box))
        readOnly = e->isReadOnly();
    else if (auto* p = qobject_cast<QPlainTextEdit*>(box))
        readOnly = p->isReadOnly();
    else if (auto* t = qobject_cast<QTextEdit*>(box))
        readOnly = t->isReadOnly();
    else
        return;
    QPalette palette = box->palette();
    const QPalette standard = QApplication::palette(box);
    palette.setBrush(QPalette::Base, standard.brush(readOnly ? QPalette::Window : QPalette::Base));
    box->setPalette(palette);
}

// A click in a masked box past what was typed (an empty date box clicked in its middle) puts the
// cursor right after the typed part, where the next keys go, instead of on blanks past it where
// every key would be dropped. A click inside the typed part stays where it landed.
void keepTypingInMask(QObject* receiver)
{
    auto* box = qobject_cast<QLineEdit*>(receiver);
    if (!box || box->inputMask().isEmpty() || box->isReadOnly() || box->hasSelectedText()) return;
    const QString shown = box->displayText();
    const QString mask = box->inputMask();  // "mask;blank", or the mask alone for blank spaces
    const qsizetype semicolon = mask.lastIndexOf(u';');
    const QChar blank = semicolon >= 0 && semicolon + 1 < mask.size() ? mask.at(semicolon + 1) : QChar(u' ');
    qsizetype next = shown.size();
    while (next > 0 && !shown.at(next - 1).isLetterOrNumber()) --next;
    // On the next place to type, past the separators that follow the typed part.
    while (next < shown.size() && shown.at(next) != blank && !shown.at(next).isLetterOrNumber()) ++next;
    if (box->cursorPosition() > next) box->setCursorPosition(int(next));
}
}  // namespace

Application::Application(int& argc, char** argv) : QApplication(argc, argv)
{
    // As the program's loop ends (the company form's close, a quit), every connection to the data
    // closes after the last write, before the program lets a later start take its place: a data
    // file then holds every row by itself, a server's sessions end.
    connect(this, &QCoreApplication::aboutToQuit, this, [] { db::Database::closeAll(); });
}

Application::~Application()
{
    // A return from main by another way than the loop (a second start, a demo that could not be
    // made) closes them too, before the application's end releases the engine's connections
    // under them: a connection whose statements are still prepared would stay open unwritten.
    db::Database::closeAll();
}

bool Application::notify(QObject* receiver, QEvent* event)
{
    // An event is an action of the user (a click, a key, a timer's work) or part of the one under
    // way in this event loop: its writes wait for another workstation's, all told, the limit once.
    // An event a nested loop delivers (a modal window's, a menu's) is an action of its own.
    const db::WriteWaitScope action;
    // An event of a window that consults a record, or was opened from one, writes nothing.
    const ReadOnlyEvent readOnly(receiver, event);
    try {
        const bool done = QApplication::notify(receiver, event);
        if (event->type() == QEvent::ReadOnlyChange) showReadOnly(receiver);
        if (event->type() == QEvent::MouseButtonPress) keepTypingInMask(receiver);
        return done;
    } catch (const std::exception& e) {
        // Logged with its own words, then shown in the error box (through the dialog seam).
        qCCritical(lcUi).noquote() << "error in an event handler:" << QString::fromUtf8(e.what());
        showHandlerError(e);
    } catch (...) {
        qCCritical(lcUi) << "error in an event handler that is no exception of the standard library";
        error(unknownHandlerErrorText());
    }
    return false;
}

}  // namespace plexon::ui
