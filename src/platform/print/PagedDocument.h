#pragma once
// A document drawn page by page on any paged device: a chain of banded reports, or the pages
// of a drawn text job. It goes to a PDF file or to the preview window, from which the user
// prints it or saves it as PDF; neither needs a printer.
#include <QPageLayout>
#include <QString>
#include <functional>

class QPagedPaintDevice;
class QPainter;

namespace plexon::print {

struct PagedDocument {
    QString title;  // the PDF's title, the print job's and the preview window's
    QPageLayout pageLayout;
    // Draws every page with the painter active on the device (laid out as `pageLayout`),
    // calling the device's newPage() between pages.
    std::function<void(QPainter&, QPagedPaintDevice&)> draw;
};

// Writes the document to a PDF file (a local path). Throws PrintError when the file cannot be
// written.
void writePdf(const PagedDocument& document, const QString& localPath);

// Shows the document in the preview window (object name "PreviewRelatorio") through the modal
// seam. Its print button goes through the system print dialog; "Salvar PDF" (action
// "SalvarPdf") asks a file name through the seam and writes the document there.
void showPreview(const PagedDocument& document);

inline const QString kPreviewObjectName = QStringLiteral("PreviewRelatorio");
inline const QString kSavePdfActionName = QStringLiteral("SalvarPdf");

}  // namespace plexon::print
