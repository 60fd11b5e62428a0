#pragma once
// The figures of a printed item list that shows each line at its gross price, so that the paper
// adds up: a line's value is its quantity times its price to the cent, as printed; a group's and
// the document's sums add the printed lines; where some line carries a discount, the total is the
// items' net value to the cent (the document's own total) and the discount printed is what lies
// between the printed sum and that total.
#include "core/Currency.h"

#include <QLocale>
#include <QString>

namespace plexon::core {

// A line's printed value: quantity times price, to the cent.
Currency printedLineValue(Currency quantity, Currency price);

// A quantity or price as printed: every decimal it has (2,375 stays 2,375), at least `minimum`.
QString textWithItsDecimals(Currency value, int minimum, const QLocale& locale = QLocale());

class PrintedTotals {
public:
    struct Sum {
        Currency gross;  // the printed lines added
        Currency net;    // the net values, exact
        bool discounted = false;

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

private:
    Sum group_, document_;
};

}  // namespace plexon::core
