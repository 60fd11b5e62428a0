#pragma once
// The preview's export filters for banded reports: besides PDF, a spreadsheet (xlsx, through
// libxlsxwriter), a web page (HTML) and a word-processor text (RTF), each written by the
// program from the laid-out pages. They carry the texts where they stand on the page (the
// spreadsheet puts texts that start, or end, at one place on the page into one column);
// pictures and text formatting beyond bold and size are left to the PDF. Every writer escapes
// what it writes, so a text reads as it was printed. Each lays the document out first and
// throws PrintError when the file cannot be written.
#include "platform/print/PagedDocument.h"

#include <QString>
#include <vector>

namespace plexon::print {

class ReportDocument;

void exportReportXlsx(ReportDocument& document, const QString& localPath);
void exportReportHtml(ReportDocument& document, const QString& localPath);
void exportReportRtf(ReportDocument& document, const QString& localPath);

// The filters the preview offers for the document (PDF, spreadsheet, HTML, RTF), writing
// through the functions above; the document must outlive them.
std::vector<ExportFilter> reportExportFilters(ReportDocument& document);

// Laid-out texts, page by page and line by line, as the writers take them.
struct ExportText {
    QRectF box;  // millimetres from the printable area's corner
    QString text;
    qreal points = 10;
    bool bold = false;
    Qt::Alignment align = Qt::AlignLeft;
    QString wholeText{};  // the text before it was cut to fit the page; empty when not cut
};
struct ExportLine {
    qreal top = 0;
    std::vector<ExportText> texts;  // left to right
};
struct ExportRule {
    QRectF box;
    bool frame = false;
};
struct ExportPage {
    QSizeF size;  // the printable area, millimetres
    std::vector<ExportLine> lines;  // top to bottom
    std::vector<ExportRule> rules;
};
std::vector<ExportPage> exportPages(const ReportDocument& document);

}  // namespace plexon::print
