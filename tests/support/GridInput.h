#pragma once
// A user's hands on a grid view: a cell typed into as the user does (a click on the cell, then
// double-click, F2 or a key typed over it, the text and Enter), and a check box clicked.
#include <QAbstractItemView>
#include <QApplication>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTest>

namespace plexon::test {

enum class OpenCell { DoubleClick, F2, TypeOver };

inline QPoint cellCentre(QAbstractItemView* view, int row, int column)
{
    const QModelIndex index = view->model()->index(row, column);
    view->scrollTo(index);
    return view->visualRect(index).center();
}

// Types `text` into the cell and presses Enter; false when no editor opened.
inline bool typeIntoCell(QAbstractItemView* view, int row, int column, const QString& text,
                         OpenCell how = OpenCell::DoubleClick)
{
    const QPoint centre = cellCentre(view, row, column);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, centre);
    QString rest = text;
    switch (how) {
        case OpenCell::DoubleClick:
            QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, centre);
            break;
        case OpenCell::F2:
            QTest::keyClick(view, Qt::Key_F2);
            break;
        case OpenCell::TypeOver:
            if (rest.isEmpty()) return false;
            QTest::keyClicks(view, rest.left(1));  // opens the editor with this key in it
            rest = rest.mid(1);
            break;
    }
    QLineEdit* editor = nullptr;  // the open one: a closed editor lingers until deleted
    for (QLineEdit* e : view->viewport()->findChildren<QLineEdit*>())
        if (e->isVisible()) editor = e;
    if (!editor) return false;
    if (how != OpenCell::TypeOver) {
        editor->selectAll();  // typed over what the cell showed; nothing typed deletes it
        if (rest.isEmpty()) QTest::keyClick(editor, Qt::Key_Delete);
    }
    QTest::keyClicks(editor, rest);
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return true;
}

// Clicks the check box of a logical cell.
inline void clickCheckBox(QAbstractItemView* view, int row, int column)
{
    const QModelIndex index = view->model()->index(row, column);
    view->scrollTo(index);
    QStyleOptionViewItem option;
    option.initFrom(view->viewport());
    option.rect = view->visualRect(index);
    option.features |= QStyleOptionViewItem::HasCheckIndicator;
    const QRect box = view->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, view);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, box.center());
}

}  // namespace plexon::test
