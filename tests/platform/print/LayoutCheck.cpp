#include "LayoutCheck.h"

#include "ReaderChecks.h"

#include "platform/print/BandedReport.h"
#include "platform/print/ReportDocument.h"

#include <QRegularExpression>

namespace plexon::test {

namespace {

// Ink that meets by less than this (millimetres) is taken as touching, not overlapping.
constexpr qreal kTolerance = 0.3;

QString describe(const print::PlacedElement& e)
{
    if (!e.name.isEmpty()) return e.name;
    QString text = e.text.simplified();
    if (text.size() > 40) text = text.left(40) + QStringLiteral("...");
    return QStringLiteral("\"%1\"").arg(text);
}

}  // namespace

QStringList layoutFaults(const print::BandedReport& report, const QString& document)
{
    QStringList faults;
    const QSizeF area = report.page.printableSize();
    for (int page = 0; page < report.pageCount(); ++page) {
        const auto& elements = report.pageElements(page);
        std::vector<QRectF> ink;
        for (const print::PlacedElement& e : elements) ink.push_back(print::inkBox(e, report.pageCount()));
        const QString where = QStringLiteral("%1, page %2: ").arg(document).arg(page + 1);
        for (std::size_t i = 0; i < elements.size(); ++i) {
            if (ink[i].isNull()) continue;
            if (ink[i].left() < -kTolerance || ink[i].right() > area.width() + kTolerance ||
                ink[i].top() < -kTolerance || ink[i].bottom() > area.height() + kTolerance)
                faults << where + describe(elements[i]) +
                              QStringLiteral(" past the page (%1 to %2 mm across, %3 to %4 mm down)")
                                  .arg(ink[i].left(), 0, 'f', 1)
                                  .arg(ink[i].right(), 0, 'f', 1)
                                  .arg(ink[i].top(), 0, 'f', 1)
                                  .arg(ink[i].bottom(), 0, 'f', 1);
            for (std::size_t j = i + 1; j < elements.size(); ++j) {
                if (ink[j].isNull()) continue;
                const QRectF both = ink[i].intersected(ink[j]);
                if (both.width() > kTolerance && both.height() > kTolerance)
                    faults << where + describe(elements[i]) + QStringLiteral(" over ") + describe(elements[j]);
            }
        }
    }
    faults << readerFaults(report, document);
    return faults;
}

QStringList unnamedPages(const print::BandedReport& report, const QString& name, const QString& number)
{
    const QRegularExpression asAWord(QStringLiteral("(^|\\D)%1(\\D|$)").arg(QRegularExpression::escape(number)));
    const QString firstWord = name.section(QLatin1Char(' '), 0, 0);
    QStringList pages;
    for (int page = 1; page < report.pageCount(); ++page) {
        // What heads the page: its page header, or else the band that opened it (a copy, a part).
        const std::vector<print::PlacedElement>& elements = report.pageElements(page);
        QStringList heading;
        for (const print::PlacedElement& e : elements)
            if (e.band == print::BandKind::PageHeader) heading << e.text;
        if (heading.isEmpty())
            for (std::size_t i = 0; i < elements.size() && elements[i].band == elements.front().band; ++i)
                heading << elements[i].text;
        const QString joined = heading.join(QLatin1Char(' '));
        if (!joined.contains(firstWord, Qt::CaseInsensitive) || !joined.contains(asAWord))
            pages << QStringLiteral("page %1").arg(page + 1);
    }
    return pages;
}

QStringList layoutFaults(const print::ReportDocument& document)
{
    QStringList faults;
    for (const print::BandedReport* r : document.reports()) {
        const QString name = r->title().isEmpty() || r->title() == document.title()
                                 ? document.title()
                                 : document.title() + QStringLiteral(" / ") + r->title();
        faults << layoutFaults(*r, name);
    }
    return faults;
}

LayoutWatch::LayoutWatch()
{
    previous_ = print::setLayoutObserver([this](const print::ReportDocument& d) {
        const QString name = context.isEmpty() ? d.title() : context + QStringLiteral(": ") + d.title();
        documents << name;
        for (const print::BandedReport* r : d.reports())
            faults << layoutFaults(*r, r->title().isEmpty() || r->title() == d.title() ? name : name + QStringLiteral(" / ") + r->title());
    });
}

LayoutWatch::~LayoutWatch()
{
    print::setLayoutObserver(previous_);
}

}  // namespace plexon::test
