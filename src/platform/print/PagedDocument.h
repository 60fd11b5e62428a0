#pragma once
// A document drawn page by page on any paged device: a chain of banded reports, or the pages
// of a drawn text job. It goes to a PDF file or to the preview window, from which the user
// prints it or saves it as PDF; neither needs a printer.
#include <QPageLayout>
#include <QString>
#include <functional>
#include <vector>

class QPagedPaintDevice;
class QPainter;

namespace plexon::print {

// A file the preview can write the document to, offered in its "Exportar" menu.
struct ExportFilter {
    QString objectName;  // the action's
    QString caption;     // the menu item
    QString fileFilter;  // the save dialog's ("Arquivos PDF (*.pdf)")
    QString suffix;      // added to a name typed without one
    std::function<void(const QString& localPath)> write;  // throws PrintError
};

struct PagedDocument {
    QString title;  // the PDF's title, the print job's and the preview window's
    QPageLayout pageLayout;
    // Draws every page with the painter active on the device (laid out as `pageLayout`),
    // calling the device's newPage() between pages.
    std::function<void(QPainter&, QPagedPaintDevice&)> draw;
    std::vector<ExportFilter> exports;  // none: only "Salvar PDF"
};

// Writes the document to a PDF file (a local path). Throws PrintError when the file cannot be
// written.
void writePdf(const PagedDocument& document, const QString& localPath);

// Prints the document on the system's default printer, without a dialog. Throws PrintError
// when there is no printer or the job cannot be started.
void printOnDefaultPrinter(const PagedDocument& document);

// Shows the document in the preview window (object name "PreviewRelatorio") through the modal
// seam. Its print button goes through the system print dialog; "Salvar PDF" (action
// "SalvarPdf") asks a file name through the seam and writes the document there; a document with
// export filters offers them in the tool bar's "Exportar" menu (button "Exportar", one action
// per filter, named as the filter), each asking a file name the same way.
void showPreview(const PagedDocument& document);

inline const QString kPreviewObjectName = QStringLiteral("PreviewRelatorio");
inline const QString kSavePdfActionName = QStringLiteral("SalvarPdf");
inline const QString kExportButtonName = QStringLiteral("Exportar");

}  // namespace plexon::print
