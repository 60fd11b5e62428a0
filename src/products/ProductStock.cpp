/*
 * Reads product codes and stock figures from the company's database with bound queries.
 * ProximoCodigoProduto chooses, by installation, an upper limit or another folder for maiorCodigo.
 * SaldoParaInativacao starts from the previous month's closing physical stock and applies the
 * current month's invoice items. EmpenhoOrdensServico sums the parts held by open service orders.
 */
#include "products/ProductStock.h"

#include "data/SaldoFisicoMes.h"
#include "foundation/CopiaEntrePastas.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"

#include <QDate>

namespace plexon::products {

namespace {

constexpr int kLimiteCodigo114 = 20001;
constexpr int kLimiteCodigo51 = 4014510;
constexpr int kParametroNeutro = 50;
const QString kPastaCodigos123 = QStringLiteral("Brixel\\Varno00");

int maiorCodigo(const QString& pasta, int filial, std::optional<int> abaixoDe)
{
    QString sql = QStringLiteral("SELECT MAX(Cod_Reduz) FROM Estproma WHERE Filial = ?");
    if (abaixoDe) sql += QStringLiteral(" AND Cod_Reduz < ?");
    db::Query q(pasta, sql);
    q.addBindValue(filial);
    if (abaixoDe) q.addBindValue(*abaixoDe);
    q.open();
    // Both an empty result and a NULL maximum (a branch with no products) give 0, so the first
    // code proposed is 1.
    return q.isEmpty() ? 0 : q.field(0).value().toInt();
}

}  // namespace

std::optional<int> ProximoCodigoProduto(int filial, int instalacao)
{
    switch (instalacao) {
    case 114:
        // Codes at or above the limit are ignored: if the highest code below 20001 is 20000, the
        // proposal is 20001.
        return maiorCodigo(db::aliases::kBrixel, filial, kLimiteCodigo114) + 1;
    case 51:
        return maiorCodigo(db::aliases::kBrixel, filial, kLimiteCodigo51) + 1;
    case 123: {
        const std::optional<QString> irma = foundation::PastaSobUnidade(kPastaCodigos123);
        // When no database is found in the sister folder, no code is proposed.
        if (!irma) return std::nullopt;
        return maiorCodigo(*irma, filial, std::nullopt) + 1;
    }
    default:
        return maiorCodigo(db::aliases::kBrixel, filial, std::nullopt) + 1;
    }
}

QString MesAnterior(const QString& anoMes)
{
    // Day 1 keeps the date valid for any month: 202401 becomes 2024-01-01, and one month back
    // gives 202312.
    const QDate primeiro(anoMes.left(4).toInt(), anoMes.mid(4, 2).toInt(), 1);
    return primeiro.addMonths(-1).toString(QStringLiteral("yyyyMM"));
}

SaldoInativacao SaldoParaInativacao(int filial, const QString& anoMes, int codigo)
{
    SaldoInativacao r;
    // Starts from the closing balance of the month before anoMes.
    r.saldo = data::SaldoFisicoMes(db::aliases::kBrixel, filial, MesAnterior(anoMes), codigo, QString(), 0);
    db::Query itens(db::aliases::kBrixel,
                    QStringLiteral("SELECT Parametro, QUANTIDADE FROM Notai WHERE Filial = ? AND ANO_MES = ? "
                                   "AND Cod_Reduz = ?"));
    itens.addBindValue(filial);
    itens.addBindValue(anoMes);
    itens.addBindValue(codigo);
    itens.open();
    for (itens.first(); !itens.eof(); itens.next()) {
        // Set by any item row, including one with parameter 50 that leaves the balance unchanged.
        r.movimentado = true;
        const int parametro = itens.field(0).value().toInt();
        const core::Currency quantidade = core::Currency::fromDouble(itens.field(1).value().toDouble());
        // A closing balance of 10, an item with parameter 20 and quantity 3, and one with
        // parameter 60 and quantity 5 give 8.
        if (parametro < kParametroNeutro) r.saldo = r.saldo + quantidade;
        if (parametro > kParametroNeutro) r.saldo = r.saldo - quantidade;
    }
    return r;
}

core::Currency EmpenhoOrdensServico(int filial, int codigo)
{
    // Counts only part items of service-order budgets numbered below 999999 whose header has no
    // situation or a situation other than B or F.
    db::Query q(db::aliases::kBrixel,
                QStringLiteral("SELECT SUM(i.Quantidade) FROM OrcaOfii i JOIN OrcaOfic c ON c.Filial = i.Filial "
                               "AND c.Tipo = i.Tipo AND c.Codigo = i.NumOrca WHERE i.Filial = ? AND i.Cod_Reduz = ? "
                               "AND i.TipoItem = 'Peca' AND i.Tipo = 'Osv' AND i.NumOrca < 999999 "
                               "AND (c.Situacao IS NULL OR c.Situacao = '' OR c.Situacao NOT IN ('B', 'F'))"));
    q.addBindValue(filial);
    q.addBindValue(codigo);
    q.open();
    // SUM over no matching rows yields NULL, which converts to zero here.
    return q.isEmpty() ? core::Currency() : core::Currency::fromDouble(q.field(0).value().toDouble());
}

}  // namespace plexon::products
