#include "quotes/ItemPricing.h"

#include "core/Arredonda.h"
#include "platform/db/Dataset.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"

namespace plexon::quotes {

using core::Currency;

namespace {

Currency valor(db::Dataset& d, const QString& campo)
{
    return Currency::fromDouble(d.fieldByName(campo).asFloat());
}

}  // namespace

PrecoItem CalculaPrecoLiq(Currency precoUniBru, Currency valDesc, Currency perDesc, Currency quantidade)
{
    const Currency desconto = perDesc > 0 ? precoUniBru * perDesc / 100 : valDesc;
    const Currency liquido = precoUniBru - desconto;
    return {liquido, liquido * quantidade};
}

void CalculaPrecoLiq(db::Dataset& item)
{
    const PrecoItem p =
        CalculaPrecoLiq(valor(item, QStringLiteral("PrecoUniBru")), valor(item, QStringLiteral("ValDesc")),
                        valor(item, QStringLiteral("PerDesc")), valor(item, QStringLiteral("Quantidade")));
    item.setValue(QStringLiteral("PrecoUniLiq"), p.precoUniLiq.toDouble());
    item.setValue(QStringLiteral("TotalItem"), p.totalItem.toDouble());
}

TotaisDocumento somaItens(db::Database& banco, const DocumentKey& documento, Currency franquia)
{
    db::Query q(banco.folder(), QStringLiteral("SELECT TIPOITEM, QUANTIDADE, PRECOUNILIQ FROM ORCAOFII"
                                               " WHERE FILIAL = ? AND NUMORCA = ? AND TIPO = ?"));
    q.addBindValue(documento.filial);
    q.addBindValue(documento.codigo);
    q.addBindValue(documento.tipo);
    q.open();
    Currency pecas, servicos, todos;
    for (q.first(); !q.eof(); q.next()) {
        const Currency produto = valor(q, QStringLiteral("QUANTIDADE")) * valor(q, QStringLiteral("PRECOUNILIQ"));
        const QString tipo = q.fieldByName(QStringLiteral("TIPOITEM")).asString();
        if (tipo == QLatin1String("Peca")) pecas += produto;
        if (tipo == QLatin1String("Serv")) servicos += produto;
        todos += produto;
    }
    return {core::Arredonda(pecas, 2), core::Arredonda(servicos, 2), core::Arredonda(todos - franquia, 2)};
}

void CalculaTotais(db::Table& cabecalho)
{
    const DocumentKey chave{cabecalho.fieldByName(QStringLiteral("Filial")).asInteger(),
                            cabecalho.fieldByName(QStringLiteral("Tipo")).asString(),
                            cabecalho.fieldByName(QStringLiteral("Codigo")).asInteger()};
    const TotaisDocumento t = somaItens(cabecalho.database(), chave, valor(cabecalho, QStringLiteral("ValorFranquia")));
    cabecalho.setValue(QStringLiteral("ValorPecas"), t.pecas.toDouble());
    cabecalho.setValue(QStringLiteral("ValorMO"), t.servicos.toDouble());
    cabecalho.setValue(QStringLiteral("ValorTotal"), t.total.toDouble());
}

}  // namespace plexon::quotes
