/*
 * Writes a sales order into the folder of `destino`. numeraPedido runs first and picks the number
 * source: either a counter row put in edit (`PEDIDCFG` per branch, or the seller's `VENDEDOR` row)
 * or a number the user types. gravaPedido then rejects negative values, takes the next free
 * number, posts the counter, and writes the header `Pdcps` and the items `Pdcpi`. NumeracaoPedido
 * carries the counter between the two calls, and its destructor cancels an edit that was never
 * posted. The query helpers and naturezaOperacao supply header values.
 */
#include "data/SalesOrderWriter.h"

#include "core/Currency.h"
#include "core/DatasetHelpers.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/os/Clock.h"
#include "platform/ui/Dialogs.h"

#include <QDate>
#include <algorithm>
#include <array>

namespace plexon::data {

namespace {

// Customer codes for which naturezaOperacao turns 5102 into 5403 and 6102 into 6403.
constexpr std::array kClientesSubstituicao{30000, 30001, 40000};
// Number of due-day columns read from Vencto.
constexpr int kPrazos = 10;

// The first value of a query with bound values; null when there is no row.
QVariant primeiroValor(db::Database& banco, const QString& sql, const QVariantList& valores)
{
    // Values are bound by position in the order given, and only the first row is read.
    db::Query q(banco.folder(), sql);
    for (const QVariant& v : valores) q.addBindValue(v);
    q.open();
    return q.isEmpty() ? QVariant() : q.field(0).value();
}

}  // namespace

QVariantMap primeiraLinha(db::Database& banco, const QString& sql, const QVariantList& valores)
{
    db::Query q(banco.folder(), sql);
    for (const QVariant& v : valores) q.addBindValue(v);
    q.open();
    QVariantMap linha;
    if (q.isEmpty()) return linha;
    // Keys are upper-cased field names. An empty map means the query gave no row.
    for (int i = 0; i < q.fieldCount(); ++i) linha.insert(q.field(i).name().toUpper(), q.field(i).value());
    return linha;
}

std::optional<int> inteiroDigitado(const QString& texto)
{
    bool ok = false;
    // Trims first; empty text, non-digits or a number outside int give nullopt.
    const int n = texto.trimmed().toInt(&ok);
    return ok ? std::optional<int>(n) : std::nullopt;
}

std::optional<int> naturezaOperacao(bool mesmoEstado, const QString& fatNatOper, const QString& moCfop, bool maoDeObra,
                                    int codClifor)
{
    // Example: the same state with fatNatOper "102" gives 5102; another state gives 6102.
    QString texto = (mesmoEstado ? QStringLiteral("5") : QStringLiteral("6")) + fatNatOper.trimmed();
    std::optional<int> codigo = inteiroDigitado(texto);
    if (!codigo) return std::nullopt;
    if (maoDeObra) {
        // For labour, the first digit stays and moCfop replaces the rest: 5102 with moCfop "124"
        // gives 5124.
        codigo = inteiroDigitado(QString::number(*codigo).left(1) + moCfop.trimmed());
        if (!codigo) return std::nullopt;
    }
    // The substitution runs after the labour rewrite, so only a resulting 5102 or 6102 changes.
    if (std::find(kClientesSubstituicao.begin(), kClientesSubstituicao.end(), codClifor) !=
        kClientesSubstituicao.end()) {
        if (*codigo == 5102) return 5403;
        if (*codigo == 6102) return 6403;
    }
    return codigo;
}

NumeracaoPedido::NumeracaoPedido() = default;

NumeracaoPedido::~NumeracaoPedido()
{
    // Cancels an edit still pending, as when numeraPedido succeeded but gravaPedido never posted
    // the counter.
    if (contador && contador->state() != db::DatasetState::Browse && contador->active()) contador->cancel();
}

bool numeraPedido(db::Database& destino, int filial, int codVend1, bool porFilial, NumeracaoPedido& numeracao)
{
    // By branch, a missing PEDIDCFG row fails at once with a message, and no number is asked for.
    if (porFilial) {
        auto cfg = std::make_unique<db::Table>(destino.folder(), QStringLiteral("PEDIDCFG"));
        cfg->open();
        if (!cfg->findKey({filial})) {
            ui::message(QStringLiteral("Filial nao cadastrada no arquivo PedidCfg"));
            return false;
        }
        // The row stays in edit inside NumeracaoPedido until gravaPedido posts it or the
        // destructor cancels it.
        if (!core::EditaRegistro(*cfg)) return false;
        numeracao.contador = std::move(cfg);
        numeracao.campo = QStringLiteral("UltPedido");
        numeracao.sqlUltimo = QStringLiteral("SELECT UltPedido FROM PEDIDCFG WHERE Filial = ?");
        numeracao.chave = {filial};
        return true;
    }
    auto vendedor = std::make_unique<db::Table>(destino.folder(), QStringLiteral("VENDEDOR"));
    vendedor->open();
    // A missing seller or a failed edit falls through to asking the user for a number.
    if (vendedor->findKey({filial, codVend1}) && core::EditaRegistro(*vendedor)) {
        numeracao.contador = std::move(vendedor);
        numeracao.campo = QStringLiteral("UltiPedido");
        numeracao.sqlUltimo = QStringLiteral("SELECT UltiPedido FROM VENDEDOR WHERE Filial = ? AND Cod_Vende = ?");
        numeracao.chave = {filial, codVend1};
        return true;
    }
    ui::message(QStringLiteral("Vendedor: %1 Sem Cadastro.").arg(codVend1));
    const ui::InputAnswer resposta =
        ui::inputBox(QStringLiteral("Informe o Número do Pedido"), QStringLiteral("Número"));
    if (!resposta.accepted) {
        ui::message(kNaoGerouPedido);
        return false;
    }
    const std::optional<int> numero = inteiroDigitado(resposta.value);
    // The typed number must be a positive integer. It is used as typed, with no check against
    // existing orders.
    if (!numero || *numero <= 0) {
        ui::message(QStringLiteral("Código inválido"), ui::MsgKind::Error);
        return false;
    }
    numeracao.digitado = *numero;
    return true;
}

QVariantList prazosDoVencimento(db::Database& banco, int filial, const QVariant& vctCodigo)
{
    db::Query q(banco.folder(), QStringLiteral("SELECT * FROM Vencto WHERE Filial = ? AND Vct_Codigo = ?"));
    q.addBindValue(filial);
    q.addBindValue(vctCodigo);
    q.open();
    QVariantList prazos;
    if (q.isEmpty()) return prazos;
    // Ten values, VCT_VENC1 to VCT_VENC10, in order; the list is empty when the due code has no
    // row.
    for (int i = 1; i <= kPrazos; ++i) prazos << q.fieldByName(QStringLiteral("VCT_VENC%1").arg(i)).value();
    return prazos;
}

std::optional<QString> recusaValorNegativo(const CabecalhoPedido& cabecalho, const QList<ItemPedido>& itens)
{
    const auto texto = [](double v) { return core::Currency::fromDouble(v).toString(2); };
    // Items are checked before the header, and only the first offender is reported.
    for (const ItemPedido& item : itens)
        if (core::Currency::fromDouble(item.preco) < core::Currency())
            return QStringLiteral("O pedido não foi gerado: o item %1 (%2) tem preço abaixo de zero (%3).")
                .arg(item.numero)
                .arg(item.descricao.trimmed(), texto(item.preco));
    if (core::Currency::fromDouble(cabecalho.valor) < core::Currency())
        return QStringLiteral("O pedido não foi gerado: o seu valor fica abaixo de zero (%1).")
            .arg(texto(cabecalho.valor));
    return std::nullopt;
}

int gravaPedido(db::Database& destino, NumeracaoPedido& numeracao, const CabecalhoPedido& cab,
                const QList<ItemPedido>& itens, int deposito, bool natOperNosItens,
                const std::function<void(int numero)>& junto)
{
    // Throws before anything is written, as a DbError of kind InvalidValue that carries the
    // message.
    if (const std::optional<QString> recusa = recusaValorNegativo(cab, itens))
        throw db::DbError(*recusa, db::DbError::Kind::InvalidValue);
    int numero = numeracao.digitado;
    // Without a counter, the typed number is used as it is.
    if (numeracao.contador) {
        // Read again under the write lock: the raise is atomic whatever else writes the row.
        numero = primeiroValor(destino, numeracao.sqlUltimo, numeracao.chave).toInt() + 1;
        // A number an order of this customer already has (typed earlier) is passed over.
        while (!primeiroValor(destino,
                              QStringLiteral("SELECT Num_PdCp FROM Pdcps WHERE Filial = ? AND SISTEMA = ?"
                                             " AND Num_PdCp = ? AND Cod_Clifor = ?"),
                              {cab.filial, kSistemaPedido, numero, cab.codClifor})
                    .isNull())
            ++numero;
        // Example: UltPedido 100, with this customer's orders 101 and 102 already in Pdcps, gives
        // 103, which the counter then stores.
        numeracao.contador->setValue(numeracao.campo, numero);
        numeracao.contador->post();
    }

    const QDate hoje = os::Clock::today();
    const QString hora = os::Clock::time().toString(QStringLiteral("hh:mm"));
    db::Table cabecalho(destino.folder(), QStringLiteral("Pdcps"));
    cabecalho.open();
    cabecalho.insert();
    // SITUACAO starts as "0" and Desp_Financ as 0, and all four dates are today.
    const QList<std::pair<QString, QVariant>> campos{
        {QStringLiteral("Filial"), cab.filial},
        {QStringLiteral("SISTEMA"), kSistemaPedido},
        {QStringLiteral("Num_PdCp"), numero},
        {QStringLiteral("Cod_Clifor"), cab.codClifor},
        {QStringLiteral("SITUACAO"), QStringLiteral("0")},
        {QStringLiteral("COMIS1"), cab.comissao},
        {QStringLiteral("Desp_Financ"), 0},
        {QStringLiteral("Cod_Vend1"), cab.codVend1},
        {QStringLiteral("Cod_Vend2"), cab.codVend2},
        {QStringLiteral("DT_EMISSAO"), hoje},
        {QStringLiteral("DT_LANCAM"), hoje},
        {QStringLiteral("DT_INIENT"), hoje},
        {QStringLiteral("DT_FIMENT"), hoje},
        {QStringLiteral("HoraEmissao"), hora},
        {QStringLiteral("Tr_Codigo"), cab.transportadora},
        {QStringLiteral("Vct_Codigo"), cab.vctCodigo},
        {QStringLiteral("Vendedor"), cab.vendedor},
        {QStringLiteral("Nat_Oper"), cab.natOper},
        {QStringLiteral("Est_Hist"), cab.estHist},
        {QStringLiteral("VLR_PDCP"), cab.valor},
    };
    for (const auto& [campo, valor] : campos) cabecalho.setValue(campo, valor);
    // Extras are set after the fixed fields, so an extra with the same name overrides a fixed one.
    for (const auto& [campo, valor] : cab.extras) cabecalho.setValue(campo, valor);
    // Prazos 1 to 9 go to PRZ_VENC1 through PRZ_VENC9 and the tenth to PRZ_VEN10. Any beyond ten
    // also land on PRZ_VEN10, and the last one wins.
    for (int i = 1; i <= cab.prazos.size(); ++i)
        cabecalho.setValue(i < 10 ? QStringLiteral("PRZ_VENC%1").arg(i) : QStringLiteral("PRZ_VEN10"),
                           cab.prazos.at(i - 1));
    cabecalho.post();

    db::Table itensPedido(destino.folder(), QStringLiteral("Pdcpi"));
    itensPedido.open();
    for (const ItemPedido& item : itens) {
        itensPedido.insert();
        // Num_Item and Sequencia both take the item's number, and Saldo starts at the full
        // quantity.
        const QList<std::pair<QString, QVariant>> valores{
            {QStringLiteral("Filial"), cab.filial},
            {QStringLiteral("SISTEMA"), kSistemaPedido},
            {QStringLiteral("Num_Pdcp"), numero},
            {QStringLiteral("Cod_Clifor"), cab.codClifor},
            {QStringLiteral("Num_Item"), item.numero},
            {QStringLiteral("Sequencia"), item.numero},
            {QStringLiteral("Cod_Deposi"), deposito},
            {QStringLiteral("Cod_Reduz"), item.codReduz},
            {QStringLiteral("QUANTIDADE"), item.quantidade},
            {QStringLiteral("Saldo"), item.quantidade},
            {QStringLiteral("DESCR_PROD"), item.descricao},
            {QStringLiteral("Unid_Pad"), item.unidade},
            {QStringLiteral("PRECO_UNIT"), item.preco},
            {QStringLiteral("DT_ENTITEM"), hoje},
            {QStringLiteral("DT_LANCAM"), hoje},
            {QStringLiteral("DT_ENTINI"), hoje},
            {QStringLiteral("DT_ENTPREV"), hoje},
            {QStringLiteral("Aplicacao"), item.aplicacao},
            {QStringLiteral("Ficha"), item.ficha},
        };
        for (const auto& [campo, valor] : valores) itensPedido.setValue(campo, valor);
        // The item's second description holds more than the order's: what fits is copied.
        itensPedido.setValueCut(QStringLiteral("DESCR_PRO2"), item.descricao2);
        // The header's Nat_Oper is copied to each item only when natOperNosItens is set.
        if (natOperNosItens) itensPedido.setValue(QStringLiteral("Nat_Oper"), cab.natOper);
        itensPedido.post();
    }
    // `junto` runs after every item is posted, with the number used, before that number is
    // returned.
    if (junto) junto(numero);
    return numero;
}

}  // namespace plexon::data
