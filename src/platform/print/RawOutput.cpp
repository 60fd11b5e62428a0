/*
 * Sends raw bytes to one destination at a time. openFile and openPort first discard any earlier
 * output, then open a file, a device or a temporary spool file for a queue. A failure to open is
 * only recorded; write and close raise it through fail. fail discards before throwing, so after
 * any error the output is closed. close flushes a file, or hands the spool to lp, and then
 * discards.
 */
#include "platform/print/RawOutput.h"

#include "platform/db/Errors.h"
#include "platform/os/Processes.h"
#include "platform/print/PrintError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <sys/stat.h>

namespace plexon::print {

namespace {

// lp is given up to 60 seconds to accept a job.
constexpr int kQueueSubmitTimeoutMs = 60000;
const QString kNotOpened = QStringLiteral("o destino não pôde ser aberto para gravação.");
const QString kNotWritten = QStringLiteral("a gravação no destino não foi concluída.");

bool isCharacterDevice(const QString& path)
{
    // stat follows links; only a character special file passes, so a missing path or a regular
    // file at a device name is refused.
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 && S_ISCHR(st.st_mode);
}

}  // namespace

RawOutput::RawOutput() = default;
RawOutput::~RawOutput()
{
    discard();
}

bool RawOutput::isOpen() const
{
    return open_;
}

void RawOutput::openFile(const QString& localPath)
{
    discard();
    // open_ is set even when opening fails, so the first write reports that failure rather than
    // "no print started".
    open_ = true;
    target_ = localPath;
    file_ = std::make_unique<QFile>(localPath);
    if (!file_->open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        openError_ = kNotOpened;
        openErrorText_ = file_->errorString();
    }
}

void RawOutput::openPort(const QString& port, const QString& jobTitle)
{
    discard();
    open_ = true;
    // Trimmed port text for messages, with empty meaning LPT1 as in resolvePort.
    target_ = port.trimmed().isEmpty() ? QStringLiteral("LPT1") : port.trimmed();
    const PortTarget t = resolvePort(port);
    switch (t.kind) {
        case PortTarget::Kind::Invalid:
            openError_ = t.error;
            return;
        case PortTarget::Kind::File:
            openFile(t.path);
            // openFile set the target to the local path; it is set back to the port text as given,
            // so messages name the port the user chose.
            target_ = port;
            return;
        case PortTarget::Kind::Device:
            if (!isCharacterDevice(t.path)) {
                openError_ = QStringLiteral("dispositivo %1 não encontrado").arg(t.path);
                return;
            }
            file_ = std::make_unique<QFile>(t.path);
            // Append and Unbuffered, not Truncate: each write goes straight to the device.
            if (!file_->open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered)) {
                openError_ = kNotOpened;
                openErrorText_ = file_->errorString();
            }
            return;
        case PortTarget::Kind::Queue:
            queue_ = t.path;
            title_ = jobTitle;
            // QTemporaryFile fills in the XXXXXX; the file is removed when queueSpool_ is reset.
            queueSpool_ = std::make_unique<QTemporaryFile>(QDir::tempPath() + QStringLiteral("/plexon-raw-XXXXXX.prn"));
            if (!queueSpool_->open()) {
                openError_ = QStringLiteral("o arquivo temporário da impressão não pôde ser criado.");
                openErrorText_ = queueSpool_->errorString();
            }
            return;
    }
}

void RawOutput::fail(QString reason, QString systemText)
{
    discard();
    // discard does not clear target_, so the message still names the destination.
    throw PrintError(
        db::withDetail(QStringLiteral("Erro de entrada/saída na impressão em %1: %2").arg(target_, reason), systemText));
}

void RawOutput::write(const QByteArray& bytes)
{
    if (!open_) throw PrintError(QStringLiteral("Nenhuma impressão foi iniciada."));
    if (!openError_.isEmpty()) fail(openError_, openErrorText_);
    // With no open error, exactly one of queueSpool_ and file_ exists, and it is open.
    QFileDevice* out = queueSpool_ ? static_cast<QFileDevice*>(queueSpool_.get()) : file_.get();
    // A short write counts as a failure.
    if (out->write(bytes) != bytes.size()) fail(kNotWritten, out->errorString());
}

void RawOutput::close()
{
    // Closing an output that is not open does nothing.
    if (!open_) return;
    if (!openError_.isEmpty()) fail(openError_, openErrorText_);
    if (file_) {
        if (!file_->flush()) fail(kNotWritten, file_->errorString());
        file_->close();
        // Closing may fail while flushing, so the error state is checked after close.
        if (file_->error() != QFileDevice::NoError) fail(kNotWritten, file_->errorString());
    }
    if (queueSpool_) {
        // The spool is flushed so lp reads every byte; it stays on disk until discard below.
        if (!queueSpool_->flush()) fail(kNotWritten, queueSpool_->errorString());
        const QStringList args{QStringLiteral("-s"),
                               QStringLiteral("-d"),
                               queue_,
                               QStringLiteral("-o"),
                               QStringLiteral("raw"),
                               QStringLiteral("-t"),
                               title_.isEmpty() ? QStringLiteral("Plexon") : title_,
                               queueSpool_->fileName()};
        // -s keeps lp quiet, -d names the queue, -o raw sends the bytes unchanged, and -t titles
        // the job. Any return code other than zero is reported as refused.
        const int rc = os::runProgram(QStringLiteral("lp"), args, {}, kQueueSubmitTimeoutMs);
        if (rc != 0) fail(QStringLiteral("a fila de impressão %1 não aceitou o trabalho").arg(queue_));
    }
    discard();
}

void RawOutput::discard()
{
    // Resetting closes the file and deletes the spool, so no queue job is sent.
    file_.reset();
    queueSpool_.reset();
    queue_.clear();
    title_.clear();
    openError_.clear();
    openErrorText_.clear();
    open_ = false;
}

}  // namespace plexon::print
