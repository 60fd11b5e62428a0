#include "platform/os/SingleInstance.h"

#include "platform/os/Paths.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QRegularExpression>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace plexon::os {

namespace {

const QByteArray kActivate = "activate\n";
const QByteArray kBroughtForward = "ok\n";
const QByteArray kEnding = "ending\n";
constexpr int kIoTimeoutMs = 1000;
constexpr int kReplyTimeoutMs = 2000;
constexpr int kLockPollMs = 250;

QString userId()
{
#ifdef Q_OS_UNIX
    return QString::number(::getuid());
#else
    return qEnvironmentVariable("USERNAME");
#endif
}

enum class Answer {
    Forward,      // the first process came forward
    Queued,       // the first process is busy: the request waits in its queue, and it comes forward after
    Ending,       // the first process is ending
    Unreachable,  // nobody listens: the first is starting up or shutting down
};

// Asks the running process to come forward and reads its answer.
Answer askToComeForward(const QString& name)
{
    QLocalSocket socket;
    socket.connectToServer(name);
    if (!socket.waitForConnected(kIoTimeoutMs)) return Answer::Unreachable;
    socket.write(kActivate);
    if (!socket.waitForBytesWritten(kIoTimeoutMs)) return Answer::Unreachable;
    // A first process busy elsewhere answers later: the request waits in its queue. One that
    // closes the connection unanswered is shutting down.
    if (!socket.canReadLine() && !socket.waitForReadyRead(kReplyTimeoutMs))
        return socket.state() == QLocalSocket::ConnectedState ? Answer::Queued : Answer::Unreachable;
    return socket.readLine() == kEnding ? Answer::Ending : Answer::Forward;
}

}  // namespace

SingleInstance::SingleInstance(QObject* parent) : QObject(parent) {}

SingleInstance::~SingleInstance()
{
    if (server_) server_->close();
}

QString SingleInstance::instanceName(const QString& key)
{
    static const QRegularExpression unsafe(QStringLiteral("[^A-Za-z0-9_.-]"));
    const QByteArray folder = QDir::cleanPath(Paths::programDir()).toUtf8();
    const QString hash =
        QString::fromLatin1(QCryptographicHash::hash(folder, QCryptographicHash::Sha1).toHex().left(16));
    return QString(key).replace(unsafe, QStringLiteral("_")).left(40) + QLatin1Char('-') + userId() + QLatin1Char('-') +
           hash;
}

bool SingleInstance::start(const QString& key)
{
    if (server_) return true;
    firstStillEnding_ = false;
    firstCameForward_ = false;
    const QString name = instanceName(key);

    // The lock decides who is first; a lock whose owner process has died is taken over.
    // Its age never makes it stale: the first process holds it for as long as it runs.
    auto lock = std::make_unique<QLockFile>(QDir::temp().filePath(name + QStringLiteral(".lock")));
    lock->setStaleLockTime(0);
    if (!lock->tryLock(0)) {
        // Another process holds the lock: it comes forward, or it is ending and this start
        // waits for the lock; one that is starting or stopping does not listen yet or any more.
        const QDeadlineTimer deadline(kWaitForEndingMs);
        bool locked = false;
        while (!locked) {
            if (const Answer answer = askToComeForward(name); answer == Answer::Forward || answer == Answer::Queued) {
                firstCameForward_ = answer == Answer::Forward;
                return false;
            }
            if (deadline.hasExpired()) {
                firstStillEnding_ = true;
                return false;
            }
            locked = lock->tryLock(kLockPollMs);
        }
    }

    auto* server = new QLocalServer(this);
    server->setSocketOptions(QLocalServer::UserAccessOption);
    QLocalServer::removeServer(name);  // a socket file left by a process that died
    if (!server->listen(name)) {
        qWarning("SingleInstance: cannot listen on %s: %s", qPrintable(name), qPrintable(server->errorString()));
    }
    lock_ = std::move(lock);
    server_ = server;
    connect(server_, &QLocalServer::newConnection, this, &SingleInstance::acceptConnections);
    // From the end of the event loop on no window can come forward: a later start finds
    // nobody listening and waits for the lock.
    if (QCoreApplication::instance())
        connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, server_, &QLocalServer::close);
    return true;
}

void SingleInstance::acceptConnections()
{
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
        auto readRequest = [this, socket] {
            while (socket->canReadLine()) {
                if (socket->readLine() != kActivate) continue;
                const bool forward = !handler_ || handler_();
                emit activationRequested();
                if (socket->state() == QLocalSocket::ConnectedState) {
                    socket->write(forward ? kBroughtForward : kEnding);
                    socket->flush();
                }
            }
        };
        connect(socket, &QLocalSocket::readyRead, this, readRequest);
        connect(socket, &QLocalSocket::disconnected, this, readRequest);
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        readRequest();  // the request may have arrived with the connection
    }
}

}  // namespace plexon::os
