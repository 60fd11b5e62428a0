// A database server that restarts or stops answering while programs work on it: the next action
// connects again, a unit of work cut off fails whole with a message, a record being edited is
// checked again on its post, and a frozen server ends an action with a message in bounded time.
// Besides, what holds up or refuses a workstation on a server: another that holds a table whose
// index is to be made again, a server user without the rights every workstation needs.
// Each test runs a server of its own, which it restarts, freezes or gives roles of its own.
#include "StallingProxy.h"
#include "WorkerTables.h"
#include "platform/db/Database.h"
#include "platform/db/Errors.h"
#include "platform/db/Notices.h"
#include "platform/db/PgConnection.h"
#include "platform/db/Query.h"
#include "platform/db/Schema.h"
#include "platform/db/ServerSettings.h"
#include "platform/db/Table.h"
#include "platform/db/WriteTransaction.h"
#include "support/DatabaseServer.h"
#include "support/OwnServer.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <functional>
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
// what another workstation or the server's keeper does meanwhile. On a data folder's database,
// with its schema first, or on the database the settings name.
class OtherSession {
public:
    explicit OtherSession(const QString& folderAsNamed) : OtherSession(settingsInUse())
    {
        const QString folder = QFileInfo(folderAsNamed).canonicalFilePath();
        ServerSettings s = settingsInUse();
        s.database = s.databaseOf(folder);
        pg::disconnect(conn_);
        conn_ = pg::connect(s);
        exec("SET search_path TO " + quoteName(s.schemaOf(folder)) + ", public");
    }
    explicit OtherSession(const ServerSettings& s) : conn_(pg::connect(s)) {}
    ~OtherSession() { pg::disconnect(conn_); }
    OtherSession(const OtherSession&) = delete;
    OtherSession& operator=(const OtherSession&) = delete;
    void exec(const QString& sql) { PgResult(conn_, pg::exec(conn_, sql.toUtf8(), 10000)); }
    static ServerSettings settingsInUse()
    {
        return ServerSettings::read(qEnvironmentVariable("PLEXON_SERVER_SETTINGS"));
    }

private:
    pg_conn* conn_ = nullptr;
};

class ServerOutageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!plexon::test::onDatabaseServer()) GTEST_SKIP() << "needs a database server";
        registerTable(TableDef("Conta").longInt("Numero").text("Nome", 20).key({"Numero"}));
        server.emplace();
        folder = dir.mkdir("Emp1");
    }
    void TearDown() override { server.reset(); }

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

    // Opens `opened` through a go-between that stalls after `readyAnswers` answers of the server
    // (see StallingProxy): the opening ends within the connection limit (2 s here; each exchange
    // waiting its own answer limit would take 4), with a message that gives that time, and does
    // not hang.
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
        QElapsedTimer clock;
        clock.start();
        DbError stalled{QString()};
        {
            Deadline bound(60, "opening a folder on a stalling server");
            stalled = failureOf([&] { Database::at(opened); });
        }
        const qint64 elapsed = clock.elapsed();
        qputenv("PLEXON_SERVER_SETTINGS", own);
        Database::closeAll();
        EXPECT_TRUE(stalled.message().contains("Não foi possível conectar ao servidor de dados " + proxyFolder +
                                               " (o servidor não respondeu em 2 segundos)"))
            << stalled.message().toStdString();
        EXPECT_LT(elapsed, 3500);
        EXPECT_FALSE(stalled.message().endsWith("..")) << stalled.message().toStdString();
    }

    plexon::test::TempDir dir;
    QString folder;
    std::optional<plexon::test::OwnServer> server;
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

// The record lock of an edit goes with the session that took it: on the post it is taken again,
// and the row must be as it was read.
TEST_F(ServerOutageTest, AnEditAcrossARestartIsPostedOnlyWhenNobodyChangedOrHoldsTheRow)
{
    struct Case {
        const char* meanwhile;
        QString refusal;  // empty: posted
        QString stored;
    };
    const Case cases[] = {
        {"nothing", {}, "minha"},
        {"changed", kRecordChanged, "outra"},
        {"held", kRecordLocked, "antes"},
    };
    insert(1, "antes");
    for (const Case& c : cases) {
        Database::at(folder).exec("UPDATE Conta SET Nome = 'antes'");
        Table t(folder, "Conta");
        t.open();
        ASSERT_TRUE(t.findKey({1}));
        t.edit();
        t.setValue("Nome", "minha");
        server->restart("fast");

        std::promise<void> locked, done;
        std::thread other;
        if (c.meanwhile == std::string("changed")) {
            elsewhere([this] {
                Table o(folder, "Conta");
                o.open();
                o.findKey({1});
                o.edit();
                o.setValue("Nome", "outra");
                o.post();
            });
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
            EXPECT_EQ(failureOf([&] { t.post(); }).message(), c.refusal) << c.meanwhile;
            t.cancel();
        }
        if (other.joinable()) {
            done.set_value();
            other.join();
        }
        EXPECT_EQ(names(), QStringList({c.stored})) << c.meanwhile;
    }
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

// A table whose index an earlier version made, opened while another workstation holds the table
// (a report that reads it in a transaction that lasts, a unit that writes it and has not ended):
// the opening waits for it a moment only, tells nothing untrue, and the table opens with the
// index it has, which keeps its rows as before; once the other has ended, the next opening makes
// the index again as now defined. Saves in the folder go on meanwhile.
TEST_F(ServerOutageTest, AnIndexThatCannotBeMadeAgainNowLeavesItsTableOpenWithTheIndexItHas)
{
    struct Case {
        const char* holder;
        const char* sql;
    };
    const Case cases[] = {
        {"a report", "BEGIN ISOLATION LEVEL REPEATABLE READ; SELECT count(*) FROM Indexado"},
        {"a unit that writes", "BEGIN; INSERT INTO Indexado (Codigo, Nome, Cidade) VALUES (9, 'Outra', 'Rio')"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.holder);
        const QString company = dir.mkdir(QString::fromLatin1(c.holder).replace(' ', '_'));
        registerTable(indexedTable(true));
        {
            Table t(company, "Indexado");
            t.open();
            EXPECT_TRUE(postIndexedRow(t, 1, "Ana", "Rio"));
        }
        Database::closeAll();
        registerTable(indexedTable(false));
        {
            OtherSession holder(company);
            holder.exec(c.sql);
            Table t(company, "Indexado");
            DbError failed{QString()};
            try {
                t.open();
            } catch (const DbError& e) {
                failed = e;
            }
            EXPECT_TRUE(failed.message().isEmpty()) << failed.message().toStdString();
            EXPECT_FALSE(postIndexedRow(t, 2, "ANA", "Lima")) << "the index it has keeps one Ana";
            insert(1, c.holder);  // a save elsewhere in the folder
            holder.exec("ROLLBACK");
        }
        Database::closeAll();
        Table t(company, "Indexado");
        t.open();
        EXPECT_TRUE(postIndexedRow(t, 2, "ANA", "Lima")) << "made again: one Ana in each city";
        EXPECT_FALSE(postIndexedRow(t, 3, "ana", "LIMA"));
        EXPECT_FALSE(ensureTableSchema(Database::at(company), indexedTable(false)).changed);
        Database::at(folder).exec("DELETE FROM Conta");
    }
}

// A workstation whose server user owns its company's schema and nothing more is refused, naming in
// words the rights it lacks on the tables every workstation shares, and the grant that gives
// them; once given, it opens the company and saves.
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
    const QString server = keeper.host;
    const bool databases = keeper.layout == ServerSettings::Layout::Databases;
    const QString companyDatabase = keeper.databaseOf(QFileInfo(company).canonicalFilePath());
    const struct {
        const char* missing;
        QString refusal;
        const char* grant;
        bool onTheSettingsDatabase;
    } steps[] = {
        {"the right to read the settings' record",
         "O servidor de dados " + server + " não dá ao usuário estacao o direito de consultar (SELECT) na tabela "
             "public.plx_settings do banco de dados " + keeper.database + ", que toda estação usa ao abrir uma "
             "empresa, e a empresa não foi aberta. Peça ao responsável pelo servidor que dê ao usuário da linha "
             "User= do arquivo " + file + " esse direito, nesse banco de dados (GRANT SELECT ON public.plx_settings "
             "TO \"estacao\").",
         "GRANT SELECT ON public.plx_settings TO estacao", true},
        {"the rights on the marks of units of work",
         "O servidor de dados " + server + " não dá ao usuário estacao os direitos de consultar (SELECT), incluir "
             "(INSERT), alterar (UPDATE) e excluir (DELETE) na tabela public.plx_unit_marks do banco de dados " +
             companyDatabase + ", que toda estação usa ao gravar, e nada foi gravado. Peça ao responsável pelo "
             "servidor que dê ao usuário da linha User= do arquivo " + file + " esses direitos, nesse banco de dados "
             "(GRANT SELECT, INSERT, UPDATE, DELETE ON public.plx_unit_marks TO \"estacao\").",
         "GRANT SELECT, INSERT, UPDATE, DELETE ON public.plx_unit_marks TO estacao", false},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.missing);
        qputenv("PLEXON_SERVER_SETTINGS", file.toLocal8Bit());
        const DbError refused = failureOf(save);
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
TEST_F(ServerOutageTest, AFirstWorkstationWithABadPrefixLocksNobodyOut)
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
TEST_F(ServerOutageTest, ARefusedLoginNamesTheLinesOfTheSettingsFileToMend)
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
         "recusou o usuário ou a senha (password authentication failed for user \"" + agreed.user +
             "\"). Confira as linhas User= e Password= do arquivo " + file},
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
