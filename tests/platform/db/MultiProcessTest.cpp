// Several workstations on one company folder: numbering, record locks across processes, and
// a process killed in the middle of a post.
#include "WorkerTables.h"
#include "platform/db/Database.h"
#include "platform/db/Errors.h"
#include "platform/db/ProvisionalRows.h"
#include "platform/db/Query.h"
#include "platform/db/ReadOnlyScope.h"
#include "platform/db/Schema.h"
#include "platform/db/Table.h"
#include "platform/db/WriteTransaction.h"
#include "platform/db/WriteWait.h"
#include "support/DatabaseServer.h"
#include "support/LogLines.h"
#include "support/Rows.h"
#include "support/TempDir.h"
#include "support/Workers.h"

#include <gtest/gtest.h>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QSet>
#include <QTest>
#include <QThread>
#include <csignal>
#include <memory>
#include <signal.h>
#include <sys/types.h>

using namespace plexon::db;

namespace {

class MultiProcessTest : public ::testing::Test {
protected:
    void SetUp() override { registerWorkerTables(); }
    void TearDown() override { Database::closeAll(); }

    std::unique_ptr<QProcess> start(const QStringList& args)
    {
        auto p = std::make_unique<QProcess>();
        p->start(QStringLiteral(DB_WORKER_PATH), args);
        EXPECT_TRUE(p->waitForStarted(10000));
        return p;
    }

    // What the process writes until it writes `text` (or stops writing).
    static QByteArray outputUntil(QProcess& p, const QByteArray& text)
    {
        QByteArray out;
        while (!out.contains(text) && p.waitForReadyRead(20000)) out += p.readAllStandardOutput();
        return out;
    }

    static void waitForLine(QProcess& p, const QByteArray& line)
    {
        const QByteArray out = outputUntil(p, line);
        ASSERT_TRUE(out.contains(line)) << out.toStdString() << p.readAllStandardError().toStdString();
    }

    // The current row of `t` cannot be edited: another program holds it.
    static void expectEditRefused(Table& t, const std::string& why)
    {
        try {
            t.edit();
            ADD_FAILURE() << "edited " << why;
            t.cancel();
        } catch (const DbError& e) {
            EXPECT_EQ(e.message(), kRecordLocked) << why;
        }
    }

    // Document `codigo` of branch 1 in the open table, posted.
    static void addDocument(Table& t, int codigo)
    {
        t.insert();
        t.setValue("Filial", 1);
        t.setValue("Codigo", codigo);
        t.post();
    }

    // Documents 1 to 4 in `t`: another program holds the second, `outro` (another cursor) edits
    // the fourth. Returns the holding program.
    std::unique_ptr<QProcess> holdSecondAndFourth(Table& t, Table& outro)
    {
        for (int c = 1; c <= 4; ++c) addDocument(t, c);
        auto holder = start({"hold", dir.path(), "2"});
        waitForLine(*holder, "locked");
        outro.open();
        EXPECT_TRUE(outro.findKey({1, 4}));
        outro.edit();
        return holder;
    }

    static void kill(QProcess& p)
    {
        p.kill();
        p.waitForFinished(10000);
    }

    // Edits the current row of `t`, which a program killed a moment ago held: at once on files;
    // on a server once that program's lease has run out (the tests' lease: a second or two).
    static void editOnceItsLeaseRanOut(Table& t)
    {
        if (!plexon::test::onDatabaseServer()) {
            EXPECT_NO_THROW(t.edit());
            return;
        }
        EXPECT_TRUE(QTest::qWaitFor(
            [&t] {
                try {
                    t.edit();
                    return true;
                } catch (const DbError& e) {
                    EXPECT_EQ(e.message(), kRecordLocked);
                    return false;
                }
            },
            10000));
    }

    plexon::test::TempDir dir;
};

TEST_F(MultiProcessTest, NumberingFromSeveralProcessesGivesDistinctNumbersAndLosesNothing)
{
    const int processes = 4, each = 40;
    std::vector<std::unique_ptr<QProcess>> workers;
    for (int i = 0; i < processes; ++i) workers.push_back(start({"number", dir.path(), QString::number(each)}));
    for (auto& w : workers) {
        ASSERT_TRUE(w->waitForFinished(120000));
        EXPECT_EQ(w->exitCode(), 0) << w->readAllStandardError().toStdString();
    }
    Query q(dir.path(),
            "SELECT COUNT(*) AS N, COUNT(DISTINCT Codigo) AS D, MIN(Codigo) AS A, MAX(Codigo) AS B, "
            "COUNT(DISTINCT Origem) AS P FROM Numerado");
    q.open();
    EXPECT_EQ(q.fieldByName("N").asInteger(), processes * each);
    EXPECT_EQ(q.fieldByName("D").asInteger(), processes * each);
    EXPECT_EQ(q.fieldByName("A").asInteger(), 1);
    EXPECT_EQ(q.fieldByName("B").asInteger(), processes * each);
    EXPECT_EQ(q.fieldByName("P").asInteger(), processes);
}

TEST_F(MultiProcessTest, SeveralProgramsOpeningANewFolderAtTheSameInstantAllGetIn)
{
    for (int round = 0; round < 10; ++round) {
        const QString folder = dir.mkdir(QStringLiteral("nova%1").arg(round));
        std::vector<std::unique_ptr<QProcess>> workers;
        for (int i = 0; i < 8; ++i) workers.push_back(start({"number", folder, "1"}));
        for (auto& w : workers) {
            ASSERT_TRUE(w->waitForFinished(120000));
            ASSERT_EQ(w->exitCode(), 0) << "round " << round << ": " << w->readAllStandardError().toStdString();
        }
        Query q(folder, "SELECT COUNT(*) AS N FROM Numerado");
        q.open();
        EXPECT_EQ(q.fieldByName("N").asInteger(), 8);
    }
}

// Programs that open at the same instant a folder whose index an earlier version made all get
// in: one makes the index again as now defined, in one unit, and the others find it made.
TEST_F(MultiProcessTest, SeveralProgramsOpeningAFolderWithAnEarlierIndexAtTheSameInstantAllGetIn)
{
    const int programs = 6;
    for (int round = 0; round < 4; ++round) {
        const QString folder = dir.mkdir(QStringLiteral("indexada%1").arg(round));
        {
            Database& db = Database::at(folder);
            ensureTableSchema(db, indexedTable(true));
            WriteTransaction unit(db);
            db.prepare("INSERT INTO Indexado (Codigo, Nome, Cidade) VALUES (1, 'Igual', 'Antes')").step();
            unit.commit();
        }
        Database::closeAll();
        std::vector<std::unique_ptr<QProcess>> workers;
        for (int i = 0; i < programs; ++i) workers.push_back(start({"indexed", folder, QString::number(i + 2)}));
        for (auto& w : workers) {
            ASSERT_TRUE(w->waitForFinished(120000));
            ASSERT_EQ(w->exitCode(), 0) << "round " << round << ": " << w->readAllStandardError().toStdString();
        }
        Query q(folder, "SELECT COUNT(*) AS N FROM Indexado WHERE Nome = 'Igual'");
        q.open();
        EXPECT_EQ(q.fieldByName("N").asInteger(), programs + 1);
        EXPECT_FALSE(ensureTableSchema(Database::at(folder), indexedTable(false)).changed) << "round " << round;
    }
}

// A walk along a range reads it in windows: rows another program adds beyond the rows read
// show up as the walk reaches them. The end of the range stands as of the read that found it,
// as a single query's would; a move on from the end reads again and sees the rows added since.
TEST_F(MultiProcessTest, AWalkAlongARangeSeesRowsAnotherProgramAddsBeyondWhatItRead)
{
    const int first = 300;  // more than a first window holds
    Table t(dir.path(), "Numerado");
    t.open();
    {
        WriteTransaction batch(dir.path());
        for (int c = 1; c <= first; ++c) addDocument(t, c);
        t.insert();
        t.setValue("Filial", 2);  // past the range
        t.setValue("Codigo", 1);
        t.post();
        batch.commit();
    }
    auto addElsewhere = [&](int count) {
        auto w = start({"number", dir.path(), QString::number(count)});
        ASSERT_TRUE(w->waitForFinished(60000));
        ASSERT_EQ(w->exitCode(), 0) << w->readAllStandardError().toStdString();
    };
    auto code = [&] { return t.fieldByName("Codigo").asInteger(); };

    t.setRange({1});  // reads the first window
    addElsewhere(3);
    QList<int> walked;
    for (; !t.eof(); t.next()) walked << code();
    EXPECT_EQ(walked.size(), first + 3);
    EXPECT_EQ(walked.last(), first + 3) << "rows added beyond the first window";

    t.last();  // a read that finds the end
    addElsewhere(2);
    t.next();
    EXPECT_TRUE(t.eof()) << "the end as of the read that found it";
    EXPECT_EQ(code(), first + 3);
    t.next();
    EXPECT_FALSE(t.eof()) << "a move on from the end reads again";
    EXPECT_EQ(code(), first + 4);
    t.next();
    EXPECT_EQ(code(), first + 5);
    t.next();
    EXPECT_TRUE(t.eof());

    // The same backward: a row added before the first one shows up on a move on from the start.
    QList<int> back;
    for (t.last(); !t.bof(); t.prior()) back.prepend(code());
    EXPECT_EQ(back.size(), first + 5);
    Table other(dir.path(), "Numerado");
    other.open();
    addDocument(other, 0);
    t.prior();
    EXPECT_FALSE(t.bof());
    EXPECT_EQ(code(), 0);
}

TEST_F(MultiProcessTest, ARecordHeldByAnotherProcessIsLockedUntilThatProcessDies)
{
    Table t(dir.path(), "Numerado");
    t.open();
    for (int c : {1, 2}) {
        t.insert();
        t.setValue("Filial", 1);
        t.setValue("Codigo", c);
        t.post();
    }
    auto holder = start({"hold", dir.path(), "1"});
    waitForLine(*holder, "locked");

    ASSERT_TRUE(t.findKey({1, 1}));
    expectEditRefused(t, "a record held by another process");
    ASSERT_TRUE(t.findKey({1, 2}));
    EXPECT_NO_THROW(t.edit());
    t.cancel();

    kill(*holder);  // a crashed workstation leaves no stale lock (on a server, none past its lease)
    ASSERT_TRUE(t.findKey({1, 1}));
    editOnceItsLeaseRanOut(t);
    t.setValue("Origem", "depois");
    t.post();
    EXPECT_EQ(t.fieldByName("Origem").asString(), "depois");
}

// One look names the records another program or another cursor holds, and only those.
TEST_F(MultiProcessTest, TheRecordsHeldElsewhereAreFoundInOneLook)
{
    Table t(dir.path(), "Numerado");
    t.open();
    Table outro(dir.path(), "Numerado");
    auto holder = holdSecondAndFourth(t, outro);

    const auto registro = [](int codigo) { return RecordLock::recordOf("Numerado", {1, codigo}); };
    const QSet<quint64> todos{registro(1), registro(2), registro(3), registro(4)};
    Database& banco = Database::at(dir.path());
    EXPECT_EQ(banco.recordsHeldElsewhere(todos), QSet<quint64>({registro(2), registro(4)}));
    EXPECT_EQ(banco.recordsHeldElsewhere({registro(1), registro(3)}), QSet<quint64>());
    // The first free key in the caller's order; one whose row its holder finished with between the
    // caller's read and the look (read again by the caller) is passed over.
    const QList<QVariantList> chaves{{1, 2}, {1, 4}, {1, 1}, {1, 3}};
    EXPECT_EQ(banco.firstNotHeldElsewhere("Numerado", chaves), 2);
    EXPECT_EQ(banco.firstNotHeldElsewhere("Numerado", chaves, [](const QVariantList& k) { return k[1] != 1; }), 3);
    EXPECT_EQ(banco.firstNotHeldElsewhere("Numerado", chaves, [](const QVariantList& k) { return k[1] == 2; }), -1);

    outro.cancel();
    kill(*holder);
    // On a server the killed program's session ends when the server reads its closed connection,
    // a moment after the program is gone.
    EXPECT_TRUE(QTest::qWaitFor([&] { return banco.recordsHeldElsewhere(todos).isEmpty(); }, 10000))
        << "the locks went with their holders";
}

// Rows an "Incluir" wrote before the record was typed (here: the three marked provisional):
// those whose holder lives, another program or another cursor, are its own; one nobody holds is
// taken over with what was written under its key, each in one unit; a saved row is never touched.
TEST_F(MultiProcessTest, AnUnsavedRowNobodyHoldsIsTakenOverWithItsRowsAndNoOther)
{
    Table t(dir.path(), "Numerado");
    t.open();
    Table outro(dir.path(), "Numerado");
    auto holder = holdSecondAndFourth(t, outro);
    ASSERT_TRUE(t.findKey({1, 1}));
    t.edit();
    t.setValue("Origem", "gravado");
    t.post();
    Table cargas(dir.path(), "Carga");
    cargas.open();
    for (int n = 1; n <= 4; ++n) {
        cargas.insert();
        cargas.setValue("Numero", n);
        cargas.post();
    }
    QList<QVariantList> levados;
    const ProvisionalRows novos{"Numerado", {"Filial", "Codigo"},
                                [&](Database& banco, const QVariantList& chave) {
                                    levados << chave;
                                    banco.exec("DELETE FROM Carga WHERE Numero = ?", {chave[1]});
                                },
                                {}};
    Database& banco = Database::at(dir.path());
    for (int c = 2; c <= 4; ++c) markProvisional(banco, novos, {1, c});
    const auto codigos = [&](const QString& sql) {
        QStringList c;
        Query q(dir.path(), sql);
        q.open();
        for (q.first(); !q.eof(); q.next()) c << q.field(0).asString();
        return c;
    };
    EXPECT_EQ(abandonedRows(banco, novos, "Filial = ?", {1}), (QList<QVariantList>{{1, 3}}));
    EXPECT_FALSE(takeOverAbandoned(banco, novos, {1, 1})) << "a saved row";
    EXPECT_FALSE(takeOverAbandoned(banco, novos, {1, 2})) << "held by another program";
    EXPECT_FALSE(takeOverAbandoned(banco, novos, {1, 4})) << "held by another cursor";
    EXPECT_TRUE(takeOverAbandoned(banco, novos, {1, 3}));
    EXPECT_EQ(codigos("SELECT Codigo FROM Numerado ORDER BY Codigo"), (QStringList{"1", "2", "4"}));
    EXPECT_EQ(codigos("SELECT Numero FROM Carga ORDER BY Numero"), (QStringList{"1", "2", "4"}));

    kill(*holder);
    EXPECT_TRUE(QTest::qWaitFor([&] { return sweepAbandoned(banco, novos) == 1; }, 10000)) << "its holder died";
    outro.cancel();
    EXPECT_EQ(sweepAbandoned(banco, novos, "Filial = ?", {1}), 1);
    EXPECT_EQ(sweepAbandoned(banco, novos), 0);
    EXPECT_EQ(codigos("SELECT Codigo FROM Numerado"), QStringList{"1"});
    EXPECT_EQ(codigos("SELECT Numero FROM Carga"), QStringList{"1"});
    EXPECT_EQ(levados, (QList<QVariantList>{{1, 3}, {1, 2}, {1, 4}}));
}

// A provisional row of each kind the data layer knows (a record posted and held in edit by its
// table; rows kept under a reservation of their own) stays while its workstation lives, and on
// files while it is paused, which holds its locks; once it is killed the next sweep takes it over
// with what was written under it, its mark with it.
TEST_F(MultiProcessTest, AProvisionalRowIsKeptWhileItsHolderLivesOrIsPausedAndTakenOverWhenItDies)
{
    struct Kind {
        const char* worker;
        const ProvisionalRows& rows;
        QVariantList key;
        const char* rowsSql;
        QStringList kept, mark;
    };
    const Kind kinds[] = {
        {"provisional", provisionalDocuments(), {1, 7},
         "SELECT 'N', Codigo FROM Numerado UNION ALL SELECT 'C', Numero FROM Carga ORDER BY 1, 2",
         {"C|7", "N|7"}, {"NUMERADO|[1,7]"}},
        {"reserve", reservedLoads(), {8}, "SELECT 'C', Numero FROM Carga ORDER BY 1, 2", {"C|8"},
         {"CARGA.RESERVA|[8]"}},
    };
    Database& banco = Database::at(dir.path());
    for (const Kind& kind : kinds) {
        SCOPED_TRACE(kind.worker);
        auto holder = start({kind.worker, dir.path(), QString::number(kind.key.last().toInt())});
        waitForLine(*holder, "held");
        const auto marks = [&] { return plexon::test::readRows(dir.path(), "SELECT Kind, RowKey FROM ProvisionalMark ORDER BY 1, 2"); };
        EXPECT_EQ(marks(), kind.mark);
        EXPECT_TRUE(isProvisional(banco, kind.rows, kind.key));
        EXPECT_TRUE(abandonedRows(banco, kind.rows).isEmpty()) << "its holder lives";
        EXPECT_EQ(sweepAbandoned(banco, kind.rows), 0);
        EXPECT_FALSE(takeOverAbandoned(banco, kind.rows, kind.key));
        if (!plexon::test::onDatabaseServer()) {
            ::kill(pid_t(holder->processId()), SIGSTOP);
            EXPECT_EQ(sweepAbandoned(banco, kind.rows), 0) << "its holder is paused";
            ::kill(pid_t(holder->processId()), SIGCONT);
        }
        EXPECT_EQ(plexon::test::readRows(dir.path(), kind.rowsSql), kind.kept);

        ASSERT_TRUE(plexon::test::killHolder(*holder, dir.path(), kind.rows.lockName(), kind.key));
        EXPECT_EQ(abandonedRows(banco, kind.rows), QList<QVariantList>{kind.key});
        EXPECT_EQ(sweepAbandoned(banco, kind.rows), 1);
        EXPECT_EQ(plexon::test::readRows(dir.path(), kind.rowsSql), QStringList{});
        EXPECT_EQ(marks(), QStringList{});
        EXPECT_FALSE(isProvisional(banco, kind.rows, kind.key));
    }
}

// What its holder does with a provisional row decides alone: its "Gravar" makes it a record (no
// mark, never taken over, even once the holder is gone), its "Cancelar" removes it with its rows
// and mark, and a "Gravar" whose unit fails leaves it provisional, held, then taken over when the
// holder dies.
TEST_F(MultiProcessTest, ARowItsHolderSavedIsARecordAndOneItGaveUpOrFailedToSaveLeavesNothing)
{
    Database& banco = Database::at(dir.path());
    const ProvisionalRows& rows = provisionalDocuments();
    const auto everything = [&] {
        return plexon::test::readRows(dir.path(), "SELECT 'C', Numero FROM Carga ORDER BY Numero") +
               plexon::test::readRows(dir.path(), "SELECT 'M', RowKey, Kind FROM ProvisionalMark ORDER BY RowKey") +
               plexon::test::readRows(dir.path(), "SELECT 'N', Codigo, Origem FROM Numerado ORDER BY Codigo");
    };
    struct Case {
        const char* command;
        const char* answer;
        QStringList afterAnswer, afterDeath;
    };
    const Case cases[] = {
        {"save", "saved", {"C|1", "N|1|gravado"}, {"C|1", "N|1|gravado"}},
        {"cancel", "cancelled", {}, {}},
        {"fail", "kept", {"C|1", "M|[1,1]|NUMERADO", "N|1|"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        banco.exec("DELETE FROM Numerado");
        banco.exec("DELETE FROM Carga");
        auto holder = start({"provisional", dir.path(), "1"});
        waitForLine(*holder, "held");
        holder->write(QByteArray(c.command) + '\n');
        waitForLine(*holder, c.answer);
        EXPECT_EQ(everything(), c.afterAnswer);
        EXPECT_EQ(sweepAbandoned(banco, rows), 0);
        ASSERT_TRUE(plexon::test::killHolder(*holder, dir.path(), "Numerado", {1, 1}));
        sweepAbandoned(banco, rows);
        EXPECT_EQ(everything(), c.afterDeath);
    }
}

// Before a list, a picker or a report reads a table, the abandoned rows of the kinds kept there are
// taken over with what was written under them, whatever reads it: a table opened, a query naming
// it in its FROM or in a JOIN. Never inside a unit of work (the reader's writes go on as they
// are), nor where nothing may be written ("Consultar"), nor a row whose holder lives, nor one of
// this program's own; once an action for each kind.
TEST_F(MultiProcessTest, ReadingATableTakesOverItsAbandonedRowsFirst)
{
    registerProvisionalKind(&listedRows);
    Database& banco = Database::at(dir.path());
    auto holder = start({"listed", dir.path(), "7"});
    waitForLine(*holder, "held");
    // What is stored, read without a list: "L" rows of "Listado", "C" their "Carga" rows.
    const auto stored = [&] {
        QStringList rows;
        Statement& st = banco.prepare("SELECT 'L', Codigo FROM Listado UNION ALL SELECT 'C', Numero FROM Carga");
        while (st.step()) rows << st.value(0).toString() + st.value(1).toString();
        st.reset();
        rows.sort();
        return rows.join(' ');
    };
    const auto release = [&](int code) {
        holder->write("release\n");
        waitForLine(*holder, "released " + QByteArray::number(code));
    };
    const auto list = [&](const QString& sql) {
        Query q(dir.path(), sql);
        q.open();
        return q.recordCount();
    };
    const QString plain = "SELECT Codigo FROM Listado";
    EXPECT_EQ(list(plain), 7) << "held by their workstation";

    release(1);
    {
        Table t(dir.path(), "Listado");
        t.open();
        EXPECT_EQ(t.recordCount(), 6) << "a table opened";
    }
    release(2);
    EXPECT_EQ(list(plain), 5) << "a query";
    release(3);
    EXPECT_EQ(list("SELECT C.Numero FROM Carga C JOIN Listado L ON L.Codigo = C.Numero"), 4) << "a query's join";
    EXPECT_EQ(stored(), "C4 C5 C6 C7 L4 L5 L6 L7");

    release(4);
    {
        WriteTransaction unidade(banco);
        EXPECT_EQ(list(plain), 4) << "inside a unit of work";
        unidade.commit();
    }
    {
        const ReadOnlyScope consulta(ReadOnlyScope::always());
        EXPECT_EQ(list(plain), 4) << "where nothing may be written";
    }
    EXPECT_EQ(list(plain), 3);
    {
        const WriteWaitScope acao;
        release(5);
        EXPECT_EQ(list(plain), 2);
        release(6);
        EXPECT_EQ(list(plain), 2) << "swept once an action";
    }
    {
        const WriteWaitScope acao;
        EXPECT_EQ(list(plain), 1);
    }
    {
        Table propria(dir.path(), "Listado");
        propria.open();
        propria.insert();
        propria.setValue("Filial", 1);
        propria.setValue("Codigo", 50);
        propria.postProvisional(listedRows());
        propria.cancel();  // this program's own row, given up and not removed
        EXPECT_EQ(list(plain), 2) << "a row of this program";
        EXPECT_EQ(sweepAbandoned(banco, listedRows()), 1) << "taken over when asked";
    }
    EXPECT_EQ(stored(), "C7 L7");

    ASSERT_TRUE(plexon::test::killHolder(*holder, dir.path(), "Listado", {1, 7}));
    EXPECT_EQ(list(plain), 0);
    EXPECT_EQ(stored(), "");
    EXPECT_EQ(plexon::test::readRows(dir.path(), "SELECT Kind FROM ProvisionalMark"), QStringList());
}

// A workstation typing a new record is paused (stopped by the system, a machine asleep) for
// longer than its lease: its session and its record lock stand, so its row is not taken over,
// and once it goes on its "Gravar" stores the record.
TEST_F(MultiProcessTest, AnUnsavedRowIsKeptWhileItsHolderIsPaused)
{
    auto holder = start({"provisional", dir.path(), "1"});
    waitForLine(*holder, "held");
    ASSERT_EQ(::kill(pid_t(holder->processId()), SIGSTOP), 0);
    if (plexon::test::onDatabaseServer()) plexon::test::runOutLeases(dir.path());
    Database& banco = Database::at(dir.path());
    EXPECT_EQ(sweepAbandoned(banco, provisionalDocuments()), 0);
    EXPECT_FALSE(takeOverAbandoned(banco, provisionalDocuments(), {1, 1}));
    ASSERT_EQ(::kill(pid_t(holder->processId()), SIGCONT), 0);
    holder->write("save\n");
    waitForLine(*holder, "saved");
    kill(*holder);
    EXPECT_EQ(plexon::test::readRows(dir.path(), "SELECT Codigo, Origem FROM Numerado"), QStringList{"1|gravado"});
}

// A takeover that joins a caller's unit of work is logged once that unit is stored: never when
// the unit then rolls back, leaving the abandoned row as it was.
TEST_F(MultiProcessTest, ATakeoverIsLoggedOnlyOnceItsUnitIsStored)
{
    Database& banco = Database::at(dir.path());
    for (int codigo : {1, 2}) {  // left by a workstation that died
        banco.exec("INSERT INTO Numerado (Filial, Codigo) VALUES (1, ?)", {codigo});
        markProvisional(banco, provisionalDocuments(), {1, codigo});
    }
    const plexon::test::LogLines log;
    {
        WriteTransaction unidade(banco);
        EXPECT_TRUE(takeOverAbandoned(banco, provisionalDocuments(), {1, 1}));
        EXPECT_FALSE(log.text().contains("taken over")) << "before the caller's unit is stored";
    }  // rolled back
    EXPECT_FALSE(log.text().contains("taken over")) << log.text().toStdString();
    EXPECT_EQ(plexon::test::readRows(dir.path(), "SELECT Codigo FROM Numerado ORDER BY 1"), QStringList({"1", "2"}));
    {
        WriteTransaction unidade(banco);
        EXPECT_TRUE(takeOverAbandoned(banco, provisionalDocuments(), {1, 1}));
        unidade.commit();
    }
    EXPECT_TRUE(takeOverAbandoned(banco, provisionalDocuments(), {1, 2}));
    EXPECT_EQ(log.text().count("taken over"), 2) << log.text().toStdString();
    EXPECT_EQ(plexon::test::readRows(dir.path(), "SELECT Codigo FROM Numerado"), QStringList());
}

// Two records whose lock hashes share their first 40 bits (found by search) are apart: the one
// is free while another program holds the other.
TEST_F(MultiProcessTest, RecordsWhoseLockHashesShareTheirHighBitsAreLockedApart)
{
    constexpr int kHeld = 11828811, kFree = 26943161;
    Table t(dir.path(), "Numerado");
    t.open();
    for (int c : {kHeld, kFree}) addDocument(t, c);
    auto holder = start({"hold", dir.path(), QString::number(kHeld)});
    waitForLine(*holder, "locked");
    ASSERT_TRUE(t.findKey({1, kHeld}));
    expectEditRefused(t, "the record another process holds");
    ASSERT_TRUE(t.findKey({1, kFree}));
    EXPECT_NO_THROW(t.edit()) << "refused as held by another user";
    t.cancel();
    kill(*holder);
}

// The record lock belongs to the lock's own open file: another open file of the same database
// that this program opens and closes meanwhile must not take it away.
TEST_F(MultiProcessTest, ARecordStaysLockedWhenTheProgramOpensAndClosesTheDatabaseFileAgain)
{
    if (plexon::test::onDatabaseServer()) GTEST_SKIP() << "locks on the server are the session's";
    Table t(dir.path(), "Numerado");
    t.open();
    addDocument(t, 1);
    ASSERT_TRUE(t.findKey({1, 1}));
    t.edit();

    // Another open file of the database (a copy, a check, a second connection), opened and
    // closed while the record is held.
    QFile other(dir.file("plexon.sqlite"));
    ASSERT_TRUE(other.open(QIODevice::ReadOnly));
    EXPECT_FALSE(other.read(16).isEmpty());
    other.close();

    auto second = start({"try", dir.path(), "1"});
    ASSERT_TRUE(second->waitForFinished(20000));
    EXPECT_EQ(second->readAllStandardOutput().trimmed(), "refused");
    t.cancel();
}

// A row posted inside another program's unit of work reads as before until that unit commits:
// editing it from there would overwrite the unit's change with stale values.
TEST_F(MultiProcessTest, ARowPostedInsideAnotherProgramsUnitStaysLockedUntilTheUnitCommits)
{
    Table t(dir.path(), "Numerado");
    t.open();
    t.insert();
    t.setValue("Filial", 1);
    t.setValue("Codigo", 1);
    t.setValue("Origem", "antes");
    t.post();
    auto unit = start({"unit", dir.path(), "1"});
    waitForLine(*unit, "posted");

    ASSERT_TRUE(t.findKey({1, 1}));
    expectEditRefused(t, "a row posted in a unit not yet committed");
    unit->write("commit\n");
    waitForLine(*unit, "committed");
    ASSERT_TRUE(t.findKey({1, 1}));
    EXPECT_NO_THROW(t.edit());
    EXPECT_EQ(t.fieldByName("Origem").asString(), "unidade");
    t.cancel();
    kill(*unit);
}

TEST_F(MultiProcessTest, AProcessKilledInTheMiddleOfPostingLeavesTheDatabaseIntact)
{
    for (int round = 0; round < 4; ++round) {
        auto worker = start({"churn", dir.path()});
        waitForLine(*worker, "started");
        QThread::msleep(100 + QRandomGenerator::global()->bounded(300));
        kill(*worker);

        if (!qEnvironmentVariableIsSet("PLEXON_SERVER_SETTINGS")) {  // the file's own check; a server keeps its own
            Database& db = Database::at(dir.path());
            std::unique_ptr<Statement> check = db.engine().prepare("PRAGMA integrity_check");
            ASSERT_TRUE(check->step());
            EXPECT_EQ(check->value(0).toString(), "ok");
        }

        Table t(dir.path(), "Carga");
        t.open();
        int rows = 0;
        for (t.first(); !t.eof(); t.next(), ++rows) {
            const QByteArray content = t.fieldByName("Conteudo").asString().toLatin1();
            ASSERT_EQ(content.size(), t.fieldByName("Tamanho").asInteger()) << "row " << rows;
            ASSERT_EQ(QString::fromLatin1(QCryptographicHash::hash(content, QCryptographicHash::Sha1).toHex()),
                      t.fieldByName("Resumo").asString());
        }
        EXPECT_GT(rows, 0);
        t.close();
        t.emptyTable();
        Database::closeAll();
    }
}

TEST_F(MultiProcessTest, ReadingATableForTheFirstTimeDoesNotWaitForAnotherProgramsWrite)
{
    for (const char* name : {"Carga", "Numerado"}) Database::at(dir.path()).table(name);
    Database::closeAll();  // the next open is a first touch again
    auto writer = start({"write", dir.path()});
    waitForLine(*writer, "writing");

    Table t(dir.path(), "Carga");
    EXPECT_NO_THROW(t.open()) << "the layout check waited for the write lock";
    EXPECT_TRUE(t.isEmpty());
    Query q(dir.path(), "SELECT COUNT(*) AS N FROM Numerado");
    EXPECT_NO_THROW(q.open());
    EXPECT_EQ(q.fieldByName("N").asInteger(), 0) << "the writer's row is not committed";
    kill(*writer);
}

TEST_F(MultiProcessTest, PostsThatReadBeforeWritingFromSeveralProgramsAtOnceAllSucceed)
{
    // Each post reads MAX + 1 and then inserts: a transaction that took the write lock only at
    // the insert would find another program's commit in between and fail.
    const int processes = 4, each = 60;
    std::vector<std::unique_ptr<QProcess>> workers;
    for (int i = 0; i < processes; ++i) workers.push_back(start({"autoinc", dir.path(), QString::number(each)}));
    for (auto& w : workers) {
        ASSERT_TRUE(w->waitForFinished(120000));
        EXPECT_EQ(w->exitCode(), 0) << w->readAllStandardError().toStdString();
    }
    Query q(dir.path(), "SELECT COUNT(*) AS N, MAX(Numero) AS M, COUNT(DISTINCT Origem) AS P FROM Sequencia");
    q.open();
    EXPECT_EQ(q.fieldByName("N").asInteger(), processes * each);
    EXPECT_EQ(q.fieldByName("M").asInteger(), processes * each);
    EXPECT_EQ(q.fieldByName("P").asInteger(), processes);
}

TEST_F(MultiProcessTest, ARecordStaysLockedWhenFilesBesideTheDatabaseAreDeletedOrReplaced)
{
    Table t(dir.path(), "Numerado");
    t.open();
    addDocument(t, 1);
    t.close();
    auto holder = start({"hold", dir.path(), "1"});
    waitForLine(*holder, "locked");

    auto secondEditIsRefused = [&](const char* when) {
        Database::closeAll();  // a program started after the change
        Table other(dir.path(), "Numerado");
        other.open();
        ASSERT_TRUE(other.findKey({1, 1}));
        expectEditRefused(other, std::string("the record ") + when);
    };
    // Whatever sits beside the database (the lock file of earlier versions included) is removed,
    // then put back as a different file.
    const QStringList beside = QDir(dir.path()).entryList({"plexon.locks", "*.lock"}, QDir::Files) << "plexon.locks";
    for (const QString& name : beside) QFile::remove(dir.file(name));
    secondEditIsRefused("after the files beside the database were deleted");
    for (const QString& name : beside) {
        QFile f(dir.file(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("x");
    }
    secondEditIsRefused("after they were replaced");
    kill(*holder);
}

TEST_F(MultiProcessTest, WorkTablesOnAServerAreTheProgramsOwnAndGoWithIt)
{
    if (!plexon::test::onDatabaseServer()) GTEST_SKIP() << "in files, every program has a work folder of its own";
    const QString work = dir.mkdir("trabalho");  // one name for every program
    Table mine;
    makeWorkTable(mine, work, "teste");

    auto a = start({"work", work, "a"});
    auto b = start({"work", work, "b"});
    const QByteArray outA = outputUntil(*a, "schema ");
    waitForLine(*b, "rows 1 b");
    ASSERT_TRUE(outA.contains("rows 1 a")) << outA.toStdString() << a->readAllStandardError().toStdString();
    mine.first();
    EXPECT_EQ(mine.recordCount(), 1);
    EXPECT_EQ(mine.fieldByName("Origem").asString(), "teste");

    // The killed program's table is gone from the server once its session is.
    const QString schemaA = QString::fromUtf8(outA.mid(outA.indexOf("schema ") + 7)).section('\n', 0, 0).trimmed();
    auto tablesOfA = [&]() {  // asked where the work tables are: on this program's own connection
        Query q(work,
                "SELECT COUNT(*) AS N FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace "
                "WHERE n.nspname = ? AND lower(c.relname) = 'trabalho'");
        q.addBindValue(schemaA);
        q.open();
        return q.fieldByName("N").asInteger();
    };
    EXPECT_EQ(tablesOfA(), 1);
    kill(*a);
    int left = tablesOfA();
    for (int i = 0; i < 100 && left > 0; ++i) {
        QThread::msleep(100);
        left = tablesOfA();
    }
    EXPECT_EQ(left, 0);
    kill(*b);

    // This program's own table goes with its connection.
    mine.close();
    Database::closeAll();
    EXPECT_FALSE(Database::at(work).tableExists("Trabalho"));
}

}  // namespace
