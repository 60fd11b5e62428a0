#pragma once
// The computer's time zone set for the scope of a test (the TZ variable of the process), and put
// back as it was after.
#include <QByteArray>
#include <QtGlobal>
#include <ctime>

namespace plexon::test {

class LocalZone {
public:
    explicit LocalZone(const char* zone) : previous_(qgetenv("TZ"))
    {
        qputenv("TZ", zone);
        tzset();
    }
    ~LocalZone()
    {
        if (previous_.isNull())
            qunsetenv("TZ");
        else
            qputenv("TZ", previous_);
        tzset();
    }
    LocalZone(const LocalZone&) = delete;
    LocalZone& operator=(const LocalZone&) = delete;

private:
    QByteArray previous_;
};

// The office's zone, whose daylight saving began at midnight (up to 2018): the hour after 00:00
// of those days (04/11/2018 among them) is no local time.
inline constexpr const char* kOfficeZone = "America/Sao_Paulo";

}  // namespace plexon::test
