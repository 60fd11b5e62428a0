#pragma once
// A go-between for a database server's local socket that passes the exchanges of its connections
// up to the server's n-th "ready for a query" (counted over all of them: the first is the end of
// the first connection's start-up), or until told to stall, and then stops answering: what the
// clients send afterwards is taken and never passed on, and what the server sends is kept from
// them. It stands for a server or network that hangs at that moment.
#include <QElapsedTimer>
#include <QString>
#include <atomic>
#include <thread>
#include <vector>

namespace plexon::test {

class StallingProxy {
public:
    // Listens in `folder` under the socket name of `port`, passing on to the server's socket
    // folder `serverFolder`.
    StallingProxy(const QString& folder, const QString& serverFolder, int port, int readyAnswers = 1);
    ~StallingProxy();
    StallingProxy(const StallingProxy&) = delete;
    StallingProxy& operator=(const StallingProxy&) = delete;

    // Stalls from now on, whatever answers are left to pass.
    void stall();
    // From now on a connection the server closes stays open on the client's side (a network that
    // brings the server's last words but not yet the close); what the client sends goes nowhere.
    void keepClientsOpen();
    // How long ago the last answer was passed on and the stall began (-1 while it has not).
    qint64 msSinceStall() const;

private:
    void listen();
    void serve(int client);

    QString target_;
    int listener_ = -1;
    std::atomic<bool> stop_{false};
    std::atomic<int> readyLeft_;  // "ready for a query" answers still passed on
    std::atomic<bool> lingering_{false};
    QElapsedTimer clock_;
    std::atomic<qint64> stalledAtMs_{-1};  // by clock_
    std::thread listening_;
    std::vector<std::thread> connections_;
};

}  // namespace plexon::test
