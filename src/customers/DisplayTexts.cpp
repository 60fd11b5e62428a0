/*
 * Builds the texts shown beside register fields: a formatted CPF/CNPJ and the day list of a
 * payment term.
 */
#include "customers/DisplayTexts.h"

#include "core/Text.h"

#include <QStringList>

namespace plexon::customers {

QString CgcFormatado(const QString& cgc)
{
    return cgc.size() == 14 || cgc.size() == 11 ? core::CnpjCpfFormatado(cgc) : QString();
}

QString DiasDoPrazo(const QVariantList& dias)
{
    QStringList partes;
    // Each day is rounded, so 30.0 gives "30" and 29.6 gives "30"; an empty list gives an empty
    // text.
    for (const QVariant& d : dias) partes << QString::number(qRound64(d.toDouble()));
    return partes.join(QLatin1Char('/'));
}

}  // namespace plexon::customers
