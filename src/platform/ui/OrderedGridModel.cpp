/*
 * Paints the header title of the order column yellow and the others in the palette's button
 * colour. Every other header role comes from DatasetModel.
 */
#include "platform/ui/OrderedGridModel.h"

#include <QApplication>
#include <QPalette>

namespace plexon::ui {

void OrderedGridModel::setOrderColumn(int column)
{
    orderColumn_ = column;
    // Every title is reported changed, so the one losing the yellow repaints as well as the new
    // one.
    emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
}

QVariant OrderedGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::BackgroundRole)
        return section == orderColumn_ ? kTituloOrdem : QApplication::palette().color(QPalette::Button);
    return DatasetModel::headerData(section, orientation, role);
}

}  // namespace plexon::ui
