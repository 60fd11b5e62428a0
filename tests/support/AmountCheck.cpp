#include "support/AmountCheck.h"

#include "core/PrintedTotals.h"
#include "core/Text.h"
#include "platform/print/BandedReport.h"
#include "platform/print/ReportDocument.h"
#include "platform/print/ReportOutput.h"

#include <QLocale>
#include <QRegularExpression>
#include <algorithm>
#include <optional>

namespace plexon::test {

namespace {

using core::Currency;
using print::BandKind;

struct Cell {
    qreal x, right;  // left and right edges
    QString text;
};

enum class RowKind { Item, GroupTotal, Summary };

struct Row {
    RowKind kind;
    QList<Cell> cells;  // left to right
    QString where;      // "page n" or "line n"
};

std::optional<Currency> number(const QString& text, bool decimalsRequired)
{
    static const QRegularExpression amount(QStringLiteral("^-?[\\d.]*\\d,\\d+$"));
    static const QRegularExpression whole(QStringLiteral("^-?\\d+$"));
    const QString t = text.trimmed();
    if (!amount.match(t).hasMatch() && (decimalsRequired || !whole.match(t).hasMatch())) return std::nullopt;
    return Currency::tryParse(t, QLocale(QLocale::Portuguese, QLocale::Brazil));
}

// A caption as compared below: its words in lower case without accents, the dashes and arrows
// of the text layouts left out.
QString captionOf(const Row& r)
{
    QStringList words;
    for (const Cell& c : r.cells)
        if (!number(c.text, true)) words << c.text;
    QString t = core::RetiraAcentos(words.join(QLatin1Char(' '))).toLower();
    t.remove(QRegularExpression(QStringLiteral("-{2,}>?")));
    return t.simplified();
}

enum class Caption { Group, Discount, Difference, AllLines, Part, Grand, Other };

Caption kindOf(const QString& caption, RowKind row)
{
    if (row == RowKind::GroupTotal) return Caption::Group;
    static const QStringList grand{"total geral", "total orcamento:", "valor total dos produtos",
                                   "valor total do orcamento", "total do orcamento:", "total:"};
    if (grand.contains(caption)) return Caption::Grand;
    if (caption == QLatin1String("desconto")) return Caption::Discount;
    if (caption.startsWith(QLatin1String("arredond")) || caption.startsWith(QLatin1String("diferenca")))
        return Caption::Difference;
    if (caption == QLatin1String("total das pecas") || caption == QLatin1String("subtotal:")) return Caption::AllLines;
    if (caption == QLatin1String("total pecas:") || caption == QLatin1String("total servicos:")) return Caption::Part;
    return Caption::Other;
}

QString text(Currency v)
{
    return v.toString(2, true, QLocale(QLocale::Portuguese, QLocale::Brazil));
}

QStringList check(const QList<Row>& rows, const QString& document, Currency storedTotal, Currency explained,
                  bool totalAlone, bool* grandPrinted)
{
    QStringList faults;
    const QString lead = document + QStringLiteral(", ");
    // Where the line values end: a row with one figure is a priced line only when it ends there
    // (a quantity alone, as an unpriced row prints, is no value).
    qreal valueColumn = 0;
    for (const Row& r : rows)
        if (r.kind == RowKind::Item && !r.cells.isEmpty()) valueColumn = qMax(valueColumn, r.cells.last().right);
    Currency lines, group, discount, difference, others, additions;
    int priced = 0;  // the item lines that carry a value
    std::optional<Currency> grand;
    QString grandWhere;
    for (const Row& r : rows) {
        QList<std::pair<qreal, Currency>> numbers;
        for (const Cell& c : r.cells)
            if (auto n = number(c.text, false)) numbers.append({c.x, *n});
        if (r.kind == RowKind::Item) {
            if (totalAlone) continue;  // a row without figures: its quantity is no value
            // The last two figures are the price and the value; the quantity stands left of them.
            QList<Currency> amounts;
            for (const Cell& c : r.cells)
                if (auto n = number(c.text, true)) amounts << *n;
            if (amounts.isEmpty() || (amounts.size() == 1 && r.cells.last().right < valueColumn - 2)) continue;
            const Currency value = amounts.last();
            if (numbers.size() >= 3 && amounts.size() >= 2) {
                const Currency price = numbers[numbers.size() - 2].second;
                bool recomputes = false;
                for (qsizetype i = 0; i + 2 < numbers.size(); ++i)
                    recomputes = recomputes || core::printedLineValue(numbers[i].second, price) == value;
                if (!recomputes)
                    faults << lead + r.where + QStringLiteral(": the line %1 is not its quantity times %2 to the cent")
                                                   .arg(text(value), text(price));
            }
            lines += value;
            group += value;
            ++priced;
            continue;
        }
        if (numbers.isEmpty() || number(r.cells.last().text, true) == std::nullopt) continue;
        const Currency amount = number(r.cells.last().text, true).value();
        const QString caption = captionOf(r);
        switch (kindOf(caption, r.kind)) {
            case Caption::Group:
                if (!totalAlone && amount != group)
                    faults << lead + r.where + QStringLiteral(": \"%1\" %2, its lines add %3").arg(caption, text(amount), text(group));
                group = {};
                break;
            case Caption::Discount:
                discount += amount;
                break;
            case Caption::Difference:
                difference += amount;
                break;
            case Caption::AllLines:
                if (!totalAlone && amount != lines)
                    faults << lead + r.where + QStringLiteral(": \"%1\" %2, the lines add %3").arg(caption, text(amount), text(lines));
                others += amount;
                lines = {};
                break;
            case Caption::Part:
                break;
            case Caption::Grand:
                grand = amount;
                grandWhere = r.where;
                break;
            case Caption::Other:
                if (r.kind == RowKind::Summary && !grand) {
                    others += amount;
                    additions += amount;
                }
                break;
        }
    }
    if (grandPrinted) *grandPrinted = grand.has_value();
    if (!grand) return faults;
    if (totalAlone) {
        if (discount != Currency() || difference != Currency())
            faults << lead + grandWhere +
                          QStringLiteral(": a paper without values prints a discount of %1 and a difference of %2")
                              .arg(text(discount), text(difference));
        if (*grand - additions != storedTotal)
            faults << lead + grandWhere +
                          QStringLiteral(": the grand total %1 less %2 is not the stored total %3")
                              .arg(text(*grand), text(additions), text(storedTotal));
        return faults;
    }
    const Currency sum = lines - discount + difference + others;
    if (*grand != sum)
        faults << lead + grandWhere + QStringLiteral(": the grand total %1, the lines %2 less the discount %3 plus %4 make %5")
                                          .arg(text(*grand), text(lines), text(discount), text(difference + others), text(sum));
    // What the lines' rounding may leave, a cent a line at most, and what the caller knows the
    // stored total holds beyond the items (a deductible): anything more is an amount the paper
    // charges and no printed line accounts for.
    const Currency unexplained = difference - explained;
    if (unexplained.abs() > Currency::fromRaw(100 * std::int64_t(priced)))
        faults << lead + grandWhere +
                      QStringLiteral(": the grand total %1 holds %2 that no printed line, discount or rounding of its %3 "
                                     "lines accounts for")
                          .arg(text(*grand), text(unexplained))
                          .arg(priced);
    // The stored total, with what the paper adds to it on lines of their own (trips, freight).
    if (*grand - additions != storedTotal)
        faults << lead + grandWhere + QStringLiteral(": the grand total %1 less %2 is not the stored total %3")
                                          .arg(text(*grand), text(additions), text(storedTotal));
    return faults;
}

QList<Row> rowsOf(const print::BandedReport& report)
{
    QList<Row> rows;
    for (int page = 0; page < report.pageCount(); ++page) {
        std::vector<print::PlacedElement> elements;
        for (const print::PlacedElement& e : report.pageElements(page))
            if (e.kind == print::ElementKind::Text && !e.text.trimmed().isEmpty() && e.band != BandKind::PageHeader &&
                e.band != BandKind::PageFooter && e.band != BandKind::ColumnHeader && !e.listCaption)
                elements.push_back(e);
        std::stable_sort(elements.begin(), elements.end(), [](const auto& a, const auto& b) {
            return qRound(a.box.top() * 2) != qRound(b.box.top() * 2) ? a.box.top() < b.box.top() : a.box.left() < b.box.left();
        });
        for (std::size_t i = 0; i < elements.size();) {
            const print::PlacedElement& first = elements[i];
            Row r{first.band == BandKind::Detail        ? RowKind::Item
                  : first.band == BandKind::GroupFooter ? RowKind::GroupTotal
                                                        : RowKind::Summary,
                  {},
                  QStringLiteral("page %1").arg(page + 1)};
            std::size_t j = i;
            for (; j < elements.size() && elements[j].band == first.band &&
                   qAbs(elements[j].box.top() - first.box.top()) < 1.2;
                 ++j)
                r.cells.append({elements[j].box.left(), elements[j].box.right(), elements[j].text});
            std::sort(r.cells.begin(), r.cells.end(), [](const Cell& a, const Cell& b) { return a.x < b.x; });
            rows << r;
            i = j;
        }
    }
    return rows;
}

}  // namespace

QStringList amountFaults(const print::BandedReport& report, const QString& document, Currency storedTotal,
                         Currency explained, bool totalAlone)
{
    return check(rowsOf(report), document, storedTotal, explained, totalAlone, nullptr);
}

QStringList amountFaults(const QString& page, const QString& document, Currency storedTotal, Currency explained)
{
    QList<Row> rows;
    const QStringList lines = page.split(QLatin1Char('\n'));
    for (int l = 0; l < lines.size(); ++l) {
        Row r{RowKind::Summary, {}, QStringLiteral("line %1").arg(l + 1)};
        static const QRegularExpression word(QStringLiteral("\\S+"));
        for (auto it = word.globalMatch(lines[l]); it.hasNext();) {
            const auto m = it.next();
            r.cells.append({qreal(m.capturedStart()), qreal(m.capturedEnd()), m.captured()});
        }
        if (r.cells.isEmpty()) continue;
        const QString caption = captionOf(r);
        int amounts = 0;
        for (const Cell& c : r.cells) amounts += number(c.text, true) ? 1 : 0;
        if (caption == QLatin1String("total") || caption == QLatin1String("sub-total"))
            r.kind = RowKind::GroupTotal;
        else if (amounts >= 2 && kindOf(caption, RowKind::Summary) == Caption::Other)
            r.kind = RowKind::Item;
        rows << r;
    }
    return check(rows, document, storedTotal, explained, false, nullptr);
}

AmountWatch::AmountWatch(std::function<Currency()> storedTotal) : storedTotal_(std::move(storedTotal))
{
    previous_ = print::setLayoutObserver([this](const print::ReportDocument& d) {
        if (previous_) previous_(d);
        const QString name = context.isEmpty() ? d.title() : context + QStringLiteral(": ") + d.title();
        for (const print::BandedReport* r : d.reports()) {
            bool grand = false;
            faults << check(rowsOf(*r), name, storedTotal_(), explained, totalAlone, &grand);
            grandTotals += grand ? 1 : 0;
        }
    });
}

AmountWatch::~AmountWatch()
{
    print::setLayoutObserver(previous_);
}

}  // namespace plexon::test
