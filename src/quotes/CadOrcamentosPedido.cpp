// The sales order of a document, where "Gerar OS" and the pop-up item "Pedido" lead. The order
// writer is a module of its own; until it is part of this program the editor says so.
#include "platform/ui/Dialogs.h"
#include "quotes/CadOrcamentos.h"

namespace plexon::quotes {

void TfoCadOrcamentos::GeraPedido()
{
    ui::message(QStringLiteral("Geração de pedido não disponível nesta versão."), ui::MsgKind::Information);
}

}  // namespace plexon::quotes
