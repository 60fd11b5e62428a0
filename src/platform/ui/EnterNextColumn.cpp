/*
 * Installs on a grid an event filter, owned by the grid, that takes Enter and Return pressed
 * without modifiers (keypad allowed). It moves the current cell one column right within its row,
 * wrapping from the last column to the first.
 */
#include "platform/ui/EnterNextColumn.h"

#include <QAbstractItemView>
#include <QKeyEvent>

namespace plexon::ui {

namespace {

class NextColumnOnEnter : public QObject {
public:
    explicit NextColumnOnEnter(QAbstractItemView* grid) : QObject(grid), grid_(grid) {}

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress) return false;
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) return false;
        if ((key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) return false;
        const QAbstractItemModel* model = grid_->model();
        const QModelIndex atual = grid_->currentIndex();
        // With no model, no current cell or no columns, the key is still consumed and nothing
        // moves. The column check also keeps the modulo below from dividing by zero.
        if (!model || !atual.isValid() || model->columnCount() == 0) return true;
        const int coluna = (atual.column() + 1) % model->columnCount();
        grid_->setCurrentIndex(model->index(atual.row(), coluna));
        return true;
    }

private:
    QAbstractItemView* grid_;
};

}  // namespace

void enterMovesToNextColumn(QAbstractItemView* grid)
{
    grid->installEventFilter(new NextColumnOnEnter(grid));
}

}  // namespace plexon::ui
