/*
 * Sends a report or document to PDF, the default printer or the preview. Each path lays it out
 * first and hands it to the process-wide observer, when one is set. The single-report overloads
 * borrow the report into a temporary document with its title.
 */
#include "platform/print/ReportOutput.h"

#include "platform/print/BandedReport.h"
#include "platform/print/ReportDocument.h"
#include "platform/print/ReportExport.h"

namespace plexon::print {

namespace {

LayoutObserver& observer()
{
    static LayoutObserver o;
    return o;
}

void layOut(ReportDocument& document)
{
    document.layout();
    if (observer()) observer()(document);
}

}  // namespace

LayoutObserver setLayoutObserver(LayoutObserver o)
{
    // The swap installs the new observer and leaves the previous one in o to return.
    std::swap(observer(), o);
    return o;
}

void exportReportPdf(ReportDocument& document, const QString& localPath)
{
    layOut(document);
    writePdf(document.paged(), localPath);
}

void exportReportPdf(BandedReport& report, const QString& localPath)
{
    ReportDocument document(report.title());
    exportReportPdf(document.append(report), localPath);
}

void printReport(ReportDocument& document)
{
    layOut(document);
    printOnDefaultPrinter(document.paged());
}

void previewReport(ReportDocument& document)
{
    layOut(document);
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
