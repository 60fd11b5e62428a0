// The checker of the papers' amounts (support/AmountCheck) on pages it must refuse and on pages
// that add up, each page laid out as a banded report and written as a text page: a difference
// no rounding explains, of either sign, a discount the lines do not make, a group that does not
// add its lines, a line that is not its quantity times its price, a grand total that is not what
// the document charges; and a paper that shows no value, which charges its total alone.
#include "support/AmountCheck.h"

#include "platform/print/BandedReport.h"

#include <gtest/gtest.h>
#include <QLocale>
#include <vector>

namespace plexon::test {
namespace {

using core::Currency;
using namespace print;

// A row of a page: an item line (quantity, price and value) or, without a quantity, a caption
// and its amount (a group's total, a discount, a difference, the grand total).
struct PageRow {
    const char* caption;
    const char* amount;
    const char* quantity = nullptr;
    const char* price = nullptr;
    bool groupTotal = false;
};

struct Page {
    const char* name;
    std::vector<PageRow> rows;
    double storedTotal;
    double explained = 0;
    const char* fault = nullptr;  // what the one fault says; none: the page adds up
    bool totalAlone = false;      // a paper asked to show no value (banded: the level letters)
};

Currency amount(double v)
{
    return Currency::fromDouble(v);
}

// The rows in the bands a paper prints them in: items in the detail band, a group's total in its
// footer, the rest in summary bands, the figures right-aligned in their columns.
std::unique_ptr<BandedReport> bandedPage(const std::vector<PageRow>& rows)
{
    auto r = std::make_unique<BandedReport>(QStringLiteral("Orçamento"));
    std::vector<PageRow> items, after;
    for (const PageRow& row : rows) (row.quantity ? items : after).push_back(row);
    auto at = std::make_shared<std::size_t>(0);
    r->cursor.first = [at, n = items.size()] { return (*at = 0) < n; };
    r->cursor.next = [at, n = items.size()] { return ++*at < n; };
    ReportBand& detail = r->band(BandKind::Detail, 5);
    const auto item = [at, items](const char* PageRow::*field) {
        return [at, items, field] { return QString::fromUtf8(items[*at].*field); };
    };
    detail.field(item(&PageRow::caption), 0, 0, 90);
    detail.field(item(&PageRow::quantity), 100, 0, 25, 10, Qt::AlignRight);
    detail.field(item(&PageRow::price), 130, 0, 25, 10, Qt::AlignRight);
    detail.field(item(&PageRow::amount), 160, 0, 30, 10, Qt::AlignRight);
    for (const PageRow& row : after) {
        ReportBand& b = r->band(row.groupTotal ? BandKind::GroupFooter : BandKind::Summary, 5);
        b.label(QString::fromUtf8(row.caption), 100, 0, 55).align = Qt::AlignRight;
        b.label(QString::fromUtf8(row.amount), 160, 0, 30).align = Qt::AlignRight;
    }
    r->layout();
    return r;
}

// The same rows as a text printout writes them, one a line in fixed columns.
QString textPage(const std::vector<PageRow>& rows)
{
    QStringList lines;
    for (const PageRow& row : rows) {
        const QString caption = row.groupTotal ? QStringLiteral("Total") : QString::fromUtf8(row.caption);
        QString line = caption.leftJustified(40);
        if (row.quantity)
            line +=
                QString::fromUtf8(row.quantity).rightJustified(10) + QString::fromUtf8(row.price).rightJustified(12);
        else
            line += QString(22, QLatin1Char(' '));
        lines << line + QString::fromUtf8(row.amount).rightJustified(14);
    }
    return lines.join(QLatin1Char('\n'));
}

const PageRow kItem1{"ITEM 1", "20,00", "2,000", "10,00"};
const PageRow kItem2{"ITEM 2", "5,00", "1,000", "5,00"};
const PageRow kSemValor1{"ITEM 1", "", "2,000", ""};
const PageRow kSemValor2{"ITEM 2", "", "1,000", ""};

const Page kPages[] = {
    {"two lines and their total", {kItem1, kItem2, {"TOTAL GERAL", "25,00"}}, 25},
    {"a discount the lines make", {kItem1, kItem2, {"Desconto", "2,50"}, {"TOTAL GERAL", "22,50"}}, 22.5},
    {"the lines' rounding, a cent a line",
     {{"ITEM 1", "0,02", "1,000", "0,015"},
      {"ITEM 2", "0,02", "1,000", "0,015"},
      {"ITEM 3", "0,02", "1,000", "0,015"},
      {"Arredondamento", "-0,01"},
      {"TOTAL GERAL", "0,05"}},
     0.05},
    {"a deductible the caller explains", {kItem1, kItem2, {"Diferença", "-10,00"}, {"TOTAL GERAL", "15,00"}}, 15, -10},
    {"a group that adds its lines",
     {kItem1, kItem2, {"Total", "25,00", nullptr, nullptr, true}, {"TOTAL GERAL", "25,00"}},
     25},
    {"an unexplained difference of +5,00",
     {kItem1, kItem2, {"Diferença", "5,00"}, {"TOTAL GERAL", "30,00"}},
     30,
     0,
     "holds 5,00 that no printed line, discount or rounding of its 2 lines accounts for"},
    {"an unexplained difference of -5,00",
     {kItem1, kItem2, {"Diferença", "-5,00"}, {"TOTAL GERAL", "20,00"}},
     20,
     0,
     "holds -5,00 that no printed line, discount or rounding of its 2 lines accounts for"},
    {"a discount that does not match",
     {kItem1, kItem2, {"Desconto", "3,00"}, {"TOTAL GERAL", "20,00"}},
     20,
     0,
     "the grand total 20,00, the lines 25,00 less the discount 3,00 plus 0,00 make 22,00"},
    {"a group that does not add up",
     {kItem1, kItem2, {"Total", "24,00", nullptr, nullptr, true}, {"TOTAL GERAL", "25,00"}},
     25,
     0,
     "24,00, its lines add 25,00"},
    {"a line that is not its quantity times its price",
     {{"ITEM 1", "21,00", "2,000", "10,00"}, kItem2, {"TOTAL GERAL", "26,00"}},
     26,
     0,
     "the line 21,00 is not its quantity times 10,00 to the cent"},
    {"a grand total that is not the stored total",
     {kItem1, kItem2, {"TOTAL GERAL", "25,00"}},
     26,
     0,
     "the grand total 25,00 less 0,00 is not the stored total 26,00"},
    // Rows without figures and the total alone.
    {"a paper without values and its total", {kSemValor1, kSemValor2, {"TOTAL GERAL", "25,00"}}, 25, 0, nullptr, true},
    {"a paper without values whose total is not the stored one",
     {kSemValor1, kSemValor2, {"TOTAL GERAL", "25,00"}},
     30,
     0,
     "the grand total 25,00 less 0,00 is not the stored total 30,00",
     true},
    {"a paper without values with a difference",
     {kSemValor1, kSemValor2, {"Diferença", "5,00"}, {"TOTAL GERAL", "30,00"}},
     30,
     0,
     "a paper without values prints a discount of 0,00 and a difference of 5,00",
     true},
};

TEST(AmountCheckTest, RefusesEveryPageThatDoesNotAddUpAndPassesThoseThatDo)
{
    const QLocale anterior;
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    for (const Page& p : kPages) {
        SCOPED_TRACE(p.name);
        const std::unique_ptr<BandedReport> banded = bandedPage(p.rows);
        QList<QStringList> faults{
            amountFaults(*banded, QStringLiteral("banded"), amount(p.storedTotal), amount(p.explained), p.totalAlone)};
        if (!p.totalAlone)
            faults << amountFaults(textPage(p.rows), QStringLiteral("text"), amount(p.storedTotal),
                                   amount(p.explained));
        for (const QStringList& f : faults) {
            if (!p.fault) {
                EXPECT_TRUE(f.isEmpty()) << f.join(QLatin1Char('\n')).toStdString();
                continue;
            }
            ASSERT_EQ(f.size(), 1) << f.join(QLatin1Char('\n')).toStdString();
            EXPECT_TRUE(f.first().contains(QString::fromUtf8(p.fault))) << f.first().toStdString();
        }
    }
    QLocale::setDefault(anterior);
}

}  // namespace
}  // namespace plexon::test
