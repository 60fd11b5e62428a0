#pragma once
// A list grid that edits its table in place: a cell typed over puts the record in edit (asking
// to retry while another user holds it), writes the value and posts it; a failed post is shown
// and the record's edit cancelled.
#include "platform/ui/DatasetModel.h"

namespace plexon::services {

class EditableGridModel : public ui::DatasetModel {
    Q_OBJECT
public:
    EditableGridModel(db::Dataset* dataset, QList<ui::GridColumn> columns, QObject* parent = nullptr);

    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

private:
    db::Dataset* dataset_;
};

}  // namespace plexon::services
