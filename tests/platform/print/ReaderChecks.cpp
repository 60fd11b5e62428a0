#include "ReaderChecks.h"

#include "platform/print/BandedReport.h"

#include <QList>
#include <QRegularExpression>

namespace plexon::test {

namespace {

using print::BandKind;
using print::ElementKind;
using print::PlacedElement;

constexpr qreal kReaderTolerance = 0.3;  // millimetres
constexpr qreal kAmountGap = 0.8;  // millimetres between two amounts on one line: about a space

QString named(const PlacedElement& e)
{
    if (!e.name.isEmpty()) return e.name;
    QString text = e.text.simplified();
    if (text.size() > 40) text = text.left(40) + QStringLiteral("...");
    return QStringLiteral("\"%1\"").arg(text);
}

bool isAmount(const PlacedElement& e)
{
    static const QRegularExpression amount(QStringLiteral("^-?[\\d.]*\\d,\\d+$"));
    return amount.match(e.text.trimmed()).hasMatch();
}

bool isBody(const PlacedElement& e)
{
    return e.band != BandKind::PageHeader && e.band != BandKind::PageFooter;
}

bool isCaption(const PlacedElement& e)
{
    return e.listCaption || e.band == BandKind::ColumnHeader;
}

// The lines a rule, a frame or a picture draws (a picture: its whole box).
std::vector<QRectF> drawnLines(const PlacedElement& e)
{
    constexpr qreal pen = 0.25;
    const QRectF b = e.box;
    if (e.kind == ElementKind::Picture) return {b};
    if (e.kind != ElementKind::Rule) return {};
    if (!e.frame) return {QRectF(b.left(), b.top() - pen / 2, b.width(), pen)};
    return {QRectF(b.left(), b.top() - pen / 2, b.width(), pen), QRectF(b.left(), b.bottom() - pen / 2, b.width(), pen),
            QRectF(b.left() - pen / 2, b.top(), pen, b.height()), QRectF(b.right() - pen / 2, b.top(), pen, b.height())};
}

// A page whose body holds nothing but the list's captions and one line of a row that the page
// before continues with rows of its own.
bool loneLastRow(const std::vector<PlacedElement>& page, const std::vector<PlacedElement>& before)
{
    qreal top = 1e9, lowest = -1e9;
    for (const PlacedElement& e : page) {
        if (!isBody(e) || isCaption(e)) continue;
        if (e.band != BandKind::Detail) return false;
        if (e.kind != ElementKind::Text || e.text.trimmed().isEmpty()) continue;
        top = qMin(top, e.box.top());
        lowest = qMax(lowest, e.box.top());
    }
    // Rows of the page before, told by their tops.
    QList<qreal> tops;
    for (const PlacedElement& e : before)
        if (e.band == BandKind::Detail && !tops.contains(qRound(e.box.top() * 10) / 10.0)) tops << qRound(e.box.top() * 10) / 10.0;
    return lowest >= top && lowest - top < 1 && tops.size() >= 2;
}

}  // namespace

QStringList readerFaults(const print::BandedReport& report, const QString& document)
{
    QStringList faults;
    bool hasCaptions = false;
    for (int page = 0; page < report.pageCount() && !hasCaptions; ++page)
        for (const PlacedElement& e : report.pageElements(page)) hasCaptions = hasCaptions || isCaption(e);

    for (int page = 0; page < report.pageCount(); ++page) {
        const auto& elements = report.pageElements(page);
        const QString where = QStringLiteral("%1, page %2: ").arg(document).arg(page + 1);
        std::vector<QRectF> ink;
        for (const PlacedElement& e : elements) ink.push_back(print::inkBox(e, report.pageCount()));

        for (std::size_t i = 0; i < elements.size(); ++i) {
            const PlacedElement& e = elements[i];
            // A box that is not fixed shrinks its text down to the least type before it cuts it.
            if (e.cut && !e.fixedBox && e.points > print::kMinPoints + 0.01)
                faults << where + named(e) + QStringLiteral(" cut to fit a box that is not fixed");
            const bool text = e.kind == ElementKind::Text || e.kind == ElementKind::RichText || e.kind == ElementKind::PageNumber;
            if (text && !e.text.trimmed().isEmpty() && e.points < print::kMinPoints - 0.01)
                faults << where + named(e) + QStringLiteral(" in type of %1 pt, below %2").arg(e.points).arg(print::kMinPoints);
            if (ink[i].isNull()) continue;
            const QRectF inner = ink[i].adjusted(kReaderTolerance, kReaderTolerance, -kReaderTolerance, -kReaderTolerance);
            for (const PlacedElement& other : elements)
                for (const QRectF& line : drawnLines(other))
                    if (inner.intersects(line)) {
                        faults << where + named(e) +
                                      (other.kind == ElementKind::Picture ? QStringLiteral(" over a picture")
                                                                          : QStringLiteral(" crossed by a rule"));
                        break;
                    }
            if (!isAmount(e)) continue;
            for (std::size_t j = i + 1; j < elements.size(); ++j) {
                if (ink[j].isNull() || !isAmount(elements[j])) continue;
                const QRectF& a = ink[i];
                const QRectF& b = ink[j];
                const bool sameLine = a.top() < b.bottom() - kReaderTolerance && b.top() < a.bottom() - kReaderTolerance;
                const qreal gap = qMax(b.left() - a.right(), a.left() - b.right());
                if (sameLine && gap < kAmountGap)
                    faults << where + QStringLiteral("amounts %1 and %2 touch").arg(named(e), named(elements[j]));
            }
        }

        // The body's first band and its last one, by their elements' tops.
        const PlacedElement* first = nullptr;
        const PlacedElement* last = nullptr;
        for (const PlacedElement& e : elements) {
            if (!isBody(e) || (e.kind != ElementKind::Text && e.kind != ElementKind::RichText) || e.text.trimmed().isEmpty())
                continue;
            if (!first || e.box.top() < first->box.top()) first = &e;
            if (!last || e.box.top() > last->box.top()) last = &e;
        }
        if (page > 0 && hasCaptions && first && first->band == BandKind::Detail)
            faults << where + QStringLiteral("the list goes on without its captions (%1 heads the page)").arg(named(*first));
        if (last && (isCaption(*last) || last->band == BandKind::GroupHeader))
            faults << where + QStringLiteral("ends with %1 and no row under it").arg(named(*last));
    }
    if (const int page = report.pageCount() - 1; page > 0 && loneLastRow(report.pageElements(page), report.pageElements(page - 1)))
        faults << QStringLiteral("%1, page %2: the list's last row alone on a page of its own").arg(document).arg(page + 1);
    return faults;
}

}  // namespace plexon::test
