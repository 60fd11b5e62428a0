#pragma once
// The output of a raw text job: bytes written unchanged to a file, a device or a printer
// queue. A failure to open is kept and reported by the first write, as a port that cannot
// be reached fails when the job starts writing. A queue receives the job when it is closed.
#include "platform/print/PrintPort.h"

#include <QByteArray>
#include <QString>
#include <memory>

class QFile;
class QTemporaryFile;

namespace plexon::print {

class RawOutput {
public:
    RawOutput();
    ~RawOutput();  // an output still open is dropped (a queue job is not sent)
    RawOutput(const RawOutput&) = delete;
    RawOutput& operator=(const RawOutput&) = delete;

    // A file, created or emptied (a local path).
    void openFile(const QString& localPath);
    // A port as the print set-up names it (see PrintPort.h); `jobTitle` names a queue job.
    void openPort(const QString& port, const QString& jobTitle);

    bool isOpen() const;
    // Where the bytes go, for messages.
    const QString& target() const { return target_; }

    // Throw PrintError on any failure; close() sends a queue job to the queue
    // (`lp -o raw`). Either way the output is closed afterwards.
    void write(const QByteArray& bytes);
    void close();
    // Closes without sending or reporting anything.
    void discard();

private:
    // `reason` in the program's words, `systemText` the system's own (on a line of its own).
    [[noreturn]] void fail(QString reason, QString systemText = {});  // copies: they may be members

    std::unique_ptr<QFile> file_;
    std::unique_ptr<QTemporaryFile> queueSpool_;
    QString queue_;
    QString title_;
    QString target_;
    QString openError_, openErrorText_;  // why the output did not open, and the system's words
    bool open_ = false;
};

}  // namespace plexon::print
