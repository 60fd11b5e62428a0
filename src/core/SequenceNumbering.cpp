/*
 * Posts a row inside a write transaction with a number in one field. The first number comes from a
 * callback, and each key violation retries with the next number in a fresh transaction.
 * postWithNextSequence supplies that callback as a MAX query over the row's own table, filtered to
 * its group.
 */
#include "core/SequenceNumbering.h"

#include "platform/db/Errors.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/db/WriteTransaction.h"

namespace plexon::core {

int postWithNextFree(db::Table& linha, const QString& campo, const std::function<int()>& primeiro,
                     const db::ProvisionalRows* provisorias)
{
    int numero = 0;
    // Example: primeiro gives 8; a key violation tries 9, then 10, and so on, for up to
    // kMaxNumberingAttempts tries before the error is rethrown.
    for (int tentativa = 1;; ++tentativa) {
        // The write lock is taken before the highest number is read, so two workstations
        // cannot read the same one; the retry covers writers that number otherwise.
        db::WriteTransaction transacao(linha.database());
        // Called only on the first try, so later tries count up from its number instead of reading
        // the highest number again.
        if (tentativa == 1) numero = primeiro();
        linha.setValue(campo, numero);
        try {
            linha.post();
            if (provisorias) linha.holdProvisional(*provisorias);
            transacao.commit();
            return numero;
        } catch (const db::DbError& e) {
            if (!e.isKeyViolation() || tentativa >= kMaxNumberingAttempts) throw;
            // Only a key violation gets here, since any other error was rethrown above.
            ++numero;
        }
    }
}

int postWithNextSequence(db::Table& linha, const QString& campo, const QString& filtro, const QVariantList& valores,
                         const db::ProvisionalRows* provisorias)
{
    return postWithNextFree(linha, campo, [&] {
        QString sql = QStringLiteral("SELECT MAX(%1) AS ULTIMO FROM %2").arg(campo, linha.tableName());
        if (!filtro.isEmpty()) sql += QStringLiteral(" WHERE ") + filtro;
        db::Query q(linha.database().folder(), sql);
        // Bound in order to the ? marks of filtro.
        for (const QVariant& v : valores) q.addBindValue(v);
        q.open();
        return q.fieldByName(QStringLiteral("ULTIMO")).asInteger() + 1;
    }, provisorias);
}

}  // namespace plexon::core
