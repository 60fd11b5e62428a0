#pragma once
// The arithmetic of the price worksheet ("Preços"): the net cost from the purchase price, the
// price at each margin, and the wholesale price from the retail price. Amounts keep 4 decimals
// (ties to even) at every stored step; prices written into the product's lists are cut to 2.
#include "core/Currency.h"

#include <QString>

#include <array>
#include <optional>

namespace plexon::products {

// The purchase-price fields of a `Precos` row.
struct PurchaseChain {
    core::Currency precoCompra, descPer, descVlr, acrePer, acrePer2, acrePer3, acreVlr1, acreVlr2;
};

// `PrecoCompraLiq`: the discounts, then the additions, each step kept to 4 decimals.
core::Currency NetPurchasePrice(const PurchaseChain& c);

// Whether the installation's margin factors are mark-up percentages (86, 239: net × (1 + factor
// / 100)); otherwise they are divisors (132, 277: net / factor).
bool MarginFactorIsMarkup(int instalacao);

// The price of a row at a margin: net cost through the factor (read as stored, at full
// precision), kept to 4 decimals and cut to 2. The statement that rewrites a whole column
// computes the same. Nothing (the column keeps its price) when the factor divides and is 0.
std::optional<core::Currency> MarginPrice(int instalacao, core::Currency liquido, double fator);

// The statement that rewrites margin column n of every row of `Precos` with MarginPrice, and
// its one parameter; none for a dividing factor of 0.
struct MarginColumnUpdate {
    QString sql;
    double parametro = 0;
};
std::optional<MarginColumnUpdate> MarginColumnStatement(int instalacao, int n, double fator);

// `PrecoAtacado`: the retail price times the index (at full precision), half up to 2 decimals.
core::Currency WholesalePrice(core::Currency varejo, double indice);

// A price as list 1 or 2 keeps it: cut to 2 decimals.
core::Currency ListPriceFromSheet(core::Currency preco);

}  // namespace plexon::products
