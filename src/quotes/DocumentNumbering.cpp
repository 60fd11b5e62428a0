/*
 * Computes the next document number from the stored headers in OrcaOfic, either per branch and
 * type or over the whole branch. It hands that computation to core::postWithNextFree, which posts
 * the header under the number.
 */
#include "quotes/DocumentNumbering.h"

#include "core/SequenceNumbering.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"

namespace plexon::quotes {

int nextDocumentNumber(db::Database& banco, int filial, const QString& tipo, int limite)
{
    // With a limit, only numbers below it count. Stored numbers 41 and 100000000 under a limit of
    // 100000000 give 42; with no limit they give 100000001.
    db::Query q(banco.folder(), QStringLiteral("SELECT MAX(CODIGO) AS ULTIMO FROM ORCAOFIC"
                                               " WHERE FILIAL = ? AND TIPO = ?") +
                                    (limite > 0 ? QStringLiteral(" AND CODIGO < ?") : QString()));
    q.addBindValue(filial);
    q.addBindValue(tipo);
    if (limite > 0) q.addBindValue(limite);
    q.open();
    return q.fieldByName(QStringLiteral("ULTIMO")).asInteger() + 1;
}

int postWithNewNumber(db::Table& header, int limite, const db::ProvisionalRows* provisorias)
{
    const int filial = header.fieldByName(QStringLiteral("Filial")).asInteger();
    const QString tipo = header.fieldByName(QStringLiteral("Tipo")).asString();
    // Filial and Tipo are fixed from the header once; the number itself is computed again from the
    // stored headers each time postWithNextFree calls the lambda.
    return core::postWithNextFree(header, QStringLiteral("Codigo"),
                                  [&] { return nextDocumentNumber(header.database(), filial, tipo, limite); }, provisorias);
}

int nextBranchDocumentNumber(db::Database& banco, int filial)
{
    db::Query q(banco.folder(), QStringLiteral("SELECT MAX(CODIGO) AS ULTIMO FROM ORCAOFIC WHERE FILIAL = ?"));
    q.addBindValue(filial);
    q.open();
    return q.fieldByName(QStringLiteral("ULTIMO")).asInteger() + 1;
}

int postWithNewBranchNumber(db::Table& header, const db::ProvisionalRows* provisorias)
{
    const int filial = header.fieldByName(QStringLiteral("Filial")).asInteger();
    return core::postWithNextFree(header, QStringLiteral("Codigo"),
                                  [&] { return nextBranchDocumentNumber(header.database(), filial); }, provisorias);
}

}  // namespace plexon::quotes
