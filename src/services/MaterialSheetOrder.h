#pragma once
// The sales order made from a material sheet ("Gerar Pedido"): five leading lines, one line per
// item to invoice (its balance at its unit price), and a last line carrying the total. The
// customer is chosen before anything is numbered; the counter of the branch's `PEDIDCFG` row,
// the header and the lines are then written in one transaction, so a failure or a second
// workstation never loses or shares a number.
#include "core/Currency.h"
#include "data/SalesOrderWriter.h"

#include <QList>

namespace plexon::services {

// Installation that writes the sheet's number into the order's first observation.
inline constexpr int kInstalacaoFichaNaObservacao = 163;

struct LinhasPedidoFicha {
    QList<data::ItemPedido> itens;
    core::Currency total;  // of the invoiced items: balance x unit price
};

// The lines of the sheet's order: an item is invoiced when `GerarPedido` is not "N" and its
// balance is not 0 (a negative balance makes a negative line).
LinhasPedidoFicha linhasPedidoFicha(const QString& banco, int filial, int codigo);

// Asks, chooses the customer and writes the order of the sheet; reports through the dialog
// seam. Returns the order number, 0 when none was written.
int GeraPedidoFicha(int filial, int codigo);
// The order of the sheet for a customer of the branch, from its number on; what GeraPedidoFicha
// does once the customer is chosen (a code of no customer is refused with a message).
int gravaPedidoFicha(int filial, int codigo, int codClifor);

}  // namespace plexon::services
