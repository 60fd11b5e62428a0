#include "platform/db/RecordLock.h"

#include "platform/db/Errors.h"
#include "platform/db/Log.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QDate>
#include <QHash>
#include <QSet>
#include <cerrno>
#include <cstring>
#include <mutex>

namespace plexon::db {

namespace {

// Record bytes start at 2^31, clear of the bytes SQLite locks (2^30 and the 510 after it).
constexpr qint64 kFirstRecordByte = qint64(1) << 31;

// Byte offset of a record: a 64-bit FNV-1a hash of the table and key, kept below 2^40.
qint64 lockOffset(const QString& table, const QVariantList& key)
{
    QByteArray text = table.toUpper().toUtf8();
    for (const QVariant& v : key) {
        text.append('\x1f');
        if (v.typeId() == QMetaType::QDate)
            text.append(v.toDate().toString(Qt::ISODate).toUtf8());
        else
            text.append(v.toString().toUtf8());
    }
    quint64 h = 1469598103934665603ULL;
    for (char c : text) {
        h ^= static_cast<unsigned char>(c);
        h *= 1099511628211ULL;
    }
    return kFirstRecordByte + qint64(h >> 24);
}

QString systemError(int err)
{
    return QString::fromLocal8Bit(strerror(err));
}

// The process's open lock files and the record bytes it holds in each: one descriptor holds
// all of them, so a second cursor of this process is refused here rather than by the system.
struct Registry {
    std::recursive_mutex mutex;
    QHash<QString, std::weak_ptr<LockFile>> files;
    QHash<const LockFile*, QSet<qint64>> held;
};
Registry& registry()
{
    static Registry r;
    return r;
}

bool setLock(int fd, short type, qint64 offset)
{
    struct flock fl;
    std::memset(&fl, 0, sizeof fl);
    fl.l_type = type;
    fl.l_whence = SEEK_SET;
    fl.l_start = offset;
    fl.l_len = 1;
    return fcntl(fd, F_OFD_SETLK, &fl) == 0;
}

}  // namespace

std::shared_ptr<LockFile> LockFile::open(const QString& path)
{
    Registry& r = registry();
    std::lock_guard guard(r.mutex);
    if (auto existing = r.files.value(path).lock(); existing && existing->stillAtPath()) return existing;
    const QByteArray name = path.toLocal8Bit();
    int fd = ::open(name.constData(), O_RDWR | O_CLOEXEC);
    if (fd < 0 && (errno == EACCES || errno == EROFS)) fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        throw DbError(QStringLiteral("Cannot open %1 for record locks: %2").arg(path, systemError(errno)),
                      DbError::Kind::Io);
    std::shared_ptr<LockFile> file(new LockFile(path, fd));
    r.files.insert(path, file);
    return file;
}

LockFile::~LockFile()
{
    Registry& r = registry();
    std::lock_guard guard(r.mutex);
    r.held.remove(this);
    ::close(fd_);
}

bool LockFile::stillAtPath() const
{
    struct stat opened, current;
    return fstat(fd_, &opened) == 0 && stat(path_.toLocal8Bit().constData(), &current) == 0 &&
           opened.st_dev == current.st_dev && opened.st_ino == current.st_ino;
}

RecordLock::RecordLock(RecordLock&& other) noexcept : file_(std::move(other.file_)), offset_(other.offset_)
{
    other.file_.reset();
}

RecordLock& RecordLock::operator=(RecordLock&& other) noexcept
{
    if (this != &other) {
        release();
        file_ = std::move(other.file_);
        offset_ = other.offset_;
        other.file_.reset();
    }
    return *this;
}

RecordLock RecordLock::acquire(const std::shared_ptr<LockFile>& file, const QString& table, const QVariantList& key)
{
    const qint64 offset = lockOffset(table, key);
    Registry& r = registry();
    std::shared_ptr<LockFile> target = file;
    for (int attempt = 0;; ++attempt) {
        {
            std::lock_guard guard(r.mutex);
            QSet<qint64>& mine = r.held[target.get()];
            if (mine.contains(offset)) throw DbError::recordLocked();
            if (!setLock(target->fd_, F_WRLCK, offset)) {
                const int err = errno;
                if (err == EAGAIN || err == EACCES) throw DbError::recordLocked();
                throw DbError(QStringLiteral("Cannot lock record: %1").arg(systemError(err)),
                              err == EBADF ? DbError::Kind::ReadOnly : DbError::Kind::Io);
            }
            // The lock holds only on the file that is at the path now: one put there meanwhile
            // is locked again through a fresh descriptor.
            if (target->stillAtPath()) {
                mine.insert(offset);
                RecordLock lock;
                lock.file_ = target;
                lock.offset_ = offset;
                return lock;
            }
            setLock(target->fd_, F_UNLCK, offset);
        }
        if (attempt >= 3)
            throw DbError(QStringLiteral("%1 keeps changing; the record cannot be locked").arg(file->path()),
                          DbError::Kind::Io);
        qCWarning(lcDb) << file->path() << "was replaced while open; locking the record on the new file";
        target = LockFile::open(file->path());
    }
}

void RecordLock::release()
{
    if (!file_) return;
    {
        Registry& r = registry();
        std::lock_guard guard(r.mutex);
        setLock(file_->fd_, F_UNLCK, offset_);
        r.held[file_.get()].remove(offset_);
    }
    file_.reset();
}

}  // namespace plexon::db
