// The focus a row opened sends to its first box goes where a key typed next is taken: a list combo
// with nothing to choose is passed over for the box after it.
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
    bool takesTyping;  // a key typed into it changes it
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

TEST(FocusFirstBoxTest, AListComboWithNothingToChooseIsPassedOverForTheNextBox)
{
    const ComboCase cases[] = {
        {"an empty list", {}, -1, false, false},
        {"a list of one item shown", {"FILTROS"}, 0, false, false},
        {"a list of one item not shown yet", {"FILTROS"}, -1, false, true},
        {"a list of two", {"CORREIAS", "FILTROS"}, 0, false, true},
        {"an empty editable combo", {}, -1, true, true},
    };
    for (const ComboCase& c : cases) {
        SCOPED_TRACE(c.what);
        Panel panel(c);
        EXPECT_EQ(ui::takesTyping(panel.combo), c.takesTyping);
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

}  // namespace
