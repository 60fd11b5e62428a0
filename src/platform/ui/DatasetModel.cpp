#include "platform/ui/DatasetModel.h"

#include <QSignalBlocker>

#include "platform/db/Dataset.h"
#include "platform/db/Query.h"
#include "platform/db/Values.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLocale>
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

// A cell's text: the field's display text, or for a logical field "1", "0" or "" (NULL), which
// the model shows as a check mark.
QString cellText(const QVariant& value, db::FieldType type, int decimals)
{
    if (decimals >= 0 && type != db::FieldType::Logical && value.isValid() && !value.isNull()) {
        bool ok = false;
        const double number = value.toDouble(&ok);
        if (ok) return QLocale().toString(number, 'f', decimals);
    }
    if (type != db::FieldType::Logical) return db::displayText(value, type);
    if (!value.isValid() || value.isNull()) return {};
    db::FieldDef logical;
    logical.type = db::FieldType::Logical;
    const bool on = value.typeId() == QMetaType::QString ? db::toFieldValue(value, logical).toBool() : value.toBool();
    return on ? QStringLiteral("1") : QStringLiteral("0");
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

bool DatasetModel::readsInPlace() const
{
    return query_ && dataset_;
}

int DatasetModel::rowCount(const QModelIndex& parent) const
{
    if (parent.isValid()) return 0;
    return readsInPlace() ? count_ : int(texts_.size());
}
int DatasetModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(columns_.size());
}

QVariant DatasetModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= columns_.size()) return {};
    // The query's rows change (a cached delete, a close) just before it signals the change.
    if (readsInPlace() && index.row() >= query_->recordCount()) return {};
    const int col = index.column();
    const bool wanted = logical_[col] ? role == Qt::CheckStateRole : role == Qt::DisplayRole;
    if (!wanted) {
        if (role == Qt::TextAlignmentRole && numeric_[col]) return int(Qt::AlignRight | Qt::AlignVCenter);
        return {};
    }
    const QString text = readsInPlace() ? cellText(query_->rowAt(index.row()).values.value(fieldIndex_[col]),
                                                   types_[col], columns_[col].decimals)
                                        : texts_[index.row()].value(col);
    if (!logical_[col]) return text;
    if (text.isEmpty()) return {};
    return text == QLatin1String("1") ? Qt::Checked : Qt::Unchecked;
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
    query_ = nullptr;
    count_ = 0;
    fieldIndex_.clear();
    types_.clear();
    bookmarks_.clear();
    texts_.clear();
    numeric_.clear();
    logical_.clear();
    if (dataset_ && dataset_->active()) {
        bool stored = true;  // every column a stored field: the rows can be read in place
        for (const GridColumn& c : columns_) {
            const db::Field& f = dataset_->fieldByName(c.field);
            numeric_ << isNumeric(f.type());
            logical_ << (f.type() == db::FieldType::Logical);
            fieldIndex_ << f.index();
            types_ << f.type();
            stored = stored && !f.isCalculated();
        }
        if (auto* query = qobject_cast<db::Query*>(dataset_.data()); query && stored) {
            query_ = query;
            count_ = query->recordCount();
        } else {
            readAllTexts();
        }
    }
    endResetModel();
    emit currentRowChanged(currentRow());
}

void DatasetModel::readAllTexts()
{
    // Reading the list is no navigation: the dataset's followers (details, other views) are not
    // told of each row passed, and it ends on the row where it started.
    const QSignalBlocker quiet(dataset_.data());
    reading_ = true;
    const bool hadRow = !dataset_->isEmpty();
    const qint64 mark = dataset_->bookmark();
    for (dataset_->first(); !dataset_->eof(); dataset_->next()) {
        QStringList row;
        for (int i = 0; i < columns_.size(); ++i)
            row << cellText(dataset_->field(fieldIndex_[i]).value(), types_[i], columns_[i].decimals);
        bookmarks_ << dataset_->bookmark();
        texts_ << row;
    }
    if (hadRow && !bookmarks_.isEmpty()) dataset_->gotoBookmark(mark);
    reading_ = false;
}

int DatasetModel::currentRow() const
{
    if (!dataset_ || !dataset_->active() || dataset_->isEmpty()) return -1;
    if (!readsInPlace()) return int(bookmarks_.indexOf(dataset_->bookmark()));
    const int row = query_->indexOf(dataset_->bookmark());
    return row < count_ ? row : -1;
}

void DatasetModel::moveTo(int row)
{
    if (!dataset_ || row < 0 || row >= rowCount() || row == currentRow()) return;
    if (readsInPlace() && row >= query_->recordCount()) return;
    dataset_->gotoBookmark(readsInPlace() ? query_->rowAt(row).id : bookmarks_[row]);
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
