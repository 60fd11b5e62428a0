/*
 * Rounds amounts to the cent and keeps two running sums, one for the current group and one for the
 * whole document. add updates both on every line, and startGroup clears only the group, so the
 * document sum spans every group.
 */
#include "core/PrintedTotals.h"

#include "core/Arredonda.h"

#include <algorithm>

namespace plexon::core {

Currency printedAmount(Currency value)
{
    return Arredonda(value, 2);
}

Currency printedLineValue(Currency quantity, Currency price)
{
    return printedAmount(quantity * price);
}

QString textWithItsDecimals(Currency value, int minimum, const QLocale& locale)
{
    return value.toString(std::max(minimum, value.decimalsUsed()), true, locale);
}

Currency PrintedTotals::Sum::total() const
{
    // Example: quantity 3 at gross 0.335 and net 0.30 gives gross 1.01 (1.005 rounded halves up)
    // and net 0.90, so the total is 0.90 and the discount 0.11.
    return discounted ? Arredonda(net, 2) : gross;
}

Currency PrintedTotals::add(Currency quantity, Currency grossPrice, Currency netPrice)
{
    const Currency line = printedLineValue(quantity, grossPrice);
    const Currency net = quantity * netPrice;
    for (Sum* s : {&group_, &document_}) {
        s->gross += line;
        s->net += net;
        // Once any line's net price differs from its gross price, the sum stays discounted.
        s->discounted = s->discounted || netPrice != grossPrice;
        ++s->lines;
    }
    return line;
}

Currency PrintedTotals::charged(Currency storedTotal, Currency leftOutNet) const
{
    // With nothing left out the two roundings cancel: the stored total itself.
    return Arredonda(document_.net, 2) + storedTotal - Arredonda(document_.net + leftOutNet, 2);
}

QString PrintedTotals::differenceCaption(Currency charged) const
{
    // 50 raw units a line: with 4 lines, a difference up to 200 raw units is captioned as
    // rounding.
    const Currency halfCentALine = Currency::fromRaw(50 * std::int64_t(document_.lines));
    return difference(charged).abs() <= halfCentALine ? QStringLiteral("Arredondamento") : QStringLiteral("Diferença");
}

}  // namespace plexon::core
