/*
 * Thin wrappers over QProcess and exec for starting programs detached or to completion, turning a
 * text into a URL for the desktop (mapping Windows paths with Paths::localPath), and replacing the
 * process image with a fresh start of itself.
 */
#include "platform/os/Processes.h"

#include "platform/os/Paths.h"

#include <QProcess>
#include <QRegularExpression>

#include <unistd.h>

namespace plexon::os {

bool startProgram(const QString& program, const QStringList& arguments, const QString& workingDir)
{
    return QProcess::startDetached(program, arguments, workingDir);
}

int runProgram(const QString& program, const QStringList& arguments, const QString& workingDir, int timeoutMs)
{
    QProcess process;
    process.setWorkingDirectory(workingDir);
    // The child's output goes straight to this process's stdout and stderr instead of being
    // buffered in the QProcess.
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.start(program, arguments);
    if (!process.waitForStarted()) return -1;
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        // Waiting after kill lets the killed child be reaped before the QProcess is destroyed.
        process.waitForFinished();
        return -1;
    }
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

QUrl shellUrl(const QString& fileOrUrl)
{
    // Two letters at least before the colon, so that "C:\..." stays a path.
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]+:"));
    // "mailto:x" matches, while "C:\x" has a single letter before the colon and stays a path.
    if (scheme.match(fileOrUrl).hasMatch()) return QUrl(fileOrUrl);
    return QUrl::fromLocalFile(Paths::localPath(fileOrUrl));
}

void restartProgram(char* argv[])
{
    // /proc/self/exe is Linux's link to the running binary; execv returns only on failure, and
    // argv must end with a null pointer.
    execv("/proc/self/exe", argv);
}

}  // namespace plexon::os
