#pragma once
// Record locks shared by every process on a data folder: an operating-system byte-range
// lock (open file description lock) on a lock file beside the database, one byte per
// table and key. The lock goes with its holder: at release, or when the process dies, so
// a crashed workstation never leaves a stale lock.
#include <QString>
#include <QVariantList>

namespace plexon::db {

class RecordLock {
public:
    RecordLock() = default;
    ~RecordLock() { release(); }
    RecordLock(RecordLock&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
    RecordLock& operator=(RecordLock&& other) noexcept;
    RecordLock(const RecordLock&) = delete;
    RecordLock& operator=(const RecordLock&) = delete;

    // Takes the lock of (table, key) in lockFile; throws DbError "Record locked by another
    // user." when another holder (another process or another cursor) has it.
    static RecordLock acquire(const QString& lockFile, const QString& table, const QVariantList& key);

    bool held() const { return fd_ >= 0; }
    void release();

private:
    explicit RecordLock(int fd) : fd_(fd) {}
    int fd_ = -1;
};

}  // namespace plexon::db
