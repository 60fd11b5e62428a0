#pragma once
// Table definitions as data: each module describes the tables it owns and registers them;
// the engine creates a table when it is missing and adds missing columns (Schema.cpp).
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace plexon::db {

// Column types of the stored tables (letters of the old layouts in brackets).
enum class FieldType {
    Text,      // A n: text of n characters, longer values are cut to n
    Short,     // S: 16-bit integer
    Long,      // I: 32-bit integer
    Number,    // N / $: double precision number
    Date,      // D
    Time,      // T
    DateTime,  // TS / @: time stamp
    Logical,   // L: true, false or NULL (NULL stays distinct from false)
    Memo,      // M: long text
    Blob,      // B / graphic
    AutoInc,   // +: numbered by the engine at insert (MAX + 1), need not be the key
};

struct FieldDef {
    QString name;
    FieldType type = FieldType::Text;
    int size = 0;             // characters of a Text field
    bool required = false;    // a post without a value fails
    QVariant defaultValue{};  // value a new record starts with (null = none)
};

struct IndexDef {
    QString name;                  // as the forms name it ("Nome", "Tipo/Cgc"); unique per table
    QStringList fields;            // in index order
    bool caseInsensitive = false;  // also folds accents (Á = á) and sorts as pt-BR expects
    bool unique = false;
    bool descending = false;
    QStringList exactFields;  // fields a case-insensitive index keeps as stored (a code compared exactly)

    // Whether the index orders `field` folding case and accents.
    bool folds(const QString& field) const
    {
        return caseInsensitive && !exactFields.contains(field, Qt::CaseInsensitive);
    }
    bool operator==(const IndexDef&) const = default;
};

// Rows of another table filed under a record's key (an item's sizes, a service's labour entries):
// when the record moves (TableDef::movesRecord) they go with it in the same write, or, where they
// cannot stand under the new key, the move is refused and nothing is written.
struct CarriedRows {
    QString table;
    QStringList fields;        // the rows' fields that hold the record's `recordFields`, in that order
    QStringList recordFields;  // key fields of the record
    // The rows are the record's only while its field `whenField` holds `whenValue` (empty: always);
    // otherwise the same key values name another record's rows, which stay.
    QString whenField = {};
    QString whenValue = {};
    // Not empty: the rows cannot follow the record, and a move of a record that has any is refused
    // with this text (it says that nothing was saved and what to do).
    QString refusal = {};
    bool operator==(const CarriedRows&) const = default;
};

struct TableDef {
    QString name;             // stored name, without ".DB"
    QList<FieldDef> fields;   // in stored order
    QStringList primaryKey;   // in the key's own order (may differ from the column order)
    QList<IndexDef> indexes;  // secondary indexes
    // Key fields through which the program itself moves a record, and the rows that move with it
    // (see movesRecord).
    QStringList movingKeyFields;
    QList<CarriedRows> carriedRows;

    explicit TableDef(QString tableName = {}) : name(std::move(tableName)) {}

    // Builder helpers, so definitions read like the layouts they transcribe.
    TableDef& text(const QString& field, int size, QVariant def = {});
    TableDef& shortInt(const QString& field, QVariant def = {});
    TableDef& longInt(const QString& field, QVariant def = {});
    TableDef& number(const QString& field, QVariant def = {});
    TableDef& date(const QString& field);
    TableDef& time(const QString& field);
    TableDef& dateTime(const QString& field);
    TableDef& logical(const QString& field, QVariant def = {});
    TableDef& memo(const QString& field);
    TableDef& blob(const QString& field);
    TableDef& autoInc(const QString& field);
    TableDef& field(FieldDef def);
    TableDef& required(const QString& field);  // marks an already added field as required
    TableDef& key(const QStringList& fields);
    TableDef& index(const QString& indexName, const QStringList& fields, bool caseInsensitive = false,
                    bool unique = false, const QStringList& exactFields = {});
    // A key field through which the program moves its record (an agenda entry written under its
    // day, moved by a new date; an item whose kind the user changes; a customer's group row given
    // another seller): a post of an edited row that changes it gives the record its whole key anew,
    // and the rows filed under the old key (`carried`) move with it in the post's write.
    // Otherwise the key of an edited row is what the record is filed under, and a post that
    // changes any of its fields is refused.
    TableDef& movesRecord(const QString& keyField, const QList<CarriedRows>& carried = {});

    const FieldDef* findField(const QString& field) const;      // case-insensitive
    const IndexDef* findIndex(const QString& indexName) const;  // exact name, then case-insensitive
    bool isKeyField(const QString& field) const;
    // A key field declared by movesRecord.
    bool keyMovesRecord(const QString& field) const;
};

// Process-wide catalogue of the known tables. Modules register theirs at start-up
// (each owns a register...Tables() function); a table opened by name is created from it.
void registerTable(const TableDef& def);
// Queues a function that registers definitions; it runs at the first lookup below. Safe to call
// during static initialisation, where the definitions' own constants may not be ready yet.
bool registerTableProvider(void (*provider)());
const TableDef* findTableDef(const QString& name);  // case-insensitive, with or without ".DB"
QStringList registeredTables();

// "Clifor.DB", "clifor.db", "CLIFOR" -> "CLIFOR" is the same table; returns the bare name.
QString bareTableName(const QString& name);

// One rule for the names of stored tables and fields on every engine: ASCII letters, digits and
// '_', starting with a letter or '_', at most kMaxNameLength characters (the server cuts longer
// ones), and none of the names the engines keep for themselves (starting with pg_, sqlite_ or
// plx_; for fields, the engines' own columns such as rowid or xmin).
constexpr int kMaxNameLength = 63;
// The bare name of a table (trimmed, without ".DB"), checked. Throws DbError (InvalidValue)
// saying what is wrong.
QString checkedTableName(const QString& name);
// A definition with its bare table name, its table and field names checked.
TableDef checkedTableDef(const TableDef& def);

}  // namespace plexon::db
