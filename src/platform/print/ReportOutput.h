#pragma once
// Where a banded report goes: a PDF file, or the preview window, from which the user prints
// on a printer chosen in the system print dialog. Each lays the report out first.
#include <QString>

namespace plexon::print {

class BandedReport;

// Writes the report to a PDF file (a local path). Throws PrintError when the file cannot be
// written.
void exportReportPdf(BandedReport& report, const QString& localPath);

// Shows the report in the preview window (object name "PreviewRelatorio") through the modal
// seam; its print button goes through the system print dialog.
void previewReport(BandedReport& report);

inline const QString kPreviewObjectName = QStringLiteral("PreviewRelatorio");

}  // namespace plexon::print
