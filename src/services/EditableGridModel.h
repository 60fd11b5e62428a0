#pragma once
// A list grid that edits its table in place: a cell typed over (or a logical's box ticked) puts
// the record in edit (asking to retry while another user holds it), writes the value, runs the
// grid's own rule for what follows from it, and posts it; a failed post is shown and the
// record's edit cancelled. Columns may be kept read-only.
#include "platform/ui/DatasetModel.h"

#include <functional>

namespace plexon::services {

class EditableGridModel : public ui::DatasetModel {
    Q_OBJECT
public:
    EditableGridModel(db::Dataset* dataset, QList<ui::GridColumn> columns, QObject* parent = nullptr);

    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant data(const QModelIndex& index, int role) const override;  // an editor opens on the cell's text
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    bool editsInPlace() const override { return true; }

    void setReadOnlyColumns(QList<int> columns) { readOnly_ = std::move(columns); }
    // Runs after a typed value is written, before the post (the field's name is given).
    std::function<void(db::Dataset&, const QString& field)> afterTyped;

private:
    bool isLogicalColumn(int column) const;

    db::Dataset* dataset_;
    QList<int> readOnly_;
};

}  // namespace plexon::services
