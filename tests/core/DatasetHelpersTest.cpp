// Edit with lock retry, post with the "already exists" report, index switching, work tables.
#include "core/DatasetHelpers.h"
#include "platform/db/Database.h"
#include "platform/db/Table.h"
#include "platform/db/WriteTransaction.h"
#include "platform/os/Paths.h"
#include "platform/ui/Dialogs.h"
#include "support/RecordedDialogs.h"
#include "support/RefusedWrites.h"
#include "support/Rows.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QSysInfo>
#include <memory>

using namespace plexon::core;

using namespace plexon;
using namespace plexon::db;
using core::CriaTabelaTemporaria;
using core::EditaRegistro;
using core::GravaRegistroChave;
using core::TrocaIndice;
using core::workTableFolder;

namespace {

// Each test gets a fresh temporary folder with two registered tables, and `table` is opened on
// "Cadastro" holding two rows. Dialog answers come from the `answers` queue, and every box shown
// is recorded in `shown`.
class DatasetHelpersTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // "Cadastro" is keyed on Filial plus Codigo, and it also has an index named "Nome" over
        // Filial and Nome, which the TrocaIndice tests switch to.
        registerTable(TableDef("Cadastro")
                          .shortInt("Filial")
                          .longInt("Codigo")
                          .text("Nome", 20)
                          .key({"Filial", "Codigo"})
                          .index("Nome", {"Filial", "Nome"}, true));
        // Nome is required here, so a post with Nome empty is refused by the table's own checks.
        // This gives the error path that is not a key violation.
        registerTable(TableDef("Obrigatorio").longInt("Codigo").text("Nome", 20).required("Nome").key({"Codigo"}));
        table.setDatabaseName(dir.path());
        table.setTableName("Cadastro.DB");
        table.open();
        // Both rows are Filial 1, with Codigo 1 and 2. A new row with Filial 1 and Codigo 1 then
        // collides with the key, and the last row in Nome order has Codigo 2.
        for (int c : {1, 2}) {
            table.insert();
            table.setValue("Filial", 1);
            table.setValue("Codigo", c);
            table.setValue("Nome", QString("Nome %1").arg(c));
            table.post();
        }
        // EditaRegistro works on the current record, so the cursor starts on the first row.
        table.first();
        // Each box takes the next queued answer. Once the queue is empty, every later box gets Ok,
        // so a test queues only the answers it needs.
        dialogs.answer = [this](const ui::MessageRequest& r) {
            return answers.isEmpty() ? ui::Ok : answers.takeFirst()(r);
        };
    }
    void TearDown() override
    {
        table.close();
        Database::closeAll();
    }

    test::TempDir dir;
    Table table;
    test::RecordedDialogs dialogs;
    // This is a reference to the recorder's own list, so `shown.clear()` empties the record
    // itself.
    QList<ui::MessageRequest>& shown = dialogs.messages;
    QList<std::function<ui::Button(const ui::MessageRequest&)>> answers;
};

TEST_F(DatasetHelpersTest, EditaRegistroAsksWhileAnotherUserHoldsTheRecordAndRetriesOnOk)
{
    // A second Table on the same file puts the first record into edit, so `table` finds that
    // record held.
    Table other(dir.path(), "Cadastro");
    other.open();
    other.edit();
    other.setValue("Nome", "Alterado");
    // The first question posts the other handle's change before answering Ok. The retry then
    // succeeds and reads "Alterado", which shows the record is fetched again after the lock is
    // released.
    answers << [&](const ui::MessageRequest&) {
        other.post();  // the other workstation finishes meanwhile
        return ui::Ok;
    };
    ASSERT_TRUE(EditaRegistro(table));
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0].text, "Existe outro usuário alterando este registro");
    EXPECT_EQ(shown[0].title, "Registro bloqueado");
    EXPECT_EQ(shown[0].buttons, ui::Ok | ui::Cancel);
    EXPECT_EQ(table.state(), DatasetState::Edit);
    EXPECT_EQ(table.fieldByName("Nome").asString(), "Alterado");
    // A table already in Edit gives true without a new question, so `shown` stays at one.
    EXPECT_TRUE(EditaRegistro(table)) << "already in edit mode";
    EXPECT_EQ(shown.size(), 1);
}

TEST_F(DatasetHelpersTest, EditaRegistroCancelGivesUpInBrowseMode)
{
    Table other(dir.path(), "Cadastro");
    other.open();
    other.edit();
    // Ok retries once, and the second question's Cancel gives up. Two boxes are shown, and the
    // table ends in Browse rather than Edit.
    answers << [](const ui::MessageRequest&) { return ui::Ok; } << [](const ui::MessageRequest&) { return ui::Cancel; };
    EXPECT_FALSE(EditaRegistro(table));
    EXPECT_EQ(shown.size(), 2);
    EXPECT_EQ(table.state(), DatasetState::Browse);
}

TEST_F(DatasetHelpersTest, EditaRegistroDoesNotAskAboutAnotherUserForADeletedRecord)
{
    Table other(dir.path(), "Cadastro");
    other.open();
    // The other handle deletes the current record. The edit then fails with one Error box instead
    // of the lock question.
    other.deleteRecord();
    EXPECT_FALSE(EditaRegistro(table));
    ASSERT_EQ(shown.size(), 1);
    EXPECT_NE(shown[0].text, "Existe outro usuário alterando este registro");
    EXPECT_EQ(shown[0].kind, ui::MsgKind::Error);
}

TEST_F(DatasetHelpersTest, GravaRegistroChaveReportsADuplicateKeyWithTheTableName)
{
    // Filial 1 with Codigo 1 already exists. The helper reports it as Information naming
    // "Cadastro.DB" and keeps Insert, so changing Codigo to 3 and posting again gives three rows.
    table.insert();
    table.setValue("Filial", 1);
    table.setValue("Codigo", 1);
    EXPECT_FALSE(GravaRegistroChave(table));
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0].text, "Registro ja existe - Key violation.\nTabela : Cadastro.DB");
    EXPECT_EQ(shown[0].kind, ui::MsgKind::Information);
    EXPECT_EQ(table.state(), DatasetState::Insert) << "nothing is cancelled";
    table.setValue("Codigo", 3);
    EXPECT_TRUE(GravaRegistroChave(table));
    Table check(dir.path(), "Cadastro");
    check.open();
    EXPECT_EQ(check.recordCount(), 3);
}

TEST_F(DatasetHelpersTest, GravaRegistroChaveShowsOtherErrorsAlone)
{
    // The required Nome is missing, so the table's own message is shown as an Error, not the
    // key-violation text.
    Table t(dir.path(), "Obrigatorio");
    t.open();
    t.insert();
    t.setValue("Codigo", 1);
    EXPECT_FALSE(GravaRegistroChave(t));
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0].kind, ui::MsgKind::Error);
    EXPECT_EQ(shown[0].text, "Nome: deve ser preenchido. Preencha-o e grave de novo.");
}

// Inside a unit of work, a helper that fails leaves the unit to commit nothing, whatever its caller
// does next, and the user is told once: a post refused by its checks, by the engine or by a
// duplicate key throws its error to the unit's owner (the duplicate saying that nothing was
// saved), and so does an edit of a record another user holds: nobody is asked while the unit is
// open.
TEST_F(DatasetHelpersTest, AHelperThatFailsInsideAUnitLeavesItToCommitNothing)
{
    // The database is made to refuse inserts into Cadastro whose Codigo is 9, with the text "disco
    // cheio". The second case relies on this refusal.
    test::refuseWrites(table.database(), {"recusa", "Cadastro", "INSERT", "disco cheio", "NEW.Codigo = 9"});
    Table obrigatorio(dir.path(), "Obrigatorio");
    obrigatorio.open();
    Table other(dir.path(), "Cadastro");
    other.open();
    // The post of a new row, given up after the helper whatever it did.
    const auto grava = [](Table& t, const QVariantMap& valores) {
        t.insert();
        for (auto it = valores.cbegin(); it != valores.cend(); ++it) t.setValue(it.key(), it.value());
        try {
            const bool gravou = GravaRegistroChave(t);
            t.cancel();
            return gravou;
        } catch (...) {
            t.cancel();
            throw;
        }
    };
    struct Caso {
        const char* nome;
        std::function<bool()> falha;
        QString mensagem;
        bool aoDono;  // thrown to the unit's owner, not shown by the helper
    };
    // Every case has `aoDono` true, so each failure must arrive as one thrown DbError and never as
    // a box. The duplicate and held-record texts end with rolledBackMessage().
    const Caso casos[] = {
        {"a required field left empty", [&] { return grava(obrigatorio, {{"Codigo", 1}}); },
         "Nome: deve ser preenchido. Preencha-o e grave de novo.", true},
        {"a row the engine refuses", [&] { return grava(table, {{"Filial", 1}, {"Codigo", 9}}); },
         refusedMessage("disco cheio"), true},
        {"a duplicate key", [&] { return grava(table, {{"Filial", 1}, {"Codigo", 1}}); },
         "Registro ja existe - Key violation.\nTabela : Cadastro.DB\n" + rolledBackMessage(), true},
        // Nobody is asked inside a unit: the owner tells, after the rollback.
        {"an edit of a record another user holds",
         [&] {
             other.first();
             other.edit();
             table.first();
             // A shared_ptr built from a null pointer and a deleter still runs the deleter at
             // scope exit. The other handle's edit is therefore cancelled whether EditaRegistro
             // returns or throws.
             const std::shared_ptr<void> letGo(nullptr, [&](void*) { other.cancel(); });
             return EditaRegistro(table);
         },
         "Existe outro usuário alterando este registro\n" + rolledBackMessage(), true},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        shown.clear();
        QStringList lancadas;
        {
            // The unit first changes row 2. The checks below must still read "Nome 2", which
            // proves that change was never committed.
            WriteTransaction unit(table.database());
            table.database().exec("UPDATE Cadastro SET Nome = 'Na unidade' WHERE Codigo = 2");
            // If the helper returns instead of throwing, commit itself must throw. A RolledBack
            // DbError from commit is expected and not counted, while any other DbError is the
            // helper's message to the owner.
            try {
                EXPECT_FALSE(caso.falha());
                unit.commit();
                ADD_FAILURE() << "the unit committed";
            } catch (const DbError& e) {
                if (e.kind() != DbError::Kind::RolledBack) lancadas << e.message();
            }
        }
        // Thrown and shown texts together must be exactly the one expected text, so the user is
        // told once.
        QStringList ditas = lancadas;
        for (const ui::MessageRequest& m : std::as_const(shown)) ditas << m.text;
        EXPECT_EQ(ditas, QStringList{caso.mensagem});
        EXPECT_EQ(lancadas.size(), caso.aoDono ? 1 : 0);
        // readRows reads the file through its own connection, so it sees only committed rows.
        EXPECT_EQ(test::readRows(dir.path(), "SELECT Codigo, Nome FROM Cadastro ORDER BY Codigo"),
                  QStringList({"1|Nome 1", "2|Nome 2"}));
        EXPECT_EQ(test::readRows(dir.path(), "SELECT Codigo FROM Obrigatorio"), QStringList());
    }
}

TEST_F(DatasetHelpersTest, TrocaIndiceKeepsAnActiveIndexAndSwitchesOtherwise)
{
    // With "Nome" active and the cursor on the last row, asking for "Nome" again must not move the
    // cursor. An empty name then returns to the primary key's fields.
    table.setIndexName("Nome");
    table.last();
    EXPECT_TRUE(TrocaIndice(table, "Nome"));
    EXPECT_EQ(table.fieldByName("Codigo").asInteger(), 2) << "the table was not touched";
    EXPECT_TRUE(TrocaIndice(table, ""));
    EXPECT_EQ(table.indexFields(), (QStringList{"Filial", "Codigo"}));
    EXPECT_TRUE(shown.isEmpty());
}

TEST_F(DatasetHelpersTest, TrocaIndiceAsksAfterEveryThirdFailure)
{
    int attempts = 0;
    QList<int> attemptsWhenAsked;
    // beforeOpen counts each attempt to reopen the table with the index that does not exist.
    table.beforeOpen = [&](Dataset&) { ++attempts; };
    // Each reply records how many attempts had been made when its box appeared.
    auto answer = [&](ui::Button button) {
        return [&, button](const ui::MessageRequest&) {
            attemptsWhenAsked << attempts;
            return button;
        };
    };
    // Yes gives three more silent attempts, and No gives up. The third box has no queued reply and
    // gets Ok, and the table is left closed.
    answers << answer(ui::Yes) << answer(ui::No);
    EXPECT_FALSE(TrocaIndice(table, "Inexistente"));
    EXPECT_EQ(attemptsWhenAsked, (QList<int>{3, 6})) << "three silent attempts before each question";
    ASSERT_EQ(shown.size(), 3);
    const QString pergunta = "Impossivel mudar chave:Inexistente do arquivo:Cadastro.DB,tentar novamente";
    EXPECT_EQ(shown[0].text, pergunta);
    EXPECT_EQ(shown[1].text, pergunta);
    EXPECT_EQ(shown[0].buttons, ui::Yes | ui::No);
    EXPECT_EQ(shown[2].text, "Sair do programa e entrar novamente");
    EXPECT_FALSE(table.active());
}

TEST_F(DatasetHelpersTest, WorkTablesStartEmptyInThisProcesssFolder)
{
    // Paths are redirected for this test's scope, so the work folder lands under dir/programa, as
    // the expected path below shows.
    os::ScopedPaths paths({dir.path(), {}, {}, dir.file("programa"), {}});
    Table work;
    work.setDefinition(TableDef().longInt("Codigo").text("Nome", 10).key({"Codigo"}));
    // The table file is created from work's definition and left closed. Called again after a row
    // was posted, it yields an empty table.
    CriaTabelaTemporaria("Tmp220.db", work);
    EXPECT_FALSE(work.active());
    const QString folder = dir.file("programa/TmpDb/" + QSysInfo::machineHostName() + "-" +
                                    QString::number(QCoreApplication::applicationPid()));
    EXPECT_EQ(workTableFolder(), folder);
    EXPECT_TRUE(QDir(folder).exists());
    work.open();
    work.insert();
    work.setValue("Codigo", 1);
    work.post();
    CriaTabelaTemporaria("Tmp220.db", work);
    work.open();
    EXPECT_TRUE(work.isEmpty());
}

TEST_F(DatasetHelpersTest, OnlyThisMachinesAbandonedWorkFoldersAreRemoved)
{
    os::ScopedPaths paths({dir.path(), {}, {}, dir.file("programa"), {}});
    QProcess finished;  // a process id that no running program has
    finished.start("true", {});
    ASSERT_TRUE(finished.waitForStarted(10000));
    // The id is read while the process runs, and the process then ends so the id belongs to no
    // live program.
    const QString dead = QString::number(finished.processId());
    ASSERT_TRUE(finished.waitForFinished(10000));
    const QString host = QSysInfo::machineHostName();
    const QString own = host + "-" + QString::number(QCoreApplication::applicationPid());
    const QString root = dir.mkdir("programa/TmpDb");
    // Five folders are made: this host with the dead id, another host with the dead id, another
    // host with id 1, this process, and the bare dead id. Only the first should go.
    for (const QString& name : QStringList{host + "-" + dead, "outra-estacao-" + dead, "outra-estacao-1", own, dead})
        dir.mkdir("programa/TmpDb/" + name);

    // Asking for the folder is what sweeps the abandoned ones under TmpDb.
    workTableFolder();
    QStringList left = QDir(root).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    left.sort();
    QStringList expected{"outra-estacao-" + dead, "outra-estacao-1", own, dead};
    expected.sort();
    EXPECT_EQ(left, expected) << "only this machine's dead program lost its folder";
}

}  // namespace
