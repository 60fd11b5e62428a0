#include "platform/os/TerminationSignals.h"

#include <sys/socket.h>
#include <unistd.h>
#include <QCoreApplication>
#include <QSocketNotifier>
#include <QtGlobal>
#include <csignal>
#include <exception>

namespace plexon::os {

namespace {

constexpr int kSignals[] = {SIGTERM, SIGHUP, SIGINT};
int pipeEnds[2] = {-1, -1};  // written by the signal handler, read by the program's loop

void onSignal(int signal)
{
    const char number = char(signal);
    [[maybe_unused]] const ssize_t written = ::write(pipeEnds[0], &number, 1);
}

void end(int signal, const std::function<void()>& beforeEnd)
{
    try {
        beforeEnd();
    } catch (const std::exception& e) {
        qWarning("ending on signal %d: %s", signal, e.what());
    }
    std::signal(signal, SIG_DFL);
    std::raise(signal);
    ::_exit(128 + signal);  // a signal the process ignored since
}

}  // namespace

void endOnTerminationSignals(std::function<void()> beforeEnd)
{
    if (pipeEnds[0] >= 0) return;
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pipeEnds) != 0) {
        qWarning("the termination signals keep their default action: no socket pair");
        return;
    }
    auto* notifier = new QSocketNotifier(pipeEnds[1], QSocketNotifier::Read, qApp);
    QObject::connect(notifier, &QSocketNotifier::activated, notifier, [beforeEnd = std::move(beforeEnd)] {
        char number = 0;
        if (::read(pipeEnds[1], &number, 1) == 1) end(number, beforeEnd);
    });
    struct sigaction action {};
    action.sa_handler = &onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART | SA_RESETHAND;  // a second signal takes its default action
    for (int s : kSignals) {
        struct sigaction before {};
        // A signal ignored by whoever started the program (nohup) stays ignored.
        if (::sigaction(s, nullptr, &before) == 0 && before.sa_handler == SIG_IGN) continue;
        ::sigaction(s, &action, nullptr);
    }
}

}  // namespace plexon::os
