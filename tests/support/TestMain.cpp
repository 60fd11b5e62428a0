// Test main: every test binary runs inside the program's application object on the offscreen
// platform, so forms, data access and the handlers' error boundary behave as in the program.
#include "platform/db/ServerSettings.h"
#include "platform/ui/Application.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QTemporaryDir>
#include <QUuid>

namespace {

// On the suite's database server, the tests of one run go on at once: this process (and the
// programs it starts, which inherit the variable) gets schemas of its own through a settings
// file with a prefix of its own, whatever folders its tests use.
void useOwnSchemas(const QTemporaryDir& dir)
{
    const QString shared = qEnvironmentVariable("PLEXON_SERVER_SETTINGS");
    if (shared.isEmpty() || !dir.isValid()) return;
    plexon::db::ServerSettings settings = plexon::db::ServerSettings::read(shared);
    settings.prefix += QLatin1Char('_') + QUuid::createUuid().toString(QUuid::Id128).left(8);
    const QString own = dir.filePath(QLatin1String(plexon::db::ServerSettings::kFileName));
    if (settings.write(own)) qputenv("PLEXON_SERVER_SETTINGS", QFile::encodeName(own));
}

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    ::testing::InitGoogleTest(&argc, argv);
    const QTemporaryDir settingsDir(QDir::tempPath() + "/plexon-server-XXXXXX");
    useOwnSchemas(settingsDir);
    plexon::ui::Application app(argc, argv);
    return RUN_ALL_TESTS();
}
