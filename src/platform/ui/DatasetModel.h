#pragma once
// A read-only table model over a dataset's rows, for the list grids of the forms. Over a query
// whose columns are all stored fields it reads the query's result in place and formats a cell
// only when the view asks for it, so a long list opens at the cost of the query alone; over
// other datasets it reads every row's texts when the dataset opens, closes or changes. Either
// way it knows each row's bookmark, so that selecting a grid row moves the dataset there and a
// dataset moved by code selects its row in the grid. A logical field shows as a check mark
// (ticked for true, empty box for false, nothing for NULL) instead of a word.
#include "platform/db/TableDef.h"

#include <QAbstractTableModel>
#include <QList>
#include <QPointer>
#include <QString>

class QTableView;

namespace plexon::db {
class Dataset;
class Query;
}  // namespace plexon::db

namespace plexon::ui {

struct GridColumn {
    QString field;
    int width = 0;      // pixels; 0 leaves the view's default
    QString title{};    // empty: the field name
    int decimals = -1;  // a number shown with thousands separators and this many decimals; -1: as stored
};

class DatasetModel : public QAbstractTableModel {
    Q_OBJECT
public:
    DatasetModel(db::Dataset* dataset, QList<GridColumn> columns, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    const QList<GridColumn>& columns() const { return columns_; }
    // Reads the rows again, leaving the dataset on the record it was on.
    void reload();
    // Row of the dataset's current record; -1 when closed or empty.
    int currentRow() const;
    // Moves the dataset to the record of the row.
    void moveTo(int row);

signals:
    // The dataset's current record is now shown at this row (-1: none).
    void currentRowChanged(int row);

private:
    void datasetScrolled();
    void readAllTexts();
    bool readsInPlace() const;

    QPointer<db::Dataset> dataset_;
    QList<GridColumn> columns_;
    // Reading in place: the query, its row count when last read and each column's field.
    db::Query* query_ = nullptr;
    int count_ = 0;
    QList<int> fieldIndex_;
    QList<db::FieldType> types_;
    // Reading every row: the bookmarks and the texts.
    QList<qint64> bookmarks_;
    QList<QStringList> texts_;
    QList<bool> numeric_;  // per column: right-aligned
    QList<bool> logical_;  // per column: shown as a check mark; the text holds "1", "0" or ""
    bool reading_ = false;
};

// Shows the model in the view with its column widths and whole-row selection, and keeps the
// view's current row and the dataset's current record together. Tab leaves the grid.
void bindTableView(QTableView* view, DatasetModel* model);

}  // namespace plexon::ui
