/*
 * Numbers and prices the level tree of a quote document in ORCAOFII, whose rows are keyed by
 * branch, type and number. maximo gives the last level and item numbers from which new ones are
 * made. linhasComPreco loads the group and subgroup rows (third level zero or null) as
 * LinhaComPreco values, optionally with an open, unposted row standing in for its stored copy. The
 * header's discount becomes one percentage of the rows' gross: RecusaDescontoCabecalho checks it
 * before use, EspalhaDescontoCabecalho writes it into each row's net price and total, and
 * AcertaPrecosNiveis reruns that spread from the stored header and updates ValorTotal to match.
 */
#include "quotes/LevelTree.h"

#include "core/Arredonda.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/db/WriteTransaction.h"
#include "quotes/ItemPricing.h"

namespace plexon::quotes {

using core::Currency;

namespace {

// Shared tail of every row query here; the values bound after it must be branch, type and document
// number in that order, with any extra conditions' values after them.
const QString kDocumento = QStringLiteral(" FROM ORCAOFII WHERE FILIAL = ? AND TIPO = ? AND NUMORCA = ?");

// The first column of a one-row query over the document's rows, with the extra conditions.
int maximo(db::Database& banco, const QString& coluna, const DocumentKey& d, const QString& condicoes = {},
           const QVariantList& valores = {})
{
    banco.ensureTablesOf(QStringLiteral("SELECT 1 FROM OrcaOfii"));
    // The column name is pasted into the SQL text rather than bound, while the extra condition
    // values are bound after the three key values.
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
    QStringLiteral(
        "SELECT TIPOITEM, ITEM, NIVEL2, DESCR_PROD, QUANTIDADE, PRECOUNIBRU, VALDESC, PERDESC,"
        " PRECOUNILIQ, TOTALITEM") +
    kDocumento + QStringLiteral(" AND COALESCE(NIVEL3, 0) <= 0");

// The document's group and subgroup rows; `aberta` in place of its stored self, or after them.
QList<LinhaComPreco> linhasComPreco(db::Database& banco, const DocumentKey& documento,
                                    const std::optional<LinhaComPreco>& aberta = std::nullopt)
{
    banco.ensureTablesOf(kLinhasComPreco);
    db::Query q(banco.folder(), kLinhasComPreco);
    for (const QVariant& v : QVariantList{documento.filial, documento.tipo, documento.codigo}) q.addBindValue(v);
    q.open();
    QList<LinhaComPreco> linhas;
    for (q.first(); !q.eof(); q.next()) {
        LinhaComPreco l = linhaComPreco(q);
        // A stored row is matched to the open one by TipoItem and Item; the open one is appended
        // last, so a new row not yet stored simply adds to the list.
        if (!aberta || l.tipoItem != aberta->tipoItem || l.item != aberta->item) linhas << l;
    }
    if (aberta) linhas << *aberta;
    return linhas;
}

// Their gross sum, PrecoUniBru x Quantidade.
Currency brutoDasLinhas(const QList<LinhaComPreco>& linhas)
{
    Currency bruto;
    // Example: rows of 2 x 100 and 1 x 200 give a gross of 400.
    for (const LinhaComPreco& l : linhas) bruto += l.precoUniBru * l.quantidade;
    return bruto;
}

// The header's discount as a percentage of each row's gross price.
Currency percentualCabecalho(const QList<LinhaComPreco>& linhas, Currency valDesc, Currency perDesc)
{
    const Currency bruto = brutoDasLinhas(linhas);
    // A money discount wins over the percentage whenever there is gross to spread it over: ValDesc
    // 50 on a gross of 400 gives 12.5; with no gross or no money discount, PerDesc is used as it
    // stands.
    return valDesc > 0 && bruto > 0 ? core::Arredonda(valDesc * 100 / bruto, 3) : perDesc;
}

// A row's net price under the header's percentage: its own net price less that share of its gross.
Currency liquidoComCabecalho(const LinhaComPreco& l, Currency percentual)
{
    // The row's own discounts are applied first, then the header's share comes off its gross:
    // gross 100, own net 90 and a header 12.5% give 77.5, and a large share can take the result
    // below zero.
    return CalculaPrecoLiq(l.precoUniBru, l.valDesc, l.perDesc, l.quantidade).precoUniLiq -
           l.precoUniBru * percentual / 100;
}

}  // namespace

int ProximoItem(db::Database& banco, const DocumentKey& documento)
{
    // The item number runs across the whole document, not within a level.
    return maximo(banco, QStringLiteral("ITEM"), documento) + 1;
}

int ultimoNivel1(db::Database& banco, const DocumentKey& documento)
{
    return maximo(banco, QStringLiteral("NIVEL1"), documento);
}

int ultimoNivel2(db::Database& banco, const DocumentKey& documento, int nivel1)
{
    // Subgroup numbers restart within each group; ultimoNivel3 likewise restarts within each group
    // and subgroup.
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

LinhaComPreco linhaComPreco(db::Dataset& registro)
{
    const auto numero = [&](const char* campo) {
        return Currency::fromDouble(registro.fieldByName(QLatin1String(campo)).asFloat());
    };
    // Reads by field name, so both the query of kLinhasComPreco and an open item record can be
    // turned into a row; the description is trimmed for the refusal message.
    return {registro.fieldByName(QStringLiteral("TipoItem")).asString(),
            registro.fieldByName(QStringLiteral("Item")).asInteger(),
            registro.fieldByName(QStringLiteral("Nivel2")).asInteger(),
            registro.fieldByName(QStringLiteral("Descr_Prod")).asString().trimmed(),
            numero("Quantidade"),
            numero("PrecoUniBru"),
            numero("ValDesc"),
            numero("PerDesc"),
            numero("PrecoUniLiq"),
            numero("TotalItem")};
}

std::optional<RecusaItem> RecusaDescontoCabecalho(db::Database& banco, const DocumentKey& documento, Currency valDesc,
                                                  Currency perDesc, const std::optional<LinhaComPreco>& aberta)
{
    // Checks run in order: a percentage above 100, then no discount at all (nothing to refuse),
    // then a money discount above the rows' gross, and only then each row.
    if (perDesc > 100) return RecusaItem{QStringLiteral("PerDesc"), QStringLiteral("O Desconto % não pode passar de 100.")};
    if (valDesc <= 0 && perDesc <= 0) return std::nullopt;
    const QList<LinhaComPreco> linhas = linhasComPreco(banco, documento, aberta);
    const Currency bruto = brutoDasLinhas(linhas);
    if (valDesc > bruto)
        return RecusaItem{QStringLiteral("ValDesc"), QStringLiteral("O Desconto R$ não pode passar do valor bruto dos "
                                                                    "itens (%1).")
                                                         .arg(bruto.toString(2))};
    const bool emValor = valDesc > 0 && bruto > 0;
    const Currency percentual = percentualCabecalho(linhas, valDesc, perDesc);
    // The first row whose net would go negative refuses; the field named is the discount that made
    // the percentage, so the user is sent to the discount actually in use.
    for (const LinhaComPreco& l : linhas) {
        const Currency liquido = liquidoComCabecalho(l, percentual);
        if (liquido >= 0) continue;
        const QString nivel = l.nivel2 == 0 ? QStringLiteral("grupo") : QStringLiteral("subgrupo");
        const QString nome =
            l.descricao.isEmpty() ? QString::number(l.item) : QLatin1Char('"') + l.descricao + QLatin1Char('"');
        return RecusaItem{emValor ? QStringLiteral("ValDesc") : QStringLiteral("PerDesc"),
                          QStringLiteral("O desconto do %1 %2 com o %3 da página Geral leva o Preço Un.Líquido do %1 "
                                         "abaixo de zero (%4). Diminua um dos dois descontos.")
                              .arg(nivel, nome, emValor ? QStringLiteral("Desconto R$") : QStringLiteral("Desconto %"),
                                   liquido.toString(2, true))};
    }
    return std::nullopt;
}

TotaisNiveis EspalhaDescontoCabecalho(db::Database& banco, const DocumentKey& documento, Currency valDesc,
                                      Currency perDesc)
{
    // The rows are read and their prices written inside one write transaction, so the percentage
    // comes from the same rows that are updated.
    db::WriteTransaction transacao(banco);
    const QList<LinhaComPreco> linhas = linhasComPreco(banco, documento);
    const Currency percentual = percentualCabecalho(linhas, valDesc, perDesc);
    TotaisNiveis t;
    for (const LinhaComPreco& l : linhas) {
        const Currency liquido = liquidoComCabecalho(l, percentual);
        const Currency total = liquido * l.quantidade;
        (l.nivel2 == 0 ? t.grupos : t.subgrupos) += total;
        // Rows already holding the computed net and total are not written, but they still count in
        // the totals returned.
        if (liquido == l.precoUniLiq && total == l.totalItem) continue;
        banco.exec(QStringLiteral("UPDATE ORCAOFII SET PRECOUNILIQ = ?, TOTALITEM = ?"
                                  " WHERE FILIAL = ? AND TIPO = ? AND NUMORCA = ? AND TIPOITEM = ? AND ITEM = ?"),
                   {liquido.toDouble(), total.toDouble(), documento.filial, documento.tipo, documento.codigo,
                    l.tipoItem, l.item});
    }
    transacao.commit();
    return t;
}

void AcertaPrecosNiveis(db::Database& banco, const DocumentKey& documento)
{
    db::WriteTransaction transacao(banco);
    const QString onde = QStringLiteral(" FROM OrcaOfic WHERE Filial = ? AND Tipo = ? AND Codigo = ?");
    const QVariantList chave{documento.filial, documento.tipo, documento.codigo};
    db::Query cab(banco.folder(), QStringLiteral("SELECT ValDesc, PerDesc, ValorTotal") + onde);
    for (const QVariant& v : chave) cab.addBindValue(v);
    cab.open();
    // A document without a header returns here without writing anything.
    if (cab.isEmpty()) return;
    const TotaisNiveis t = EspalhaDescontoCabecalho(banco, documento, valorNivel(cab, QStringLiteral("ValDesc")),
                                                    valorNivel(cab, QStringLiteral("PerDesc")));
    // ValorTotal is compared before the header query is closed and is written only when the spread
    // changed it.
    const bool mudou = valorNivel(cab, QStringLiteral("ValorTotal")) != t.total();
    cab.close();
    if (mudou)
        banco.exec(QStringLiteral("UPDATE OrcaOfic SET ValorTotal = ? WHERE Filial = ? AND Tipo = ? AND Codigo = ?"),
                   QVariantList{t.total().toDouble()} + chave);
    transacao.commit();
}

}  // namespace plexon::quotes
