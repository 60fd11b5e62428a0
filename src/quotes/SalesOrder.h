#pragma once
// Sales orders made from a quote or service order of the main editor ("Gerar Ped", "Pedido"):
// the order number from the branch's or the seller's last number, or typed; the header with the
// customer's terms and operation code; one order item per document item; a walk-in customer's
// contract data; and the order's number written back into the document. Installation 7 writes
// a parts order and a labour order, the latter into the company the user chooses.
//
// Each order is one write transaction with the raise of its counter: two workstations never get
// one number, and a failure leaves neither part of an order nor a number used up without one.
#include "core/Currency.h"
#include "quotes/DocumentKey.h"

#include <QString>
#include <memory>
#include <optional>

namespace plexon::db {
class Database;
class Table;
}  // namespace plexon::db

namespace plexon::quotes {

// The document key an order header keeps: branch "%3.3d", type "%-3.3s", number "%6.6d"
// ("001Osv000123").
QString ChaveOrcOsv(const DocumentKey& documento);

// The operation code of an order: "5" (customer in the branch's state) or "6", followed by the
// branch's `FatNatOper`; for a labour order the first digit followed by `MOCfop`. The customers
// 30000, 30001 and 40000 then get 5403 for 5102 and 6403 for 6102. Nothing when the digits do
// not make a number.
std::optional<int> naturezaOperacao(bool mesmoEstado, const QString& fatNatOper, const QString& moCfop, bool maoDeObra,
                                    int codClifor);

// Installations whose orders take the branch-wide number of `PEDIDCFG` instead of the seller's.
bool numeraPedidoPorFilial(int instalacao);

class GeracaoPedido {
public:
    GeracaoPedido();
    ~GeracaoPedido();

    // Working fields, kept from one generation to the next.
    int NumeroPedido = 0;
    int CodVendedorPedido = 0;   // seller typed in installation 8
    int CodVendedor2Pedido = 0;  // second seller (installation 7)
    core::Currency ValorMaoObraPedido;

    // The order(s) of the document of the current branch, in the company behind the alias
    // "Brixel". Asks and reports through the dialog seam; true when an order was written.
    bool GeraPedido(const DocumentKey& documento);

    // Which document items an order takes.
    enum class Itens { Todos, Pecas, Servicos };
    // How the order is numbered: a counter row put in edit mode (its lock held), or a typed number.
    struct Numeracao;

    // Writes one order of the document into `destino` (the current company, or the company of
    // installation 7's labour order) and links the document to it. Reports what happened.
    bool GravaPedido(const DocumentKey& documento, db::Database& destino, Numeracao& numeracao, Itens itens);

private:
    bool numera(db::Database& destino, int codVend1, bool porFilial, Numeracao& numeracao);
    bool perguntaVendedor();
    bool geraPedidosInstalacao7(const DocumentKey& documento, Numeracao& numeracaoPecas, int codVend1);

    QString vendedorDigitado_;  // last text typed in installation 8's seller box
};

}  // namespace plexon::quotes
