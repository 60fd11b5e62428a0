/*
 * Prices an item's lines and totals a document. CalculaPrecoLiq derives the net unit price and the
 * item total from the gross price, the discounts and the quantity, either from plain values or on
 * an item record. RecusaDoItem applies the same discount rule to reject impossible prices.
 * somaItens sums a document's stored ORCAOFII rows, and CalculaTotais writes those sums to the
 * header. All arithmetic is done in Currency, and doubles appear only at the record boundary.
 */
#include "quotes/ItemPricing.h"

#include "core/Arredonda.h"
#include "platform/db/Dataset.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"

namespace plexon::quotes {

using core::Currency;

namespace {

// Every numeric read in this file goes through here, converting the field's float to Currency.
Currency valor(db::Dataset& d, const QString& campo)
{
    return Currency::fromDouble(d.fieldByName(campo).asFloat());
}

}  // namespace

PrecoItem CalculaPrecoLiq(Currency precoUniBru, Currency valDesc, Currency perDesc, Currency quantidade)
{
    // A percentage above zero wins and the value discount is ignored. For example, gross 50, 10%
    // and R$ 8 gives a discount of 5, a net of 45 and, with quantity 3, a total of 135. Nothing is
    // rounded here.
    const Currency desconto = perDesc > 0 ? precoUniBru * perDesc / 100 : valDesc;
    const Currency liquido = precoUniBru - desconto;
    return {liquido, liquido * quantidade};
}

void CalculaPrecoLiq(db::Dataset& item)
{
    const PrecoItem p =
        CalculaPrecoLiq(valor(item, QStringLiteral("PrecoUniBru")), valor(item, QStringLiteral("ValDesc")),
                        valor(item, QStringLiteral("PerDesc")), valor(item, QStringLiteral("Quantidade")));
    // Only the two derived fields are written; the inputs are left as they are.
    item.setValue(QStringLiteral("PrecoUniLiq"), p.precoUniLiq.toDouble());
    item.setValue(QStringLiteral("TotalItem"), p.totalItem.toDouble());
}

std::optional<RecusaItem> RecusaDoItem(db::Dataset& item)
{
    const auto recusa = [](const char* campo, const char* mensagem) {
        return RecusaItem{QLatin1String(campo), QString::fromUtf8(mensagem)};
    };
    // A null quantity is refused before the sign check, while a quantity of zero passes.
    if (item.fieldByName(QStringLiteral("Quantidade")).isNull())
        return recusa("Quantidade", "Informe a Quantidade do item.");
    if (valor(item, QStringLiteral("Quantidade")) < Currency())
        return recusa("Quantidade", "A Quantidade do item não pode ser negativa.");
    const Currency bruto = valor(item, QStringLiteral("PrecoUniBru"));
    if (bruto < Currency()) return recusa("PrecoUniBru", "O Preço Un.Bruto não pode ser negativo.");
    const Currency perDesc = valor(item, QStringLiteral("PerDesc"));
    // Quantity 0 is passed because only the net unit price is checked. For example, gross 20 with
    // R$ 25 off and 0% gives a net of -5, which is refused on ValDesc. Gross 20 with 120% gives 20
    // - 24 = -4, which is refused on PerDesc.
    const PrecoItem p = CalculaPrecoLiq(bruto, valor(item, QStringLiteral("ValDesc")), perDesc, Currency());
    // A net of exactly zero, such as a 100% discount, is accepted.
    if (p.precoUniLiq >= Currency()) return std::nullopt;
    // The discount that counts: the percentage whenever it is above zero.
    if (perDesc > Currency()) return recusa("PerDesc", "O Desconto % não pode passar de 100.");
    return recusa("ValDesc", "O Desconto R$ não pode passar do Preço Un.Bruto.");
}

bool PrecoZerado(db::Dataset& item)
{
    const QString tipo = item.fieldByName(QStringLiteral("TipoItem")).asString();
    // All three conditions must hold, so an item without a positive Cod_Reduz is never flagged,
    // whatever its price.
    return (tipo == kTipoItemPeca || tipo == kTipoItemServico) &&
           item.fieldByName(QStringLiteral("Cod_Reduz")).asInteger() > 0 &&
           valor(item, QStringLiteral("PrecoUniBru")) == Currency();
}

TotaisDocumento somaItens(db::Database& banco, const DocumentKey& documento, Currency franquia)
{
    db::Query q(banco.folder(), QStringLiteral("SELECT TIPOITEM, QUANTIDADE, PRECOUNILIQ FROM ORCAOFII"
                                               " WHERE FILIAL = ? AND NUMORCA = ? AND TIPO = ?"));
    // Bound in the order of the placeholders: branch, then number, then type.
    q.addBindValue(documento.filial);
    q.addBindValue(documento.codigo);
    q.addBindValue(documento.tipo);
    q.open();
    Currency pecas, servicos, todos;
    for (q.first(); !q.eof(); q.next()) {
        // Each row adds quantity times net unit price, unrounded. Rounding happens only once, on
        // the sums.
        const Currency produto = valor(q, QStringLiteral("QUANTIDADE")) * valor(q, QStringLiteral("PRECOUNILIQ"));
        const QString tipo = q.fieldByName(QStringLiteral("TIPOITEM")).asString();
        // As the papers and the service-order report count them: a part under parts, every other
        // item (a service, or one an earlier version stored without a kind) under services.
        (tipo == kTipoItemPeca ? pecas : servicos) += produto;
        todos += produto;
    }
    // The deductible is subtracted from the grand total only. With parts 100, services 50 and
    // deductible 30, the total is 120 while parts and services stay 100 and 50.
    return {core::Arredonda(pecas, 2), core::Arredonda(servicos, 2), core::Arredonda(todos - franquia, 2)};
}

void CalculaTotais(db::Table& cabecalho)
{
    // The key comes from the header's current values, and the sums come from whatever ORCAOFII
    // rows are stored under it.
    const DocumentKey chave{cabecalho.fieldByName(QStringLiteral("Filial")).asInteger(),
                            cabecalho.fieldByName(QStringLiteral("Tipo")).asString(),
                            cabecalho.fieldByName(QStringLiteral("Codigo")).asInteger()};
    const TotaisDocumento t = somaItens(cabecalho.database(), chave, valor(cabecalho, QStringLiteral("ValorFranquia")));
    cabecalho.setValue(QStringLiteral("ValorPecas"), t.pecas.toDouble());
    cabecalho.setValue(QStringLiteral("ValorMO"), t.servicos.toDouble());
    cabecalho.setValue(QStringLiteral("ValorTotal"), t.total.toDouble());
}

}  // namespace plexon::quotes
