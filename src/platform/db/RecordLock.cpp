#include "platform/db/RecordLock.h"

#include "platform/db/Errors.h"
#include "platform/db/Log.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QDate>
#include <QHash>
#include <algorithm>
#include <charconv>
#include <cerrno>
#include <cstring>
#include <vector>

namespace plexon::db {

namespace {

// A 64-bit FNV-1a hash of a record's text: the table and each part of the key, each part with
// its length before it, so that no two tables and keys read the same whatever bytes their parts
// hold, and a null apart from every text. The text is hashed as it is made, not kept.
class RecordText {
public:
    void part(const char* bytes, qsizetype size)
    {
        char digits[24];
        const auto end = std::to_chars(digits, digits + sizeof digits, size).ptr;
        add(digits, end - digits);
        add(":", 1);
        add(bytes, size);
    }
    void part(const QByteArray& bytes) { part(bytes.constData(), bytes.size()); }
    void part(const QVariant& v)
    {
        if (v.isNull()) {
            add("N", 1);
            return;
        }
        char digits[24];
        switch (v.typeId()) {
        case QMetaType::Int:
        case QMetaType::LongLong:
            part(digits, std::to_chars(digits, digits + sizeof digits, v.toLongLong()).ptr - digits);
            return;
        case QMetaType::UInt:
        case QMetaType::ULongLong:
            part(digits, std::to_chars(digits, digits + sizeof digits, v.toULongLong()).ptr - digits);
            return;
        case QMetaType::QDate:
            part(v.toDate().toString(Qt::ISODate).toUtf8());
            return;
        default:
            part(v.toString().toUtf8());
        }
    }
    quint64 hash() const { return h_; }

private:
    void add(const char* bytes, qsizetype size)
    {
        for (qsizetype i = 0; i < size; ++i) {
            h_ ^= static_cast<unsigned char>(bytes[i]);
            h_ *= 1099511628211ULL;
        }
    }
    quint64 h_ = 1469598103934665603ULL;
};

quint64 recordHash(const QString& table, const QVariantList& key)
{
    RecordText text;
    text.part(table.toUpper().toUtf8());
    for (const QVariant& v : key) text.part(v);
    return text.hash();
}

// Record bytes start at 2^31, clear of the bytes SQLite locks (2^30 and the 510 after it), and
// take 62 bits of the hash: as many as a file offset holds above that start, so that two records
// share a byte only as rarely as their hashes meet.
constexpr qint64 kFirstRecordByte = qint64(1) << 31;
qint64 lockOffset(quint64 record)
{
    return kFirstRecordByte + qint64(record >> 2);
}

QString systemError(int err)
{
    return QString::fromLocal8Bit(strerror(err));
}

// Past the last record byte.
constexpr qint64 kRecordBytesEnd = kFirstRecordByte + (qint64(1) << 62);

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

// Adds to `taken` the ranges of bytes in [from, to) that another open file of the database has
// locked. The system names one conflicting lock per question, not the lowest: the bytes on each
// side of it are asked again.
void lockedRanges(int fd, qint64 from, qint64 to, std::vector<std::pair<qint64, qint64>>& taken)
{
    if (from >= to) return;
    struct flock fl;
    std::memset(&fl, 0, sizeof fl);
    fl.l_type = F_WRLCK;
    fl.l_whence = SEEK_SET;
    fl.l_start = from;
    fl.l_len = to - from;
    if (fcntl(fd, F_OFD_GETLK, &fl) != 0)
        throw DbError(withDetail(QStringLiteral("Não foi possível ler quem está alterando os registros. Verifique o "
                                                "acesso à pasta de dados e tente de novo."),
                                 systemError(errno)),
                      DbError::Kind::Io);
    if (fl.l_type == F_UNLCK) return;
    const qint64 start = std::max<qint64>(fl.l_start, from);
    const qint64 end = fl.l_len == 0 ? to : std::min<qint64>(fl.l_start + fl.l_len, to);
    taken.emplace_back(start, end);
    lockedRanges(fd, from, start, taken);
    lockedRanges(fd, end, to, taken);
}

// The process's open lock files: one descriptor per file holds all of its record locks.
std::mutex& filesMutex()
{
    static std::mutex m;
    return m;
}
QHash<QString, std::weak_ptr<LockFile>>& openFiles()
{
    static QHash<QString, std::weak_ptr<LockFile>> files;
    return files;
}

}  // namespace

std::shared_ptr<LockFile> LockFile::open(const QString& path)
{
    std::lock_guard guard(filesMutex());
    if (auto existing = openFiles().value(path).lock(); existing && existing->stillAtPath()) return existing;
    const QByteArray name = path.toLocal8Bit();
    // A file this user may only read (its rights, a read-only disk, a file marked unchangeable)
    // is read with its records unlocked: a write is refused by the engine with its own message.
    int fd = ::open(name.constData(), O_RDWR | O_CLOEXEC);
    if (fd < 0 && (errno == EACCES || errno == EROFS || errno == EPERM))
        fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        throw DbError(withDetail(QStringLiteral("Não foi possível abrir o arquivo de dados para marcar os registros em "
                                                "alteração. Verifique o acesso à pasta de dados e tente de novo."),
                                 path + QStringLiteral(": ") + systemError(errno)),
                      DbError::Kind::Io);
    std::shared_ptr<LockFile> file(new LockFile(path, fd));
    openFiles().insert(path, file);
    return file;
}

LockFile::~LockFile()
{
    ::close(fd_);
}

bool LockFile::stillAtPath() const
{
    struct stat opened, current;
    return fstat(fd_, &opened) == 0 && stat(path_.toLocal8Bit().constData(), &current) == 0 &&
           opened.st_dev == current.st_dev && opened.st_ino == current.st_ino;
}

std::shared_ptr<RecordLocks> LockFile::take(quint64 record)
{
    return take(record, 0);
}

std::shared_ptr<RecordLocks> LockFile::take(quint64 record, int attempt)
{
    const qint64 offset = lockOffset(record);
    if (!setLock(fd_, F_WRLCK, offset)) {
        const int err = errno;
        if (err == EAGAIN || err == EACCES) throw DbError::recordLocked();
        if (err == EBADF)  // a file this user may only read
            throw DbError(withDetail(QStringLiteral("O arquivo de dados não pode ser gravado por este usuário, e nada "
                                                    "foi alterado. Verifique as permissões da pasta dos dados e repita "
                                                    "a operação."),
                                     systemError(err)),
                          DbError::Kind::ReadOnly);
        throw DbError(withDetail(QStringLiteral("Não foi possível reservar o registro para a alteração, e nada foi "
                                                "alterado. Verifique se a pasta dos dados está acessível e tente de "
                                                "novo."),
                                 systemError(err)),
                      DbError::Kind::Io);
    }
    // The lock holds only on the file that is at the path now: one put there meanwhile is
    // locked again through a fresh descriptor.
    if (stillAtPath()) return shared_from_this();
    setLock(fd_, F_UNLCK, offset);
    if (attempt >= 3)
        throw DbError(withDetail(QStringLiteral("O arquivo de dados foi substituído várias vezes enquanto o registro "
                                                "era reservado, e nada foi alterado. Verifique se algum programa está "
                                                "copiando dados para a pasta e tente de novo."),
                                 path_),
                      DbError::Kind::Io);
    qCWarning(lcDb) << path_ << "was replaced while open; locking the record on the new file";
    std::shared_ptr<LockFile> fresh = open(path_);
    if (fresh.get() == this) return shared_from_this();
    std::lock_guard guard(fresh->RecordLocks::mutex_);  // the new file's own holders are asked first
    if (fresh->held_.contains(record)) throw DbError::recordLocked();
    return fresh->take(record, attempt + 1);
}

void LockFile::drop(quint64 record) noexcept
{
    setLock(fd_, F_UNLCK, lockOffset(record));
}

QSet<quint64> LockFile::heldByOthers(const QSet<quint64>& records)
{
    if (records.isEmpty()) return {};
    if (!stillAtPath()) {
        std::shared_ptr<LockFile> fresh = open(path_);
        if (fresh.get() != this) {
            std::lock_guard guard(fresh->RecordLocks::mutex_);
            QSet<quint64> held = fresh->heldByOthers(records);
            for (quint64 record : records)
                if (fresh->held_.contains(record)) held.insert(record);
            return held;
        }
    }
    std::vector<std::pair<qint64, qint64>> taken;
    lockedRanges(fd_, kFirstRecordByte, kRecordBytesEnd, taken);
    QSet<quint64> held;
    if (taken.empty()) return held;
    for (quint64 record : records) {
        const qint64 offset = lockOffset(record);
        for (const auto& [start, end] : taken)
            if (offset >= start && offset < end) {
                held.insert(record);
                break;
            }
    }
    return held;
}

QSet<quint64> RecordLocks::heldElsewhere(const QSet<quint64>& records)
{
    std::lock_guard guard(mutex_);
    QSet<quint64> held = heldByOthers(records);
    for (quint64 record : records)
        if (held_.contains(record)) held.insert(record);
    return held;
}

RecordLock::RecordLock(RecordLock&& other) noexcept : space_(std::move(other.space_)), record_(other.record_)
{
    other.space_.reset();
}

RecordLock& RecordLock::operator=(RecordLock&& other) noexcept
{
    if (this != &other) {
        release();
        space_ = std::move(other.space_);
        record_ = other.record_;
        other.space_.reset();
    }
    return *this;
}

RecordLock RecordLock::acquire(const std::shared_ptr<RecordLocks>& space, const QString& table, const QVariantList& key)
{
    const quint64 record = recordHash(table, key);
    std::shared_ptr<RecordLocks> holder;
    {
        std::lock_guard guard(space->mutex_);
        if (space->held_.contains(record)) throw DbError::recordLocked();
        holder = space->take(record);
        if (holder == space) space->held_.insert(record, space->session());
    }
    if (holder != space) {
        std::lock_guard guard(holder->mutex_);
        holder->held_.insert(record, holder->session());
    }
    RecordLock lock;
    lock.space_ = std::move(holder);
    lock.record_ = record;
    return lock;
}

quint64 RecordLock::recordOf(const QString& table, const QVariantList& key)
{
    return recordHash(table, key);
}

bool RecordLock::renew()
{
    if (!space_) return false;
    std::lock_guard guard(space_->mutex_);
    return space_->renew(record_);
}

bool RecordLocks::renew(quint64 record)
{
    if (!held_.contains(record) || held_.value(record) == session()) return false;
    take(record);
    held_.insert(record, session());  // taken on the session that answered
    return true;
}

void RecordLock::release()
{
    if (!space_) return;
    {
        std::lock_guard guard(space_->mutex_);
        // A lock of an earlier session went with it; the session now may not drop it.
        if (space_->held_.value(record_) == space_->session()) space_->drop(record_);
        space_->held_.remove(record_);
        space_->forget(record_);
    }
    space_.reset();
}

}  // namespace plexon::db
