/*
 * Builds and writes the sales order of a material sheet. linhasPedidoFicha turns the sheet's items
 * into order lines placed between fixed lines. GeraPedidoFicha confirms with the user, checks that
 * the branch has a PEDIDCFG row and lets the user choose a customer, then hands off to
 * gravaPedidoFicha. That function validates the customer, the sheet and the nature of operation,
 * gets the numbering through numeraPedido, and writes the header and lines inside one write
 * transaction. Every path that writes nothing shows a message or returns 0.
 */
#include "services/MaterialSheetOrder.h"

#include "core/Contexto.h"
#include "foundation/SelecaoMultipla.h"
#include "platform/db/Errors.h"
#include "platform/db/Query.h"
#include "platform/db/WriteTransaction.h"
#include "platform/ui/Dialogs.h"

#include <QLineEdit>

namespace plexon::services {

namespace {

// Count of leading lines that start every order; each is built by fixedOrderLine with price 1 and
// no description.
constexpr int kLinhasIniciais = 5;
// Deposit passed to gravaPedido for every sheet order.
constexpr int kDepositoFicha = 1;

// Builds an order line that is not one of the sheet's items; only the number, price, description,
// unit and ficha mark vary, and the remaining values are fixed.
data::ItemPedido fixedOrderLine(int numero, double preco, const QString& descricao, const QString& unidade,
                                const QVariant& ficha)
{
    data::ItemPedido linha{numero, 1, 1, preco, descricao, QString(), unidade, QVariant()};
    linha.ficha = ficha;
    return linha;
}

}  // namespace

LinhasPedidoFicha linhasPedidoFicha(const QString& banco, int filial, int codigo)
{
    LinhasPedidoFicha pedido;
    int numero = 0;
    for (int i = 0; i < kLinhasIniciais; ++i) pedido.itens << fixedOrderLine(++numero, 1, QString(), QString(), QVariant());
    db::Query q(banco, QStringLiteral("SELECT Cod_Reduz, Descricao, Unidade, Qtd_Saldo, Vlr_Unitario, GerarPedido"
                                      " FROM FichaMatItens WHERE Filial = ? AND Cod_Ficha = ? ORDER BY Item"));
    q.addBindValue(filial);
    q.addBindValue(codigo);
    q.open();
    for (q.first(); !q.eof(); q.next()) {
        // Both values pass through Currency before the test and the product, so the total is
        // summed in Currency rather than in doubles.
        const core::Currency saldo = core::Currency::fromDouble(q.fieldByName(QStringLiteral("Qtd_Saldo")).asFloat());
        const core::Currency preco = core::Currency::fromDouble(q.fieldByName(QStringLiteral("Vlr_Unitario")).asFloat());
        // Items marked "N" or with a zero balance are skipped and add nothing to the total; a
        // negative balance still passes and lowers the total.
        if (q.fieldByName(QStringLiteral("GerarPedido")).asString() == QLatin1String("N") || saldo == 0) continue;
        data::ItemPedido linha{++numero,
                               q.fieldByName(QStringLiteral("Cod_Reduz")).asInteger(),
                               saldo.toDouble(),
                               preco.toDouble(),
                               q.fieldByName(QStringLiteral("Descricao")).asString(),
                               QString(),
                               q.fieldByName(QStringLiteral("Unidade")).asString(),
                               QVariant()};
        // Invoiced lines carry the sheet's code as their ficha mark, while the closing line
        // carries "TOT".
        linha.ficha = QString::number(codigo);
        pedido.itens << linha;
        pedido.total += saldo * preco;
    }
    // The closing line carries the summed total as its price, so it follows every invoiced item.
    pedido.itens << fixedOrderLine(++numero, pedido.total.toDouble(), QStringLiteral("FICHA DE MATERIAIS"),
                                   QStringLiteral("UN"), QStringLiteral("TOT"));
    return pedido;
}

int GeraPedidoFicha(int filial, int codigo)
{
    // Nothing is queried before the user confirms; declining returns 0.
    if (!ui::confirm(data::kConfirmaPedido)) return 0;
    if (data::primeiraLinha(db::Database::at(db::aliases::kBrixel), QStringLiteral("SELECT Filial FROM PEDIDCFG WHERE Filial = ?"), {filial})
            .isEmpty()) {
        ui::message(QStringLiteral("Filial nao cadastrada no arquivo PedidCfg"));
        return 0;
    }
    // The selection dialog fills this line edit with the chosen code. Text that is not an integer
    // becomes 0, which gravaPedidoFicha refuses.
    QLineEdit escolhido;
    foundation::SelecaoMultipla(db::aliases::kBrixel,
                                QStringLiteral(" SELECT Cod_Clifor as Codigo, Nome as Descricao FROM Clifor "),
                                QStringLiteral(" Where filial=%1").arg(filial), QString(), QStringLiteral("Cod_Clifor"),
                                QStringLiteral("Nome"), QStringLiteral("Codigo"), QString(), &escolhido, 1);
    return gravaPedidoFicha(filial, codigo, data::inteiroDigitado(escolhido.text()).value_or(0));
}

int gravaPedidoFicha(int filial, int codigo, int codClifor)
{
    const QString banco = db::aliases::kBrixel;
    db::Database& destino = db::Database::at(banco);
    const QVariantMap cliente = data::primeiraLinha(
        destino, QStringLiteral("SELECT * FROM Clifor WHERE Filial = ? AND Cod_Clifor = ?"), {filial, codClifor});
    // A code of 0 is refused even when a customer row matches it, and so is a code with no row.
    if (codClifor == 0 || cliente.isEmpty()) {
        ui::message(QStringLiteral("Você deve escolher um cliente para o pedido."));
        return 0;
    }
    // A sheet that is no longer there returns 0 without a message.
    if (data::primeiraLinha(destino, QStringLiteral("SELECT Codigo FROM FichaMateriais WHERE Filial = ? AND Codigo = ?"),
                       {filial, codigo})
            .isEmpty())
        return 0;
    const QVariantMap dadosFilial = data::primeiraLinha(destino, QStringLiteral("SELECT * FROM Filial WHERE Filial = ?"), {filial});
    const QString fatNatOper = dadosFilial.value(QStringLiteral("FATNATOPER")).toString();
    // Both states are trimmed before comparing, so padding in the stored values does not change
    // the choice of nature of operation.
    const bool mesmoEstado = cliente.value(QStringLiteral("ESTADO")).toString().trimmed() ==
                             dadosFilial.value(QStringLiteral("FIL_ESTADO")).toString().trimmed();
    const std::optional<int> natOper = data::naturezaOperacao(mesmoEstado, fatNatOper, QString(), false, codClifor);
    if (!natOper) {
        ui::message(data::kNaturezaInvalida.arg(fatNatOper), ui::MsgKind::Error);
        return 0;
    }

    data::NumeracaoPedido numeracao;
    // If numbering fails, the function returns 0 before any transaction is opened.
    if (!data::numeraPedido(destino, filial, 0, true, numeracao)) return 0;
    int numero = 0;
    try {
        db::WriteTransaction transacao(destino);
        // The lines are read inside the transaction, so the order reflects the sheet as it stands
        // when it is written.
        const LinhasPedidoFicha linhas = linhasPedidoFicha(banco, filial, codigo);
        data::CabecalhoPedido cab;
        cab.filial = filial;
        cab.codClifor = codClifor;
        cab.comissao = cliente.value(QStringLiteral("COMISSAO"));
        cab.codVend1 = cliente.value(QStringLiteral("COD_VEND1")).toInt();
        cab.transportadora = cliente.value(QStringLiteral("COD_TRANSP"));
        cab.vctCodigo = cliente.value(QStringLiteral("VCT_CODIGO"));
        cab.vendedor = cliente.value(QStringLiteral("NOM_CONTAT"));
        cab.natOper = *natOper;
        cab.estHist = dadosFilial.value(QStringLiteral("FATHISTEST"));
        cab.valor = linhas.total.toDouble();
        cab.prazos = data::prazosDoVencimento(destino, filial, cab.vctCodigo);
        // Only this one installation writes the sheet's number into the OBSER1 column.
        if (core::contexto().NumeroClienteInstalacao == kInstalacaoFichaNaObservacao)
            cab.extras << std::pair{QStringLiteral("OBSER1"), QVariant(QString::number(codigo))};
        numero = data::gravaPedido(destino, numeracao, cab, linhas.itens, kDepositoFicha, false, {});
        // Reached only when gravaPedido returned without throwing.
        transacao.commit();
    } catch (const db::DbError& e) {
        ui::message(e.isKeyViolation() ? QStringLiteral("Pedido ja existe") : e.message(),
                    e.isKeyViolation() ? ui::MsgKind::Information : ui::MsgKind::Error);
        return 0;
    }
    ui::message(QStringLiteral("GEROU PEDIDO: %1").arg(numero));
    return numero;
}

}  // namespace plexon::services
