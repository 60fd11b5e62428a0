#pragma once
// A list grid whose order follows the title the user clicked: that title is painted yellow,
// the others in the button face colour.
#include "platform/ui/DatasetModel.h"

#include <QColor>

namespace plexon::ui {

inline const QColor kTituloOrdem{Qt::yellow};

class OrderedGridModel : public DatasetModel {
    Q_OBJECT
public:
    using DatasetModel::DatasetModel;

    void setOrderColumn(int column);
    int orderColumn() const { return orderColumn_; }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    int orderColumn_ = 0;
};

}  // namespace plexon::ui
