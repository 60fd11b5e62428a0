// The information panel of the product list: the stock, open orders, minimum, reorder point,
// purchase price and last cost of the product clicked while the panel is open.
#include "core/Contexto.h"
#include "core/DatasetHelpers.h"
#include "data/SaldoEstoque.h"
#include "data/SaldoFisicoMes.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/os/Clock.h"
#include "products/CadProduto.h"

#include <QLocale>
#include <QTableWidget>

namespace plexon::products {

using core::contexto;

// Fills the information panel from a click in the list grid, and only when every gate below lets
// it through.
void TFoCadProduto::DbGrid_FoCadProdutoClick()
{
    // While a document mode is set, a click counts only when the list page is the one showing.
    if (!ModoDocumento.isEmpty() && PageControl1->currentWidget() != listPage()) return;
    // The panel counts as closed at kInfoFechado height or below; it also needs an open, non-empty
    // table, since every value is read from the current row.
    if (PInfoAddItem->maximumHeight() <= kInfoFechado || !TEstProma->active() || TEstProma->isEmpty()) return;
    preencheInfoAdicional();
}

// Gathers six figures for the current product into the panel's single row, then keeps the physical
// stock it found on the product itself.
void TFoCadProduto::preencheInfoAdicional()
{
    const int filial = contexto().FilialAtual;
    const int codigo = codigoAtual();
    // Open-order balance: ordered minus cancelled minus delivered, with nulls as zero; 10 ordered,
    // 2 cancelled and 3 delivered gives 5.
    db::Query pedidos(db::aliases::kBrixel,
                      QStringLiteral("SELECT SUM(COALESCE(QUANTIDADE, 0) - COALESCE(QT_CANCELA, 0) - "
                                     "COALESCE(QT_ENTREGE, 0)) FROM Pdcpi WHERE Filial = ? AND SISTEMA = '0' AND "
                                     "Cod_Reduz = ? AND Saldo > 0"));
    pedidos.addBindValue(filial);
    pedidos.addBindValue(codigo);
    pedidos.open();
    // With no matching rows the SUM is null, and a null QVariant converts to 0.
    const core::Currency pedAberto = core::Currency::fromDouble(pedidos.field(0).value().toDouble());

    const QString mes = os::Clock::today().toString(QStringLiteral("yyyyMM"));
    db::Table saldos(db::aliases::kBrixel, QStringLiteral("SLDPR"));
    // The month's balance is rebuilt before it is read, so the physical stock below counts the
    // movements up to now.
    data::AtualizaSaldoProduto(mes, codigo, QString(), 1, saldos, *TEstProma, false);
    // The last argument 0 is the value mostraFisico passes for all depots.
    const core::Currency fisico = data::SaldoFisicoMes(db::aliases::kBrixel, filial, mes, codigo, QString(), 0);

    db::Table& p = *TEstProma;
    const QLocale local(QLocale::Portuguese, QLocale::Brazil);
    // Two decimals in the Brazilian locale: 1234.5 shows as "1.234,50".
    auto numero = [&](double v) { return local.toString(v, 'f', 2); };
    const QStringList valores{numero(fisico.toDouble()),
                              numero(pedAberto.toDouble()),
                              numero(p.value(QStringLiteral("QTD_MIN")).toDouble()),
                              numero(p.value(QStringLiteral("QTD_PTOENC")).toDouble()),
                              numero(p.value(QStringLiteral("PRECO_ENTR")).toDouble()),
                              numero(p.value(QStringLiteral("ULTIMOCUST")).toDouble())};
    // One row, rebuilt on each click; the items set here replace those of the previous product.
    DbGridInfoAddItem->setRowCount(1);
    for (int i = 0; i < valores.size(); ++i) {
        auto* item = new QTableWidgetItem(valores[i]);
        item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        DbGridInfoAddItem->setItem(0, i, item);
    }
    DbGridInfoAddItem->resizeColumnsToContents();
    // The product keeps the physical stock counted last.
    if (p.value(QStringLiteral("QTD_FIS")).toDouble() != fisico.toDouble() && core::EditaRegistro(p)) {
        // Written only when the stored figure differs and EditaRegistro puts the row in edit;
        // otherwise nothing is written.
        p.setValue(QStringLiteral("QTD_FIS"), fisico.toDouble());
        p.post();
    }
}

}  // namespace plexon::products
