// A TCP proxy on the loopback that adds a fixed delay to every round trip, for measuring the
// engine against a database server as if across an office network:
//   delay_proxy <listen-port> <target> <round-trip-microseconds>
// <target> is a Unix socket path (a server's "<folder>/.s.PGSQL.<port>") or "host:port". Each
// direction holds what it forwards for half the round trip, in order, without holding back what
// follows (bytes sent together stay together; a stream of them is delayed, not slowed).
#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

struct Chunk {
    Clock::time_point due;
    std::vector<char> bytes;  // empty: the sender closed
};

// One direction of a connection: a reader that stamps what arrives and a writer that sends it
// when its time comes.
class Direction {
public:
    Direction(int from, int to, Clock::duration delay) : from_(from), to_(to), delay_(delay) {}

    void run()
    {
        std::thread writer([this] { write(); });
        std::vector<char> buffer(64 * 1024);
        for (;;) {
            const ssize_t n = ::read(from_, buffer.data(), buffer.size());
            Chunk c{Clock::now() + delay_, {}};
            if (n > 0) c.bytes.assign(buffer.begin(), buffer.begin() + n);
            {
                std::lock_guard lock(mutex_);
                queue_.push_back(std::move(c));
            }
            ready_.notify_one();
            if (n <= 0) break;
        }
        writer.join();
    }

private:
    void write()
    {
        for (;;) {
            Chunk c;
            {
                std::unique_lock lock(mutex_);
                ready_.wait(lock, [this] { return !queue_.empty(); });
                c = std::move(queue_.front());
                queue_.pop_front();
            }
            std::this_thread::sleep_until(c.due);
            if (c.bytes.empty()) {
                ::shutdown(to_, SHUT_WR);
                return;
            }
            for (size_t sent = 0; sent < c.bytes.size();) {
                const ssize_t n = ::write(to_, c.bytes.data() + sent, c.bytes.size() - sent);
                if (n <= 0) {
                    ::shutdown(from_, SHUT_RD);
                    return;
                }
                sent += size_t(n);
            }
        }
    }

    int from_, to_;
    Clock::duration delay_;
    std::mutex mutex_;
    std::condition_variable ready_;
    std::deque<Chunk> queue_;
};

int connectTarget(const std::string& target)
{
    const size_t colon = target.rfind(':');
    if (target.find('/') != std::string::npos || colon == std::string::npos) {
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        std::strncpy(addr.sun_path, target.c_str(), sizeof(addr.sun_path) - 1);
        const int s = ::socket(AF_UNIX, SOCK_STREAM, 0);
        if (::connect(s, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) != 0) {
            ::close(s);
            return -1;
        }
        return s;
    }
    addrinfo hints{};
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (::getaddrinfo(target.substr(0, colon).c_str(), target.substr(colon + 1).c_str(), &hints, &found) != 0)
        return -1;
    const int s = ::socket(found->ai_family, SOCK_STREAM, 0);
    const int ok = ::connect(s, found->ai_addr, found->ai_addrlen);
    ::freeaddrinfo(found);
    if (ok != 0) {
        ::close(s);
        return -1;
    }
    const int one = 1;
    ::setsockopt(s, IPPROTO_TCP, TCP_NODELAY, &one, sizeof(one));
    return s;
}

void serve(int client, std::string target, Clock::duration oneWay)
{
    const int server = connectTarget(target);
    if (server < 0) {
        std::perror("delay_proxy: cannot reach the target");
        ::close(client);
        return;
    }
    Direction up(client, server, oneWay), down(server, client, oneWay);
    std::thread upThread([&] { up.run(); });
    down.run();
    upThread.join();
    ::close(server);
    ::close(client);
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s <listen-port> <unix-socket-path|host:port> <round-trip-microseconds>\n",
                     argv[0]);
        return 2;
    }
    const int port = std::atoi(argv[1]);
    const std::string target = argv[2];
    const auto oneWay = std::chrono::microseconds(std::atol(argv[3])) / 2;
    const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
    const int one = 1;
    ::setsockopt(listener, SOL_SOCKET, SO_REUSEADDR, &one, sizeof(one));
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(uint16_t(port));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::bind(listener, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) != 0 || ::listen(listener, 64) != 0) {
        std::perror("delay_proxy: cannot listen");
        return 1;
    }
    for (;;) {
        const int client = ::accept(listener, nullptr, nullptr);
        if (client < 0) continue;
        ::setsockopt(client, IPPROTO_TCP, TCP_NODELAY, &one, sizeof(one));
        std::thread(serve, client, target, oneWay).detach();
    }
}
