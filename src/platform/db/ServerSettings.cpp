/*
 * Reads, checks and writes the installation's server settings file, and derives from it the schema
 * and database names that hold each data folder on the server. `ofInstallation` finds the file and
 * hands it to `read`, which refuses a file others may read and any missing or malformed value
 * before filling the struct. `write` closes the file to others before the password goes in.
 * `schemaOf` and `databaseOf` turn a folder into names through `identifierPart`, which keeps every
 * piece inside the server's 63-byte limit.
 */
#include "platform/db/ServerSettings.h"

#include "platform/db/Errors.h"
#include "platform/os/IniFile.h"
#include "platform/os/Paths.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace plexon::db {

namespace {

const QString kSection = QStringLiteral("Server");
const QString kSchemas = QStringLiteral("Schemas");
const QString kDatabases = QStringLiteral("Databases");
// Prefix of 24, '_', folder name of 20, '_' and 12 hex digits come to 58 bytes, under the 63 the
// server holds.
constexpr int kPrefixLength = 24;

// ASCII lower-case letters, digits and '_' only: one byte a character, so that a name made of
// parts that keep to their lengths stays within what the server holds (63 bytes) and keeps its
// distinguishing hash at the end.
QString identifierPart(const QString& text, int maxLength)
{
    // The text is lower-cased first, so only ASCII letters and digits survive as they are;
    // anything else, '_' included, becomes '_', so "Loja Sul" gives "loja_sul".
    QString out;
    // Characters past `maxLength` are dropped, not appended; the loop still runs over the rest of
    // the text.
    for (QChar c : text.toLower())
        if (out.size() < maxLength)
            out += ((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'z')) ? c : QChar(u'_');
    return out;
}

// A whole number between `min` and `max` under `key`, or `fallback` when the key is absent.
int numberOf(const os::IniFile& ini, const QString& path, const QString& key, int fallback, int min, int max)
{
    // Only an absent key takes the fallback: a key present but empty fails `toInt` and is refused.
    if (!ini.valueExists(kSection, key)) return fallback;
    const QString text = ini.readString(kSection, key);
    bool ok = false;
    const int value = text.toInt(&ok);
    if (!ok || value < min || value > max)
        throw DbError(QStringLiteral("O arquivo de configuração do servidor %1 traz %2=%3, que não é um número de %4 a "
                                     "%5. Corrija essa linha do arquivo.")
                          .arg(path, key, text)
                          .arg(min)
                          .arg(max),
                      DbError::Kind::InvalidValue);
    return value;
}

}  // namespace

std::optional<ServerSettings> ServerSettings::ofInstallation()
{
    QString path = QDir(os::Paths::installDir()).filePath(QLatin1String(kFileName));
    // The variable is looked at only when the install folder has no file; an unset variable gives
    // an empty path and so nullopt.
    if (!QFileInfo::exists(path)) path = qEnvironmentVariable("PLEXON_SERVER_SETTINGS");
    if (path.isEmpty() || !QFileInfo::exists(path)) return std::nullopt;
    return read(path);
}

ServerSettings ServerSettings::read(const QString& path)
{
    const QFileDevice::Permissions others =
        QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ReadOther | QFileDevice::WriteOther;
    // Any group or other bit, read or write, refuses the file before anything, the password
    // included, is read from it.
    if (QFile(path).permissions() & others)
        throw DbError(QStringLiteral("O arquivo de configuração do servidor %1 guarda a senha do servidor e pode ser "
                                     "lido por outros usuários deste computador. Deixe-o legível só pelo dono "
                                     "(chmod 600 %1) e tente de novo.")
                          .arg(path),
                      DbError::Kind::Io);
    const os::IniFile ini(path);
    ServerSettings s;
    s.file = path;
    s.host = ini.readString(kSection, QStringLiteral("Host")).trimmed();
    if (s.host.isEmpty())
        throw DbError(QStringLiteral("O arquivo de configuração do servidor %1 não diz qual é o servidor: falta a linha "
                                     "Host= com o nome do servidor de dados.")
                          .arg(path),
                      DbError::Kind::InvalidValue);
    // The struct's own default (5432, 60 s) is the fallback, so a missing key keeps it.
    s.port = numberOf(ini, path, QStringLiteral("Port"), s.port, 1, 65535);
    s.statementTimeout = numberOf(ini, path, QStringLiteral("StatementTimeout"), s.statementTimeout, 1, 3600);
    s.database = ini.readString(kSection, QStringLiteral("Database"));
    s.user = ini.readString(kSection, QStringLiteral("User"));
    s.password = ini.readString(kSection, QStringLiteral("Password"));
    // An absent Prefix gives the default "plexon"; the text as written is kept for messages, and
    // only its folded form names schemas.
    s.prefixAsWritten = ini.readString(kSection, QStringLiteral("Prefix"), s.prefix);
    s.prefix = identifierPart(s.prefixAsWritten, kPrefixLength);
    if (s.database.isEmpty())
        throw DbError(QStringLiteral("O arquivo de configuração do servidor %1 não diz qual banco de dados usar: falta "
                                     "a linha Database= com o nome do banco de dados no servidor.")
                          .arg(path),
                      DbError::Kind::InvalidValue);
    // The server keeps the names that start with "pg_" for itself: a schema so named is refused.
    if (s.prefix == QLatin1String("pg") || s.prefix.startsWith(QLatin1String("pg_")))
        throw DbError(QStringLiteral("O arquivo de configuração do servidor %1 traz Prefix=%2, mas o servidor de dados "
                                     "não aceita nomes que comecem com \"pg_\". Escolha outro prefixo nessa linha do "
                                     "arquivo, o mesmo em todas as estações.")
                          .arg(path, s.prefixAsWritten),
                      DbError::Kind::InvalidValue);
    // Matched without case; anything other than the two names, an empty value included, is
    // refused.
    const QString layout = ini.readString(kSection, QStringLiteral("Layout"), kSchemas);
    if (layout.compare(kDatabases, Qt::CaseInsensitive) == 0)
        s.layout = Layout::Databases;
    else if (layout.compare(kSchemas, Qt::CaseInsensitive) != 0)
        throw DbError(QStringLiteral("O arquivo de configuração do servidor %1 traz Layout=%2, que não é um arranjo "
                                     "conhecido. Escreva nessa linha %3 (um esquema por empresa no mesmo banco) ou "
                                     "%4 (um banco de dados por empresa), o mesmo em todas as estações.")
                          .arg(path, layout, kSchemas, kDatabases),
                      DbError::Kind::InvalidValue);
    return s;
}

bool ServerSettings::write(const QString& path) const
{
    {
        // Created empty and closed to the others before the password goes in.
        QFile f(path);
        // Truncating here empties an existing file, so no old keys or password survive the
        // rewrite.
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
        if (!f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner)) return false;
    }
    os::IniFile ini(path);
    // The writes stop at the first that fails, leaving the later keys unwritten; an empty password
    // is left out, not written empty, and the prefix goes in folded, so reading it back gives the
    // same schema names.
    return ini.writeString(kSection, QStringLiteral("Host"), host) &&
           ini.writeInteger(kSection, QStringLiteral("Port"), port) &&
           ini.writeString(kSection, QStringLiteral("Database"), database) &&
           ini.writeString(kSection, QStringLiteral("User"), user) &&
           (password.isEmpty() || ini.writeString(kSection, QStringLiteral("Password"), password)) &&
           ini.writeString(kSection, QStringLiteral("Prefix"), prefix) &&
           ini.writeInteger(kSection, QStringLiteral("StatementTimeout"), statementTimeout) &&
           ini.writeString(kSection, QStringLiteral("Layout"), layoutName());
}

QString ServerSettings::layoutName() const
{
    return layout == Layout::Databases ? kDatabases : kSchemas;
}

QString ServerSettings::schemaOf(const QString& folder) const
{
    const QString home = QDir(os::Paths::settings().home).absolutePath();
    // The key is the path below the home folder when the folder is inside it, lower-cased: home /h
    // and folder /h/Emp/Loja give "emp/loja" and the schema "plexon_loja_" plus 12 hex digits of
    // its SHA-1.
    QString key = QDir(folder).absolutePath();
    if (key.startsWith(home + QLatin1Char('/'))) key = key.mid(home.size() + 1);
    key = key.toLower();
    const QByteArray digest = QCryptographicHash::hash(key.toUtf8(), QCryptographicHash::Sha1).toHex().left(12);
    return identifierPart(prefix, kPrefixLength) + QLatin1Char('_') + identifierPart(QFileInfo(folder).fileName(), 20) +
           QLatin1Char('_') + QString::fromLatin1(digest);
}

QString ServerSettings::databaseOf(const QString& folder) const
{
    // Under Databases the schema name also names the folder's database; under Schemas every folder
    // shares the configured one.
    return layout == Layout::Databases ? schemaOf(folder) : database;
}

}  // namespace plexon::db
