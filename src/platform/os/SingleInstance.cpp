#include "platform/os/SingleInstance.h"

#include "platform/os/Paths.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QRegularExpression>
#include <QThread>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace plexon::os {

namespace {

const QByteArray kActivate = "activate\n";
constexpr int kConnectWindowMs = 3000;  // how long a later start tries to reach the first
constexpr int kIoTimeoutMs = 1000;

QString userId()
{
#ifdef Q_OS_UNIX
    return QString::number(::getuid());
#else
    return qEnvironmentVariable("USERNAME");
#endif
}

// Asks the running process to come forward. The first may still be between taking the lock
// and listening, so the connection is retried for a short while.
void askToComeForward(const QString& name)
{
    const QDeadlineTimer deadline(kConnectWindowMs);
    while (!deadline.hasExpired()) {
        QLocalSocket socket;
        socket.connectToServer(name);
        if (socket.waitForConnected(kIoTimeoutMs)) {
            socket.write(kActivate);
            socket.waitForBytesWritten(kIoTimeoutMs);
            socket.disconnectFromServer();
            return;
        }
        QThread::msleep(50);
    }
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
    const QString name = instanceName(key);

    // The lock decides who is first; a lock whose owner process has died is taken over.
    // Its age never makes it stale: the first process holds it for as long as it runs.
    auto lock = std::make_unique<QLockFile>(QDir::temp().filePath(name + QStringLiteral(".lock")));
    lock->setStaleLockTime(0);
    if (!lock->tryLock(0)) {
        askToComeForward(name);
        return false;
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
    return true;
}

void SingleInstance::acceptConnections()
{
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
        auto readRequest = [this, socket] {
            while (socket->canReadLine())
                if (socket->readLine() == kActivate) emit activationRequested();
        };
        connect(socket, &QLocalSocket::readyRead, this, readRequest);
        connect(socket, &QLocalSocket::disconnected, this, readRequest);
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        readRequest();  // the request may have arrived with the connection
    }
}

}  // namespace plexon::os
