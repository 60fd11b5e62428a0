#pragma once
// A database server of one test's own, started by the suite's script in a temporary folder, so
// that the test can restart or freeze it without disturbing the tests that run beside it. While
// it lives, the program's settings point at it, in the layout of this run's server and with a
// short statement limit. Or the suite's server with a short statement limit of the test's own.
#include "support/DatabaseServer.h"
#include "support/TempDir.h"

#include <QByteArray>
#include <QStringList>
#include <optional>

namespace plexon::test {

class OwnServer {
public:
    explicit OwnServer(int statementTimeoutSeconds = 2);
    ~OwnServer();  // closes the connections, stops the server, points the settings back
    OwnServer(const OwnServer&) = delete;
    OwnServer& operator=(const OwnServer&) = delete;

    // Restarts it in a shutdown mode of the server ("fast" or "immediate").
    void restart(const QString& mode);
    // Stops every process of the server (SIGSTOP), and resumes them.
    void freeze();
    void thaw();
    bool frozen() const { return frozen_; }

private:
    void script(const QStringList& args);

    TempDir state_;
    QByteArray previous_;
    bool frozen_ = false;
};

// Listed as a fixture's first base: on a run against the server, the test gets a server of its
// own before the fixture writes its rows, and stops it after the fixture is gone. Elsewhere
// `server` stays empty.
class OwnServerFirst {
protected:
    OwnServerFirst()
    {
        if (onDatabaseServer()) server.emplace();
    }
    std::optional<OwnServer> server;
};

// Listed as a fixture's first base: on a run against the server, the program's settings give a
// statement `kStatementLimitSeconds` (so a wait for another workstation's write lock lasts 2
// seconds and a session idle inside a unit of work is ended after 3) for as long as the test
// lives, on the suite's server; the workers it starts inherit them. Elsewhere it does nothing.
class ShortStatementLimitFirst {
protected:
    static constexpr int kStatementLimitSeconds = 4;
    ShortStatementLimitFirst();
    ~ShortStatementLimitFirst();
    ShortStatementLimitFirst(const ShortStatementLimitFirst&) = delete;
    ShortStatementLimitFirst& operator=(const ShortStatementLimitFirst&) = delete;

private:
    TempDir dir_;
    QByteArray previous_;
};

}  // namespace plexon::test
