#pragma once
// How long this workstation waits for another's write lock on a data folder: at most
// writeWaitMs() (30 seconds), counted on the clock, for one user action in total, however many
// writes the action makes. Each action gets the whole limit: a click, a key, a timer's work, a
// window's opening. A WriteWaitScope marks an action; what runs inside it (the events a handler
// sends on the spot) is part of it, but an event delivered by an event loop the action started
// (a modal window, a menu) is a new action with a limit of its own. A wait outside every scope may
// last the whole limit.
#include <QString>
#include <QtGlobal>

namespace plexon::db {

int writeWaitMs();
// A shorter limit for the tests of a held lock; 0 puts the standard one back.
void setWriteWaitMsForTests(int ms);
// A wait as the messages say it: "30 segundos", "1 segundo", "2,5 segundos".
QString waitText(qint64 ms);
// The limit as the messages say it ("30 segundos").
QString writeWaitText();

class WriteWaitScope {
public:
    enum class Start {
        JoinOpen,  // part of the action under way, when there is one in this event loop
        Apart,     // none of the action under way: the events inside start actions of their own
                   // (a modal window opened inside another's handler)
    };
    explicit WriteWaitScope(Start start = Start::JoinOpen);
    ~WriteWaitScope();
    WriteWaitScope(const WriteWaitScope&) = delete;
    WriteWaitScope& operator=(const WriteWaitScope&) = delete;

private:
    bool installed_ = false;
    struct Saved {
        bool active;
        int loopLevel;
        qint64 leftMs, waitedMs;
        quint64 id;
    } saved_{};
};

// The action under way on this thread, a number no earlier action of the thread had; 0 outside
// every action. What need be done once an action (a sweep before reading) is remembered by it.
quint64 currentActionId();

// For the engines: what a wait starting now may last; the time a wait took, charged to the
// action under way; and what the action has waited so far, all told (the wait just ended, when
// no action is under way), never more than the limit.
qint64 writeWaitLeftMs();
void chargeWriteWait(qint64 ms);
qint64 writeWaitSpentMs(qint64 lastWaitMs);

}  // namespace plexon::db
