/*
 * Accepts clients on its own Unix socket in a listening thread and gives each one a thread that
 * connects to the server's socket and relays bytes both ways. Server bytes are passed on only as
 * whole protocol messages, and each 'Z' spends one unit of the shared readyLeft_. Once that
 * reaches zero, by count or by stall(), every connection stops forwarding in both directions. All
 * threads poll with a short timeout and end once the destructor sets stop_.
 */
#include "StallingProxy.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <QByteArray>
#include <cstring>

namespace plexon::test {

namespace {

constexpr int kCheckStopMs = 100;  // how soon a waiting thread sees the end of the test

// The struct is zero-initialised, so a path longer than sun_path keeps its first sizeof - 1 bytes
// and still ends in a zero.
sockaddr_un addressOf(const QString& path)
{
    sockaddr_un a{};
    a.sun_family = AF_UNIX;
    const QByteArray bytes = path.toLocal8Bit();
    std::strncpy(a.sun_path, bytes.constData(), sizeof a.sun_path - 1);
    return a;
}

bool sendAll(int fd, const char* data, qsizetype size)
{
    while (size > 0) {
        // MSG_NOSIGNAL makes a send to a closed peer return an error instead of raising SIGPIPE,
        // so the loop simply reports false.
        const ssize_t n = ::send(fd, data, size_t(size), MSG_NOSIGNAL);
        if (n <= 0) return false;
        data += n;
        size -= n;
    }
    return true;
}

}  // namespace

StallingProxy::StallingProxy(const QString& folder, const QString& serverFolder, int port, int readyAnswers)
    : target_(QStringLiteral("%1/.s.PGSQL.%2").arg(serverFolder).arg(port)), readyLeft_(readyAnswers)
{
    clock_.start();
    listener_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const sockaddr_un a = addressOf(QStringLiteral("%1/.s.PGSQL.%2").arg(folder).arg(port));
    EXPECT_EQ(::bind(listener_, reinterpret_cast<const sockaddr*>(&a), sizeof a), 0) << std::strerror(errno);
    EXPECT_EQ(::listen(listener_, 16), 0);
    listening_ = std::thread([this] { listen(); });
}

StallingProxy::~StallingProxy()
{
    // The listener is joined first because only it appends to connections_, so the vector no
    // longer changes while its threads are joined.
    stop_ = true;
    listening_.join();
    for (std::thread& t : connections_) t.join();
    ::close(listener_);
}

void StallingProxy::listen()
{
    while (!stop_) {
        pollfd p{listener_, POLLIN, 0};
        if (::poll(&p, 1, kCheckStopMs) <= 0) continue;
        const int client = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (client >= 0) connections_.emplace_back([this, client] { serve(client); });
    }
}

void StallingProxy::keepClientsOpen()
{
    lingering_ = true;
}

void StallingProxy::stall()
{
    stalledAtMs_ = clock_.elapsed();
    readyLeft_ = 0;
}

// This is also -1 when readyAnswers was 0: the proxy is stalled from the start, but no time is
// recorded until stall().
qint64 StallingProxy::msSinceStall() const
{
    const qint64 at = stalledAtMs_;
    return at < 0 ? -1 : clock_.elapsed() - at;
}

void StallingProxy::serve(int client)
{
    const int server = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const sockaddr_un a = addressOf(target_);
    if (::connect(server, reinterpret_cast<const sockaddr*>(&a), sizeof a) != 0) {
        ::close(server);
        ::close(client);
        return;
    }
    QByteArray fromServer;  // the server's messages not yet passed on whole
    char buffer[8192];
    // Once the last "ready for a query" (message 'Z') is passed on, a stall.
    auto stalled = [this] { return readyLeft_.load() <= 0; };
    bool serverClosed = false;
    while (!stop_) {
        // poll ignores a negative descriptor, so once the server has closed, only the client is
        // watched.
        pollfd p[2] = {{client, POLLIN, 0}, {serverClosed ? -1 : server, POLLIN, 0}};
        if (::poll(p, 2, kCheckStopMs) <= 0) continue;
        if (p[0].revents) {
            const ssize_t n = ::recv(client, buffer, sizeof buffer, 0);
            if (n <= 0) break;
            if (serverClosed) continue;  // nowhere to pass it on
            // While stalled, whatever the client sends is read and dropped.
            if (!stalled() && !sendAll(server, buffer, n)) break;
        }
        if (p[1].revents) {
            const ssize_t n = ::recv(server, buffer, sizeof buffer, 0);
            // After keepClientsOpen(), the server's close is not passed on, and the client stays
            // connected until stop_.
            if (n <= 0 && lingering_) {
                serverClosed = true;
                continue;
            }
            if (n <= 0) break;
            fromServer.append(buffer, n);
            // Messages: a type byte, then their length (itself included) in four bytes; passed on
            // whole, up to the last 'Z' allowed.
            while (!stalled() && fromServer.size() >= 5) {
                // The length is big-endian and counts itself but not the type byte, so a message
                // spans length + 1 bytes; a ReadyForQuery ('Z', length 5) is six bytes.
                const quint32 length = quint32(quint8(fromServer[1])) << 24 | quint32(quint8(fromServer[2])) << 16 |
                                       quint32(quint8(fromServer[3])) << 8 | quint32(quint8(fromServer[4]));
                if (fromServer.size() < qsizetype(length) + 1) break;
                // The last allowed 'Z' records the stall time and is still sent; after it the loop
                // ends and later bytes stay in fromServer.
                if (fromServer[0] == 'Z' && --readyLeft_ == 0) stalledAtMs_ = clock_.elapsed();
                if (!sendAll(client, fromServer.constData(), qsizetype(length) + 1)) break;
                fromServer.remove(0, qsizetype(length) + 1);
            }
        }
    }
    ::close(server);
    ::close(client);
}

}  // namespace plexon::test
