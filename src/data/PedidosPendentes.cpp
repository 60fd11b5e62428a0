/*
 * Adds up the undelivered quantity of one product. It reads every order item of the branch, system
 * and product together with its header's type, filters by type in code, and sums only positive
 * remainders as `Currency`.
 */
#include "data/PedidosPendentes.h"

#include "core/Contexto.h"
#include "data/DataTables.h"
#include "platform/db/Query.h"

namespace plexon::data {

namespace {
constexpr int kInstalacaoSemOrcamentos = 8;  // its "ORC" orders are quotes, not demand
}

core::Currency QuantidadePendentePedidos(const QString& Sistema, const QString& TipoPedido, int CodReduz,
                                         const QString& databaseName)
{
    using core::Currency;
    const core::Contexto& c = core::contexto();
    // The outer join keeps items that have no header. Their `Tipo` is empty, so they are skipped
    // whenever a customer order type is asked for.
    db::Query itens(databaseName.isEmpty() ? db::aliases::kBrixel : databaseName,
                    QStringLiteral("SELECT I.QUANTIDADE, I.QT_ENTREGE, I.QT_CANCELA, P.Tipo"
                                   "  FROM Pdcpi I"
                                   "  LEFT OUTER JOIN Pdcps P"
                                   "    ON (P.Filial = I.Filial AND P.SISTEMA = I.SISTEMA"
                                   "        AND P.Num_PdCp = I.Num_Pdcp AND P.Cod_Clifor = I.Cod_Clifor)"
                                   " WHERE I.Filial = ? AND I.SISTEMA = ? AND I.Cod_Reduz = ?"));
    itens.addBindValue(c.FilialAtual);
    itens.addBindValue(Sistema);
    itens.addBindValue(CodReduz);
    itens.open();
    const bool deCliente = Sistema == QLatin1String("0");
    const bool semOrcamentos =
        deCliente && TipoPedido.isEmpty() && c.NumeroClienteInstalacao == kInstalacaoSemOrcamentos;
    Currency total;
    for (itens.first(); !itens.eof(); itens.next()) {
        const QString tipo = itens.value(QStringLiteral("Tipo")).toString();
        if (deCliente && !TipoPedido.isEmpty() && tipo != TipoPedido) continue;
        if (semOrcamentos && tipo == QLatin1String("ORC")) continue;
        // For example, 10 ordered, 12 delivered and 0 cancelled gives -2, which adds nothing. 10
        // ordered, 4 delivered and 1 cancelled adds 5.
        const Currency pendente = Currency::fromDouble(itens.value(QStringLiteral("QUANTIDADE")).toDouble()) -
                                  Currency::fromDouble(itens.value(QStringLiteral("QT_ENTREGE")).toDouble()) -
                                  Currency::fromDouble(itens.value(QStringLiteral("QT_CANCELA")).toDouble());
        if (pendente > 0) total += pendente;
    }
    return total;
}

}  // namespace plexon::data
