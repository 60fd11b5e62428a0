#pragma once
// The level editor's "Gerar Pedido": the sales order of a quote or service order on the shared
// order writer (SalesOrder.h), numbered by the branch's `PEDIDCFG` at installations 81, 171
// and 224 and by the customer's seller elsewhere, with a marker row in `pdcpscv2`, the freight
// and (when set) the seller of the document's complement, and the document's priced rows as
// items; then, when asked for, the receivables of the document total through the receivables
// dialog (MovDuplicatas.h).
//
// The order takes only the rows that make the document total (groups and subgroups): the item
// rows below a subgroup detail it and their prices are already in the subgroup's, so the order's
// value never goes above the total that the receivables split.
#include "quotes/DocumentKey.h"
#include "quotes/SalesOrder.h"

#include <QList>

class QWidget;

namespace plexon::db {
class Query;
}

namespace plexon::quotes {

// The number of the order being generated, kept after the run; the receivables read it.
inline int NumeroPedidoGerado = 0;

// Whether "Gerar Pedido" has something to do for the current row of the editor's list: a
// document without an order, or whose order has no receivables yet.
bool ofereceGerarPedido(db::Query& lista);

// Installations whose level-editor orders take the branch-wide number of `PEDIDCFG`.
bool numeraPedidoNiveisPorFilial(int instalacao);

// The order items of a level document: its rows in key order, each numbered by its position
// among all of them; rows without net price and item rows (third level) are left out, so the
// numbers may have gaps.
QList<ItemPedido> itensPedidoNiveis(const DocumentKey& documento);

// Installation 224's items: the priced product table of the document for the price field
// `campoListaPreco`, numbered 1, 2, 3 ...
QList<ItemPedido> itensPedidoTabelaPrecos(const DocumentKey& documento, const QString& campoListaPreco);

// The whole generation of the document of the current branch, asking and reporting through the
// dialog seam, each failure in one message. True when an order was written (whether or not
// receivables followed). For a document whose order has no receivables (declined, or not made
// because of a failure), it offers the receivables of that order instead; true when they were
// offered and accepted.
bool GeraPedidoNiveis(const DocumentKey& documento, QWidget* parent = nullptr);

// Pre-fills the first receivable of an order in `duplicatas` (put in insert mode): branch,
// system "0", customer, number of six digits, entry date today, `Nota` and the values.
void PreencheDuplicataPedido(db::Table& duplicatas, int numeroPedido, int codClifor, core::Currency valor);

}  // namespace plexon::quotes
