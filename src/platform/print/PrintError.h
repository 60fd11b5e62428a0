#pragma once
// The error of a print output (port busy, share missing, queue refused, printer not started).
// Its text is what the error box shows.
#include <QString>
#include <stdexcept>

namespace plexon::print {

class PrintError : public std::runtime_error {
public:
    explicit PrintError(const QString& message) : std::runtime_error(message.toStdString()), message_(message) {}
    const QString& message() const { return message_; }

private:
    QString message_;
};

}  // namespace plexon::print
