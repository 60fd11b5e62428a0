#include "platform/db/OpenDatasets.h"

#include "platform/db/Dataset.h"
#include "platform/db/Errors.h"

#include <QList>
#include <QMutex>
#include <QPointer>
#include <QThread>
#include <optional>

namespace plexon::db::openDatasets {

namespace {

struct Entry {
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

void reopenOn(const QString& alias)
{
    QList<QPointer<Dataset>> following;
    {
        const QMutexLocker lock(&mutex);
        for (const Entry& e : entries())
            if (e.thread == QThread::currentThread() && e.source.compare(alias, Qt::CaseInsensitive) == 0)
                following << e.dataset;
    }
    std::optional<DbError> failure;
    for (const QPointer<Dataset>& d : following) {
        if (!d || !d->active()) continue;
        d->close();
        try {
            d->open();
        } catch (const DbError& e) {
            if (!failure) failure = e;
        }
    }
    if (failure) throw *failure;
}

}  // namespace plexon::db::openDatasets
