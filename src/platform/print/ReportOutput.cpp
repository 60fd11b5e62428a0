#include "platform/print/ReportOutput.h"

#include "platform/print/BandedReport.h"
#include "platform/print/PrintError.h"
#include "platform/ui/Dialogs.h"

#include <QPageLayout>
#include <QPdfWriter>
#include <QPrintPreviewDialog>
#include <QPrinter>

namespace plexon::print {

namespace {

QPageLayout pageLayout(const BandedReport& report)
{
    const ReportPage& p = report.page;
    const QMarginsF margins(p.margin, p.margin, p.margin, p.margin);
    return QPageLayout(QPageSize(QSizeF(p.width, p.height), QPageSize::Millimeter),
                       p.landscape ? QPageLayout::Landscape : QPageLayout::Portrait, margins, QPageLayout::Millimeter);
}

}  // namespace

void exportReportPdf(BandedReport& report, const QString& localPath)
{
    report.layout();
    QPdfWriter writer(localPath);
    writer.setResolution(600);
    writer.setTitle(report.title());
    writer.setCreator(QStringLiteral("Plexon"));
    writer.setPageLayout(pageLayout(report));
    if (!report.paint(writer)) throw PrintError(QStringLiteral("Não foi possível gravar o arquivo %1.").arg(localPath));
}

void previewReport(BandedReport& report)
{
    report.layout();
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageLayout(pageLayout(report));
    printer.setDocName(report.title());
    QPrintPreviewDialog dialog(&printer);
    dialog.setObjectName(kPreviewObjectName);
    dialog.setWindowTitle(report.title());
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog,
                     [&report](QPrinter* target) { report.paint(*target); });
    ui::execModal(dialog);
}

}  // namespace plexon::print
