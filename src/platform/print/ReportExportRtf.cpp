/*
 * Writes the document as an RTF file. The paper size and margins come from the first report's
 * set-up. Each laid-out page becomes paragraphs followed by a page break, and each line becomes
 * one paragraph whose texts sit at tab stops where they stood on the page.
 */
#include "platform/print/PrintError.h"
#include "platform/print/ReportDocument.h"
#include "platform/print/ReportExport.h"
#include "platform/print/BandedReport.h"
#include "platform/print/Rtf.h"

#include <QSaveFile>

namespace plexon::print {

namespace report_rtf {

QByteArray twips(qreal mm)
{
    // Twips are 1/1440 inch, so the millimetres are turned into inches and scaled, then rounded.
    return QByteArray::number(qRound(mm / kMmPerInch * 1440));
}

// One line: a paragraph whose texts stand at tab stops where they stood on the page (left,
// centred or right-aligned as printed).
QByteArray line(const ExportLine& l)
{
    QByteArray stops;
    QByteArray texts;
    qreal lastStop = 0;
    bool first = true;
    for (const ExportText& t : l.texts) {
        qreal stop = t.box.left();
        QByteArray kind;
        if (t.align & Qt::AlignRight) {
            stop = t.box.right();
            kind = "\\tqr";
        } else if (t.align & Qt::AlignHCenter) {
            stop = t.box.center().x();
            kind = "\\tqc";
        }
        // A left-aligned first text starting within 1 mm of the margin needs no tab. Every other
        // text tabs to a stop at its anchor: left edge, centre or right edge.
        const bool atMargin = first && stop < 1 && kind.isEmpty();
        if (!atMargin) {
            // Stops are kept rising along the paragraph. A text whose stop is at or left of the
            // previous one gets no stop of its own, only a space.
            if (stop > lastStop) {
                stops += kind + "\\tx" + twips(stop);
                lastStop = stop;
                texts += "\\tab ";
            } else {
                texts += ' ';  // overlaps the text before it
            }
        }
        first = false;
        // Font size goes in half-points (9 pt gives \fs18). The braces keep the bold from reaching
        // the next text.
        texts += "{\\fs" + QByteArray::number(qRound(t.points * 2)) + (t.bold ? "\\b " : " ") + rtfEscape(t.text) + "}";
    }
    return "\\pard\\plain" + stops + " " + texts + "\\par\r\n";
}

}  // namespace report_rtf

void exportReportRtf(ReportDocument& document, const QString& localPath)
{
    using report_rtf::twips;
    document.layout();
    const QPageLayout layout =
        document.reports().empty() ? ReportPage().pageLayout() : document.reports().front()->page.pageLayout();
    // fullRectPoints is in points, 72 to the inch; it is turned into millimetres so twips can
    // convert it.
    const QSizeF paper = layout.fullRectPoints().size() / 72.0 * kMmPerInch;
    const QMarginsF m = layout.margins(QPageLayout::Millimeter);
    QByteArray out = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1\r\n{\\fonttbl{\\f0\\fswiss\\fcharset0 " +
                     rtfEscape(kReportFontFamily) + ";}}\r\n";
    out += "\\paperw" + twips(paper.width()) + "\\paperh" + twips(paper.height()) + "\\margl" + twips(m.left()) +
           "\\margr" + twips(m.right()) + "\\margt" + twips(m.top()) + "\\margb" + twips(m.bottom()) + "\r\n";
    bool firstPage = true;
    for (const ExportPage& p : exportPages(document)) {
        if (!firstPage) out += "\\page\r\n";
        firstPage = false;
        for (const ExportLine& l : p.lines) out += report_rtf::line(l);
    }
    out += "}\r\n";
    QSaveFile file(localPath);
    if (!file.open(QIODevice::WriteOnly) || file.write(out) < 0 || !file.commit())
        throw PrintError(QStringLiteral("Não foi possível gravar o arquivo %1.").arg(localPath));
}

}  // namespace plexon::print
