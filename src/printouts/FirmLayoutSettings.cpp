#include "printouts/FirmLayoutSettings.h"

#include "foundation/ConfigFiles.h"
#include "foundation/LayoutGrid.h"
#include "platform/os/Paths.h"
#include "printouts/Logging.h"

#include <QDir>
#include <QFileInfo>

namespace plexon::printouts {

QString firmLayoutFile(const QString& formClass)
{
    return QDir(foundation::IniDir()).filePath(formClass + QStringLiteral(".ini"));
}

FirmLayoutSettings readFirmLayout(const QString& formClass)
{
    const QString file = firmLayoutFile(formClass);
    const QString section = QStringLiteral("Layout");
    FirmLayoutSettings s;
    s.placeOfIssue = foundation::LeIni(file, section, QStringLiteral("LocalEmissao")).trimmed();
    const QString picture = foundation::LeIni(file, section, QStringLiteral("Figura")).trimmed();
    if (!picture.isEmpty()) {
        // A bare or relative name lives beside the settings file; a full (Windows) path is mapped.
        const bool full = QDir::isAbsolutePath(picture) || picture.contains(QLatin1Char(':'));
        const QString path = full ? os::Paths::localPath(picture) : QFileInfo(file).dir().filePath(picture);
        if (!s.picture.load(path)) qCWarning(lcPrintouts) << "letterhead picture not read:" << path;
    }
    for (int i = 1; i <= kFixedLetterheadLines; ++i)
        s.lines << foundation::LeIni(file, section, QStringLiteral("Linha%1").arg(i));
    return s;
}

}  // namespace plexon::printouts
