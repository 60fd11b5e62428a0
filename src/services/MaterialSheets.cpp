/*
 * Writes material sheets and their items. A new sheet is numbered inside a write transaction and
 * held as a provisional row of fichasEmInclusao until it is saved or cancelled. A provisional
 * sheet whose workstation is gone is swept, with its items, before the next number is read.
 * Deleting, restoring, cloning and repricing each run their statements in one WriteTransaction of
 * their own, through helpers that bind values in list order.
 */
#include "services/MaterialSheets.h"

#include "core/Arredonda.h"
#include "platform/db/ProvisionalRows.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/db/WriteTransaction.h"
#include "platform/os/Clock.h"

#include <memory>

namespace plexon::services {

namespace {

using core::Currency;

// Binds the values positionally in list order and opens the query; the caller owns the returned
// query.
std::unique_ptr<db::Query> openSheetQuery(const QString& banco, const QString& sql, const QVariantList& valores)
{
    auto q = std::make_unique<db::Query>(banco, sql);
    for (const QVariant& v : valores) q->addBindValue(v);
    q->open();
    return q;
}

// Returns what execSql returns; no caller in this file uses the value.
int runSheetStatement(const QString& banco, const QString& sql, const QVariantList& valores)
{
    db::Query q(banco, sql);
    for (const QVariant& v : valores) q.addBindValue(v);
    return q.execSql();
}

// Reads a numeric column as float and converts it to Currency, so later arithmetic is not done on
// doubles.
Currency sheetNumber(db::Query& q, const char* campo)
{
    return Currency::fromDouble(q.fieldByName(QLatin1String(campo)).asFloat());
}

bool sheetExists(const QString& banco, int filial, int codigo)
{
    return !openSheetQuery(banco, QStringLiteral("SELECT Codigo FROM FichaMateriais WHERE Filial = ? AND Codigo = ?"),
                           {filial, codigo})
                ->isEmpty();
}

}  // namespace

// Describes provisional sheets: rows of FichaMateriais keyed by Filial and Codigo, with a callback
// that deletes a swept sheet's items. Built once, on the first call.
const db::ProvisionalRows& fichasEmInclusao()
{
    static const db::ProvisionalRows linhas{
        QStringLiteral("FichaMateriais"),
        {QStringLiteral("Filial"), QStringLiteral("Codigo")},
        [](db::Database& banco, const QVariantList& chave) {
            banco.exec(QStringLiteral("DELETE FROM FichaMatItens WHERE Filial = ? AND Cod_Ficha = ?"), chave);
        },
        {}};
    return linhas;
}

namespace {
// Swept before a list of their table is read (db/ProvisionalRows).
[[maybe_unused]] const bool kFichasEmInclusaoKind = db::registerProvisionalKind(&fichasEmInclusao);
}  // namespace

// Balance is initial plus complement minus returned, in Currency; for example 10 + 2.5 - 3 = 9.5.
Currency CalculaSaldoItem(double inicial, double complemento, double retorno)
{
    return (Currency::fromDouble(inicial) + Currency::fromDouble(complemento)) - Currency::fromDouble(retorno);
}

int postNewSheet(db::Table& fichas)
{
    // The sweep, the read of the last code, the post and the provisional mark all happen in this
    // one transaction.
    db::WriteTransaction unidade(fichas.database());
    const int filial = fichas.value(QStringLiteral("Filial")).toInt();
    // A new sheet a workstation left when it died goes first: its number is free again.
    db::sweepAbandoned(fichas.database(), fichasEmInclusao(), QStringLiteral("Filial = ?"), {filial});
    const auto ultimo = openSheetQuery(fichas.database().folder(),
                                       QStringLiteral("SELECT MAX(CODIGO) AS ULTIMO FROM FICHAMATERIAIS WHERE FILIAL = ?"),
                                       {filial});
    // The new code is the branch's highest code plus one, for example 41 after 40. It is read
    // after the sweep, so the code of a swept sheet can be taken again.
    const int codigo = ultimo->field(0).asInteger() + 1;
    fichas.setValue(QStringLiteral("Codigo"), codigo);
    fichas.post();
    // Marked and held under its record lock from before the commit until its Gravar or Cancelar.
    fichas.holdProvisional(fichasEmInclusao());
    unidade.commit();
    return codigo;
}

void deleteSheet(const QString& banco, int filial, int codigo)
{
    // Items go first, then the sheet, then its provisional mark, all committed together, so a
    // sheet that was never saved is unmarked with it.
    db::WriteTransaction unidade(banco);
    runSheetStatement(banco, QStringLiteral("DELETE FROM FichaMatItens WHERE Filial = ? AND Cod_Ficha = ?"),
                      {filial, codigo});
    runSheetStatement(banco, QStringLiteral("DELETE FROM FichaMateriais WHERE Filial = ? AND Codigo = ?"),
                      {filial, codigo});
    db::unmarkProvisional(unidade.database(), fichasEmInclusao(), {filial, codigo});
    unidade.commit();
}

// Captures each item's quantities and price as Currency, ordered by item, for restoreItems to
// write back later.
QList<ItemSnapshot> snapshotItems(const QString& banco, int filial, int codigo)
{
    const auto q = openSheetQuery(banco,
                                  QStringLiteral("SELECT Item, Cod_Reduz, Qtd_Inicial, Qtd_Compl, Qtd_Retorno, Qtd_Saldo, Vlr_Unitario"
                                                 " FROM FichaMatItens WHERE Filial = ? AND Cod_Ficha = ? ORDER BY Item"),
                                  {filial, codigo});
    QList<ItemSnapshot> itens;
    for (q->first(); !q->eof(); q->next())
        itens << ItemSnapshot{q->fieldByName(QStringLiteral("Item")).asInteger(),
                              q->fieldByName(QStringLiteral("Cod_Reduz")).asInteger(), sheetNumber(*q, "Qtd_Inicial"),
                              sheetNumber(*q, "Qtd_Compl"), sheetNumber(*q, "Qtd_Retorno"), sheetNumber(*q, "Qtd_Saldo"),
                              sheetNumber(*q, "Vlr_Unitario")};
    return itens;
}

void restoreItems(const QString& banco, int filial, int codigo, const QList<ItemSnapshot>& snapshot)
{
    db::WriteTransaction unidade(banco);
    // Each row is matched by item and by product code as well. An item whose product changed since
    // the snapshot is left alone, items added since are not touched, and deleted items are not
    // recreated.
    for (const ItemSnapshot& s : snapshot)
        runSheetStatement(banco,
                          QStringLiteral("UPDATE FichaMatItens SET Qtd_Inicial = ?, Qtd_Compl = ?, Qtd_Retorno = ?,"
                                         " Qtd_Saldo = ?, Vlr_Unitario = ? WHERE Filial = ? AND Cod_Ficha = ? AND Item = ?"
                                         " AND Cod_Reduz = ?"),
                          {s.inicial.toDouble(), s.complemento.toDouble(), s.retorno.toDouble(), s.saldo.toDouble(),
                           s.unitario.toDouble(), filial, codigo, s.item, s.codReduz});
    unidade.commit();
}

// Returns the lowest other item of the sheet with the same product, or nullopt. For example, items
// 2 and 5 with product 7 and exceptItem 2 give 5.
std::optional<int> itemWithProduct(const QString& banco, int filial, int codigo, int codReduz, int exceptItem)
{
    const auto q = openSheetQuery(banco,
                                  QStringLiteral("SELECT Item FROM FichaMatItens WHERE Filial = ? AND Cod_Ficha = ?"
                                                 " AND Cod_Reduz = ? AND Item <> ? ORDER BY Item"),
                                  {filial, codigo, codReduz, exceptItem});
    if (q->isEmpty()) return std::nullopt;
    return q->field(0).asInteger();
}

int cloneSheet(const QString& banco, int filial, int codigo, int filialDestino)
{
    db::WriteTransaction unidade(banco);
    const auto origem = openSheetQuery(
        banco, QStringLiteral("SELECT Descricao, Cod_Clifor FROM FichaMateriais WHERE Filial = ? AND Codigo = ?"),
        {filial, codigo});
    // A missing source returns 0 before any write, and the transaction is not committed.
    if (origem->isEmpty()) return 0;
    // The number follows the last sheet of the table in key order (of whatever branch); one
    // the destination branch already has moves on to its next free number.
    const auto ultima = openSheetQuery(
        banco, QStringLiteral("SELECT Codigo FROM FichaMateriais ORDER BY Filial DESC, Codigo DESC"), {});
    // The source exists, so this query has at least one row. For example, a last row of branch 3
    // code 40 starts at 41, and 42 is taken if the destination already has 41.
    int numero = ultima->field(0).asInteger() + 1;
    while (sheetExists(banco, filialDestino, numero)) ++numero;

    // The copy keeps only the description and customer, and is dated today.
    runSheetStatement(banco,
                      QStringLiteral("INSERT INTO FichaMateriais (Filial, Codigo, Descricao, Cod_Clifor, Data)"
                                     " VALUES (?, ?, ?, ?, ?)"),
                      {filialDestino, numero, origem->fieldByName(QStringLiteral("Descricao")).value(),
                       origem->fieldByName(QStringLiteral("Cod_Clifor")).value(), os::Clock::today()});
    const auto itens = openSheetQuery(
        banco,
        QStringLiteral("SELECT I.*, P.LISTA1 FROM FichaMatItens I LEFT JOIN Estproma P"
                       " ON P.Filial = I.Filial AND P.Cod_Reduz = I.Cod_Reduz"
                       " WHERE I.Filial = ? AND I.Cod_Ficha = ? ORDER BY I.Item"),
        {filial, codigo});
    for (itens->first(); !itens->eof(); itens->next()) {
        const auto campo = [&](const char* nome) { return itens->fieldByName(QLatin1String(nome)).value(); };
        // Copies number, product, description, unit and quantities; columns not listed here, such
        // as Qtd_Separada and Faturado, are not copied.
        runSheetStatement(banco,
                          QStringLiteral("INSERT INTO FichaMatItens (Filial, Cod_Ficha, Item, Cod_Reduz, Descricao, Unidade,"
                                         " Qtd_Inicial, Qtd_Compl, Qtd_Retorno, Qtd_Saldo, Vlr_Unitario)"
                                         " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                          {filialDestino, numero, campo("Item"), campo("Cod_Reduz"), campo("Descricao"), campo("Unidade"),
                           campo("Qtd_Inicial"), campo("Qtd_Compl"), campo("Qtd_Retorno"), campo("Qtd_Saldo"),
                           sheetNumber(*itens, "LISTA1").toDouble()});
    }
    unidade.commit();
    return numero;
}

// The change is the percentage of the price, rounded to two places, then added or subtracted. For
// example, 20.00 at 15% gives 3.00, so 23.00 when raising and 17.00 when lowering.
Currency repricedValue(Currency preco, double percentual, bool aumentar)
{
    const Currency delta = core::Arredonda(preco * Currency::fromDouble(percentual) / Currency(100), 2);
    return aumentar ? preco + delta : preco - delta;
}

// Every item of the sheet is repriced from its stored price within one transaction; the update
// runs once per row of the reading query.
void repriceSheet(const QString& banco, int filial, int codigo, double percentual, bool aumentar)
{
    db::WriteTransaction unidade(banco);
    const auto itens = openSheetQuery(
        banco, QStringLiteral("SELECT Item, Vlr_Unitario FROM FichaMatItens WHERE Filial = ? AND Cod_Ficha = ? ORDER BY Item"),
        {filial, codigo});
    for (itens->first(); !itens->eof(); itens->next())
        runSheetStatement(banco,
                          QStringLiteral("UPDATE FichaMatItens SET Vlr_Unitario = ?"
                                         " WHERE Filial = ? AND Cod_Ficha = ? AND Item = ?"),
                          {repricedValue(sheetNumber(*itens, "Vlr_Unitario"), percentual, aumentar).toDouble(), filial,
                           codigo, itens->fieldByName(QStringLiteral("Item")).value()});
    unidade.commit();
}

}  // namespace plexon::services
