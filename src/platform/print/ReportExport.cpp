/*
 * Turns laid-out banded reports into the page model the export writers read. Each report page
 * becomes an ExportPage the size of its printable area. Rules are kept as boxes, pictures dropped,
 * page-number texts filled in and rich text flattened to plain lines a fixed step apart. Texts are
 * grouped into lines by the top of their box, then the lines are sorted top to bottom and the
 * texts in each left to right.
 */
#include "platform/print/ReportExport.h"

#include "platform/print/BandedReport.h"
#include "platform/print/ReportDocument.h"
#include "platform/print/ReportOutput.h"

#include <QTextDocument>
#include <algorithm>

namespace plexon::print {

namespace report_lines {

// Texts whose tops lie closer than this share a line.
constexpr qreal kSameLineMm = 1.2;
// A memo's lines, one below the other.
constexpr qreal kMemoLineMm = 4.5;

// The rich text goes through richTextHtml into a QTextDocument, whose plain text ends each
// paragraph with the line break that exportPages splits on.
QString plainText(const QString& richText)
{
    QTextDocument doc;
    doc.setHtml(richTextHtml(richText));
    return doc.toPlainText();
}

// A text joins the first line whose top lies within kSameLineMm of its own, or else starts a new
// line. The line keeps its first top, so tops 20, 21 and 22 give two lines: 22 lies 2 mm from 20.
void addText(ExportPage& page, ExportText text, qreal top)
{
    auto line = std::find_if(page.lines.begin(), page.lines.end(),
                             [top](const ExportLine& l) { return qAbs(l.top - top) < kSameLineMm; });
    if (line == page.lines.end()) {
        page.lines.push_back({top, {}});
        line = page.lines.end() - 1;
    }
    line->texts.push_back(std::move(text));
}

}  // namespace report_lines

std::vector<ExportPage> exportPages(const ReportDocument& document)
{
    using namespace report_lines;
    std::vector<ExportPage> pages;
    for (const BandedReport* report : document.reports()) {
        const QPageLayout layout = report->page.pageLayout();
        const QSizeF area = layout.paintRect(QPageLayout::Millimeter).size();
        for (int index = 0; index < report->pageCount(); ++index) {
            ExportPage page;
            page.size = area;
            for (const PlacedElement& e : report->pageElements(index)) {
                ExportText t{e.box, e.text, e.points, e.bold, e.align, e.wholeText};
                switch (e.kind) {
                    case ElementKind::Rule:
                        page.rules.push_back({e.box, e.frame});
                        break;
                    case ElementKind::Picture:
                        break;
                    case ElementKind::PageNumber:
                        // %1 becomes the page number counted from one within each report, and a %2
                        // still left becomes the report's page count: "%1/%2" on the second of
                        // five pages reads "2/5".
                        t.text = t.text.arg(index + 1);
                        if (t.text.contains(QLatin1String("%2"))) t.text = t.text.arg(report->pageCount());
                        addText(page, t, e.box.top());
                        break;
                    case ElementKind::Text:
                        // Empty texts are skipped, so they open no line.
                        if (!t.text.isEmpty()) addText(page, t, e.box.top());
                        break;
                    case ElementKind::RichText: {
                        // Each flattened line is moved down kMemoLineMm per line from the
                        // element's top, so the third line of a memo at 40 mm lands at 49 mm. An
                        // empty line takes its step but adds no text.
                        const QStringList lines = plainText(e.text).split(QChar(u'\n'));
                        for (int i = 0; i < lines.size(); ++i) {
                            ExportText line = t;
                            line.text = lines[i];
                            line.box.moveTop(e.box.top() + i * kMemoLineMm);
                            if (!line.text.isEmpty()) addText(page, line, line.box.top());
                        }
                        break;
                    }
                }
            }
            std::sort(page.lines.begin(), page.lines.end(),
                      [](const ExportLine& a, const ExportLine& b) { return a.top < b.top; });
            for (ExportLine& line : page.lines)
                std::sort(line.texts.begin(), line.texts.end(),
                          [](const ExportText& a, const ExportText& b) { return a.box.left() < b.box.left(); });
            pages.push_back(std::move(page));
        }
    }
    return pages;
}

std::vector<ExportFilter> reportExportFilters(ReportDocument& document)
{
    return {
        {QStringLiteral("ExportarPdf"), QStringLiteral("Documento PDF"), QStringLiteral("Arquivos PDF (*.pdf)"),
         QStringLiteral("pdf"), [&document](const QString& path) { exportReportPdf(document, path); }},
        {QStringLiteral("ExportarXlsx"), QStringLiteral("Planilha do Excel"),
         QStringLiteral("Planilhas do Excel (*.xlsx)"), QStringLiteral("xlsx"),
         [&document](const QString& path) { exportReportXlsx(document, path); }},
        {QStringLiteral("ExportarHtml"), QStringLiteral("Página HTML"), QStringLiteral("Páginas HTML (*.html *.htm)"),
         QStringLiteral("html"), [&document](const QString& path) { exportReportHtml(document, path); }},
        {QStringLiteral("ExportarRtf"), QStringLiteral("Documento RTF"), QStringLiteral("Arquivos RichText (*.rtf)"),
         QStringLiteral("rtf"), [&document](const QString& path) { exportReportRtf(document, path); }},
    };
}

}  // namespace plexon::print
