#include "platform/db/WriteWait.h"

#include <QLocale>
#include <QThread>
#include <cmath>

namespace plexon::db {

namespace {

constexpr int kStandardWaitMs = 30000;
int testWaitMs = 0;

// The action under way on this thread: whether there is one, the event loop it runs in, what its
// waits may still last and what they have lasted.
struct Action {
    bool active = false;
    int loopLevel = 0;
    qint64 leftMs = 0;
    qint64 waitedMs = 0;
    quint64 id = 0;
};
Action& action()
{
    thread_local Action a;
    return a;
}

quint64 nextActionId()
{
    thread_local quint64 last = 0;
    return ++last;
}

int currentLoopLevel()
{
    return QThread::currentThread()->loopLevel();
}

}  // namespace

int writeWaitMs()
{
    return testWaitMs > 0 ? testWaitMs : kStandardWaitMs;
}

void setWriteWaitMsForTests(int ms)
{
    testWaitMs = ms;
}

QString waitText(qint64 ms)
{
    // Whole seconds from ten on; below, to the tenth, as a short limit of the tests is.
    const double seconds = ms >= 9950 ? std::round(ms / 1000.0) : std::round(ms / 100.0) / 10.0;
    const QString number = QLocale(QLocale::Portuguese, QLocale::Brazil)
                               .toString(seconds, 'f', seconds == std::floor(seconds) ? 0 : 1);
    return number + (seconds < 2 ? QStringLiteral(" segundo") : QStringLiteral(" segundos"));
}

QString writeWaitText()
{
    return waitText(writeWaitMs());
}

WriteWaitScope::WriteWaitScope(Start start)
{
    Action& a = action();
    const int level = currentLoopLevel();
    if (start == Start::JoinOpen && a.active && a.loopLevel == level) return;
    installed_ = true;
    saved_ = {a.active, a.loopLevel, a.leftMs, a.waitedMs, a.id};
    a.active = start == Start::JoinOpen;
    a.loopLevel = level;
    a.leftMs = writeWaitMs();
    a.waitedMs = 0;
    a.id = a.active ? nextActionId() : 0;
}

WriteWaitScope::~WriteWaitScope()
{
    if (!installed_) return;
    Action& a = action();
    a.active = saved_.active;
    a.loopLevel = saved_.loopLevel;
    a.leftMs = saved_.leftMs;
    a.waitedMs = saved_.waitedMs;
    a.id = saved_.id;
}

quint64 currentActionId()
{
    const Action& a = action();
    return a.active ? a.id : 0;
}

qint64 writeWaitLeftMs()
{
    const Action& a = action();
    return a.active ? qMax<qint64>(0, a.leftMs) : writeWaitMs();
}

void chargeWriteWait(qint64 ms)
{
    Action& a = action();
    if (!a.active) return;
    a.leftMs -= ms;
    a.waitedMs += ms;
}

qint64 writeWaitSpentMs(qint64 lastWaitMs)
{
    const Action& a = action();
    // A last sleep the system woke late is not a longer wait: the user is told the limit at most.
    return qMin<qint64>(a.active ? a.waitedMs : lastWaitMs, writeWaitMs());
}

}  // namespace plexon::db
