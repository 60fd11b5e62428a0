#pragma once
// What tables and queries have in common: a current record, navigation with bof/eof, the
// states browse, insert and edit, fields by name, hooks around edit, post and delete, and
// calculated fields. Tables and queries supply the rows.
#include "platform/db/Field.h"

#include <QHash>
#include <QObject>
#include <QStringList>
#include <QVector>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

namespace plexon::db {

class Database;

enum class DatasetState { Inactive, Browse, Insert, Edit };

// The rows of one read of a table as the engine returned them, each field decoded to its typed
// value only when read: a walk then types the fields it reads, without holding a typed copy
// of every row it passes.
class RawRows {
public:
    virtual ~RawRows() = default;
    virtual int fieldCount() const = 0;
    // The typed value of a stored field (0-based) of a row (0-based).
    virtual QVariant value(int row, int field) const = 0;
    // Whether the read holds the field: a read of some columns only (a list's keystroke) gives
    // the fields it lacks as null.
    virtual bool holds(int /*field*/) const { return true; }
    virtual bool partial() const { return false; }
};

// One record as read: an identity (row id, or position for in-memory results) and the
// typed values of the stored fields, or, for a row of a table's window not decoded yet, the
// read it belongs to.
struct Row {
    qint64 id = 0;
    QVector<QVariant> values;  // empty while `raw` holds the row
    std::shared_ptr<const RawRows> raw;
    int rawRow = 0;

    // A field's typed value, decoded from the read when the row is not decoded; null past the
    // last field.
    QVariant value(int field) const
    {
        if (!raw) return values.value(field);
        return field >= 0 && field < raw->fieldCount() ? raw->value(rawRow, field) : QVariant();
    }
    // Types every field into `values` (for a row handed on, edited or compared whole).
    void decode();
    // Whether the row holds the field (see RawRows::holds); a decoded row holds every field.
    bool holds(int field) const { return !raw || raw->holds(field); }
    // Read with some of its fields only: the rest is read when first asked for.
    bool partial() const { return raw && raw->partial(); }
};

class Dataset : public QObject {
    Q_OBJECT
public:
    using Hook = std::function<void(Dataset&)>;

    explicit Dataset(QObject* parent = nullptr);
    ~Dataset() override;

    void open();
    void close();
    // Closes and opens again (an open one; a closed one just opens), the views told once, of the
    // new rows: a query that follows another dataset's record.
    void reopen();
    bool active() const { return state_ != DatasetState::Inactive; }
    DatasetState state() const { return state_; }

    // Rows that follow another dataset (a detail on its master's record, a query on its master's
    // values) are read on first use rather than at once: invalidate tells the views the rows
    // changed, and whatever reads the dataset next (a field, navigation, an edit, a grid) reads
    // the current rows first. A record in insert or edit is kept: the rows are read again once
    // its form's save or cancel ended it.
    void invalidate();
    // Whether the rows are still to be read again.
    bool pending() const { return pending_; }
    // Reads the rows now when they are pending.
    void settle()
    {
        if (pending_) readPending();
    }

    void first();
    void last();
    void next();
    void prior();
    bool eof() const
    {
        settleConst();
        return eof_;
    }
    bool bof() const
    {
        settleConst();
        return bof_;
    }
    bool isEmpty() const
    {
        settleConst();
        return !hasRow_;
    }
    virtual int recordCount() = 0;
    // Reads the current record and its neighbours again (other workstations' changes).
    void refresh();

    void insert();
    // Inserts a record that takes its place after the last one (where the order is the
    // dataset's own, as in a query's cache); insert() puts it before the current record.
    void append()
    {
        insert();
        appending_ = true;
    }
    void edit();
    // Ends the insert or edit by writing the record (a table may keep the record in edit: a row
    // posted before its record's "Gravar", Table::post).
    virtual void post();
    void cancel();
    void deleteRecord();
    bool modified() const { return modified_; }
    // Fields of the record in edit that the caller's own statement has just written to its
    // stored row (a total kept with the rows it sums): read again from the stored row and taken
    // as stored, so that a cancel keeps them and a post neither writes them again nor takes
    // them for another user's change.
    void takeStoredValues(const QStringList& names);
    // Inside a unit of work on the dataset's database, makes that unit roll back whole: for a
    // part of it that failed and was reported, so that the rest is not committed without it.
    // A post or delete that fails does this itself.
    void failEnclosingUnit();

    // An opaque mark of the current record; gotoBookmark returns to it (false when gone).
    qint64 bookmark() const
    {
        settleConst();
        return current_.id;
    }
    bool gotoBookmark(qint64 mark);

    int fieldCount()
    {
        settle();
        return int(fields_.size());
    }
    Field& field(int index)
    {
        settle();
        return *fields_[index];
    }
    Field* findField(const QString& name);
    Field& fieldByName(const QString& name);  // throws (kind NotFound) when it has no such field
    QVariant value(const QString& name) { return fieldByName(name).value(); }
    void setValue(const QString& name, const QVariant& v) { fieldByName(name).setValue(v); }
    // The same, a text longer than the field cut to its size: for logs, and copies into a shorter
    // field, which keep what fits of a description rather than refuse the record (setValue
    // refuses an overlong text).
    void setValueCut(const QString& name, const QVariant& v) { fieldByName(name).setValueCut(v); }

    // A field computed by onCalcFields for every record shown; define before open.
    void addCalculatedField(const FieldDef& def);
    // Fields from this index on are calculated.
    int storedFieldCount() const { return storedCount_; }
    // The calculated fields of a record that is not the current one (a list grid's row), computed
    // by onCalcFields without moving the dataset or running its scroll hooks.
    QVector<QVariant> calculatedValues(const Row& row);

    // Hooks. An exception thrown from a before-hook stops the operation.
    Hook beforeOpen, afterOpen, beforeClose, afterClose;
    Hook beforeInsert, afterInsert, onNewRecord;
    Hook beforeEdit, afterEdit, beforePost, afterPost, beforeCancel, afterCancel;
    Hook beforeDelete, afterDelete, afterScroll, onCalcFields;

    QString name() const { return objectName(); }
    // The dataset as a message's detail names it for support: "tabela Clifor", "consulta".
    virtual QString describedName() const;
    // The window the dataset belongs to as a message names it: "da janela "Cadastro de
    // Produtos"" (by the title of the first of its owners that has one), else "desta janela".
    QString windowNamed() const;

signals:
    void scrolled();     // another record became current
    void dataChanged();  // rows changed (post, delete, refresh, open, close)
    void stateChanged();

protected:
    bool appending() const { return appending_; }
    // Refuses `operation` ("a leitura dos registros") on the dataset that is not open.
    [[noreturn]] void refuseClosed(const QString& operation) const;

    // Supplied by tables and queries. The fetch functions fill `row` and return false when
    // there is no such row; "next" and "prior" are relative to the current record.
    virtual std::vector<FieldDef> doOpen() = 0;  // returns the stored fields
    virtual void doClose() = 0;
    virtual bool fetchFirst(Row& row) = 0;
    virtual bool fetchLast(Row& row) = 0;
    virtual bool fetchNext(Row& row) = 0;
    virtual bool fetchPrior(Row& row) = 0;
    virtual bool fetchById(qint64 id, Row& row) = 0;  // for refresh and bookmarks
    virtual void doEdit(Row& current) = 0;            // lock and read the record again
    virtual void doCancelEdit() = 0;                  // release what doEdit took
    // The database whose open unit of work a post joins, when the insert or edit it ends began
    // before that unit (a form's save): if the unit rolls back, the record is put back as typed,
    // to be saved again. Null otherwise.
    virtual Database* unitResumingEdit() { return nullptr; }
    // The database whose unit of work is open around a write of this dataset; null when none.
    virtual Database* enclosingUnit() { return nullptr; }
    // Takes again, for an edit put back so, what doEdit took; false when it cannot be had.
    virtual bool doResumeEdit(const Row&) { return true; }
    virtual Row doPost(bool inserting, const Row& before, const Row& after, const QVector<bool>& changed) = 0;
    // Deletes the record and fills `next` with the record that becomes current: the following
    // one, else the preceding one (the dataset is then at its end), else none.
    enum class AfterDelete { Empty, Following, Preceding };
    virtual AfterDelete doDelete(const Row& row, Row& next) = 0;
    // After post or delete, or when a record became current by a search: position the
    // provider on this record (or on the nearest one when it is gone).
    virtual void doPositionOn(const Row& row) = 0;
    // Fills values a new record takes from its context (a detail's link to its master).
    virtual void doInitRecord(Row&) {}
    // Reads pending rows (see invalidate): by default the dataset is opened again.
    virtual void doReadPending() { reopen(); }
    // The whole record of a row read with some of its fields only; false when it is gone.
    virtual bool fetchWhole(Row& row) { return fetchById(row.id, row); }

    // For the providers: make a fetched record current (runs calculated fields and the
    // scroll hooks). Used by searches such as findKey and locate.
    void setCurrent(const Row& row);
    // Runs a move to a record among rows that changed (another range, filter or order), then tells
    // the views of the new rows and only then of the move: a grid reads the new rows before placing
    // itself, rather than placing itself first among the rows being replaced.
    void moveAmongNewRows(const std::function<void()>& move);
    void setEmpty();
    // Refuses `operation` ("a gravação") on a dataset that is not open.
    void requireBrowse(const QString& operation);
    void checkBrowseMode();  // refuses to move off a record in insert or edit (DbError, kind State)
    const Row& currentRow()
    {
        completeCurrent();
        current_.decode();
        return current_;
    }
    // The record as it was read when the open insert or edit began.
    const Row& rowAsRead() const { return saved_; }
    bool readingPending() const { return readingPending_; }

private:
    friend class Field;
    QVariant fieldValue(int index) const;
    void writeField(int index, const QVariant& v, bool cut = false);
    void applyRow(const Row& row);
    // A current record read with some of its fields only is read whole, when a field it lacks
    // is asked for or it is handed on (edit, delete, a new order).
    void completeCurrent();
    void calculate();  // marks the calculated fields to be computed when read
    void computeCalculated();
    void run(const Hook& hook)
    {
        if (hook) hook(*this);
    }
    void step(bool forward);   // next or prior
    void toEnd(bool atFirst);  // first or last
    void setState(DatasetState s);
    void tellScrolled();  // emits scrolled, or notes it while a move among new rows holds it
    void makeFields(const std::vector<FieldDef>& stored);
    void readPending();
    void settleConst() const
    {
        if (pending_) const_cast<Dataset*>(this)->readPending();
    }

    std::vector<std::unique_ptr<Field>> fields_;
    QHash<QString, Field*> fieldsByName_;  // by case-folded name: the first field of each name
    std::vector<FieldDef> calculatedDefs_;
    int storedCount_ = 0;
    DatasetState state_ = DatasetState::Inactive;
    Row current_;  // record shown (in insert/edit: the record being written)
    Row saved_;    // record before insert/edit began, restored by cancel
    bool savedHadRow_ = false;
    QVector<QVariant> calcValues_;
    QVector<bool> changed_;
    bool hasRow_ = false;
    bool appending_ = false;
    bool bof_ = true;
    bool eof_ = true;
    bool modified_ = false;
    // Puts back an insert or edit whose post went with a unit of work that rolled back.
    void resumeEdit(bool inserting, const Row& before, bool hadRow, const Row& typed, const QVector<bool>& changed);

    bool pending_ = false;
    bool invalidateAfterEdit_ = false;  // invalidated while a record was in insert or edit
    bool readingPending_ = false;  // the views were told when the rows became pending
    // The calculated fields are computed when first read after the record changed.
    bool calcPending_ = false;
    bool holdScrolled_ = false;  // within moveAmongNewRows
    bool scrolledHeld_ = false;
};

}  // namespace plexon::db
