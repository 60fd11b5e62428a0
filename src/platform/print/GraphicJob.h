#pragma once
// Pages of character cells drawn on a printer in a fixed-pitch font. On a printer queue each
// page is a print job of its own; printing to a PDF file (the system print dialog's "print to
// file") puts the pages of one job into one document, finished by finish(); a preview keeps
// the pages and shows them all at finish(), where the user may print them or save a PDF.
#include <QList>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class QPainter;
class QPrinter;

namespace plexon::print {

// The printer that drawn pages go to: a queue name (empty: the system's default printer),
// a PDF file when outputFile is set (a local or Windows path), or the preview window.
struct GraphicPrinter {
    QString printerName{};
    QString outputFile{};
    bool preview = false;
};

struct GraphicPageFormat {
    bool landscape = false;
    qreal pointSize = 12;
    QString title;  // the job's name in the queue
};

inline const QString kGraphicFontFamily = QStringLiteral("Courier New");

// A page as it was drawn: its cells, the printable area and the character cell the font was
// fitted to, all in points.
struct DrawnPage {
    QList<QStringList> lines;
    QSizeF area;
    qreal pointSize = 0;
    qreal columnWidth = 0;
    qreal lineHeight = 0;
};
// Called with every page a job draws (checks of the drawn pages). Returns the one set before;
// none by default.
using DrawnPageObserver = std::function<void(const DrawnPage&)>;
DrawnPageObserver setDrawnPageObserver(DrawnPageObserver observer);

class GraphicJob {
public:
    GraphicJob(GraphicPrinter printer, GraphicPageFormat format);
    ~GraphicJob();
    GraphicJob(const GraphicJob&) = delete;
    GraphicJob& operator=(const GraphicJob&) = delete;

    // One page: line by line from the top left corner, each cell's text at its column, the
    // columns as wide as an "M". Cells holding printer control characters take their width
    // but draw nothing. The font is the format's size, or smaller where the page's lines or
    // columns would pass the printable area at that size, but never below kMinPoints: every
    // line and column is on the page, and lines that even the least type does not get on one
    // sheet go on to the next. Throws PrintError when the printer cannot be started.
    void printPage(const QList<QStringList>& lines);
    // Ends the document of a PDF file, shows the preview (through the modal seam); nothing
    // for a queue.
    void finish();

private:
    void begin();
    void end();

    GraphicPrinter printer_;
    GraphicPageFormat format_;
    std::unique_ptr<QPrinter> qprinter_;
    std::unique_ptr<QPainter> painter_;
    QList<QList<QStringList>> previewPages_;
};

}  // namespace plexon::print
