/*
 * Prints pages of character cells in a fixed-pitch font to a printer, a PDF file or a preview.
 * Each page is a list of lines, and each line is a list of cells; a cell that starts with a
 * control character takes up its columns but is not drawn. printPage fits the font to the device,
 * splits a page that is too long for one sheet, and draws the sheets. A printer gets one job per
 * sheet, begun and ended around it, while a file keeps one painter across pages until finish(). In
 * preview mode pages are only collected, and finish() draws them into a PagedDocument shown by
 * showPreview.
 */
#include "platform/print/GraphicJob.h"

#include "platform/os/Paths.h"
#include "platform/print/BandedReport.h"
#include "platform/print/PagedDocument.h"
#include "platform/print/PrintError.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <utility>

namespace plexon::print {

namespace {

bool isControlCell(const QString& cell)
{
    // A cell is a control cell when its first character is below 0x20; an empty cell never is.
    return !cell.isEmpty() && cell.at(0).unicode() < 0x20;
}

QFont pageFont(qreal points)
{
    QFont font(kGraphicFontFamily);
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    font.setPointSizeF(points);
    return font;
}

DrawnPageObserver& drawnPageObserver()
{
    static DrawnPageObserver observer;
    return observer;
}

// The widest line in columns: each cell counts its length but at least one, so the cells "ab", ""
// and "x" make 4.
int widestLine(const QList<QStringList>& lines)
{
    qsizetype widest = 0;
    for (const QStringList& cells : lines) {
        qsizetype width = 0;
        for (const QString& cell : cells) width += qMax<qsizetype>(1, cell.size());
        widest = qMax(widest, width);
    }
    return int(widest);
}

// The page's font: `points`, or as much smaller as makes its lines and columns fit the
// device's printable area, never below kMinPoints.
QFont fittedFont(const QPaintDevice& device, qreal points, int lines, int columns)
{
    QFont font = pageFont(qMax(points, kMinPoints));
    const qreal width = device.width();
    const qreal height = device.height();
    // Up to eight rounds scale the size by how far the larger need, width or height, overshoots
    // the device, less 0.5% against rounding in the metrics. For example, 10 pt needing 1200 dots
    // where 1000 exist becomes about 8.29 pt. The loop stops once the size reaches kMinPoints.
    for (int attempt = 0; attempt < 8 && font.pointSizeF() > kMinPoints; ++attempt) {
        const QFontMetricsF m(font, &device);
        // With a fixed pitch, one 'M' times the column count gives the line width.
        const qreal needWidth = m.horizontalAdvance(QLatin1Char('M')) * columns;
        const qreal needHeight = m.height() * lines;
        const qreal scale = qMin(needWidth > 0 ? width / needWidth : 1.0, needHeight > 0 ? height / needHeight : 1.0);
        if (scale >= 1) break;
        font.setPointSizeF(qMax(kMinPoints, font.pointSizeF() * scale * 0.995));
    }
    return font;
}

bool isBlankLine(const QStringList& cells)
{
    for (const QString& cell : cells)
        if (!isControlCell(cell) && !cell.trimmed().isEmpty()) return false;
    return true;
}

qsizetype linesPerSheet(const QPaintDevice& device, const QFont& font)
{
    // At least one line per sheet, so a font taller than the device still lets the split move
    // forward.
    return qMax<qsizetype>(1, qsizetype(device.height() / QFontMetricsF(font, &device).height()));
}

// A page as drawn: its lines in the fitted font, on as many sheets as they take where even the
// least type does not get them on one (the lines go on, none lost past the sheet's end). The
// blank lines a page is padded with at its end keep their room while the page fits one sheet;
// where it does not, they are left off: they neither shrink the type below what the written
// lines need nor make a sheet of their own.
struct DrawnSheets {
    QFont font;
    QList<QList<QStringList>> sheets;
};
DrawnSheets sheetsOf(const QPaintDevice& device, QList<QStringList> lines, qreal points)
{
    const int columns = widestLine(lines);
    DrawnSheets d{fittedFont(device, points, int(lines.size()), columns), {}};
    if (lines.size() > linesPerSheet(device, d.font)) {
        while (lines.size() > 1 && isBlankLine(lines.last())) lines.removeLast();
        d.font = fittedFont(device, points, int(lines.size()), columns);
    }
    const qsizetype perSheet = linesPerSheet(device, d.font);
    // The `first == 0` test gives an empty page one empty sheet, so it still prints. For example,
    // 130 lines at 60 per sheet make sheets of 60, 60 and 10.
    for (qsizetype first = 0; first < lines.size() || first == 0; first += perSheet) d.sheets << lines.mid(first, perSheet);
    return d;
}

void drawLines(QPainter& painter, const QList<QStringList>& lines, const QFont& font)
{
    painter.setFont(font);
    const QFontMetricsF metrics(painter.font(), painter.device());
    const qreal column = metrics.horizontalAdvance(QLatin1Char('M'));
    // An observer, when set, receives the lines and the sizes converted to points (device units
    // times 72 over the logical dpi), so checks can see the layout without reading the output.
    if (const DrawnPageObserver& observe = drawnPageObserver()) {
        const qreal toPoints = 72.0 / painter.device()->logicalDpiY();
        observe({lines, QSizeF(painter.device()->width(), painter.device()->height()) * toPoints,
                 painter.font().pointSizeF(), column * toPoints, metrics.height() * toPoints});
    }
    qreal y = 0;
    for (const QStringList& cells : lines) {
        // Runs of plain cells are drawn as one text; with a fixed pitch every character
        // lands on its column.
        qreal x = 0;
        qreal runStart = 0;
        QString run;
        auto flush = [&] {
            if (!run.trimmed().isEmpty()) painter.drawText(QPointF(runStart, y + metrics.ascent()), run);
            run.clear();
        };
        for (const QString& cell : cells) {
            // Control cells and cells of any length other than one end the current run; a control
            // cell only moves x by its width.
            if (isControlCell(cell) || cell.size() != 1) {
                flush();
                if (!isControlCell(cell)) painter.drawText(QPointF(x, y + metrics.ascent()), cell);
                x += column * cell.size();
                runStart = x;
                continue;
            }
            if (run.isEmpty()) runStart = x;
            run += cell;
            x += column;
        }
        flush();
        y += metrics.height();
    }
}

void setUpPage(QPrinter& printer, const GraphicPageFormat& format)
{
    // Only orientation and document name are set; the page size stays the printer's own.
    printer.setPageOrientation(format.landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    printer.setDocName(format.title);
}

}  // namespace

DrawnPageObserver setDrawnPageObserver(DrawnPageObserver observer)
{
    // Swaps in the new observer and returns the one it replaces, so a caller can put it back.
    return std::exchange(drawnPageObserver(), std::move(observer));
}

GraphicJob::GraphicJob(GraphicPrinter printer, GraphicPageFormat format)
    : printer_(std::move(printer)), format_(std::move(format))
{
}

GraphicJob::~GraphicJob()
{
    // Ends a painter that is still active without the error check that end() makes, so nothing is
    // thrown here.
    if (painter_ && painter_->isActive()) painter_->end();
}

void GraphicJob::begin()
{
    qprinter_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
    QPrinter& p = *qprinter_;
    QString name;
    // A non-empty outputFile selects PDF output at its local path; otherwise the named or default
    // printer is used, and it must exist.
    if (!printer_.outputFile.isEmpty()) {
        p.setOutputFormat(QPrinter::PdfFormat);
        p.setOutputFileName(os::Paths::localPath(printer_.outputFile));
        name = printer_.outputFile;
    } else {
        name = printer_.printerName.isEmpty() ? QPrinterInfo::defaultPrinterName() : printer_.printerName;
        if (name.isEmpty() || QPrinterInfo::printerInfo(name).isNull())
            throw PrintError(name.isEmpty() ? QStringLiteral("Nenhuma impressora instalada.")
                                            : QStringLiteral("Impressora %1 não encontrada.").arg(name));
        p.setPrinterName(name);
    }
    setUpPage(p, format_);
    painter_ = std::make_unique<QPainter>();
    if (!painter_->begin(&p)) {
        // Dropping the painter makes the next printPage call begin() again.
        painter_.reset();
        throw PrintError(QStringLiteral("Não foi possível iniciar a impressão em %1.").arg(name));
    }
}

void GraphicJob::end()
{
    // An error is raised only when an active painter fails to end.
    if (painter_ && painter_->isActive() && !painter_->end())
        throw PrintError(QStringLiteral("Erro ao concluir a impressão."));
    painter_.reset();
    qprinter_.reset();
}

void GraphicJob::printPage(const QList<QStringList>& lines)
{
    if (printer_.preview) {
        // In preview mode nothing is drawn until finish().
        previewPages_.append(lines);
        return;
    }
    const bool toFile = !printer_.outputFile.isEmpty();
    // For a file, the first page begins the job and each later page adds a new page to it. For a
    // printer, painter_ is null here after the previous page's end(), so each page opens a new
    // job.
    if (!painter_)
        begin();
    else if (toFile)
        qprinter_->newPage();
    const DrawnSheets drawn = sheetsOf(*qprinter_, lines, format_.pointSize);
    for (qsizetype i = 0; i < drawn.sheets.size(); ++i) {
        // Later sheets go on a new page of the file, or into a new printer job.
        if (i > 0 && toFile) qprinter_->newPage();
        if (i > 0 && !toFile) begin();
        drawLines(*painter_, drawn.sheets[i], drawn.font);
        if (!toFile) end();
    }
}

void GraphicJob::finish()
{
    if (painter_) end();
    if (previewPages_.isEmpty()) return;
    // The page of a PDF file, which needs no printer.
    QPrinter pdf(QPrinter::HighResolution);
    pdf.setOutputFormat(QPrinter::PdfFormat);
    setUpPage(pdf, format_);
    PagedDocument document;
    document.title = format_.title;
    // This printer only supplies a page layout carrying the format's orientation.
    document.pageLayout = pdf.pageLayout();
    // The pages are moved out, leaving previewPages_ empty, so a second finish() shows nothing
    // more.
    document.draw = [pages = std::exchange(previewPages_, {}), points = format_.pointSize](
                        QPainter& painter, QPagedPaintDevice& device) {
        bool first = true;
        for (const QList<QStringList>& page : pages) {
            const DrawnSheets drawn = sheetsOf(device, page, points);
            for (const QList<QStringList>& sheet : drawn.sheets) {
                // A new page precedes every sheet except the very first, across all pages.
                if (!std::exchange(first, false)) device.newPage();
                drawLines(painter, sheet, drawn.font);
            }
        }
    };
    showPreview(document);
}

}  // namespace plexon::print
