/*
 * Serves now(), today() and time() from one process-wide optional instant guarded by a mutex: once
 * a test fixes it, every read returns it, changed only by the advance calls or reset; otherwise
 * the system clock is read.
 */
#include "platform/os/Clock.h"

#include <QMutex>
#include <optional>

namespace plexon::os {

namespace {

QMutex& mutex()
{
    static QMutex m;
    return m;
}

std::optional<QDateTime>& fixed()
{
    static std::optional<QDateTime> at;
    return at;
}

}  // namespace

QDateTime Clock::now()
{
    QMutexLocker lock(&mutex());
    return fixed() ? *fixed() : QDateTime::currentDateTime();
}

QDate Clock::today()
{
    return now().date();
}
QTime Clock::time()
{
    return now().time();
}

void keepLocalTimeRulesLoaded()
{
    if (!qEnvironmentVariableIsSet("TZ")) qputenv("TZ", ":/etc/localtime");
}

void Clock::setFixed(const QDateTime& at)
{
    QMutexLocker lock(&mutex());
    fixed() = at;
}

void Clock::advanceSecs(qint64 seconds)
{
    QMutexLocker lock(&mutex());
    // A clock that is not fixed is left alone, so advancing it outside a test has no effect.
    if (fixed()) fixed() = fixed()->addSecs(seconds);
}

void Clock::advanceDays(qint64 days)
{
    QMutexLocker lock(&mutex());
    if (fixed()) fixed() = fixed()->addDays(days);
}

void Clock::reset()
{
    QMutexLocker lock(&mutex());
    fixed().reset();
}

bool Clock::isFixed()
{
    QMutexLocker lock(&mutex());
    return fixed().has_value();
}

}  // namespace plexon::os
