// The wait for another workstation's write lock on the embedded engine: at most the limit for one
// action, all its writes told, the whole limit again for the next action, and a message that
// names the wait that happened, also when a read still open kept the engine from waiting.
#include "platform/db/Database.h"
#include "platform/db/Errors.h"
#include "platform/db/Statement.h"
#include "platform/db/WriteTransaction.h"
#include "platform/db/WriteWait.h"
#include "support/DatabaseServer.h"
#include "support/HeldWriteLock.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <QElapsedTimer>
#include <memory>

using namespace plexon::db;
using plexon::test::HeldWriteLock;

namespace {

constexpr int kLimitMs = 400;

class WriteWaitTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (plexon::test::onDatabaseServer()) GTEST_SKIP() << "the embedded engine's own wait";
        setWriteWaitMsForTests(kLimitMs);
        Database::at(dir.path()).exec("CREATE TABLE Nota (Numero INTEGER)");
        Database::at(dir.path()).exec("INSERT INTO Nota VALUES (1), (2)");
    }
    void TearDown() override
    {
        setWriteWaitMsForTests(0);
        Database::closeAll();
    }

    // A write of one row in a unit of its own: empty when it went through, else the error's text,
    // and how long it took.
    QString write(qint64* tookMs = nullptr)
    {
        QElapsedTimer clock;
        clock.start();
        QString error;
        try {
            WriteTransaction unit(dir.path());
            unit.database().exec("INSERT INTO Nota VALUES (3)");
            unit.commit();
        } catch (const DbError& e) {
            EXPECT_EQ(e.kind(), DbError::Kind::Busy) << e.what();
            error = e.message();
        }
        if (tookMs) *tookMs = clock.elapsed();
        return error;
    }

    plexon::test::TempDir dir;
};

TEST_F(WriteWaitTest, WaitTextsSayTheSecondsAsTheUserReadsThem)
{
    const std::pair<qint64, QString> cases[] = {
        {30000, "30 segundos"}, {29960, "30 segundos"}, {1000, "1 segundo"}, {1040, "1 segundo"},
        {400, "0,4 segundo"},   {2500, "2,5 segundos"}, {0, "0 segundo"},
    };
    for (const auto& [ms, text] : cases) EXPECT_EQ(waitText(ms), text) << ms;
    setWriteWaitMsForTests(0);
    EXPECT_EQ(writeWaitText(), "30 segundos");
}

// One action waits the limit once, all its writes told: a second write after a wait that used
// it fails at once, and says the wait the action made.
TEST_F(WriteWaitTest, TheWritesOfOneActionShareTheLimit)
{
    const HeldWriteLock other(dir.path());
    const WriteWaitScope action;
    qint64 first = 0, second = 0;
    EXPECT_EQ(write(&first), busyMessage("0,4 segundo", "database is locked"));
    EXPECT_GE(first, kLimitMs);
    EXPECT_EQ(write(&second), busyMessage("0,4 segundo", "database is locked"));
    EXPECT_LT(second, kLimitMs / 2);
}

// Each action gets the whole limit: after one whose wait used it all, the next one, under a
// write of another workstation that ends before the limit, waits for it and goes through; so
// does an action in a modal window opened by an action that had used its limit.
TEST_F(WriteWaitTest, EachActionHasTheWholeLimitWhateverCameBefore)
{
    const auto action = [&](std::optional<int> otherWritesMs) {
        const WriteWaitScope scope;
        const HeldWriteLock other(dir.path(), otherWritesMs);
        qint64 took = 0;
        const QString error = write(&took);
        return std::pair{error, took};
    };
    const auto expectWaitedAndWent = [&](const std::pair<QString, qint64>& done) {
        EXPECT_EQ(done.first, "");
        EXPECT_GE(done.second, kLimitMs / 3 - 20);
    };
    // The branch form, modal for the whole session: each action in it is one of its own.
    const WriteWaitScope session(WriteWaitScope::Start::Apart);
    EXPECT_EQ(action(std::nullopt).first, busyMessage("0,4 segundo", "database is locked"));
    expectWaitedAndWent(action(kLimitMs / 3));
    {
        const WriteWaitScope opener;
        {
            const HeldWriteLock other(dir.path());
            EXPECT_NE(write(), "");
        }
        const WriteWaitScope modal(WriteWaitScope::Start::Apart);
        expectWaitedAndWent(action(kLimitMs / 3));
    }
}

// A read left open on the connection: the engine refuses the write at once, without the wait,
// and the message says it could not wait rather than naming a wait that did not happen.
TEST_F(WriteWaitTest, AWriteAskedWithAReadOpenSaysItCouldNotWait)
{
    Database& database = Database::at(dir.path());
    Statement& read = database.prepare("SELECT Numero FROM Nota ORDER BY Numero");
    ASSERT_TRUE(read.step());
    const HeldWriteLock other(dir.path());
    const WriteWaitScope action;
    qint64 took = 0;
    EXPECT_EQ(write(&took), busyUnwaitedMessage("database is locked"));
    EXPECT_LT(took, kLimitMs / 2);
    read.reset();
}

}  // namespace
