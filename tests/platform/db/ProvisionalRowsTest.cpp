// Rows posted before their "Gravar": the provisional mark written with the row in one unit,
// removed by the row's save or with the row, read back by the sweeps whatever the key's types.
// The sweeps across workstations are in MultiProcessTest.
#include "platform/db/Database.h"
#include "platform/db/Errors.h"
#include "platform/db/ProvisionalRows.h"
#include "platform/db/Table.h"
#include "platform/db/WriteTransaction.h"
#include "support/Rows.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <QDate>

using namespace plexon::db;

namespace {

// A day's entry: a key of a short, a date and a text, as the agenda and the sizes have.
TableDef entryDef()
{
    return TableDef("Entrada")
        .shortInt("Filial")
        .date("Dia")
        .text("Marca", 12)
        .text("Nota", 20)
        .key({"Filial", "Dia", "Marca"});
}

TableDef noteDef()
{
    return TableDef("Anotacao").shortInt("Filial").date("Dia").longInt("Linha").key({"Filial", "Dia", "Linha"});
}

class ProvisionalRowsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        registerTable(entryDef());
        registerTable(noteDef());
    }
    void TearDown() override { Database::closeAll(); }

    Database& banco() { return Database::at(dir.path()); }

    QStringList rows(const QString& sql) { return plexon::test::readRows(dir.path(), sql); }
    QStringList marks() { return rows("SELECT Kind, RowKey FROM ProvisionalMark ORDER BY Kind, RowKey"); }

    // A new entry posted as "Incluir" posts it: with its mark, held in edit.
    void include(Table& t, const QDate& dia, const QString& marca)
    {
        t.insert();
        t.setValue("Filial", 1);
        t.setValue("Dia", dia);
        t.setValue("Marca", marca);
        t.postProvisional(entries);
    }

    const ProvisionalRows entries{"Entrada", {"Filial", "Dia", "Marca"},
                                  [](Database& banco, const QVariantList& chave) {
                                      banco.exec("DELETE FROM Anotacao WHERE Filial = ? AND Dia = ?", {chave[0], chave[1]});
                                  },
                                  {}};
    plexon::test::TempDir dir;
};

TEST_F(ProvisionalRowsTest, TheRowAndItsMarkAreWrittenInOneUnitAndGoWithItWhenItRollsBack)
{
    Table t(dir.path(), "Entrada");
    t.open();
    t.insert();
    t.setValue("Filial", 1);
    t.setValue("Dia", QDate(2026, 3, 10));
    t.setValue("Marca", "GG");
    try {
        WriteTransaction unidade(banco());
        t.postProvisional(entries);
        EXPECT_EQ(marks(), QStringList{"ENTRADA|[1,\"2026-03-10\",\"GG\"]"});
        throw DbError("interrompido");
    } catch (const DbError&) {
    }
    EXPECT_EQ(rows("SELECT Marca FROM Entrada"), QStringList{});
    EXPECT_EQ(marks(), QStringList{});
    EXPECT_EQ(t.state(), DatasetState::Insert) << "the row is put back as typed, to be posted again";

    t.postProvisional(entries);
    EXPECT_EQ(t.state(), DatasetState::Edit);
    EXPECT_EQ(marks(), QStringList{"ENTRADA|[1,\"2026-03-10\",\"GG\"]"});
    EXPECT_TRUE(isProvisional(banco(), entries, {1, QDate(2026, 3, 10), "GG"}));
}

// Its "Gravar" (the post of the held edit inside its RecordSave) makes the row a record; a
// "Gravar" whose unit fails leaves it provisional; giving up the edit leaves the row provisional
// until it is deleted, and its delete, by the table or by "Cancelar", takes the mark.
TEST_F(ProvisionalRowsTest, TheRowsSaveOrDeleteRemovesItsMarkAndNothingElseDoes)
{
    Table t(dir.path(), "Entrada");
    t.open();
    include(t, QDate(2026, 3, 10), "GG");
    t.cancel();  // its edit given up: still stored, still provisional
    include(t, QDate(2026, 3, 10), "P");
    EXPECT_EQ(marks().size(), 2);
    try {
        WriteTransaction unidade(banco());
        t.setValue("Nota", "sem preço");
        const Table::RecordSave gravar(t);
        t.post();
        throw DbError("interrompido");
    } catch (const DbError&) {
    }
    EXPECT_EQ(t.state(), DatasetState::Edit);
    EXPECT_EQ(marks().size(), 2) << "a save that failed saved nothing";
    {
        const Table::RecordSave gravar(t);
        t.post();
    }
    EXPECT_EQ(t.state(), DatasetState::Browse);
    EXPECT_EQ(marks(), QStringList{"ENTRADA|[1,\"2026-03-10\",\"GG\"]"});
    ASSERT_TRUE(t.findKey({1, QDate(2026, 3, 10), "GG"}));
    t.deleteRecord();
    EXPECT_EQ(marks(), QStringList{});
    EXPECT_EQ(rows("SELECT Marca, Nota FROM Entrada"), QStringList{"P|sem preço"});

    include(t, QDate(2026, 3, 11), "M");
    t.cancel();
    removeProvisional(banco(), entries, {1, QDate(2026, 3, 11), "M"});
    EXPECT_EQ(marks(), QStringList{});
    EXPECT_EQ(rows("SELECT Marca FROM Entrada"), QStringList{"P"});
}

// Every other post of the row (a detail's save that writes its master, a total, a page's handler)
// saves part of a record still being typed: the row stays provisional, in edit under its lock
// (another cursor cannot take it), its mark following it to a new key when a field moves it; the
// same post of a row that is no longer provisional simply saves it.
TEST_F(ProvisionalRowsTest, APostOutsideItsGravarKeepsTheRowProvisionalAndHeld)
{
    TableDef movida = entryDef();
    movida.name = "Remarcada";
    movida.movesRecord("Dia");
    registerTable(movida);
    const ProvisionalRows remarcadas{"Remarcada", {"Filial", "Dia", "Marca"}, {}, {}};
    for (const bool move : {false, true}) {
        SCOPED_TRACE(move ? "a post that moves its row" : "a post in place");
        const ProvisionalRows& kind = move ? remarcadas : entries;
        Table t(dir.path(), kind.table);
        t.open();
        t.insert();
        t.setValue("Filial", 1);
        t.setValue("Dia", QDate(2026, 3, 10));
        t.setValue("Marca", "GG");
        t.postProvisional(kind);
        t.setValue("Nota", "parte");
        if (move) t.setValue("Dia", QDate(2026, 3, 12));
        const QVariantList chave{1, move ? QDate(2026, 3, 12) : QDate(2026, 3, 10), "GG"};
        t.post();
        EXPECT_EQ(t.state(), DatasetState::Edit);
        EXPECT_TRUE(isProvisional(banco(), kind, chave));
        EXPECT_EQ(rows("SELECT Dia, Nota FROM " + kind.table),
                  QStringList{chave[1].toDate().toString("dd/MM/yyyy") + "|parte"});
        Table outra(dir.path(), kind.table);
        outra.open();
        ASSERT_TRUE(outra.findKey(chave));
        EXPECT_THROW(outra.edit(), DbError) << "still held";
        EXPECT_EQ(sweepAbandoned(banco(), kind), 0);
        t.postHeld();
        EXPECT_TRUE(isProvisional(banco(), kind, chave)) << "a save of part of it, said so";
        {
            const Table::RecordSave gravar(t);
            t.post();
        }
        EXPECT_EQ(t.state(), DatasetState::Browse);
        EXPECT_FALSE(isProvisional(banco(), kind, chave));
        t.edit();
        t.setValue("Nota", "alterada");
        t.post();
        EXPECT_EQ(t.state(), DatasetState::Browse) << "a record is saved by any post";
        EXPECT_TRUE(marks().isEmpty());
    }
}

// The sweep reads the marks back as the table's own keys, whatever their types (a date, a text
// with quotes and accents): a row held in edit by another cursor is found held by the very lock
// its edit took, and once given up it is taken over with what goes with it.
TEST_F(ProvisionalRowsTest, AMarkedRowIsFoundByItsHoldersLockWhateverTheKeysTypes)
{
    Table t(dir.path(), "Entrada");
    t.open();
    const QString marca = QStringLiteral("Ç \"1\" 'x'");
    include(t, QDate(2026, 12, 31), marca);
    banco().exec("INSERT INTO Anotacao (Filial, Dia, Linha) VALUES (1, '2026-12-31', 1), (1, '2027-01-01', 1)");
    const QVariantList chave{1, QDate(2026, 12, 31), marca};
    EXPECT_TRUE(abandonedRows(banco(), entries).isEmpty()) << "held by the table that posted it";
    EXPECT_EQ(sweepAbandoned(banco(), entries), 0);
    EXPECT_FALSE(takeOverAbandoned(banco(), entries, chave));

    t.cancel();  // its holder lets go of it without removing it
    EXPECT_EQ(abandonedRows(banco(), entries, "Dia = ?", {QDate(2026, 12, 31)}), QList<QVariantList>{chave});
    EXPECT_TRUE(abandonedRows(banco(), entries, "Dia = ?", {QDate(2027, 1, 1)}).isEmpty());
    EXPECT_EQ(sweepAbandoned(banco(), entries, "Filial = ?", {1}), 1);
    EXPECT_EQ(rows("SELECT Marca FROM Entrada"), QStringList{});
    EXPECT_EQ(rows("SELECT Dia FROM Anotacao"), QStringList{"01/01/2027"});
    EXPECT_EQ(marks(), QStringList{});
}

// A mark whose row went by a statement of its own (its master's removal) is dropped by the next
// sweep; the marks of the rows under a master go with it by unmarkUnder, the others stay.
TEST_F(ProvisionalRowsTest, MarksWhoseRowsWentAreDroppedAndAMastersGoWithIt)
{
    Table t(dir.path(), "Entrada");
    t.open();
    Table outra(dir.path(), "Entrada");
    outra.open();
    include(t, QDate(2026, 3, 10), "A");
    include(outra, QDate(2026, 3, 10), "B");
    t.cancel();
    banco().exec("DELETE FROM Entrada WHERE Marca = 'A'");
    EXPECT_EQ(sweepAbandoned(banco(), entries), 0) << "no row was there to take over";
    EXPECT_EQ(marks(), QStringList{"ENTRADA|[1,\"2026-03-10\",\"B\"]"}) << "the held one stays";

    include(t, QDate(2026, 3, 11), "C");
    {
        WriteTransaction unidade(banco());
        unmarkUnder(banco(), entries, {1, QDate(2026, 3, 10)});
        unidade.commit();
    }
    EXPECT_EQ(marks(), QStringList{"ENTRADA|[1,\"2026-03-11\",\"C\"]"});
}

// The mark is found by the lock an edit of the row takes: a kind keyed or locked otherwise than
// the table cannot be posted by it.
TEST_F(ProvisionalRowsTest, ATableOnlyPostsRowsMarkedUnderItsOwnKey)
{
    Table t(dir.path(), "Entrada");
    t.open();
    for (const ProvisionalRows& outra : {ProvisionalRows{"Entrada", {"Filial", "Dia"}, {}, {}},
                                         ProvisionalRows{"Entrada", {"Filial", "Dia", "Marca"}, {}, "Reserva"}}) {
        t.insert();
        t.setValue("Filial", 1);
        t.setValue("Dia", QDate(2026, 3, 10));
        t.setValue("Marca", "GG");
        EXPECT_THROW(t.postProvisional(outra), DbError);
        EXPECT_EQ(t.state(), DatasetState::Insert);
        t.cancel();
    }
    EXPECT_EQ(rows("SELECT Marca FROM Entrada"), QStringList{});
    EXPECT_EQ(marks(), QStringList{});
}

}  // namespace
