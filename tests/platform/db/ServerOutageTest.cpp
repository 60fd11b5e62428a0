// A database server that restarts or stops answering while programs work on it: the next action
// connects again, a unit of work cut off fails whole with a message, a record being edited or
// typed stays the workstation's for the lease of its lock and is checked again on its post, and a
// frozen server ends an action with a message in bounded time. Besides, what holds up or refuses
// a workstation on a server: another that holds a table whose index is to be made again, one
// stalled in the middle of a save, a server user without the rights every workstation needs.
// The tests run on servers of their own, which they restart, freeze or give roles of their own.
#include "StallingProxy.h"
#include "WorkerTables.h"
#include "platform/db/Database.h"
#include "platform/db/Errors.h"
#include "platform/db/Notices.h"
#include "platform/db/PgConnection.h"
#include "platform/db/PgRecordLocks.h"
#include "platform/db/ProvisionalRows.h"
#include "platform/db/Query.h"
#include "platform/db/Schema.h"
#include "platform/db/ServerSettings.h"
#include "platform/db/Table.h"
#include "platform/db/WriteTransaction.h"
#include "platform/db/WriteWait.h"
#include "platform/os/Clock.h"
#include "support/DatabaseServer.h"
#include "support/LogLines.h"
#include "support/OwnServer.h"
#include "support/Rows.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QDeadlineTimer>
#include <QProcess>
#include <QTest>
#include <QThread>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <limits>
#include <mutex>
#include <future>
#include <optional>
#include <thread>

using namespace plexon::db;

namespace {

// Ends the test program when what runs in its scope has not returned within the time given: an
// action that hangs fails here at once, naming itself, instead of stopping the suite.
class Deadline {
public:
    Deadline(int seconds, const char* what)
        : watch_([this, seconds, what] {
              std::unique_lock lock(mutex_);
              if (!ended_.wait_for(lock, std::chrono::seconds(seconds), [this] { return done_; })) {
                  std::fprintf(stderr, "%s did not end within %d seconds\n", what, seconds);
                  std::_Exit(1);
              }
          })
    {
    }
    ~Deadline()
    {
        {
            std::lock_guard lock(mutex_);
            done_ = true;
        }
        ended_.notify_one();
        watch_.join();
    }

private:
    std::mutex mutex_;
    std::condition_variable ended_;
    bool done_ = false;
    std::thread watch_;
};

// A connection to the server of the settings in use, as the program itself never holds one: for
// what another workstation or the server's keeper does meanwhile (a report that holds a table in
// a transaction as long as it likes). On a data folder's database, with its schema first, or on
// the database the settings name.
class OtherSession {
public:
    explicit OtherSession(const QString& folderAsNamed) : OtherSession(settingsInUse())
    {
        const QString folder = QFileInfo(folderAsNamed).canonicalFilePath();
        ServerSettings s = settingsInUse();
        s.database = s.databaseOf(folder);
        pg::disconnect(conn_);
        conn_ = pg::connect(s);
        exec("SET idle_in_transaction_session_timeout = 0; SET search_path TO " + quoteName(s.schemaOf(folder)) +
             ", public");
    }
    explicit OtherSession(const ServerSettings& s) : conn_(pg::connect(s))
    {
        exec("SET idle_in_transaction_session_timeout = 0");
    }
    ~OtherSession() { pg::disconnect(conn_); }
    OtherSession(const OtherSession&) = delete;
    OtherSession& operator=(const OtherSession&) = delete;
    void exec(const QString& sql) { PgResult(conn_, pg::exec(conn_, sql.toUtf8(), 10000)); }
    // The first value of the first row of a query.
    QString first(const QString& sql) { return PgResult(conn_, pg::exec(conn_, sql.toUtf8(), 10000)).text(0, 0); }
    static ServerSettings settingsInUse()
    {
        return ServerSettings::read(qEnvironmentVariable("PLEXON_SERVER_SETTINGS"));
    }

private:
    pg_conn* conn_ = nullptr;
};

// The cases share one server of their own, which they restart and freeze, each on folders of its
// own; FreshServerTest's cases, which need a server nobody used or change how it lets users in,
// have one each.
class ServerOutageTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        if (plexon::test::onDatabaseServer()) shared().emplace();
    }
    static void TearDownTestSuite() { shared().reset(); }
    void SetUp() override
    {
        if (!plexon::test::onDatabaseServer()) GTEST_SKIP() << "needs a database server";
        registerTable(TableDef("Conta").longInt("Numero").text("Nome", 20).key({"Numero"}));
        server = startServer();
        folder = dir.mkdir("Emp1");
    }
    void TearDown() override
    {
        Database::closeAll();
        if (server && server->frozen()) server->thaw();  // a case that failed frozen
        own.reset();
    }
    virtual plexon::test::OwnServer* startServer() { return &*shared(); }
    static std::optional<plexon::test::OwnServer>& shared()
    {
        static std::optional<plexon::test::OwnServer> s;
        return s;
    }

    void insert(int numero, const QString& nome, const QString& into = {})
    {
        Table t(into.isEmpty() ? folder : into, "Conta");
        t.open();
        t.insert();
        t.setValue("Numero", numero);
        t.setValue("Nome", nome);
        t.post();
    }
    QStringList names()
    {
        Query q(folder, "SELECT Nome FROM Conta ORDER BY Numero");
        q.open();
        QStringList out;
        for (; !q.eof(); q.next()) out << q.fieldByName("Nome").asString();
        return out;
    }
    // Runs `work` as another workstation: on a thread with connections of its own.
    static void elsewhere(const std::function<void()>& work)
    {
        std::thread([&work] {
            work();
            Database::closeAll();
        }).join();
    }
    static DbError failureOf(const std::function<void()>& action)
    {
        try {
            action();
        } catch (const DbError& e) {
            return e;
        }
        ADD_FAILURE() << "the action did not fail";
        return DbError(QString());
    }
    // Another workstation's edit of row `numero` of "Conta" in `company`, on a thread of its own:
    // its refusal, or empty when it was let in (and `then` did its work in the edit).
    static QString editElsewhere(const QString& company, int numero,
                                 const std::function<void(Table&)>& then = [](Table& o) { o.cancel(); })
    {
        QString refused;
        elsewhere([&] {
            Table o(company, "Conta");
            o.open();
            o.findKey({numero});
            try {
                o.edit();
            } catch (const DbError& e) {
                refused = e.message();
                return;
            }
            then(o);
        });
        return refused;
    }

    // Opens `opened` through a go-between that stalls after `readyAnswers` answers of the server
    // (see StallingProxy): from the stall on, the opening ends within the connection limit (2 s
    // here; an exchange waiting its own answer limit would take 4), with a message that gives that
    // time, and does not hang. The time the server took to answer before the stall (a new
    // database is made in a second or more on a busy machine) is not part of the limit.
    void expectOpeningStalls(const QString& opened, int readyAnswers)
    {
        const QByteArray own = qgetenv("PLEXON_SERVER_SETTINGS");
        const ServerSettings direct = ServerSettings::read(QString::fromLocal8Bit(own));
        const QString proxyFolder = dir.mkdir(QStringLiteral("proxy%1").arg(readyAnswers));
        plexon::test::StallingProxy proxy(proxyFolder, direct.host, direct.port, readyAnswers);
        ServerSettings stalling = direct;
        stalling.host = proxyFolder;
        const QString path = dir.file("stalling.ini");
        ASSERT_TRUE(stalling.write(path));
        qputenv("PLEXON_SERVER_SETTINGS", path.toLocal8Bit());
        DbError stalled{QString()};
        {
            Deadline bound(60, "opening a folder on a stalling server");
            stalled = failureOf([&] { Database::at(opened); });
        }
        const qint64 waited = proxy.msSinceStall();
        qputenv("PLEXON_SERVER_SETTINGS", own);
        Database::closeAll();
        EXPECT_TRUE(stalled.message().contains("Não foi possível conectar ao servidor de dados " + proxyFolder +
                                               " (o servidor não respondeu em 2 segundos)"))
            << stalled.message().toStdString();
        EXPECT_GE(waited, 0) << "the server stalled";
        EXPECT_LT(waited, 3000) << "waited after the server stopped answering";
        EXPECT_FALSE(stalled.message().endsWith("..")) << stalled.message().toStdString();
    }

    // How many of the program's shared domains the settings' database has.
    static int domainsOnServer()
    {
        pg_conn* conn = pg::connect(OtherSession::settingsInUse());
        const PgResult r(conn, pg::exec(conn, "SELECT count(*) FROM pg_type WHERE typname LIKE 'plx\\_%'", 10000));
        pg::disconnect(conn);
        return r.text(0, 0).toInt();
    }
    // A company folder whose "Indexado" an earlier version made, Ana of Rio in it; the program now
    // defines its index anew (one name in each city), so that an opening makes it again.
    QString companyWithAnEarlierIndex(const QString& name)
    {
        const QString company = dir.mkdir(name);
        registerTable(indexedTable(true));
        {
            Table t(company, "Indexado");
            t.open();
            EXPECT_TRUE(postIndexedRow(t, 1, "Ana", "Rio"));
        }
        Database::closeAll();
        registerTable(indexedTable(false));
        return company;
    }
    // Moves the notes that put off the remake of a folder's indexes back by `seconds`, as if that
    // time had passed on the server since the remakes were put off.
    static void agePutOffNotes(const QString& company, int seconds)
    {
        const QString putOff = QStringLiteral("plexon: not made again at ");
        Query q(company, "SELECT c.oid::regclass::text AS nome, obj_description(c.oid, 'pg_class') AS nota FROM pg_class c "
                         "WHERE c.relkind = 'i' AND c.relnamespace = current_schema()::regnamespace");
        q.open();
        OtherSession keeper(company);
        for (; !q.eof(); q.next()) {
            const QString note = q.fieldByName("nota").asString();
            if (!note.startsWith(putOff)) continue;
            const QDateTime tried = QDateTime::fromString(note.mid(putOff.size()), Qt::ISODate);
            keeper.exec("COMMENT ON INDEX " + q.fieldByName("nome").asString() + " IS '" + putOff +
                        tried.addSecs(-seconds).toUTC().toString(Qt::ISODate) + "'");
        }
    }
    // The indexes of a folder's tables that are spares (a name with "~") or not valid.
    static QStringList sparesAndInvalidIndexes(const QString& company)
    {
        Query q(company, "SELECT i.relname AS nome FROM pg_index x JOIN pg_class i ON i.oid = x.indexrelid "
                         "WHERE i.relnamespace = current_schema()::regnamespace AND (i.relname LIKE '%~%' OR NOT "
                         "x.indisvalid) ORDER BY 1");
        q.open();
        QStringList names;
        for (; !q.eof(); q.next()) names << q.fieldByName("nome").asString();
        return names;
    }

    plexon::test::TempDir dir;
    QString folder;
    plexon::test::OwnServer* server = nullptr;
    std::optional<plexon::test::OwnServer> own;  // a case's own server
};

class FreshServerTest : public ServerOutageTest {
protected:
    static void SetUpTestSuite() {}
    static void TearDownTestSuite() {}
    plexon::test::OwnServer* startServer() override { return &own.emplace(); }
};

TEST_F(ServerOutageTest, AfterARestartTheNextActionWorksOnANewConnection)
{
    insert(1, "antes");
    int numero = 1;
    for (const char* mode : {"fast", "immediate"}) {
        server->restart(mode);
        EXPECT_EQ(names().size(), numero) << mode;
        insert(++numero, mode);
    }
    EXPECT_EQ(names(), QStringList({"antes", "fast", "immediate"}));
}

// A table's first opening asks the server about it with questions prepared on the connection:
// after a restart, a table opened for the first time is asked about on the new connection.
TEST_F(ServerOutageTest, AfterARestartATableOpenedForTheFirstTimeIsMadeAndWritten)
{
    insert(1, "antes");
    registerTable(TableDef("Nota").longInt("Numero").text("Texto", 20).key({"Numero"}));
    server->restart("fast");
    Table nota(folder, "Nota");
    nota.open();
    nota.insert();
    nota.setValue("Numero", 1);
    nota.setValue("Texto", "depois");
    nota.post();
    Query q(folder, "SELECT Texto FROM Nota");
    q.open();
    EXPECT_EQ(q.fieldByName("Texto").asString(), "depois");
    EXPECT_EQ(names(), QStringList{"antes"});
}

// The record on screen is altered or deleted as the first action after a restart: taking its
// lock is what finds the connection gone and makes a new one.
TEST_F(ServerOutageTest, AfterARestartTheFirstActionMayBeAnEditOrADeleteOfTheRecordOnScreen)
{
    for (int numero : {1, 2, 3, 4}) insert(numero, "antes");
    int numero = 0;
    for (const char* mode : {"fast", "immediate"}) {
        Table edited(folder, "Conta"), deleted(folder, "Conta");
        edited.open();
        deleted.open();
        ASSERT_TRUE(edited.findKey({++numero}));
        ASSERT_TRUE(deleted.findKey({++numero}));
        server->restart(mode);
        {
            Deadline bound(30, "an edit after a restart");
            edited.edit();
        }
        edited.setValue("Nome", mode);
        edited.post();
        server->restart(mode);
        {
            Deadline bound(30, "a delete after a restart");
            deleted.deleteRecord();
        }
    }
    EXPECT_EQ(names(), QStringList({"fast", "immediate"}));
}

TEST_F(ServerOutageTest, AUnitOfWorkCutOffByARestartFailsWholeWithAMessageAndIsNotReplayed)
{
    insert(1, "antes");
    {
        WriteTransaction unit(folder);
        unit.database().exec("INSERT INTO Conta (Numero, Nome) VALUES (2, 'meio')");
        server->restart("fast");
        const DbError lost = failureOf([&] { unit.database().exec("INSERT INTO Conta (Numero, Nome) VALUES (3, 'fim')"); });
        EXPECT_EQ(lost.kind(), DbError::Kind::ConnectionLost);
        EXPECT_TRUE(lost.message().startsWith("A conexão com o servidor de dados")) << lost.message().toStdString();
        EXPECT_TRUE(lost.message().contains("nada dela ficou gravado pela metade")) << lost.message().toStdString();
        EXPECT_TRUE(lost.message().contains("repita a operação")) << lost.message().toStdString();
        // The rest of the unit does not go on over a new connection either.
        EXPECT_EQ(failureOf([&] { unit.database().exec("INSERT INTO Conta (Numero, Nome) VALUES (4, 'depois')"); })
                      .kind(),
                  DbError::Kind::ConnectionLost);
        EXPECT_EQ(failureOf([&] { unit.commit(); }).kind(), DbError::Kind::ConnectionLost);
    }
    EXPECT_EQ(names(), QStringList({"antes"}));
}

// A unit cut off by an immediate restart, while another workstation saves as soon as the server
// is back (its units may get the lost unit's transaction ids again): the first workstation's
// message says what its rows say. Here the restart comes before the COMMIT, so nothing of the unit
// is stored and the message says so; never "gravada por inteiro".
TEST_F(ServerOutageTest, AUnitCutOffByAnImmediateRestartIsToldAsStoredOnlyWhenItsRowsAre)
{
    registerWorkerTables();
    insert(1, "antes");
    int rounds = 0;
    for (int numero : {2, 3, 4}) {
        SCOPED_TRACE(numero);
        QString message;
        {
            WriteTransaction unit(folder);
            unit.database().exec("INSERT INTO Conta (Numero, Nome) VALUES (?, 'perdida')", {numero});
            server->restart("immediate");
            QProcess other;  // another workstation saves meanwhile
            other.start(QStringLiteral(DB_WORKER_PATH), {"number", folder, "3"});
            ASSERT_TRUE(other.waitForFinished(60000));
            ASSERT_EQ(other.exitCode(), 0) << other.readAllStandardError().toStdString();
            try {
                unit.commit();
            } catch (const DbError& e) {
                EXPECT_EQ(e.kind(), DbError::Kind::ConnectionLost);
                message = e.message();
            }
        }
        const QStringList notices = takeNotices();
        const bool stored = names().contains("perdida");
        EXPECT_FALSE(stored);
        EXPECT_TRUE(notices.isEmpty()) << notices.join('\n').toStdString();
        EXPECT_FALSE(message.isEmpty());
        EXPECT_FALSE(message.contains("gravada por inteiro")) << message.toStdString();
        EXPECT_TRUE(message.contains("nada dela") || message.contains("não foi possível saber"))
            << message.toStdString();
        ++rounds;
    }
    Query numbered(folder, "SELECT COUNT(*) AS N FROM Numerado");
    numbered.open();
    EXPECT_EQ(numbered.fieldByName("N").asInteger(), 3 * rounds) << "the other workstation's rows are all stored";
    insert(5, "depois");
    EXPECT_EQ(names(), QStringList({"antes", "depois"}));
}

// A unit committed, and the server stops answering at a statement after it: the unit stays
// saved, and the message of what failed does not say it was not; a write of its own whose answer
// is lost is told as not known.
TEST_F(ServerOutageTest, AServerLostAfterACommitNeverTellsTheUnitNotSaved)
{
    insert(1, "antes");
    struct Case {
        const char* what;
        std::function<void()> afterCommit;
        const char* told;
    };
    const Case cases[] = {
        {"a read", [this] { names(); }, "Nenhuma gravação estava em andamento: o que já foi gravado continua gravado."},
        {"a write of its own",
         [this] { Database::at(folder).exec("UPDATE Conta SET Nome = 'mudada' WHERE Numero = 1"); },
         "Não foi possível saber se a alteração em andamento chegou a ser gravada"},
    };
    int numero = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        {
            WriteTransaction unit(folder);
            unit.database().exec("INSERT INTO Conta (Numero, Nome) VALUES (?, 'gravada')", {++numero});
            unit.commit();
        }
        server->freeze();
        const DbError cut = failureOf(c.afterCommit);
        server->thaw();
        EXPECT_EQ(cut.kind(), DbError::Kind::ConnectionLost);
        EXPECT_TRUE(cut.message().contains(c.told)) << cut.message().toStdString();
        EXPECT_FALSE(cut.message().contains("nada dela ficou gravado")) << cut.message().toStdString();
    }
    EXPECT_EQ(names().count("gravada"), 2) << "both units stay saved";
}

// The record lock of an edit goes with the session that took it (a restart of the server, or the
// server ending that session alone); its lease keeps the record the workstation's: another
// workstation may not edit it meanwhile, and the workstation's next action (a read, the post)
// takes the lock again first; the post stores the record, the row still as it was read. Once the
// lease ran out with the workstation still cut off, another workstation may take the record: the
// post then says so, whatever the other did with it. A row changed without its lock (a statement
// of another workstation) refuses the post too.
TEST_F(ServerOutageTest, AnEditAcrossARestartIsPostedOnlyWhenNobodyChangedOrTookTheRow)
{
    const plexon::test::ScopedLeaseTimes program;
    const QString takenOver = DbError::takenOver(waitText(leaseTimes().marginMs)).message();
    struct Case {
        const char* meanwhile;
        bool restart;  // or only this workstation's session ended by the server
        bool leaseRunsOut;
        QString refusal;  // empty: posted
        QString stored;
    };
    const Case cases[] = {
        {"nothing", true, false, {}, "minha"},
        {"a read of its own", false, true, {}, "minha"},
        {"changed by a statement", false, false, kRecordChanged, "outra"},
        {"changed", true, true, takenOver, "outra"},
        {"held", true, true, takenOver, "antes"},
    };
    insert(1, "antes");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.meanwhile);
        Database::at(folder).exec("UPDATE Conta SET Nome = 'antes'");
        Table t(folder, "Conta");
        t.open();
        ASSERT_TRUE(t.findKey({1}));
        t.edit();
        t.setValue("Nome", "minha");
        if (c.restart)
            server->restart("fast");
        else
            EXPECT_EQ(failureOf([this] { Database::at(folder).exec("SELECT pg_terminate_backend(pg_backend_pid())"); })
                          .kind(),
                      DbError::Kind::ConnectionLost);
        EXPECT_EQ(editElsewhere(folder, 1), kRecordLocked) << "while its lease runs";

        std::promise<void> locked, done;
        std::thread other;
        // Its first action connects again and takes the lock again before anything else: the
        // record stays its own past the lease.
        if (c.meanwhile == std::string("a read of its own")) {
            EXPECT_EQ(names(), QStringList{"antes"});
        }
        // Asked of another connection: this workstation's own next action would take its lock again.
        if (c.leaseRunsOut) elsewhere([this] { plexon::test::runOutLeases(folder); });
        if (c.meanwhile == std::string("a read of its own")) {
            EXPECT_EQ(editElsewhere(folder, 1), kRecordLocked) << "once its lease ran out";
        } else if (c.meanwhile == std::string("changed by a statement")) {
            elsewhere([this] { Database::at(folder).exec("UPDATE Conta SET Nome = 'outra'"); });
        } else if (c.meanwhile == std::string("changed")) {
            EXPECT_EQ(editElsewhere(folder, 1,
                                    [](Table& o) {
                                        o.setValue("Nome", "outra");
                                        o.post();
                                    }),
                      QString());
        } else if (c.meanwhile == std::string("held")) {
            other = std::thread([&] {
                {
                    Table o(folder, "Conta");
                    o.open();
                    o.findKey({1});
                    o.edit();
                    locked.set_value();
                    done.get_future().wait();
                    o.cancel();
                }
                Database::closeAll();
            });
            locked.get_future().wait();
        }
        if (c.refusal.isEmpty()) {
            t.post();
        } else {
            EXPECT_EQ(failureOf([&] { t.post(); }).message(), c.refusal);
            t.cancel();
        }
        if (other.joinable()) {
            done.set_value();
            other.join();
        }
        EXPECT_EQ(names(), QStringList({c.stored}));
    }
}

// A workstation left idle with a record open while the server restarts connects again on its own
// as it renews the lease of its records, and takes its lock again: the record stays its own
// whatever the time since, and its post stores it.
TEST_F(ServerOutageTest, AnIdleWorkstationConnectsAgainAndTakesItsRecordBackAsItRenewsItsLease)
{
    const plexon::test::ScopedLeaseTimes shortRenewal({100, 60000});
    insert(1, "antes");
    Table t(folder, "Conta");
    t.open();
    ASSERT_TRUE(t.findKey({1}));
    t.edit();
    t.setValue("Nome", "minha");
    const quint64 session = Database::at(folder).engine().session();
    server->restart("fast");
    EXPECT_TRUE(QTest::qWaitFor([&] { return Database::at(folder).engine().session() != session; }, 10000))
        << "connected again while idle";
    elsewhere([this] { plexon::test::runOutLeases(folder); });
    EXPECT_EQ(editElsewhere(folder, 1), kRecordLocked);
    t.post();
    EXPECT_EQ(names(), QStringList{"minha"});
}

// A workstation cut off from the server keeps the record it is typing for the whole of the lease
// the program gives it, its renewal period and the margin after it, not for the renewal period
// alone: its last renewal 45 s back (and 80 s), another workstation is still refused; once the
// lease has run out, the other takes the record, and the cut-off workstation's post says so.
TEST_F(ServerOutageTest, ACutOffWorkstationKeepsItsRecordForTheRenewalAndTheMarginAfterIt)
{
    const plexon::test::ScopedLeaseTimes program;
    ASSERT_EQ(leaseTimes().renewalMs, 30000);
    ASSERT_EQ(leaseTimes().lastsMs(), 90000);
    const QString takenOver = DbError::takenOver(waitText(leaseTimes().marginMs)).message();
    insert(1, "antes");
    Table t(folder, "Conta");
    t.open();
    ASSERT_TRUE(t.findKey({1}));
    t.edit();
    t.setValue("Nome", "minha");
    EXPECT_EQ(failureOf([this] { Database::at(folder).exec("SELECT pg_terminate_backend(pg_backend_pid())"); }).kind(),
              DbError::Kind::ConnectionLost);
    // As if that long had passed on the server since the lease's last renewal.
    const auto renewedAgo = [this](int seconds) {
        elsewhere([this, seconds] {
            Database::at(folder).exec(
                QStringLiteral("UPDATE public.plx_leases SET renewed = clock_timestamp() - %1 * interval '1 second' "
                               "WHERE NOT released")
                    .arg(seconds));
        });
    };
    for (int seconds : {45, 80}) {
        renewedAgo(seconds);
        EXPECT_EQ(editElsewhere(folder, 1), kRecordLocked) << "renewed " << seconds << " s ago";
    }
    renewedAgo(95);
    EXPECT_EQ(editElsewhere(folder, 1,
                            [](Table& o) {
                                o.setValue("Nome", "outra");
                                o.post();
                            }),
              QString())
        << "once its lease ran out";
    EXPECT_EQ(failureOf([&] { t.post(); }).message(), takenOver);
    t.cancel();
    EXPECT_EQ(names(), QStringList{"outra"});
}

// Another workstation posted a row at "Incluir" and types its record, its row held under its
// record lock (db_worker provisional). Its connection is cut (its session ended by the server), or
// the server restarts: while its lease runs, nothing of it is taken over here (a sweep, a takeover
// of its key, an edit), and its "Gravar", which connects again and takes its lock again first,
// stores the record. Once its lease ran out the row is taken over, and its "Gravar" says so and
// stores nothing.
TEST_F(ServerOutageTest, ARowBeingTypedIsKeptAcrossACutOrARestartUntilItsLeaseRunsOut)
{
    registerWorkerTables();
    const plexon::test::ScopedLeaseTimes program;
    const ProvisionalRows& novos = provisionalDocuments();
    const QString takenOver =
        QString(DbError::takenOver(waitText(leaseTimes().marginMs)).message()).replace('\n', QStringLiteral(" | "));
    struct Case {
        const char* what;
        std::function<void()> cutOff;
        bool leaseRunsOut;
        QString told;
    };
    // The server ends the other workstation's session, and it is gone before the test goes on.
    auto cut = [this] {
        const QString others = "FROM pg_stat_activity WHERE application_name = 'Plexon' AND pid <> pg_backend_pid() "
                               "AND datname = current_database()";
        Database::at(folder).exec("SELECT pg_terminate_backend(pid) " + others);
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return plexon::test::readRows(folder, "SELECT count(*) " + others) == QStringList{"0"}; }, 10000));
    };
    auto restart = [this] { server->restart("fast"); };
    const Case cases[] = {
        {"a cut connection", cut, false, "saved"},
        {"a restart", restart, false, "saved"},
        {"a restart, and its lease ran out", restart, true, takenOver},
    };
    int codigo = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ++codigo;
        QProcess holder;
        holder.start(QStringLiteral(DB_WORKER_PATH), {"provisional", folder, QString::number(codigo)});
        ASSERT_TRUE(holder.waitForReadyRead(30000)) << holder.readAllStandardError().toStdString();
        ASSERT_EQ(holder.readAllStandardOutput().trimmed(), "held");
        c.cutOff();
        if (c.leaseRunsOut) plexon::test::runOutLeases(folder);
        Database& db = Database::at(folder);
        EXPECT_EQ(db.recordsHeldElsewhere({RecordLock::recordOf("Numerado", {1, codigo})}).isEmpty(), c.leaseRunsOut);
        const QList<QVariantList> abandoned = abandonedRows(db, novos);
        EXPECT_EQ(abandoned.size(), c.leaseRunsOut ? 1 : 0);
        EXPECT_EQ(sweepAbandoned(db, novos), c.leaseRunsOut ? 1 : 0);
        EXPECT_FALSE(takeOverAbandoned(db, novos, {1, codigo}));
        Table t(folder, "Numerado");
        t.open();
        if (!c.leaseRunsOut) {
            ASSERT_TRUE(t.findKey({1, codigo}));
            EXPECT_EQ(failureOf([&] { t.edit(); }).message(), kRecordLocked);
        }
        holder.write("save\n");
        ASSERT_TRUE(holder.waitForReadyRead(30000)) << holder.readAllStandardError().toStdString();
        const QString told = QString::fromUtf8(holder.readAllStandardOutput().trimmed());
        EXPECT_EQ(told, c.told) << told.toStdString();
        holder.closeWriteChannel();
        ASSERT_TRUE(holder.waitForFinished(30000));
        EXPECT_EQ(holder.exitCode(), 0) << holder.readAllStandardError().toStdString();
        const QStringList stored = plexon::test::readRows(
            folder, QStringLiteral("SELECT Origem FROM Numerado WHERE Codigo = %1").arg(codigo));
        EXPECT_EQ(stored, c.leaseRunsOut ? QStringList() : QStringList{"gravado"});
    }
}

// The server ends a workstation's session while it sits idle with a record open, and its
// connection brings the server's last words but not yet the close (a network that lags behind):
// the workstation's next action takes those words for the end they are and connects again, so
// the post takes the record's lock again and stores it, and is not refused as cut off.
TEST_F(ServerOutageTest, ASessionEndedWhileIdleIsFoundEndedByTheServersLastWords)
{
    insert(1, "antes");
    OtherSession keeper(folder);
    const ServerSettings direct = OtherSession::settingsInUse();
    const QString proxyFolder = dir.mkdir("proxy");
    plexon::test::StallingProxy proxy(proxyFolder, direct.host, direct.port, std::numeric_limits<int>::max());
    proxy.keepClientsOpen();
    ServerSettings lagging = direct;
    lagging.host = proxyFolder;
    ASSERT_TRUE(lagging.write(dir.file("lenta.ini")));
    const QByteArray own = qgetenv("PLEXON_SERVER_SETTINGS");
    const std::shared_ptr<void> back(nullptr, [&own](void*) {
        Database::closeAll();
        qputenv("PLEXON_SERVER_SETTINGS", own);
    });
    Database::closeAll();
    qputenv("PLEXON_SERVER_SETTINGS", dir.file("lenta.ini").toLocal8Bit());
    Table t(folder, "Conta");
    t.open();
    ASSERT_TRUE(t.findKey({1}));
    t.edit();
    t.setValue("Nome", "minha");
    const QString session = plexon::test::readRows(folder, "SELECT pg_backend_pid()").value(0);
    keeper.exec("SELECT pg_terminate_backend(" + session + ")");
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return keeper.first("SELECT count(*) FROM pg_stat_activity WHERE pid = " + session) == "0"; }, 10000));
    t.post();
    EXPECT_EQ(names(), QStringList{"minha"});
}

// A workstation whose connection stalls in the middle of a unit of work (reached through a
// go-between that stops passing anything on) leaves its session idle in a transaction, holding
// the folder's write lock and the row it wrote: the server ends that session once it has been
// idle for the program's limit, so another workstation's save, started as the stall began, goes
// through within its own wait, without a message.
TEST_F(ServerOutageTest, ASessionStalledInTheMiddleOfAUnitHoldsUpAnotherSaveNoLongerThanTheIdleLimit)
{
    registerWorkerTables();
    // A statement limit of 10 seconds: a save waits 5 for a write lock, a session idle in a
    // transaction is ended after 4.
    ServerSettings direct = OtherSession::settingsInUse();
    direct.statementTimeout = 10;
    const int idleMs = pg::idleTransactionLimitMs(direct);
    ASSERT_LT(idleMs, pg::lockWaitMs(direct));
    const QString proxyFolder = dir.mkdir("proxy");
    std::optional<plexon::test::StallingProxy> proxy;
    proxy.emplace(proxyFolder, direct.host, direct.port, std::numeric_limits<int>::max());
    ServerSettings stalling = direct;
    stalling.host = proxyFolder;
    ASSERT_TRUE(direct.write(dir.file("direta.ini")));
    ASSERT_TRUE(stalling.write(dir.file("parada.ini")));
    const QByteArray own = qgetenv("PLEXON_SERVER_SETTINGS");
    const std::shared_ptr<void> back(nullptr, [&own](void*) { qputenv("PLEXON_SERVER_SETTINGS", own); });
    qputenv("PLEXON_SERVER_SETTINGS", dir.file("direta.ini").toLocal8Bit());
    {
        Table t(folder, "Numerado");
        t.open();  // the table is there before the stall
    }
    qputenv("PLEXON_SERVER_SETTINGS", dir.file("parada.ini").toLocal8Bit());
    std::promise<void> written, finish;
    std::thread stalled([&] {
        {
            WriteTransaction unit(folder);
            unit.database().exec("INSERT INTO Numerado (Filial, Codigo, Origem) VALUES (1, 1, 'parada')");
            written.set_value();
            finish.get_future().wait();
        }
        Database::closeAll();
    });
    written.get_future().wait();
    qputenv("PLEXON_SERVER_SETTINGS", dir.file("direta.ini").toLocal8Bit());
    proxy->stall();
    QProcess other;  // another workstation saves, directly
    other.start(QStringLiteral(DB_WORKER_PATH), {"number", folder, "1"});
    const bool ended = other.waitForFinished(60000);
    const qint64 waited = proxy->msSinceStall();
    EXPECT_TRUE(ended);
    EXPECT_EQ(other.exitCode(), 0) << other.readAllStandardError().toStdString();
    EXPECT_LT(waited, idleMs + 3000) << "the save waited for the stalled session";
    proxy.reset();  // the stalled workstation finds its connection gone at once
    finish.set_value();
    stalled.join();
    EXPECT_EQ(plexon::test::readRows(folder, "SELECT Codigo, Origem IS NULL FROM Numerado"), QStringList{"1|0"})
        << "the other's row, not the stalled one's";
}

TEST_F(ServerOutageTest, AFrozenServerEndsTheActionWithAMessageAndTheNextActionConnectsAgain)
{
    insert(1, "antes");
    server->freeze();
    QElapsedTimer clock;
    clock.start();
    const DbError frozen = failureOf([&] { names(); });
    EXPECT_EQ(frozen.kind(), DbError::Kind::ConnectionLost);
    EXPECT_TRUE(frozen.message().contains("não respondeu em 4 segundos")) << frozen.message().toStdString();
    EXPECT_TRUE(frozen.message().contains("Verifique se o servidor está funcionando"))
        << frozen.message().toStdString();
    // A program that starts meanwhile gives up on connecting too.
    const DbError refused = failureOf([&] { Database::at(dir.mkdir("Emp2")); });
    EXPECT_TRUE(refused.message().contains("Não foi possível conectar ao servidor de dados"))
        << refused.message().toStdString();
    EXPECT_LT(clock.elapsed(), 20000);
    server->thaw();
    EXPECT_EQ(names(), QStringList({"antes"}));
}

// A server (or a network) that lets a connection in and then stops answering, at any exchange of
// the opening of a folder: right after the start-up, one exchange after the session's settings,
// at the folder's own connection. The opening gives up within the connection limit as a whole,
// with a message, and does not hang.
TEST_F(ServerOutageTest, OpeningAFolderOnAServerThatStallsAtAnyExchangeEndsWithinTheLimit)
{
    insert(1, "antes");
    Database::closeAll();
    struct Stage {
        const char* what;
        int readyAnswers;  // passed on before the stall
    };
    const Stage stages[] = {
        {"right after the start-up", 1},
        {"one exchange after the session settings", 2},
        {"at the folder's connection", 5},
    };
    for (const Stage& stage : stages) {
        SCOPED_TRACE(stage.what);
        expectOpeningStalls(folder, stage.readyAnswers);
    }
    EXPECT_EQ(names(), QStringList({"antes"})) << "the server itself still answers";
}

// The same while a new folder is set up on the server (its database where each folder has one,
// the set-up transaction that makes its schema, the session's settings after it): the set-up's
// statements wait within the opening's limit too, and the message gives the time truly waited.
TEST_F(ServerOutageTest, OpeningANewFolderOnAServerThatStallsWhileSettingItUpEndsWithinTheLimit)
{
    insert(1, "antes");  // the server's shared objects and its record of the settings are made
    Database::closeAll();
    // Exchanges passed on before the stall: with a schema per folder, the set-up's BEGIN, its
    // CREATE SCHEMA and the session's settings after the set-up stall; with a database per
    // folder, its CREATE DATABASE, the session's settings and the first question on the new
    // database.
    for (int readyAnswers : {6, 8, 10}) {
        SCOPED_TRACE(readyAnswers);
        expectOpeningStalls(dir.mkdir(QStringLiteral("Nova%1").arg(readyAnswers)), readyAnswers);
    }
    EXPECT_EQ(names(), QStringList({"antes"})) << "the server itself still answers";
}

// A fresh server's first folder: the objects every folder shares (collation, domains, functions)
// are made as it opens, in one transaction with a look-up before each domain. A server that stalls
// at any of those exchanges ends the opening within the connection limit as well, nothing of the
// set-up stays, and once the server answers the folder opens and saves.
TEST_F(FreshServerTest, TheFirstFolderOfAFreshServerStallingWhileItsSharedObjectsAreMadeEndsWithinTheLimit)
{
    const bool schemas = OtherSession::settingsInUse().layout == ServerSettings::Layout::Schemas;
    // Exchanges passed on before the stall: the look-ups and domains of the set-up.
    for (int readyAnswers : {10, 15, 20}) {
        SCOPED_TRACE(readyAnswers);
        expectOpeningStalls(folder, readyAnswers);
        if (schemas) {
            EXPECT_EQ(domainsOnServer(), 0) << "the set-up stalled midway and left nothing";
        }
    }
    insert(1, "depois");
    EXPECT_EQ(names(), QStringList({"depois"}));
    if (schemas) {
        EXPECT_GT(domainsOnServer(), 0);
    }
}

// A table whose index an earlier version made, opened while another workstation holds the table
// (a report that reads it in a transaction that lasts, a unit that writes it and has not ended):
// the opening waits for it a moment only, and the table opens with the index it has, which keeps
// its rows as before; nothing of the try is left behind, and the log does not call the holder a
// writer when it only reads. The remake is put off: the openings meanwhile, also once the other
// has ended, pay nothing for it; once the pause is over, the next opening makes the index again
// as now defined. Saves in the folder go on meanwhile.
TEST_F(ServerOutageTest, AnIndexThatCannotBeMadeAgainNowLeavesItsTableOpenWithTheIndexItHas)
{
    struct Case {
        const char* holder;
        const char* sql;
    };
    // The clocks of the workstations that try and that open meanwhile, off the server's by
    // seconds: the pause is the server's hour, whatever theirs say.
    struct Clocks {
        qint64 trying, meanwhile;
    };
    const Case cases[] = {
        {"a report", "BEGIN ISOLATION LEVEL REPEATABLE READ; SELECT count(*) FROM Indexado"},
        {"a unit that writes", "BEGIN; INSERT INTO Indexado (Codigo, Nome, Cidade) VALUES (9, 'Outra', 'Rio')"},
    };
    const Clocks clocks[] = {{3600, 7200}, {-3600, 0}};
    for (int i = 0; i < 2; ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.holder);
        const QString company = companyWithAnEarlierIndex(QString::fromLatin1(c.holder).replace(' ', '_'));
        {
            OtherSession holder(company);
            holder.exec(c.sql);
            const plexon::test::LogLines log;
            QElapsedTimer clock;
            clock.start();
            Table t(company, "Indexado");
            DbError failed{QString()};
            try {
                const plexon::os::ScopedFixedClock off(QDateTime::currentDateTime().addSecs(clocks[i].trying));
                t.open();
            } catch (const DbError& e) {
                failed = e;
            }
            EXPECT_LT(clock.elapsed(), 5000) << "the opening waited a few seconds at most";
            EXPECT_TRUE(failed.message().isEmpty()) << failed.message().toStdString();
            EXPECT_FALSE(postIndexedRow(t, 2, "ANA", "Lima")) << "the index it has keeps one Ana";
            EXPECT_FALSE(log.text().contains("Outra estação está gravando")) << log.text().toStdString();
            EXPECT_TRUE(log.text().contains("could not be made again now; the table opens with the indexes it has "
                                            "and the remake is put off: \"another workstation held the table"))
                << log.text().toStdString();
            insert(1, c.holder);  // a save elsewhere in the folder
            Database::closeAll();
            clock.restart();
            {
                const plexon::os::ScopedFixedClock off(QDateTime::currentDateTime().addSecs(clocks[i].meanwhile));
                Table again(company, "Indexado");
                again.open();  // another program's opening meanwhile
            }
            EXPECT_LT(clock.elapsed(), 2500)
                << "an opening while the remake is put off pays nothing for it (a try waits its 3 s)";
            EXPECT_EQ(log.text().count("could not be made again now"), 1) << "tried again meanwhile";
            holder.exec("ROLLBACK");
        }
        EXPECT_EQ(sparesAndInvalidIndexes(company), QStringList()) << "nothing of the tries is left behind";
        Database::closeAll();
        EXPECT_TRUE(ensureTableSchema(Database::at(company), indexedTable(false)).stored.indexes.value(
                        storedIndexName("Indexado", "Nome").toUpper()).startsWith("plexon: not made again at"))
            << "put off also once the holder has ended";
        Database::closeAll();
        agePutOffNotes(company, 3601);
        {
            Table t(company, "Indexado");
            t.open();
            EXPECT_TRUE(postIndexedRow(t, 2, "ANA", "Lima")) << "made again: one Ana in each city";
            EXPECT_FALSE(postIndexedRow(t, 3, "ana", "LIMA"));
            EXPECT_FALSE(ensureTableSchema(Database::at(company), indexedTable(false)).changed);
        }
        Database::at(folder).exec("DELETE FROM Conta");
    }
}

// A workstation whose opening put an index's remake off (a report held the table) and that stays
// open holds no turn of the remake: once the pause is over (an hour on the server's clock), another
// workstation's opening makes the index again as now defined, without waiting for a turn.
TEST_F(ServerOutageTest, AWorkstationThatPutARemakeOffAndStaysOpenLeavesTheNextRemakeToAnother)
{
    const QString company = companyWithAnEarlierIndex("Adiada");
    const plexon::test::LogLines log;
    Table first(company, "Indexado");
    {
        OtherSession report(company);
        report.exec("BEGIN ISOLATION LEVEL REPEATABLE READ; SELECT count(*) FROM Indexado");
        first.open();
        report.exec("ROLLBACK");
    }
    ASSERT_TRUE(log.text().contains("the remake is put off")) << log.text().toStdString();
    agePutOffNotes(company, 3601);
    bool remade = false;
    elsewhere([&] {
        Table other(company, "Indexado");
        other.open();
        remade = postIndexedRow(other, 2, "ANA", "Lima");
    });
    EXPECT_TRUE(remade) << "made again: one Ana in each city";
    EXPECT_FALSE(log.text().contains("are being made again elsewhere")) << log.text().toStdString();
    EXPECT_TRUE(first.active()) << "the first workstation stayed open all along";
    EXPECT_EQ(sparesAndInvalidIndexes(company), QStringList());
}

// A table whose five indexes an earlier version made, opened behind a report that lasts: the
// opening gives the remake a few seconds in all (not a wait for each index), a program that opens
// the table at the same time waits for the first as long at most, and the next opening pays
// nothing. An earlier version's spare left behind goes when its index is made again.
TEST_F(ServerOutageTest, ATableWithManyOldIndexesOpensWithinAFewSecondsBehindAReport)
{
    auto quinto = [](bool earlier) {
        TableDef def("Quinto");
        def.longInt("Codigo").key({"Codigo"});
        for (const char* f : {"A", "B", "C", "D", "E"}) def.text(f, 10);
        for (const char* f : {"A", "B", "C", "D", "E"})
            def.index(QStringLiteral("Por%1").arg(f), earlier ? QStringList{f} : QStringList{f, "Codigo"}, true, false);
        return def;
    };
    const QString company = dir.mkdir("Quinto");
    registerTable(quinto(true));
    {
        Table t(company, "Quinto");
        t.open();
        t.insert();
        t.setValue("Codigo", 1);
        t.post();
    }
    Database::at(company).exec(QStringLiteral("CREATE INDEX %1 ON Quinto (A)").arg(quoteName(storedIndexName("Quinto", "PorA~new"))));
    Database::closeAll();
    registerTable(quinto(false));
    {
        OtherSession report(company);
        report.exec("BEGIN ISOLATION LEVEL REPEATABLE READ; SELECT count(*) FROM Quinto");
        QElapsedTimer clock;
        clock.start();
        qint64 meanwhile = 0;
        std::thread other([&] {
            QThread::msleep(200);
            QElapsedTimer own;
            own.start();
            Table t(company, "Quinto");
            t.open();
            meanwhile = own.elapsed();
            t.close();
            Database::closeAll();
        });
        Table t(company, "Quinto");
        t.open();
        const qint64 first = clock.elapsed();
        other.join();
        EXPECT_LT(first, 5000) << "the remaking program";
        EXPECT_LT(meanwhile, 5000) << "a program opening the table meanwhile";
        Database::closeAll();
        clock.restart();
        Table again(company, "Quinto");
        again.open();
        EXPECT_LT(clock.elapsed(), 2500) << "the next opening (a try waits its 3 s)";
        report.exec("ROLLBACK");
    }
    Database::closeAll();
    agePutOffNotes(company, 3601);
    {
        EXPECT_TRUE(ensureTableSchema(Database::at(company), quinto(false)).changed);
        EXPECT_FALSE(ensureTableSchema(Database::at(company), quinto(false)).changed) << "all five made again";
    }
    EXPECT_EQ(sparesAndInvalidIndexes(company), QStringList());
}

// The server stops answering while an opening makes an index again (behind a report, so that the
// remake is waiting): the opening ends within a few seconds (the remake's time and a margin), not
// after a wait for each of its exchanges. The remake runs on a connection of its own: the
// workstation keeps its connection, and the record it has open stays its own and is stored.
TEST_F(ServerOutageTest, AServerThatStallsDuringAnIndexRemakeEndsTheOpeningWithinAFewSeconds)
{
    const QString company = dir.mkdir("Parada");
    registerTable(indexedTable(true));
    {
        Table t(company, "Indexado");
        t.open();
    }
    insert(1, "antes", company);
    Database::closeAll();
    registerTable(indexedTable(false));
    auto session = [&company] { return plexon::test::readRows(company, "SELECT pg_backend_pid()"); };
    Table conta(company, "Conta");
    conta.open();
    ASSERT_TRUE(conta.findKey({1}));
    conta.edit();
    conta.setValue("Nome", "minha");
    const QStringList before = session();
    OtherSession report(company);
    report.exec("BEGIN ISOLATION LEVEL REPEATABLE READ; SELECT count(*) FROM Indexado");
    const plexon::test::LogLines log;
    // The server answers again once the remake has given up.
    std::thread stall([this, &log] {
        QThread::msleep(500);
        server->freeze();
        const QDeadlineTimer giveUp(30000);
        while (!log.text().contains("were not made again") && !giveUp.hasExpired()) QThread::msleep(20);
        server->thaw();
    });
    QElapsedTimer clock;
    clock.start();
    {
        Deadline bound(60, "an opening while the server stalls in an index remake");
        try {
            Table t(company, "Indexado");
            t.open();
        } catch (const DbError& e) {
            EXPECT_EQ(e.kind(), DbError::Kind::Io) << e.message().toStdString();
        }
    }
    const qint64 elapsed = clock.elapsed();
    stall.join();
    EXPECT_LT(elapsed, 9000);
    EXPECT_EQ(session(), before) << "the workstation's own connection";
    EXPECT_EQ(editElsewhere(company, 1), kRecordLocked);
    conta.post();
    EXPECT_EQ(plexon::test::readRows(company, "SELECT Nome FROM Conta"), QStringList{"minha"});
    report.exec("ROLLBACK");
}

// A workstation whose server user owns its company's schema and nothing more is refused, naming in
// words the rights it lacks on the tables every workstation shares, and the grant that gives
// them; once given, it opens the company, saves and holds a record for an edit.
TEST_F(ServerOutageTest, AUserThatOwnsOnlyItsSchemaIsToldWhichRightsItLacksUntilTheyAreGiven)
{
    insert(1, "antes");  // the keeper's workstation makes the shared objects and records the settings
    const QString company = dir.mkdir("Emp2");
    Database::at(company);
    Database::closeAll();
    const QByteArray own = qgetenv("PLEXON_SERVER_SETTINGS");
    const ServerSettings keeper = ServerSettings::read(QString::fromLocal8Bit(own));
    OtherSession(company).exec("CREATE ROLE estacao LOGIN; ALTER SCHEMA " +
                               quoteName(keeper.schemaOf(QFileInfo(company).canonicalFilePath())) +
                               " OWNER TO estacao");
    ServerSettings workstation = keeper;
    workstation.user = "estacao";
    const QString file = dir.file("estacao.ini");
    ASSERT_TRUE(workstation.write(file));
    auto save = [&] { insert(2, "estacao", company); };
    auto hold = [&] {  // a record held for an edit
        Database& db = Database::at(company);
        RecordLock lock = db.lockRecord("Conta", {2});
        db.releaseRecord(lock);
    };
    const QString server = keeper.host;
    const bool databases = keeper.layout == ServerSettings::Layout::Databases;
    const QString companyDatabase = keeper.databaseOf(QFileInfo(company).canonicalFilePath());
    const struct {
        const char* missing;
        std::function<void()> act;
        QString refusal;
        const char* grant;
        bool onTheSettingsDatabase;
    } steps[] = {
        {"the right to read the settings' record", save,
         "O servidor de dados " + server + " não dá ao usuário estacao o direito de consultar (SELECT) na tabela "
             "public.plx_settings do banco de dados " + keeper.database + ", que toda estação usa ao abrir uma "
             "empresa, e a empresa não foi aberta. Peça ao responsável pelo servidor que dê ao usuário da linha "
             "User= do arquivo " + file + " esse direito, nesse banco de dados (GRANT SELECT ON public.plx_settings "
             "TO \"estacao\").",
         "GRANT SELECT ON public.plx_settings TO estacao", true},
        {"the rights on the marks of units of work", save,
         "O servidor de dados " + server + " não dá ao usuário estacao os direitos de consultar (SELECT), incluir "
             "(INSERT), alterar (UPDATE) e excluir (DELETE) na tabela public.plx_unit_marks do banco de dados " +
             companyDatabase + ", que toda estação usa ao gravar, e nada foi gravado. Peça ao responsável pelo "
             "servidor que dê ao usuário da linha User= do arquivo " + file + " esses direitos, nesse banco de dados "
             "(GRANT SELECT, INSERT, UPDATE, DELETE ON public.plx_unit_marks TO \"estacao\").",
         "GRANT SELECT, INSERT, UPDATE, DELETE ON public.plx_unit_marks TO estacao", false},
        {"the rights on the leases of record locks", hold,
         "O servidor de dados " + server + " não dá ao usuário estacao os direitos de consultar (SELECT), incluir "
             "(INSERT), alterar (UPDATE) e excluir (DELETE) na tabela public.plx_leases do banco de dados " +
             companyDatabase + ", que toda estação usa ao alterar ou incluir um registro, e o registro não foi "
             "reservado. Peça ao responsável pelo servidor que dê ao usuário da linha User= do arquivo " + file +
             " esses direitos, nesse banco de dados (GRANT SELECT, INSERT, UPDATE, DELETE ON public.plx_leases TO "
             "\"estacao\").",
         "GRANT SELECT, INSERT, UPDATE, DELETE ON public.plx_leases TO estacao", false},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.missing);
        qputenv("PLEXON_SERVER_SETTINGS", file.toLocal8Bit());
        const DbError refused = failureOf(step.act);
        Database::closeAll();
        qputenv("PLEXON_SERVER_SETTINGS", own);
        EXPECT_EQ(refused.kind(), DbError::Kind::ReadOnly);
        EXPECT_TRUE(refused.message().endsWith(step.refusal)) << refused.message().toStdString();
        if (step.onTheSettingsDatabase)
            OtherSession(keeper).exec(step.grant);
        else
            OtherSession(company).exec(step.grant);
    }
    qputenv("PLEXON_SERVER_SETTINGS", file.toLocal8Bit());
    save();
    hold();
    Database::closeAll();
    qputenv("PLEXON_SERVER_SETTINGS", own);
    Query q(company, "SELECT Nome FROM Conta");
    q.open();
    EXPECT_EQ(q.fieldByName("Nome").asString(), "estacao");
    q.next();
    EXPECT_TRUE(q.eof()) << "only the save that was let through is stored";

    // A company the server does not have yet: this user may not make its schema (or database);
    // the refusal names it and the statement that makes it for the user, and once the
    // administrator has run that, the company opens and saves.
    const QString newCompany = dir.mkdir("Emp3");
    const QString name = keeper.schemaOf(QFileInfo(newCompany).canonicalFilePath());
    const QString statement = databases ? "CREATE DATABASE " + quoteName(name) + " OWNER \"estacao\""
                                        : "CREATE SCHEMA " + quoteName(name) + " AUTHORIZATION \"estacao\"";
    auto saveNew = [&] { insert(3, "nova", newCompany); };
    qputenv("PLEXON_SERVER_SETTINGS", file.toLocal8Bit());
    const DbError notMade = failureOf(saveNew);
    Database::closeAll();
    qputenv("PLEXON_SERVER_SETTINGS", own);
    EXPECT_EQ(notMade.kind(), DbError::Kind::ReadOnly);
    EXPECT_TRUE(notMade.message().endsWith(
        "A empresa desta pasta ainda não tem " + QString(databases ? "o seu banco de dados (" : "o seu esquema (") +
        name + ") no servidor de dados " + server + ", e o usuário estacao da linha User= do arquivo " + file +
        " não pode criá-lo. Peça ao responsável pelo servidor que o crie para esse usuário (" + statement +
        ") e abra a empresa de novo."))
        << notMade.message().toStdString();
    OtherSession(keeper).exec(statement);
    qputenv("PLEXON_SERVER_SETTINGS", file.toLocal8Bit());
    saveNew();
    Database::closeAll();
    qputenv("PLEXON_SERVER_SETTINGS", own);
    Query made(newCompany, "SELECT Nome FROM Conta");
    made.open();
    EXPECT_EQ(made.fieldByName("Nome").asString(), "nova");
}

// On a fresh server, a first workstation whose prefix the server cannot take for a schema is
// refused before anything is written, so the workstations that agree still get in; one whose
// prefix differs from theirs is refused with the prefix as its file writes it.
TEST_F(FreshServerTest, AFirstWorkstationWithABadPrefixLocksNobodyOut)
{
    const QByteArray own = qgetenv("PLEXON_SERVER_SETTINGS");
    const ServerSettings agreed = ServerSettings::read(QString::fromLocal8Bit(own));
    struct Case {
        QString prefix, refusal;  // empty: the workstation of the suite, which gets in
    };
    const Case cases[] = {
        {"pg", "traz Prefix=pg, mas o servidor de dados não aceita nomes que comecem com \"pg_\""},
        {{}, {}},
        {"Ação", "guarda as empresas com Prefix=" + agreed.prefix + ", e o arquivo " + dir.file("estacao.ini") +
                     " desta estação diz Prefix=Ação."},
    };
    for (const Case& c : cases) {
        Database::closeAll();
        ServerSettings s = agreed;
        if (!c.prefix.isEmpty()) s.prefix = c.prefix;
        ASSERT_TRUE(s.write(dir.file("estacao.ini")));
        qputenv("PLEXON_SERVER_SETTINGS", dir.file("estacao.ini").toLocal8Bit());
        if (c.refusal.isEmpty()) {
            insert(1, "primeira");
            EXPECT_EQ(names(), QStringList({"primeira"}));
        } else {
            const DbError refused = failureOf([&] { Database::at(folder); });
            EXPECT_TRUE(refused.message().contains(c.refusal)) << refused.message().toStdString();
        }
    }
    Database::closeAll();
    qputenv("PLEXON_SERVER_SETTINGS", own);
}

// A login the server refuses is said as such (not as a server that is off), naming the lines of
// the settings file to mend. The server is made to ask for passwords first.
TEST_F(FreshServerTest, ARefusedLoginNamesTheLinesOfTheSettingsFileToMend)
{
    const QByteArray own = qgetenv("PLEXON_SERVER_SETTINGS");
    const ServerSettings agreed = ServerSettings::read(QString::fromLocal8Bit(own));
    {
        Database& db = Database::at(folder);
        Query hba(folder, "SELECT setting FROM pg_settings WHERE name = 'hba_file'");
        hba.open();
        QFile file(hba.fieldByName("setting").asString());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << file.fileName().toStdString();
        file.write("local all all scram-sha-256\n");
        file.close();
        db.exec("ALTER USER " + agreed.user + " PASSWORD 'certa'");
        db.exec("SELECT pg_reload_conf()");
    }
    struct Case {
        QString user, password, database, refusal;
    };
    const QString file = dir.file("estacao.ini");
    const Case cases[] = {
        {agreed.user, "errada", agreed.database,
         "recusou o usuário ou a senha. Confira as linhas User= e Password= do arquivo " + file +
             " e tente de novo.\nDetalhe: password authentication failed for user \"" + agreed.user + "\""},
        {agreed.user, "", agreed.database, "pede a senha do usuário " + agreed.user + ", e o arquivo " + file},
        {"ninguem", "certa", agreed.database, "recusou o usuário ou a senha"},
        {agreed.user, "certa", "nenhum", "não tem o banco de dados nenhum"},
    };
    for (const Case& c : cases) {
        Database::closeAll();
        ServerSettings s = agreed;
        s.user = c.user;
        s.password = c.password;
        s.database = c.database;
        s.layout = ServerSettings::Layout::Schemas;
        ASSERT_TRUE(s.write(file));
        qputenv("PLEXON_SERVER_SETTINGS", file.toLocal8Bit());
        const DbError refused = failureOf([&] { Database::at(dir.mkdir("Emp2")); });
        EXPECT_TRUE(refused.message().contains(c.refusal)) << refused.message().toStdString();
        EXPECT_FALSE(refused.message().contains("Verifique se o servidor está ligado")) << refused.message().toStdString();
    }
    Database::closeAll();
    qputenv("PLEXON_SERVER_SETTINGS", own);
}

TEST_F(ServerOutageTest, AStatementPastItsLimitAndAWaitForAnotherWriterEndWithTheirOwnMessages)
{
    const DbError slow = failureOf([&] { Database::at(folder).exec("SELECT pg_sleep(10)"); });
    EXPECT_EQ(slow.kind(), DbError::Kind::Busy);
    EXPECT_TRUE(slow.message().contains("não concluiu a operação no tempo permitido")) << slow.message().toStdString();

    std::promise<void> writing, done;
    std::thread other([&] {
        {
            WriteTransaction unit(folder);
            writing.set_value();
            done.get_future().wait();
        }
        Database::closeAll();
    });
    writing.get_future().wait();
    const DbError waited = failureOf([&] { WriteTransaction unit(folder); });
    done.set_value();
    other.join();
    EXPECT_EQ(waited.kind(), DbError::Kind::Busy);
    EXPECT_TRUE(waited.message().startsWith("Outra estação está gravando nestes dados")) << waited.message().toStdString();
    insert(1, "depois");  // the connection is still good
    EXPECT_EQ(names(), QStringList({"depois"}));
}

}  // namespace
