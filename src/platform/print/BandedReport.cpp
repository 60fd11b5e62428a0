/*
 * Lays out a banded report in millimetres and paints its pages. Bands of several kinds (title,
 * page header and footer, column header, group header and footer, detail, summary) hold elements;
 * layout() walks the rows of a cursor and calls place() for each band, which evaluates values,
 * shrinks or cuts texts to fit their boxes, lets growing texts push what lies below, breaks pages,
 * and carries the list's captions to the first row on each page. Pages are kept as lists of placed
 * elements, which paintPage scales to device units. Text is measured on a fixed-resolution image,
 * so the result does not depend on the screen. layout() runs the walk twice when the last row
 * would otherwise stand alone on the last page.
 */
#include "platform/print/BandedReport.h"

#include <QAbstractTextDocumentLayout>
#include <QFontMetricsF>
#include <QPainter>
#include <QTextDocument>
#include <algorithm>
#include <stdexcept>

namespace plexon::print {

namespace {

// Rich text is laid out on an image of this resolution, so that its height does not depend
// on the screen.
constexpr qreal kMeasureDpi = 1200;

// The 1x1 image only serves as a paint device whose resolution font metrics and text layout
// measure against.
QPaintDevice& measureDevice()
{
    static QImage image = [] {
        QImage i(1, 1, QImage::Format_Mono);
        // kMeasureDpi is converted to dots per metre, the unit QImage stores.
        const int dotsPerMeter = qRound(kMeasureDpi / kMmPerInch * 1000);
        i.setDotsPerMeterX(dotsPerMeter);
        i.setDotsPerMeterY(dotsPerMeter);
        return i;
    }();
    return image;
}

QFont reportFont(qreal points, bool bold, bool underline = false)
{
    QFont f(kReportFontFamily);
    f.setPointSizeF(points);
    f.setBold(bold);
    f.setUnderline(underline);
    return f;
}

// A memo's document, laid out `widthMm` wide at the measuring resolution.
std::unique_ptr<QTextDocument> memoDocument(const QString& text, qreal points, qreal widthMm)
{
    // The document's sizes come out in measuring units; a zero margin makes its height that of the
    // text alone, and the width in millimetres is converted to the same units.
    auto doc = std::make_unique<QTextDocument>();
    doc->documentLayout()->setPaintDevice(&measureDevice());
    doc->setDefaultFont(reportFont(points, false));
    doc->setDocumentMargin(0);
    doc->setHtml(richTextHtml(text));
    doc->setTextWidth(widthMm / kMmPerInch * kMeasureDpi);
    return doc;
}

constexpr qreal kFitTolerance = 0.05;  // millimetres a text may pass its box by
constexpr qreal kFitStep = 0.5;        // points

qreal toMm(qreal measured)
{
    return measured / kMeasureDpi * kMmPerInch;
}

qreal toMeasured(qreal mm)
{
    return mm / kMmPerInch * kMeasureDpi;
}

QFontMetricsF metricsOf(const PlacedElement& e)
{
    return QFontMetricsF(reportFont(e.points, e.bold, e.underline), &measureDevice());
}

// The size in millimetres the text takes as drawn: on its lines, or wrapped `widthMm` wide.
QSizeF textSizeMm(const PlacedElement& e, const QString& text, qreal widthMm)
{
    const QFontMetricsF m = metricsOf(e);
    if (e.wordWrap) {
        // The huge height leaves the width as the only limit on wrapping.
        const QRectF r = m.boundingRect(QRectF(0, 0, toMeasured(widthMm), 1e9), Qt::TextWordWrap, text);
        return {toMm(r.width()), toMm(r.height())};
    }
    const QStringList lines = text.split(QLatin1Char('\n'));
    qreal width = 0;
    for (const QString& l : lines) width = qMax(width, m.horizontalAdvance(l));
    // The height of n lines is one line height plus n-1 line spacings, so three lines take height
    // + 2 × lineSpacing.
    return {toMm(width), toMm(m.height() + (lines.size() - 1) * m.lineSpacing())};
}

bool fits(const PlacedElement& e, const QString& text)
{
    const QSizeF size = textSizeMm(e, text, e.box.width());
    // A wrapped text fits when its height is within the box, the box counting as at least one line
    // tall; an unwrapped text is checked by width only.
    if (e.wordWrap) return size.height() <= qMax(e.box.height(), toMm(metricsOf(e).height())) + kFitTolerance;
    return size.width() <= e.box.width() + kFitTolerance;
}

// The text cut so that it fits, with "…" where it was cut.
QString cutToFit(const PlacedElement& e)
{
    const QString mark = QStringLiteral("\u2026");
    // Unwrapped text has each line elided on its own to the box width plus the tolerance.
    if (!e.wordWrap) {
        const QFontMetricsF m = metricsOf(e);
        QStringList lines = e.text.split(QLatin1Char('\n'));
        for (QString& l : lines) l = m.elidedText(l, Qt::ElideRight, toMeasured(e.box.width() + kFitTolerance));
        return lines.join(QLatin1Char('\n'));
    }
    // Binary search: low is always a length that fits (zero is assumed to), and rounding middle up
    // keeps the loop moving. The result is the longest start whose trimmed text plus "…" fits, and
    // the mark alone when no start fits.
    qsizetype low = 0, high = e.text.size();  // the longest start that fits with the mark
    while (low < high) {
        const qsizetype middle = (low + high + 1) / 2;
        if (fits(e, e.text.left(middle).trimmed() + mark))
            low = middle;
        else
            high = middle - 1;
    }
    return e.text.left(low).trimmed() + mark;
}

}  // namespace

qreal richTextHeightMm(const QString& text, qreal points, qreal widthMm)
{
    // Empty text takes no height and builds no document; the measured height is converted to
    // millimetres.
    if (text.isEmpty()) return 0;
    return memoDocument(text, points, widthMm)->size().height() / kMeasureDpi * kMmPerInch;
}

QString richTextHtml(const QString& text)
{
    // Text that Qt guesses is rich is passed through as HTML unchanged.
    if (Qt::mightBeRichText(text)) return text;
    // A memo typed on Windows ends its lines in CR LF; only LF breaks a line here.
    QString plain = text;
    plain.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    return Qt::convertFromPlainText(plain, Qt::WhiteSpaceNormal);
}

// The area a text really inks: a rich text or wrapped text its whole box, an unwrapped one its
// measured size aligned within the box. Rules, pictures and blank texts give an empty rectangle.
QRectF inkBox(const PlacedElement& e, int pageCount)
{
    if (e.kind == ElementKind::RichText) return e.text.isEmpty() ? QRectF() : e.box;
    if (e.kind != ElementKind::Text && e.kind != ElementKind::PageNumber) return {};
    QString text = e.text;
    if (e.kind == ElementKind::PageNumber)
        text.replace(QLatin1String("%1"), QString::number(pageCount)).replace(QLatin1String("%2"), QString::number(pageCount));
    if (text.trimmed().isEmpty()) return {};
    if (e.wordWrap) return e.box;
    const QSizeF size = textSizeMm(e, text, e.box.width());
    qreal left = e.box.left();
    // Only horizontal alignment moves the box; the text is taken to start at the top.
    if (e.align & Qt::AlignRight)
        left = e.box.right() - size.width();
    else if (e.align & Qt::AlignHCenter)
        left = e.box.center().x() - size.width() / 2;
    return {left, e.box.top(), size.width(), size.height()};
}

void fitToBox(PlacedElement& e)
{
    // Only plain text elements are fitted; empty text, a box without width and text that already
    // fits are left as designed.
    if (e.kind != ElementKind::Text || e.text.isEmpty() || e.box.width() <= 0 || fits(e, e.text)) return;
    const qreal designed = e.points;
    // The lowest size allowed is a share of the designed size, never below kMinPoints; fixed and
    // wrapped boxes use kMinFitScale, free ones kMinFreeFitScale.
    const qreal floor = qMax(kMinPoints, designed * (e.fixedBox || e.wordWrap ? kMinFitScale : kMinFreeFitScale));
    // Tries the designed size less one step, then each step lower (10 pt gives 9.5, 9, …); the
    // 1e-9 keeps a floor reached by repeated subtraction from being missed by rounding.
    for (qreal points = designed - kFitStep; points >= floor - 1e-9; points -= kFitStep) {
        e.points = points;
        if (fits(e, e.text)) return;
    }
    e.points = qMax(floor, e.points);
    // Nothing fitted down to the floor: the full text is kept in wholeText and the shown one is
    // cut with "…".
    e.wholeText = e.text;
    e.text = cutToFit(e);
    e.cut = true;
}

QSizeF ReportPage::printableSize() const
{
    // Landscape swaps width and height before the margins are taken off.
    const QSizeF turned = landscape ? QSizeF(height, width) : QSizeF(width, height);
    return {turned.width() - margins.left() - margins.right(), turned.height() - margins.top() - margins.bottom()};
}

// Band elements ---------------------------------------------------------------------------

ReportElement& ReportBand::add(ReportElement e)
{
    elements.push_back(std::move(e));
    return elements.back();
}

ReportElement& ReportBand::label(const QString& text, qreal x, qreal y, qreal w, qreal points, bool bold)
{
    ReportElement e;
    e.text = text;
    // A label is given a box height of half its point size in millimetres: 10 pt gives a 5 mm box.
    e.box = QRectF(x, y, w, points * 0.5);
    e.points = points;
    e.bold = bold;
    return add(std::move(e));
}

ReportElement& ReportBand::field(std::function<QString()> value, qreal x, qreal y, qreal w, qreal points,
                                 Qt::Alignment align)
{
    // A field is a label whose text comes from the value function, evaluated each time the band is
    // placed.
    ReportElement& e = label({}, x, y, w, points);
    e.value = std::move(value);
    e.align = align;
    return e;
}

ReportElement& ReportBand::rule(qreal x, qreal y, qreal w)
{
    ReportElement e;
    e.kind = ElementKind::Rule;
    // A rule has no height; it is painted as a line along the top of its box.
    e.box = QRectF(x, y, w, 0);
    return add(std::move(e));
}

ReportElement& ReportBand::frame(qreal x, qreal y, qreal w, qreal h)
{
    // A frame is a rule with a height, painted as a rectangle.
    ReportElement& e = rule(x, y, w);
    e.box.setHeight(h);
    e.frame = true;
    return e;
}

ReportElement& ReportBand::picture(const QImage& image, qreal x, qreal y, qreal w, qreal h)
{
    ReportElement e;
    e.kind = ElementKind::Picture;
    e.picture = image;
    e.box = QRectF(x, y, w, h);
    return add(std::move(e));
}

ReportElement& ReportBand::richText(std::function<QString()> value, qreal x, qreal y, qreal w, qreal points)
{
    // The rich text's box height is replaced in arrange by the height its text measures.
    ReportElement& e = field(std::move(value), x, y, w, points);
    e.kind = ElementKind::RichText;
    return e;
}

ReportElement& ReportBand::wrappedText(std::function<QString()> value, qreal x, qreal y, qreal w, qreal h,
                                       qreal points)
{
    // A memo typed on Windows ends its lines in CR LF; only LF breaks a line here.
    auto lines = [value = std::move(value)] { return value().replace(QLatin1String("\r\n"), QLatin1String("\n")); };
    // Wrapped text keeps the given height as a fixed box, so fitting shrinks its font rather than
    // letting it run over.
    ReportElement& e = field(std::move(lines), x, y, w, points);
    e.wordWrap = true;
    e.fixedBox = true;
    e.box.setHeight(h);
    return e;
}

ReportElement& ReportBand::pageNumber(const QString& format, qreal x, qreal y, qreal w, qreal points)
{
    // The format takes %1 for the page number and optionally %2 for the count.
    ReportElement& e = label(format, x, y, w, points);
    e.kind = ElementKind::PageNumber;
    e.align = Qt::AlignRight;
    return e;
}

ReportElement& ReportBand::element(const QString& name)
{
    for (ReportElement& e : elements)
        if (e.name == name) return e;
    // A name that no element of the band has throws std::out_of_range carrying that name.
    throw std::out_of_range("Erro interno do programa: o relatório não tem o elemento " + name.toStdString());
}

// Layout ------------------------------------------------------------------------------------

struct BandedReport::Page {
    std::vector<PlacedElement> elements;
};

BandedReport::BandedReport(QString title) : title_(std::move(title)) {}
BandedReport::~BandedReport() = default;

ReportBand& BandedReport::band(BandKind kind, qreal height)
{
    // Bands are held by unique_ptr, so the reference returned stays valid as more bands are added.
    auto b = std::make_unique<ReportBand>();
    b->kind = kind;
    b->height = height;
    bands_.push_back(std::move(b));
    return *bands_.back();
}

ReportBand* BandedReport::findBand(BandKind kind)
{
    for (auto& b : bands_)
        if (b->kind == kind) return b.get();
    return nullptr;
}

int BandedReport::pageCount() const
{
    return int(pages_.size());
}

QPageLayout ReportPage::pageLayout() const
{
    // QPageLayout applies the orientation itself, so width and height are passed as designed.
    return QPageLayout(QPageSize(QSizeF(width, height), QPageSize::Millimeter),
                       landscape ? QPageLayout::Landscape : QPageLayout::Portrait, margins, QPageLayout::Millimeter);
}

qreal BandedReport::bodyBottom() const
{
    // The bottom of the body, measured from the top margin: the printable height less the heights
    // of all enabled page footers.
    const qreal printable = (page.landscape ? page.width : page.height) - page.margins.top() - page.margins.bottom();
    qreal footer = 0;
    for (const auto& b : bands_)
        if (b->kind == BandKind::PageFooter && b->enabled) footer += b->height;
    return printable - footer;
}

// Turns a band's enabled elements into placed ones and returns, through height, how tall the band
// comes out after growth.
std::vector<PlacedElement> BandedReport::arrange(const ReportBand& band, qreal& height) const
{
    std::vector<PlacedElement> placed;
    std::vector<QRectF> design;  // the boxes as laid out, before anything grew
    std::vector<bool> pushes;
    for (const ReportElement& e : band.elements) {
        if (!e.enabled) continue;
        PlacedElement p{e.name,    e.kind,   e.box,     e.value ? e.value() : e.text,
                        e.points,  e.bold,   e.underline, e.align,
                        e.wordWrap, e.frame, e.picture, band.kind,
                        e.listCaption, e.fixedBox || e.wordWrap};
        // Every element is raised to at least kMinPoints before fitting.
        p.points = qMax(p.points, kMinPoints);
        if (p.kind == ElementKind::RichText) {
            // An empty rich text is left out altogether and pushes nothing.
            if (p.text.isEmpty()) continue;
            p.box.setHeight(richTextHeightMm(p.text, p.points, p.box.width()));
        }
        fitToBox(p);
        design.push_back(e.box);
        // An element pushes only when flagged and taller than designed; here only a rich text
        // changes its box height.
        pushes.push_back(e.pushesBelow && p.box.height() > e.box.height());
        placed.push_back(std::move(p));
    }
    // A growing text pushes down what lies below its box; texts that grow one below the other
    // add up. Growing texts are taken from the top, so a pushed one pushes on in its turn.
    std::vector<std::size_t> order(placed.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    // The sort is by designed top, and ties keep the band's order.
    std::stable_sort(order.begin(), order.end(),
                     [&design](std::size_t l, std::size_t r) { return design[l].top() < design[r].top(); });
    std::vector<qreal> offset(placed.size(), 0);
    for (std::size_t i : order) {
        if (!pushes[i]) continue;
        const qreal growth = placed[i].box.height() - design[i].height();
        for (std::size_t j = 0; j < placed.size(); ++j)
            if (j != i && design[j].top() >= design[i].bottom() - 0.01) offset[j] += growth;
    }
    qreal pushed = 0;
    height = band.height;
    for (std::size_t i = 0; i < placed.size(); ++i) {
        placed[i].box.translate(0, offset[i]);
        pushed = qMax(pushed, offset[i]);
        // The band is at least as tall as the bottom of any rich text after the shift.
        if (placed[i].kind == ElementKind::RichText) height = qMax(height, placed[i].box.bottom());
    }
    // The band also grows by the largest push: 20 mm with a 10 mm push gives 30 mm.
    height = qMax(height, band.height + pushed);
    return placed;
}

void BandedReport::place(ReportBand& band)
{
    // The hook runs before the enabled check, so it can switch the band off or change its elements
    // for this placement.
    if (band.beforePrint) band.beforePrint(band);
    if (!band.enabled) return;
    qreal height = 0;
    std::vector<PlacedElement> placed = arrange(band, height);
    // Page headers and footers are placed where startPage and endPage put them and never cause a
    // break.
    const bool fixed = band.kind == BandKind::PageHeader || band.kind == BandKind::PageFooter;
    const bool row = band.kind == BandKind::Detail || band.kind == BandKind::GroupHeader;
    const bool opensList = std::any_of(placed.begin(), placed.end(), [](const PlacedElement& p) { return p.listCaption; });
    bool captionsHere = opensList;
    // Several detail bands may serve one row; only the first of them on each row counts as opening
    // it.
    const bool firstOfRow = band.kind == BandKind::Detail && (placedRows_.empty() || placedRows_.back().row != row_);
    if (!fixed) {
        // A row brings the list's captions with it; a band that opens a list wants a row
        // under its captions on the same page.
        const qreal before = row ? captionsDue() : 0;
        const qreal after = opensList || band.kind == BandKind::GroupHeader ? firstRowHeight() : 0;
        // On a page whose body is still empty no break happens, so a band taller than a page is
        // placed anyway and the walk ends.
        const bool started = y_ > bodyTop_ + 0.01;
        // breakBeforeRow_ is only set during the second pass of layout().
        const bool breaksHere = band.pageBreakBefore || (firstOfRow && row_ == breakBeforeRow_);
        if (started && (breaksHere || y_ + before + height + after > bodyBottom())) {
            // A list opener that fits by itself, but not together with its row, stays on this
            // page, and its captions move to the next page with the first row.
            if (opensList && band.kind != BandKind::GroupHeader && !breaksHere && y_ + height <= bodyBottom()) {
                captionsHere = false;  // the band stays; its captions go with the first row
            } else {
                endPage();
                // partStarts_ makes placeAll skip laterPagesOnly bands on a page opened by a
                // forced break.
                partStarts_ = band.pageBreakBefore;
                startPage();
                partStarts_ = false;
                // A rule that heads the band separated it from what came before on the page.
                std::erase_if(placed, [](const PlacedElement& p) {
                    return p.kind == ElementKind::Rule && !p.frame && p.box.top() < 1;
                });
            }
        }
        if (row) placeCaptions();
    }
    if (opensList) {
        captions_.clear();
        qreal top = 1e9, bottom = 0;
        for (const PlacedElement& p : placed)
            if (p.listCaption) {
                top = qMin(top, p.box.top());
                // A caption rule gets 0.5 mm below it so its stroke fits inside the captions'
                // height.
                bottom = qMax(bottom, p.box.bottom() + (p.kind == ElementKind::Rule ? 0.5 : 0));
            }
        for (const PlacedElement& p : placed)
            if (p.listCaption) {
                captions_.push_back(p);
                // Captions are stored relative to their own top, so placeCaptions can put them at
                // any y.
                captions_.back().box.translate(0, -top);
            }
        captionsHeight_ = bottom - top;
        captionsPlaced_ = captionsHere;
        // Deferred captions are taken out of this band and come back through placeCaptions.
        if (!captionsHere) std::erase_if(placed, [](const PlacedElement& p) { return p.listCaption; });
    } else if (band.kind == BandKind::GroupFooter || band.kind == BandKind::Summary) {
        captions_.clear();  // the list has ended
    }
    // The page is taken after any break above, so it is the page the row really lands on.
    if (firstOfRow) placedRows_.push_back({row_, int(pages_.size()) - 1});
    Page& current = pages_.back();
    for (PlacedElement& p : placed) {
        p.box.translate(0, y_);
        current.elements.push_back(std::move(p));
    }
    y_ += height;
}

qreal BandedReport::captionsDue() const
{
    qreal height = 0;
    if (!columnHeaderPlaced_)
        for (const auto& b : bands_)
            if (b->kind == BandKind::ColumnHeader && b->enabled) height += b->height;
    if (!captionsPlaced_ && !captions_.empty()) height += captionsHeight_;
    return height;
}

void BandedReport::placeCaptions()
{
    if (!columnHeaderPlaced_) {
        columnHeaderPlaced_ = true;
        placeAll(BandKind::ColumnHeader);
    }
    // Captions are placed once per page; startPage clears the flag again.
    if (captionsPlaced_ || captions_.empty()) return;
    captionsPlaced_ = true;
    for (PlacedElement p : captions_) {
        p.box.translate(0, y_);
        pages_.back().elements.push_back(std::move(p));
    }
    y_ += captionsHeight_;
}

// The designed height of the first enabled detail band; its growth is not known until it is
// placed.
qreal BandedReport::firstRowHeight() const
{
    for (const auto& b : bands_)
        if (b->kind == BandKind::Detail && b->enabled) return b->height;
    return 0;
}

void BandedReport::placeAll(BandKind kind)
{
    for (auto& b : bands_)
        if (b->kind == kind && !(b->laterPagesOnly && (pages_.size() == 1 || partStarts_))) place(*b);
}

void BandedReport::startPage()
{
    pages_.emplace_back();
    y_ = 0;
    // The page header repeats on every page and the title opens the first; the list's
    // captions come with the first row placed on a page. A band too tall for a page is
    // placed anyway, so the walk always ends.
    placeAll(BandKind::PageHeader);
    // bodyTop_ marks where the body begins below the page header, and place() compares y_ with it
    // to know whether the page is still empty.
    bodyTop_ = y_;
    columnHeaderPlaced_ = false;
    captionsPlaced_ = false;
    // The title bands follow the page header only on the first page.
    if (pages_.size() == 1) placeAll(BandKind::Title);
}

void BandedReport::endPage()
{
    // Page footers go at the foot of the body whatever height the page was filled to.
    y_ = bodyBottom();
    placeAll(BandKind::PageFooter);
}

int BandedReport::layout()
{
    breakBeforeRow_ = -1;
    layoutOnce();
    // A second pass runs only when the first left the last row alone on the last page; it breaks
    // before the row returned, and afterwards the break is switched off again.
    if (const int row = rowToKeepLastCompany(); row >= 0) {
        breakBeforeRow_ = row;
        layoutOnce();
        breakBeforeRow_ = -1;
    }
    return pageCount();
}

void BandedReport::layoutOnce()
{
    // Every pass starts from nothing, so running the layout twice builds the same pages apart from
    // the chosen break.
    pages_.clear();
    captions_.clear();
    placedRows_.clear();
    row_ = -1;
    if (onStart) onStart();
    startPage();
    bool started = false;
    QVariant key;
    // Without a first function the report has no rows.
    bool row = cursor.first && cursor.first();
    if (!row) placeCaptions();  // an empty list shows its captions still
    for (; row; row = cursor.next()) {
        ++row_;
        const QVariant current = groupKey ? groupKey() : QVariant();
        // The first row always opens a group; after that a change of the key closes the previous
        // group and opens a new one.
        const bool breaks = !started || current != key;
        if (breaks && started) placeAll(BandKind::GroupFooter);
        if (breaks) placeAll(BandKind::GroupHeader);
        placeAll(BandKind::Detail);
        key = current;
        started = true;
    }
    // Back to -1, so the summary and the final footers are not taken for part of a row.
    row_ = -1;
    if (started) placeAll(BandKind::GroupFooter);
    placeAll(BandKind::Summary);
    endPage();
}

int BandedReport::rowToKeepLastCompany() const
{
    // The last row alone on the last page, the page before keeping two rows or more.
    const std::size_t n = placedRows_.size();
    // Fewer than three rows never call for a second pass.
    if (n < 3) return -1;
    const PlacedRow& last = placedRows_[n - 1];
    const PlacedRow& before = placedRows_[n - 2];
    // The last row must be on the last page, and the two rows before it together on the page
    // before that.
    if (last.page != pageCount() - 1 || before.page != last.page - 1 || placedRows_[n - 3].page != before.page) return -1;
    // Nothing but the row and the list's captions in the page's body.
    for (const PlacedElement& e : pages_.back().elements) {
        const bool frame = e.band == BandKind::PageHeader || e.band == BandKind::PageFooter ||
                           e.band == BandKind::ColumnHeader || e.listCaption;
        // Anything in the last page's body besides the row, column headers, captions and the page
        // frame (a group footer or a summary, say) leaves the pages as they are.
        if (!frame && e.band != BandKind::Detail) return -1;
    }
    // Example: rows 7 and 8 on page 2 and row 9 alone on page 3 give row 8; the second pass breaks
    // before it, so page 3 holds rows 8 and 9.
    return before.row;
}

// Painting ----------------------------------------------------------------------------------

void BandedReport::paintPage(QPainter& p, int index, qreal dotsPerMm) const
{
    // An index out of range paints nothing.
    if (index < 0 || index >= pageCount()) return;
    const Page& page = pages_[std::size_t(index)];
    auto toDevice = [dotsPerMm](const QRectF& mm) {
        return QRectF(mm.x() * dotsPerMm, mm.y() * dotsPerMm, mm.width() * dotsPerMm, mm.height() * dotsPerMm);
    };
    for (const PlacedElement& e : page.elements) {
        const QRectF box = toDevice(e.box);
        switch (e.kind) {
            case ElementKind::Rule:
                // A pen 0.25 mm wide at the device's resolution.
                p.setPen(QPen(Qt::black, 0.25 * dotsPerMm));
                if (e.frame)
                    p.drawRect(box);
                else
                    p.drawLine(box.topLeft(), box.topRight());
                break;
            case ElementKind::Picture: {
                // The picture keeps its aspect ratio within the box and is anchored at the top
                // left.
                const QSizeF size = QSizeF(e.picture.size()).scaled(box.size(), Qt::KeepAspectRatio);
                p.drawImage(QRectF(box.topLeft(), size), e.picture);
                break;
            }
            case ElementKind::RichText: {
                auto doc = memoDocument(e.text, e.points, e.box.width());
                p.save();
                p.translate(box.topLeft());
                // The document is laid out again at the measuring resolution and scaled to the
                // device, so its lines break just where they broke when measured.
                const qreal scale = dotsPerMm * kMmPerInch / kMeasureDpi;
                p.scale(scale, scale);
                doc->drawContents(&p);
                p.restore();
                break;
            }
            case ElementKind::Text:
            case ElementKind::PageNumber: {
                p.setFont(reportFont(e.points, e.bold, e.underline));
                p.setPen(Qt::black);
                QString text = e.text;
                if (e.kind == ElementKind::PageNumber) {
                    // arg() fills the lowest-numbered placeholder, %1, first; %2 is filled only
                    // when the format has it.
                    text = text.arg(index + 1);
                    if (text.contains(QLatin1String("%2"))) text = text.arg(pageCount());  // the count is optional
                }
                const int flags = int(e.align) | Qt::AlignTop | (e.wordWrap ? Qt::TextWordWrap : Qt::TextDontClip);
                QRectF r = box;
                // An unwrapped text is not clipped, and its rectangle is at least one line tall so
                // a short box cannot drop it.
                if (!e.wordWrap) r.setHeight(qMax(r.height(), QFontMetricsF(p.font()).height()));
                p.drawText(r, flags, text);
                break;
            }
        }
    }
}

const std::vector<PlacedElement>& BandedReport::pageElements(int page) const
{
    // at() throws on an index out of range, unlike pageTexts, which returns an empty list.
    return pages_.at(std::size_t(page)).elements;
}

QStringList BandedReport::pageTexts(int page) const
{
    QStringList texts;
    if (page < 0 || page >= pageCount()) return texts;
    for (const PlacedElement& e : pages_[page].elements)
        if (e.kind == ElementKind::Text || e.kind == ElementKind::RichText) texts << e.text;
    return texts;
}

}  // namespace plexon::print
