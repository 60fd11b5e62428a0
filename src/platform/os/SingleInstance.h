#pragma once
// One running program per user and installation. The first process holds a lock file and
// listens on a local socket; a later start finds the lock taken, asks the running process to
// come forward through the socket and is told to end.
#include <QObject>
#include <QString>
#include <memory>

class QLocalServer;
class QLockFile;

namespace plexon::os {

class SingleInstance : public QObject {
    Q_OBJECT
public:
    explicit SingleInstance(QObject* parent = nullptr);
    ~SingleInstance() override;

    // True when this process is the first for the key ("Plexon32"); it then stays the
    // holder until destroyed. False when another one runs: that one has been asked to
    // come forward (activationRequested). A lock or socket left by a process that died
    // does not count.
    bool start(const QString& key);
    bool isPrimary() const { return server_ != nullptr; }

    // Name of the lock and socket: the key, the user and the program folder, so that two
    // users or two installations on one machine do not collide.
    static QString instanceName(const QString& key);

signals:
    // A later start asked this (first) process to bring its window forward.
    void activationRequested();

private:
    void acceptConnections();

    std::unique_ptr<QLockFile> lock_;
    QLocalServer* server_ = nullptr;
};

}  // namespace plexon::os
