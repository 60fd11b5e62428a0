#pragma once
// Where a banded report, or a document of several, goes: a PDF file, or the preview window,
// from which the user prints on a printer chosen in the system print dialog or saves a PDF
// file (PagedDocument.h). Each lays the reports out first.
#include "platform/print/PagedDocument.h"

#include <QString>
#include <functional>

namespace plexon::print {

class BandedReport;
class ReportDocument;

// Writes to a PDF file (a local path). Throws PrintError when the file cannot be written.
void exportReportPdf(BandedReport& report, const QString& localPath);
void exportReportPdf(ReportDocument& document, const QString& localPath);

// Prints on the system's default printer without a dialog (PrintError when there is none).
void printReport(ReportDocument& document);

// Shows the preview window through the modal seam, titled with the report's (document's) title,
// with the export filters of ReportExport.h.
void previewReport(BandedReport& report);
void previewReport(ReportDocument& document);

// Called with every document these functions have laid out, before it goes out (checks of the
// laid-out pages). Returns the one set before; none by default.
using LayoutObserver = std::function<void(const ReportDocument&)>;
LayoutObserver setLayoutObserver(LayoutObserver observer);

}  // namespace plexon::print
