/*
 * Names, selects and cleans spool files, and turns spool bytes into readable text, an HTML page
 * and CSV. spoolName builds a name from the day count and the fraction of the day, formatted by
 * fractionDigits, and cleanSpoolFolder compares names by their leading day part. spoolText strips
 * printer control codes, and spoolToHtml and spoolToCsv both build on its output.
 */
#include "platform/print/SpoolFiles.h"

#include "platform/os/Encoding.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <cmath>

namespace plexon::print {

namespace {

// A fraction of a day written as the system's float text would be, separator removed.
QString fractionDigits(double fraction)
{
    // Midnight gives "0".
    if (fraction <= 0.0) return QStringLiteral("0");
    // The decimal count keeps 15 significant digits: 06:00 is 0.25, with exponent -1 and so 15
    // decimals; the trailing zeros then go, and "0.25" yields "025".
    const int exponent = static_cast<int>(std::floor(std::log10(fraction)));
    QString text = QString::number(fraction, 'f', std::max(0, 14 - exponent));
    if (text.contains(QLatin1Char('.'))) {
        while (text.endsWith(QLatin1Char('0'))) text.chop(1);
        if (text.endsWith(QLatin1Char('.'))) text.chop(1);
    }
    return text.remove(QLatin1Char('.')).remove(QLatin1Char(','));
}

QStringList spoolLines(const QByteArray& spool)
{
    QString text = spoolText(spool);
    // A final line end would otherwise add an empty last row.
    if (text.endsWith(QLatin1Char('\n'))) text.chop(1);
    return text.split(QLatin1Char('\n'));
}

}  // namespace

QString spoolName(const QDateTime& at)
{
    const qint64 days = QDate(1899, 12, 30).daysTo(at.date());
    const double fraction = at.time().msecsSinceStartOfDay() / 86400000.0;
    return QStringLiteral("TMP") + QString::number(days) + fractionDigits(fraction);
}

bool isSpoolFileName(const QString& fileName)
{
    static const QRegularExpression re(QStringLiteral("^TMP[0-9]+\\.(IMP|HTM|CSV)$"),
                                       QRegularExpression::CaseInsensitiveOption);
    return re.match(fileName).hasMatch();
}

int cleanSpoolFolder(const QString& localFolder, const QString& newName)
{
    // The first 8 characters stand for the day, so every spool file sharing them with newName is
    // kept.
    const QString day = newName.left(8);
    int deleted = 0;
    // Hidden and system files are listed too. A file that cannot be removed is passed over and not
    // counted.
    const QFileInfoList entries = QDir(localFolder).entryInfoList(QDir::Files | QDir::System | QDir::Hidden);
    for (const QFileInfo& entry : entries) {
        if (entry.isSymLink() || !entry.isFile() || !isSpoolFileName(entry.fileName())) continue;
        if (entry.fileName().left(8).compare(day, Qt::CaseInsensitive) == 0) continue;
        if (QFile::remove(entry.filePath())) ++deleted;
    }
    return deleted;
}

QString spoolText(const QByteArray& spool)
{
    const QString raw = os::fromWindows1252(spool);
    QString out;
    out.reserve(raw.size());
    for (qsizetype i = 0; i < raw.size(); ++i) {
        const QChar c = raw.at(i);
        if (c == QLatin1Char('\n'))
            out += c;
        else if (c == QChar(27))
            ++i;  // ESC and its argument ("0", "2")
        else if (c.unicode() >= 0x20 && c.unicode() != 0x7F)
            out += c;
    }
    return out;
}

QByteArray spoolToHtml(const QByteArray& spool, const QString& title)
{
    QString html = QStringLiteral(
                       "<!DOCTYPE html>\r\n<html><head><meta charset=\"windows-1252\"><title>%1</title></head>\r\n"
                       "<body><pre style=\"font-family: 'Courier New', monospace\">")
                       .arg(title.toHtmlEscaped());
    // The text is escaped before line ends return to CRLF, and the page is encoded in
    // Windows-1252, as its meta tag declares.
    html += spoolText(spool).toHtmlEscaped().replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    html += QStringLiteral("</pre></body></html>\r\n");
    return os::toWindows1252(html);
}

QByteArray spoolToCsv(const QByteArray& spool)
{
    QString csv;
    for (QString line : spoolLines(spool)) {
        while (line.endsWith(QLatin1Char(' '))) line.chop(1);
        // Each line is one quoted field with its trailing spaces cut and its quotes doubled: say
        // "hi" becomes "say ""hi""".
        csv += QLatin1Char('"') + line.replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QStringLiteral("\"\r\n");
    }
    return os::toWindows1252(csv);
}

}  // namespace plexon::print
