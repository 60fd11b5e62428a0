/*
 * Checks the program's date and time text. Output is dd/MM/yyyy and hh:mm:ss, with an invalid date
 * or time as empty text. Parsing of what a user types refuses any text that is not wholly a valid
 * date or time. It fills in a missing century or year.
 */
#include "platform/os/DateText.h"

#include "QtPrint.h"
#include "platform/os/Clock.h"

#include <gtest/gtest.h>

using namespace plexon::os;

namespace {

TEST(DateText, FormatsInTheProgramsOwnFormat)
{
    EXPECT_EQ(formatDate(QDate(2024, 3, 5)), "05/03/2024");
    EXPECT_EQ(formatDate(QDate(987, 12, 31)), "31/12/0987");
    EXPECT_EQ(formatDate(QDate()), "");
    EXPECT_EQ(formatTime(QTime(7, 5, 3)), "07:05:03");
    EXPECT_EQ(formatTime(QTime(23, 59, 59)), "23:59:59");
    EXPECT_EQ(formatTime(QTime()), "");
}

TEST(DateText, ParsesDatesAsTyped)
{
    // Fixed so that the year-less case "5/3" has a known year to take.
    ScopedFixedClock clock(QDateTime(QDate(2031, 6, 15), QTime(10, 0)));
    // Two-digit years split at 50: 00 to 49 go to the 2000s and 50 to 99 to the 1900s, so "49"
    // gives 2049 and "50" gives 1950.
    const struct {
        const char* text;
        QDate date;  // invalid: refused
    } cases[] = {
        {"05/03/2024", QDate(2024, 3, 5)},
        {"5/3/2024", QDate(2024, 3, 5)},
        {" 5/03/2024 ", QDate(2024, 3, 5)},
        {"31/12/1999", QDate(1999, 12, 31)},
        {"29/02/2024", QDate(2024, 2, 29)},
        {"5/3/24", QDate(2024, 3, 5)},
        {"5/3/49", QDate(2049, 3, 5)},
        {"5/3/50", QDate(1950, 3, 5)},
        {"5/3/99", QDate(1999, 3, 5)},
        {"5/3/00", QDate(2000, 3, 5)},
        {"5/3/7", QDate(2007, 3, 5)},
        {"5/3", QDate(2031, 3, 5)},  // the current year of the clock
        {"29/02/2023", QDate()},
        {"31/04/2024", QDate()},
        {"00/01/2024", QDate()},
        {"1/13/2024", QDate()},
        {"01/01/0000", QDate()},
        {"", QDate()},
        {"05-03-2024", QDate()},
        {"2024/03/05", QDate()},
        {"5/3/2024 10:00", QDate()},
        {"5/3/20245", QDate()},
        {"a/b/c", QDate()},
        {"/3/2024", QDate()},
    };
    // Each failure prints the text that was parsed.
    for (const auto& c : cases) EXPECT_EQ(parseDate(c.text), c.date) << c.text;
}

TEST(DateText, ParsesTimes)
{
    // With a colon, minutes need two digits. Digits alone work by count: one or two are the hour,
    // and three or four end in two minute digits, as "830" gives 8:30. Five digits are refused.
    const struct {
        const char* text;
        QTime time;
    } cases[] = {
        {"08:30", QTime(8, 30)},
        {"8:30:15", QTime(8, 30, 15)},
        {" 23:59:59 ", QTime(23, 59, 59)},
        {"24:00", QTime()},
        {"12:60", QTime()},
        {"8:5", QTime()},
        {"", QTime()},
        {"8h30", QTime()},
        // Digits alone, as typed into a time box.
        {"0830", QTime(8, 30)},
        {"830", QTime(8, 30)},
        {"8", QTime(8, 0)},
        {"08", QTime(8, 0)},
        {"2359", QTime(23, 59)},
        {"2400", QTime()},
        {"0860", QTime()},
        {"08300", QTime()},
    };
    for (const auto& c : cases) EXPECT_EQ(parseTime(c.text), c.time) << c.text;
}

}  // namespace
