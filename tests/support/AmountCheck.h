#pragma once
// The amounts of a laid-out document read back from its pages and added up as a customer adds
// them: every item line (a row of the detail band whose last figures are quantity, unit price and
// value) is its quantity times its price to the cent; a group's total is the sum of its lines; the
// grand total is the lines less the discount, plus the difference line and the other amounts
// printed between them (trips, freight), and it is what the document charges (its stored total,
// less the items left off the paper, plus those other amounts, which the stored total does not
// hold); the difference line holds no more than the printed lines' rounding (a cent a line) and
// what the caller says the stored total holds beyond its items (`explained`: a deductible, a total
// the items no longer make).
#include "core/Currency.h"

#include <QString>
#include <QStringList>
#include <functional>

namespace plexon::print {
class BandedReport;
class ReportDocument;
}  // namespace plexon::print

namespace plexon::test {

// The fractional items the checks print: 2,375 x 13,33 at -7,5 %, 1,5 x 7,77 at -0,50 (two parts),
// 2,375 x 45,67 and 0,333 x 99,99 (two services); without discount every net price is its gross.
struct FractionalItem {
    const char* tipoItem;
    double quantidade, bruto, liquido;
};
inline constexpr FractionalItem kFractionalItems[] = {{"Peca", 2.375, 13.33, 12.3302},
                                                      {"Peca", 1.5, 7.77, 7.27},
                                                      {"Serv", 2.375, 45.67, 45.67},
                                                      {"Serv", 0.333, 99.99, 99.99}};
// Their stored totals as the editors store them (the exact net sum to the cent), with discounts
// and without.
inline constexpr double kFractionalTotalWithDiscount = 181.95;
inline constexpr double kFractionalTotalWithoutDiscount = 185.08;

// One line per fault: "<document>: ...". `storedTotal` is what the document charges: its stored
// total when every item prints. `totalAlone`: the paper was asked to show no value (a level
// quote's letter ticked so); it lists its rows without figures and charges its grand total alone,
// with no discount or difference line, and that total must be what the document charges.
QStringList amountFaults(const print::BandedReport& report, const QString& document, core::Currency storedTotal,
                         core::Currency explained = {}, bool totalAlone = false);

// The rows of a text page (one a line, cut into words) checked as above: for the text printouts.
QStringList amountFaults(const QString& page, const QString& document, core::Currency storedTotal,
                         core::Currency explained = {});

// While it lives, every document laid out for output has its amounts checked against the total
// `storedTotal` gives when it is laid out; the faults are gathered, and the grand totals read.
class AmountWatch {
public:
    explicit AmountWatch(std::function<core::Currency()> storedTotal);
    ~AmountWatch();
    AmountWatch(const AmountWatch&) = delete;
    AmountWatch& operator=(const AmountWatch&) = delete;

    QString context;            // put before the document's title in the faults
    core::Currency explained;  // what the stored total holds beyond the items (see amountFaults)
    bool totalAlone = false;   // the papers show no value (see amountFaults)
    QStringList faults;
    int grandTotals = 0;  // documents that printed a grand total

private:
    std::function<void(const print::ReportDocument&)> previous_;
    std::function<core::Currency()> storedTotal_;
};

}  // namespace plexon::test
