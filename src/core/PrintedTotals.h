#pragma once
// The figures of a printed item list, so that the paper adds up: a line's value is its quantity
// times its price to the cent, as printed; a group's and the document's sums add the printed
// lines; where some line carries a discount (a list at gross prices), the total is the items' net
// value to the cent, as the document's stored total is, and the discount printed once is what lies
// between the printed sum and that total. A list at net prices passes the net price as both.
// Whatever still lies between the printed figures and the stored total (fractional quantities
// rounded line by line, a stored total the items no longer make) prints as a line of its own.
// A paper that leaves items out (the user unticked them) charges the printed items only: their
// net value to the cent, with what the stored total holds beyond its items' (a deductible, a
// total the items no longer make).
#include "core/Currency.h"

#include <QLocale>
#include <QString>

namespace plexon::core {

// An amount to the cent as the papers print it (halves up): a line's value, a total. A screen
// that shows a stored amount shows this, so that it shows the cents the paper prints.
Currency printedAmount(Currency value);

// A line's printed value: quantity times price, to the cent (printedAmount).
Currency printedLineValue(Currency quantity, Currency price);

// A quantity or price as printed: every decimal it has (2,375 stays 2,375), at least `minimum`.
QString textWithItsDecimals(Currency value, int minimum, const QLocale& locale = QLocale());

class PrintedTotals {
public:
    struct Sum {
        Currency gross;  // the printed lines added
        Currency net;    // the net values, exact
        bool discounted = false;
        int lines = 0;

        // The sum less its discount: the net value to the cent where a line has a discount, the
        // printed sum otherwise.
        Currency total() const;
        Currency discount() const { return gross - total(); }
    };

    // Adds a line; returns its printed value.
    Currency add(Currency quantity, Currency grossPrice, Currency netPrice);
    void startGroup() { group_ = {}; }

    const Sum& group() const { return group_; }
    const Sum& document() const { return document_; }
    // What the paper charges, its grand total: the stored total when it prints every item; when
    // items worth `leftOutNet` (their exact net value) are left off it, the printed items' net
    // value to the cent plus what the stored total holds beyond the net value of all the items.
    // Read once every printed line has been added.
    Currency charged(Currency storedTotal, Currency leftOutNet) const;
    // The grand total `charged` less the printed sum less its discount: zero when the paper adds
    // up as is.
    Currency difference(Currency charged) const { return charged - document_.total(); }
    // The caption of that difference's line: "Arredondamento" where the lines' rounding to the
    // cent can make it (half a cent a line at most, whichever its sign), "Diferença" otherwise
    // (a stored total the items no longer make, a deductible).
    QString differenceCaption(Currency charged) const;

private:
    Sum group_, document_;
};

}  // namespace plexon::core
