#pragma once
// What a keystroke in a register's search box costs the widgets alone, with no database behind
// them: the box takes the text with its handler silenced, and a second view over the list's model,
// laid over the list's grid, makes the reached row current and scrolls to it through the grid's
// own routine. The table under the list does not move, so nothing is read. Timed against the
// plain seek, it shows how much of the goal's budget the widgets use before the register works.
#include <QList>
#include <QString>
#include <memory>
#include <vector>

class QLineEdit;
class QTableView;

namespace plexon::bench {

class WidgetFloor {
public:
    WidgetFloor(QLineEdit* box, QTableView* grid);
    ~WidgetFloor();

    // Types the texts in turn, the row each one reached in the register made current.
    void type(const QStringList& texts, const std::vector<int>& rows);

private:
    QLineEdit* box_;
    std::unique_ptr<QTableView> view_;
};

}  // namespace plexon::bench
