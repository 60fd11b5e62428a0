#pragma once
// What the program logs while an object of this class lives (one at a time), for a test to read.
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <mutex>

namespace plexon::test {

class LogLines {
public:
    LogLines() { previous_ = qInstallMessageHandler(&LogLines::keep); }
    ~LogLines()
    {
        qInstallMessageHandler(previous_);
        std::lock_guard lock(mutex());
        lines().clear();
    }
    LogLines(const LogLines&) = delete;
    LogLines& operator=(const LogLines&) = delete;
    QString text() const
    {
        std::lock_guard lock(mutex());
        return lines().join(u'\n');
    }

private:
    static std::mutex& mutex()
    {
        static std::mutex m;
        return m;
    }
    static QStringList& lines()
    {
        static QStringList l;
        return l;
    }
    static void keep(QtMsgType, const QMessageLogContext&, const QString& message)
    {
        std::lock_guard lock(mutex());
        lines() << message;
    }
    QtMessageHandler previous_;
};

}  // namespace plexon::test
