#pragma once
// Record locks shared by every process on a data folder: an operating-system byte-range lock
// (open file description lock) on the folder's database file, one byte per table and key, far
// above the bytes the database engine locks itself. The lock goes with its holder: at release,
// or when the process dies, so a crashed workstation never leaves a stale lock. The database
// file cannot be removed or replaced while in use without losing the data anyway, so, unlike a
// separate lock file, it cannot vanish under a held lock and let a second editor in.
#include <QString>
#include <QVariantList>
#include <memory>

namespace plexon::db {

// The database file opened once per process for its record locks. It stays open while a
// connection or a lock of this process uses the file: closing a descriptor of the file would
// drop the engine's own (process-wide) locks on it.
class LockFile {
public:
    static std::shared_ptr<LockFile> open(const QString& path);
    ~LockFile();
    LockFile(const LockFile&) = delete;
    LockFile& operator=(const LockFile&) = delete;
    const QString& path() const { return path_; }

private:
    friend class RecordLock;
    LockFile(const QString& path, int fd) : path_(path), fd_(fd) {}
    bool stillAtPath() const;
    QString path_;
    int fd_ = -1;
};

class RecordLock {
public:
    RecordLock() = default;
    ~RecordLock() { release(); }
    RecordLock(RecordLock&& other) noexcept;
    RecordLock& operator=(RecordLock&& other) noexcept;
    RecordLock(const RecordLock&) = delete;
    RecordLock& operator=(const RecordLock&) = delete;

    // Takes the lock of (table, key); throws DbError "Record locked by another user." when
    // another holder (another process or another cursor) has it.
    static RecordLock acquire(const std::shared_ptr<LockFile>& file, const QString& table, const QVariantList& key);

    bool held() const { return file_ != nullptr; }
    void release();

private:
    std::shared_ptr<LockFile> file_;
    qint64 offset_ = 0;
};

}  // namespace plexon::db
