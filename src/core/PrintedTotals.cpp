#include "core/PrintedTotals.h"

#include "core/Arredonda.h"

#include <algorithm>

namespace plexon::core {

Currency printedLineValue(Currency quantity, Currency price)
{
    return Arredonda(quantity * price, 2);
}

QString textWithItsDecimals(Currency value, int minimum, const QLocale& locale)
{
    return value.toString(std::max(minimum, value.decimalsUsed()), true, locale);
}

Currency PrintedTotals::Sum::total() const
{
    return discounted ? Arredonda(net, 2) : gross;
}

Currency PrintedTotals::add(Currency quantity, Currency grossPrice, Currency netPrice)
{
    const Currency line = printedLineValue(quantity, grossPrice);
    const Currency net = quantity * netPrice;
    for (Sum* s : {&group_, &document_}) {
        s->gross += line;
        s->net += net;
        s->discounted = s->discounted || netPrice != grossPrice;
        ++s->lines;
    }
    return line;
}

QString PrintedTotals::differenceCaption(Currency storedTotal) const
{
    const Currency d = difference(storedTotal);
    const Currency halfCentALine = Currency::fromRaw(50 * std::int64_t(document_.lines));
    return (d < Currency() ? -d : d) <= halfCentALine ? QStringLiteral("Arredondamento") : QStringLiteral("Diferença");
}

}  // namespace plexon::core
