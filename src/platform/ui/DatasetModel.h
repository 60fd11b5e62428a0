#pragma once
// A read-only table model over a dataset's rows, for the list grids of the forms. It reads a row
// only when the view shows it: over a query, from the query's result in place; over a table, the
// row identities of the list in index order when the table opens or changes, then the rows the
// view asks for, a block at a time, by those identities. Calculated fields are computed for the
// rows read, never for the whole list. Either way it knows each row's bookmark, so that selecting
// a grid row moves the dataset there and a dataset moved by code (a search along the index)
// selects its row in the grid without reading the list. A logical field shows as a check mark
// (ticked for true, an empty box for false or NULL) instead of a word.
// While the dataset's record is in insert or edit the grid does not move off it on its own: it
// asks `leavingEdit` (the form's own save, or false to stay), and stays without it.
// A dataset whose rows are pending (a detail whose master moved) is not read while none of the
// views bound to the model is visible: the rows are read when a view shows (the view reset then)
// or when code asks the model.
#include "platform/db/Dataset.h"
#include "platform/db/TableDef.h"
#include "platform/ui/BookmarkRows.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>
#include <functional>
#include <vector>

class QTableView;

namespace plexon::db {
class Query;
class Table;
}  // namespace plexon::db

namespace plexon::ui {

struct GridColumn {
    QString field;
    int width = 0;      // pixels; 0 leaves the view's default
    QString title{};    // empty: the field name
    int decimals = -1;  // a number shown with thousands separators and this many decimals; -1: as stored
    // With `decimals`: more where the value has them, up to kMostDecimals, so that a quantity of
    // 2,375 or a price of 38,4757 shows what a line was computed from.
    bool ownDecimals = false;
    // The text of a stored value (not NULL) where a layer above shows it its own way (an amount
    // rounded as the papers round it); none: as `decimals` says.
    std::function<QString(const QVariant&)> text{};
};
inline constexpr int kMostDecimals = 4;  // of the money type

class DatasetModel : public QAbstractTableModel {
    Q_OBJECT
public:
    DatasetModel(db::Dataset* dataset, QList<GridColumn> columns, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    // What a model below allows on a cell (cellFlags, setCellData), but for the cells of a
    // table's key: a stored row is filed under its key, so they take no typing whatever the
    // grid. Final, so that no grid passes by the rule.
    Qt::ItemFlags flags(const QModelIndex& index) const final;
    bool setData(const QModelIndex& index, const QVariant& value, int role) final;
    // The column shows a field of the key of the table the grid lists.
    bool isKeyColumn(int column) const;

    const QList<GridColumn>& columns() const { return columns_; }
    db::Dataset* dataset() const { return dataset_; }
    // Reads the list again (the rows shown are read anew as the view asks for them), leaving the
    // dataset on the record it was on.
    void reload();
    // Row of the dataset's current record; -1 when closed, empty or not in the list.
    int currentRow() const;
    // Moves the dataset to the record of the row.
    void moveTo(int row);
    // Whether the view is to let the user type into its cells (bindTableView turns editing on).
    virtual bool editsInPlace() const { return false; }
    // Asked before the grid moves off a record in insert or edit: true when the form ended the
    // edit its own way (saved), false to stay on the record.
    std::function<bool()> leavingEdit;
    // A view that shows the model (see bindTableView): while none is visible, pending rows wait.
    void addView(QWidget* view);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    // A grid that edits its rows in place says here which cells take typing or a tick, and
    // writes what was typed; by default every cell is read-only.
    virtual Qt::ItemFlags cellFlags(const QModelIndex& index) const;
    virtual bool setCellData(const QModelIndex& index, const QVariant& value, int role);
    const QList<QPointer<QWidget>>& views() const { return views_; }

signals:
    // The dataset's current record is now shown at this row (-1: none).
    void currentRowChanged(int row);

private:
    // The stored row shown at a list row; nullptr when it is gone.
    const db::Row* rowAt(int row) const;
    QVariant cellValue(int row, int column) const;
    void datasetScrolled();
    void datasetChanged();
    bool viewVisible() const;
    // Reads the list, telling the views (a reset or row changes) or not (read for code while no
    // view is visible; the views are reset when one shows).
    void read(bool tell);
    // Reads a list left pending, for code that asks the model.
    void readWaiting() const;

    QPointer<db::Dataset> dataset_;
    QList<GridColumn> columns_;
    // Per column: the dataset's field, its type, right-aligned, shown as a check mark.
    QList<int> fieldIndex_;
    QList<db::FieldType> types_;
    QList<bool> numeric_;
    QList<bool> logical_;
    int storedFields_ = 0;  // fields from this index on are calculated
    // Over a query: its rows, as many as when last read.
    db::Query* query_ = nullptr;
    int count_ = 0;
    // Over a table: the bookmarks of the list in order, each one's row, and the blocks of rows read.
    db::Table* table_ = nullptr;
    BookmarkRows marks_;
    mutable QHash<int, std::vector<db::Row>> blocks_;
    // Calculated fields of the rows shown, by bookmark.
    mutable QHash<qint64, QVector<QVariant>> calculatedValues_;
    QList<QPointer<QWidget>> views_;
    bool waiting_ = false;    // the dataset's rows changed and are not read yet
    bool untold_ = false;     // the list was read without the views hearing of it
    bool replacing_ = false;  // the views are told of rows that another list replaces
};

// Shows the model in the view with its column widths and whole-row selection, and keeps the
// view's current row and the dataset's current record together. Tab leaves the grid. A model
// that edits in place is typed into by double-click, F2 or a key typed over a cell.
void bindTableView(QTableView* view, DatasetModel* model);
// Makes the row the view's current, selected row and scrolls to it; a negative row clears the
// selection. What a bound view does when the dataset moves.
void showCurrentRow(QTableView* view, int row);

}  // namespace plexon::ui
