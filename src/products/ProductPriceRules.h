#pragma once
// The rules that fill a product's price lists from its last cost and mark-up, lists 2 to 6 from
// list 1 and the branch's percentages, the mark-up from a price, and the margin of each list
// over the entry price. Plain functions on the amounts; each installation number that has a
// rule gets it, the others keep what was typed. Stored intermediate prices keep 4 decimals;
// only where a rule says so are they rounded (half up) or cut to 2.
#include "core/Currency.h"

#include <array>

namespace plexon::products {

// The price fields of a product (`Estproma`) that the rules read and write.
struct ProductPrices {
    std::array<core::Currency, 10> lists{};  // `LISTA1` .. `LISTA10`; list 6 is the mark-up, 7 the second one (160)
    core::Currency lastCost;                 // `ULTIMOCUST`
    core::Currency intermediateCost;         // `CustoIntermediario`
    core::Currency entryPrice;               // `PRECO_ENTR`
    core::Currency pricePerKilo;             // `CT`
    core::Currency priceFactor;              // `Densidade`

    core::Currency& list(int n) { return lists[n - 1]; }
    core::Currency list(int n) const { return lists[n - 1]; }
};

// The branch's percentages of lists 2 to 6 over list 1 (`PERCENT_L2` .. `PERCENT_L6`).
using ListPercentages = std::array<core::Currency, 5>;

// A: lists 2 to 6 from list 1 where the branch's percentage is not 0 (cut to 2 decimals at 47).
void ListsFromList1(ProductPrices& p, const ListPercentages& percentuais, int instalacao);
// B: the mark-up (list 6) from list 1 over the cost (150: intermediate; 8, 160, 170: last cost).
void MarkupFromPrice(ProductPrices& p, int instalacao);
// C: list 1 from the last cost and the mark-up (160, 170, 171; 81 with lists 2 to 4).
void PriceFromMarkup(ProductPrices& p, int instalacao);
// D: what leaving the last cost recomputes (C's lists, and list 2 from the second mark-up at 160).
void PricesFromLastCost(ProductPrices& p, int instalacao);
// E (160): list 2 from the second mark-up, and the second mark-up from list 2.
void List2FromMarkup2(ProductPrices& p);
void Markup2FromList2(ProductPrices& p);
// F (121): list 2 = price per kilo × price factor, half up to 2 decimals; false (nothing
// changed) when the factor is 0.
bool List2FromPricePerKilo(ProductPrices& p);
// G: the margin of each list over the entry price, in percent; 0 where either is not above 0.
std::array<core::Currency, 10> ListMargins(const ProductPrices& p);

// Whether an installation runs the rules that follow a list (the customer price lists, H).
bool UpdatesCustomerPriceLists(int instalacao);

}  // namespace plexon::products
