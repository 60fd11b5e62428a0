#include "platform/print/BandedReport.h"

#include <QAbstractTextDocumentLayout>
#include <QFontMetricsF>
#include <QPainter>
#include <QTextDocument>
#include <stdexcept>

namespace plexon::print {

namespace {

// Rich text is laid out on an image of this resolution, so that its height does not depend
// on the screen.
constexpr qreal kMeasureDpi = 1200;

QPaintDevice& measureDevice()
{
    static QImage image = [] {
        QImage i(1, 1, QImage::Format_Mono);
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
    auto doc = std::make_unique<QTextDocument>();
    doc->documentLayout()->setPaintDevice(&measureDevice());
    doc->setDefaultFont(reportFont(points, false));
    doc->setDocumentMargin(0);
    doc->setHtml(richTextHtml(text));
    doc->setTextWidth(widthMm / kMmPerInch * kMeasureDpi);
    return doc;
}

}  // namespace

qreal richTextHeightMm(const QString& text, qreal points, qreal widthMm)
{
    if (text.isEmpty()) return 0;
    return memoDocument(text, points, widthMm)->size().height() / kMeasureDpi * kMmPerInch;
}

QString richTextHtml(const QString& text)
{
    if (Qt::mightBeRichText(text)) return text;
    return Qt::convertFromPlainText(text, Qt::WhiteSpaceNormal);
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
    e.box = QRectF(x, y, w, points * 0.5);
    e.points = points;
    e.bold = bold;
    return add(std::move(e));
}

ReportElement& ReportBand::field(std::function<QString()> value, qreal x, qreal y, qreal w, qreal points,
                                 Qt::Alignment align)
{
    ReportElement& e = label({}, x, y, w, points);
    e.value = std::move(value);
    e.align = align;
    return e;
}

ReportElement& ReportBand::rule(qreal x, qreal y, qreal w)
{
    ReportElement e;
    e.kind = ElementKind::Rule;
    e.box = QRectF(x, y, w, 0);
    return add(std::move(e));
}

ReportElement& ReportBand::frame(qreal x, qreal y, qreal w, qreal h)
{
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
    ReportElement& e = field(std::move(value), x, y, w, points);
    e.kind = ElementKind::RichText;
    return e;
}

ReportElement& ReportBand::pageNumber(const QString& format, qreal x, qreal y, qreal w, qreal points)
{
    ReportElement& e = label(format, x, y, w, points);
    e.kind = ElementKind::PageNumber;
    e.align = Qt::AlignRight;
    return e;
}

ReportElement& ReportBand::element(const QString& name)
{
    for (ReportElement& e : elements)
        if (e.name == name) return e;
    throw std::out_of_range("report element not found: " + name.toStdString());
}

// Layout ------------------------------------------------------------------------------------

struct BandedReport::Page {
    std::vector<PlacedElement> elements;
};

BandedReport::BandedReport(QString title) : title_(std::move(title)) {}
BandedReport::~BandedReport() = default;

ReportBand& BandedReport::band(BandKind kind, qreal height)
{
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
    return QPageLayout(QPageSize(QSizeF(width, height), QPageSize::Millimeter),
                       landscape ? QPageLayout::Landscape : QPageLayout::Portrait, margins, QPageLayout::Millimeter);
}

qreal BandedReport::bodyBottom() const
{
    const qreal printable = (page.landscape ? page.width : page.height) - page.margins.top() - page.margins.bottom();
    qreal footer = 0;
    for (const auto& b : bands_)
        if (b->kind == BandKind::PageFooter && b->enabled) footer += b->height;
    return printable - footer;
}

qreal BandedReport::measure(const ReportBand& band) const
{
    qreal height = band.height;
    for (const ReportElement& e : band.elements) {
        if (!e.enabled || e.kind != ElementKind::RichText) continue;
        const QString text = e.value ? e.value() : e.text;
        height = qMax(height, e.box.top() + richTextHeightMm(text, e.points, e.box.width()));
    }
    return height;
}

void BandedReport::place(ReportBand& band)
{
    if (band.beforePrint) band.beforePrint(band);
    if (!band.enabled) return;
    const qreal height = measure(band);
    const bool fixed = band.kind == BandKind::PageHeader || band.kind == BandKind::PageFooter;
    if (!fixed && (y_ + height > bodyBottom() || band.pageBreakBefore) && y_ > 0) {
        endPage();
        startPage();
    }
    Page& current = pages_.back();
    for (const ReportElement& e : band.elements) {
        if (!e.enabled) continue;
        PlacedElement p{e.kind,
                 e.box.translated(0, y_),
                 e.value ? e.value() : e.text,
                 e.points,
                 e.bold,
                 e.underline,
                 e.align,
                 e.wordWrap,
                 e.frame,
                 e.picture};
        if (p.kind == ElementKind::RichText) {
            if (p.text.isEmpty()) continue;
            p.box.setHeight(richTextHeightMm(p.text, p.points, p.box.width()));
        }
        current.elements.push_back(std::move(p));
    }
    y_ += height;
}

void BandedReport::placeAll(BandKind kind)
{
    for (auto& b : bands_)
        if (b->kind == kind) place(*b);
}

void BandedReport::startPage()
{
    pages_.emplace_back();
    y_ = 0;
    // Only the page header and the column header repeat; a band too tall for a page is
    // placed anyway, so the walk always ends.
    placeAll(BandKind::PageHeader);
    if (pages_.size() == 1) placeAll(BandKind::Title);
    placeAll(BandKind::ColumnHeader);
}

void BandedReport::endPage()
{
    y_ = bodyBottom();
    placeAll(BandKind::PageFooter);
}

int BandedReport::layout()
{
    pages_.clear();
    if (onStart) onStart();
    startPage();
    bool started = false;
    QVariant key;
    for (bool row = cursor.first && cursor.first(); row; row = cursor.next()) {
        const QVariant current = groupKey ? groupKey() : QVariant();
        const bool breaks = !started || current != key;
        if (breaks && started) placeAll(BandKind::GroupFooter);
        if (breaks) placeAll(BandKind::GroupHeader);
        placeAll(BandKind::Detail);
        key = current;
        started = true;
    }
    if (started) placeAll(BandKind::GroupFooter);
    placeAll(BandKind::Summary);
    endPage();
    return pageCount();
}

// Painting ----------------------------------------------------------------------------------

void BandedReport::paintPage(QPainter& p, int index, qreal dotsPerMm) const
{
    if (index < 0 || index >= pageCount()) return;
    const Page& page = pages_[std::size_t(index)];
    auto toDevice = [dotsPerMm](const QRectF& mm) {
        return QRectF(mm.x() * dotsPerMm, mm.y() * dotsPerMm, mm.width() * dotsPerMm, mm.height() * dotsPerMm);
    };
    for (const PlacedElement& e : page.elements) {
        const QRectF box = toDevice(e.box);
        switch (e.kind) {
            case ElementKind::Rule:
                p.setPen(QPen(Qt::black, 0.25 * dotsPerMm));
                if (e.frame)
                    p.drawRect(box);
                else
                    p.drawLine(box.topLeft(), box.topRight());
                break;
            case ElementKind::Picture: {
                const QSizeF size = QSizeF(e.picture.size()).scaled(box.size(), Qt::KeepAspectRatio);
                p.drawImage(QRectF(box.topLeft(), size), e.picture);
                break;
            }
            case ElementKind::RichText: {
                auto doc = memoDocument(e.text, e.points, e.box.width());
                p.save();
                p.translate(box.topLeft());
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
                    text = text.arg(index + 1);
                    if (text.contains(QLatin1String("%2"))) text = text.arg(pageCount());  // the count is optional
                }
                const int flags = int(e.align) | Qt::AlignTop | (e.wordWrap ? Qt::TextWordWrap : Qt::TextDontClip);
                QRectF r = box;
                if (!e.wordWrap) r.setHeight(qMax(r.height(), QFontMetricsF(p.font()).height()));
                p.drawText(r, flags, text);
                break;
            }
        }
    }
}

const std::vector<PlacedElement>& BandedReport::pageElements(int page) const
{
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
