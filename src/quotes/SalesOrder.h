#pragma once
// Sales orders made from a quote or service order of the main editor ("Gerar Ped", "Pedido"):
// the order number from the branch's or the seller's last number, or typed; the header with the
// customer's terms and operation code; one order item per document item; a walk-in customer's
// contract data; and the order's number written back into the document. Installation 7 writes
// a parts order and a labour order, the latter into the company the user chooses. The level
// editor's orders (LevelSalesOrder.h) go through the same writer with their own items and extras.
// The order itself is written by data/SalesOrderWriter.h, which material sheets share.
//
// Each order is one write transaction with the raise of its counter: two workstations never get
// one number, and a failure leaves neither part of an order nor a number used up without one.
#include "core/Currency.h"
#include "data/SalesOrderWriter.h"
#include "platform/db/TableDef.h"
#include "quotes/DocumentKey.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>
#include <optional>

namespace plexon::db {
class Database;
class Dataset;
class Table;
}  // namespace plexon::db

namespace plexon::quotes {

using data::kConfirmaPedido;
using data::kNaoGerouPedido;

// `pdcpscv2`: the key of every order the level editor generated, one row each.
void registerSalesOrderTables();
inline const bool kSalesOrderTablesRegistered = db::registerTableProvider(&registerSalesOrderTables);

// The document key an order header keeps: branch "%3.3d", type "%-3.3s", number "%6.6d"
// ("001Osv000123").
QString ChaveOrcOsv(const DocumentKey& documento);

// Installations whose orders take the branch-wide number of `PEDIDCFG` instead of the seller's.
bool numeraPedidoPorFilial(int instalacao);

using data::ItemPedido;

// What an editor's orders carry beyond the common header and items.
struct ModeloPedido {
    bool chaveDocumento = true;    // the document key in `ChaveOrcOsv`
    bool dadosContrato = true;     // a walk-in customer's contract data (`DadosCon`)
    bool complemento = false;      // freight and, when above 0, seller of the document's complement
    bool marcador = false;         // a row with the order's key in `pdcpscv2`
    bool natOperNosItens = false;  // the items take the header's operation code
    QString desfecho{};            // the line that ends the one message of each failure ("Não Gerou Pedido.")
};

// The items of an order, read once the document is held.
using FonteItensPedido = std::function<QList<ItemPedido>()>;

// The document's item rows in key order (kind, then item) that `leva` accepts (it sees the row),
// each numbered by its position among all the rows.
QList<ItemPedido> itensDoDocumento(const DocumentKey& documento, const std::function<bool(db::Dataset&)>& leva);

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
    using Numeracao = data::NumeracaoPedido;

    // Holds the branch's `PEDIDCFG` row (`porFilial`) or the seller's `VENDEDOR` row, or asks
    // for the number when the seller has none. False, with the reason shown, when there is none.
    bool numera(db::Database& destino, int codVend1, bool porFilial, Numeracao& numeracao);

    // Writes one order of the document into `destino` (the current company, or the company of
    // installation 7's labour order) and links the document to it. Reports what happened.
    bool GravaPedido(const DocumentKey& documento, db::Database& destino, Numeracao& numeracao, Itens itens);
    // The same with the items and the extras of another editor.
    bool GravaPedido(const DocumentKey& documento, db::Database& destino, Numeracao& numeracao,
                     const FonteItensPedido& itens, const ModeloPedido& modelo);

private:
    bool perguntaVendedor();
    bool geraPedidosInstalacao7(const DocumentKey& documento, Numeracao& numeracaoPecas, int codVend1);

    QString vendedorDigitado_;  // last text typed in installation 8's seller box
};

}  // namespace plexon::quotes
