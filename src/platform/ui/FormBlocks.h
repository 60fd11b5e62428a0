#pragma once
// Building blocks the forms share: named buttons and labels, a right-aligned button row,
// labelled field grids and the list of a search dialog.
#include "platform/ui/DatasetModel.h"

#include <QString>
#include <initializer_list>

class QAbstractButton;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QTableView;
class QTableWidget;
class QWidget;

namespace plexon::db {
class Query;
}

namespace plexon::ui {

// A push button with its component name.
QPushButton* namedButton(QWidget* parent, const QString& objectName, const QString& text);

// A control that the form hides and shows as the current row changes keeps its place in its
// layout while hidden (or gives it up again, `keep` false), so the controls beside it never
// slide into it under the user's pointer.
void keepPlaceWhenHidden(QWidget* control, bool keep = true);

// A box that shows digits, signs, separators and blanks only is laid out without text shaping:
// the same glyphs at the same places (figures carry no ligatures or kerning in a user
// interface font), in a fraction of the time a shaped text takes at each change of its text.
void showsDigitsOnly(QWidget* box);

// A row of buttons kept to the right, as the OK/Cancel line of a form.
QHBoxLayout* buttonRow(std::initializer_list<QAbstractButton*> buttons);

// A grid edited in memory, with its component name and column titles, each column at least as
// wide as its title; `stretchColumn` (none when negative) takes the width left.
QTableWidget* editGrid(QWidget* parent, const QString& objectName, const QStringList& titles, int stretchColumn);

// A label with its component name (empty: none) that hands the focus to `field`.
QLabel* fieldLabel(QWidget* parent, const QString& objectName, const QString& text, QWidget* field);

// Labelled fields, one row each: the label in the first column, its field in the second.
struct LabelledField {
    QLabel* label;
    QWidget* field;
};
QGridLayout* labelledGrid(std::initializer_list<LabelledField> rows);

// The list of a search dialog: the query "qrPesq" on `database` and the grid "DBGrid1" that
// shows it with the given columns.
struct SearchList {
    db::Query* query;
    DatasetModel* model;
    QTableView* grid;
};
SearchList searchList(QWidget* dialog, const QString& database, QList<GridColumn> columns);

}  // namespace plexon::ui
