/*
 * Both classes point PLEXON_SERVER_SETTINGS at a settings file of their own with a changed
 * statement limit, and put the old value back when they go. `OwnServer` starts a server through
 * the suite's script in `state_`, copies the settings the script wrote there, and passes restart,
 * freeze and thaw on to the script. `ShortStatementLimitFirst` instead copies the suite's current
 * settings and sets a 4-second limit.
 */
#include "support/OwnServer.h"

#include "platform/db/Database.h"
#include "platform/db/ServerSettings.h"

#include <gtest/gtest.h>
#include <QProcess>

namespace plexon::test {

namespace {
constexpr const char* kVariable = "PLEXON_SERVER_SETTINGS";
}

OwnServer::OwnServer(int statementTimeoutSeconds) : previous_(qgetenv(kVariable))
{
    db::Database::closeAll();
    script({"start", state_.path()});
    // Picks the script's settings file in the same layout as the suite's current settings:
    // settings-databases.ini when that layout is Databases.
    const bool databases = db::ServerSettings::read(QString::fromLocal8Bit(previous_)).layout ==
                           db::ServerSettings::Layout::Databases;
    db::ServerSettings s =
        db::ServerSettings::read(state_.file(databases ? "settings-databases.ini" : "settings.ini"));
    s.statementTimeout = statementTimeoutSeconds;
    const QString path = state_.file("own.ini");
    EXPECT_TRUE(s.write(path));
    // The connections were closed above, so later connections read the settings from this
    // variable.
    qputenv(kVariable, path.toLocal8Bit());
}

OwnServer::~OwnServer()
{
    db::Database::closeAll();
    // A frozen server's processes are stopped and could not act on the stop, so they are resumed
    // first.
    if (frozen_) thaw();
    script({"stop", state_.path()});
    qputenv(kVariable, previous_);
}

void OwnServer::restart(const QString& mode)
{
    script({"restart", state_.path(), mode});
}

void OwnServer::freeze()
{
    script({"freeze", state_.path()});
    frozen_ = true;
}

void OwnServer::thaw()
{
    script({"thaw", state_.path()});
    frozen_ = false;
}

void OwnServer::script(const QStringList& args)
{
    QProcess p;
    p.start(QStringLiteral(PG_TEST_SERVER_SCRIPT), args);
    // Waits up to 120 seconds. A timeout, a crash or a nonzero exit fails the test with the
    // command and its stderr, but execution goes on.
    const bool finished = p.waitForFinished(120000);
    EXPECT_TRUE(finished && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0)
        << args.join(' ').toStdString() << ": " << p.readAllStandardError().toStdString();
}

ShortStatementLimitFirst::ShortStatementLimitFirst() : previous_(qgetenv(kVariable))
{
    if (!onDatabaseServer()) return;
    db::Database::closeAll();
    db::ServerSettings s = db::ServerSettings::read(QString::fromLocal8Bit(previous_));
    s.statementTimeout = kStatementLimitSeconds;
    const QString path = dir_.file("limite.ini");
    EXPECT_TRUE(s.write(path));
    qputenv(kVariable, path.toLocal8Bit());
}

ShortStatementLimitFirst::~ShortStatementLimitFirst()
{
    // Nothing is restored when the variable was empty or unset at construction.
    if (previous_.isEmpty()) return;
    db::Database::closeAll();
    qputenv(kVariable, previous_);
}

}  // namespace plexon::test
