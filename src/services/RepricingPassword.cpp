/*
 * Builds and checks the re-pricing password. senhaPrecosGuardada makes the "salt:hash" text from a
 * password and a salt. confereSenhaPrecos reads the configured value, takes its salt and rebuilds
 * that text from the typed password to compare the two.
 */
#include "services/RepricingPassword.h"

#include "foundation/ConfigFiles.h"
#include "platform/os/Paths.h"

#include <QCryptographicHash>

namespace plexon::services {

QString senhaPrecosGuardada(const QString& senha, const QString& sal)
{
    // The salt's UTF-8 bytes come before the capitalised password's, so one password under two
    // salts gives two different hashes; toHex yields lowercase digits.
    const QByteArray resumo =
        QCryptographicHash::hash(sal.toUtf8() + senha.toUpper().toUtf8(), QCryptographicHash::Sha256).toHex();
    return sal + QLatin1Char(':') + QString::fromLatin1(resumo);
}

SenhaPrecos confereSenhaPrecos(const QString& digitada)
{
    const QString guardada = foundation::LeIni(os::Paths::installFile(foundation::kConfigBrixelIni),
                                               QStringLiteral("FichaMateriais"), QStringLiteral("SenhaPrecos"))
                                 .trimmed();
    const qsizetype separador = guardada.indexOf(QLatin1Char(':'));
    // A value with no colon, or one starting or ending with it, counts as not configured, so an
    // empty or salt-only setting never matches.
    if (separador <= 0 || separador == guardada.size() - 1) return SenhaPrecos::NaoConfigurada;
    // Only the text before the first colon is the salt; the whole rebuilt value is compared.
    const QString calculada = senhaPrecosGuardada(digitada, guardada.left(separador));
    // Ignoring case lets a stored hash in uppercase hex still match toHex's lowercase output.
    return calculada.compare(guardada, Qt::CaseInsensitive) == 0 ? SenhaPrecos::Confere : SenhaPrecos::NaoConfere;
}

}  // namespace plexon::services
