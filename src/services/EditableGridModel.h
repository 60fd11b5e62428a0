#pragma once
// A list grid that edits its table in place: a cell typed over (or a logical's box ticked) puts
// the record in edit (asking to retry while another user holds it), writes the value, runs the
// grid's own rule for what follows from it and the form's checks of the record, and posts it; a
// refused value (a check, a text longer than its field, a failed post) is shown and the record's
// edit cancelled, and the cell opens again with what was typed, to be corrected. Columns may be
// kept read-only; those of the table's key always are (see DatasetModel).
#include "platform/ui/DatasetModel.h"

#include <functional>

namespace plexon::services {

class EditableGridModel : public ui::DatasetModel {
    Q_OBJECT
public:
    EditableGridModel(db::Dataset* dataset, QList<ui::GridColumn> columns, QObject* parent = nullptr);

    QVariant data(const QModelIndex& index, int role) const override;  // an editor opens on the cell's text
    bool editsInPlace() const override { return true; }

    void setReadOnlyColumns(QList<int> columns) { readOnly_ = std::move(columns); }
    // Runs after a typed value is written, before the post (the field's name is given).
    std::function<void(db::Dataset&, const QString& field)> afterTyped;
    // The form's checks of the record as typed, before the post: false refuses it (the check
    // has said why).
    std::function<bool(db::Dataset&)> checks;

protected:
    Qt::ItemFlags cellFlags(const QModelIndex& index) const override;
    bool setCellData(const QModelIndex& index, const QVariant& value, int role) override;

private:
    bool isLogicalColumn(int column) const;
    // Opens the cell's editor again in the views, holding the refused text.
    void reopenWith(const QModelIndex& index, const QString& text);

    db::Dataset* dataset_;
    QList<int> readOnly_;
    // A refused text the cell shows while its editor is open again (row -1: none), and the
    // refusal it belongs to.
    int keptRow_ = -1;
    int keptColumn_ = -1;
    QString kept_;
    int keptTurn_ = 0;
};

}  // namespace plexon::services
