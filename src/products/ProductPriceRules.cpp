/*
 * Applies the per-installation price rules to a product's amounts in place. Each public function
 * tests the installation number and changes only the lists its rule names. PricesFromLastCost
 * chains PriceFromMarkup with the second mark-up at 160, and 81's list rule runs inside
 * PriceFromMarkup. Arredonda and TruncateDecimals run only where a rule rounds or cuts.
 */
#include "products/ProductPriceRules.h"

#include "core/Arredonda.h"
#include "data/SaldoEstoque.h"

namespace plexon::products {

using core::Currency;

namespace {

// The cost plus its percentage, to 4 decimals.
Currency precoComMarkup(Currency custo, Currency percentual)
{
    return custo + custo * percentual / 100;
}

// 170 rounds a price half up to 2 decimals, then cuts what is left.
Currency arredondaECorta(Currency valor)
{
    return core::TruncateDecimals(core::Arredonda(valor, 2), 2);
}

// 81: list 1 never goes down; lists 2 to 4 follow it, then all four round to 2 decimals.
void listasDe81(ProductPrices& p)
{
    const Currency candidato = p.lastCost * (Currency(1) + p.list(6) / 100);
    // List 1 is replaced only when it is not above the cost with the mark-up, so it rises or
    // stays: cost 10 and mark-up 20 give 12, so a list 1 of 11 becomes 12 while 15 stays.
    if (!(p.list(1) > candidato)) p.list(1) = candidato;
    p.list(2) = p.list(1) * Currency::fromRaw(9500);
    p.list(3) = p.list(1) * Currency::fromRaw(12500);
    p.list(4) = p.list(3) * Currency::fromRaw(9500);
    for (int n = 1; n <= 4; ++n) p.list(n) = core::Arredonda(p.list(n), 2);
}

}  // namespace

void ListsFromList1(ProductPrices& p, const ListPercentages& percentuais, int instalacao)
{
    for (int n = 2; n <= 6; ++n) {
        const Currency percentual = percentuais[n - 2];
        // A percentage of 0 leaves that list as typed instead of setting it equal to list 1.
        if (percentual == 0) continue;
        p.list(n) = core::Arredonda(p.list(1) + p.list(1) * percentual / 100, 4);
        if (instalacao == 47) p.list(n) = core::TruncateDecimals(p.list(n), 2);
    }
}

void MarkupFromPrice(ProductPrices& p, int instalacao)
{
    if (instalacao == 150) p.list(6) = data::PercentualDiferenca(p.intermediateCost, p.list(1));
    if (instalacao == 160 || instalacao == 170 || instalacao == 8)
        p.list(6) = data::PercentualDiferenca(p.lastCost, p.list(1));
    // At 170 the mark-up just computed is rounded half up, then cut to 2 decimals.
    if (instalacao == 170) p.list(6) = arredondaECorta(p.list(6));
}

void PriceFromMarkup(ProductPrices& p, int instalacao)
{
    if (instalacao == 160 || instalacao == 170 || instalacao == 171) p.list(1) = precoComMarkup(p.lastCost, p.list(6));
    if (instalacao == 170) p.list(1) = arredondaECorta(p.list(1));
    if (instalacao == 81) listasDe81(p);
}

void PricesFromLastCost(ProductPrices& p, int instalacao)
{
    PriceFromMarkup(p, instalacao);
    if (instalacao == 160) List2FromMarkup2(p);
}

void List2FromMarkup2(ProductPrices& p)
{
    p.list(2) = precoComMarkup(p.lastCost, p.list(7));
}

void Markup2FromList2(ProductPrices& p)
{
    p.list(7) = data::PercentualDiferenca(p.lastCost, p.list(2));
}

bool List2FromPricePerKilo(ProductPrices& p)
{
    if (p.priceFactor == 0) return false;
    p.list(2) = core::Arredonda(p.pricePerKilo * p.priceFactor, 2);
    return true;
}

std::array<Currency, 10> ListMargins(const ProductPrices& p)
{
    std::array<Currency, 10> margens{};
    // Without an entry price above 0 every margin stays 0, and the division never runs on zero.
    if (!(p.entryPrice > 0)) return margens;
    for (int n = 1; n <= 10; ++n)
        if (p.list(n) > 0) margens[n - 1] = (p.list(n) - p.entryPrice) * 100 / p.entryPrice;
    return margens;
}

bool UpdatesCustomerPriceLists(int instalacao)
{
    return instalacao == 86 || instalacao == 239;
}

}  // namespace plexon::products
