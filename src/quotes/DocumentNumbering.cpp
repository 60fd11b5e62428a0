#include "quotes/DocumentNumbering.h"

#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "quotes/SequenceNumbering.h"

#include <limits>

namespace plexon::quotes {

int nextDocumentNumber(db::Database& banco, int filial, const QString& tipo)
{
    return nextDocumentNumber(banco, filial, tipo, std::numeric_limits<int>::max());
}

int nextDocumentNumber(db::Database& banco, int filial, const QString& tipo, int abaixoDe)
{
    db::Query q(banco.folder(), QStringLiteral("SELECT MAX(CODIGO) AS ULTIMO FROM ORCAOFIC"
                                               " WHERE FILIAL = ? AND TIPO = ? AND CODIGO < ?"));
    q.addBindValue(filial);
    q.addBindValue(tipo);
    q.addBindValue(abaixoDe);
    q.open();
    return q.fieldByName(QStringLiteral("ULTIMO")).asInteger() + 1;
}

int postWithNewNumber(db::Table& header)
{
    const int filial = header.fieldByName(QStringLiteral("Filial")).asInteger();
    const QString tipo = header.fieldByName(QStringLiteral("Tipo")).asString();
    return postWithNextFree(header, QStringLiteral("Codigo"),
                            [&] { return nextDocumentNumber(header.database(), filial, tipo); });
}

}  // namespace plexon::quotes
