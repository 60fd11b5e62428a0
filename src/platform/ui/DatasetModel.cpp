#include "platform/ui/DatasetModel.h"

#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/db/Values.h"
#include "platform/ui/FieldBoxes.h"
#include "platform/ui/Logging.h"

#include <QEvent>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLocale>
#include <QScopedValueRollback>
#include <QTableView>
#include <algorithm>

namespace plexon::ui {

namespace {
// A table's rows are read in blocks of this many list rows; a few blocks and the calculated
// fields of a few screens are kept, the rest read again when shown again.
constexpr int kBlockRows = 64;
constexpr int kBlocksKept = 16;
constexpr int kCalculatedKept = kBlockRows * kBlocksKept;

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
QString cellText(const QVariant& value, db::FieldType type, const GridColumn& column)
{
    if (column.text && type != db::FieldType::Logical && value.isValid() && !value.isNull()) return column.text(value);
    if (column.decimals >= 0 && type != db::FieldType::Logical && value.isValid() && !value.isNull()) {
        bool ok = false;
        const double number = value.toDouble(&ok);
        if (ok && !column.ownDecimals) return QLocale().toString(number, 'f', column.decimals);
        if (ok) {
            // Every decimal the value has to kMostDecimals, trailing zeros past `decimals` dropped.
            QString text = QLocale().toString(number, 'f', std::max(column.decimals, kMostDecimals));
            const QString point = QLocale().decimalPoint();
            const qsizetype keep = text.indexOf(point) + point.size() + column.decimals;
            while (text.size() > keep && text.endsWith(QLatin1Char('0'))) text.chop(1);
            if (text.endsWith(point)) text.chop(point.size());
            return text;
        }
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
    connect(dataset, &db::Dataset::dataChanged, this, &DatasetModel::datasetChanged);
    connect(dataset, &db::Dataset::scrolled, this, &DatasetModel::datasetScrolled);
    reload();
}

int DatasetModel::rowCount(const QModelIndex& parent) const
{
    if (parent.isValid()) return 0;
    readWaiting();
    return query_ ? count_ : marks_.size();
}

int DatasetModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(columns_.size());
}

const db::Row* DatasetModel::rowAt(int row) const
{
    if (!dataset_ || row < 0 || row >= rowCount()) return nullptr;
    if (query_) {
        // The query's rows change (a cached delete, a close) just before it signals the change.
        return row < query_->recordCount() ? &query_->rowAt(row) : nullptr;
    }
    const int block = row / kBlockRows;
    const int from = block * kBlockRows;
    auto it = blocks_.constFind(block);
    if (it == blocks_.constEnd()) {
        const int to = qMin(marks_.size(), from + kBlockRows);
        std::vector<db::Row> read;
        try {
            read = table_->rowsWithBookmarks(
                std::vector<qint64>(marks_.marks().begin() + from, marks_.marks().begin() + to));
        } catch (const std::exception& e) {
            qCWarning(lcUi) << "list rows not read:" << e.what();
            return nullptr;
        }
        // In list order; a row deleted since stays empty.
        std::vector<db::Row> rows(size_t(to - from));
        for (db::Row& r : read) {
            const int at = marks_.rowOf(r.id) - from;
            if (at >= 0 && at < to - from) rows[size_t(at)] = std::move(r);
        }
        if (blocks_.size() >= kBlocksKept) blocks_.clear();
        it = blocks_.insert(block, std::move(rows));
    }
    const db::Row& r = (*it)[size_t(row - from)];
    return r.values.isEmpty() ? nullptr : &r;
}

QVariant DatasetModel::cellValue(int row, int column) const
{
    const db::Row* r = rowAt(row);
    if (!r) return {};
    const int field = fieldIndex_[column];
    if (field < storedFields_) return r->values.value(field);
    auto it = calculatedValues_.constFind(r->id);
    if (it == calculatedValues_.constEnd()) {
        QVector<QVariant> values;
        try {
            values = dataset_->calculatedValues(*r);
        } catch (const std::exception& e) {
            qCWarning(lcUi) << "calculated fields not computed:" << e.what();
            return {};
        }
        if (calculatedValues_.size() >= kCalculatedKept) calculatedValues_.clear();
        it = calculatedValues_.insert(r->id, values);
    }
    return it->value(field - storedFields_);
}

QVariant DatasetModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= columns_.size()) return {};
    const int col = index.column();
    const bool wanted = logical_[col] ? role == Qt::CheckStateRole : role == Qt::DisplayRole;
    if (!wanted) {
        if (role == Qt::TextAlignmentRole && numeric_[col]) return int(Qt::AlignRight | Qt::AlignVCenter);
        return {};
    }
    const QString text = cellText(cellValue(index.row(), col), types_[col], columns_[col]);
    if (!logical_[col]) return text;
    return text == QLatin1String("1") ? Qt::Checked : Qt::Unchecked;
}

QVariant DatasetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal || section >= columns_.size()) return {};
    const GridColumn& c = columns_[section];
    return c.title.isEmpty() ? c.field : c.title;
}

Qt::ItemFlags DatasetModel::flags(const QModelIndex& index) const
{
    const Qt::ItemFlags f = cellFlags(index);
    return index.isValid() && isKeyColumn(index.column()) ? f & ~(Qt::ItemIsEditable | Qt::ItemIsUserCheckable) : f;
}

bool DatasetModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (index.isValid() && isKeyColumn(index.column())) return false;
    return setCellData(index, value, role);
}

Qt::ItemFlags DatasetModel::cellFlags(const QModelIndex& index) const
{
    return QAbstractTableModel::flags(index);
}

bool DatasetModel::setCellData(const QModelIndex& index, const QVariant& value, int role)
{
    return QAbstractTableModel::setData(index, value, role);
}

bool DatasetModel::isKeyColumn(int column) const
{
    auto* table = qobject_cast<const db::Table*>(dataset_.data());
    return table && column >= 0 && column < columns_.size() && table->definition().isKeyField(columns_[column].field);
}

void DatasetModel::reload()
{
    read(true);
}

void DatasetModel::readWaiting() const
{
    if (!waiting_) return;
    try {
        const_cast<DatasetModel*>(this)->read(false);
    } catch (const std::exception& e) {
        qCWarning(lcUi) << "list not read:" << e.what();
    }
}

bool DatasetModel::viewVisible() const
{
    if (views_.isEmpty()) return true;  // shown in ways this model does not know
    for (const QPointer<QWidget>& v : views_)
        if (v && v->isVisible()) return true;
    return false;
}

void DatasetModel::datasetChanged()
{
    if (dataset_ && dataset_->pending() && !viewVisible()) {
        waiting_ = true;
        return;
    }
    reload();
}

void DatasetModel::addView(QWidget* view)
{
    views_ << view;
    view->installEventFilter(this);
}

bool DatasetModel::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Show && (waiting_ || untold_)) {
        // The rows changed while no view showed them: the views start anew.
        beginResetModel();
        try {
            if (waiting_) read(false);
        } catch (const std::exception& e) {
            qCWarning(lcUi) << "list not read:" << e.what();
        }
        untold_ = false;
        endResetModel();
        emit currentRowChanged(currentRow());
    }
    return QAbstractTableModel::eventFilter(watched, event);
}

void DatasetModel::read(bool tell)
{
    waiting_ = false;
    if (!tell) untold_ = true;
    // The list is read before the view hears of it, so that a failed read leaves the model whole.
    const bool active = dataset_ && dataset_->active();
    auto* table = active ? qobject_cast<db::Table*>(dataset_.data()) : nullptr;
    if (auto* listed = qobject_cast<db::Table*>(dataset_.data())) {
        // A search typed in the list reads what the list shows of the record it reaches.
        QStringList fields;
        for (const GridColumn& c : columns_) fields << c.field;
        listed->addListedFields(fields);
    }
    std::vector<qint64> marks = table ? table->bookmarks() : std::vector<qint64>();
    auto* query = active ? qobject_cast<db::Query*>(dataset_.data()) : nullptr;
    QList<int> fieldIndex;
    QList<db::FieldType> types;
    const int storedFields = active ? dataset_->storedFieldCount() : 0;
    if (active)
        for (const GridColumn& c : columns_) {
            const db::Field& f = dataset_->fieldByName(c.field);
            fieldIndex << f.index();
            types << f.type();
        }
    const int before = rowCount();
    const int after = query ? query->recordCount() : int(marks.size());
    auto take = [&] {
        query_ = query;
        table_ = table;
        count_ = query ? after : 0;
        marks_.assign(std::move(marks));
        blocks_.clear();
        calculatedValues_.clear();
    };
    // The same columns over the same dataset (a detail reopened on its master's next record): the
    // rows change in place, without resetting the view's columns and selection.
    const bool sameShape = active && (query || table) && query == query_ && table == table_ &&
                           storedFields == storedFields_ && fieldIndex == fieldIndex_ && types == types_;
    auto takeShape = [&] {
        take();
        fieldIndex_ = fieldIndex;
        types_ = types;
        storedFields_ = storedFields;
        numeric_.clear();
        logical_.clear();
        for (db::FieldType t : types_) {
            numeric_ << isNumeric(t);
            logical_ << (t == db::FieldType::Logical);
        }
    };
    if (!tell) {
        takeShape();
        return;
    }
    untold_ = false;
    if (sameShape) {
        {
            // A view whose current row goes makes another row current: the dataset stays where it
            // is, since that row belongs to the list being replaced.
            const QScopedValueRollback<bool> replacing(replacing_, true);
            if (after < before) {
                beginRemoveRows({}, after, before - 1);
                take();
                endRemoveRows();
            } else if (after > before) {
                beginInsertRows({}, before, after - 1);
                take();
                endInsertRows();
            } else {
                take();
            }
        }
        const int changed = qMin(before, after);
        if (changed > 0 && !columns_.isEmpty())
            emit dataChanged(index(0, 0), index(changed - 1, int(columns_.size()) - 1));
        emit currentRowChanged(currentRow());
        return;
    }
    beginResetModel();
    takeShape();
    endResetModel();
    emit currentRowChanged(currentRow());
}

int DatasetModel::currentRow() const
{
    readWaiting();
    if (!dataset_ || !dataset_->active() || dataset_->isEmpty()) return -1;
    if (table_) return marks_.rowOf(dataset_->bookmark());
    if (!query_) return -1;
    const int row = query_->indexOf(dataset_->bookmark());
    return row < count_ ? row : -1;
}

void DatasetModel::moveTo(int row)
{
    if (replacing_ || !dataset_ || row < 0 || row >= rowCount() || row == currentRow()) return;
    qint64 mark = 0;
    if (table_)
        mark = marks_.at(row);
    else if (query_ && row < query_->recordCount())
        mark = query_->rowAt(row).id;
    else
        return;
    const db::DatasetState state = dataset_->state();
    if ((state == db::DatasetState::Insert || state == db::DatasetState::Edit) && !(leavingEdit && leavingEdit())) {
        emit currentRowChanged(currentRow());  // the view goes back to the record being edited
        return;
    }
    dataset_->gotoBookmark(mark);  // by its mark: a save may have changed the rows
}

void DatasetModel::datasetScrolled()
{
    // A list that waits, or was read for code only, is placed when a view shows it.
    if (waiting_ || (untold_ && !viewVisible())) return;
    emit currentRowChanged(currentRow());
}
void bindTableView(QTableView* view, DatasetModel* model)
{
    view->setModel(model);
    // A field the list alone shows is named by its column's title.
    QList<std::pair<QString, QString>> titles;
    for (const GridColumn& c : model->columns())
        if (!c.title.isEmpty()) titles.append({c.field, c.title});
    showsInColumns(view, model->dataset(), titles);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setEditTriggers(model->editsInPlace() ? QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                                                      QAbstractItemView::AnyKeyPressed
                                                : QAbstractItemView::NoEditTriggers);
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
    model->addView(view);
    QObject::connect(model, &DatasetModel::currentRowChanged, view, [view](int row) { showCurrentRow(view, row); });
    QObject::connect(model, &QAbstractItemModel::modelReset, view, applyWidths);
    QObject::connect(view->selectionModel(), &QItemSelectionModel::currentRowChanged, model,
                     [model](const QModelIndex& current) { model->moveTo(current.row()); });
    showCurrentRow(view, model->currentRow());
}

void showCurrentRow(QTableView* view, int row)
{
    if (row < 0) {
        view->selectionModel()->clear();
        return;
    }
    const QModelIndex idx = view->model()->index(row, qMax(0, view->currentIndex().column()));
    if (view->currentIndex().row() != row) {
        view->selectionModel()->setCurrentIndex(idx, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        // A shown view that scrolls to its current row has just done so.
        if (view->hasAutoScroll() && view->isVisible()) return;
    }
    view->scrollTo(idx);
}

}  // namespace plexon::ui
