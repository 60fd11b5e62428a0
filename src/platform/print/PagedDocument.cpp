/*
 * Sends a PagedDocument to one of three paged devices: a 600 dpi PDF writer, the system's default
 * printer, or a print preview dialog. Each path gives the device the document's page layout and
 * title, begins a QPainter on it and hands painter and device to the document's draw function. A
 * painter that fails to begin or end becomes a PrintError. The preview adds a "Salvar PDF" action
 * and, when the document has export filters, an "Exportar" menu. Both run saveAs, which asks for a
 * file name and calls a filter's write.
 */
#include "platform/print/PagedDocument.h"

#include "platform/print/PrintError.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FileNameDialog.h"

#include <QAction>
#include <QApplication>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QRegularExpression>
#include <QStyle>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>

namespace plexon::print {

namespace {

// The title as a file name: characters no file system takes become "_".
QString suggestedFileName(const QString& title, const QString& suffix)
{
    // Built once. Backslash, slash, colon, wildcards, double quote, angle brackets, pipe and
    // control characters each become "_" in the trimmed title; for example, "Pedido 12/2" with
    // suffix "pdf" gives "Pedido 12_2.pdf".
    static const QRegularExpression unsafe(QStringLiteral("[\\\\/:*?\"<>|\\x00-\\x1f]"));
    QString name = title.trimmed();
    name.replace(unsafe, QStringLiteral("_"));
    return (name.isEmpty() ? QStringLiteral("relatorio") : name) + QLatin1Char('.') + suffix;
}

void saveAs(const PagedDocument& document, const ExportFilter& filter)
{
    const auto file = ui::askSaveFileName(filter.caption, suggestedFileName(document.title, filter.suffix),
                                          filter.fileFilter, filter.suffix);
    // A cancelled save dialog gives no file, and nothing is written.
    if (!file) return;
    try {
        filter.write(*file);
    } catch (const PrintError& e) {
        ui::error(e.message());
    }
}

}  // namespace

void writePdf(const PagedDocument& document, const QString& localPath)
{
    QPdfWriter writer(localPath);
    // The device's resolution is what the draw function sees when it turns page units into device
    // units.
    writer.setResolution(600);
    writer.setTitle(document.title);
    writer.setCreator(QStringLiteral("Plexon"));
    writer.setPageLayout(document.pageLayout);
    QPainter painter;
    if (painter.begin(&writer)) {
        document.draw(painter, writer);
        // Success needs both begin and end to succeed; an end that fails falls through to the same
        // throw as a begin that fails.
        if (painter.end()) return;
    }
    throw PrintError(QStringLiteral("Não foi possível gravar o arquivo %1.").arg(localPath));
}

void printOnDefaultPrinter(const PagedDocument& document)
{
    const QString name = QPrinterInfo::defaultPrinterName();
    // Checked before any printer is built, so having no printer at all gets its own message rather
    // than a failed begin.
    if (name.isEmpty()) throw PrintError(QStringLiteral("Nenhuma impressora instalada."));
    QPrinter printer(QPrinter::HighResolution);
    printer.setPrinterName(name);
    printer.setPageLayout(document.pageLayout);
    printer.setDocName(document.title);
    QPainter painter;
    if (painter.begin(&printer)) {
        document.draw(painter, printer);
        if (painter.end()) return;
    }
    throw PrintError(QStringLiteral("Não foi possível iniciar a impressão em %1.").arg(name));
}

void showPreview(const PagedDocument& document)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageLayout(document.pageLayout);
    printer.setDocName(document.title);
    // The dialog draws on this printer, and its own print button prints through it.
    QPrintPreviewDialog dialog(&printer);
    dialog.setObjectName(kPreviewObjectName);
    dialog.setWindowTitle(document.title);
    // Runs each time the preview asks for pages, with a fresh painter on the target; draw is
    // skipped when the painter did not become active.
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog, [&document](QPrinter* target) {
        QPainter painter(target);
        if (painter.isActive()) document.draw(painter, *target);
    });

    auto* save = new QAction(QApplication::style()->standardIcon(QStyle::SP_DialogSaveButton),
                             QStringLiteral("Salvar PDF"), &dialog);
    save->setObjectName(kSavePdfActionName);
    // The write lambda holds the document by reference; it is only called while the modal dialog
    // below runs.
    const ExportFilter pdf{kSavePdfActionName, QStringLiteral("Salvar PDF"), QStringLiteral("Arquivos PDF (*.pdf)"),
                           QStringLiteral("pdf"), [&document](const QString& path) { writePdf(document, path); }};
    // pdf is copied into the lambda because the local object ends with this function.
    QObject::connect(save, &QAction::triggered, &dialog, [&document, pdf] { saveAs(document, pdf); });
    // The preview's own tool bar is found by type; without one, the save action and export button
    // exist but are not shown.
    auto* toolbar = dialog.findChild<QToolBar*>();
    if (toolbar) {
        toolbar->addSeparator();
        toolbar->addAction(save);
    }
    if (!document.exports.empty()) {
        auto* menu = new QMenu(&dialog);
        for (const ExportFilter& filter : document.exports) {
            QAction* action = menu->addAction(filter.caption);
            action->setObjectName(filter.objectName);
            // Each filter is held by reference into document.exports, so that vector must not
            // change while the dialog is open.
            QObject::connect(action, &QAction::triggered, &dialog, [&document, &filter] { saveAs(document, filter); });
        }
        auto* button = new QToolButton(&dialog);
        button->setObjectName(kExportButtonName);
        button->setText(QStringLiteral("Exportar"));
        button->setToolButtonStyle(Qt::ToolButtonTextOnly);
        button->setPopupMode(QToolButton::InstantPopup);
        button->setMenu(menu);
        if (toolbar) toolbar->addWidget(button);
    }
    // The connections above have the dialog as context, so they end with it when this function
    // returns.
    ui::execModal(dialog);
}

}  // namespace plexon::print
