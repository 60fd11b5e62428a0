#pragma once
// Another workstation's write under way on a data folder of the embedded engine: a connection of
// its own, on a thread of its own, holds the folder's write lock from construction until
// destruction, or for a given time only (a short write of another workstation, which ends while
// this one waits for it).
#include <QString>

#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

namespace plexon::test {

class HeldWriteLock {
public:
    explicit HeldWriteLock(const QString& aliasOrFolder, std::optional<int> releaseAfterMs = std::nullopt);
    ~HeldWriteLock();
    HeldWriteLock(const HeldWriteLock&) = delete;
    HeldWriteLock& operator=(const HeldWriteLock&) = delete;

private:
    void hold(const QString& file, std::optional<int> releaseAfterMs);

    std::mutex mutex_;
    std::condition_variable changed_;
    bool taken_ = false, failed_ = false, release_ = false;
    QString error_;
    std::thread holder_;
};

}  // namespace plexon::test
