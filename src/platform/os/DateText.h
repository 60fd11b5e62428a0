#pragma once
// Dates and times as text in the program's own format: "dd/MM/yyyy" and "HH:mm:ss".
#include <QDate>
#include <QString>
#include <QTime>

namespace plexon::os {

QString formatDate(const QDate& date);  // "dd/MM/yyyy"; empty for an invalid date
QString formatTime(const QTime& time);  // "HH:mm:ss"; empty for an invalid time

// Day/month/year separated by "/", blanks around allowed: "05/03/2024", "5/3/2024".
// A year of one or two digits falls in 1950..2049 ("5/3/24" is 2024, "5/3/72" is 1972), one
// of three or four digits is taken as written, a missing one is the current year of Clock
// ("5/3"). Invalid for anything else or for a day that does not exist.
QDate parseDate(const QString& text);

// A time as a user types it: "H:mm" or "H:mm:ss", or digits alone ("0830" and "830" are 08:30,
// "8" and "08" are 08:00); blanks around allowed. Invalid otherwise.
QTime parseTime(const QString& text);

}  // namespace plexon::os
