#include "platform/db/RecordLock.h"

#include "platform/db/Errors.h"

#include <fcntl.h>
#include <unistd.h>
#include <QDate>
#include <QDateTime>
#include <cerrno>
#include <cstring>

namespace plexon::db {

namespace {

// Byte offset of a record: a 64-bit FNV-1a hash of the table and key, kept below 2^40.
off_t lockOffset(const QString& table, const QVariantList& key)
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
    return static_cast<off_t>(h >> 24);
}

}  // namespace

RecordLock& RecordLock::operator=(RecordLock&& other) noexcept
{
    if (this != &other) {
        release();
        fd_ = other.fd_;
        other.fd_ = -1;
    }
    return *this;
}

RecordLock RecordLock::acquire(const QString& lockFile, const QString& table, const QVariantList& key)
{
    int fd = ::open(lockFile.toLocal8Bit().constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0)
        throw DbError(
            QStringLiteral("Cannot open lock file %1: %2").arg(lockFile, QString::fromLocal8Bit(strerror(errno))));
    struct flock fl;
    std::memset(&fl, 0, sizeof fl);
    fl.l_type = F_WRLCK;
    fl.l_whence = SEEK_SET;
    fl.l_start = lockOffset(table, key);
    fl.l_len = 1;
    if (fcntl(fd, F_OFD_SETLK, &fl) != 0) {
        int err = errno;
        ::close(fd);
        if (err == EAGAIN || err == EACCES) throw DbError::recordLocked();
        throw DbError(QStringLiteral("Cannot lock record: %1").arg(QString::fromLocal8Bit(strerror(err))));
    }
    return RecordLock(fd);
}

void RecordLock::release()
{
    if (fd_ >= 0) {
        ::close(fd_);  // closing the description drops its locks
        fd_ = -1;
    }
}

}  // namespace plexon::db
