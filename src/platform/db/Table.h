#pragma once
// A navigational cursor over one stored table: open on an index, ranges on the index's
// leading fields, find by key, locate, filters with bound values, master-detail links and
// record locks while editing. Rows are read in small windows along the index, so a large
// table opens at once and other workstations' posts show up as the cursor moves. A window that
// comes back with fewer rows than asked ends the walk as of its read, as one query would; a move
// on from that end reads again.
#include "platform/db/Database.h"
#include "platform/db/Dataset.h"
#include "platform/db/ProvisionalRows.h"
#include "platform/db/RecordLock.h"

#include <QPointer>
#include <optional>
#include <utility>

namespace plexon::db {

class Database;

struct LocateOptions {
    bool caseInsensitive = false;  // also ignores accents
    bool partialKey = false;       // the field starts with the value
};

class Table : public Dataset {
    Q_OBJECT
public:
    explicit Table(QObject* parent = nullptr);
    Table(const QString& databaseName, const QString& tableName, QObject* parent = nullptr);
    ~Table() override;

    // Alias ("Brixel") or folder path; the default is the alias "Brixel".
    void setDatabaseName(const QString& aliasOrFolder);
    const QString& databaseName() const { return databaseName_; }
    // Table name as the forms write it ("Clifor", "clifor.DB").
    void setTableName(const QString& name);
    const QString& tableName() const { return tableName_; }
    Database& database() const;
    QString describedName() const override;
    // Whether the record in edit is still this table's against the other workstations: its lock,
    // if it went with a lost connection (a restart of the server), taken again, and the row still
    // there. False when another program holds the record, took it over while the connection was
    // lost, or removed the row meanwhile.
    bool holdsEditedRecord();

    // A row posted before its record is typed (an "Incluir" that writes at once, db/ProvisionalRows):
    // the record in insert (or in edit, moved to another key) is posted with its provisional mark in
    // one unit of work and left in edit under its record lock, so that no workstation sees it
    // unmarked or unheld while this one lives. From then on the row stays provisional and held
    // whatever posts it (a detail's save, a total, a page's handler: a post of part of the record,
    // as postHeld), until its own "Gravar" posts it inside a RecordSave, which removes the mark in
    // the post's unit, or a delete (its "Cancelar") removes the mark with the row; a unit that
    // rolls back keeps the mark as it was. `rows` names the table's key and locks under the
    // table's name.
    void postProvisional(const ProvisionalRows& rows);
    // The same for the record just posted in the open unit of work (a post that numbers it); a
    // row this table holds provisional already (posted again under a new key) stays so.
    void holdProvisional(const ProvisionalRows& rows);
    // Posts the record in edit and goes on editing it, held under its lock from the same unit: a
    // save of part of a record still being typed (a row of the level editor totalled into its
    // header), no "Gravar" of it. A provisional row stays provisional, under its key as posted.
    void postHeld();
    // Posts the record in edit; the provisional row this table holds is posted as by postHeld,
    // unless a RecordSave of the table is under way.
    void post() override;

    // The record's own "Gravar" (or "OK") on a table, for as long as it lives: a post of the
    // provisional row the table holds makes it a record, its mark removed in the post's unit.
    // Declared by the handler of that button alone, around the posts of its save.
    class RecordSave {
    public:
        explicit RecordSave(Table& table) : table_(table), outer_(std::exchange(table.savingRecord_, true)) {}
        ~RecordSave() { table_.savingRecord_ = outer_; }
        RecordSave(const RecordSave&) = delete;
        RecordSave& operator=(const RecordSave&) = delete;

    private:
        Table& table_;
        bool outer_;
    };

    // Active index by name; empty is the primary key. Changing it on an open table keeps the
    // current record.
    void setIndexName(const QString& indexName);
    const QString& indexName() const { return indexName_; }
    // Orders by the given fields ("Filial;NOME"); uses a case-insensitive index with those
    // fields when the table has one.
    void setIndexFieldNames(const QString& fields);
    QStringList indexFields() const;

    // Range on the leading fields of the active index, both ends included.
    void setRange(const QVariantList& start, const QVariantList& end);
    void setRange(const QVariantList& values) { setRange(values, values); }
    void cancelRange();

    // Exact search on the leading fields of the active index; false leaves the position.
    bool findKey(const QVariantList& values);
    // The first record at or after the values; the last record when none.
    void findNearest(const QVariantList& values);
    // First record, in index order, whose fields match.
    bool locate(const QStringList& fields, const QVariantList& values, LocateOptions options = {});
    bool locate(const QString& field, const QVariant& value, LocateOptions options = {})
    {
        return locate(QStringList{field}, QVariantList{value}, options);
    }

    // The fields a list grid over the table shows. A search typed in the list (findNearest) then
    // reads those, the key's and the order's fields of the record it reaches, and the rest of the
    // record only when something asks for a field it lacks (a form shows or edits the record).
    void addListedFields(const QStringList& fields);

    // Filter: an SQL condition whose values are given as "?" parameters, never pasted.
    void setFilter(const QString& condition, const QVariantList& params = {});
    void setFiltered(bool on);
    bool filtered() const { return filtered_; }
    // A range (none when both ends are empty) and a filter, filtered, set together: the rows are
    // read again once, where setting them one by one reads them at each step.
    void setRangeAndFilter(const QVariantList& start, const QVariantList& end, const QString& condition,
                           const QVariantList& params = {});

    // Shows only the records whose detail fields equal the master's current fields
    // ("Filial" / "Filial;Tipo"); follows the master as it moves.
    void setMasterSource(Dataset* master, const QString& masterFields, const QString& detailFields);

    int recordCount() override;
    // For list grids: the bookmarks of the records in index order under the range, filter and
    // master, read in one statement; and the records with some of those bookmarks, read without
    // moving the table, in no particular order (a record deleted since is left out).
    std::vector<qint64> bookmarks();
    std::vector<Row> rowsWithBookmarks(const std::vector<qint64>& marks);

    // Definition for createTable (work tables); an open table reports its stored definition.
    void setDefinition(const TableDef& def) { definition_ = def; }
    const TableDef& definition() const { return definition_; }
    bool exists() const;
    void createTable();  // replaces an existing table of that name
    void deleteTable();
    void emptyTable();
    // Posts are on disk when they return; kept for the callers that flush after posting.
    void flushBuffers() {}

protected:
    std::vector<FieldDef> doOpen() override;
    void doClose() override;
    bool fetchFirst(Row& row) override;
    bool fetchLast(Row& row) override;
    bool fetchNext(Row& row) override;
    bool fetchPrior(Row& row) override;
    bool fetchById(qint64 id, Row& row) override;
    bool fetchWhole(Row& row) override;
    void doEdit(Row& current) override;
    void doCancelEdit() override;
    Database* unitResumingEdit() override;
    Database* enclosingUnit() override;
    bool doResumeEdit(const Row& before) override;
    Row doPost(bool inserting, const Row& before, const Row& after, const QVector<bool>& changed) override;
    AfterDelete doDelete(const Row& row, Row& next) override;
    void doPositionOn(const Row& row) override;
    void doInitRecord(Row& row) override;
    // A detail's rows after its master moved: the first of the current master's.
    void doReadPending() override;

private:
    struct Where {
        QStringList conditions;
        QVariantList params;
        // Values of the leading order parts that the conditions fix: those parts are left out of
        // the ORDER BY, where SQLite would sort to honour them when they are expressions.
        QVariantList fixed;
    };
    void requireOpen();  // and reads pending rows
    // Refuses a change of folder or name while the table is open.
    void requireClosed() const;
    void resolveOrder();
    // After the order changed on an open table.
    void reorder();
    // Range, filter and master conditions. Range bounds that a seek beyond a key makes
    // redundant (on the key's leading parts, see fetch) only filter, so that SQLite seeks by the
    // key.
    // Without `texts`, only the values (for a statement whose text is known).
    Where baseWhere(int keyPart = -1, bool ascending = true, bool texts = true) const;
    // The range's ends as key values of the order, kept until the shape changes.
    const std::pair<QVariantList, QVariantList>& rangeKeys() const;
    QVariantList orderKey(const Row& row) const;
    QVariant keyValue(int orderPart, const QVariant& typed) const;
    // Rows in index order (descending when not ascending), beyond a key of leading order parts
    // (the row id as the last part when whole) or from the start when `after` is null; with
    // `listed`, only the listed fields (see addListedFields) where the list names some.
    std::vector<Row> fetch(bool ascending, const QVariantList* after, bool inclusive, int limit,
                           const Where* extra = nullptr, bool listed = false);
    // Rows in index order under conditions that fix the first `fixedParts` order parts (at least
    // those the conditions' `fixed` values give).
    struct Window {
        Where where;
        int fixedParts = 0;
        QString sql{};  // the statement's text when known; else written from the conditions
        bool listed = false;  // reads the listed fields only
    };
    // Appends up to `limit` rows of the window.
    void readWindow(const Window& window, bool ascending, int limit, std::vector<Row>& rows);
    // The window's statement up to its ORDER BY: the limit is added by the read.
    QString windowSql(const Window& window, bool ascending) const;
    // What the text of a seek's window depends on besides the cursor's shape (order, range,
    // filter, master link): the texts are kept until the shape changes, so that a list typed in
    // does not write the same statement anew at each key.
    struct WindowText {
        int part, parts;
        bool ascending, orEqual, linked, listed;
        bool operator==(const WindowText&) const = default;
    };
    const QString* knownWindowText(const WindowText& shape) const;
    void rememberWindowText(const WindowText& shape, const QString& sql);
    // The order parts from `fixedParts` on, then the row identity: "A, B DESC, id".
    QString orderList(int fixedParts, bool ascending) const;
    // Rows asked of the first window of a walk from an end and of the window after `chunk_`.
    // Where every statement is a round trip to a server, the round trips are what a walk waits
    // for: windows grow faster and larger there, and a range, which a program sets to read it,
    // starts larger.
    int firstWindow() const;
    int nextWindow() const;
    QString keyExpression(int part) const;
    // The columns a read of the listed fields selects: those fields, the primary key's and the
    // order's; none when the list names no field or every field is among them.
    void resolveListed();
    struct Listed;
    Row readRow(class Statement& st);
    QVariantList lockKey(const Row& row) const;
    // The values of `fields` in a row, as stored.
    QVariantList storedValues(const Row& row, const QStringList& fields) const;
    // Moves the rows filed under a moved record's key (`before`) to its new one, or refuses the
    // move where they cannot follow; inside the post's unit.
    void carryRows(const Row& before, const Row& after);
    // Removes the provisional mark of a row posted or deleted, in the open unit.
    void unmarkRow(const Row& row);
    // Whether the record in edit is a row this table holds provisional.
    bool holdsProvisionalRow();
    // A held post that moved its row to another key (a field that moves its record) moves its
    // mark with it, in the post's unit.
    void moveMark(const Row& before, const Row& after);
    // Edits the record just posted in the open unit again: if the unit rolls back, that edit ends
    // first, and the post's own undo puts the record back as it was typed.
    void editAgainInUnit();
    bool postHeld_ = false;      // within postHeld: the post is no "Gravar"
    bool savingRecord_ = false;  // within a RecordSave
    void positionAndShow(const Row& row);
    void masterMoved();
    // The master's values of the linking fields; empty when it is closed or has no record.
    QVariantList masterKey() const;
    // After a range or filter change: the first of the rows now held, and the views told.
    void rowsSelectionChanged();

    QString databaseName_ = aliases::kBrixel;
    QString tableName_;
    QString indexName_;
    QString indexFieldNames_;
    TableDef definition_;
    // Ordering of the active index: field positions, expressions, and the SQL pieces.
    QVector<int> orderFields_;
    QStringList orderExprs_;
    QString rowId_;       // the engine's row identity column
    QString columnsSql_;  // the row identity and the fields
    QString selectSql_;
    QString selectWhereId_;
    QString insertSql_;
    QStringList listedFields_;
    std::shared_ptr<const Listed> listed_;
    QVariantList rangeStart_, rangeEnd_;
    bool hasRange_ = false;
    QString filter_;
    QVariantList filterParams_;
    bool filtered_ = false;
    QPointer<Dataset> master_;
    QStringList masterFields_, detailFields_;
    QVariantList linkedKey_;    // the master's values the rows held were read for
    bool linkedKnown_ = false;  // whether linkedKey_ holds them
    std::deque<Row> buf_;
    size_t pos_ = 0;
    int chunk_ = 16;
    // Whether the rows held reach the last (first) row of the rows read, as of the read that
    // brought them: a window that came back shorter than asked. A move past that end is the end
    // then and there; a move on from there reads again.
    bool endHeld_ = false;
    bool startHeld_ = false;
    // While the views hear of new rows (range, filter) that the first window held whole: the
    // bookmarks are those of the rows held.
    bool wholeOffered_ = false;
    RecordLock lock_;
    // The provisional rows this table posts (holdProvisional), whose marks its "Gravar" and deletes remove.
    std::optional<ProvisionalRows> provisional_;
    // The unit of work the open insert or edit began in (Database::unit); 0 outside one. An edit
    // begun in a unit that committed (a row "Incluir" posts and holds) goes on outside it.
    quint64 begunInUnit_ = 0;
    Database* db_ = nullptr;
    quint64 shape_ = 0;  // changes with what the statements' texts are written from
    quint64 windowTextsShape_ = 0;
    mutable quint64 rangeKeysShape_ = ~quint64(0);
    mutable std::pair<QVariantList, QVariantList> rangeKeys_;
    std::vector<std::pair<WindowText, QString>> windowTexts_;
};

}  // namespace plexon::db
