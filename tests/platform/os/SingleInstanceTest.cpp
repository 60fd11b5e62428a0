/*
 * Checks SingleInstance, which lets the first start of a key run and makes later starts ask it
 * forward through activationRequested. The instance name depends on the key and the program
 * folder. Each fixture makes a random key so no other test run shares the lock. runProbe starts
 * the separate probe program, whose exit code tells whether it was first (0) or refused (1).
 */
#include "platform/os/SingleInstance.h"

#include "platform/os/Paths.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <QProcess>
#include <QSignalSpy>
#include <QUuid>

using namespace plexon::os;

namespace {

class SingleInstanceTest : public ::testing::Test {
protected:
    plexon::test::TempDir tmp;
    ScopedPaths paths{PathSettings{.home = tmp.path()}};
    // A key of its own, so that no other run of the tests shares the lock.
    QString key = QStringLiteral("Plexon32-") + QUuid::createUuid().toString(QUuid::Id128).left(8);

    // The probe runs in the same installation as this test.
    void setUpProbe(QProcess& probe, const QStringList& extra = {}) const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // The probe must see the same program folder, since the instance name depends on it.
        env.insert("PLEXON_PROGRAM_DIR", Paths::programDir());
        probe.setProcessEnvironment(env);
        probe.setProgram(PLEXON_SINGLE_INSTANCE_PROBE);
        probe.setArguments(QStringList{key} + extra);
    }
    int runProbe() const
    {
        QProcess probe;
        setUpProbe(probe);
        probe.start();
        EXPECT_TRUE(probe.waitForFinished(30000));
        // A crash or kill gives -1, apart from the probe's own codes.
        return probe.exitStatus() == QProcess::NormalExit ? probe.exitCode() : -1;
    }
};

TEST_F(SingleInstanceTest, NameDependsOnKeyUserAndProgramFolder)
{
    const QString name = SingleInstance::instanceName("Plexon32");
    EXPECT_TRUE(name.startsWith("Plexon32-"));
    EXPECT_EQ(SingleInstance::instanceName("Plexon32"), name);
    EXPECT_NE(SingleInstance::instanceName("Outro"), name);
    // Another home changes the program folder and so the name.
    ScopedPaths other(PathSettings{.home = tmp.file("outra-instalacao")});
    EXPECT_NE(SingleInstance::instanceName("Plexon32"), name);
}

TEST_F(SingleInstanceTest, SecondStartInTheSameProcessAsksTheFirstForward)
{
    SingleInstance first;
    QSignalSpy forward(&first, &SingleInstance::activationRequested);
    ASSERT_TRUE(first.start(key));
    EXPECT_TRUE(first.isPrimary());

    SingleInstance second;
    EXPECT_FALSE(second.start(key));
    EXPECT_FALSE(second.isPrimary());
    // The request arrives through the event loop, so the spy waits for it.
    EXPECT_TRUE(forward.wait(10000));
    EXPECT_EQ(forward.count(), 1);
}

TEST_F(SingleInstanceTest, AnotherProcessIsRefusedAndBringsTheFirstForward)
{
    SingleInstance first;
    QSignalSpy forward(&first, &SingleInstance::activationRequested);
    ASSERT_TRUE(first.start(key));

    EXPECT_EQ(runProbe(), 1);
    EXPECT_TRUE(forward.wait(10000));
    EXPECT_EQ(runProbe(), 1);
    // The second request may already have arrived while runProbe blocked; otherwise it is waited
    // for.
    EXPECT_TRUE(forward.count() == 2 || forward.wait(10000));
}

TEST_F(SingleInstanceTest, ANewStartIsFirstOnceThePreviousHasEnded)
{
    {
        SingleInstance first;
        ASSERT_TRUE(first.start(key));
    }
    SingleInstance again;
    EXPECT_TRUE(again.start(key));
    EXPECT_EQ(runProbe(), 1);
}

TEST_F(SingleInstanceTest, LeftoversOfAKilledProcessDoNotBlockTheNextStart)
{
    QProcess holder;
    setUpProbe(holder, {"hold"});
    holder.start();
    ASSERT_TRUE(holder.waitForReadyRead(30000));
    ASSERT_EQ(holder.readAll().trimmed(), "primary");

    SingleInstance refused;
    EXPECT_FALSE(refused.start(key));  // the holder runs

    holder.kill();  // no clean-up: lock and socket files stay behind
    ASSERT_TRUE(holder.waitForFinished(30000));
    // The killed holder left its lock file in the temporary folder, and the next start must
    // succeed all the same.
    EXPECT_TRUE(QFileInfo::exists(QDir::temp().filePath(SingleInstance::instanceName(key) + ".lock")));

    SingleInstance next;
    QSignalSpy forward(&next, &SingleInstance::activationRequested);
    EXPECT_TRUE(next.start(key));
    EXPECT_EQ(runProbe(), 1);  // and its socket answers
    EXPECT_TRUE(forward.wait(10000));
}

// A start while the first program is ending waits for it to end and then runs.
TEST_F(SingleInstanceTest, AStartWhileTheFirstIsEndingWaitsAndTakesOver)
{
    QProcess ending;
    setUpProbe(ending, {"ending"});
    ending.start();
    ASSERT_TRUE(ending.waitForReadyRead(30000));
    ASSERT_EQ(ending.readAll().trimmed(), "primary");

    SingleInstance next;
    // The ending probe refuses the request and quits half a second later; start waits for it and
    // then becomes first.
    EXPECT_TRUE(next.start(key));
    EXPECT_TRUE(next.isPrimary());
    EXPECT_TRUE(ending.waitForFinished(30000));
    EXPECT_EQ(ending.exitCode(), 0);
    // The new first answers a later probe, which exits with 1.
    EXPECT_EQ(runProbe(), 1);  // and the new first answers in its turn
}

}  // namespace
