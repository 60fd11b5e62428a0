#pragma once
// A go-between for a database server's local socket that passes the start-up of every connection
// (up to the server's first "ready for a query") and then stops answering: what the client sends
// afterwards is taken and never passed on. It stands for a server or network that hangs right
// after accepting a connection.
#include <QString>
#include <atomic>
#include <thread>
#include <vector>

namespace plexon::test {

class StallingProxy {
public:
    // Listens in `folder` under the socket name of `port`, passing on to the server's socket
    // folder `serverFolder`.
    StallingProxy(const QString& folder, const QString& serverFolder, int port);
    ~StallingProxy();
    StallingProxy(const StallingProxy&) = delete;
    StallingProxy& operator=(const StallingProxy&) = delete;

private:
    void listen();
    void serve(int client);

    QString target_;
    int listener_ = -1;
    std::atomic<bool> stop_{false};
    std::thread listening_;
    std::vector<std::thread> connections_;
};

}  // namespace plexon::test
