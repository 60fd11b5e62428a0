/*
 * Tests EnterMovesFocus, which makes Return and keypad Enter in a single-line field move the focus
 * to the next control and consumes the key, so returnPressed never fires. A Form builds a window
 * whose controls follow each other in focus order, and enterOn focuses one, sends the key and
 * reports where the focus lands. Multi-line text, grids and buttons keep their own handling of
 * Enter, and a page given swallowEnterOn does nothing on Enter. Only the window install was called
 * on is affected, also after that window is gone.
 */
#include "platform/ui/EnterMovesFocus.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTest>
#include <QTextEdit>
#include <QVBoxLayout>

using plexon::ui::EnterMovesFocus;

namespace {

// A form as the registers have: fields, a memo, a grid and a button, in tab order.
struct Form {
    // The window must come first: members are initialized in declaration order, and add parents
    // each control to it.
    QWidget window;
    // The controls are created in this order, which makes the focus order the tests expect: edit2
    // after edit1, memo after edit2, grid after edit3.
    QLineEdit* edit1 = add<QLineEdit>("Edit1");
    QLineEdit* edit2 = add<QLineEdit>("Edit2");
    QTextEdit* memo = add<QTextEdit>("Memo");
    QLineEdit* edit3 = add<QLineEdit>("Edit3");
    QTableWidget* grid = add<QTableWidget>("Grade");
    QPushButton* button = add<QPushButton>("BotaoGravar");
    QLineEdit* edit4 = add<QLineEdit>("Edit4");

    Form()
    {
        // The grid needs cells so that setCurrentCell gives it a current cell.
        grid->setRowCount(2);
        grid->setColumnCount(2);
        window.show();
        // The focus only counts in an active window, so the constructor waits for activation
        // before any test sends keys.
        QApplication::setActiveWindow(&window);
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    template <class W>
    W* add(const char* name)
    {
        // The first call creates the layout, which attaches itself to the window; later calls
        // reuse it.
        if (!window.layout()) new QVBoxLayout(&window);
        auto* w = new W(&window);
        w->setObjectName(name);
        window.layout()->addWidget(w);
        return w;
    }

    // Enter on the given control; returns the control that has the focus afterwards.
    QWidget* enterOn(QWidget* w, Qt::Key key = Qt::Key_Return)
    {
        w->setFocus();
        QTest::keyClick(w, key);
        return QApplication::focusWidget();
    }
};

TEST(EnterMovesFocus, EnterMovesToTheNextControlAndIsSwallowed)
{
    Form form;
    EnterMovesFocus::install(&form.window);
    QSignalSpy returnPressed(form.edit1, &QLineEdit::returnPressed);

    EXPECT_EQ(form.enterOn(form.edit1), form.edit2);
    // A multi-line box can still receive the focus from the field before it.
    EXPECT_EQ(form.enterOn(form.edit2, Qt::Key_Enter), form.memo);  // keypad Enter too
    EXPECT_EQ(form.enterOn(form.edit3), form.grid);
    // Enter never reached edit1 as a key, so its returnPressed signal did not fire.
    EXPECT_EQ(returnPressed.count(), 0);
}

TEST(EnterMovesFocus, MultiLineTextKeepsEnterAsALineBreak)
{
    Form form;
    EnterMovesFocus::install(&form.window);
    form.memo->setFocus();
    QTest::keyClicks(form.memo, "linha1");
    // Inside the memo, Return inserts a line break instead of moving on.
    QTest::keyClick(form.memo, Qt::Key_Return);
    QTest::keyClicks(form.memo, "linha2");
    EXPECT_EQ(QApplication::focusWidget(), form.memo);
    EXPECT_EQ(form.memo->toPlainText(), "linha1\nlinha2");
}

TEST(EnterMovesFocus, GridsKeepEnter)
{
    Form form;
    EnterMovesFocus::install(&form.window);
    form.grid->setCurrentCell(0, 0);
    // With a current cell, Enter stays with the grid.
    EXPECT_EQ(form.enterOn(form.grid), form.grid);
}

TEST(EnterMovesFocus, EnterPressesAFocusedButton)
{
    Form form;
    EnterMovesFocus::install(&form.window);
    QSignalSpy clicked(form.button, &QPushButton::clicked);
    // A focused button is clicked once and keeps the focus.
    EXPECT_EQ(form.enterOn(form.button), form.button);
    EXPECT_EQ(clicked.count(), 1);
}

TEST(EnterMovesFocus, APageThatSwallowsEnterKeepsTheFocusAndPressesNothing)
{
    Form form;
    auto* page = new QWidget(&form.window);
    form.window.layout()->addWidget(page);
    auto* layout = new QVBoxLayout(page);
    auto* search = new QLineEdit(page);
    auto* gravar = new QPushButton(QStringLiteral("Gravar"), page);
    auto* grid = new QTableWidget(2, 2, page);
    for (QWidget* w : {static_cast<QWidget*>(search), static_cast<QWidget*>(gravar), static_cast<QWidget*>(grid)})
        layout->addWidget(w);
    // The page is added after edit4, and its Enter rule is set before install.
    plexon::ui::swallowEnterOn(page);
    EnterMovesFocus::install(&form.window);
    QSignalSpy clicked(gravar, &QPushButton::clicked);
    QSignalSpy returnPressed(search, &QLineEdit::returnPressed);

    // Inside the page Enter is dropped everywhere: the search field keeps the focus and signals
    // nothing, and gravar is not clicked.
    EXPECT_EQ(form.enterOn(search), search);
    EXPECT_EQ(form.enterOn(gravar), gravar);
    EXPECT_EQ(clicked.count(), 0);
    EXPECT_EQ(returnPressed.count(), 0);
    grid->setCurrentCell(0, 0);
    EXPECT_EQ(form.enterOn(grid), grid);
    // Outside the page the form's rule holds.
    EXPECT_EQ(form.enterOn(form.edit1), form.edit2);
}

TEST(EnterMovesFocus, OnlyTheFormItWasInstalledOnIsAffected)
{
    Form other;
    QSignalSpy returnPressed(other.edit1, &QLineEdit::returnPressed);
    {
        // This window is never shown, and install on it must leave the other form alone, so Enter
        // reaches edit1 as an ordinary key.
        QWidget installed;
        EnterMovesFocus::install(&installed);
        EXPECT_EQ(other.enterOn(other.edit1), other.edit1);
    }
    EXPECT_EQ(other.enterOn(other.edit1), other.edit1);  // and none after that form is gone
    // Two emissions, one for each Enter, show that both keys reached the field.
    EXPECT_EQ(returnPressed.count(), 2);
}

}  // namespace
