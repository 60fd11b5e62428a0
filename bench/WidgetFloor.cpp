/*
 * Builds a second table view over the grid's model and copies the grid's place, selection
 * settings, row height and column widths into it. type then sets each text in the search box with
 * its signals blocked and makes the paired row current through ui::showCurrentRow. The view is
 * created in the constructor and is destroyed with the WidgetFloor.
 */
#include "WidgetFloor.h"

#include "platform/ui/DatasetModel.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QTableView>

namespace plexon::bench {

// The view is parented to the grid's parent so that its geometry places it over the grid.
WidgetFloor::WidgetFloor(QLineEdit* box, QTableView* grid)
    : box_(box), view_(std::make_unique<QTableView>(grid->parentWidget()))
{
    // Shaped as the grid: same model, place, headers and column widths.
    view_->setModel(grid->model());
    view_->setGeometry(grid->geometry());
    view_->setSelectionBehavior(grid->selectionBehavior());
    view_->setSelectionMode(grid->selectionMode());
    view_->verticalHeader()->setDefaultSectionSize(grid->verticalHeader()->defaultSectionSize());
    view_->verticalHeader()->setVisible(grid->verticalHeader()->isVisible());
    // Column widths are copied only for the columns the model has at construction.
    for (int c = 0; c < grid->model()->columnCount(); ++c) view_->setColumnWidth(c, grid->columnWidth(c));
    view_->setCurrentIndex(grid->currentIndex());
    view_->show();
}

// Defined here, where QTableView is complete, as unique_ptr needs for its deleter.
WidgetFloor::~WidgetFloor() = default;

void WidgetFloor::type(const QStringList& texts, const std::vector<int>& rows)
{
    // Blocks the box's signals until the function returns, so setText does not reach the search
    // handler.
    const QSignalBlocker silenced(box_);
    // rows must hold at least as many entries as texts; rows[i] belongs to texts[i].
    for (qsizetype i = 0; i < texts.size(); ++i) {
        box_->setText(texts[i]);
        ui::showCurrentRow(view_.get(), rows[size_t(i)]);
    }
}

}  // namespace plexon::bench
