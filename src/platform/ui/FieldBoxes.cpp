/*
 * Keeps two process-wide registries, one of boxes bound to a dataset field and one of list columns
 * bound to a field. It uses them to turn a database error about a field into a message that names
 * what the user sees, then moves the focus to that box. showsField and showsInColumns fill the
 * registries. boxOfError and columnOfError search them newest first and prefer a widget whose
 * window is visible; namingTheBox and showError build on those. The other helpers decide which
 * widget takes typing and where the cursor waits once it has the focus.
 */
#include "platform/ui/FieldBoxes.h"

#include "platform/db/Dataset.h"
#include "platform/db/Errors.h"
#include "platform/db/Table.h"
#include "platform/ui/Dialogs.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QList>
#include <QPlainTextEdit>
#include <QPointer>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTextCursor>
#include <QTextEdit>
#include <algorithm>

namespace plexon::ui {

namespace {

// One binding. The box is held by QPointer, so a destroyed box reads null and is pruned on a later
// showsField.
struct FieldBox {
    QPointer<QWidget> box;
    const db::Dataset* dataset;
    QString field;
    QString caption;
};

// Bindings are only appended, so a later entry is always newer than an earlier one.
QList<FieldBox>& fieldBoxes()
{
    static QList<FieldBox> boxes;
    return boxes;
}

const char* const kCaptionProperty = "plexonCaption";

// Unlike FieldBox, the dataset is held by QPointer too, since a column match reads its table
// definition.
struct FieldColumn {
    QPointer<QWidget> list;
    QPointer<const db::Dataset> dataset;
    QString field;
    QString title;
};

QList<FieldColumn>& fieldColumns()
{
    static QList<FieldColumn> columns;
    return columns;
}

// The list and column title that show the field of the table an error is about (one on screen
// first), where no box shows it.
const FieldColumn* columnOfError(const db::DbError& error)
{
    if (error.field().isEmpty()) return nullptr;
    const FieldColumn* hidden = nullptr;
    const QList<FieldColumn>& columns = fieldColumns();
    // Newest first. A match counts only for a db::Table dataset whose table name and field both
    // equal the error's, ignoring case. A match in a hidden window is kept as a fallback while the
    // search goes on for a visible one.
    for (auto c = columns.crbegin(); c != columns.crend(); ++c) {
        const auto* table = qobject_cast<const db::Table*>(c->dataset.data());
        if (!c->list || !table || table->definition().name.compare(error.table(), Qt::CaseInsensitive) != 0 ||
            c->field.compare(error.field(), Qt::CaseInsensitive) != 0)
            continue;
        if (c->list->window()->isVisible()) return &*c;
        if (!hidden) hidden = &*c;
    }
    return hidden;
}

}  // namespace

void showsInColumns(QWidget* list, const db::Dataset* dataset, const QList<std::pair<QString, QString>>& fieldTitles)
{
    QList<FieldColumn>& columns = fieldColumns();
    // Drops the entries of destroyed lists and every earlier entry for this list, so a list
    // registered again shows only its new columns.
    columns.removeIf([list](const FieldColumn& c) { return !c.list || c.list == list; });
    for (const auto& [field, title] : fieldTitles) columns.append({list, dataset, field, title});
}

void showsField(QWidget* box, const db::Dataset* dataset, const QString& field, const QString& caption)
{
    QList<FieldBox>& boxes = fieldBoxes();
    // Only dead boxes are pruned. A live box bound again keeps its old entry as well, and
    // shownField reads the newest.
    boxes.removeIf([](const FieldBox& b) { return !b.box; });
    boxes.append({box, dataset, field, caption});
    // captionOf reads this property before any label.
    if (!caption.isEmpty()) box->setProperty(kCaptionProperty, caption);
}

ShownField shownField(const QWidget* box)
{
    const QList<FieldBox>& boxes = fieldBoxes();
    for (auto b = boxes.crbegin(); b != boxes.crend(); ++b)
        if (b->box == box) return {b->dataset, b->field};
    return {};
}

QString captionOf(QWidget* box)
{
    // Example: with no property, a buddy label "&Número:" gives "Número", since every trailing
    // colon is stripped. Without a usable label, the accessible name is used, then the fixed text.
    if (const QString own = box->property(kCaptionProperty).toString(); !own.isEmpty()) return own;
    for (QLabel* l : box->window()->findChildren<QLabel*>())
        if (l->buddy() == box) {
            QString t = l->text().remove(QLatin1Char('&')).trimmed();
            while (t.endsWith(QLatin1Char(':'))) t = t.chopped(1).trimmed();
            if (!t.isEmpty()) return t;
        }
    if (!box->accessibleName().isEmpty()) return box->accessibleName();
    return QStringLiteral("Campo");
}

QWidget* boxOfError(const db::DbError& error)
{
    if (error.field().isEmpty()) return nullptr;
    QWidget* hidden = nullptr;
    // The latest binding first: the form opened last is the one the user works in.
    const QList<FieldBox>& boxes = fieldBoxes();
    for (auto b = boxes.crbegin(); b != boxes.crend(); ++b) {
        // A box matches on the field name alone, ignoring case; the dataset is not compared.
        if (!b->box || b->field.compare(error.field(), Qt::CaseInsensitive) != 0) continue;
        if (b->box->window()->isVisible()) return b->box;
        if (!hidden) hidden = b->box;
    }
    return hidden;
}

db::DbError namingTheBox(const db::DbError& error)
{
    // A box's caption takes precedence over a column title. With neither, the error comes back
    // unchanged.
    if (QWidget* box = boxOfError(error)) return error.withCaption(captionOf(box));
    const FieldColumn* column = columnOfError(error);
    return column ? error.withCaption(column->title) : error;
}

void showError(const db::DbError& error)
{
    // Looked up before the message is shown and held by QPointer, so the focus is only moved if
    // the box still exists after the message box closes.
    QPointer<QWidget> box = boxOfError(error);
    ui::error(namingTheBox(error).message());
    if (box) focusBox(box);
}

bool fillBox(QLineEdit* box, const QString& text, const QString& origin)
{
    // Example: a 40-character text for a box whose maximum is 30 is left out, and the message
    // reports 40 and 30. The origin is capitalised to open the sentence and used as given at its
    // end.
    if (text.size() > box->maxLength()) {
        QString inicio = origin;
        if (!inicio.isEmpty()) inicio[0] = inicio[0].toUpper();
        ui::message(QStringLiteral("%1 tem %2 caracteres, e a caixa %3 cabe %4: o texto não foi posto nela. Encurte "
                                   "%5.")
                        .arg(inicio)
                        .arg(text.size())
                        .arg(captionOf(box))
                        .arg(box->maxLength())
                        .arg(origin));
        return false;
    }
    box->setText(text);
    return true;
}

QString typedText(const QLineEdit* box)
{
    const QString t = box->text();
    // A masked box always holds its separators, so its text counts only if some character is a
    // letter or a digit. "  /  /    " gives an empty string.
    if (box->inputMask().isEmpty()) return t;
    return std::any_of(t.cbegin(), t.cend(), [](QChar c) { return c.isLetterOrNumber(); }) ? t : QString();
}

void focusBox(QWidget* box)
{
    if (!box) return;
    // Pages of the tab widgets that hold the box come forward, outermost first.
    QList<QPair<QTabWidget*, QWidget*>> pages;
    // A widget whose parent is a QStackedWidget inside a QTabWidget is a tab page. Prepending
    // makes the outermost first, since an inner page shows only once its outer page is current.
    for (QWidget* w = box; w && !w->isWindow(); w = w->parentWidget())
        if (auto* stack = qobject_cast<QStackedWidget*>(w->parentWidget()))
            if (auto* tabs = qobject_cast<QTabWidget*>(stack->parentWidget())) pages.prepend({tabs, w});
    for (const auto& [tabs, page] : pages)
        if (tabs->isTabEnabled(tabs->indexOf(page)) && tabs->isTabVisible(tabs->indexOf(page)))
            tabs->setCurrentWidget(page);
    // A disabled box still has its pages brought forward but gets no focus.
    if (box->isEnabled()) box->setFocus(Qt::OtherFocusReason);
}

bool takesTyping(const QWidget* w)
{
    if (!w || !w->isEnabled()) return false;
    const auto* e = qobject_cast<const QLineEdit*>(w);
    const auto* p = qobject_cast<const QPlainTextEdit*>(w);
    const auto* t = qobject_cast<const QTextEdit*>(w);
    const auto* s = qobject_cast<const QAbstractSpinBox*>(w);
    if (const auto* c = qobject_cast<const QComboBox*>(w))
        return c->isEditable() || (c->currentIndex() < 0 && c->count() > 0);
    return (e && !e->isReadOnly()) || (p && !p->isReadOnly()) || (t && !t->isReadOnly()) || (s && !s->isReadOnly());
}

bool takesChoice(const QWidget* w)
{
    const auto* c = qobject_cast<const QComboBox*>(w);
    // Example: with an item shown, at least 2 items are needed, so there is another to pick; with
    // none shown, 1 is enough.
    return c && c->isEnabled() && !c->isEditable() && c->count() > (c->currentIndex() >= 0 ? 1 : 0);
}

bool focusFirstBox(QWidget* page)
{
    if (!page) return false;
    // The page itself when it is a box, else its boxes in Tab order.
    const auto first = [page](bool (*takes)(const QWidget*)) -> QWidget* {
        QWidget* w = page;
        while (!((w == page || (page->isAncestorOf(w) && w->isVisibleTo(page))) && (w->focusPolicy() & Qt::TabFocus) &&
                 takes(w))) {
            w = w->nextInFocusChain();
            if (!w || w == page) return nullptr;
        }
        return w;
    };
    // A box that takes typing wins over a list combo waiting for a choice anywhere on the page.
    QWidget* w = first(&takesTyping);
    if (!w) w = first(&takesChoice);
    if (!w) return false;
    // Not as a Tab would (which selects the whole text, so the first key replaces it): the
    // cursor waits at the end of what the box holds.
    w->setFocus(Qt::OtherFocusReason);
    // A line edit always goes to its end here, masked or with a selection, unlike in
    // cursorToEndUnlessSelected.
    if (auto* linha = qobject_cast<QLineEdit*>(w)) {
        linha->deselect();
        linha->end(false);
    } else {
        cursorToEndUnlessSelected(w);
    }
    return true;
}

void cursorToEndUnlessSelected(QWidget* box)
{
    if (auto* linha = qobject_cast<QLineEdit*>(box)) {
        // A masked box (a date) takes what is typed over its places from where the form left
        // the cursor: at its end a full mask would take no key.
        if (!linha->hasSelectedText() && linha->inputMask().isEmpty()) linha->end(false);
    } else if (auto* memo = qobject_cast<QPlainTextEdit*>(box)) {
        // Each multi-line kind keeps its selection if it has one, otherwise its cursor goes to the
        // end.
        if (!memo->textCursor().hasSelection()) memo->moveCursor(QTextCursor::End);
    } else if (auto* texto = qobject_cast<QTextEdit*>(box)) {
        if (!texto->textCursor().hasSelection()) texto->moveCursor(QTextCursor::End);
    }
}

}  // namespace plexon::ui
