/*
 * Checks the program's clock. A scoped fixed clock answers today, time and now from the moment it
 * was given, and moves only when advanced. When it leaves its scope, the system clock answers
 * again, and advancing it then does nothing.
 */
#include "platform/os/Clock.h"

#include "QtPrint.h"

#include <gtest/gtest.h>

using namespace plexon::os;

namespace {

TEST(Clock, FixedClockReadsTheSetMomentAndMovesOn)
{
    ScopedFixedClock fixed(QDateTime(QDate(2024, 2, 28), QTime(23, 59, 30)));
    EXPECT_TRUE(Clock::isFixed());
    EXPECT_EQ(Clock::today(), QDate(2024, 2, 28));
    EXPECT_EQ(Clock::time(), QTime(23, 59, 30));

    Clock::advanceSecs(45);  // over midnight into the leap day
    EXPECT_EQ(Clock::now(), QDateTime(QDate(2024, 2, 29), QTime(0, 0, 15)));
    Clock::advanceDays(1);
    EXPECT_EQ(Clock::today(), QDate(2024, 3, 1));
    EXPECT_EQ(Clock::time(), QTime(0, 0, 15));
}

TEST(Clock, ResetReturnsToTheSystemClock)
{
    {
        ScopedFixedClock fixed(QDateTime(QDate(1999, 12, 31), QTime(12, 0)));
        EXPECT_EQ(Clock::today().year(), 1999);
    }
    EXPECT_FALSE(Clock::isFixed());
    Clock::advanceDays(400);  // no effect on the system clock
    EXPECT_FALSE(Clock::isFixed());
    // Allows a minute between the two reads of the system clock.
    EXPECT_LE(qAbs(Clock::now().secsTo(QDateTime::currentDateTime())), 60);
}

}  // namespace
