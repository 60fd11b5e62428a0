/*
 * Writes the document as one HTML page, with a white div for each laid-out page, sized in
 * millimetres. Every text and rule inside that div is positioned absolutely. exportReportHtml lays
 * the document out, adds a head with the escaped title and shared CSS, appends each page built by
 * page, and saves the result as UTF-8.
 */
#include "platform/print/PrintError.h"
#include "platform/print/ReportDocument.h"
#include "platform/print/ReportExport.h"

#include <QSaveFile>

namespace plexon::print {

namespace report_html {

QString mm(qreal value)
{
    // One decimal at millimetre scale: 12.345 becomes "12.3mm".
    return QString::number(value, 'f', 1) + QStringLiteral("mm");
}

QString textStyle(const ExportText& t, qreal pageWidth)
{
    QString style = QStringLiteral("top:%1;font-size:%2pt;").arg(mm(t.box.top())).arg(t.points);
    // Right-aligned texts are pinned by their distance from the page's right edge, so their ends
    // line up: a box ending at 190 on a 200 mm page gets right:10.0mm. Centred texts centre inside
    // their box.
    if (t.align & Qt::AlignRight)
        style += QStringLiteral("right:%1;text-align:right;").arg(mm(pageWidth - t.box.right()));
    else if (t.align & Qt::AlignHCenter)
        style += QStringLiteral("left:%1;width:%2;text-align:center;").arg(mm(t.box.left()), mm(t.box.width()));
    else
        style += QStringLiteral("left:%1;").arg(mm(t.box.left()));
    if (t.bold) style += QStringLiteral("font-weight:bold;");
    return style;
}

QString page(const ExportPage& p)
{
    QString out = QStringLiteral("<div class=\"page\" style=\"width:%1;height:%2\">\n")
                      .arg(mm(p.size.width()), mm(p.size.height()));
    for (const ExportRule& r : p.rules) {
        // A frame draws all four sides at the box's height; any other rule is only a top border at
        // the box's top.
        const QString border = r.frame ? QStringLiteral("border:1px solid #000;height:%1;").arg(mm(r.box.height()))
                                       : QStringLiteral("border-top:1px solid #000;");
        out += QStringLiteral("<div class=\"rule\" style=\"left:%1;top:%2;width:%3;%4\"></div>\n")
                   .arg(mm(r.box.left()), mm(r.box.top()), mm(r.box.width()), border);
    }
    for (const ExportLine& line : p.lines)
        for (const ExportText& t : line.texts)
            out += QStringLiteral("<span style=\"%1\">%2</span>\n")
                       .arg(textStyle(t, p.size.width()), t.text.toHtmlEscaped());
    return out + QStringLiteral("</div>\n");
}

}  // namespace report_html

void exportReportHtml(ReportDocument& document, const QString& localPath)
{
    document.layout();
    QString html = QStringLiteral(
                       "<!DOCTYPE html>\n<html lang=\"pt-BR\">\n<head>\n<meta charset=\"utf-8\">\n<title>%1</title>\n"
                       "<style>\n"
                       "body{background:#eee;margin:0}\n"
                       ".page{position:relative;background:#fff;margin:8mm auto;padding:0;overflow:hidden;"
                       "font-family:'Liberation Sans',Arial,sans-serif}\n"
                       ".page span{position:absolute;white-space:pre}\n"
                       ".page .rule{position:absolute}\n"
                       "</style>\n</head>\n<body>\n")
                       .arg(document.title().toHtmlEscaped());
    for (const ExportPage& p : exportPages(document)) html += report_html::page(p);
    html += QStringLiteral("</body>\n</html>\n");
    QSaveFile file(localPath);
    // QSaveFile replaces the target only on commit, so a failed write leaves the old file; any
    // failing step throws PrintError.
    if (!file.open(QIODevice::WriteOnly) || file.write(html.toUtf8()) < 0 || !file.commit())
        throw PrintError(QStringLiteral("Não foi possível gravar o arquivo %1.").arg(localPath));
}

}  // namespace plexon::print
