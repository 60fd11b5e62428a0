#pragma once
// One running program per user and installation. The first process holds a lock file and
// listens on a local socket; a later start finds the lock taken and asks the running process to
// come forward through the socket. When the running process answers that it is ending (or no
// longer listens), the later start waits for it to end and becomes the first itself.
#include <QObject>
#include <QString>
#include <functional>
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
    // holder until destroyed. False when another one runs and has been asked to come forward
    // (activationRequested). A lock or socket left by a process that died does not count; a
    // first process that is ending is waited for (up to kWaitForEndingMs), then this one is first.
    bool start(const QString& key);

    // What the first process does when a later start asks it forward: true when it brought a
    // window forward, false when it is ending and the later start should wait and take over.
    // Without a handler the answer is true. The server stops answering once the application
    // is about to quit.
    void setActivationHandler(std::function<bool()> bringForward) { handler_ = std::move(bringForward); }

    static constexpr int kWaitForEndingMs = 20000;
    bool isPrimary() const { return server_ != nullptr; }
    // After a refused start: the first process was ending and had not ended within
    // kWaitForEndingMs (rather than coming forward).
    bool firstStillEnding() const { return firstStillEnding_; }
    // After a refused start: the first process answered that it came forward (otherwise it was
    // busy, and comes forward once it reads the request).
    bool firstCameForward() const { return firstCameForward_; }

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
    std::function<bool()> handler_;
    bool firstStillEnding_ = false;
    bool firstCameForward_ = false;
};

}  // namespace plexon::os
