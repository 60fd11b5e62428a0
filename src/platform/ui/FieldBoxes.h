#pragma once
// Which box shows which field of a dataset, so that an error about a field's value names the box
// as the user reads it ("Número de cobrança: 99999 não é um número inteiro válido.") and the
// focus goes to it, whichever handler catches the error.
#include <QList>
#include <QString>
#include <utility>

class QLineEdit;
class QWidget;

namespace plexon::db {
class Dataset;
class DbError;
}  // namespace plexon::db

namespace plexon::ui {

// The box shows the field of the dataset; `caption` names it (empty: its label's text).
void showsField(QWidget* box, const db::Dataset* dataset, const QString& field, const QString& caption = {});

// The list shows fields of the dataset in columns, each field with its column's title (in place
// of what it was said to show before): an error about a field that no box shows names it so.
void showsInColumns(QWidget* list, const db::Dataset* dataset, const QList<std::pair<QString, QString>>& fieldTitles);

// The dataset and field a box was last said to show (dataset null: none).
struct ShownField {
    const db::Dataset* dataset = nullptr;
    QString field;
};
ShownField shownField(const QWidget* box);

// The caption of a box as the user reads it: the registered one, else its label's text without
// the accelerator and the closing colon, else its accessible name.
QString captionOf(QWidget* box);

// The box that shows the field an error is about (one on screen first), or null.
QWidget* boxOfError(const db::DbError& error);

// The error with its message naming the box that shows its field (or, with none, the list's column).
db::DbError namingTheBox(const db::DbError& error);

// Shows an error in an error box (OK); one about a field's value names the field's box and puts
// the focus in it afterwards.
void showError(const db::DbError& error);

// The text typed in a box: a masked box (a date, a time) that shows only its separators
// ("  /  /    ") holds none.
QString typedText(const QLineEdit* box);

// Puts a text that the program brings (a setting, a default) into a box: one longer than the box
// holds is not cut but left out, with a message naming the box and where the text comes from
// (`origin`, e.g. "a linha LocalSacramento= do arquivo /x/Brixel.ini"). False when left out.
bool fillBox(QLineEdit* box, const QString& text, const QString& origin);

// Puts the focus in the box, bringing forward the pages of tab widgets that hold it; used after a
// message about the box, so that the user types into it rather than into the button pressed.
void focusBox(QWidget* box);

// Whether the widget, enabled, is a box that takes typing: what is typed goes into it (an edit or
// memo that is not read-only, a spin box, an editable combo), or it waits for a choice a key makes
// (a list combo that shows no item yet and has one to choose). A list combo that shows its choice
// takes none: a letter typed there picks another item instead of going into a box after it.
bool takesTyping(const QWidget* widget);
// Whether the widget, enabled, is a list combo with an item a key can choose (one it does not
// show already: an empty list, or one showing its only item, takes no key).
bool takesChoice(const QWidget* widget);

// Puts the focus in the first box of the page, in Tab order, that takes typing (and is shown):
// the page itself when it is such a box; for a record that has just become editable. A page
// whose boxes are all lists showing a choice has the focus in the first that takes a choice.
// The cursor goes to the end of the box's text, nothing selected: the first key typed adds to
// what the box holds. False when the page holds no such box.
bool focusFirstBox(QWidget* page);
// For a box the focus was put in by a form (which did not choose what to select): the cursor
// waits at the end of what it holds, as after focusFirstBox, so that what is typed next adds to
// it. A box with text selected, or a masked box, is left as it is.
void cursorToEndUnlessSelected(QWidget* box);

}  // namespace plexon::ui
