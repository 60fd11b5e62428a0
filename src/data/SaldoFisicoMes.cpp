/*
 * Sums the month's physical balance of a product from `SLDPR` with a query whose filters grow with
 * the arguments. The table overload takes the folder from the table and the branch from the
 * current context.
 */
#include "data/SaldoFisicoMes.h"

#include "core/Contexto.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"

namespace plexon::data {

core::Currency SaldoFisicoMes(const QString& databaseName, int filial, const QString& anoMes, int codReduz,
                              const QString& tamanho, int codDeposito)
{
    // Selects exactly the rows of the restriction, so a size or deposit filter never depends
    // on where rows of other sizes or deposits fall in key order.
    db::Query q(databaseName, QStringLiteral("SELECT Fisico FROM SLDPR WHERE Filial = :Filial AND Ano_Mes = :AnoMes"
                                             " AND Cod_Reduz = :CodReduz"));
    q.bindValue(QStringLiteral("Filial"), filial);
    q.bindValue(QStringLiteral("AnoMes"), anoMes);
    q.bindValue(QStringLiteral("CodReduz"), codReduz);
    // An empty size adds no filter, so every size is summed; deposit 0 likewise sums every
    // deposit.
    if (!tamanho.isEmpty()) {
        q.addSql(QStringLiteral(" AND Tamanho = :Tamanho"));
        q.bindValue(QStringLiteral("Tamanho"), tamanho);
    }
    if (codDeposito != 0) {
        q.addSql(QStringLiteral(" AND Cod_Deposi = :CodDeposito"));
        q.bindValue(QStringLiteral("CodDeposito"), codDeposito);
    }
    q.open();
    core::Currency soma;
    for (; !q.eof(); q.next()) {
        const QVariant fisico = q.value(QStringLiteral("Fisico"));
        // Null balances are skipped rather than counted.
        if (!fisico.isNull()) soma += core::Currency::fromDouble(fisico.toDouble());
    }
    q.close();
    return soma;
}

core::Currency SaldoFisicoMes(const db::Table& Saldos, const QString& AnoMes, int CodReduz, const QString& Tamanho,
                              int CodDeposito)
{
    // Only the folder name of `Saldos` is used; its current record and position play no part.
    return SaldoFisicoMes(Saldos.databaseName(), core::contexto().FilialAtual, AnoMes, CodReduz, Tamanho, CodDeposito);
}

}  // namespace plexon::data
