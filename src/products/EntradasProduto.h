#pragma once
// A product's purchase entries, newest first: the invoice items of a branch whose invoice header
// has the stock history 1, dated from a first day up to today, with the unit cost and unit price
// of each. Read in one statement along the items' "Reduzido" index; nothing is written.
#include "core/Currency.h"

#include <QDate>
#include <QString>
#include <vector>

namespace plexon::products {

struct EntradaProduto {
    int codClifor = 0;
    QString nome;  // the supplier's name; empty when it is not registered
    int numNota = 0;
    QDate data;
    core::Currency quantidade;
    core::Currency custo;  // `Vlr_Custo` over the quantity; 0 when the cost is not above 0
    core::Currency preco;  // the three ICMS bases over the quantity; 0 when their sum is not above 0
    // Quantity 0 with a cost or bases above 0: cost and price are shown as 0.
    bool semQuantidade = false;
};

// The entries of the product `codReduz` of branch `filial` dated from `desde` to `ate`, both
// included, newest first (of one day, the last in the index's order first), from the folder or
// alias `banco`.
std::vector<EntradaProduto> EntradasProduto(const QString& banco, int filial, int codReduz, const QDate& desde,
                                            const QDate& ate);

}  // namespace plexon::products
