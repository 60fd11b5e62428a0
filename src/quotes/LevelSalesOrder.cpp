#include "quotes/LevelSalesOrder.h"

#include "core/Arredonda.h"
#include "core/Contexto.h"
#include "core/NomesDocumento.h"
#include "platform/db/Database.h"
#include "platform/db/Errors.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/os/Clock.h"
#include "platform/ui/Dialogs.h"
#include "quotes/EscolheListaPreco.h"
#include "quotes/MovDuplicatas.h"
#include "quotes/Receivables.h"
#include "quotes/ServicePriceTable.h"

namespace plexon::quotes {

namespace {

constexpr int kInstalacaoTabelaPrecos = 224;

// The one row of a query with bound values; nothing when there is none.
std::optional<QVariantMap> linha(const QString& sql, const QVariantList& valores)
{
    db::Query q(db::aliases::kBrixel, sql);
    for (const QVariant& v : valores) q.addBindValue(v);
    q.open();
    if (q.isEmpty()) return std::nullopt;
    QVariantMap r;
    for (int i = 0; i < q.fieldCount(); ++i) r.insert(q.field(i).name().toUpper(), q.field(i).value());
    return r;
}

std::optional<QVariantMap> cabecalhoPedido(const DocumentKey& d)
{
    return linha(QStringLiteral("SELECT Cod_Clifor, ValorTotal, Num_Pdcp FROM OrcaOfic"
                                " WHERE Filial = ? AND Tipo = ? AND Codigo = ?"),
                 {d.filial, d.tipo, d.codigo});
}

// The receivables of the order `NumeroPedidoGerado`: the earlier ones of its number removed, the
// first one pre-filled with the document total in cents, then the dialog. The order is stored
// already; until it has receivables its document offers them ("Gerar Pedido"): a start that
// fails (another workstation writing) says so, and a dialog left with "Cancelar" (a receivable
// that could not be saved) is begun again from there.
void geraDuplicatas(const DocumentKey& documento, int codClifor, QWidget* parent)
{
    db::Database& banco = db::Database::at(db::aliases::kBrixel);
    try {
        // Only when there are some: a write that removes nothing would wait on other workstations
        // all the same.
        if (TemDuplicatasPedido(banco, documento.filial, codClifor, NumeroPedidoGerado))
            ExcluiDuplicatasOrcamento(banco, documento.filial, codClifor, NumeroPedidoGerado);
    } catch (const db::DbError& e) {
        ui::message(db::withDetail(QStringLiteral("O pedido %1 está gravado, mas as suas duplicatas não foram geradas: "
                                                  "as duplicatas que este cliente já tinha com o número %2 não "
                                                  "puderam ser excluídas (%3).")
                                       .arg(NumeroPedidoGerado)
                                       .arg(NumeroDuplicata(NumeroPedidoGerado))
                                       .arg(db::causeOf(e)),
                                   db::splitDetail(e.message()).second),
                    ui::MsgKind::Error);
        return;
    }
    db::Table duplicatas(db::aliases::kBrixel, QStringLiteral("Duplicat"));
    try {
        PreparaDuplicatas(banco);
        const std::optional<QVariantMap> cab = cabecalhoPedido(documento);
        // The tree's total keeps four decimals; the split works in cents so that it can end at zero.
        SaldoDuplicatas = core::Arredonda(
            core::Currency::fromDouble(cab ? cab->value(QStringLiteral("VALORTOTAL")).toDouble() : 0.0), 2);
        duplicatas.open();
        PreencheDuplicataPedido(duplicatas, NumeroPedidoGerado, codClifor, SaldoDuplicatas);
    } catch (const db::DbError& e) {
        ui::message(db::withDetail(QStringLiteral("O pedido %1 está gravado, mas as suas duplicatas não foram geradas "
                                                  "(%2). Para gerá-las, clique de novo em \"Gerar Pedido\" com este "
                                                  "documento na lista.")
                                       .arg(NumeroPedidoGerado)
                                       .arg(db::causeOf(e)),
                                   db::splitDetail(e.message()).second),
                    ui::MsgKind::Error);
        return;
    }
    MostraDuplicatas(duplicatas, PedidoDuplicatas{NumeroPedidoGerado, codClifor, codClifor, os::Clock::today()},
                     parent);
}

}  // namespace

bool ofereceGerarPedido(db::Query& lista)
{
    if (!lista.active() || lista.isEmpty()) return true;
    const int pedido = lista.fieldByName(QStringLiteral("Num_Pdcp")).asInteger();
    return pedido == 0 || !TemDuplicatasPedido(lista.database(), lista.fieldByName(QStringLiteral("Filial")).asInteger(),
                                               lista.fieldByName(QStringLiteral("Cod_Clifor")).asInteger(), pedido);
}

bool numeraPedidoNiveisPorFilial(int instalacao)
{
    return instalacao == 81 || instalacao == 171 || instalacao == kInstalacaoTabelaPrecos;
}

QList<ItemPedido> itensPedidoNiveis(const DocumentKey& documento)
{
    return itensDoDocumento(documento, [](db::Dataset& linha) {
        return core::Currency::fromDouble(linha.fieldByName(QStringLiteral("PrecoUniLiq")).asFloat()) != 0 &&
               linha.fieldByName(QStringLiteral("Nivel3")).asInteger() < 1;
    });
}

QList<ItemPedido> itensPedidoTabelaPrecos(const DocumentKey& documento, const QString& campoListaPreco)
{
    db::Table tmp220;
    MontaTabelaPrecosServico(tmp220, documento, campoListaPreco);
    QList<ItemPedido> lista;
    for (tmp220.first(); !tmp220.eof() && !tmp220.isEmpty(); tmp220.next())
        lista << ItemPedido{int(lista.size()) + 1,
                            tmp220.fieldByName(QStringLiteral("Cod_Reduz")).asInteger(),
                            tmp220.fieldByName(QStringLiteral("Quantidade")).asFloat(),
                            tmp220.fieldByName(QStringLiteral("Preco_Unit")).asFloat(),
                            tmp220.fieldByName(QStringLiteral("Descricao")).asString(),
                            {},
                            tmp220.fieldByName(QStringLiteral("Unid_Pad")).asString(),
                            {}};
    tmp220.close();
    return lista;
}

void PreencheDuplicataPedido(db::Table& duplicatas, int numeroPedido, int codClifor, core::Currency valor)
{
    IncluiDuplicata(duplicatas, numeroPedido, valor);
    duplicatas.setValue(QStringLiteral("Filial"), core::contexto().FilialAtual);
    duplicatas.setValue(QStringLiteral("SISTEMA"), QStringLiteral("0"));
    duplicatas.setValue(QStringLiteral("Cod_Clifor"), codClifor);
    duplicatas.setValue(QStringLiteral("DATA_ENT"), os::Clock::today());
    duplicatas.setValue(QStringLiteral("Nota"), numeroPedido);
    duplicatas.setValue(QStringLiteral("VALOR_NOTA"), valor.toDouble());
}

bool GeraPedidoNiveis(const DocumentKey& documento, QWidget* parent)
{
    const std::optional<QVariantMap> cab = cabecalhoPedido(documento);
    // A document with its order: its receivables, when the order has none yet (they were declined,
    // or could not be made when the order was).
    if (const int pedido = cab ? cab->value(QStringLiteral("NUM_PDCP")).toInt() : 0; pedido != 0) {
        const int codClifor = cab->value(QStringLiteral("COD_CLIFOR")).toInt();
        db::Database& banco = db::Database::at(db::aliases::kBrixel);
        if (TemDuplicatasPedido(banco, documento.filial, codClifor, pedido)) {
            ui::message(QStringLiteral("Já foi gerado o pedido %1 para este documento.\n").arg(pedido) + kNaoGerouPedido);
            return false;
        }
        if (!ui::confirm(QStringLiteral("O pedido %1 deste documento não tem duplicatas. Gerar Duplicatas?")
                             .arg(pedido)))
            return false;
        NumeroPedidoGerado = pedido;
        geraDuplicatas(documento, codClifor, parent);
        return true;
    }
    if (!ui::confirm(kConfirmaPedido)) return false;
    if (!cab) {
        ui::message(core::nomesDocumento().NomeDocOrcamento.trimmed() + QStringLiteral(" não existe."));
        return false;
    }
    const int codClifor = cab->value(QStringLiteral("COD_CLIFOR")).toInt();
    const std::optional<QVariantMap> cliente =
        linha(QStringLiteral("SELECT Cod_Vend1 FROM Clifor WHERE Filial = ? AND Cod_Clifor = ?"),
              {documento.filial, codClifor});
    // Without its customer the order would carry no terms, seller or operation code of its own.
    if (!cliente) {
        ui::message(QStringLiteral("Cliente %1 não cadastrado.").arg(codClifor));
        return false;
    }

    const int instalacao = core::contexto().NumeroClienteInstalacao;
    const bool tabelaPrecos = instalacao == kInstalacaoTabelaPrecos;
    QList<ItemPedido> itensTabela;
    if (tabelaPrecos) {
        // Asked before any counter is held, so that no other workstation waits on the choice.
        CampoListaPreco.clear();
        const QString campo = EscolheListaPreco();
        if (campo.isEmpty()) {
            ui::message(kNaoGerouPedido);
            return false;
        }
        itensTabela = itensPedidoTabelaPrecos(documento, campo);
    }

    db::Database& banco = db::Database::at(db::aliases::kBrixel);
    GeracaoPedido geracao;
    GeracaoPedido::Numeracao numeracao;
    if (!geracao.numera(banco, cliente->value(QStringLiteral("COD_VEND1")).toInt(),
                        numeraPedidoNiveisPorFilial(instalacao), numeracao))
        return false;
    ModeloPedido modelo;
    modelo.chaveDocumento = false;
    modelo.dadosContrato = false;
    modelo.complemento = true;
    modelo.marcador = true;
    modelo.natOperNosItens = tabelaPrecos;
    modelo.desfecho = kNaoGerouPedido;
    const FonteItensPedido itens = [&] { return tabelaPrecos ? itensTabela : itensPedidoNiveis(documento); };
    const bool gravou = geracao.GravaPedido(documento, banco, numeracao, itens, modelo);
    NumeroPedidoGerado = geracao.NumeroPedido;
    if (!gravou) return false;
    if (ui::confirm(QStringLiteral("Gerar Duplicatas?"))) geraDuplicatas(documento, codClifor, parent);
    return true;
}

}  // namespace plexon::quotes
