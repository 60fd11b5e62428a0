// Test main: every test binary runs inside the program's application object on the offscreen
// platform, so forms, data access and the handlers' error boundary behave as in the program.
#include "platform/db/Database.h"
#include "platform/db/PgRecordLocks.h"
#include "platform/db/ServerSettings.h"
#include "platform/ui/Application.h"
#include "platform/ui/Dialogs.h"
#include "support/DatabaseServer.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QUuid>

namespace {

// On the suite's database server, the tests of one run go on at once: this process (and the
// programs it starts, which inherit the variable) gets a database of its own, with a prefix of
// its own for the folders' databases, through a settings file of its own.
std::optional<plexon::db::ServerSettings> useOwnDatabase(const QTemporaryDir& dir)
{
    const QString shared = qEnvironmentVariable("PLEXON_SERVER_SETTINGS");
    if (shared.isEmpty() || !dir.isValid()) return std::nullopt;
    // The servers of the tests' own start from the cluster the suite's server keeps beside its
    // settings (scripts/pg-test-server.sh).
    if (!qEnvironmentVariableIsSet("PLEXON_PG_TEMPLATE"))
        qputenv("PLEXON_PG_TEMPLATE", QFile::encodeName(QFileInfo(shared).dir().filePath(QStringLiteral("template"))));
    plexon::test::keepConnectionsOn(plexon::db::ServerSettings::read(shared));
    const plexon::db::ServerSettings settings = plexon::test::withOwnDatabase(
        plexon::db::ServerSettings::read(shared), QUuid::createUuid().toString(QUuid::Id128).left(8));
    const QString own = dir.filePath(QLatin1String(plexon::db::ServerSettings::kFileName));
    if (!settings.write(own)) return std::nullopt;
    qputenv("PLEXON_SERVER_SETTINGS", QFile::encodeName(own));
    return settings;
}

// The cases of a suite run in one process: on the server, each case leaves nothing behind for the
// next (connections closed, its folders' schemas and databases dropped), as if it had a process
// of its own.
class FreshServerEachCase : public ::testing::EmptyTestEventListener {
public:
    explicit FreshServerEachCase(plexon::db::ServerSettings own) : own_(std::move(own)) {}
    void OnTestStart(const ::testing::TestInfo&) override { plexon::test::offerProcessDatabase(own_); }
    void OnTestEnd(const ::testing::TestInfo&) override
    {
        plexon::test::withdrawProcessDatabase();
        plexon::db::Database::closeAll();
        plexon::test::dropFoldersOf(own_);
    }

private:
    plexon::db::ServerSettings own_;
};

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    ::testing::InitGoogleTest(&argc, argv);
    if (GTEST_FLAG_GET(list_tests)) return RUN_ALL_TESTS();  // ctest's listing of the names: no application
    const QTemporaryDir settingsDir(QDir::tempPath() + "/plexon-server-XXXXXX");
    plexon::ui::Application app(argc, argv);
    // Nothing is asked or told while a unit of work is open: a test that meets it fails, naming
    // the box and where the unit began.
    plexon::ui::setUnitOpenReport([](const QString& fault) { ADD_FAILURE() << fault.toStdString(); });
    const QString shared = qEnvironmentVariable("PLEXON_SERVER_SETTINGS");
    const auto server = useOwnDatabase(settingsDir);
    if (server) ::testing::UnitTest::GetInstance()->listeners().Append(new FreshServerEachCase(*server));
    // On a server, a workstation's records outlive its session for the lease of its locks. The
    // tests' workstations killed mid-work leave them free within a test's wait; the tests of the
    // lease itself set the program's times (ScopedLeaseTimes).
    if (server) plexon::db::setLeaseTimesForTests(plexon::test::kTestLease);
    const int result = RUN_ALL_TESTS();
    if (server) {
        plexon::db::Database::closeAll();
        // The databases of this process and of the programs it started, or a run of the suite
        // would fill the server's disk.
        plexon::test::dropDatabasesOf(plexon::db::ServerSettings::read(shared), {server->database, server->prefix});
        plexon::test::closeKeptConnections();
    }
    return result;
}
