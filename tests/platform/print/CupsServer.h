#pragma once
// A private CUPS scheduler for one test: its own configuration, spool and socket in a
// temporary folder, reached by this process and its children through CUPS_SERVER. Queues
// send what they print to a TCP listener of the test on the loopback address, so that the
// test reads every job's bytes. Starting a scheduler needs root and the cups-daemon package;
// without them available() is false (and a test in CI fails instead of skipping).
#include "support/TempDir.h"

#include <QByteArray>
#include <QList>
#include <QProcess>
#include <QString>
#include <QTcpServer>
#include <memory>

namespace plexon::test {

// Collects what each connection to it sends: one entry per print job.
class JobSink : public QObject {
    Q_OBJECT
public:
    JobSink();
    quint16 port() const { return server_.serverPort(); }
    // Waits, processing events, until `count` jobs have arrived whole; false on timeout.
    bool waitForJobs(int count, int timeoutMs = 60000);
    const QList<QByteArray>& jobs() const { return done_; }

private:
    QTcpServer server_;
    QList<QByteArray> done_;
};

class CupsServer {
public:
    CupsServer();
    ~CupsServer();
    CupsServer(const CupsServer&) = delete;
    CupsServer& operator=(const CupsServer&) = delete;

    bool available() const { return running_; }
    const QString& whyNot() const { return whyNot_; }

    // A queue taking raw bytes to the sink.
    bool addRawQueue(const QString& name, const JobSink& sink);
    // A PDF printer queue (the generic PDF driver) whose PDF documents go to the sink.
    bool addPdfQueue(const QString& name, const JobSink& sink);
    bool setDefault(const QString& name);

private:
    bool lpadmin(const QStringList& args);

    TempDir dir_;
    QProcess cupsd_;
    QByteArray previousServer_;
    bool running_ = false;
    QString whyNot_;
};

// A machine without any printer for the lifetime of the object: the CUPS client of this
// process and its children looks for a scheduler on a socket where none listens.
class NoCupsScheduler {
public:
    NoCupsScheduler();
    ~NoCupsScheduler();
    NoCupsScheduler(const NoCupsScheduler&) = delete;
    NoCupsScheduler& operator=(const NoCupsScheduler&) = delete;

private:
    TempDir dir_;
    QByteArray previousServer_;
};

}  // namespace plexon::test

// Skips the test when no scheduler could be started, except in CI, where it fails.
#define PLEXON_REQUIRE_CUPS(server)                                                                           \
    do {                                                                                                      \
        if (!(server).available()) {                                                                          \
            if (qEnvironmentVariable("CI") == QLatin1String("true")) FAIL() << qPrintable((server).whyNot()); \
            GTEST_SKIP() << qPrintable((server).whyNot());                                                    \
        }                                                                                                     \
    } while (0)
