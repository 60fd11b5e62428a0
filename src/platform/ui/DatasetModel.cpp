#include "platform/ui/DatasetModel.h"

#include "platform/db/Dataset.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QTableView>

namespace plexon::ui {

namespace {
bool isNumeric(db::FieldType t)
{
    switch (t) {
        case db::FieldType::Short:
        case db::FieldType::Long:
        case db::FieldType::Number:
        case db::FieldType::AutoInc:
            return true;
        default:
            return false;
    }
}
}  // namespace

DatasetModel::DatasetModel(db::Dataset* dataset, QList<GridColumn> columns, QObject* parent)
    : QAbstractTableModel(parent), dataset_(dataset), columns_(std::move(columns))
{
    connect(dataset, &db::Dataset::dataChanged, this, [this] {
        if (!reading_) reload();
    });
    connect(dataset, &db::Dataset::scrolled, this, &DatasetModel::datasetScrolled);
    reload();
}

int DatasetModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(texts_.size());
}
int DatasetModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(columns_.size());
}

QVariant DatasetModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= texts_.size()) return {};
    const QString text = texts_[index.row()].value(index.column());
    if (logical_.value(index.column())) {
        if (role == Qt::CheckStateRole && !text.isEmpty())
            return text == QLatin1String("1") ? Qt::Checked : Qt::Unchecked;
        return {};
    }
    if (role == Qt::DisplayRole) return text;
    if (role == Qt::TextAlignmentRole && numeric_.value(index.column())) return int(Qt::AlignRight | Qt::AlignVCenter);
    return {};
}

QVariant DatasetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal || section >= columns_.size()) return {};
    const GridColumn& c = columns_[section];
    return c.title.isEmpty() ? c.field : c.title;
}

void DatasetModel::reload()
{
    beginResetModel();
    bookmarks_.clear();
    texts_.clear();
    numeric_.clear();
    logical_.clear();
    if (dataset_ && dataset_->active()) {
        reading_ = true;
        for (const GridColumn& c : columns_) {
            const db::FieldType type = dataset_->fieldByName(c.field).type();
            numeric_ << isNumeric(type);
            logical_ << (type == db::FieldType::Logical);
        }
        const bool hadRow = !dataset_->isEmpty();
        const qint64 mark = dataset_->bookmark();
        for (dataset_->first(); !dataset_->eof(); dataset_->next()) {
            QStringList row;
            for (int i = 0; i < columns_.size(); ++i) {
                const db::Field& f = dataset_->fieldByName(columns_[i].field);
                if (logical_[i])
                    row << (f.isNull() ? QString() : f.asBoolean() ? QStringLiteral("1") : QStringLiteral("0"));
                else
                    row << f.asString();
            }
            bookmarks_ << dataset_->bookmark();
            texts_ << row;
        }
        if (hadRow && !bookmarks_.isEmpty()) dataset_->gotoBookmark(mark);
        reading_ = false;
    }
    endResetModel();
    emit currentRowChanged(currentRow());
}

int DatasetModel::currentRow() const
{
    if (!dataset_ || !dataset_->active() || dataset_->isEmpty()) return -1;
    return int(bookmarks_.indexOf(dataset_->bookmark()));
}

void DatasetModel::moveTo(int row)
{
    if (!dataset_ || row < 0 || row >= bookmarks_.size() || row == currentRow()) return;
    dataset_->gotoBookmark(bookmarks_[row]);
}

void DatasetModel::datasetScrolled()
{
    if (!reading_) emit currentRowChanged(currentRow());
}

void bindTableView(QTableView* view, DatasetModel* model)
{
    view->setModel(model);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setTabKeyNavigation(false);  // Tab moves on to the next control; the arrows move in the grid
    view->verticalHeader()->setDefaultSectionSize(view->fontMetrics().height() + 6);
    view->horizontalHeader()->setHighlightSections(false);
    view->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // The given widths, widened where the font would cut the column's title.
    auto applyWidths = [view, model] {
        const QFontMetrics fm(view->horizontalHeader()->font());
        for (int i = 0; i < model->columns().size(); ++i) {
            if (model->columns()[i].width <= 0) continue;
            const int title =
                fm.horizontalAdvance(model->headerData(i, Qt::Horizontal, Qt::DisplayRole).toString()) + 10;
            view->setColumnWidth(i, qMax(model->columns()[i].width, title));
        }
    };
    applyWidths();
    auto select = [view, model](int row) {
        if (row < 0) {
            view->selectionModel()->clearSelection();
            return;
        }
        const QModelIndex idx = model->index(row, qMax(0, view->currentIndex().column()));
        if (view->currentIndex().row() != row)
            view->selectionModel()->setCurrentIndex(idx,
                                                    QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        view->scrollTo(idx);
    };
    QObject::connect(model, &DatasetModel::currentRowChanged, view, select);
    QObject::connect(model, &QAbstractItemModel::modelReset, view, applyWidths);
    QObject::connect(view->selectionModel(), &QItemSelectionModel::currentRowChanged, model,
                     [model](const QModelIndex& current) { model->moveTo(current.row()); });
    select(model->currentRow());
}

}  // namespace plexon::ui
