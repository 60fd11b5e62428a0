// The table cursor: creation from definitions, typed fields, keys, indexes, navigation,
// ranges, searches, filters, master-detail, hooks and the states.
#include "WorkerTables.h"
#include "platform/db/Collation.h"
#include "platform/db/Database.h"
#include "platform/db/Errors.h"
#include "platform/db/Query.h"
#include "platform/db/Schema.h"
#include "platform/db/Table.h"
#include "platform/db/Values.h"
#include "platform/db/WriteTransaction.h"
#include "support/DatabaseServer.h"
#include "support/LocalZone.h"
#include "support/Rows.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <algorithm>
#include <functional>
#include <numeric>
#include <tuple>

using namespace plexon::db;

namespace {

// Cliente has one field of each type the tests read back, a two-part key and two secondary
// indexes. Nome holds 10 characters and Filial is a small integer; these are the limits the
// refusal tests hit with 13 characters and 99999. The third index argument is true only for Nome,
// the index the tests find folded for case and accents.
TableDef customerDef()
{
    return TableDef("Cliente")
        .shortInt("Filial")
        .longInt("Codigo")
        .text("Nome", 10)
        .text("Cidade", 20)
        .number("Limite")
        .date("Cadastro")
        .time("Hora")
        .dateTime("Alterado")
        .logical("Ativo")
        .memo("Obs")
        .blob("Foto")
        .key({"Filial", "Codigo"})
        .index("Nome", {"Filial", "Nome"}, true)
        .index("Cidade", {"Cidade", "Nome"}, false);
}

// Each test registers Cliente afresh, so the first Table opened on it builds the table from
// customerDef in the test's own folder. TearDown runs before the fixture's members are destroyed,
// so every database is closed while dir still exists.
class TableTest : public ::testing::Test {
protected:
    void SetUp() override { registerTable(customerDef()); }
    void TearDown() override { Database::closeAll(); }

    // Inserts and posts in one go, leaving the cursor in browse on the new row. A refused post
    // throws out of the helper with the row still in insert, so a failing add ends the test.
    void add(Table& t, int filial, int codigo, const QString& nome, const QString& cidade = {})
    {
        t.insert();
        t.setValue("Filial", filial);
        t.setValue("Codigo", codigo);
        t.setValue("Nome", nome);
        t.setValue("Cidade", cidade);
        t.post();
    }

    // Walks from first to eof under the cursor's current index, range and filter, so the list
    // shows what they let through, in their order. The cursor ends on the last row, where eof
    // leaves it.
    QStringList names(Table& t, const char* field = "Nome")
    {
        QStringList out;
        for (t.first(); !t.eof(); t.next()) out << t.fieldByName(field).asString();
        return out;
    }

    plexon::test::TempDir dir;
};

TEST_F(TableTest, RowWithEveryFieldTypeReadsBack)
{
    Table t(dir.path(), "cliente.DB");
    t.open();
    t.insert();
    t.setValue("Filial", 1);
    t.setValue("Codigo", 7);
    t.setValue("Nome", "Conceição&");  // the field's 10 characters
    t.setValue("Limite", 1234.56);
    // A date given as text is read day first: 14/12/2026 reads back as 14 December.
    t.setValue("Cadastro", "14/12/2026");
    t.setValue("Hora", QTime(8, 30, 15));
    t.setValue("Alterado", QDateTime(QDate(2026, 12, 14), QTime(23, 59, 58)));
    t.setValue("Obs", QString("linha 1\nlinha 2 com acentuação"));
    t.setValue("Foto", QByteArray("\x00\x01\xff", 3));
    t.post();

    // The table was written as "cliente.DB" and is read here as "CLIENTE"; both names must reach
    // the same table.
    Table r(dir.path(), "CLIENTE");
    r.open();
    ASSERT_EQ(r.recordCount(), 1);
    EXPECT_EQ(r.fieldByName("Nome").asString(), "Conceição&");
    EXPECT_DOUBLE_EQ(r.fieldByName("Limite").asFloat(), 1234.56);
    EXPECT_EQ(r.fieldByName("Cadastro").asDate(), QDate(2026, 12, 14));
    EXPECT_EQ(r.fieldByName("Cadastro").asString(), "14/12/2026");
    EXPECT_EQ(r.fieldByName("Hora").asTime(), QTime(8, 30, 15));
    EXPECT_EQ(r.fieldByName("Alterado").asDateTime(), QDateTime(QDate(2026, 12, 14), QTime(23, 59, 58)));
    EXPECT_EQ(r.fieldByName("Obs").asString(), "linha 1\nlinha 2 com acentuação");
    EXPECT_EQ(r.fieldByName("Foto").asBytes(), QByteArray("\x00\x01\xff", 3));
    EXPECT_TRUE(r.fieldByName("Ativo").isNull()) << "a logical never set stays NULL, not false";
    EXPECT_TRUE(r.fieldByName("Cidade").isNull());

    // A logical written as false must read as a value, not as NULL, so isNull and asBoolean are
    // checked separately.
    r.edit();
    r.setValue("Ativo", false);
    r.post();
    EXPECT_FALSE(r.fieldByName("Ativo").isNull());
    EXPECT_FALSE(r.fieldByName("Ativo").asBoolean());
}

TEST_F(TableTest, DatesAndTimesAreFoundByTheirValueAndSortInTimeOrder)
{
    struct Case {
        int codigo;
        QDate dia;
        QTime hora;
        QDateTime momento;
    };
    // Years 1, 99 and 987 lie far below the usual range, and the times carry milliseconds (5, 120,
    // 999, 1). Each exact match below finds its row only if every part is kept.
    const Case casos[] = {
        {1, QDate(2026, 12, 14), QTime(8, 30, 15), QDateTime(QDate(2026, 12, 14), QTime(23, 59, 58))},
        {2, QDate(99, 3, 4), QTime(0, 0, 0, 5), QDateTime(QDate(99, 3, 4), QTime(7, 5, 9, 120))},
        {3, QDate(1, 1, 1), QTime(23, 59, 59, 999), QDateTime(QDate(1, 1, 1), QTime(0, 0))},
        {4, QDate(987, 10, 31), QTime(12, 0), QDateTime(QDate(9999, 12, 31), QTime(12, 0, 0, 1))},
    };
    Table t(dir.path(), "Cliente");
    t.open();
    for (const Case& c : casos) {
        t.insert();
        t.setValue("Filial", 1);
        t.setValue("Codigo", c.codigo);
        t.setValue("Cadastro", c.dia);
        t.setValue("Hora", c.hora);
        t.setValue("Alterado", c.momento);
        t.post();
    }
    // Each case is bound as a typed date, time and date-time, so the stored form must compare
    // equal to the bound one.
    for (const Case& c : casos) {
        Query q(dir.path(), "SELECT Codigo FROM Cliente WHERE Cadastro = ? AND Hora = ? AND Alterado = ?");
        q.addBindValue(c.dia);
        q.addBindValue(c.hora);
        q.addBindValue(c.momento);
        q.open();
        ASSERT_EQ(q.recordCount(), 1) << c.dia.toString(Qt::ISODate).toStdString();
        EXPECT_EQ(q.fieldByName("Codigo").asInteger(), c.codigo);
    }
    const auto ordem = [&](const char* campo) {
        Query q(dir.path(), QString("SELECT Codigo FROM Cliente ORDER BY %1").arg(campo));
        q.open();
        QList<int> codigos;
        for (q.first(); !q.eof(); q.next()) codigos << q.fieldByName("Codigo").asInteger();
        return codigos;
    };
    // Sorted by Cadastro, the years run 1, 99, 987, 2026, which are codes 3, 2, 4, 1.
    EXPECT_EQ(ordem("Cadastro"), QList<int>({3, 2, 4, 1}));
    // Sorted by Hora: 00:00:00.005, 08:30:15, 12:00, 23:59:59.999, which are codes 2, 1, 4, 3.
    EXPECT_EQ(ordem("Hora"), QList<int>({2, 1, 4, 3}));
    // Sorted by Alterado, the years run 1, 99, 2026, 9999, which are codes 3, 2, 1, 4.
    EXPECT_EQ(ordem("Alterado"), QList<int>({3, 2, 1, 4}));
}

TEST_F(TableTest, DuplicateKeyIsKeyViolationAndRecordStaysInInsert)
{
    Table t(dir.path(), "Cliente");
    t.open();
    add(t, 1, 1, "A");
    // Same Filial and Codigo as the row just added; only the key is set and every other field is
    // left empty.
    t.insert();
    t.setValue("Filial", 1);
    t.setValue("Codigo", 1);
    try {
        t.post();
        FAIL() << "duplicate key posted";
    } catch (const DbError& e) {
        EXPECT_EQ(e.message(), "Key violation.");
        EXPECT_TRUE(e.isKeyViolation());
    }
    // The refused post leaves the typed record in insert, so changing Codigo alone and posting
    // again is enough.
    EXPECT_EQ(t.state(), DatasetState::Insert);
    t.setValue("Codigo", 2);
    t.post();
    EXPECT_EQ(t.recordCount(), 2);
}

TEST_F(TableTest, ADuplicateInAUniqueSecondaryIndexIsAKeyViolation)
{
    // Login's index is unique. "ana" and "ÁNA" differ only in case and accent, so the second post
    // must be refused as a duplicate.
    registerTable(
        TableDef("Usuario").longInt("Codigo").text("Login", 10).key({"Codigo"}).index("Login", {"Login"}, true, true));
    Table t(dir.path(), "Usuario");
    t.open();
    for (const auto& [codigo, login] : {std::pair{1, "ana"}, std::pair{2, "ÁNA"}}) {
        t.insert();
        t.setValue("Codigo", codigo);
        t.setValue("Login", login);
        if (codigo == 1) {
            t.post();
            continue;
        }
        try {
            t.post();
            FAIL() << "a login that differs only in case and accents was accepted";
        } catch (const DbError& e) {
            EXPECT_EQ(e.message(), "Key violation.");
            EXPECT_TRUE(e.isKeyViolation());
        }
        // Cancel drops the refused insert, so the count ends at one row.
        t.cancel();
    }
    EXPECT_EQ(t.recordCount(), 1);
}

TEST_F(TableTest, AValueThatDoesNotConvertIsRefusedInPortuguese)
{
    Table t(dir.path(), "Cliente");
    t.open();
    add(t, 1, 1, "A");
    // One text, 31/02/2026, is sent to four field types. 31 February is not a date, and the text
    // is neither a time nor a number, so each type's own message is checked in turn.
    const std::pair<const char*, const char*> cases[] = {
        {"Cadastro", "Cadastro: 31/02/2026 não é uma data válida."},
        {"Hora", "Hora: 31/02/2026 não é uma hora válida."},
        {"Limite", "Limite: 31/02/2026 não é um número válido."},
        {"Codigo", "Codigo: 31/02/2026 não é um número inteiro válido."},
    };
    for (const auto& [field, message] : cases) {
        t.edit();
        try {
            t.setValue(field, "31/02/2026");
            ADD_FAILURE() << field << " took the text";
        } catch (const DbError& e) {
            EXPECT_EQ(e.kind(), DbError::Kind::InvalidValue);
            EXPECT_EQ(e.message(), QString::fromUtf8(message));
        }
        // Cancel leaves edit, so the next round's edit starts again from the stored row.
        t.cancel();
    }
    // The helper trims the value: " 31/02/2026 " appears without its spaces, while a caption
    // containing a space is kept as given.
    EXPECT_EQ(invalidValueMessage("Data Nota", " 31/02/2026 ", FieldType::Date),
              "Data Nota: 31/02/2026 não é uma data válida.");
}

// Nothing is cut or numbered silently: a value that does not fit its field, or a key field left
// without a value, is refused with a message naming the field (a form names it by its box), and
// nothing of the record is stored; on both engines alike.
TEST_F(TableTest, AValueThatDoesNotFitOrAnEmptyKeyFieldIsRefusedAndNothingIsStored)
{
    struct Case {
        const char* what;
        std::function<void(Table&)> write;
        const char* field;
        const char* message;
    };
    // Three cases: 13 characters into a field of 10, 99999 above the small integer's 32767, and a
    // key part set to a null QVariant. Each must be refused by setValue or by post, whichever
    // comes first, since the try covers both.
    const Case cases[] = {
        {"text longer than its field", [](Table& t) { t.setValue("Nome", "Conceição&Cia"); }, "Nome",
         "Nome: o texto tem 13 caracteres e cabem 10. Encurte-o e grave de novo."},
        {"small integer out of its range", [](Table& t) { t.setValue("Filial", 99999); }, "Filial",
         "Filial: 99999 não cabe no campo, que vai de -32768 a 32767."},
        {"key field without a value", [](Table& t) { t.setValue("Codigo", QVariant()); }, "Codigo",
         "Codigo: deve ser preenchido. Preencha-o e grave de novo."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh cursor for each case, with the count afterwards taken by a separate statement,
        // so no part of a refused record may reach the table.
        Table t(dir.path(), "Cliente");
        t.open();
        t.insert();
        t.setValue("Filial", 1);
        t.setValue("Codigo", 5);
        t.setValue("Nome", "Cia");
        try {
            c.write(t);
            t.post();
            ADD_FAILURE() << "stored";
        } catch (const DbError& e) {
            EXPECT_EQ(e.kind(), DbError::Kind::InvalidValue);
            EXPECT_EQ(e.field(), c.field);
            EXPECT_EQ(e.message(), QString::fromUtf8(c.message));
            // A form names the field by its box.
            EXPECT_TRUE(e.withCaption("Caixa").message().startsWith("Caixa: ")) << e.what();
        }
        t.cancel();
        Query n(dir.path(), "SELECT COUNT(*) AS N FROM Cliente");
        n.open();
        EXPECT_EQ(n.value("N").toInt(), 0);
    }
}

// A statement that leaves a key field without a value is refused in the same words as a post.
TEST_F(TableTest, AStatementLeavingAKeyFieldEmptyIsRefusedNamingTheField)
{
    // Opening a Table is what builds Cliente from its definition; after that the statement runs on
    // the engine directly.
    Table(dir.path(), "Cliente").open();
    try {
        // Codigo is left out of the column list, so the refusal of the missing key part must come
        // back worded like a post's.
        Database::at(dir.path()).exec("INSERT INTO Cliente (Filial, Nome) VALUES (1, 'Cia')");
        ADD_FAILURE() << "stored without its code";
    } catch (const DbError& e) {
        EXPECT_EQ(e.kind(), DbError::Kind::InvalidValue);
        // The name is compared in lower case, so the check holds whatever case it comes back in.
        EXPECT_EQ(e.field().toLower(), "codigo");
        EXPECT_TRUE(e.message().endsWith(": deve ser preenchido. Preencha-o e grave de novo.")) << e.what();
    }
}

// A statement that writes a text longer than its field is refused on both engines, and the row
// keeps what it held.
TEST_F(TableTest, AStatementWritingATextLongerThanItsFieldIsRefused)
{
    Table t(dir.path(), "Cliente");
    t.open();
    add(t, 1, 1, "Cia");
    // The UPDATE hits the one stored row and the INSERT a new key (1, 2); both carry the same
    // 13-character name.
    for (const char* sql : {"UPDATE Cliente SET Nome = 'Conceição&Cia'",
                            "INSERT INTO Cliente (Filial, Codigo, Nome) VALUES (1, 2, 'Conceição&Cia')"}) {
        SCOPED_TRACE(sql);
        try {
            Database::at(dir.path()).exec(sql);
            ADD_FAILURE() << "stored";
        } catch (const DbError& e) {
            EXPECT_EQ(e.kind(), DbError::Kind::InvalidValue);
            EXPECT_TRUE(e.message().endsWith("Encurte-o e grave de novo.")) << e.what();
        }
    }
    // Refresh reads the table again, so the list shows what is stored rather than what the cursor
    // held.
    t.refresh();
    EXPECT_EQ(names(t), QStringList{"Cia"});
}

// A log keeps what fits of a text rather than refuse the record.
TEST_F(TableTest, SetValueCutKeepsWhatFits)
{
    Table t(dir.path(), "Cliente");
    t.open();
    t.insert();
    t.setValue("Filial", 1);
    t.setValue("Codigo", 1);
    // Conceição&Cia has 13 characters; setValueCut keeps the first 10, Conceição&, where the plain
    // setValue and post cases above are refused.
    t.setValueCut("Nome", "Conceição&Cia");
    t.post();
    EXPECT_EQ(t.fieldByName("Nome").asString(), "Conceição&");
}

TEST_F(TableTest, EmptyTextOrEmptyDateIntoAFieldThatIsNotTextIsStoredAsNull)
{
    Table t(dir.path(), "Cliente");
    t.open();
    add(t, 1, 1, "A");
    // An empty date or time (as a date edit gives it) must be NULL too, never a text that
    // compares below every real date.
    const std::tuple<const char*, const char*, QVariant> cases[] = {
        {"Ativo", "S", QString()},
        {"Limite", "12.5", QString()},
        {"Cadastro", "01/02/2024", QString()},
        {"Hora", "10:30", QString()},
        {"Alterado", "01/02/2024 10:30", QString()},
        {"Cadastro", "01/02/2024", QDate()},
        {"Cadastro", "01/02/2024", QDateTime()},
        {"Hora", "10:30", QTime()},
        {"Alterado", "01/02/2024 10:30", QDateTime()},
        {"Alterado", "01/02/2024 10:30", QDate()},
    };
    // Each row gives a field, a value of its type written as text, then an empty value. The
    // date-time field also takes an empty QDate, a type other than its own.
    for (const auto& [field, value, empty] : cases) {
        t.edit();
        t.setValue(field, value);  // a value first, so that the empty one must clear it
        t.post();
        t.edit();
        t.setValue(field, empty);
        t.post();
        // The field name is quoted and counted by a statement, so the stored column, not just the
        // cursor's buffer, must be NULL.
        Query q(dir.path(), QString("SELECT COUNT(*) AS N FROM Cliente WHERE \"%1\" IS NULL").arg(field));
        q.open();
        EXPECT_EQ(q.fieldByName("N").asInteger(), 1) << field << " was not stored as NULL";
        EXPECT_TRUE(t.fieldByName(field).isNull()) << field;
    }
}

TEST_F(TableTest, EmptyTextKeyPartStaysUnique)
{
    TableDef def("Tamanhos");
    // A key of three parts, the last a text of four characters that the first row never sets.
    def.shortInt("Filial").text("Produto", 10).text("Tamanho", 4).number("Qtd").key({"Filial", "Produto", "Tamanho"});
    registerTable(def);
    Table t(dir.path(), "Tamanhos");
    t.open();
    t.insert();
    t.setValue("Filial", 1);
    t.setValue("Produto", "P1");
    t.post();  // Tamanho never set: stored as ''
    t.insert();
    t.setValue("Filial", 1);
    t.setValue("Produto", "P1");
    // An explicit empty text must make the same key as the unset one, so this post is refused.
    t.setValue("Tamanho", "");
    EXPECT_THROW(t.post(), DbError);
    t.cancel();
    EXPECT_EQ(t.recordCount(), 1);
}

TEST_F(TableTest, CaseInsensitiveIndexFoldsAccentsAndSortsAsBrazilianUsersExpect)
{
    Table t(dir.path(), "Cliente");
    t.open();
    // Nine names get codes 1 to 9 in this order. álvaro is code 2 and Álvaro code 4, so names that
    // fold equal come out in code order.
    const QStringList input{"Zélia", "álvaro", "Beatriz", "Álvaro", "Ângela", "alice", "Érico", "eva", "Zuleica"};
    for (int i = 0; i < input.size(); ++i) add(t, 1, i + 1, input[i]);
    t.setIndexName("Nome");
    // Á = á = A (equal names keep their insertion order); accented names sit beside their
    // plain letters, never after "z".
    EXPECT_EQ(names(t),
              (QStringList{"alice", "álvaro", "Álvaro", "Ângela", "Beatriz", "Érico", "eva", "Zélia", "Zuleica"}));
    // findKey on the Nome index takes Filial, then the name. ALVARO matches both spellings, and
    // the check accepts either by lower-casing.
    EXPECT_TRUE(t.findKey({1, "ALVARO"})) << "the case-insensitive index finds in any case";
    EXPECT_EQ(t.fieldByName("Nome").asString().toLower(), "álvaro");
}

// A date and time stored in a daylight-saving gap of the computer's zone reads, shows, compares
// and counts as stored.
TEST_F(TableTest, ADateTimeInADaylightSavingGapOfTheComputersZoneReadsAsStored)
{
    // Sets the computer's zone for this test alone; the assertion below proves that 00:30 on that
    // day does not exist there.
    const plexon::test::LocalZone zone(plexon::test::kOfficeZone);
    ASSERT_FALSE(QDateTime(QDate(2018, 11, 4), QTime(0, 30)).isValid()) << "the zone has its gap";
    Table t(dir.path(), "Cliente");
    t.open();
    const QList<std::pair<int, QDateTime>> written = {
        {1, QDateTime(QDate(2018, 11, 4), QTime(0, 30))},  // typed: a local time in the gap
        {2, QDateTime(QDate(2018, 10, 1), QTime(10, 0))},
        {3, QDateTime(QDate(2018, 11, 4), QTime(4, 30))},
    };
    // Each row is added first and its date-time is set in a separate edit.
    for (const auto& [codigo, alterado] : written) {
        add(t, 1, codigo, "Cia");
        ASSERT_TRUE(t.findKey({1, codigo}));
        t.edit();
        t.setValue("Alterado", alterado);
        t.post();
    }
    // Written by another program as stored text.
    Database::at(dir.path())
        .exec(
            "INSERT INTO Cliente (Filial, Codigo, Nome, Alterado) VALUES (1, 4, 'Cia', "
            "'2018-11-04 00:00:00')");
    QStringList shown;
    // Rows come in key order, codes 1 to 4, each shown as written, including 00:30.
    for (t.first(); !t.eof(); t.next()) shown << displayText(t.fieldByName("Alterado").value(), FieldType::DateTime);
    EXPECT_EQ(shown, QStringList(
                         {"04/11/2018 00:30:00", "01/10/2018 10:00:00", "04/11/2018 04:30:00", "04/11/2018 00:00:00"}));
    ASSERT_TRUE(t.findKey({1, 1}));
    const QDateTime start = t.fieldByName("Alterado").asDateTime();
    ASSERT_TRUE(t.findKey({1, 3}));
    // From 00:30 to 04:30 as written is four hours; counting in local time across the gap would
    // give a different span.
    EXPECT_EQ(start.secsTo(t.fieldByName("Alterado").asDateTime()), 4 * 3600) << "counted as stored";
    // A period that begins in the gap.
    Query q(dir.path(), "SELECT Codigo FROM Cliente WHERE Alterado >= :Inicio ORDER BY Alterado");
    // The period starts at midnight on the gap day. Code 2 (1 October) falls before it, and the
    // rest sort 00:00, 00:30, 04:30, which are codes 4, 1, 3.
    q.bindValue("Inicio", storedDateTime(QDate(2018, 11, 4), QTime(0, 0)));
    q.open();
    QStringList inPeriod;
    for (; !q.eof(); q.next()) inPeriod << q.fieldByName("Codigo").asString();
    EXPECT_EQ(inPeriod, QStringList({"4", "1", "3"}));
}

TEST_F(TableTest, AccentsWrittenAsLetterAndMarkAreStoredComposedAndSortAndMatchAsOne)
{
    Table t(dir.path(), "Cliente");
    t.setIndexName("Nome");
    t.open();
    // U+0301 is the combining acute accent, so "Jose" followed by it is "José" in letter-and-mark
    // form.
    add(t, 1, 1, QString("Jose") + QChar(0x301));  // typed: stored composed
    // written decomposed by an earlier bulk load
    const QString character = plexon::test::onDatabaseServer() ? "chr" : "char";
    Database::at(dir.path())
        .exec("INSERT INTO Cliente (Filial, Codigo, Nome) VALUES (1, 2, 'A' || " + character + "(769) || 'lvaro')");
    add(t, 1, 3, "Beto");
    add(t, 1, 4, "Zé");
    // Eleven code points typed, nine characters stored: it fits its field of ten.
    add(t, 1, 5, QString("Concei") + "c" + QChar(0x327) + "a" + QChar(0x303) + "o");
    Query q(dir.path(), "SELECT Nome FROM Cliente WHERE Codigo IN (1, 5) ORDER BY Codigo");
    q.open();
    // Code 1 was typed decomposed and must read back composed.
    EXPECT_EQ(q.fieldByName("Nome").asString(), "José");
    q.next();
    EXPECT_EQ(q.fieldByName("Nome").asString(), "Conceição");
    // Code 2, written by a statement, reads back decomposed as stored, yet sorts first, where
    // Álvaro would.
    EXPECT_EQ(names(t), (QStringList{QString("A") + QChar(0x301) + "lvaro", "Beto", "Conceição", "José", "Zé"}));
    EXPECT_TRUE(t.locate("Nome", "alvaro", {true, false}));
    EXPECT_EQ(t.fieldByName("Codigo").asInteger(), 2);
    // Byte lengths: the decomposed spelling is 8 bytes because the mark takes two, and ALVARO is
    // 6; folded, they compare equal.
    EXPECT_EQ(compareFolded("A\xcc\x81lvaro", 8, "ALVARO", 6), 0);
}

TEST_F(TableTest, BytesThatAreNotUtf8ReadTheSameForDisplaySortAndSearch)
{
    if (plexon::test::onDatabaseServer()) GTEST_SKIP() << "a database server stores valid UTF-8 only";
    Table t(dir.path(), "Cliente");
    t.setIndexName("Nome");
    t.open();
    add(t, 1, 1, "Jeca");
    add(t, 1, 2, "Jf");
    // "JÉ" as a Windows program wrote it: 0xC9 alone is no UTF-8.
    Database::at(dir.path()).exec("INSERT INTO Cliente (Filial, Codigo, Nome) VALUES (1, 3, CAST(X'4AC9' AS TEXT))");
    // JÉ folds to je, which sorts before jeca and jf.
    EXPECT_EQ(names(t), (QStringList{"JÉ", "Jeca", "Jf"}));
    // A whole-value match, folded: only code 3 folds to exactly "je".
    ASSERT_TRUE(t.locate("Nome", "je", {true, false}));
    EXPECT_EQ(t.fieldByName("Codigo").asInteger(), 3);
    Query q(dir.path(), "SELECT Nome FROM Cliente WHERE Codigo = 3");
    q.open();
    EXPECT_EQ(q.fieldByName("Nome").asString(), "JÉ");
}

TEST_F(TableTest, TableNamesFromDataAreCheckedBeforeUse)
{
    // Four names: one with a NUL inside, one with a quote followed by statement text, one with a
    // leading digit, and an empty one. Each must be refused as an invalid value before the table
    // opens.
    for (const QString& name :
         {QString("Cli") + QChar(0) + "for", QString("Clifor\"; DROP TABLE x"), QString("1abc"), QString("")}) {
        Table t(dir.path(), name);
        try {
            t.open();
            FAIL() << "opened " << name.toStdString();
        } catch (const DbError& e) {
            EXPECT_EQ(e.kind(), DbError::Kind::InvalidValue) << e.message().toStdString();
        }
    }
    try {
        // tableExists checks the name as well; its message shows the NUL as '?'.
        Database::at(dir.path()).tableExists(QString("A") + QChar(0));
        ADD_FAILURE() << "a NUL in a table name reached the engine";
    } catch (const DbError& e) {
        EXPECT_TRUE(e.message().startsWith("O nome de tabela 'A?' não pode ser usado nos dados: use letras")) << e.message().toStdString();
    }
}

// One rule on both engines: what the server could not hold as written, or would take for one of
// its own, is refused before anything is made; a name given with blanks around is made trimmed.
TEST_F(TableTest, TableAndFieldNamesFollowOneRuleOnEveryEngine)
{
    // 63 characters, the longest accepted; one more (longest + "z") is refused.
    const QString longest = QString("T") + QString(62, 'x');
    struct Case {
        QString table, field;
        const char* refusal;  // null: made
    };
    // Conta is made only by the last case: every earlier case that names it is refused, so no
    // table of that name exists until then.
    const Case cases[] = {
        {longest, QString("C") + QString(62, 'y'), nullptr},
        {longest + "z", "Nome", "O nome de tabela 'Txx"},
        {"Conta", QString("C") + QString(63, 'y'), "tem mais de 63 caracteres"},
        {"pg_class", "Nome", "O nome de tabela 'pg_class' não pode ser usado nos dados: nomes começados por pg_"},
        {"sqlite_master", "Nome", "nomes começados por sqlite_"},
        {"Plx_Conta", "Nome", "nomes começados por plx_"},
        {"Conta", "plx_rowid", "O nome de campo 'plx_rowid'"},
        {"Conta", "ROWID", "O nome de campo 'ROWID' não pode ser usado nos dados: os bancos de dados guardam esse nome"},
        {"Conta", "xmin", "O nome de campo 'xmin'"},
        {"Conta", "Preço", "O nome de campo 'Preço' não pode ser usado nos dados: use letras sem acento"},
        {" Conta ", "Nome", nullptr},
    };
    for (const Case& c : cases) {
        Table t(dir.path(), c.table);
        // Each case defines Numero as the key plus the field under test, then makes the table and
        // writes one row, so an accepted name is also used in a post.
        t.setDefinition(TableDef().longInt("Numero").text(c.field, 10).key({"Numero"}));
        try {
            t.createTable();
            EXPECT_FALSE(c.refusal) << c.table.toStdString() << " / " << c.field.toStdString();
            t.open();
            t.insert();
            t.setValue("Numero", 1);
            t.setValue(c.field, "um");
            t.post();
            // The trimmed name must be one the engine holds as stored.
            EXPECT_FALSE(Database::at(dir.path()).engine().storedTableName(c.table.trimmed()).isEmpty());
            t.close();
        } catch (const DbError& e) {
            ASSERT_TRUE(c.refusal) << e.message().toStdString();
            EXPECT_EQ(e.kind(), DbError::Kind::InvalidValue);
            EXPECT_TRUE(e.message().contains(c.refusal)) << e.message().toStdString();
        }
    }
}

TEST_F(TableTest, IndexNamesAreUniquePerTableNotPerDatabase)
{
    TableDef other("Fornecedor");
    // Fornecedor's index is named Nome like Cliente's. Both must open by that name, while an
    // unknown name fails with itself in the message.
    other.longInt("Codigo").text("Nome", 30).key({"Codigo"}).index("Nome", {"Nome"}, true);
    registerTable(other);
    Table a(dir.path(), "Cliente");
    a.setIndexName("Nome");
    a.open();
    Table b(dir.path(), "Fornecedor");
    b.setIndexName("Nome");
    EXPECT_NO_THROW(b.open());
    Table c(dir.path(), "Fornecedor");
    c.setIndexName("Inexistente");
    try {
        c.open();
        FAIL();
    } catch (const DbError& e) {
        EXPECT_TRUE(e.message().contains("Inexistente"));
    }
}

TEST_F(TableTest, NavigationBofEofAcrossManyWindows)
{
    Table t(dir.path(), "Cliente");
    t.open();
    EXPECT_TRUE(t.bof());
    EXPECT_TRUE(t.eof());
    EXPECT_TRUE(t.isEmpty());
    // 1500 rows named N0001 to N1500, so key order and name order agree.
    for (int i = 1; i <= 1500; ++i) add(t, 1, i, QString("N%1").arg(i, 4, 10, QChar('0')));
    int count = 0, last = 0;
    bool ordered = true;
    for (t.first(); !t.eof(); t.next()) {
        const int c = t.fieldByName("Codigo").asInteger();
        // ordered stays true only while each code is above the one before it.
        ordered = ordered && c > last;
        last = c;
        ++count;
    }
    EXPECT_EQ(count, 1500);
    EXPECT_TRUE(ordered);
    EXPECT_EQ(t.fieldByName("Codigo").asInteger(), 1500) << "eof stays on the last record";
    count = 0;
    // Walking back from last to bof must count the same 1500 rows and stop on code 1.
    for (t.last(); !t.bof(); t.prior()) ++count;
    EXPECT_EQ(count, 1500);
    EXPECT_EQ(t.fieldByName("Codigo").asInteger(), 1);
    EXPECT_EQ(t.recordCount(), 1500);
}

// A cursor types a field of the rows it read only when the field is read: the rows it holds
// must stay its own while another cursor runs the same statement for other rows.
TEST_F(TableTest, RowsHeldKeepTheirValuesWhileAnotherCursorReadsTheSameWay)
{
    Table writer(dir.path(), "Cliente");
    writer.open();
    // Codes 1 to 20 go to filial 1 and 21 to 40 to filial 2; the zero-padded names sort in code
    // order.
    for (int i = 1; i <= 40; ++i) add(writer, i <= 20 ? 1 : 2, i, QString("Nº %1").arg(i, 2, 10, QChar('0')));
    Table a(dir.path(), "Cliente"), b(dir.path(), "Cliente");
    for (Table* t : {&a, &b}) {
        t->setIndexName("Nome");
        t->open();
    }
    a.setRange({1});
    b.setRange({2});
    // Five steps from the first row of filial 1 reach its sixth, Nº 06, while b reads the last row
    // of filial 2.
    for (int i = 0; i < 5; ++i) a.next();
    b.last();
    EXPECT_EQ(a.fieldByName("Nome").asString(), "Nº 06");
    EXPECT_EQ(a.fieldByName("Codigo").asInteger(), 6);
    EXPECT_EQ(b.fieldByName("Nome").asString(), "Nº 40");
    QStringList rest;
    // From Nº 06 to Nº 20 there are 15 rows; the loop leaves a on Nº 20.
    for (; !a.eof(); a.next()) rest << a.fieldByName("Nome").asString() + "/" + a.fieldByName("Filial").asString();
    EXPECT_EQ(rest.size(), 15);
    EXPECT_EQ(rest.front(), "Nº 06/1");
    EXPECT_EQ(rest.back(), "Nº 20/1");
    a.edit();  // the record edited is the one shown, read whole
    EXPECT_EQ(a.fieldByName("Nome").asString(), "Nº 20");
    a.setValue("Cidade", "Belém");
    a.post();
    EXPECT_EQ(a.fieldByName("Cidade").asString(), "Belém");
    EXPECT_EQ(a.fieldByName("Nome").asString(), "Nº 20");
}

// Ranges whose sizes fall on both sides of the boundaries of the windows the cursor reads (of 16,
// 32, 64... rows in a file; on a server, of 256 and then four times more for a range), walked
// forward and backward: every row once, in order, and eof/bof on the last/first row, also when
// asked again; rows of the neighbouring filiais stay out. The whole table walks the same.
TEST_F(TableTest, EofAndBofAtWindowBoundaries)
{
    // Sizes fall on each side of 16, 48, 112 and 256; filial k+1 holds sizes[k] rows, with codes 1
    // to n.
    const int sizes[] = {0, 1, 15, 16, 17, 47, 48, 49, 111, 112, 113, 255, 256, 257};
    Table t(dir.path(), "Cliente");
    t.open();
    {
        // All 1297 rows are written in one transaction.
        WriteTransaction batch(dir.path());
        for (int k = 0; k < int(std::size(sizes)); ++k)
            for (int i = 1; i <= sizes[k]; ++i) add(t, k + 1, i, QString("N%1").arg(i, 4, 10, QChar('0')));
        batch.commit();
    }
    for (int k = 0; k < int(std::size(sizes)); ++k) {
        const int n = sizes[k];
        SCOPED_TRACE(n);
        // A size of 0 gives an empty range, where eof holds at once.
        t.setRange({k + 1});
        EXPECT_EQ(t.eof(), n == 0);
        QList<int> forward, backward, expected;
        for (int i = 1; i <= n; ++i) expected << i;
        for (; !t.eof(); t.next()) forward << t.fieldByName("Codigo").asInteger();
        EXPECT_EQ(forward, expected);
        if (n == 0) continue;
        t.next();
        EXPECT_TRUE(t.eof()) << "eof asked again";
        EXPECT_EQ(t.fieldByName("Codigo").asInteger(), n) << "eof stays on the last row";
        t.prior();
        // One step back from the last row; with a single row the cursor stays on it.
        EXPECT_EQ(t.fieldByName("Codigo").asInteger(), n > 1 ? n - 1 : 1);
        for (t.last(); !t.bof(); t.prior()) backward.prepend(t.fieldByName("Codigo").asInteger());
        EXPECT_EQ(backward, expected);
        t.prior();
        EXPECT_TRUE(t.bof()) << "bof asked again";
        EXPECT_EQ(t.fieldByName("Codigo").asInteger(), 1) << "bof stays on the first row";
        // From a row found, the walk goes on to the range's end in both directions.
        t.findNearest({k + 1, n / 2 + 1});
        int after = 0, before = 0;
        for (; !t.eof(); t.next()) ++after;
        t.findNearest({k + 1, n / 2 + 1});
        for (; !t.bof(); t.prior()) ++before;
        EXPECT_EQ(after + before, n + 1) << "the row found is counted on both sides";
    }
    // With the range off, both walks must cover all 1297 rows.
    t.cancelRange();
    const int total = std::accumulate(std::begin(sizes), std::end(sizes), 0);
    int forward = 0, backward = 0;
    for (t.first(); !t.eof(); t.next()) ++forward;
    for (t.last(); !t.bof(); t.prior()) ++backward;
    EXPECT_EQ(forward, total);
    EXPECT_EQ(backward, total);
}

TEST_F(TableTest, WindowsOnTheCaseInsensitiveIndexKeepOrderAcrossTiesRangesAndSearches)
{
    // Many names equal once folded, so that ties straddle every window boundary; the expected
    // order is (Filial, folded name, insertion order).
    const QStringList spellings{"José", "JOSE", "jose", "Álvaro", "alvaro", "Zé", "ZE", "Maria", "MARIA", "mária"};
    struct Expected {
        int filial;
        QString folded;
        int codigo;
    };
    std::vector<Expected> all;
    Table t(dir.path(), "Cliente");
    t.open();
    WriteTransaction batch(dir.path());
    for (int i = 0; i < 1200; ++i) {
        // Filial cycles 1, 2, 3 as i grows, so each holds 400 rows; the name steps through the ten
        // spellings 13 at a time.
        const int filial = 1 + (i * 7) % 3;
        const QString nome = spellings[(i * 13) % spellings.size()];
        add(t, filial, i + 1, nome);
        all.push_back({filial, foldText(nome), i + 1});
    }
    batch.commit();
    // stable_sort keeps rows in code order within each filial and folded name, which is the
    // expected order for ties.
    std::stable_sort(all.begin(), all.end(), [](const Expected& a, const Expected& b) {
        return a.filial != b.filial ? a.filial < b.filial : a.folded < b.folded;
    });
    auto codes = [&](auto keep) {
        QList<int> out;
        for (const Expected& e : all)
            if (keep(e)) out << e.codigo;
        return out;
    };
    auto forward = [&] {
        QList<int> out;
        for (t.first(); !t.eof(); t.next()) out << t.fieldByName("Codigo").asInteger();
        return out;
    };
    auto backward = [&] {
        QList<int> out;
        for (t.last(); !t.bof(); t.prior()) out.prepend(t.fieldByName("Codigo").asInteger());
        return out;
    };
    t.setIndexName("Nome");

    const QList<int> whole = codes([](const Expected&) { return true; });
    EXPECT_EQ(forward(), whole);
    EXPECT_EQ(backward(), whole);

    t.setRange({2});
    const QList<int> filial2 = codes([](const Expected& e) { return e.filial == 2; });
    EXPECT_EQ(forward(), filial2);
    EXPECT_EQ(backward(), filial2);
    t.last();
    // From the last row, a nearest search on filial 2 alone returns the range's first row.
    t.findNearest({2});
    EXPECT_EQ(t.fieldByName("Codigo").asInteger(), filial2.first()) << "nearest to the range's own key";

    // Ends equal once folded but spelt differently.
    t.setRange({2, "jose"}, {2, "JOSÉ"});
    const QList<int> jose2 = codes([](const Expected& e) { return e.filial == 2 && e.folded == "jose"; });
    EXPECT_EQ(forward(), jose2);
    EXPECT_EQ(backward(), jose2);

    // A filter's bound value goes with every window of the walk, beside the range's.
    t.setRange({2});
    t.setFilter("Codigo > ?", {600});
    t.setFiltered(true);
    const QList<int> late2 = codes([](const Expected& e) { return e.filial == 2 && e.codigo > 600; });
    EXPECT_EQ(forward(), late2);
    EXPECT_EQ(backward(), late2);
    t.setFiltered(false);
    t.cancelRange();

    // Nearest: within a filial, then on into the next one; the walk goes on from there.
    t.findNearest({2, "K"});
    // The spellings fold to alvaro, jose, maria and ze. K falls between jose and maria, so this is
    // filial 2's first maria.
    EXPECT_EQ(t.fieldByName("Codigo").asInteger(),
              codes([](const Expected& e) { return e.filial == 2 && e.folded >= "k"; }).first());
    // zz is past ze, filial 1's last name, so the search lands on filial 2's first row.
    t.findNearest({1, "zz"});
    const QList<int> from2 = codes([](const Expected& e) { return e.filial >= 2; });
    EXPECT_EQ(t.fieldByName("Codigo").asInteger(), from2.first());
    QList<int> walked;
    // Filiais 2 and 3 hold 800 rows together, so 600 steps never reach eof.
    for (int i = 0; i < 600 && !t.eof(); ++i, t.next()) walked << t.fieldByName("Codigo").asInteger();
    EXPECT_EQ(walked, from2.mid(0, walked.size()));
    EXPECT_EQ(walked.size(), 600);
    EXPECT_TRUE(t.findKey({3, "MARIA"}));
    EXPECT_EQ(t.fieldByName("Codigo").asInteger(),
              codes([](const Expected& e) { return e.filial == 3 && e.folded == "maria"; }).first());
}

// The same key sought again after the cursor's conditions changed (as a list typed in after its
// filter, range, master or order changed) reaches the row the new conditions give.
TEST_F(TableTest, RepeatedSeekFollowsTheCursorsConditions)
{
    Table t(dir.path(), "Cliente");
    t.open();
    // Filial 1 by name: Ana (10, Santos), Bruno (20, Campinas), Carla (30, Santos); filial 2: Bia
    // (10, Recife).
    add(t, 1, 10, "Ana", "Santos");
    add(t, 1, 20, "Bruno", "Campinas");
    add(t, 1, 30, "Carla", "Santos");
    add(t, 2, 10, "Bia", "Recife");
    Table master(dir.path(), "Cliente");
    master.open();
    ASSERT_TRUE(master.findKey({2, 10}));
    t.setIndexName("Nome");
    const struct {
        const char* change;
        std::function<void()> apply;
        int codigo;  // where {1, "B"} leads
    } cases[] = {
        {"none", [] {}, 20},
        {"none, again", [] {}, 20},
        {"filter on", [&] { t.setFilter("Cidade = ?", {"Santos"}), t.setFiltered(true); }, 30},
        {"another filter", [&] { t.setFilter("Codigo < ?", {25}); }, 20},
        {"filter off", [&] { t.setFiltered(false); }, 20},
        {"range on branch 2", [&] { t.setRange({2}); }, 10},
        {"range off", [&] { t.cancelRange(); }, 20},
        {"range and filter at once", [&] { t.setRangeAndFilter({1}, {1}, "Cidade = ?", {"Santos"}); }, 30},
        {"both off", [&] { t.cancelRange(), t.setFiltered(false); }, 20},
        {"linked to branch 2", [&] { t.setMasterSource(&master, "Filial", "Filial"); }, 10},
        {"unlinked", [&] { t.setMasterSource(nullptr, {}, {}); }, 20},
        {"by city", [&] { t.setIndexName("Cidade"); }, 10},
    };
    // Each change stays in force for the cases after it, and the commas inside the lambdas run
    // both calls in order. {1, "B"} lands on the first name from B: Bruno, or Carla when only
    // Santos is in view, or Bia when only filial 2 is in view. By city, Recife is Bia's row.
    for (const auto& c : cases) {
        c.apply();
        t.findNearest(t.indexName() == "Cidade" ? QVariantList{"Recife"} : QVariantList{1, "B"});
        EXPECT_EQ(t.fieldByName("Codigo").asInteger(), c.codigo) << c.change;
    }
    EXPECT_EQ(t.fieldByName("Filial").asInteger(), 2);
}

TEST_F(TableTest, RangeFindNearestAndLocate)
{
    Table t(dir.path(), "Cliente");
    t.open();
    // Primary key order: (1,10) Maria, (1,20) José, (2,10) Ana, (2,30) João, (3,5) Pedro.
    add(t, 1, 10, "Maria", "Santos");
    add(t, 1, 20, "José", "Campinas");
    add(t, 2, 10, "Ana", "Santos");
    add(t, 2, 30, "João", "Santos");
    add(t, 3, 5, "Pedro", "Recife");

    t.setRange({2}, {2});
    EXPECT_EQ(t.recordCount(), 2);
    EXPECT_EQ(names(t), (QStringList{"Ana", "João"}));
    t.cancelRange();
    EXPECT_EQ(t.recordCount(), 5);

    // There is no (2, 15), so the search lands on the next key, (2, 30).
    t.findNearest({2, 15});
    EXPECT_EQ(t.fieldByName("Codigo").asInteger(), 30);
    t.findNearest({9, 0});
    EXPECT_EQ(t.fieldByName("Nome").asString(), "Pedro") << "past the end goes to the last record";

    EXPECT_FALSE(t.findKey({1, 11}));
    EXPECT_EQ(t.fieldByName("Nome").asString(), "Pedro") << "a failed search keeps the position";

    // As the matches here show, the first flag folds case and accents and the second takes a
    // prefix. In key order, José (1, 20) comes before João.
    EXPECT_TRUE(t.locate("Nome", "jo", {true, true}));
    EXPECT_EQ(t.fieldByName("Nome").asString(), "José");
    EXPECT_TRUE(t.locate("Nome", "JOAO", {true, false}));
    EXPECT_EQ(t.fieldByName("Codigo").asInteger(), 30);
    EXPECT_FALSE(t.locate("Nome", "jo", {false, false}));
    EXPECT_TRUE(t.locate(QStringList{"Cidade", "Nome"}, QVariantList{"Santos", "Ana"}));
    EXPECT_FALSE(t.locate("Nome", "%", {true, true})) << "wildcards in the value are taken literally";
    EXPECT_FALSE(t.locate("Nome", "J_", {true, true})) << "wildcards in the value are taken literally";
    EXPECT_TRUE(t.locate("Nome", "Jo", {false, true}));
    EXPECT_EQ(t.fieldByName("Nome").asString(), "José");
    EXPECT_FALSE(t.locate("Nome", "jo", {false, true})) << "a prefix as typed keeps its case";
    EXPECT_TRUE(t.locate("Nome", "", {true, true}));
    EXPECT_EQ(t.fieldByName("Nome").asString(), "Maria") << "an empty prefix: the first record";

    // Range and filter set in one step: the rows read once, the table on the first.
    ASSERT_TRUE(t.locate("Nome", "Pedro"));
    t.setRangeAndFilter({2}, {2}, "Cidade = ?", {"Santos"});
    EXPECT_TRUE(t.filtered());
    EXPECT_EQ(t.fieldByName("Nome").asString(), "Ana");
    EXPECT_EQ(names(t), (QStringList{"Ana", "João"}));
    t.setRangeAndFilter({}, {}, "Cidade = ?", {"Santos"});
    EXPECT_EQ(names(t), (QStringList{"Maria", "Ana", "João"})) << "no ends: no range";
    t.setRangeAndFilter({1}, {1}, QString());
    EXPECT_EQ(names(t), (QStringList{"Maria", "José"}));
}

// A key part without a value sorts before every value of the column, on every engine and in the
// column's own type: a search for it finds nothing, a range or a nearest search from it starts
// at the first row.
TEST_F(TableTest, AKeyPartWithoutAValueSortsBeforeEveryValue)
{
    Table t(dir.path(), "Cliente");
    t.open();
    add(t, 1, 10, "Maria");
    add(t, 2, 30, "João");
    add(t, 3, 5, "Pedro");

    // A null in any key part finds nothing, even where the other part matches a row.
    EXPECT_FALSE(t.findKey({QVariant(), 10}));
    EXPECT_FALSE(t.findKey({1, QVariant()}));
    t.findNearest({QVariant()});
    EXPECT_EQ(t.fieldByName("Nome").asString(), "Maria");
    // From a null Filial to 2 gives Maria and João; from (2, null) to (3, 5) gives João and Pedro.
    t.setRange({QVariant()}, {2});
    EXPECT_EQ(names(t), (QStringList{"Maria", "João"}));
    t.setRange({2, QVariant()}, {3, 5});
    EXPECT_EQ(names(t), (QStringList{"João", "Pedro"}));
}

// An index on a date and a number, both often without a value and often tied, walked across
// many windows: every row once, in (date, number) order with the rows without a value first,
// then in the order they were added; the same backward, from a row found, and in a range of the
// rows without a date.
TEST_F(TableTest, WindowsOverKeyPartsWithoutValuesKeepEveryRowInOrder)
{
    registerTable(TableDef("Visita")
                      .longInt("Codigo")
                      .date("Dia")
                      .number("Valor")
                      .key({"Codigo"})
                      .index("DiaValor", {"Dia", "Valor"}));
    struct Visit {
        int codigo;
        QDate dia;  // null: no value
        QVariant valor;
    };
    std::vector<Visit> visits;
    Table t(dir.path(), "Visita");
    t.setIndexName("DiaValor");
    t.open();
    {
        WriteTransaction batch(dir.path());
        for (int i = 1; i <= 900; ++i) {
            // The day is null when i % 3 == 0, else 1 to 4 January by i % 4. The value is null
            // when i % 5 == 0, else -0.5 for even i and 0.5 for odd i.
            const Visit v{i, i % 3 == 0 ? QDate() : QDate(2026, 1, 1 + i % 4),
                          i % 5 == 0 ? QVariant() : QVariant(double(i % 2) - 0.5)};
            t.insert();
            t.setValue("Codigo", v.codigo);
            if (v.dia.isValid()) t.setValue("Dia", v.dia);
            if (!v.valor.isNull()) t.setValue("Valor", v.valor);
            t.post();
            visits.push_back(v);
        }
        batch.commit();
    }
    auto key = [](const Visit& v) {
        // The tuple puts a missing part before a present one, part by part, then orders by code,
        // as the index must.
        return std::make_tuple(v.dia.isValid(), v.dia, !v.valor.isNull(), v.valor.toDouble(), v.codigo);
    };
    std::stable_sort(visits.begin(), visits.end(), [&](const Visit& a, const Visit& b) { return key(a) < key(b); });
    QList<int> expected;
    for (const Visit& v : visits) expected << v.codigo;
    auto codigo = [&] { return t.fieldByName("Codigo").asInteger(); };

    QList<int> forward, backward;
    for (t.first(); !t.eof(); t.next()) forward << codigo();
    for (t.last(); !t.bof(); t.prior()) backward.prepend(codigo());
    EXPECT_EQ(forward, expected);
    EXPECT_EQ(backward, expected);

    // Every 3 January row has an even i, so its value is -0.5 or missing, both below 0.0. The
    // nearest row is therefore the first 4 January row, where missing values come first: code 35
    // (35 % 4 == 3, 35 % 5 == 0, 35 % 3 != 0).
    t.findNearest({QDate(2026, 1, 3), 0.0});
    const auto found = std::find_if(visits.begin(), visits.end(), [](const Visit& v) {
        return std::make_tuple(v.dia.isValid(), v.dia, !v.valor.isNull(), v.valor.toDouble()) >=
               std::make_tuple(true, QDate(2026, 1, 3), true, 0.0);
    });
    ASSERT_NE(found, visits.end());
    EXPECT_EQ(codigo(), found->codigo);
    QList<int> after;
    for (; !t.eof(); t.next()) after << codigo();
    EXPECT_EQ(after, expected.mid(found - visits.begin()));

    // A range on a null date takes only the undated rows, which the sort put first.
    t.setRange({QVariant()});
    const auto withDate = std::find_if(visits.begin(), visits.end(), [](const Visit& v) { return v.dia.isValid(); });
    const QList<int> undated = expected.mid(0, withDate - visits.begin());
    QList<int> inRange, inRangeBackward;
    for (t.first(); !t.eof(); t.next()) inRange << codigo();
    for (t.last(); !t.bof(); t.prior()) inRangeBackward.prepend(codigo());
    EXPECT_EQ(inRange, undated);
    EXPECT_EQ(inRangeBackward, undated);
}

TEST_F(TableTest, FilterValuesAreBoundNeverPasted)
{
    Table t(dir.path(), "Cliente");
    t.open();
    add(t, 1, 1, "A", "Santos");
    add(t, 1, 2, "B", "O'Higgins");
    // The quote is bound, so O'Higgins matches as written; the next value, with its OR, matches
    // nothing.
    t.setFilter("Cidade = ?", {"O'Higgins"});
    t.setFiltered(true);
    EXPECT_EQ(t.recordCount(), 1);
    EXPECT_EQ(t.fieldByName("Nome").asString(), "B");
    t.setFilter("Cidade = ?", {"x' OR '1'='1"});
    EXPECT_EQ(t.recordCount(), 0);
    EXPECT_TRUE(t.isEmpty());
    t.setFiltered(false);
    EXPECT_EQ(t.recordCount(), 2);
}

TEST_F(TableTest, MasterDetailFollowsTheMaster)
{
    TableDef doc("Doc");
    doc.shortInt("Filial").longInt("Numero").key({"Filial", "Numero"});
    TableDef item("DocItem");
    item.shortInt("Filial").longInt("Numero").shortInt("Item").text("Descr", 20).key({"Filial", "Numero", "Item"});
    registerTable(doc);
    registerTable(item);
    Table m(dir.path(), "Doc");
    m.open();
    for (int n : {1, 2}) {
        m.insert();
        m.setValue("Filial", 1);
        m.setValue("Numero", n);
        m.post();
    }
    Table d(dir.path(), "DocItem");
    // Fields are linked by name lists split on ";"; the detail shows only the rows of the master's
    // current row.
    d.setMasterSource(&m, "Filial;Numero", "Filial;Numero");
    d.open();
    m.first();
    for (int i = 1; i <= 3; ++i) {
        d.insert();  // takes Filial and Numero from the master
        d.setValue("Item", i);
        d.post();
    }
    m.next();
    // Doc 2 has no items yet.
    EXPECT_TRUE(d.isEmpty());
    d.insert();
    d.setValue("Item", 1);
    d.post();
    EXPECT_EQ(d.fieldByName("Numero").asInteger(), 2);
    m.first();
    // Back on doc 1, its three items are in view again.
    EXPECT_EQ(d.recordCount(), 3);
}

TEST_F(TableTest, HooksRunAroundOperationsAndBeforeHookCanStop)
{
    Table t(dir.path(), "Cliente");
    QStringList calls;
    // A hook that throws stops the post. It runs again on the second try, hence two beforePost
    // entries.
    t.beforePost = [&](Dataset& ds) {
        calls << "beforePost";
        if (ds.fieldByName("Nome").asString() == "Proibido") throw DbError("Nome proibido");
    };
    t.afterPost = [&](Dataset&) { calls << "afterPost"; };
    t.beforeDelete = [&](Dataset&) { calls << "beforeDelete"; };
    t.afterDelete = [&](Dataset&) { calls << "afterDelete"; };
    // Runs on insert, so Cidade holds Padrão before anything is typed.
    t.onNewRecord = [&](Dataset& ds) { ds.setValue("Cidade", "Padrão"); };
    // This field is added to this cursor only, not to the table's definition; onCalcFields fills
    // it from the row's values.
    t.addCalculatedField(FieldDef{"NomeCidade", FieldType::Text, 40});
    t.onCalcFields = [](Dataset& ds) {
        ds.setValue("NomeCidade", ds.fieldByName("Nome").asString() + "/" + ds.fieldByName("Cidade").asString());
    };
    t.open();
    t.insert();
    t.setValue("Filial", 1);
    t.setValue("Codigo", 1);
    t.setValue("Nome", "Proibido");
    EXPECT_THROW(t.post(), DbError);
    EXPECT_EQ(t.state(), DatasetState::Insert);
    t.setValue("Nome", "Ok");
    t.post();
    EXPECT_EQ(t.fieldByName("NomeCidade").asString(), "Ok/Padrão");
    t.deleteRecord();
    EXPECT_EQ(calls, (QStringList{"beforePost", "beforePost", "afterPost", "beforeDelete", "afterDelete"}));
    EXPECT_TRUE(t.isEmpty());
}

TEST_F(TableTest, WritesOutsideEditStateAreRefused)
{
    Table t(dir.path(), "Cliente");
    t.open();
    add(t, 1, 1, "A");
    // In browse state, writing a field is refused.
    EXPECT_THROW(t.setValue("Nome", "B"), DbError);
    t.edit();
    t.setValue("Nome", "B");
    t.cancel();
    EXPECT_EQ(t.fieldByName("Nome").asString(), "A");
    // Refused because the cursor is in browse; in edit below, the same text is refused because it
    // is not a number.
    EXPECT_THROW(t.setValue("Codigo", "abc"), DbError) << "not in edit mode";
    t.edit();
    EXPECT_THROW(t.setValue("Codigo", "abc"), DbError) << "text that is not a number";
    t.cancel();
}

// What would move off a record in insert or edit is refused: the edit stays as typed, nothing is
// posted or dropped behind its form's back, and the form's own post writes it.
TEST_F(TableTest, MovingOffARecordInInsertOrEditIsRefusedAndTheEditKept)
{
    const std::vector<std::pair<const char*, std::function<void(Table&)>>> movimentos{
        {"next", [](Table& t) { t.next(); }},
        {"first", [](Table& t) { t.first(); }},
        {"refresh", [](Table& t) { t.refresh(); }},
        {"locate", [](Table& t) { t.locate(QStringLiteral("Codigo"), 3); }},
        {"findKey", [](Table& t) { t.findKey({1, 3}); }},
        {"insert", [](Table& t) { t.insert(); }},
    };
    Table t(dir.path(), "Cliente");
    Table leitura(dir.path(), "Cliente");
    for (const auto& [nome, move] : movimentos)
        for (const bool inserindo : {false, true}) {
            SCOPED_TRACE(std::string(nome) + (inserindo ? " in insert" : " in edit"));
            t.open();
            // Each round starts from the same three rows: the statement clears the table, and
            // first() moves the cursor onto the now empty table before the rows are added again.
            Database::at(dir.path()).exec(QStringLiteral("DELETE FROM Cliente"));
            t.first();
            for (int i = 1; i <= 3; ++i) add(t, 1, i, QString::number(i));
            t.findKey({1, 2});
            // In insert the record is the new (1, 9); in edit it is the stored (1, 2).
            if (inserindo) {
                t.insert();
                t.setValue("Filial", 1);
                t.setValue("Codigo", 9);
            } else {
                t.edit();
            }
            t.setValue("Nome", "DIGITADO");
            try {
                move(t);
                ADD_FAILURE() << "moved";
            } catch (const DbError& e) {
                EXPECT_EQ(e.kind(), DbError::Kind::State);
            }
            EXPECT_EQ(t.state(), inserindo ? DatasetState::Insert : DatasetState::Edit);
            EXPECT_EQ(t.fieldByName("Nome").asString(), "DIGITADO");
            // A second cursor must still see the three stored names unchanged.
            leitura.open();
            EXPECT_EQ(names(leitura), QStringList({"1", "2", "3"})) << "nothing posted";
            leitura.close();
            // The kept edit posts as usual, and close lets the next round open the cursor again.
            t.post();
            EXPECT_EQ(t.fieldByName("Nome").asString(), "DIGITADO");
            t.close();
        }
}

TEST_F(TableTest, DeleteMovesToTheFollowingRecord)
{
    Table t(dir.path(), "Cliente");
    t.open();
    for (int i = 1; i <= 3; ++i) add(t, 1, i, QString::number(i));
    t.findKey({1, 2});
    // Deleting code 2 moves the cursor to code 3, the next row.
    t.deleteRecord();
    EXPECT_EQ(t.fieldByName("Codigo").asInteger(), 3);
    EXPECT_FALSE(t.eof());
    // Code 3 was the last row, so the cursor goes back to code 1 with eof set.
    t.deleteRecord();
    EXPECT_EQ(t.fieldByName("Codigo").asInteger(), 1) << "no following record: the preceding one";
    EXPECT_TRUE(t.eof()) << "a walk that deletes as it goes ends after the last record";
    t.deleteRecord();
    EXPECT_TRUE(t.isEmpty());
}

TEST_F(TableTest, EditingTakesARecordLockThatAnotherCursorSees)
{
    Table a(dir.path(), "Cliente");
    a.open();
    add(a, 1, 1, "A");
    add(a, 1, 2, "B");
    Table b(dir.path(), "Cliente");
    b.open();
    a.first();
    // a holds code 1 in edit while b tries the same row.
    a.edit();
    b.first();
    try {
        b.edit();
        FAIL() << "second editor got the record";
    } catch (const DbError& e) {
        EXPECT_TRUE(e.isRecordLocked());
        EXPECT_EQ(e.message(), kRecordLocked);
    }
    EXPECT_EQ(b.state(), DatasetState::Browse);
    EXPECT_THROW(b.deleteRecord(), DbError) << "a held record cannot be deleted either";
    // Code 2 is free.
    b.next();
    EXPECT_NO_THROW(b.edit()) << "another record is free";
    b.cancel();
    // a's post releases the row, so b's edit then reads A2.
    a.setValue("Nome", "A2");
    a.post();
    b.first();
    b.edit();
    EXPECT_EQ(b.fieldByName("Nome").asString(), "A2") << "edit reads the record again";
    b.cancel();
}

// A text is stored whole or not at all, on every engine: the server cannot hold a NUL inside a
// text and would cut it there, so such a text is refused before it reaches any engine.
TEST_F(TableTest, ATextWithANulInsideIsRefusedOnEveryEngineAndNothingIsStored)
{
    Table t(dir.path(), "Cliente");
    t.open();
    t.insert();
    t.setValue("Filial", 1);
    t.setValue("Codigo", 1);
    // A NUL in the middle: the post must be refused rather than cut the text at "ant".
    t.setValue("Nome", QString("ant") + QChar(0) + "dep");
    try {
        t.post();
        ADD_FAILURE() << "stored a text with a NUL";
    } catch (const DbError& e) {
        EXPECT_EQ(e.kind(), DbError::Kind::InvalidValue);
        EXPECT_TRUE(e.message().contains("contém um caractere nulo")) << e.message().toStdString();
    }
    t.cancel();
    // The same holds through a statement with a bound value.
    EXPECT_THROW(Database::at(dir.path()).exec("UPDATE Cliente SET Nome = ?", {QString("x") + QChar(0)}), DbError);
    EXPECT_EQ(t.recordCount(), 0);
}

// Keys whose parts hold the bytes another key puts between its parts are other records.
TEST_F(TableTest, RecordLocksOfKeysWhosePartsShareTheirBytesAreApart)
{
    Table a(dir.path(), "Par");
    a.setDefinition(TableDef().text("A", 10).text("B", 10).key({"A", "B"}));
    a.createTable();
    a.open();
    const QList<QPair<QString, QString>> keys = {
        {QString("a") + QChar(0x1f) + "b", "c"}, {"a", QString("b") + QChar(0x1f) + "c"}, {"1:a", "b"}, {"1", "a1:b"}};
    for (const auto& [x, y] : keys) {
        a.insert();
        a.setValue("A", x);
        a.setValue("B", y);
        a.post();
    }
    // Each editor keeps its edit open while the next begins, so any two keys that shared a lock
    // would throw here.
    std::vector<std::unique_ptr<Table>> editors;
    for (const auto& [x, y] : keys) {
        auto t = std::make_unique<Table>(dir.path(), "Par");
        t->open();
        ASSERT_TRUE(t->findKey({x, y}));
        EXPECT_NO_THROW(t->edit()) << x.toStdString() << " / " << y.toStdString();
        editors.push_back(std::move(t));
    }
    for (auto& t : editors) t->cancel();
}

// Every program on a folder names a record's lock alike, whichever version made it: the hash of
// "6:CLIFOR1:11:2" and the like, whatever the type of each part of the key.
TEST(RecordLockTest, ARecordIsNamedByItsTableAndTheTextOfItsKey)
{
    struct Caso {
        QString tabela;
        QVariantList chave;
        quint64 registro;
    };
    // The first two cases differ in the table name's case and in the types of the key parts (int,
    // qint64, the text "2"), and must give the same number.
    const QList<Caso> casos = {
        {"Clifor", {1, 2}, 3353665826582160871ULL},
        {"clifor", {qint64(1), QString("2")}, 3353665826582160871ULL},
        {"Clifor", {3u, qint64(4000000000)}, 6305323621162771127ULL},
        {"Cliente", {QString("São José"), QDate(2026, 12, 16), QVariant()}, 18392447249639542302ULL},
        {"Numerado", {1.5, -7}, 4134736379890984819ULL},
    };
    for (const Caso& c : casos) EXPECT_EQ(RecordLock::recordOf(c.tabela, c.chave), c.registro) << c.tabela.toStdString();
}

// Index names as long as the server cuts: a unique index of a table whose name takes all the
// server holds, and two indexes of one table whose names differ only past that length, are all
// made, keep duplicates out on every engine, and are found made at the next open.
TEST_F(TableTest, IndexesWhoseNamesAreLongerThanTheServerHoldsAreAllMadeAndKeepTheirRules)
{
    // A table name of 63 characters, and a second table whose two index names share their first 48
    // characters.
    const QString longest = "T" + QString(62, 'a');
    const QString longIndex = "Pelo_nome_e_a_cidade_do_cliente_como_se_escreve_";
    const QList<TableDef> defs = {
        TableDef(longest).longInt("Codigo").text("Nome", 10).text("Cidade", 10).key({"Codigo"}).index(
            "Nome", {"Nome"}, false, true),
        TableDef("C" + QString(54, 'b'))
            .longInt("Codigo")
            .text("Nome", 10)
            .text("Cidade", 10)
            .key({"Codigo"})
            .index(longIndex + "1", {"Cidade"})
            .index(longIndex + "2", {"Nome"}, false, true),
    };
    for (const TableDef& def : defs) {
        registerTable(def);
        Table t(dir.path(), def.name);
        t.open();
        for (int codigo : {1, 2}) {
            t.insert();
            t.setValue("Codigo", codigo);
            t.setValue("Nome", "Igual");
            t.setValue("Cidade", "Igual");
            // Nome and Cidade are the same in both posts, so the second post must break the unique
            // index on Nome.
            if (codigo == 1) {
                t.post();
                continue;
            }
            try {
                t.post();
                ADD_FAILURE() << "a duplicate of a unique index was stored in " << def.name.toStdString();
            } catch (const DbError& e) {
                EXPECT_TRUE(e.isKeyViolation()) << e.message().toStdString();
            }
            t.cancel();
        }
        EXPECT_EQ(t.recordCount(), 1);
        // A second schema check must find nothing to change, so the indexes made under their long
        // names are recognised.
        EXPECT_FALSE(ensureTableSchema(Database::at(dir.path()), def).changed) << "made again at every open";
    }
}

// A folder made by an earlier version holds an index under the name the definition gives it but
// made from another definition: opening the table makes it again as now defined, over the rows
// it holds, and only once. A field that a case-insensitive index keeps as stored tells apart
// values that differ in case alone.
TEST_F(TableTest, AnIndexMadeFromAnEarlierDefinitionIsMadeAgainAsDefinedWhenTheTableOpens)
{
    auto definition = [](const QStringList& fields, const QStringList& exact) {
        return TableDef("Indexado")
            .longInt("Codigo")
            .text("Nome", 10)
            .text("Cidade", 10)
            .key({"Codigo"})
            .index("Nome", fields, true, true, exact);
    };
    // First the older definition: a unique, case-insensitive index on Nome alone.
    registerTable(definition({"Nome"}, {}));
    {
        Table t(dir.path(), "Indexado");
        t.open();
        // postIndexedRow returns whether the row was stored.
        EXPECT_TRUE(postIndexedRow(t, 1, "Ana", "Rio"));
        EXPECT_FALSE(postIndexedRow(t, 2, "ANA", "Lima")) << "the earlier index keeps one Ana";
    }
    Database::closeAll();

    // Now the index covers Nome and Cidade, with Cidade kept as stored.
    const TableDef now = definition({"Nome", "Cidade"}, {"Cidade"});
    registerTable(now);
    Table t(dir.path(), "Indexado");
    t.open();
    const struct {
        int codigo;
        const char* nome;
        const char* cidade;
        bool stored;
    } casos[] = {{2, "ana", "Lima", true}, {3, "ANA", "rio", true}, {4, "Âna", "Rio", false}, {5, "ana", "LIMA", true}};
    // Beside (Ana, Rio): (ana, Lima) differs by city; (ANA, rio) differs only in the city's case,
    // which Cidade keeps. (Âna, Rio) folds to the same name and city and is refused, and (ana,
    // LIMA) differs from (ana, Lima) in case. That makes four rows in all.
    for (const auto& c : casos)
        EXPECT_EQ(postIndexedRow(t, c.codigo, c.nome, c.cidade), c.stored) << c.nome << " " << c.cidade << " beside Ana, Rio";
    EXPECT_EQ(t.recordCount(), 4);
    EXPECT_FALSE(ensureTableSchema(Database::at(dir.path()), now).changed) << "made again at every open";
}

// An edited row keeps the key it was read with, whatever code set its fields: the post is refused
// naming the field, the row stays as stored and the edit stays open to be cancelled; a key set
// back to its value, and any other field, post as usual; a new row takes any key.
TEST_F(TableTest, AnEditedRowWhoseKeyChangedIsRefusedNamingTheFieldAndTheStoredRowKept)
{
    Table t(dir.path(), "Cliente");
    t.open();
    add(t, 1, 10, "ANA");
    const struct {
        const char* field;
        QVariant value;
    } changes[] = {{"Codigo", 11}, {"Filial", 2}};
    // Each key part is changed in turn, with Nome changed alongside it.
    for (const auto& c : changes) {
        SCOPED_TRACE(c.field);
        ASSERT_TRUE(t.findKey({1, 10}));
        t.edit();
        t.setValue("Nome", "BIA");
        t.setValue(c.field, c.value);
        try {
            t.post();
            ADD_FAILURE() << "posted";
        } catch (const DbError& e) {
            EXPECT_EQ(e.kind(), DbError::Kind::InvalidValue);
            EXPECT_EQ(e.field(), c.field);
            EXPECT_EQ(e.message(), QString(c.field) + ": identifica o registro e não muda numa alteração. Nada foi "
                                                       "gravado: cancele a alteração e, para outro valor, inclua um "
                                                       "registro novo.");
        }
        EXPECT_EQ(t.state(), DatasetState::Edit);
        t.cancel();
        // The stored row keeps both its key and its name, so the refused post wrote nothing of the
        // Nome change either.
        EXPECT_EQ(plexon::test::readRows(dir.path(), "SELECT Filial, Codigo, Nome FROM Cliente"), QStringList{"1|10|ANA"});
    }
    // Inside a unit of work the refusal rolls the unit back whole.
    {
        WriteTransaction unit(dir.path());
        // CAIO is written inside the unit and then lost when the unit refuses to commit.
        add(t, 1, 20, "CAIO");
        ASSERT_TRUE(t.findKey({1, 10}));
        t.edit();
        t.setValue("Codigo", 12);
        EXPECT_THROW(t.post(), DbError);
        t.cancel();
        EXPECT_THROW(unit.commit(), DbError);
    }
    EXPECT_EQ(plexon::test::readRows(dir.path(), "SELECT Codigo FROM Cliente"), QStringList{"10"});

    ASSERT_TRUE(t.findKey({1, 10}));
    t.edit();
    // Changed and set back to 10 before the post, the key is as it was read, so the post goes
    // through.
    t.setValue("Codigo", 11);
    t.setValue("Codigo", 10);
    t.setValue("Nome", "BIA");
    t.post();
    add(t, 1, 11, "DORA");
    EXPECT_EQ(plexon::test::readRows(dir.path(), "SELECT Codigo, Nome FROM Cliente ORDER BY Codigo"),
              QStringList({"10|BIA", "11|DORA"}));
}

// A key field declared to move its record (an entry written under its day, moved by a new date)
// gives the edited row a whole key anew; the rest of its key alone still does not change.
TEST_F(TableTest, AKeyFieldDeclaredToMoveItsRecordMovesItWithTheRestOfItsKey)
{
    registerTable(TableDef("Agenda")
                      .shortInt("Filial")
                      .date("Data")
                      .shortInt("Sequencia")
                      .text("Obs", 10)
                      .key({"Filial", "Data", "Sequencia"})
                      .movesRecord("Data"));
    // B is not part of the key, so declaring it to move the record is refused.
    EXPECT_THROW(TableDef("X").longInt("A").longInt("B").key({"A"}).movesRecord("B"), std::logic_error);
    Table t(dir.path(), "Agenda");
    t.open();
    t.insert();
    t.setValue("Filial", 1);
    t.setValue("Data", QDate(2026, 5, 4));
    t.setValue("Sequencia", 1);
    t.post();
    // Data is declared to move, so while it changes, Sequencia may change too.
    t.edit();
    t.setValue("Data", QDate(2026, 5, 5));
    t.setValue("Sequencia", 3);
    t.post();
    EXPECT_EQ(plexon::test::readRows(dir.path(), "SELECT Data, Sequencia FROM Agenda"), QStringList{"05/05/2026|3"});
    t.edit();
    // Only Sequencia changes here, while Data stays as stored.
    t.setValue("Sequencia", 4);
    EXPECT_THROW(t.post(), DbError);
    t.cancel();
    EXPECT_EQ(plexon::test::readRows(dir.path(), "SELECT Data, Sequencia FROM Agenda"), QStringList{"05/05/2026|3"});
}

// A record moved through its declared key field takes the rows filed under its old key along in
// the post's write (and only its own: rows of another record of the same values stay); rows that
// cannot follow refuse the move with their own words, which say that nothing was saved; a move
// onto a stored key is a key violation; either way item and rows stay as stored, and the rest of
// the key still does not change.
TEST_F(TableTest, AMovedRecordCarriesTheRowsFiledUnderItsKeyOrIsRefusedWhereTheyCannotFollow)
{
    const QString recusa = QStringLiteral("Horas lançadas: não muda. Nada foi gravado.");
    registerTable(TableDef("Tamanhos").text("Tipo", 3).longInt("Num").text("Kind", 4).shortInt("Item").text("Tam", 4)
                      .key({"Tipo", "Num", "Kind", "Item", "Tam"}));
    registerTable(TableDef("Horas").longInt("NumOS").text("Kind", 4).shortInt("Item").shortInt("Seq")
                      .key({"NumOS", "Kind", "Item", "Seq"}));
    // Itens moves by Kind. Tamanhos rows follow when their four fields match the item's. Horas
    // rows are matched on NumOS, Kind, Item against Num, Kind, Item, only under items of Tipo Osv,
    // and refuse the move with recusa.
    registerTable(TableDef("Itens")
                      .text("Tipo", 3)
                      .longInt("Num")
                      .text("Kind", 4)
                      .shortInt("Item")
                      .text("Obs", 10)
                      .key({"Tipo", "Num", "Kind", "Item"})
                      .movesRecord("Kind", {{.table = "Tamanhos",
                                             .fields = {"Tipo", "Num", "Kind", "Item"},
                                             .recordFields = {"Tipo", "Num", "Kind", "Item"}},
                                            {.table = "Horas",
                                             .fields = {"NumOS", "Kind", "Item"},
                                             .recordFields = {"Num", "Kind", "Item"},
                                             .whenField = "Tipo",
                                             .whenValue = "Osv",
                                             .refusal = recusa}}));
    // One field against two record fields: the lists differ in length, and the definition is
    // refused.
    EXPECT_THROW(TableDef("X").longInt("A").longInt("B").key({"A", "B"}).movesRecord("B", {{.table = "Y",
                                                                                           .fields = {"A"},
                                                                                           .recordFields = {"A", "B"}}}),
                 std::logic_error);
    Table itens(dir.path(), "Itens"), tamanhos(dir.path(), "Tamanhos"), horas(dir.path(), "Horas");
    for (Table* t : {&itens, &tamanhos, &horas}) t->open();
    const auto linha = [](Table& t, const QVariantList& valores) {
        t.insert();
        // Fields are set by position, in their defined order.
        for (int i = 0; i < valores.size(); ++i) t.field(i).setValue(valores[i]);
        t.post();
    };
    for (const QVariantList& v : {QVariantList{"Osv", 1, "Peca", 1}, {"Osv", 1, "Serv", 2}, {"Orc", 1, "Serv", 2},
                                  {"Osv", 1, "Serv", 3}, {"Osv", 1, "Peca", 3}})
        linha(itens, v);
    for (const QVariantList& v : {QVariantList{"Osv", 1, "Peca", 1, "P"}, {"Osv", 1, "Peca", 1, "M"},
                                  {"Orc", 1, "Peca", 1, "G"}})
        linha(tamanhos, v);
    linha(horas, {1, "Serv", 2, 1});
    const auto move = [&itens](const QVariantList& chave, const QString& campo, const QVariant& valor) {
        EXPECT_TRUE(itens.findKey(chave));
        itens.edit();
        itens.setValue("Obs", "MUDOU");
        itens.setValue(campo, valor);
        itens.post();
    };
    const auto guardado = [this] {
        return plexon::test::readRows(dir.path(), "SELECT Tipo, Num, Kind, Item, Obs FROM Itens ORDER BY Tipo, Kind, Item") +
               plexon::test::readRows(dir.path(), "SELECT Tipo, Kind, Item, Tam FROM Tamanhos ORDER BY Tipo, Tam") +
               plexon::test::readRows(dir.path(), "SELECT NumOS, Kind, Item FROM Horas");
    };

    // Osv 1 Peca 1 becomes Serv. Its Tamanhos rows P and M go with it, while Orc's G, belonging to
    // another record with the same Num, Kind and Item, stays.
    move({"Osv", 1, "Peca", 1}, "Kind", "Serv");
    move({"Orc", 1, "Serv", 2}, "Kind", "Peca");  // the labour of service order 1 is not the quote's
    const QStringList movidos{"Orc|1|Peca|2|MUDOU", "Osv|1|Peca|3|", "Osv|1|Serv|1|MUDOU", "Osv|1|Serv|2|",
                              "Osv|1|Serv|3|",      "Orc|Peca|1|G",  "Osv|Serv|1|M",       "Osv|Serv|1|P",
                              "1|Serv|2"};
    EXPECT_EQ(guardado(), movidos);

    const struct {
        const char* nome;
        QVariantList chave;
        const char* campo;
        QVariant valor;
        DbError::Kind tipo;
        QString mensagem;
    } recusados[] = {
        {"rows that cannot follow", {"Osv", 1, "Serv", 2}, "Kind", "Peca", DbError::Kind::InvalidValue, recusa},
        {"a stored key", {"Osv", 1, "Serv", 3}, "Kind", "Peca", DbError::Kind::KeyViolation, kKeyViolation},
        {"a key that does not move", {"Osv", 1, "Serv", 3}, "Item", 4, DbError::Kind::InvalidValue, {}},
    };
    // Osv 1 Serv 2 has a Horas row, so it cannot move. Osv 1 Serv 3 moved onto Peca meets the
    // stored Osv 1 Peca 3. Item is not the declared field.
    for (const auto& r : recusados) {
        SCOPED_TRACE(r.nome);
        ASSERT_TRUE(itens.findKey(r.chave));
        itens.edit();
        itens.setValue(r.campo, r.valor);
        try {
            itens.post();
            ADD_FAILURE() << "posted";
        } catch (const DbError& e) {
            EXPECT_EQ(e.kind(), r.tipo);
            if (!r.mensagem.isEmpty()) {
                EXPECT_EQ(e.message(), r.mensagem);
            }
            // Adding the closing sentence to any of these refusals must leave it in the message
            // once, whether or not the message already holds it.
            EXPECT_EQ(withNothingSaved(e, "Nada foi gravado.").message().count("Nada foi gravado"), 1);
        }
        EXPECT_EQ(itens.state(), DatasetState::Edit);
        itens.cancel();
        EXPECT_EQ(guardado(), movidos);
    }
}

TEST_F(TableTest, EditOfARecordDeletedMeanwhileFailsClearly)
{
    Table a(dir.path(), "Cliente");
    a.open();
    add(a, 1, 1, "A");
    Table b(dir.path(), "Cliente");
    b.open();
    // a's delete removes the row that b is still on.
    a.deleteRecord();
    try {
        b.edit();
        FAIL();
    } catch (const DbError& e) {
        EXPECT_EQ(e.kind(), DbError::Kind::RecordDeleted);
    }
}

TEST_F(TableTest, FieldsTheProgramStoredDuringAnEditAreTakenAsStored)
{
    Table t(dir.path(), "Cliente");
    t.open();
    add(t, 1, 1, "ANA");
    Database& db = Database::at(dir.path());
    t.edit();
    t.setValue("Nome", "BIA");
    // The statement changes Limite behind the open edit; takeStoredValues brings that value into
    // the edit without touching Nome.
    db.exec("UPDATE Cliente SET Limite = ? WHERE Codigo = 1", {25.5});
    t.takeStoredValues({"Limite"});
    EXPECT_DOUBLE_EQ(t.fieldByName("Limite").asFloat(), 25.5);
    EXPECT_EQ(t.fieldByName("Nome").asString(), "BIA");
    // A cancel drops what was typed and keeps what was stored.
    t.cancel();
    EXPECT_DOUBLE_EQ(t.fieldByName("Limite").asFloat(), 25.5);
    EXPECT_EQ(t.fieldByName("Nome").asString(), "ANA");

    // A post writes what was typed and leaves the stored field as the statement left it.
    t.edit();
    t.setValue("Limite", 1.0);
    t.setValue("Nome", "CAIO");
    // The 1.0 typed into Limite is replaced by the stored 30.0 once taken, so the post leaves it
    // at 30.
    db.exec("UPDATE Cliente SET Limite = ? WHERE Codigo = 1", {30.0});
    t.takeStoredValues({"Limite"});
    t.post();
    Query q(dir.path(), "SELECT Nome, Limite FROM Cliente");
    q.open();
    EXPECT_EQ(q.field(0).asString(), "CAIO");
    EXPECT_DOUBLE_EQ(q.field(1).asFloat(), 30.0);
}

TEST_F(TableTest, MissingColumnsAreAddedAndUnknownColumnsKept)
{
    Database& db = Database::at(dir.path());
    // Made by hand without Cidade and the other defined fields, and with an Extra column that the
    // definition lacks.
    db.exec(
        "CREATE TABLE \"Cliente\" (\"Filial\" SMALLINT NOT NULL, \"Codigo\" INTEGER NOT NULL, "
        "\"Nome\" VARCHAR(10) DEFAULT '', \"Extra\" VARCHAR(5) DEFAULT '', PRIMARY KEY (\"Filial\", \"Codigo\"))");
    db.exec("INSERT INTO \"Cliente\" (\"Filial\", \"Codigo\", \"Nome\", \"Extra\") VALUES (1, 1, 'A', 'keep')");
    Table t(dir.path(), "Cliente");
    t.open();
    ASSERT_NE(t.findField("Cidade"), nullptr);
    ASSERT_NE(t.findField("Extra"), nullptr);
    t.edit();
    t.setValue("Cidade", "Santos");
    t.post();
    EXPECT_EQ(t.fieldByName("Extra").asString(), "keep");
}

TEST_F(TableTest, AutoIncrementOnAColumnThatIsNotTheKey)
{
    TableDef log("Registro");
    log.text("Tabela", 10).autoInc("Numero").text("Texto", 20).key({"Tabela", "Numero"});
    registerTable(log);
    Table t(dir.path(), "Registro");
    t.open();
    // Numero counts across both Tabela values, giving 1, 2, 3 rather than restarting for B.
    for (const char* tab : {"A", "A", "B"}) {
        t.insert();
        t.setValue("Tabela", tab);
        t.post();
    }
    QList<int> numbers;
    for (t.first(); !t.eof(); t.next()) numbers << t.fieldByName("Numero").asInteger();
    EXPECT_EQ(numbers, (QList<int>{1, 2, 3}));
}

TEST_F(TableTest, WorkTableCreationStartsEmpty)
{
    Table t(dir.path(), "Tmp220.db");
    t.setDefinition(TableDef().longInt("Codigo").text("Nome", 20).key({"Codigo"}));
    t.createTable();
    t.open();
    t.insert();
    t.setValue("Codigo", 1);
    t.post();
    // The table is made again over the existing one, which is then empty.
    t.createTable();
    t.open();
    EXPECT_TRUE(t.isEmpty());
}

TEST_F(TableTest, ChangingTheIndexKeepsTheCurrentRecord)
{
    Table t(dir.path(), "Cliente");
    t.open();
    add(t, 1, 1, "Carlos", "B");
    add(t, 1, 2, "Ana", "A");
    add(t, 1, 3, "Bruno", "C");
    // On the key index, code 3 is Bruno. Switching to Nome keeps him current, and the next row by
    // name is Carlos.
    t.findKey({1, 3});
    t.setIndexName("Nome");
    EXPECT_EQ(t.fieldByName("Nome").asString(), "Bruno");
    t.next();
    EXPECT_EQ(t.fieldByName("Nome").asString(), "Carlos");
    // An empty name returns to the primary key.
    t.setIndexName("");
    EXPECT_EQ(t.indexFields(), (QStringList{"Filial", "Codigo"}));
}

// What is asked of a table that is not open (its opening failed) is refused with a message that
// names, in Portuguese, the window the user knows (by its title when the dataset belongs to one)
// and the operation not done; the table or query is named on the detail line, for support.
TEST_F(TableTest, AClosedTableNamesItsWindowAndTheOperationRefused)
{
    struct Caso {
        const char* operacao;
        std::function<void(Dataset&)> pede;
    };
    const Caso casos[] = {
        {"a leitura dos registros", [](Dataset& d) { d.first(); }},
        {"a alteração", [](Dataset& d) { d.edit(); }},
        {"a gravação", [](Dataset& d) { d.post(); }},
        {"a exclusão", [](Dataset& d) { d.deleteRecord(); }},
    };
    QObject janela;
    janela.setProperty("windowTitle", "Cadastro de Produtos");
    Table tabela(dir.path(), "cliente.DB");
    // The query belongs to a QObject with a windowTitle, so its message names that window; the
    // table has no owner and says "desta janela".
    Query consulta(dir.path(), "SELECT Nome FROM Cliente", &janela);
    // Neither dataset is opened, so every operation must be refused with the State kind.
    for (const auto& [dataset, onde, nome] :
         {std::tuple<Dataset*, QString, QString>{&tabela, "desta janela", "tabela cliente"},
          std::tuple<Dataset*, QString, QString>{&consulta, "da janela \"Cadastro de Produtos\"", "consulta"}})
        for (const Caso& caso : casos) {
            SCOPED_TRACE(nome.toStdString() + " " + caso.operacao);
            try {
                caso.pede(*dataset);
                ADD_FAILURE() << "done on a closed dataset";
            } catch (const DbError& e) {
                EXPECT_EQ(e.kind(), DbError::Kind::State);
                EXPECT_EQ(e.message(), "Os dados " + onde + " não estão abertos, e " + caso.operacao +
                                           " não foi feita. Feche a janela, abra-a de novo e repita a operação.\n"
                                           "Detalhe: " + nome);
            }
        }
}

}  // namespace
