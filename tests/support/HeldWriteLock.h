#pragma once
// Another workstation's write under way on a data folder of the embedded engine: a connection of
// its own holds the folder's write lock from construction to destruction.
#include <QString>

namespace plexon::test {

class HeldWriteLock {
public:
    explicit HeldWriteLock(const QString& aliasOrFolder);
    ~HeldWriteLock();
    HeldWriteLock(const HeldWriteLock&) = delete;
    HeldWriteLock& operator=(const HeldWriteLock&) = delete;

private:
    QString connection_;
};

}  // namespace plexon::test
