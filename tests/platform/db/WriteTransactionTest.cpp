// Units of work: all of their rows or none, nested units joining the outer one, and an outer
// commit that never reports success after an inner part failed.
#include "platform/db/Database.h"
#include "platform/db/Errors.h"
#include "platform/db/Notices.h"
#include "platform/db/PgEngine.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/db/WriteTransaction.h"
#include "support/DatabaseServer.h"
#include "support/RefusedWrites.h"
#include "support/Rows.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <functional>
#include <memory>
#include <thread>

using namespace plexon::db;

namespace {

class WriteTransactionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        registerTable(TableDef("Documento").longInt("Numero").text("Texto", 20).key({"Numero"}));
        table.setDatabaseName(dir.path());
        table.setTableName("Documento");
        table.open();
    }
    void TearDown() override
    {
        table.close();
        Database::closeAll();
    }

    void add(int numero)
    {
        table.insert();
        table.setValue("Numero", numero);
        try {
            table.post();
        } catch (...) {
            table.cancel();
            throw;
        }
    }

    // Rows as another workstation reads them.
    int storedRows()
    {
        Query q(dir.path(), "SELECT COUNT(*) AS N FROM Documento");
        q.open();
        return q.fieldByName("N").asInteger();
    }

    plexon::test::TempDir dir;
    Table table;
};

TEST_F(WriteTransactionTest, CommitKeepsEveryRowAndScopeEndWithoutCommitKeepsNone)
{
    {
        WriteTransaction unit(dir.path());
        add(1);
        add(2);
        unit.commit();
    }
    EXPECT_EQ(storedRows(), 2);
    {
        WriteTransaction unit(dir.path());
        add(3);
        add(4);
    }  // an early return or an error
    EXPECT_EQ(storedRows(), 2);
    EXPECT_FALSE(Database::at(dir.path()).inTransaction());
}

TEST_F(WriteTransactionTest, AnErrorThrownInsideRollsEverythingBack)
{
    try {
        WriteTransaction unit(dir.path());
        add(1);
        add(1);  // duplicate
        unit.commit();
        FAIL() << "the duplicate was accepted";
    } catch (const DbError& e) {
        EXPECT_TRUE(e.isKeyViolation());
    }
    EXPECT_EQ(storedRows(), 0);
}

// A row begun inside a unit that fails goes with it: the table is no longer in insert, so
// nothing (a refresh, a move) can post it later outside the unit. A row begun before the unit
// stays as the user left it.
TEST_F(WriteTransactionTest, ARowBegunInAFailedUnitIsCancelledWithIt)
{
    Table antes(dir.path(), "Documento");
    antes.open();
    antes.insert();
    antes.setValue("Numero", 7);
    try {
        WriteTransaction unit(dir.path());
        add(1);
        table.insert();
        table.setValue("Numero", 2);
        throw DbError(QStringLiteral("falhou"), DbError::Kind::General);
    } catch (const DbError&) {
    }
    EXPECT_EQ(table.state(), DatasetState::Browse);
    EXPECT_EQ(antes.state(), DatasetState::Insert);
    antes.cancel();
    table.refresh();
    EXPECT_EQ(storedRows(), 0);
}

// A row whose insert or edit began before the unit (a form's save) and was posted in it is put
// back as typed when the unit fails, its edit's record lock held again: saved again, it is
// stored once, with what was typed.
TEST_F(WriteTransactionTest, ARowPostedInAFailedUnitIsPutBackAsTyped)
{
    add(5);
    Table novo(dir.path(), "Documento");
    novo.open();
    novo.insert();
    novo.setValue("Numero", 8);
    novo.setValue("Texto", "novo");
    ASSERT_TRUE(table.locate("Numero", 5));
    table.edit();
    table.setValue("Texto", "alterado");
    try {
        WriteTransaction unit(dir.path());
        novo.post();
        table.post();
        throw DbError(QStringLiteral("falhou"), DbError::Kind::General);
    } catch (const DbError&) {
    }
    EXPECT_EQ(novo.state(), DatasetState::Insert);
    EXPECT_EQ(novo.fieldByName("Texto").asString(), "novo");
    EXPECT_EQ(table.state(), DatasetState::Edit);
    EXPECT_EQ(table.fieldByName("Texto").asString(), "alterado");
    EXPECT_EQ(storedRows(), 1);
    Table outro(dir.path(), "Documento");  // another cursor: the record is still held
    outro.open();
    ASSERT_TRUE(outro.locate("Numero", 5));
    EXPECT_THROW(outro.edit(), DbError);
    {
        WriteTransaction unit(dir.path());
        novo.post();
        table.post();
        unit.commit();
    }
    EXPECT_EQ(plexon::test::readRows(dir.path(), "SELECT Numero, Texto FROM Documento ORDER BY Numero"),
              (QStringList{"5|alterado", "8|novo"}));
}

// A row posted and put in edit in one unit (as "Incluir" holds a new record) is edited on after
// that unit committed: a later unit that saves it and fails puts the edit back as typed.
TEST_F(WriteTransactionTest, AnEditBegunInACommittedUnitIsPutBackWhenALaterUnitFails)
{
    {
        WriteTransaction unit(dir.path());
        add(5);
        table.edit();
        unit.commit();
    }
    ASSERT_EQ(table.state(), DatasetState::Edit);
    table.setValue("Texto", "digitado");
    try {
        WriteTransaction unit(dir.path());
        table.post();
        throw DbError(QStringLiteral("falhou"), DbError::Kind::General);
    } catch (const DbError&) {
    }
    EXPECT_EQ(table.state(), DatasetState::Edit);
    EXPECT_EQ(table.fieldByName("Texto").asString(), "digitado");
    EXPECT_EQ(plexon::test::readRows(dir.path(), "SELECT Numero, Texto FROM Documento"), QStringList{"5|"});
    table.post();
    EXPECT_EQ(plexon::test::readRows(dir.path(), "SELECT Numero, Texto FROM Documento"), QStringList{"5|digitado"});
}

// A record lock is what holds a record, whatever a unit of work around its taking or its release
// did: one let go inside a unit that rolled back is free for another workstation; one taken inside
// a unit that rolled back and kept is held, on a server also by its lease once the workstation's
// session has ended (its connection cut).
TEST_F(WriteTransactionTest, ALockTakenOrLetGoInsideAUnitThatRollsBackHoldsAsItStands)
{
    const plexon::test::ScopedLeaseTimes program;
    add(1);
    add(2);
    Database& db = Database::at(dir.path());
    RecordLock letGo = db.lockRecord("Documento", {1});
    RecordLock kept;
    {
        WriteTransaction unit(db);
        letGo.release();
        kept = db.lockRecord("Documento", {2});
    }  // rolled back
    auto editedElsewhere = [this](int numero) {
        bool edited = false;
        std::thread([&] {
            {
                Table outra(dir.path(), "Documento");
                outra.open();
                outra.locate("Numero", numero);
                try {
                    outra.edit();
                    outra.cancel();
                    edited = true;
                } catch (const DbError& e) {
                    EXPECT_EQ(e.message(), kRecordLocked);
                }
            }
            Database::closeAll();
        }).join();
        return edited;
    };
    EXPECT_TRUE(editedElsewhere(1)) << "let go";
    EXPECT_FALSE(editedElsewhere(2)) << "held";
    if (plexon::test::onDatabaseServer()) {
        EXPECT_THROW(db.exec("SELECT pg_terminate_backend(pg_backend_pid())"), DbError);  // the connection cut
        EXPECT_FALSE(editedElsewhere(2)) << "held by its lease";
    }
}

TEST_F(WriteTransactionTest, AnInnerUnitThatFailedMakesTheOuterCommitFail)
{
    {
        WriteTransaction outer(dir.path());
        add(1);
        {
            WriteTransaction inner(dir.path());
            add(2);
        }  // the inner part gave up; whoever caught its error carries on
        try {
            add(3);
            FAIL() << "a post joined a unit that is bound to be rolled back";
        } catch (const DbError& e) {
            EXPECT_EQ(e.kind(), DbError::Kind::RolledBack);
        }
        try {
            outer.commit();
            FAIL() << "the outer unit reported success";
        } catch (const DbError& e) {
            EXPECT_EQ(e.kind(), DbError::Kind::RolledBack);
        }
    }
    EXPECT_EQ(storedRows(), 0) << "not even the outer unit's own rows";
    add(4);
    EXPECT_EQ(storedRows(), 1) << "the next unit starts afresh";
}

TEST_F(WriteTransactionTest, AFailedPostInsideAUnitMakesItsCommitFail)
{
    add(1);
    {
        WriteTransaction unit(dir.path());
        add(2);
        EXPECT_THROW(add(1), DbError);
        EXPECT_THROW(unit.commit(), DbError);
    }
    EXPECT_EQ(storedRows(), 1);
}

TEST_F(WriteTransactionTest, NestedUnitsJoinTheOuterOne)
{
    {
        WriteTransaction outer(dir.path());
        {
            WriteTransaction inner(dir.path());
            add(1);
            inner.commit();
        }
        add(2);
    }  // the outer unit ends without committing: the inner rows go too
    EXPECT_EQ(storedRows(), 0);
    WriteTransaction outer(dir.path());
    {
        WriteTransaction inner(dir.path());
        add(1);
        inner.commit();
    }
    outer.commit();
    EXPECT_EQ(storedRows(), 1);
    EXPECT_THROW(outer.commit(), DbError) << "a unit commits once";
}

// A row's lock is kept from its post to the end of the unit (see the multi-process test), yet
// every cursor of the unit may edit the row again, and the lock is free once the unit ends.
TEST_F(WriteTransactionTest, ARowPostedInAUnitIsEditedAgainInItAndFreedWhenItEnds)
{
    add(1);
    for (const bool commit : {true, false}) {
        {
            WriteTransaction unit(dir.path());
            ASSERT_TRUE(table.findKey({1}));
            table.edit();
            table.setValue("Texto", "primeira");
            table.post();
            Table other(dir.path(), "Documento");
            other.open();
            ASSERT_TRUE(other.findKey({1}));
            ASSERT_NO_THROW(other.edit()) << "another cursor of the same unit";
            other.setValue("Texto", commit ? "segunda" : "desfeita");
            other.post();
            ASSERT_NO_THROW(table.edit());
            table.cancel();
            if (commit) unit.commit();
        }
        Table after(dir.path(), "Documento");
        after.open();
        ASSERT_TRUE(after.findKey({1}));
        EXPECT_NO_THROW(after.edit()) << (commit ? "after the commit" : "after the rollback");
        EXPECT_EQ(after.fieldByName("Texto").asString(), "segunda");
        after.cancel();
    }
}

// What the user reads of a write the engine refused without a kind of its own (a trigger's refusal)
// is a sentence saying so and that nothing was saved, the engine's own words on a line of their own
// after it, on every engine: no severity prefix or call context of the server around them.
TEST_F(WriteTransactionTest, ARefusedWriteSaysNothingWasSavedWithTheEnginesWordsAsDetail)
{
    plexon::test::refuseWrites(Database::at(dir.path()), {"recusa", "Documento", "INSERT", "disco cheio"});
    try {
        add(1);
        FAIL() << "the insert should fail";
    } catch (const DbError& e) {
        EXPECT_EQ(e.message(), "O banco de dados recusou a operação, e nada dela foi gravado. Confira os dados "
                               "informados e repita; se a recusa voltar, anote esta mensagem e avise o suporte do "
                               "programa.\nDetalhe: disco cheio");
        EXPECT_EQ(e.kind(), DbError::Kind::Sql);
    }
    EXPECT_EQ(storedRows(), 0);
}

// A statement that fails in a unit of one level, its error caught, and the unit's commit straight
// after: nothing is stored and the commit says so, also when the engine ended the transaction on
// its own (a full disk), after which a statement would otherwise be stored alone.
TEST_F(WriteTransactionTest, ACaughtFailedStatementInAUnitOfOneLevelLeavesItsCommitNothingToStore)
{
    registerTable(TableDef("Anexo").longInt("Numero").memo("Conteudo").key({"Numero"}));
    Database& banco = Database::at(dir.path());
    banco.ensureTable(banco.table("Anexo"));
    add(10);
    const plexon::test::RefusedWrites recusa{"recusa", "Documento", "INSERT", "disco cheio", "NEW.Numero = 3"};
    plexon::test::refuseWrites(banco, recusa);
    // The file may grow by a few pages only: a large row does not fit.
    const auto discoQuaseCheio = [&banco] {
        Statement& paginas = banco.prepare("PRAGMA page_count");
        ASSERT_TRUE(paginas.step());
        const int usadas = paginas.value(0).toInt();
        paginas.reset();
        banco.exec(QStringLiteral("PRAGMA max_page_count = %1").arg(usadas + 4));
    };
    struct Caso {
        const char* nome;
        bool soArquivo;  // a case of the embedded engine only
        std::function<void()> antes, falha;
    };
    const Caso casos[] = {
        {"a statement refused by a trigger", false, [] {},
         [&banco] { banco.exec("INSERT INTO Documento (Numero) VALUES (3)"); }},
        {"a full disk", true, discoQuaseCheio,
         [&banco] {
             banco.exec("INSERT INTO Anexo (Numero, Conteudo) VALUES (1, ?)", {QString(400000, QLatin1Char('x'))});
         }},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        if (caso.soArquivo && plexon::test::onDatabaseServer()) continue;
        for (const bool depois : {false, true}) {
            SCOPED_TRACE(depois ? "a write after the failure" : "the commit straight after");
            caso.antes();
            const std::shared_ptr<void> semLimite(nullptr, [&banco, &caso](void*) {
                if (caso.soArquivo) banco.exec("PRAGMA max_page_count = 1073741823");
            });
            {
                WriteTransaction unit(banco);
                add(1);
                EXPECT_THROW(caso.falha(), DbError);
                try {
                    if (depois) add(2);
                    unit.commit();
                    ADD_FAILURE() << "the unit reported success";
                } catch (const DbError& e) {
                    EXPECT_EQ(e.kind(), DbError::Kind::RolledBack) << e.message().toStdString();
                    EXPECT_TRUE(e.message().startsWith("Nada foi gravado: ")) << e.message().toStdString();
                }
            }
            EXPECT_EQ(plexon::test::readRows(dir.path(), "SELECT Numero FROM Documento"), QStringList{"10"});
            EXPECT_EQ(plexon::test::readRows(dir.path(), "SELECT Numero FROM Anexo"), QStringList{});
        }
    }
    WriteTransaction unit(banco);
    add(4);
    unit.commit();
    EXPECT_EQ(storedRows(), 2) << "the next unit commits as usual";
}

// A failed unit names its data as the user knows them (the company and branch chosen), not by
// the folder's path; a folder without a name is not named.
TEST_F(WriteTransactionTest, AFailedUnitNamesItsDataAsTheUserKnowsThem)
{
    Database& banco = Database::at(dir.path());
    for (const QString& lugar : {QString(" na empresa DEMO, filial 0001 - MATRIZ"), QString()}) {
        SCOPED_TRACE(lugar.toStdString());
        Database::namePlace(dir.path(), lugar);
        try {
            WriteTransaction unit(banco);
            add(1);
            banco.failUnit();
            unit.commit();
            FAIL() << "the unit reported success";
        } catch (const DbError& e) {
            EXPECT_EQ(e.message(), "Nada foi gravado" + lugar +
                                       ": uma parte da operação falhou, e o que ela já tinha feito foi desfeito. "
                                       "Repita a operação; se a falha voltar, confira os dados que ela grava.");
            EXPECT_FALSE(e.message().contains(dir.path()));
        }
    }
    EXPECT_EQ(storedRows(), 0);
}

// A part of a unit that fails, its error caught inside the unit, leaves the unit to run and commit
// nothing, wherever the part stopped: a post's own check of its values, the engine refusing the
// post or a statement (on every engine, as a server does, whose transaction an error ends), a
// delete refused by its handler.
TEST_F(WriteTransactionTest, APartThatFailedAndWasCaughtLeavesTheUnitToCommitNothing)
{
    add(10);
    plexon::test::refuseWrites(Database::at(dir.path()),
                               {"recusa", "Documento", "INSERT", "disco cheio", "NEW.Numero = 3"});
    struct Caso {
        const char* nome;
        std::function<void()> falha;
    };
    const Caso casos[] = {
        {"a post without its key",
         [this] {
             table.insert();
             table.post();
         }},
        {"a post the engine refuses", [this] { add(3); }},
        {"a statement the engine refuses",
         [this] { Database::at(dir.path()).exec("INSERT INTO Documento (Numero) VALUES (3)"); }},
        {"a delete its handler refuses",
         [this] {
             table.beforeDelete = [](Dataset&) { throw DbError("recusado"); };
             const std::shared_ptr<void> semRecusa(nullptr, [this](void*) { table.beforeDelete = nullptr; });
             ASSERT_TRUE(table.findKey({10}));
             table.deleteRecord();
         }},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        {
            WriteTransaction unit(dir.path());
            add(1);
            EXPECT_THROW(caso.falha(), DbError);
            if (table.state() != DatasetState::Browse) table.cancel();
            // What the unit would do next, and its commit, are refused as rolled back.
            for (const std::function<void()>& resto : {std::function<void()>([this] { add(2); }),
                                                         std::function<void()>([&unit] { unit.commit(); })}) {
                try {
                    resto();
                    ADD_FAILURE() << "the unit went on";
                } catch (const DbError& e) {
                    EXPECT_EQ(e.kind(), DbError::Kind::RolledBack) << e.message().toStdString();
                }
            }
        }
        EXPECT_EQ(plexon::test::readRows(dir.path(), "SELECT Numero FROM Documento"), QStringList{"10"});
    }
    // The next unit commits as usual.
    WriteTransaction unit(dir.path());
    add(4);
    unit.commit();
    EXPECT_EQ(storedRows(), 2);
}

// The connection to the server cut while a unit's COMMIT is on its way: asked again on a new
// connection, the server says whether it committed, and the unit ends as it did there: done with
// a notice for the user, or failed with a message that nothing was saved. The next unit works.
TEST_F(WriteTransactionTest, ACommitWhoseAnswerIsLostEndsAsTheServerDidIt)
{
    if (!plexon::test::onDatabaseServer()) GTEST_SKIP() << "needs a database server";
    const std::shared_ptr<void> semCorte(nullptr, [](void*) { PgEngine::clearCommitCutForTests(); });
    struct Caso {
        PgEngine::CommitCut corte;
        bool gravado;
    };
    int numero = 0;
    for (const Caso& caso : {Caso{PgEngine::CommitCut::After, true}, Caso{PgEngine::CommitCut::Before, false}}) {
        SCOPED_TRACE(caso.gravado ? "committed" : "not committed");
        const int antes = storedRows();
        QString erro;
        {
            WriteTransaction unit(dir.path());
            add(++numero);
            add(++numero);
            PgEngine::cutCommitForTests("Documento", caso.corte);
            try {
                unit.commit();
            } catch (const DbError& e) {
                EXPECT_EQ(e.kind(), DbError::Kind::ConnectionLost);
                erro = e.message();
            }
        }
        EXPECT_FALSE(PgEngine::commitCutPending());
        const QStringList avisos = takeNotices();
        if (caso.gravado) {
            EXPECT_TRUE(erro.isEmpty()) << erro.toStdString();
            ASSERT_EQ(avisos.size(), 1);
            EXPECT_TRUE(avisos[0].contains("o servidor confirmou: a operação foi gravada por inteiro")) << avisos[0].toStdString();
            EXPECT_EQ(storedRows(), antes + 2);
        } else {
            EXPECT_TRUE(avisos.isEmpty());
            EXPECT_TRUE(erro.contains("o servidor confirmou: a operação não foi gravada")) << erro.toStdString();
            EXPECT_EQ(storedRows(), antes);
        }
    }
    WriteTransaction unit(dir.path());
    add(++numero);
    unit.commit();
    EXPECT_EQ(storedRows(), 3);
    EXPECT_TRUE(takeNotices().isEmpty());
}

}  // namespace
