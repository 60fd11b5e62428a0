#include "products/PriceSheetRules.h"

#include "core/Arredonda.h"
#include "platform/db/AmountFunctions.h"

namespace plexon::products {

using core::Currency;

namespace {

// The net cost of an addition or a discount in percent, to 4 decimals.
Currency comPercentual(Currency valor, Currency percentual)
{
    return valor + valor * percentual / 100;
}

}  // namespace

Currency NetPurchasePrice(const PurchaseChain& c)
{
    Currency liquido = c.precoCompra - c.precoCompra * c.descPer / 100;
    liquido = liquido - c.descVlr;
    liquido = comPercentual(liquido, c.acrePer);
    liquido = comPercentual(liquido, c.acrePer2);
    liquido = liquido + c.acreVlr1;
    liquido = liquido + c.acreVlr2;
    return comPercentual(liquido, c.acrePer3);
}

bool MarginFactorIsMarkup(int instalacao)
{
    return instalacao == 86 || instalacao == 239;
}

std::optional<Currency> MarginPrice(int instalacao, Currency liquido, double fator)
{
    // The same double arithmetic and cut as the column statement (plx_cut), so that a row and
    // the whole column agree to the cent.
    if (MarginFactorIsMarkup(instalacao))
        return Currency::fromDouble(db::truncatedAmount(liquido.toDouble() * (1 + fator / 100), 2));
    if (fator == 0) return std::nullopt;
    return Currency::fromDouble(db::truncatedAmount(liquido.toDouble() / fator, 2));
}

std::optional<MarginColumnUpdate> MarginColumnStatement(int instalacao, int n, double fator)
{
    const bool markup = MarginFactorIsMarkup(instalacao);
    if (!markup && fator == 0) return std::nullopt;
    MarginColumnUpdate u;
    u.sql = QStringLiteral("UPDATE PRECOS\nSET MARGEM%1 = %2(PRECOCOMPRALIQ %3 ?, 2)")
                .arg(n)
                .arg(QLatin1String(db::kCutFunction))
                .arg(markup ? QChar(u'*') : QChar(u'/'));
    u.parametro = markup ? 1 + fator / 100 : fator;
    return u;
}

Currency WholesalePrice(Currency varejo, double indice)
{
    return Currency::fromDouble(core::Arredonda(varejo.toDouble() * indice, 2));
}

Currency ListPriceFromSheet(Currency preco)
{
    return core::TruncateDecimals(preco, 2);
}

}  // namespace plexon::products
