#pragma once
// Enter in a grid moves the current cell to the next column of its row, and from the last
// column back to the first, instead of leaving the grid (the forms' Enter-moves-focus rule
// leaves grids alone).
class QAbstractItemView;

namespace plexon::ui {

// Watches the grid's key presses for as long as the grid lives.
void enterMovesToNextColumn(QAbstractItemView* grid);

}  // namespace plexon::ui
