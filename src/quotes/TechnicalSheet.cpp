/*
 * Expands a product's technical sheet into document item rows and removes them again. Each sheet
 * component becomes an `ORCAOFII` row under the group's level one, numbered with the next level
 * twos. Its quantity is the component's quantity scaled by the group's, and its price is `LISTA2`.
 * On service orders each generated row is reserved in stock. Removal releases those reservations
 * before deleting the rows.
 */
#include "quotes/TechnicalSheet.h"

#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/db/WriteTransaction.h"
#include "quotes/ItemPricing.h"
#include "quotes/LevelEditorTables.h"
#include "quotes/LevelTree.h"
#include "quotes/StockReservation.h"

namespace plexon::quotes {

using core::Currency;

namespace {

const QString kPecaFicha = QStringLiteral("Peca");
const QString kRecuo = QStringLiteral("   ");

// Shared WHERE tail that picks exactly the rows a sheet expansion generated for one level-one
// group and item kind, by their origin.
const QString kGerados = QStringLiteral(
    " FROM ORCAOFII WHERE FILIAL = ? AND TIPO = ? AND NUMORCA = ? AND NIVEL1 = ? AND TIPOITEM = ? AND ORIGEM = ?");

// A sheet's variant as stored: empty and NULL are the same plain sheet.
const QString kFicha =
    QStringLiteral("SELECT COUNT(*) FROM FICHATEC WHERE FILIAL = ? AND COD_REDUZ = ? AND COALESCE(COMPLFICHA, '') = ?");

// Components come ordered by their product's level two, then by their order in the sheet.
const QString kComponentesFicha = QStringLiteral(
    "SELECT F.COMPONENTE, F.QUANTIDADE, P.NOME1, P.UNID_PAD, P.REFERENCIA, P.LISTA2"
    "  FROM FICHATIT F"
    "  JOIN ESTPROMA P ON (P.FILIAL = F.FILIAL AND P.COD_REDUZ = F.COMPONENTE)"
    " WHERE F.FILIAL = ? AND F.COD_REDUZ = ? AND COALESCE(F.COMPLFICHA, '') = ?"
    " ORDER BY P.NIVEL2, F.ORDCOMP");

const QString kInsereLinha = QStringLiteral(
    "INSERT INTO ORCAOFII (FILIAL, TIPO, NUMORCA, ITEM, NIVEL1, NIVEL2, NIVEL3, TIPOITEM, COD_REDUZ, REFERENCIA,"
    " UNID_PAD, PRECOUNIBRU, PRECOUNILIQ, QUANTIDADE, TOTALITEM, DESCR_PROD, ORIGEM, TIPOCOBRANCA)"
    " VALUES (?, ?, ?, ?, ?, ?, 0, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");

Currency numeroFicha(db::Query& q, const QString& campo)
{
    return Currency::fromDouble(q.fieldByName(campo).asFloat());
}

}  // namespace

bool temFichaTecnica(db::Database& banco, int filial, int codReduz, const QString& complFicha)
{
    registerLevelEditorTables();
    banco.ensureTablesOf(kFicha);
    db::Query q(banco.folder(), kFicha);
    q.addBindValue(filial);
    q.addBindValue(codReduz);
    // Trimmed, so a variant of only spaces matches the stored plain sheet.
    q.addBindValue(complFicha.trimmed());
    q.open();
    return q.field(0).asInteger() > 0;
}

QString recusaPorFicha(db::Database& banco, int instalacao, const QString& modoItem, int filial, int codReduz,
                       const QString& complFicha)
{
    // Only that installation checks: a new group needs a sheet, a new subgroup must have none; an
    // empty result means accepted.
    if (instalacao != kInstalacaoExigeFicha) return {};
    if (modoItem == kModoNovoGrupo && !temFichaTecnica(banco, filial, codReduz, complFicha)) return kGrupoSemFicha;
    if (modoItem == kModoNovoSubgrupo && temFichaTecnica(banco, filial, codReduz, complFicha)) return kSubgrupoComFicha;
    return {};
}

int ExpandeFichaTecnica(db::Database& banco, const DocumentKey& documento, const GrupoFicha& grupo, bool alterando)
{
    registerLevelEditorTables();
    db::WriteTransaction transacao(banco);
    // When changing a group, its earlier generated rows go first, in the same transaction as the
    // new rows.
    if (alterando) RemoveLinhasFicha(banco, documento, grupo.nivel1, grupo.tipoItem);
    if (!temFichaTecnica(banco, documento.filial, grupo.codReduz, grupo.complFicha)) {
        transacao.commit();
        return 0;
    }
    int nivel2 = ultimoNivel2(banco, documento, grupo.nivel1);
    banco.ensureTablesOf(kComponentesFicha);
    db::Query componentes(banco.folder(), kComponentesFicha);
    componentes.addBindValue(documento.filial);
    componentes.addBindValue(grupo.codReduz);
    componentes.addBindValue(grupo.complFicha.trimmed());
    componentes.open();
    // Only service orders reserve stock; other document types get rows without touching
    // `QTD_EMP1`.
    const bool reserva = documento.tipo == kTipoOrdemServico;
    int gerados = 0;
    for (componentes.first(); !componentes.eof(); componentes.next()) {
        const int produto = componentes.fieldByName(QStringLiteral("COMPONENTE")).asInteger();
        const Currency preco = numeroFicha(componentes, QStringLiteral("LISTA2"));
        // Example: 2 per unit in a group of 3 gives a row of 6, priced by `CalculaPrecoLiq` with
        // both middle arguments 0.
        const Currency quantidade = numeroFicha(componentes, QStringLiteral("QUANTIDADE")) * grupo.quantidade;
        const PrecoItem p = CalculaPrecoLiq(preco, 0, 0, quantidade);
        // Each row takes the next item number and next level two, with level three 0 and the name
        // indented by three spaces and cut to 60 characters.
        banco.exec(kInsereLinha,
                   {documento.filial, documento.tipo, documento.codigo, ProximoItem(banco, documento), grupo.nivel1,
                    ++nivel2, kPecaFicha, produto, componentes.fieldByName(QStringLiteral("REFERENCIA")).value(),
                    componentes.fieldByName(QStringLiteral("UNID_PAD")).value(), preco.toDouble(),
                    p.precoUniLiq.toDouble(), quantidade.toDouble(), p.totalItem.toDouble(),
                    (kRecuo + componentes.fieldByName(QStringLiteral("NOME1")).asString()).left(60), kOrigemFicha,
                    QStringLiteral("COBRADO")});
        if (reserva) reservaEstoque(banco, documento.filial, produto, quantidade);
        ++gerados;
    }
    transacao.commit();
    return gerados;
}

int RemoveLinhasFicha(db::Database& banco, const DocumentKey& documento, int nivel1, const QString& tipoItem)
{
    const QVariantList chave{documento.filial, documento.tipo, documento.codigo, nivel1, tipoItem, kOrigemFicha};
    db::WriteTransaction transacao(banco);
    banco.ensureTablesOf(QStringLiteral("SELECT 1") + kGerados);
    // Only parts rows of a service order were reserved when generated, so only they are released,
    // before the delete removes the quantities needed.
    if (documento.tipo == kTipoOrdemServico && tipoItem == kPecaFicha) {
        db::Query linhas(banco.folder(), QStringLiteral("SELECT COD_REDUZ, QUANTIDADE") + kGerados);
        for (const QVariant& v : chave) linhas.addBindValue(v);
        linhas.open();
        for (linhas.first(); !linhas.eof(); linhas.next())
            liberaEstoque(banco, documento.filial, linhas.fieldByName(QStringLiteral("COD_REDUZ")).asInteger(),
                          numeroFicha(linhas, QStringLiteral("QUANTIDADE")));
    }
    const int removidos = banco.exec(QStringLiteral("DELETE") + kGerados, chave);
    transacao.commit();
    return removidos;
}

}  // namespace plexon::quotes
