#include "customers/DisplayTexts.h"

#include <QStringList>

namespace plexon::customers {

QString CgcFormatado(const QString& cgc)
{
    if (cgc.size() == 14)
        return QStringLiteral("%1.%2.%3/%4-%5")
            .arg(cgc.left(2), cgc.mid(2, 3), cgc.mid(5, 3), cgc.mid(8, 4), cgc.mid(12, 2));
    if (cgc.size() == 11)
        return QStringLiteral("%1.%2.%3-%4").arg(cgc.left(3), cgc.mid(3, 3), cgc.mid(6, 3), cgc.mid(9, 2));
    return {};
}

QString DiasDoPrazo(const QVariantList& dias)
{
    QStringList partes;
    for (const QVariant& d : dias) partes << QString::number(qRound64(d.toDouble()));
    return partes.join(QLatin1Char('/'));
}

}  // namespace plexon::customers
