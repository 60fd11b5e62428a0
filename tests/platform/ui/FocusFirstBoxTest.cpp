// The focus a row opened sends to its first box goes where what is typed next is taken as typed: a
// list combo with nothing to choose, or showing its choice already (a row altered), is passed over
// for the box after it; one with nothing chosen yet waits for its choice; a page of lists only has
// it in its first list a key can change.
#include "platform/ui/FieldBoxes.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QTest>

using namespace plexon;

namespace {

struct ComboCase {
    const char* what;
    QStringList items;
    int current;       // the item shown (-1: none)
    bool editable;
    bool takesTyping;  // what is typed goes into it, or makes the choice it waits for
    bool takesChoice;  // a key chooses another item in it
};

// A panel as a detail's: a combo (a lookup), then a code box.
struct Panel {
    QWidget window;
    QComboBox* combo = new QComboBox;
    QLineEdit* code = new QLineEdit;

    explicit Panel(const ComboCase& c)
    {
        combo->setEditable(c.editable);
        combo->addItems(c.items);
        combo->setCurrentIndex(c.current);
        auto* layout = new QHBoxLayout(&window);
        layout->addWidget(combo);
        layout->addWidget(code);
        window.show();
        QApplication::setActiveWindow(&window);
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    }
};

TEST(FocusFirstBoxTest, AListComboWithNothingToChooseOrShowingItsChoiceIsPassedOverForTheNextBox)
{
    const ComboCase cases[] = {
        {"an empty list", {}, -1, false, false, false},
        {"a list of one item shown", {"FILTROS"}, 0, false, false, false},
        {"a list of one item not shown yet", {"FILTROS"}, -1, false, true, true},
        {"a list of two showing its choice", {"CORREIAS", "FILTROS"}, 0, false, false, true},
        {"a list of two with nothing chosen", {"CORREIAS", "FILTROS"}, -1, false, true, true},
        {"an empty editable combo", {}, -1, true, true, false},
    };
    for (const ComboCase& c : cases) {
        SCOPED_TRACE(c.what);
        Panel panel(c);
        EXPECT_EQ(ui::takesTyping(panel.combo), c.takesTyping);
        EXPECT_EQ(ui::takesChoice(panel.combo), c.takesChoice);
        ASSERT_TRUE(ui::focusFirstBox(&panel.window));
        QWidget* focus = QApplication::focusWidget();
        EXPECT_EQ(focus, c.takesTyping ? static_cast<QWidget*>(panel.combo) : panel.code);
        // What the user types next is taken where the focus is.
        const int shown = panel.combo->currentIndex();
        QTest::keyClick(focus, Qt::Key_Down);
        QTest::keyClicks(focus, "7");
        if (focus == panel.code)
            EXPECT_EQ(panel.code->text(), "7");
        else
            EXPECT_TRUE(panel.combo->currentIndex() != shown || panel.combo->currentText().endsWith('7'));
    }
}

// A page whose boxes are lists that show their choice: the focus goes to the first a key can
// change, not to nothing.
TEST(FocusFirstBoxTest, APageOfListsShowingTheirChoiceHasTheFocusInTheFirstThatAKeyChanges)
{
    QWidget window;
    auto* shown = new QComboBox;  // its one item shown: nothing to choose
    auto* kinds = new QComboBox;
    shown->addItem("CLIENTE");
    kinds->addItems({"CLIENTE", "CONTADOR"});
    for (QComboBox* c : {shown, kinds}) c->setCurrentIndex(0);
    auto* layout = new QHBoxLayout(&window);
    layout->addWidget(shown);
    layout->addWidget(kinds);
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    ASSERT_TRUE(ui::focusFirstBox(&window));
    EXPECT_EQ(QApplication::focusWidget(), kinds);
    QTest::keyClick(kinds, Qt::Key_Down);
    EXPECT_EQ(kinds->currentText(), "CONTADOR");
    kinds->setEnabled(false);
    EXPECT_FALSE(ui::focusFirstBox(&window)) << "nothing on the page takes a key";
}

}  // namespace
