// Test main: every test binary runs inside the program's application object on the offscreen
// platform, so forms, data access and the handlers' error boundary behave as in the program.
#include "platform/db/Database.h"
#include "platform/db/ServerSettings.h"
#include "platform/ui/Application.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QUuid>

namespace {

// On the suite's database server, the tests of one run go on at once: this process (and the
// programs it starts, which inherit the variable) gets schemas of its own through a settings
// file with a prefix of its own, whatever folders its tests use.
std::optional<plexon::db::ServerSettings> useOwnSchemas(const QTemporaryDir& dir)
{
    const QString shared = qEnvironmentVariable("PLEXON_SERVER_SETTINGS");
    if (shared.isEmpty() || !dir.isValid()) return std::nullopt;
    plexon::db::ServerSettings settings = plexon::db::ServerSettings::read(shared);
    settings.prefix += QLatin1Char('_') + QUuid::createUuid().toString(QUuid::Id128).left(8);
    const QString own = dir.filePath(QLatin1String(plexon::db::ServerSettings::kFileName));
    if (!settings.write(own)) return std::nullopt;
    qputenv("PLEXON_SERVER_SETTINGS", QFile::encodeName(own));
    return settings;
}

// With a database per data folder, the databases of this process (and of the programs it
// started) go when it ends, or a run of the suite would fill the server's disk.
void dropOwnDatabases(const plexon::db::ServerSettings& settings)
{
    if (settings.layout != plexon::db::ServerSettings::Layout::Databases) return;
    const QString name = QStringLiteral("plexon-test-cleanup");
    {
        QSqlDatabase server = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
        server.setHostName(settings.host);
        server.setPort(settings.port);
        server.setDatabaseName(settings.database);
        server.setUserName(settings.user);
        server.setPassword(settings.password);
        if (server.open()) {
            QSqlQuery own(server);
            own.prepare(QStringLiteral("SELECT datname FROM pg_database WHERE starts_with(datname, ?)"));
            own.addBindValue(settings.prefix + QLatin1Char('_'));
            QStringList names;
            if (own.exec())
                while (own.next()) names << own.value(0).toString();
            for (const QString& db : names)  // letters, digits and '_' only
                QSqlQuery(server).exec(QStringLiteral("DROP DATABASE \"%1\" WITH (FORCE)").arg(db));
        }
    }
    QSqlDatabase::removeDatabase(name);
}

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    ::testing::InitGoogleTest(&argc, argv);
    const QTemporaryDir settingsDir(QDir::tempPath() + "/plexon-server-XXXXXX");
    const auto server = useOwnSchemas(settingsDir);
    plexon::ui::Application app(argc, argv);
    const int result = RUN_ALL_TESTS();
    if (server) {
        plexon::db::Database::closeAll();
        dropOwnDatabases(*server);
    }
    return result;
}
