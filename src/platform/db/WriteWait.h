#pragma once
// How long this workstation waits for another's write lock on a data folder: at most
// writeWaitMs() (30 seconds), counted on the clock, for one user action in total, however many
// writes the action makes (a save whose log line and record are written apart waits once).
// A WriteWaitScope marks an action; a wait outside every scope may last the whole limit.
#include <QString>
#include <QtGlobal>

namespace plexon::db {

int writeWaitMs();
// A shorter limit for the tests of a held lock; 0 puts the standard one back.
void setWriteWaitMsForTests(int ms);
// The limit as the messages say it ("30 segundos").
QString writeWaitText();

class WriteWaitScope {
public:
    enum class Start {
        JoinOpen,  // part of the action under way, when there is one
        Fresh,     // a new action (a modal window opened inside another's handler)
    };
    explicit WriteWaitScope(Start start = Start::JoinOpen);
    ~WriteWaitScope();
    WriteWaitScope(const WriteWaitScope&) = delete;
    WriteWaitScope& operator=(const WriteWaitScope&) = delete;

private:
    bool installed_ = false;
    bool savedActive_ = false;
    qint64 savedLeftMs_ = 0;
};

// For the engines: what a wait starting now may last, and the time a wait took, charged to the
// action under way.
qint64 writeWaitLeftMs();
void chargeWriteWait(qint64 ms);

}  // namespace plexon::db
