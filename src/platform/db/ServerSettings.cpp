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

// Lower-case letters, digits and '_' only.
QString identifierPart(const QString& text, int maxLength)
{
    QString out;
    for (QChar c : text.toLower())
        if (out.size() < maxLength) out += (c.isDigit() || (c >= u'a' && c <= u'z')) ? c : QChar(u'_');
    return out;
}

}  // namespace

std::optional<ServerSettings> ServerSettings::ofInstallation()
{
    QString path = QDir(os::Paths::installDir()).filePath(QLatin1String(kFileName));
    if (!QFileInfo::exists(path)) path = qEnvironmentVariable("PLEXON_SERVER_SETTINGS");
    if (path.isEmpty() || !QFileInfo::exists(path)) return std::nullopt;
    return read(path);
}

ServerSettings ServerSettings::read(const QString& path)
{
    const QFileDevice::Permissions others =
        QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ReadOther | QFileDevice::WriteOther;
    if (QFile(path).permissions() & others)
        throw DbError(QStringLiteral("The server settings file %1 holds a password and must be readable by its owner "
                                     "only (chmod 600).")
                          .arg(path),
                      DbError::Kind::Io);
    const os::IniFile ini(path);
    ServerSettings s;
    s.host = ini.readString(kSection, QStringLiteral("Host"));
    s.port = ini.readInteger(kSection, QStringLiteral("Port"), s.port);
    s.database = ini.readString(kSection, QStringLiteral("Database"));
    s.user = ini.readString(kSection, QStringLiteral("User"));
    s.password = ini.readString(kSection, QStringLiteral("Password"));
    s.prefix = identifierPart(ini.readString(kSection, QStringLiteral("Prefix"), s.prefix), 24);
    if (s.database.isEmpty())
        throw DbError(QStringLiteral("The server settings file %1 names no database.").arg(path), DbError::Kind::Io);
    const QString layout = ini.readString(kSection, QStringLiteral("Layout"), kSchemas);
    if (layout.compare(kDatabases, Qt::CaseInsensitive) == 0)
        s.layout = Layout::Databases;
    else if (layout.compare(kSchemas, Qt::CaseInsensitive) != 0)
        throw DbError(QStringLiteral("The server settings file %1 names the layout \"%2\"; it must be %3 or %4.")
                          .arg(path, layout, kSchemas, kDatabases),
                      DbError::Kind::Io);
    return s;
}

bool ServerSettings::write(const QString& path) const
{
    {
        // Created empty and closed to the others before the password goes in.
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
        if (!f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner)) return false;
    }
    os::IniFile ini(path);
    return ini.writeString(kSection, QStringLiteral("Host"), host) &&
           ini.writeInteger(kSection, QStringLiteral("Port"), port) &&
           ini.writeString(kSection, QStringLiteral("Database"), database) &&
           ini.writeString(kSection, QStringLiteral("User"), user) &&
           (password.isEmpty() || ini.writeString(kSection, QStringLiteral("Password"), password)) &&
           ini.writeString(kSection, QStringLiteral("Prefix"), prefix) &&
           ini.writeString(kSection, QStringLiteral("Layout"), layout == Layout::Databases ? kDatabases : kSchemas);
}

QString ServerSettings::schemaOf(const QString& folder) const
{
    const QString home = QDir(os::Paths::settings().home).absolutePath();
    QString key = QDir(folder).absolutePath();
    if (key.startsWith(home + QLatin1Char('/'))) key = key.mid(home.size() + 1);
    key = key.toLower();
    const QByteArray digest = QCryptographicHash::hash(key.toUtf8(), QCryptographicHash::Sha1).toHex().left(12);
    return prefix + QLatin1Char('_') + identifierPart(QFileInfo(folder).fileName(), 20) + QLatin1Char('_') +
           QString::fromLatin1(digest);
}

QString ServerSettings::databaseOf(const QString& folder) const
{
    return layout == Layout::Databases ? schemaOf(folder) : database;
}

}  // namespace plexon::db
