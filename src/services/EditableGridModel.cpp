/*
 * Makes a dataset grid editable in place. cellFlags offers a check box on logical columns and an
 * editor on other columns not marked read-only. setCellData converts and writes the value, then
 * runs afterTyped and checks, and posts the record. When typed text is refused, reopenWith stores
 * it in kept_, keptRow_ and keptColumn_ and reopens the editor from a zero-delay timer, and data()
 * hands that text to the editor. keptTurn_ numbers each refusal, so timers and closeEditor
 * handlers left from an earlier refusal do nothing.
 */
#include "services/EditableGridModel.h"

#include "core/DatasetHelpers.h"
#include "foundation/RegisterForm.h"
#include "platform/db/Dataset.h"
#include "platform/db/Errors.h"

#include <QAbstractItemDelegate>
#include <QAbstractItemView>
#include <QLocale>
#include <QTimer>

namespace plexon::services {

namespace {

// The typed text as the field's value: numbers in the user's locale.
QVariant valueForGridCell(db::Field& f, const QString& texto)
{
    // Only the three numeric types are converted; every other field type gets the text unchanged.
    if (f.type() != db::FieldType::Number && f.type() != db::FieldType::Short && f.type() != db::FieldType::Long)
        return texto;
    // Blank or whitespace-only text in a numeric column becomes a null QVariant, which clears the
    // field instead of failing.
    if (texto.trimmed().isEmpty()) return {};
    bool ok = false;
    // QLocale() is the default locale, so under a locale with a decimal comma the text "1,5" gives
    // 1.5.
    const double v = QLocale().toDouble(texto.trimmed(), &ok);
    // setCellData catches this DbError, cancels the record's edit and rethrows it to runGuarded.
    if (!ok) throw db::DbError(QStringLiteral("'%1' não é um valor numérico válido.").arg(texto.trimmed()),
                               db::DbError::Kind::InvalidValue);
    return v;
}

}  // namespace

EditableGridModel::EditableGridModel(db::Dataset* dataset, QList<ui::GridColumn> columns, QObject* parent)
    : ui::DatasetModel(dataset, std::move(columns), parent), dataset_(dataset)
{
}

bool EditableGridModel::isLogicalColumn(int column) const
{
    // With the dataset closed, findField is not called and the column counts as not logical.
    db::Field* f = dataset_->active() ? dataset_->findField(columns().at(column).field) : nullptr;
    return f && f->type() == db::FieldType::Logical;
}

Qt::ItemFlags EditableGridModel::cellFlags(const QModelIndex& index) const
{
    const Qt::ItemFlags base = ui::DatasetModel::cellFlags(index);
    // Invalid indexes and read-only columns keep only the base flags.
    if (!index.isValid() || readOnly_.contains(index.column())) return base;
    // A logical column gets a check box instead of an editor, so its value is toggled, not typed.
    return base | (isLogicalColumn(index.column()) ? Qt::ItemIsUserCheckable : Qt::ItemIsEditable);
}

QVariant EditableGridModel::data(const QModelIndex& index, int role) const
{
    // While a refused text is being corrected, the editor on that cell is given the kept text
    // instead of the record's value.
    if (role == Qt::EditRole && index.isValid() && index.row() == keptRow_ && index.column() == keptColumn_)
        return kept_;
    // Other non-logical cells are edited from their displayed text, so the editor starts with the
    // formatting the grid shows.
    if (role == Qt::EditRole && index.isValid() && !isLogicalColumn(index.column()))
        return ui::DatasetModel::data(index, Qt::DisplayRole);
    return ui::DatasetModel::data(index, role);
}

bool EditableGridModel::setCellData(const QModelIndex& index, const QVariant& value, int role)
{
    // A check-state change counts only on a logical column; on every other column only EditRole
    // writes.
    const bool marca = role == Qt::CheckStateRole && isLogicalColumn(index.column());
    if ((role != Qt::EditRole && !marca) || !index.isValid() || readOnly_.contains(index.column())) return false;
    bool gravou = false;
    // Anything thrown inside the lambda goes to runGuarded, and gravou stays false.
    foundation::RegisterForm::runGuarded([&] {
        // The dataset is moved to the cell's row before that record is put in edit.
        moveTo(index.row());
        // If the record cannot be put in edit, nothing is written and gravou stays false, so typed
        // text is reopened.
        if (!core::EditaRegistro(*dataset_)) return;
        try {
            db::Field& f = dataset_->fieldByName(columns().at(index.column()).field);
            // A check box sends a Qt::CheckState int: Qt::Checked becomes true and any other state
            // becomes false.
            f.setValue(marca ? QVariant(value.toInt() == Qt::Checked) : valueForGridCell(f, value.toString()));
            // afterTyped runs inside the try block, so a DbError it throws also cancels the edit.
            if (afterTyped) afterTyped(*dataset_, f.name());
        } catch (const db::DbError&) {
            dataset_->cancel();
            throw;
        }
        // checks is optional: when it is set and returns false, the post is not attempted. Either
        // refusal cancels the record's edit.
        gravou = (!checks || checks(*dataset_)) && core::GravaRegistroChave(*dataset_);
        if (!gravou) dataset_->cancel();
    });
    // Only typed text is reopened; a refused tick is dropped, and the box shows the record's value
    // again.
    if (!gravou && !marca) reopenWith(index, value.toString());
    return gravou;
}

void EditableGridModel::reopenWith(const QModelIndex& index, const QString& text)
{
    // Each refusal takes a new turn number; queued work from an earlier refusal sees a different
    // keptTurn_ and stops.
    const int vez = ++keptTurn_;
    keptRow_ = index.row();
    keptColumn_ = index.column();
    kept_ = text;
    // After the view has closed the editor that committed the text. The cell holds the text
    // while its editor is open (the record's rows told again meanwhile leave it); the editor
    // closed, by a save or by Esc, the cell shows the record again.
    QTimer::singleShot(0, this, [this, vez, row = index.row(), column = index.column()] {
        if (vez != keptTurn_) return;
        // Only the first visible view gets the editor; the return stops the loop.
        for (const QPointer<QWidget>& w : views())
            if (auto* view = qobject_cast<QAbstractItemView*>(w.data()); view && view->isVisible()) {
                const QModelIndex cell = this->index(row, column);
                view->setCurrentIndex(cell);
                view->edit(cell);
                // The handler runs once, on that delegate's next closeEditor, and clears the kept
                // row only if no newer refusal has come since; data() then shows the record again.
                connect(
                    view->itemDelegate(), &QAbstractItemDelegate::closeEditor, this,
                    [this, vez] {
                        if (vez == keptTurn_) keptRow_ = -1;
                    },
                    Qt::SingleShotConnection);
                return;
            }
        // When no view is visible, the kept text is dropped at once.
        keptRow_ = -1;
    });
}

}  // namespace plexon::services
