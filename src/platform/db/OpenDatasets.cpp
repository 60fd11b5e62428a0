/*
 * Keeps one registry of open datasets for the whole process, guarded by a mutex. Each entry
 * records the dataset, its alias or folder, and the thread that opened it. opened and closed
 * maintain the registry and prune entries whose dataset has been destroyed. reopenOn and
 * closeAllOfThisThread first copy the calling thread's entries under the lock, then close and open
 * the datasets after the lock is released.
 */
#include "platform/db/OpenDatasets.h"

#include "platform/db/Dataset.h"
#include "platform/db/Errors.h"
#include "platform/db/Log.h"

#include <QList>
#include <QMutex>
#include <QPointer>
#include <QThread>
#include <optional>

namespace plexon::db::openDatasets {

namespace {

struct Entry {
    // A QPointer turns null when its dataset is destroyed. An entry left behind that way is
    // dropped by the next opened or closed.
    QPointer<Dataset> dataset;
    QString source;
    QThread* thread;
};

QMutex mutex;

QList<Entry>& entries()
{
    static QList<Entry> list;
    return list;
}

}  // namespace

void opened(Dataset* dataset, const QString& aliasOrFolder)
{
    const QMutexLocker lock(&mutex);
    entries().removeIf([](const Entry& e) { return e.dataset.isNull(); });
    entries().append({dataset, aliasOrFolder, QThread::currentThread()});
}

void closed(Dataset* dataset)
{
    const QMutexLocker lock(&mutex);
    entries().removeIf([dataset](const Entry& e) { return e.dataset == dataset || e.dataset.isNull(); });
}

namespace {
// A null alias selects every entry of the thread. Otherwise the source must match the alias,
// ignoring case.
QList<QPointer<Dataset>> openInThisThread(const QString& alias = {})
{
    const QMutexLocker lock(&mutex);
    QList<QPointer<Dataset>> found;
    for (const Entry& e : entries())
        if (e.thread == QThread::currentThread() &&
            (alias.isNull() || e.source.compare(alias, Qt::CaseInsensitive) == 0))
            found << e.dataset;
    return found;
}
}  // namespace

void reopenOn(const QString& alias)
{
    std::optional<DbError> failure;
    for (const QPointer<Dataset>& d : openInThisThread(alias)) {
        // Datasets destroyed or closed since the copy was taken are skipped.
        if (!d || !d->active()) continue;
        d->close();
        try {
            d->open();
        } catch (const DbError& e) {
            // Only the first failure is kept, and it is thrown after every dataset has been tried.
            if (!failure) failure = e;
        }
    }
    if (failure) throw *failure;
}

void closeAllOfThisThread()
{
    // A dataset's closing may open another (a detail its handlers read): a few rounds close those too.
    for (int round = 0; round < 10; ++round) {
        QList<QPointer<Dataset>> open = openInThisThread();
        open.removeIf([](const QPointer<Dataset>& d) { return !d || !d->active(); });
        if (open.isEmpty()) return;
        for (const QPointer<Dataset>& d : open) {
            if (!d) continue;
            try {
                d->close();
            } catch (const std::exception& e) {
                qCWarning(lcDb) << "closing" << (d ? d->objectName() : QString()) << "failed:" << e.what();
            }
        }
    }
    // Reached only when datasets were still open after ten rounds.
    qCWarning(lcDb) << "datasets kept opening others as they closed; the connections close all the same";
}

}  // namespace plexon::db::openDatasets
