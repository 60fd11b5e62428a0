// The main editor's sales order of the document on the header table; "Gerar OS" on a service
// order (or on a quote at installation 191) and the list's "Pedido" pop-up item come here.
#include "platform/db/Table.h"
#include "quotes/CadOrcamentos.h"
#include "quotes/SalesOrder.h"

namespace plexon::quotes {

void TfoCadOrcamentos::GeraPedido()
{
    if (!geracaoPedido_) geracaoPedido_ = std::make_unique<GeracaoPedido>();
    geracaoPedido_->GeraPedido({tbOrca->value(QStringLiteral("Filial")).toInt(),
                                tbOrca->value(QStringLiteral("Tipo")).toString(),
                                tbOrca->value(QStringLiteral("Codigo")).toInt()});
}

}  // namespace plexon::quotes
