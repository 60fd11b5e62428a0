#pragma once
// Windows that write nothing: a window consulting a record, and every window opened from it. While
// a window consults, each event it handles (its widgets', timers' and queued calls' too) runs
// inside a db::ReadOnlyScope: no database the workstations share is written, whichever folder
// the window reads its record from. A window shown, or run through
// execModal, from such an event is read-only as well until it is hidden or destroyed, whatever
// the consulting window does meanwhile; and so are the windows opened from it in turn.
// An event is one action with the event whose handler sent it on the spot; an event that a nested
// event loop delivers (a modal window's, a menu's) or that a window runs modally is an action of
// its own: an event of any other window (or of an object of none: the engine's timers) runs
// outside the scope there. Application::notify and execModal apply these rules.
#include "platform/db/ReadOnlyScope.h"

#include <QString>
#include <functional>
#include <optional>

class QEvent;
class QObject;
class QWidget;

namespace plexon::ui {

// While it lives, `window` consults during each event that begins while `consulting()` is true;
// asked again at each write, so that an event that ends the consultation (its "Cancelar") may
// write once it has. A member of the window's class, so that it goes before what `consulting`
// reads.
class ConsultingWindow {
public:
    ConsultingWindow(QWidget* window, std::function<bool()> consulting);
    ~ConsultingWindow();
    ConsultingWindow(const ConsultingWindow&) = delete;
    ConsultingWindow& operator=(const ConsultingWindow&) = delete;

private:
    QWidget* window_;
};

// Whether `window` writes nothing now: it consults, or was opened from a window that did.
bool readOnlyWindow(QWidget* window);

// The read-only scope of one event, for Application::notify.
class ReadOnlyEvent {
public:
    ReadOnlyEvent(QObject* receiver, QEvent* event);
    ~ReadOnlyEvent();
    ReadOnlyEvent(const ReadOnlyEvent&) = delete;
    ReadOnlyEvent& operator=(const ReadOnlyEvent&) = delete;

private:
    std::optional<db::ReadOnlyScope> scope_;
    bool actionStarted_ = false;
    QWidget* hidden_ = nullptr;  // a read-only window being hidden: no longer read-only after the event
};

// For execModal: the window run modally is an action of its own, read-only when run from a
// read-only event.
class ReadOnlyModal {
public:
    explicit ReadOnlyModal(QWidget* window);
    ~ReadOnlyModal();
    ReadOnlyModal(const ReadOnlyModal&) = delete;
    ReadOnlyModal& operator=(const ReadOnlyModal&) = delete;

private:
    QWidget* tied_ = nullptr;
};

// Runs `action` as an event of `window` runs: inside the window's read-only scope while it
// consults or was opened from a window that did. For what a window does on a change made to it
// by code outside its own events (a page of it turned to by another window's action).
void runAsEventOf(QWidget* window, const std::function<void()>& action);

// For the message seam: whether the refusal of a write in "Consultar" was told already in the
// action under way; the first asking marks it told. A refusal is told once an action, however
// many of its writes were refused.
bool consultRefusalTold();

}  // namespace plexon::ui
