#include "platform/print/ReportOutput.h"

#include "platform/print/BandedReport.h"
#include "platform/print/ReportDocument.h"
#include "platform/print/ReportExport.h"

namespace plexon::print {

void exportReportPdf(ReportDocument& document, const QString& localPath)
{
    document.layout();
    writePdf(document.paged(), localPath);
}

void exportReportPdf(BandedReport& report, const QString& localPath)
{
    ReportDocument document(report.title());
    exportReportPdf(document.append(report), localPath);
}

void printReport(ReportDocument& document)
{
    document.layout();
    printOnDefaultPrinter(document.paged());
}

void previewReport(ReportDocument& document)
{
    document.layout();
    PagedDocument paged = document.paged();
    paged.exports = reportExportFilters(document);
    showPreview(paged);
}

void previewReport(BandedReport& report)
{
    ReportDocument document(report.title());
    previewReport(document.append(report));
}

}  // namespace plexon::print
