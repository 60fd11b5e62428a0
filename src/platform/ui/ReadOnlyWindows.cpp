#include "platform/ui/ReadOnlyWindows.h"

#include "platform/db/Database.h"
#include "platform/ui/Logging.h"

#include <QCoreApplication>
#include <QEvent>
#include <QHash>
#include <QThread>
#include <QWidget>
#include <utility>
#include <vector>

namespace plexon::ui {

namespace {

// A window opened from a read-only one: read-only until it is hidden.
struct Opened {
    QMetaObject::Connection destroyed;
};

// The windows that consult, each while its condition holds.
QHash<QWidget*, std::function<bool()>>& consultingWindows()
{
    static QHash<QWidget*, std::function<bool()>> windows;
    return windows;
}

QHash<QWidget*, Opened>& openedWindows()
{
    static QHash<QWidget*, Opened> windows;
    return windows;
}

// The actions under way on this thread, innermost last: the event loop each runs in, whether
// the events inside it are actions of their own (a window run modally), whether the consult
// refusal was told in it.
struct Action {
    int loopLevel;
    bool apart;
    bool refusalTold;
};
std::vector<Action>& actions()
{
    thread_local std::vector<Action> a;
    return a;
}

int loopLevel()
{
    return QThread::currentThread()->loopLevel();
}

QWidget* windowOf(QObject* receiver)
{
    QObject* o = receiver;
    while (o && !o->isWidgetType()) o = o->parent();
    return o ? static_cast<QWidget*>(o)->window() : nullptr;
}

// Makes `window` read-only when the action under way is; false when it is not, or the window is
// so already.
bool tieToCurrent(QWidget* window)
{
    if (!db::ReadOnlyScope::inForceNow() || openedWindows().contains(window)) return false;
    QMetaObject::Connection gone =
        QObject::connect(window, &QObject::destroyed, [window] { openedWindows().remove(window); });
    openedWindows().insert(window, {gone});
    return true;
}

void untie(QWidget* window)
{
    const auto it = openedWindows().constFind(window);
    if (it == openedWindows().constEnd()) return;
    QObject::disconnect(it->destroyed);
    openedWindows().erase(it);
}

}  // namespace

ConsultingWindow::ConsultingWindow(QWidget* window, std::function<bool()> consulting) : window_(window)
{
    consultingWindows().insert(window, std::move(consulting));
}

ConsultingWindow::~ConsultingWindow()
{
    consultingWindows().remove(window_);
}

bool readOnlyWindow(QWidget* window)
{
    if (openedWindows().contains(window)) return true;
    const auto it = consultingWindows().constFind(window);
    return it != consultingWindows().constEnd() && (*it)();
}

ReadOnlyEvent::ReadOnlyEvent(QObject* receiver, QEvent* event)
{
    // Windows live on the thread of the application object.
    if (QThread::currentThread() != QCoreApplication::instance()->thread()) return;
    if (consultingWindows().isEmpty() && openedWindows().isEmpty()) return;
    std::vector<Action>& a = actions();
    const int level = loopLevel();
    const bool inner = !a.empty();
    if (!inner || a.back().apart || a.back().loopLevel != level) {
        a.push_back({level, false, false});
        actionStarted_ = true;
    }
    // A window shown from a read-only event is read-only too, until it is hidden.
    const bool window = receiver->isWidgetType() && static_cast<QWidget*>(receiver)->isWindow();
    if (window && event->type() == QEvent::Show) tieToCurrent(static_cast<QWidget*>(receiver));
    if (window && event->type() == QEvent::Hide && !event->spontaneous()) hidden_ = static_cast<QWidget*>(receiver);

    QWidget* own = windowOf(receiver);
    if (own && openedWindows().contains(own)) {
        scope_.emplace([] { return true; });
        return;
    }
    if (const auto c = consultingWindows().constFind(own); own && c != consultingWindows().constEnd() && (*c)()) {
        scope_.emplace(*c);
        return;
    }
    // Not read-only itself: an action of its own writes as it may, one sent on the spot is part of
    // the action that sent it.
    if (inner && actionStarted_) scope_.emplace();
}

ReadOnlyEvent::~ReadOnlyEvent()
{
    scope_.reset();
    if (hidden_) untie(hidden_);
    if (actionStarted_) actions().pop_back();
}

ReadOnlyModal::ReadOnlyModal(QWidget* window)
{
    if (tieToCurrent(window)) tied_ = window;
    actions().push_back({loopLevel(), true, false});
}

ReadOnlyModal::~ReadOnlyModal()
{
    actions().pop_back();
    if (tied_) untie(tied_);
}

void runAsEventOf(QWidget* window, const std::function<void()>& action)
{
    QEvent event(QEvent::None);
    const ReadOnlyEvent scope(window, &event);
    action();
}

bool consultRefusalTold()
{
    std::vector<Action>& a = actions();
    if (a.empty()) return false;
    return std::exchange(a.back().refusalTold, true);
}

}  // namespace plexon::ui
