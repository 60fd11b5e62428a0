#include "quotes/LevelTree.h"

#include "core/Arredonda.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/db/WriteTransaction.h"
#include "quotes/ItemPricing.h"

namespace plexon::quotes {

using core::Currency;

namespace {

const QString kDocumento = QStringLiteral(" FROM ORCAOFII WHERE FILIAL = ? AND TIPO = ? AND NUMORCA = ?");

// The first column of a one-row query over the document's rows, with the extra conditions.
int maximo(db::Database& banco, const QString& coluna, const DocumentKey& d, const QString& condicoes = {},
           const QVariantList& valores = {})
{
    banco.ensureTablesOf(QStringLiteral("SELECT 1 FROM OrcaOfii"));
    db::Query q(banco.folder(), QStringLiteral("SELECT MAX(%1) AS ULTIMO").arg(coluna) + kDocumento + condicoes);
    for (const QVariant& v : QVariantList{d.filial, d.tipo, d.codigo} + valores) q.addBindValue(v);
    q.open();
    return q.field(0).asInteger();
}

Currency valorNivel(db::Query& q, const QString& campo)
{
    return Currency::fromDouble(q.fieldByName(campo).asFloat());
}

// Group and subgroup rows of the document with what their price needs.
const QString kLinhasComPreco =
    QStringLiteral("SELECT TIPOITEM, ITEM, NIVEL2, QUANTIDADE, PRECOUNIBRU, VALDESC, PERDESC, TOTALITEM") + kDocumento +
    QStringLiteral(" AND COALESCE(NIVEL3, 0) <= 0");

// The document's group and subgroup rows: `q` made on kLinhasComPreco, opened.
void abreLinhasComPreco(db::Database& banco, db::Query& q, const DocumentKey& documento)
{
    banco.ensureTablesOf(kLinhasComPreco);
    for (const QVariant& v : QVariantList{documento.filial, documento.tipo, documento.codigo}) q.addBindValue(v);
    q.open();
}

// Their gross sum, PrecoUniBru x Quantidade.
Currency brutoDasLinhas(db::Query& q)
{
    Currency bruto;
    for (q.first(); !q.eof(); q.next())
        bruto += valorNivel(q, QStringLiteral("PRECOUNIBRU")) * valorNivel(q, QStringLiteral("QUANTIDADE"));
    return bruto;
}

}  // namespace

int ProximoItem(db::Database& banco, const DocumentKey& documento)
{
    return maximo(banco, QStringLiteral("ITEM"), documento) + 1;
}

int ultimoNivel1(db::Database& banco, const DocumentKey& documento)
{
    return maximo(banco, QStringLiteral("NIVEL1"), documento);
}

int ultimoNivel2(db::Database& banco, const DocumentKey& documento, int nivel1)
{
    return maximo(banco, QStringLiteral("NIVEL2"), documento, QStringLiteral(" AND NIVEL1 = ?"), {nivel1});
}

int ultimoNivel3(db::Database& banco, const DocumentKey& documento, int nivel1, int nivel2)
{
    return maximo(banco, QStringLiteral("NIVEL3"), documento, QStringLiteral(" AND NIVEL1 = ? AND NIVEL2 = ?"),
                  {nivel1, nivel2});
}

TotaisNiveis TotalizaNiveis(db::Database& banco, const DocumentKey& documento)
{
    banco.ensureTablesOf(kLinhasComPreco);
    db::Query q(banco.folder(), kLinhasComPreco);
    for (const QVariant& v : QVariantList{documento.filial, documento.tipo, documento.codigo}) q.addBindValue(v);
    q.open();
    TotaisNiveis t;
    for (q.first(); !q.eof(); q.next())
        (q.fieldByName(QStringLiteral("NIVEL2")).asInteger() == 0 ? t.grupos : t.subgrupos) +=
            valorNivel(q, QStringLiteral("TOTALITEM"));
    return t;
}

std::optional<RecusaItem> RecusaDescontoCabecalho(db::Database& banco, const DocumentKey& documento,
                                                  Currency valDesc, Currency perDesc)
{
    if (perDesc > 100) return RecusaItem{QStringLiteral("PerDesc"), QStringLiteral("O Desconto % não pode passar de 100.")};
    if (valDesc <= 0) return std::nullopt;
    db::Query q(banco.folder(), kLinhasComPreco);
    abreLinhasComPreco(banco, q, documento);
    const Currency bruto = brutoDasLinhas(q);
    if (valDesc <= bruto) return std::nullopt;
    return RecusaItem{QStringLiteral("ValDesc"),
                      QStringLiteral("O Desconto R$ não pode passar do valor bruto dos itens (%1).").arg(bruto.toString(2))};
}

TotaisNiveis EspalhaDescontoCabecalho(db::Database& banco, const DocumentKey& documento, Currency valDesc,
                                      Currency perDesc)
{
    db::WriteTransaction transacao(banco);
    db::Query q(banco.folder(), kLinhasComPreco);
    abreLinhasComPreco(banco, q, documento);
    const Currency bruto = brutoDasLinhas(q);
    Currency percentual = perDesc;
    if (valDesc > 0 && bruto > 0) percentual = core::Arredonda(valDesc * 100 / bruto, 3);

    TotaisNiveis t;
    for (q.first(); !q.eof(); q.next()) {
        const Currency precoUniBru = valorNivel(q, QStringLiteral("PRECOUNIBRU"));
        const Currency quantidade = valorNivel(q, QStringLiteral("QUANTIDADE"));
        const PrecoItem proprio = CalculaPrecoLiq(precoUniBru, valorNivel(q, QStringLiteral("VALDESC")),
                                                  valorNivel(q, QStringLiteral("PERDESC")), quantidade);
        const Currency liquido = proprio.precoUniLiq - precoUniBru * percentual / 100;
        const Currency total = liquido * quantidade;
        banco.exec(QStringLiteral("UPDATE ORCAOFII SET PRECOUNILIQ = ?, TOTALITEM = ?"
                                  " WHERE FILIAL = ? AND TIPO = ? AND NUMORCA = ? AND TIPOITEM = ? AND ITEM = ?"),
                   {liquido.toDouble(), total.toDouble(), documento.filial, documento.tipo, documento.codigo,
                    q.fieldByName(QStringLiteral("TIPOITEM")).value(), q.fieldByName(QStringLiteral("ITEM")).value()});
        (q.fieldByName(QStringLiteral("NIVEL2")).asInteger() == 0 ? t.grupos : t.subgrupos) += total;
    }
    transacao.commit();
    return t;
}

}  // namespace plexon::quotes
