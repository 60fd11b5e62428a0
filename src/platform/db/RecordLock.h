#pragma once
// Record locks shared by every program on a data folder, one per table and key, that go with
// their holder: at release, or when the program dies, so a crashed workstation never leaves a
// stale lock. Each engine gives its own space of locks (Engine::recordLocks): byte-range locks on
// the database file for the embedded engine, session locks on the server's connection for a
// database server. Within one process, a second holder (another cursor) is refused here.
#include <QHash>
#include <QString>
#include <QVariantList>
#include <memory>
#include <mutex>

namespace plexon::db {

class RecordLocks {
public:
    virtual ~RecordLocks() = default;

    // Of `records` (RecordLock::recordOf), those another holder has now: another program or
    // another cursor of this one. One look for them all, so a long run can leave held rows
    // alone without taking each lock in turn.
    QSet<quint64> heldElsewhere(const QSet<quint64>& records);

protected:
    friend class RecordLock;
    // Takes the lock of a record (a 64-bit hash of table and key) for this process; throws
    // DbError "Record locked by another user." when another program holds it. Returns the
    // space that now holds the lock: this one, or one that took its place.
    virtual std::shared_ptr<RecordLocks> take(quint64 record) = 0;
    virtual void drop(quint64 record) noexcept = 0;
    // Of `records`, those other programs hold. Called with mutex_ held.
    virtual QSet<quint64> heldByOthers(const QSet<quint64>& records) = 0;
    // The session the locks are now taken in. A lock taken in an earlier one went with it (a lost
    // connection to a server) and is taken again before its record is written
    // (RecordLock::renew).
    virtual quint64 session() const { return 0; }
    // RecordLock::renew of a lock this process holds, with mutex_ held: taken again when it went
    // with an earlier session. True when the record is to be checked for changes made meanwhile.
    virtual bool renew(quint64 record);
    // After a lock was released or dropped, with mutex_ held: what else is kept of it goes.
    virtual void forget(quint64 /*record*/) noexcept {}

    // Taking a lock may start a new session (a reconnect) while mutex_ is held, and the new
    // session takes this process's locks again first, on the same thread.
    std::recursive_mutex mutex_;
    QHash<quint64, quint64> held_;  // by this process: record, session it was taken in
};

// The database file opened once per process for its record locks (open file description
// locks, one byte per record, far above the bytes the database engine locks itself). It stays
// open while a connection or a lock of this process uses the file: closing a descriptor of the
// file would drop the engine's own (process-wide) locks on it. The database file cannot be
// removed or replaced while in use without losing the data anyway, so, unlike a separate lock
// file, it cannot vanish under a held lock and let a second editor in.
class LockFile final : public RecordLocks, public std::enable_shared_from_this<LockFile> {
public:
    static std::shared_ptr<LockFile> open(const QString& path);
    ~LockFile() override;
    LockFile(const LockFile&) = delete;
    LockFile& operator=(const LockFile&) = delete;
    const QString& path() const { return path_; }

protected:
    std::shared_ptr<RecordLocks> take(quint64 record) override;
    void drop(quint64 record) noexcept override;
    QSet<quint64> heldByOthers(const QSet<quint64>& records) override;

private:
    LockFile(const QString& path, int fd) : path_(path), fd_(fd) {}
    bool stillAtPath() const;
    std::shared_ptr<RecordLocks> take(quint64 record, int attempt);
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
    static RecordLock acquire(const std::shared_ptr<RecordLocks>& space, const QString& table, const QVariantList& key);

    bool held() const { return space_ != nullptr; }
    void release();
    // Takes the lock again where the others see it when it went with a lost connection; true when
    // it did, so that the caller checks the record for changes made meanwhile. Throws DbError
    // "Record locked by another user." when another program took it in between, and DbError of
    // kind TakenOver when another workstation took it over while this one was cut off.
    bool renew();
    // The record a lock stands for: a hash of the table and key.
    quint64 record() const { return record_; }
    static quint64 recordOf(const QString& table, const QVariantList& key);

private:
    std::shared_ptr<RecordLocks> space_;
    quint64 record_ = 0;
};

}  // namespace plexon::db
