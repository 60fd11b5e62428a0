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
#include <QRegularExpression>
#include <QStyle>
#include <QToolBar>

namespace plexon::print {

namespace {

// The title as a file name: characters no file system takes become "_".
QString suggestedPdfName(const QString& title)
{
    static const QRegularExpression unsafe(QStringLiteral("[\\\\/:*?\"<>|\\x00-\\x1f]"));
    QString name = title.trimmed();
    name.replace(unsafe, QStringLiteral("_"));
    return (name.isEmpty() ? QStringLiteral("relatorio") : name) + QStringLiteral(".pdf");
}

void savePdfAs(const PagedDocument& document)
{
    const auto file = ui::askSaveFileName(QStringLiteral("Salvar PDF"), suggestedPdfName(document.title),
                                          QStringLiteral("Arquivos PDF (*.pdf)"), QStringLiteral("pdf"));
    if (!file) return;
    try {
        writePdf(document, *file);
    } catch (const PrintError& e) {
        ui::error(e.message());
    }
}

}  // namespace

void writePdf(const PagedDocument& document, const QString& localPath)
{
    QPdfWriter writer(localPath);
    writer.setResolution(600);
    writer.setTitle(document.title);
    writer.setCreator(QStringLiteral("Plexon"));
    writer.setPageLayout(document.pageLayout);
    QPainter painter;
    if (painter.begin(&writer)) {
        document.draw(painter, writer);
        if (painter.end()) return;
    }
    throw PrintError(QStringLiteral("Não foi possível gravar o arquivo %1.").arg(localPath));
}

void showPreview(const PagedDocument& document)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageLayout(document.pageLayout);
    printer.setDocName(document.title);
    QPrintPreviewDialog dialog(&printer);
    dialog.setObjectName(kPreviewObjectName);
    dialog.setWindowTitle(document.title);
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog, [&document](QPrinter* target) {
        QPainter painter(target);
        if (painter.isActive()) document.draw(painter, *target);
    });

    auto* save = new QAction(QApplication::style()->standardIcon(QStyle::SP_DialogSaveButton),
                             QStringLiteral("Salvar PDF"), &dialog);
    save->setObjectName(kSavePdfActionName);
    QObject::connect(save, &QAction::triggered, &dialog, [&document] { savePdfAs(document); });
    if (auto* toolbar = dialog.findChild<QToolBar*>()) {
        toolbar->addSeparator();
        toolbar->addAction(save);
    }
    ui::execModal(dialog);
}

}  // namespace plexon::print
