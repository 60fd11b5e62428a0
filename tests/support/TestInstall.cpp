#include "support/TestInstall.h"

#include "platform/db/Database.h"
#include "platform/db/ServerSettings.h"
#include "platform/os/Paths.h"
#include "support/DatabaseServer.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>

namespace plexon::test {

TestInstall::TestInstall() : alias_(db::aliases::resolve(QStringLiteral("Brixel")))
{
    for (const QString& f : {installDir(), dataRoot(), programDir()}) QDir().mkpath(f);
    paths_ = std::make_unique<os::ScopedPaths>(os::PathSettings{.home = dir_.path(),
                                                                .installDir = installDir(),
                                                                .dataRoot = dataRoot(),
                                                                .programDir = programDir(),
                                                                .aliasPath = QStringLiteral("C:\\")});
    useOwnSchemas();
    shareWithChildProcesses();
}

// Another program started by the test (a second workstation) reads its folders from these.
void TestInstall::shareWithChildProcesses()
{
    const QList<QPair<const char*, QString>> variables{{"PLEXON_HOME", dir_.path()},
                                                       {"PLEXON_ALIAS_PATH", QStringLiteral("C:\\")}};
    for (const auto& [name, value] : variables) {
        previousEnvironment_.append(
            {name, qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name)) : std::nullopt});
        qputenv(name, QFile::encodeName(value));
    }
}

// On a database server, the install's folders get schemas of their own: their names below the
// home folder are the same in every install, so the settings name a database and a prefix that
// no other live install uses: the process's own, lent to the case's first install (its schemas
// are dropped as the case ends), or one made for this install (dropped with the process's own).
void TestInstall::useOwnSchemas() const
{
    const QString shared = qEnvironmentVariable("PLEXON_SERVER_SETTINGS");
    if (shared.isEmpty()) return;
    const db::ServerSettings current = db::ServerSettings::read(shared);
    const db::ServerSettings settings =
        takeProcessDatabase(current)
            ? current
            : withOwnDatabase(
                  current,
                  QString::fromLatin1(
                      QCryptographicHash::hash(dir_.path().toUtf8(), QCryptographicHash::Sha1).toHex().left(10)));
    settings.write(QDir(installDir()).filePath(QLatin1String(db::ServerSettings::kFileName)));
}

TestInstall::~TestInstall()
{
    db::Database::closeAll();
    for (const auto& [name, value] : previousEnvironment_) value ? qputenv(name, *value) : qunsetenv(name);
    db::aliases::set(QStringLiteral("Brixel"), alias_);
}

QString TestInstall::companyFolder(const QString& diretorio) const
{
    const QString local = os::Paths::localPath(QStringLiteral("C:\\") + diretorio);
    QDir().mkpath(local);
    return local;
}

QString TestInstall::programFile(const QString& name) const
{
    return QDir(programDir()).filePath(name);
}

}  // namespace plexon::test
