/*
 * Shared checks that one registered table definition round-trips through the engine. sampleValue
 * builds a distinct value per field type and sample number, and insertRow writes it as a full row
 * or with the key only. checkTableDefinition reopens the table and compares the values read back.
 * It also compares defaults or NULLs in the key-only row and expects a key violation for
 * duplicates, including a text key left unset against one set to an empty string.
 * TableDefinitionTest runs this per table name given by registeredTableNames.
 */
#include "TableChecks.h"

#include "platform/db/Database.h"
#include "platform/db/Errors.h"
#include "platform/db/Table.h"
#include "platform/db/Values.h"

#include <gtest/gtest.h>
#include <QDate>
#include <QDateTime>
#include <QTime>

namespace plexon::test {

using db::FieldType;

QVariant sampleValue(const db::FieldDef& f, int n)
{
    switch (f.type) {
        case FieldType::Text: {
            // Fields of one or two characters get the bare number, which fits for the single-digit
            // samples 1 to 3.
            if (f.size <= 2) return QString::number(n);
            // Repeating the pattern and cutting it to `f.size` fills the field to its exact width
            // with accented characters, so truncation or encoding faults show up on read-back.
            QString s = QStringLiteral("%1 Ação Çé ").arg(n).repeated(f.size);
            s.truncate(f.size);
            return s;
        }
        case FieldType::Memo:
            return QStringLiteral("Observação %1\nsegunda linha: São João").arg(n);
        case FieldType::Short:
            return 100 + n;
        case FieldType::Long:
            return 1000000 + n;
        case FieldType::AutoInc:
            return QVariant();  // numbered by the engine
        case FieldType::Number:
            return 1234.5678 + n;
        case FieldType::Date:
            // `n` is used as the day, so it must stay within February's days.
            return QDate(2026, 2, n);
        case FieldType::Time:
            return QTime(13, 45, n);
        case FieldType::DateTime:
            return QDateTime(QDate(2026, 2, 28), QTime(23, 59, n));
        case FieldType::Logical:
            return n % 2 == 1;
        case FieldType::Blob:
            // The explicit length keeps the leading zero byte, which a constructor reading up to
            // the first null would drop.
            return QByteArray("\x00\x01\xff logo ", 10) + QByteArray::number(n);
    }
    return {};
}

namespace {

// Key values of sample `n`; an automatic number in the key is given as `n`, so that a second
// row can repeat it.
QVariant keyValue(const db::FieldDef& f, int n)
{
    return f.type == FieldType::AutoInc ? QVariant(n) : sampleValue(f, n);
}

QVariantList keyOf(const db::TableDef& def, int n)
{
    QVariantList key;
    // Values follow the order of `def.primaryKey`, which is the order findKey is given.
    for (const QString& k : def.primaryKey) key << keyValue(*def.findField(k), n);
    return key;
}

// Inserts a row with the key of sample `n`; with `full`, every other field too.
void insertRow(db::Table& t, const db::TableDef& def, int n, bool full)
{
    t.insert();
    for (const db::FieldDef& f : def.fields) {
        // Key fields are always set. Without `full`, the other fields stay unset so their defaults
        // can be checked, and automatic numbers are always left to the engine.
        if (def.isKeyField(f.name))
            t.setValue(f.name, keyValue(f, n));
        else if (full && f.type != FieldType::AutoInc)
            t.setValue(f.name, sampleValue(f, n));
    }
    t.post();
}

void expectKeyViolation(db::Table& t, const std::function<void()>& post)
{
    try {
        post();
        ADD_FAILURE() << "a second row with the same key was accepted";
    } catch (const db::DbError& e) {
        EXPECT_EQ(e.message(), db::kKeyViolation);
    }
    // A post that threw may leave the row in insert state. Cancelling returns to Browse so the
    // table can be searched and inserted into again.
    if (t.state() != db::DatasetState::Browse) t.cancel();
}

}  // namespace

void checkTableDefinition(const QString& folder, const db::TableDef& def)
{
    SCOPED_TRACE(def.name.toStdString());
    ASSERT_FALSE(def.primaryKey.isEmpty()) << "every table keeps a unique key";
    db::Database& database = db::Database::at(folder);
    // The next assertion checks that the table exists in the folder once it is requested here.
    database.table(def.name);
    ASSERT_TRUE(database.tableExists(def.name));

    db::Table t(folder, def.name);
    t.open();
    insertRow(t, def, 1, true);
    insertRow(t, def, 2, false);
    // Closing and reopening makes the checks below read what the engine stored rather than the
    // edit buffer.
    t.close();

    t.open();
    ASSERT_TRUE(t.findKey(keyOf(def, 1)));
    for (const db::FieldDef& f : def.fields) {
        SCOPED_TRACE(f.name.toStdString());
        if (f.type == FieldType::AutoInc)
            EXPECT_GT(t.value(f.name).toInt(), 0);
        else
            EXPECT_EQ(t.value(f.name), sampleValue(f, 1));
    }

    ASSERT_TRUE(t.findKey(keyOf(def, 2)));
    for (const db::FieldDef& f : def.fields) {
        if (def.isKeyField(f.name) || f.type == FieldType::AutoInc) continue;
        SCOPED_TRACE(f.name.toStdString());
        // In the key-only row, a field with a default must hold it converted to the field's type,
        // and a text field must read as empty. Any other field must be NULL.
        if (f.defaultValue.isValid())
            EXPECT_EQ(t.value(f.name), db::toFieldValue(f.defaultValue, f));
        else if (db::isTextType(f.type))
            EXPECT_EQ(t.fieldByName(f.name).asString(), QString());
        else
            EXPECT_TRUE(t.value(f.name).isNull()) << "NULL stays distinct from a zero or false value";
    }

    // Reinserting sample 1's key, with its automatic number repeated as 1, must be refused.
    expectKeyViolation(t, [&] { insertRow(t, def, 1, false); });

    QStringList textKeyParts;
    for (const QString& k : def.primaryKey)
        if (def.findField(k)->type == FieldType::Text) textKeyParts << k;
    // An unset text key part and an empty one must count as the same key. Without text key parts,
    // only rows 1 and 2 remain, hence the count of 2 or 3.
    if (!textKeyParts.isEmpty()) {
        // Row 3 with its text key parts never set, then the same key with them empty.
        t.insert();
        for (const QString& k : def.primaryKey)
            if (!textKeyParts.contains(k)) t.setValue(k, keyValue(*def.findField(k), 3));
        t.post();
        expectKeyViolation(t, [&] {
            t.insert();
            for (const QString& k : def.primaryKey)
                t.setValue(k, textKeyParts.contains(k) ? QVariant(QString()) : keyValue(*def.findField(k), 3));
            t.post();
        });
    }
    EXPECT_EQ(t.recordCount(), textKeyParts.isEmpty() ? 2 : 3);
    t.close();
}

std::vector<std::string> registeredTableNames(const std::function<void()>& registerTables)
{
    // The table names are read only after `registerTables` has run, so the list reflects what it
    // registered. They are returned as std::string for use as test parameters.
    registerTables();
    std::vector<std::string> names;
    for (const QString& n : db::registeredTables()) names.push_back(n.toStdString());
    return names;
}

void TableDefinitionTest::TearDown()
{
    db::Database::closeAll();
}

void TableDefinitionTest::checkParamTable()
{
    const db::TableDef* def = db::findTableDef(QString::fromStdString(GetParam()));
    ASSERT_NE(def, nullptr);
    // Runs in the fixture's temporary folder. TearDown closes the databases opened for it.
    checkTableDefinition(dir.path(), *def);
}

}  // namespace plexon::test
