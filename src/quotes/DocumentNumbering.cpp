#include "quotes/DocumentNumbering.h"

#include "platform/db/Errors.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/db/WriteTransaction.h"

namespace plexon::quotes {

int nextDocumentNumber(db::Database& banco, int filial, const QString& tipo, int limite)
{
    db::Query q(banco.folder(), QStringLiteral("SELECT MAX(CODIGO) AS ULTIMO FROM ORCAOFIC"
                                               " WHERE FILIAL = ? AND TIPO = ?") +
                                    (limite > 0 ? QStringLiteral(" AND CODIGO < ?") : QString()));
    q.addBindValue(filial);
    q.addBindValue(tipo);
    if (limite > 0) q.addBindValue(limite);
    q.open();
    return q.fieldByName(QStringLiteral("ULTIMO")).asInteger() + 1;
}

int postWithNewNumber(db::Table& header, int limite)
{
    const int filial = header.fieldByName(QStringLiteral("Filial")).asInteger();
    const QString tipo = header.fieldByName(QStringLiteral("Tipo")).asString();
    int numero = 0;
    for (int tentativa = 1;; ++tentativa) {
        // The write lock is taken before the highest number is read, so two workstations
        // cannot read the same one; the retry covers writers that number otherwise.
        db::WriteTransaction transacao(header.database());
        if (tentativa == 1) numero = nextDocumentNumber(header.database(), filial, tipo, limite);
        header.setValue(QStringLiteral("Codigo"), numero);
        try {
            header.post();
            transacao.commit();
            return numero;
        } catch (const db::DbError& e) {
            if (!e.isKeyViolation() || tentativa >= kMaxNumberingAttempts) throw;
            ++numero;
        }
    }
}

}  // namespace plexon::quotes
