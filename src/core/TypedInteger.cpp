/*
 * Parses a trimmed whole number, showing an error box and returning nothing when it fails.
 */
#include "core/TypedInteger.h"

#include "platform/ui/Dialogs.h"

namespace plexon::core {

std::optional<qint64> typedInteger(const QString& texto)
{
    bool ok = false;
    const qint64 numero = texto.trimmed().toLongLong(&ok);
    if (ok) return numero;
    // The message quotes the text as it was given, blanks included.
    ui::error(QStringLiteral("'%1' não é um número inteiro válido.").arg(texto));
    return std::nullopt;
}

}  // namespace plexon::core
