#include "platform/db/WriteWait.h"

namespace plexon::db {

namespace {

constexpr int kStandardWaitMs = 30000;
int testWaitMs = 0;

// The action under way on this thread: whether there is one, and what its waits may still last.
struct Action {
    bool active = false;
    qint64 leftMs = 0;
};
Action& action()
{
    thread_local Action a;
    return a;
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

QString writeWaitText()
{
    const int seconds = qMax(1, (writeWaitMs() + 500) / 1000);
    return seconds == 1 ? QStringLiteral("1 segundo") : QStringLiteral("%1 segundos").arg(seconds);
}

WriteWaitScope::WriteWaitScope(Start start)
{
    Action& a = action();
    if (start == Start::JoinOpen && a.active) return;
    installed_ = true;
    savedActive_ = a.active;
    savedLeftMs_ = a.leftMs;
    a.active = true;
    a.leftMs = writeWaitMs();
}

WriteWaitScope::~WriteWaitScope()
{
    if (!installed_) return;
    Action& a = action();
    a.active = savedActive_;
    a.leftMs = savedLeftMs_;
}

qint64 writeWaitLeftMs()
{
    const Action& a = action();
    return a.active ? qMax<qint64>(0, a.leftMs) : writeWaitMs();
}

void chargeWriteWait(qint64 ms)
{
    Action& a = action();
    if (a.active) a.leftMs -= ms;
}

}  // namespace plexon::db
