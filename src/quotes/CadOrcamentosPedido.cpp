// The main editor's sales order of the list row: the "Pedido" item of the list's pop-up menu,
// and "Gerar OS" on a service order (or on a quote at installation 191).
#include "core/Contexto.h"
#include "core/DatasetHelpers.h"
#include "core/NomesDocumento.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/ui/Dialogs.h"
#include "quotes/CadOrcamentos.h"
#include "quotes/SalesOrder.h"

#include <QMenu>
#include <QTableView>

using namespace plexon::core;

namespace plexon::quotes {

namespace {
constexpr int kInstalacaoGeraPedido = 191;
}

void TfoCadOrcamentos::criaPopGerar()
{
    PopGerar = new QMenu(this);
    PopGerar->setObjectName(QStringLiteral("PopGerar"));
    Pedido1 = PopGerar->addAction(QStringLiteral("Pedido"));
    Pedido1->setObjectName(QStringLiteral("Pedido1"));
    connect(Pedido1, &QAction::triggered, this, [this] { executa([this] { Pedido1Click(); }); });
    DBG_CONSULTA->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(DBG_CONSULTA, &QWidget::customContextMenuRequested, this, [this](const QPoint& onde) {
        PopGerarPopup();
        PopGerar->popup(DBG_CONSULTA->viewport()->mapToGlobal(onde));
    });
}

void TfoCadOrcamentos::PopGerarPopup()
{
    Pedido1->setVisible(qrOrc->active() && !qrOrc->isEmpty() &&
                        qrOrc->fieldByName(QStringLiteral("Num_Pdcp")).asInteger() == 0);
}

bool TfoCadOrcamentos::localizaParaPedido(const DocumentKey& chave)
{
    abreTabelas();
    tbOrca->refresh();
    if (!chave.tipo.isEmpty() && tbOrca->findKey({chave.filial, chave.tipo, chave.codigo})) return true;
    if (chave.tipo == kTipoOrcamento)
        ui::message(nomesDocumento().NomeDocOrcamento + QStringLiteral(" não existe."));
    else if (chave.tipo == kTipoOrdemServico)
        ui::message(QStringLiteral("Ordem de Serviço não existe."));
    return false;
}

void TfoCadOrcamentos::GeraPedido()
{
    if (!geracaoPedido_) geracaoPedido_ = std::make_unique<GeracaoPedido>();
    geracaoPedido_->GeraPedido({tbOrca->value(QStringLiteral("Filial")).toInt(),
                                tbOrca->value(QStringLiteral("Tipo")).toString(),
                                tbOrca->value(QStringLiteral("Codigo")).toInt()});
}

void TfoCadOrcamentos::btnGeraOrcaClick()
{
    const DocumentKey chave = chaveDaLista();
    if (chave.tipo != kTipoOrdemServico && contexto().NumeroClienteInstalacao != kInstalacaoGeraPedido) return;
    if (!localizaParaPedido(chave)) return;
    GeraPedido();
    MontaListaOrcamentos();
}

void TfoCadOrcamentos::Pedido1Click()
{
    const DocumentKey chave = chaveDaLista();
    if (!localizaParaPedido(chave)) return;
    GeraPedido();
    MontaListaOrcamentos();
    for (qrOrc->first(); !qrOrc->eof(); qrOrc->next())
        if (qrOrc->fieldByName(QStringLiteral("Tipo")).asString() == chave.tipo &&
            qrOrc->fieldByName(QStringLiteral("Codigo")).asInteger() == chave.codigo)
            break;
}

}  // namespace plexon::quotes
