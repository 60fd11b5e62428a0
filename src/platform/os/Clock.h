#pragma once
// The clock everything reads today's date and the time from. Production reads the system
// clock; a test fixes it (and moves it on) so that dates in rows and texts are known.
#include <QDate>
#include <QDateTime>
#include <QTime>

namespace plexon::os {

class Clock {
public:
    static QDateTime now();
    static QDate today();
    static QTime time();

    // From now on the clock reads `at` until moved on or reset.
    static void setFixed(const QDateTime& at);
    // Moves a fixed clock on (no effect on the system clock).
    static void advanceSecs(qint64 seconds);
    static void advanceDays(qint64 days);
    static void reset();  // back to the system clock
    static bool isFixed();
};

// Keeps the C library's rules of the local time zone loaded for the process. With TZ unset,
// glibc looks up the status of /etc/localtime at every conversion of a wall-clock date and time
// to an instant (each QDateTime made in local time: two system calls); TZ naming that same file
// reads the same rules once. A TZ already set is left as it is. Call it while the process has
// one thread (the engine does, as the program loads).
void keepLocalTimeRulesLoaded();

// Fixes the clock for the lifetime of the object, then returns to the system clock.
class ScopedFixedClock {
public:
    explicit ScopedFixedClock(const QDateTime& at) { Clock::setFixed(at); }
    ~ScopedFixedClock() { Clock::reset(); }
    ScopedFixedClock(const ScopedFixedClock&) = delete;
    ScopedFixedClock& operator=(const ScopedFixedClock&) = delete;
};

}  // namespace plexon::os
