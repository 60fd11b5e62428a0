#pragma once
// Banded reports: a report is a list of bands (page header, title, column header, group
// header, detail, group footer, summary, page footer), each a height and a few elements placed
// in millimetres (texts, rules, pictures, rich-text memos, the page number). Before a band is
// placed its handler may fill texts and switch elements or the band itself on and off, as the
// data stands at that moment. The detail band repeats for every row of the report's cursor; a
// group key breaks the rows into groups.
//
// layout() runs every handler once and fixes the pages; paint() then draws them on any paged
// device (PDF writer, printer, preview), so the page count is known to every page.
#include <QFont>
#include <QImage>
#include <QList>
#include <QMarginsF>
#include <QPageLayout>
#include <QRectF>
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>
#include <vector>

class QPainter;

namespace plexon::print {

enum class BandKind { PageHeader, Title, ColumnHeader, GroupHeader, Detail, GroupFooter, Summary, PageFooter };

enum class ElementKind {
    Text,        // one line (or wrapped in its box with wordWrap)
    Rule,        // a line along the box's top edge; a frame when `frame` is set
    Picture,     // an image scaled into the box, keeping its proportions
    RichText,    // HTML or plain text with line breaks; grows the band to its height
    PageNumber,  // `text` with %1 the page number and (optionally) %2 the page count
};

struct ReportElement {
    QString name;
    ElementKind kind = ElementKind::Text;
    QRectF box;                      // millimetres within the band
    QString text;                    // fixed text, or the text the handler last set
    std::function<QString()> value;  // read when the band is placed; overrides `text`
    qreal points = 10;
    bool bold = false;
    bool underline = false;
    Qt::Alignment align = Qt::AlignLeft;
    bool wordWrap = false;
    bool frame = false;
    QImage picture;
    bool enabled = true;
    // A rich text that grows past its box moves the elements below it (and the band's end)
    // down as much.
    bool pushesBelow = false;
    // A caption of the detail list's columns (or the rule under them): repeated at the top of
    // every page that continues the list, and never left at a page's end without a row under it.
    bool listCaption = false;
    // The box is the element's fixed size: a text it cannot hold, even in smaller type, is cut
    // with "…". Elsewhere a text set in one line shrinks further until it fits.
    bool fixedBox = false;
};

struct ReportBand {
    BandKind kind = BandKind::Detail;
    qreal height = 5;  // millimetres
    bool enabled = true;
    bool pageBreakBefore = false;  // starts a new page unless it would be the first band of one
    // A page header placed on every page but the first and those a band that breaks before it
    // opens (such a band heads a part of its own: a copy, a document).
    bool laterPagesOnly = false;
    std::vector<ReportElement> elements;
    std::function<void(ReportBand&)> beforePrint;

    // Element builders; each returns the element for further settings.
    ReportElement& label(const QString& text, qreal x, qreal y, qreal w, qreal points = 10, bool bold = false);
    ReportElement& field(std::function<QString()> value, qreal x, qreal y, qreal w, qreal points = 10,
                         Qt::Alignment align = Qt::AlignLeft);
    ReportElement& rule(qreal x, qreal y, qreal w);
    ReportElement& frame(qreal x, qreal y, qreal w, qreal h);
    ReportElement& picture(const QImage& image, qreal x, qreal y, qreal w, qreal h);
    ReportElement& richText(std::function<QString()> value, qreal x, qreal y, qreal w, qreal points = 10);
    // A text wrapped in a box of fixed height (its lines kept), fitted in it when it needs more.
    ReportElement& wrappedText(std::function<QString()> value, qreal x, qreal y, qreal w, qreal h, qreal points = 10);
    ReportElement& pageNumber(const QString& format, qreal x, qreal y, qreal w, qreal points = 8);

    // The element of that name; throws std::out_of_range when there is none.
    ReportElement& element(const QString& name);
    ReportElement& add(ReportElement e);
};

// An element as placed on a laid-out page: its box in millimetres from the printable area's
// corner and its text at that moment (a page number's text still holds %1 and %2). A text set
// in one line wider than its box, or wrapped and taller than it, is fitted when placed: set in
// smaller type, down to kMinFitScale of its size (kMinFreeFitScale for a one-line text whose box
// is not fixed) but never below kMinPoints, and cut with "…" when that is not enough. No text
// is placed in type smaller than kMinPoints, whatever size it was given.
struct PlacedElement {
    QString name;
    ElementKind kind;
    QRectF box;
    QString text;
    qreal points;
    bool bold;
    bool underline;
    Qt::Alignment align;
    bool wordWrap;
    bool frame;
    QImage picture;
    BandKind band = BandKind::Detail;  // the kind of band it was placed with
    bool listCaption = false;
    bool fixedBox = false;
    bool cut = false;  // its text was cut to fit its box
    QString wholeText{};  // the text as given, when it was cut to fit its box
};

// Where the detail rows come from: first() and next() move and say whether a row is there.
struct ReportCursor {
    std::function<bool()> first;
    std::function<bool()> next;
};

// A4 by default, portrait, 10 mm margins on every side. Margins (left, top, right, bottom, in
// millimetres) are those of the page as it is turned; elements are placed from the top left
// corner of the area within them.
struct ReportPage {
    qreal width = 210;
    qreal height = 297;
    QMarginsF margins{10, 10, 10, 10};
    bool landscape = false;

    QPageLayout pageLayout() const;
    // The area within the margins, as the page is turned (millimetres).
    QSizeF printableSize() const;
};

inline const QString kReportFontFamily = QStringLiteral("Liberation Sans");
inline constexpr qreal kMmPerInch = 25.4;
inline constexpr qreal kMinFitScale = 0.7;
inline constexpr qreal kMinFreeFitScale = 0.4;
inline constexpr qreal kMinPoints = 6;  // the smallest type a reader reads on paper

class BandedReport {
public:
    explicit BandedReport(QString title = {});
    ~BandedReport();
    BandedReport(const BandedReport&) = delete;
    BandedReport& operator=(const BandedReport&) = delete;

    const QString& title() const { return title_; }
    ReportPage page;
    ReportCursor cursor;                 // none: no detail rows
    std::function<QVariant()> groupKey;  // none: one group over all rows
    std::function<void()> onStart;       // at the start of every layout (running totals)

    // Adds a band; several bands of one kind are placed in the order they were added.
    ReportBand& band(BandKind kind, qreal height);
    ReportBand* findBand(BandKind kind);  // the first of that kind

    // Runs the handlers and fixes the pages; returns the page count. A list whose last row would
    // go alone to a page of its own, with nothing after it, takes the row before it along.
    int layout();
    int pageCount() const;
    // Draws one laid-out page (0-based) with a painter active on a device laid out as the
    // report's page, `dotsPerMm` the device's resolution.
    void paintPage(QPainter& p, int page, qreal dotsPerMm) const;
    // The texts of one laid-out page, top to bottom (for checks without a PDF reader).
    QStringList pageTexts(int page) const;
    // The elements of one laid-out page (0-based), in the order they were placed.
    const std::vector<PlacedElement>& pageElements(int page) const;

private:
    struct Page;
    struct PlacedRow {
        int row;   // the cursor's row, from 0
        int page;  // where its first detail band went
    };
    void layoutOnce();
    // The row to start a page with so that the list's last row does not stand alone on the
    // last page; -1 when it needs none.
    int rowToKeepLastCompany() const;
    void place(ReportBand& band);
    void placeAll(BandKind kind);
    void startPage();
    void endPage();
    qreal bodyBottom() const;
    // The list's captions not yet on the page, placed before a row: the column header bands and
    // the captions of the band that opened the list. Returns the height they take (0: none).
    qreal captionsDue() const;
    void placeCaptions();
    qreal firstRowHeight() const;
    // The band's elements as placed at its top, and the height it takes.
    std::vector<PlacedElement> arrange(const ReportBand& band, qreal& height) const;

    QString title_;
    std::vector<std::unique_ptr<ReportBand>> bands_;
    std::vector<Page> pages_;
    qreal y_ = 0;
    qreal bodyTop_ = 0;              // where the current page's body starts
    bool columnHeaderPlaced_ = false;  // on the current page
    std::vector<PlacedElement> captions_;  // the open list's captions, from 0 down
    qreal captionsHeight_ = 0;
    bool captionsPlaced_ = false;  // on the current page
    int row_ = -1;                 // the cursor's row being placed
    int breakBeforeRow_ = -1;      // a row that starts a page of its own
    bool partStarts_ = false;      // the page being started opens with a band that breaks before it
    std::vector<PlacedRow> placedRows_;
};

// Where a placed text's ink lies (millimetres, as its box): a one-line text as wide as its
// words, aligned in its box; a wrapped text or a rich text its box. A page number counts
// `pageCount` for its numbers. Empty for rules, pictures and empty texts.
QRectF inkBox(const PlacedElement& e, int pageCount = 999);

// Fits a placed text in its box as PlacedElement tells.
void fitToBox(PlacedElement& e);

// Rich text shown as formatted text: HTML when it looks like HTML, otherwise plain text kept
// line by line.
QString richTextHtml(const QString& text);

// The height in millimetres a rich-text element of that text takes `widthMm` wide (0 for none).
qreal richTextHeightMm(const QString& text, qreal points, qreal widthMm);

}  // namespace plexon::print
