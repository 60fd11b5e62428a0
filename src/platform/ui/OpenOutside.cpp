/*
 * Decides what may be handed to QDesktopServices. It accepts an http or https URL with a host, or
 * a local file recorded earlier through registerExportFile. Recorded paths live in a process-wide
 * set of canonical paths, so a file must be registered after it is written and before it is
 * opened. Once deleted or replaced by a symbolic link, the file no longer matches. Refusals and
 * failed openings both log to lcUi and show a message.
 */
#include "platform/ui/OpenOutside.h"

#include "platform/os/Processes.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Logging.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QSet>
#include <QUrl>

namespace plexon::ui {

namespace {

QSet<QString>& exportFiles()
{
    static QSet<QString> files;
    return files;
}

// The file's path with every link in it resolved; empty when it is not a plain file (missing,
// a folder, a link).
QString plainFile(const QString& localPath)
{
    const QFileInfo info(localPath);
    if (info.isSymLink() || !info.isFile()) return {};
    return info.canonicalFilePath();
}

bool isWebAddress(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https")) &&
           !url.host().isEmpty();
}

bool isExportFile(const QUrl& url)
{
    if (!url.isLocalFile()) return false;
    const QString path = plainFile(url.toLocalFile());
    return !path.isEmpty() && exportFiles().contains(path);
}

}  // namespace

void registerExportFile(const QString& localPath)
{
    const QString path = plainFile(localPath);
    if (!path.isEmpty()) exportFiles().insert(path);
}

bool openOutside(const QString& addressOrFile)
{
    // The trimmed text is converted by os::shellUrl. A file path must come out as a local-file URL
    // for isExportFile to accept it.
    const QUrl url = os::shellUrl(addressOrFile.trimmed());
    if (!isWebAddress(url) && !isExportFile(url)) {
        qCWarning(lcUi) << "refused to open" << addressOrFile;
        warning(kMensagemAberturaRecusada.arg(addressOrFile));
        return false;
    }
    if (QDesktopServices::openUrl(url)) return true;
    qCWarning(lcUi) << "no program opened" << url;
    error(kMensagemAberturaFalhou.arg(addressOrFile));
    return false;
}

}  // namespace plexon::ui
