/*
 * Reads a form's layout settings from its ini file, section Layout: text values trimmed with a
 * fallback for blanks, pictures loaded from a path resolved against the settings file, and the
 * five letterhead lines.
 */
#include "printouts/FirmLayoutSettings.h"

#include "platform/print/ReportFormat.h"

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

namespace {
const QString kLayoutSection = QStringLiteral("Layout");
}

QString firmLayoutText(const QString& formClass, const QString& key, const QString& fallback)
{
    const QString v = foundation::LeIni(firmLayoutFile(formClass), kLayoutSection, key).trimmed();
    // A value of only spaces counts as missing.
    return v.isEmpty() ? fallback : v;
}

QImage firmLayoutPicture(const QString& formClass, const QString& key)
{
    const QString picture = firmLayoutText(formClass, key);
    QImage image;
    if (picture.isEmpty()) return image;
    // A bare or relative name lives beside the settings file; a full (Windows) path is mapped.
    const bool full = QDir::isAbsolutePath(picture) || picture.contains(QLatin1Char(':'));
    const QString path =
        full ? os::Paths::localPath(picture) : QFileInfo(firmLayoutFile(formClass)).dir().filePath(picture);
    if (!image.load(path)) qCWarning(lcPrintouts) << "layout picture not read:" << path;
    return image;
}

FirmLayoutSettings readFirmLayout(const QString& formClass)
{
    FirmLayoutSettings s;
    s.placeOfIssue = firmLayoutText(formClass, QStringLiteral("LocalEmissao"));
    s.picture = firmLayoutPicture(formClass, QStringLiteral("Figura"));
    const QString file = firmLayoutFile(formClass);
    // The lines are kept untrimmed and a missing one adds an empty string, so the list always has
    // five entries.
    for (int i = 1; i <= kFixedLetterheadLines; ++i)
        s.lines << foundation::LeIni(file, kLayoutSection, QStringLiteral("Linha%1").arg(i));
    return s;
}

QString placeOfIssue(const QString& setting, db::Dataset& branch)
{
    return setting.isEmpty() ? print::fieldText(branch, QStringLiteral("FIL_CIDADE")).toUpper() : setting;
}

}  // namespace plexon::printouts
