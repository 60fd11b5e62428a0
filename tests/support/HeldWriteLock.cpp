/*
 * Holds an SQLite write lock on a folder's database file from a thread of its own. The constructor
 * starts the holder thread and blocks until that thread reports that the lock was taken or that
 * taking it failed. The thread and the constructor or destructor share `taken_`, `failed_`,
 * `release_` and `error_` under `mutex_`, and signal changes through `changed_`. With a release
 * time, the holder gives the lock up after that time even while the object still lives.
 */
#include "support/HeldWriteLock.h"

#include "platform/db/Database.h"
#include "platform/db/SqliteEngine.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>
#include <chrono>
#include <stdexcept>

namespace plexon::test {

HeldWriteLock::HeldWriteLock(const QString& aliasOrFolder, std::optional<int> releaseAfterMs)
{
    const QString file = db::SqliteEngine::fileOf(db::Database::at(aliasOrFolder).folder());
    holder_ = std::thread([this, file, releaseAfterMs] { hold(file, releaseAfterMs); });
    std::unique_lock lock(mutex_);
    // Without this wait the constructor could return before the lock is held, and the test would
    // race the holder.
    changed_.wait(lock, [this] { return taken_ || failed_; });
    if (failed_) {
        lock.unlock();
        // The thread is joined before throwing: a joinable `std::thread` destroyed during the
        // unwind would call `std::terminate`.
        holder_.join();
        throw std::runtime_error("the write lock could not be taken: " + error_.toStdString());
    }
}

HeldWriteLock::~HeldWriteLock()
{
    {
        std::lock_guard lock(mutex_);
        // Set under the mutex so the holder's wait predicate cannot miss it between checking and
        // sleeping.
        release_ = true;
    }
    changed_.notify_all();
    holder_.join();
}

void HeldWriteLock::hold(const QString& file, std::optional<int> releaseAfterMs)
{
    // A connection is used on the thread that made it only.
    const QString name = QStringLiteral("held-write-%1").arg(QUuid::createUuid().toString(QUuid::Id128));
    {
        QSqlDatabase c = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        c.setDatabaseName(file);
        // BEGIN IMMEDIATE takes the write lock when the transaction starts rather than at its
        // first write, so the lock is held with nothing written.
        const bool ok = c.open() && QSqlQuery(c).exec(QStringLiteral("BEGIN IMMEDIATE"));
        {
            std::unique_lock lock(mutex_);
            (ok ? taken_ : failed_) = true;
            if (!ok) error_ = c.lastError().text();
            changed_.notify_all();
            if (ok) {
                // Held until the end of the holder, or for the time given.
                const auto released = [this] { return release_; };
                // `wait_for` returns when the time runs out or earlier on `release_`; either way
                // ROLLBACK follows.
                if (releaseAfterMs)
                    changed_.wait_for(lock, std::chrono::milliseconds(*releaseAfterMs), released);
                else
                    changed_.wait(lock, released);
            }
        }
        if (ok) QSqlQuery(c).exec(QStringLiteral("ROLLBACK"));
        c.close();
    }
    // Called after the inner block, once `c` is gone, so no handle to the connection is left when
    // it is removed.
    QSqlDatabase::removeDatabase(name);
}

}  // namespace plexon::test
