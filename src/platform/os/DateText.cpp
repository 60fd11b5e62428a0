/*
 * Formats dates and times in the program's fixed patterns and parses what a user types, accepting
 * short forms: a missing year comes from Clock, a year of one or two digits is placed in a century
 * window, and bare digits are read as an hour, or an hour and minutes.
 */
#include "platform/os/DateText.h"

#include "platform/os/Clock.h"

#include <QRegularExpression>

namespace plexon::os {

namespace {

constexpr int kCenturyWindowStart = 1950;  // two-digit years fall in 1950..2049

}  // namespace

QString formatDate(const QDate& date)
{
    return date.isValid() ? date.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

QString formatTime(const QTime& time)
{
    return time.isValid() ? time.toString(QStringLiteral("HH:mm:ss")) : QString();
}

QDate parseDate(const QString& text)
{
    static const QRegularExpression pattern(QStringLiteral("^(\\d{1,2})/(\\d{1,2})(?:/(\\d{1,4}))?$"));
    const auto m = pattern.match(text.trimmed());
    if (!m.hasMatch()) return {};
    const int day = m.captured(1).toInt();
    const int month = m.captured(2).toInt();
    const QString yearText = m.captured(3);
    int year = yearText.isEmpty() ? Clock::today().year() : yearText.toInt();
    if (!yearText.isEmpty() && yearText.size() <= 2) {
        // One or two digits get 1900 added, and a hundred more when that falls below the window:
        // "72" gives 1972, while "24" gives 1924 and then 2024.
        year += kCenturyWindowStart / 100 * 100;
        if (year < kCenturyWindowStart) year += 100;
    }
    return QDate(year, month, day);  // invalid when the day does not exist
}

QTime parseTime(const QString& text)
{
    static const QRegularExpression pattern(QStringLiteral("^(\\d{1,2}):(\\d{2})(?::(\\d{2}))?$"));
    static const QRegularExpression digits(QStringLiteral("^\\d{1,4}$"));
    const QString t = text.trimmed();
    if (digits.match(t).hasMatch()) {
        // The last two of three or four digits are the minutes; one or two are the hour.
        const int n = t.toInt();
        // "830" is 830 / 100 = 8 hours and 830 % 100 = 30 minutes; an out-of-range part, as in
        // "975" (9:75), yields an invalid QTime.
        return t.size() <= 2 ? QTime(n, 0) : QTime(n / 100, n % 100);
    }
    const auto m = pattern.match(t);
    if (!m.hasMatch()) return {};
    return QTime(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
}

}  // namespace plexon::os
