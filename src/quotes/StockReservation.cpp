/*
 * Keeps a product's reserved quantity through relative SQL updates of `QTD_EMP1`, a NULL counting
 * as 0. A release is a reservation of the negated quantity. The conditional reservation puts the
 * free-balance test into the update's own WHERE clause and reads the balance only to report a
 * shortfall.
 */
#include "quotes/StockReservation.h"

#include "platform/db/Database.h"
#include "platform/db/Query.h"

namespace plexon::quotes {

using core::Currency;

namespace {

const QString kReserva =
    QStringLiteral("UPDATE ESTPROMA SET QTD_EMP1 = COALESCE(QTD_EMP1, 0) + ? WHERE FILIAL = ? AND COD_REDUZ = ?");
const QString kReservaComSaldo = QStringLiteral(
    "UPDATE ESTPROMA SET QTD_EMP1 = COALESCE(QTD_EMP1, 0) + ?"
    " WHERE FILIAL = ? AND COD_REDUZ = ? AND COALESCE(QTD_FIS, 0) - COALESCE(QTD_EMP1, 0) >= ? - 0.00005");
const QString kSaldo = QStringLiteral(
    "SELECT COALESCE(QTD_FIS, 0) AS FISICO, COALESCE(QTD_EMP1, 0) AS EMPENHADO FROM ESTPROMA"
    " WHERE FILIAL = ? AND COD_REDUZ = ?");

}  // namespace

bool reservaEstoque(db::Database& banco, int filial, int codReduz, Currency quantidade)
{
    banco.ensureTablesOf(kReserva);
    // The row count of the update tells whether the product row exists.
    return banco.exec(kReserva, {quantidade.toDouble(), filial, codReduz}) > 0;
}

bool liberaEstoque(db::Database& banco, int filial, int codReduz, Currency quantidade)
{
    return reservaEstoque(banco, filial, codReduz, -quantidade);
}

std::optional<Currency> saldoLivre(db::Database& banco, int filial, int codReduz)
{
    db::Query q(banco.folder(), kSaldo);
    q.addBindValue(filial);
    q.addBindValue(codReduz);
    q.open();
    if (q.eof()) return std::nullopt;
    return Currency::fromDouble(q.fieldByName(QStringLiteral("FISICO")).asFloat()) -
           Currency::fromDouble(q.fieldByName(QStringLiteral("EMPENHADO")).asFloat());
}

std::optional<Currency> reservaSeHouverSaldo(db::Database& banco, int filial, int codReduz, Currency quantidade)
{
    // Quantities are stored as binary floats: the comparison allows half a ten-thousandth.
    const double q = quantidade.toDouble();
    banco.ensureTablesOf(kReservaComSaldo);
    // Up to three tries: a failed update while the re-read balance covers the quantity means the
    // balance changed between the two statements. Example: 3 asked with 2 free returns 2 at once.
    // After three such tries the balance read then is returned.
    for (int tentativa = 0; tentativa < 3; ++tentativa) {
        if (banco.exec(kReservaComSaldo, {q, filial, codReduz, q}) > 0) return std::nullopt;
        const std::optional<Currency> livre = saldoLivre(banco, filial, codReduz);
        if (!livre) return std::nullopt;  // the product is gone: the reservation is skipped
        if (*livre < quantidade) return livre;
        // Another workstation released units between the update and the read: try again.
    }
    return saldoLivre(banco, filial, codReduz);
}

}  // namespace plexon::quotes
