// The pop-up windows' base: Esc, the close box and a "Fechar" with a row being typed ask first,
// in the editors' words; "Não" keeps the window and the row as typed (which "Gravar" then
// stores), "Sim" gives the row up and closes; a row that is always open asks only once something
// was typed in it. A button that opens a row leaves the focus in its first box that takes
// typing. Driven by keys and clicks, the rows read back from the table.
#include "foundation/RowEditDialog.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/os/QtPrint.h"  // readable texts in failures
#include "platform/ui/Dialogs.h"
#include "support/RecordedDialogs.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <functional>
#include <memory>

namespace plexon::test {
namespace {

using foundation::RowEditDialog;

// The lines of a window, kept row by row: "Incluir" and "Alterar" open a line in the panel
// (the handlers leave the focus on the button pressed), "Gravar" and "Cancelar" end it. A new
// line's number is given, and shown read-only.
class LinesWindow : public RowEditDialog {
public:
    explicit LinesWindow(const QString& folder) : lines(folder, "Linha")
    {
        auto* layout = new QVBoxLayout(this);
        const auto button = [&](QWidget* parent, const char* id, const char* caption, std::function<void()> handler) {
            QPushButton* b = foundation::guardedButton(parent, id, caption, std::move(handler));
            b->setAutoDefault(false);
            layout->addWidget(b);
            return b;
        };
        include = button(this, "include", "Incluir", [this] {
            lines.insert();
            lines.setValue("Numero", 2);
            fields.load();
            panel->setEnabled(true);
        });
        alter = button(this, "alter", "Alterar", [this] {
            lines.edit();
            fields.load();
            panel->setEnabled(true);
        });
        closeButton = button(this, "close", "Fechar", [this] { QDialog::close(); });
        panel = new QWidget(this);
        layout->addWidget(panel);
        auto* panelLayout = new QVBoxLayout(panel);
        number = new QLineEdit(panel);
        text = new QLineEdit(panel);
        fields.bind(number, &lines, "Numero");
        fields.bind(text, &lines, "Texto");
        fields.keepReadOnly(number);
        save = foundation::guardedButton(panel, "save", "Gravar", [this] {
            fields.store();
            lines.post();
            panel->setEnabled(false);
        });
        cancel = foundation::guardedButton(panel, "cancel", "Cancelar", [this] { cancelLine(); });
        for (QWidget* w : QList<QWidget*>{number, text, save, cancel}) panelLayout->addWidget(w);
        panel->setEnabled(false);
        addRowEdit({"Linha",
                    text,
                    [this] { return lines.state() != db::DatasetState::Browse; },
                    [this] { cancelLine(); },
                    {panel},
                    [this] { return lines.state() == db::DatasetState::Insert; }});
        lines.open();
    }
    void cancelLine()
    {
        lines.cancel();
        ++cancels;
        panel->setEnabled(false);
    }

    db::Table lines;
    foundation::FieldBindings fields;
    QWidget* panel;
    QLineEdit *number, *text;
    QPushButton *include, *alter, *closeButton, *save, *cancel;
    int cancels = 0;
};

// A window whose one row is always open, as a garment sheet: nothing typed, nothing to ask.
class SheetWindow : public RowEditDialog {
public:
    explicit SheetWindow(const QString& folder) : lines(folder, "Linha")
    {
        text = new QLineEdit(this);
        (new QVBoxLayout(this))->addWidget(text);
        fields.bind(text, &lines, "Texto");
        addRowEdit({"Linha",
                    text,
                    [this] { return lines.state() != db::DatasetState::Browse; },
                    [this] { lines.cancel(); },
                    {this},
                    {},
                    [this] { return fields.differs(); }});
        lines.open();
        lines.edit();
        fields.load();
    }
    db::Table lines;
    foundation::FieldBindings fields;
    QLineEdit* text;
};

class RowEditDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ui::DialogHandler h;
        h.message = [this](const ui::MessageRequest& r) {
            questions << r.text;
            return answer;
        };
        ui::setDialogHandler(h);
        db::Database& database = db::Database::at(dir.path());
        database.ensureTable(db::TableDef("Linha").longInt("Numero").text("Texto", 20).key({"Numero"}));
        database.exec("INSERT INTO Linha (Numero, Texto) VALUES (1, 'ANA')");
    }
    void TearDown() override
    {
        ui::setDialogHandler({});
        db::Database::closeAll();
    }
    QStringList rows() const
    {
        QStringList out;
        db::Query q(dir.path(), "SELECT Numero, Texto FROM Linha ORDER BY Numero");
        q.open();
        for (q.first(); !q.eof(); q.next()) out << q.field(0).asString() + "|" + q.field(1).asString();
        return out;
    }
    static void show(QDialog& window)
    {
        window.show();
        QApplication::setActiveWindow(&window);
    }
    static void typeWhereTheFocusIs(const QString& text)
    {
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        QTest::keyClicks(focus, text);
    }

    TempDir dir;
    QStringList questions;
    ui::Button answer = ui::No;
};

// The ways a window is closed that are no "Gravar".
struct Gesture {
    const char* name;
    std::function<void(LinesWindow&)> close;
};

const Gesture kGestures[] = {
    {"Esc", [](LinesWindow&) { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape); }},
    {"close box", [](LinesWindow& w) { w.QWidget::close(); }},
    {"Fechar", [](LinesWindow& w) { w.closeButton->click(); }},
};

TEST_F(RowEditDialogTest, ClosingOverARowBeingTypedAsksAndNoKeepsItAsTyped)
{
    const QString including = "Cancelar a inclusão em andamento e fechar a janela?";
    const QString altering = "Cancelar a alteração em andamento e fechar a janela?";
    for (const Gesture& g : kGestures) {
        SCOPED_TRACE(g.name);
        db::Database::at(dir.path()).exec("DELETE FROM Linha WHERE Numero <> 1");
        db::Database::at(dir.path()).exec("UPDATE Linha SET Texto = 'ANA'");
        LinesWindow window(dir.path());
        show(window);
        // A line opened by the button, typed where the focus lands, and the window closed: what
        // was asked, answered so.
        const auto closeOver = [&](QPushButton* opens, const char* typed, ui::Button reply) {
            QTest::mouseClick(opens, Qt::LeftButton);
            typeWhereTheFocusIs(typed);
            questions.clear();
            answer = reply;
            g.close(window);
            return questions;
        };
        // A new line: "Não" keeps it as typed, and its "Gravar" stores it.
        EXPECT_EQ(closeOver(window.include, "BIA", ui::No), QStringList{including});
        ASSERT_TRUE(window.isVisible());
        EXPECT_EQ(window.text->text(), "BIA");
        QTest::mouseClick(window.save, Qt::LeftButton);
        EXPECT_EQ(rows(), (QStringList{"1|ANA", "2|BIA"}));

        // An altered line: "Sim" gives it up through its "Cancelar" and closes.
        window.lines.first();
        EXPECT_EQ(closeOver(window.alter, " MARIA", ui::Yes), QStringList{altering});
        EXPECT_FALSE(window.isVisible());
        EXPECT_EQ(window.cancels, 1);
        EXPECT_EQ(window.lines.state(), db::DatasetState::Browse);
        EXPECT_EQ(rows(), (QStringList{"1|ANA", "2|BIA"}));

        // Nothing open: the window closes without a question.
        show(window);
        questions.clear();
        g.close(window);
        EXPECT_TRUE(questions.isEmpty());
        EXPECT_FALSE(window.isVisible());
    }
}

// A user who presses Esc over a line being typed, and then Enter (or Esc again) on the box that
// asks, as on any box, keeps the line as typed: the program's real box answers "Não" to Enter
// there. "Gravar" then stores what was typed.
TEST_F(RowEditDialogTest, EscThenEnterOnTheQuestionKeepsTheRowAsTyped)
{
    struct Case {
        const char* what;
        QPushButton* LinesWindow::*opens;
        const char* typed;
        Qt::Key answer;
        const char* question;
        QStringList stored;
    };
    const Case cases[] = {
        {"a new line, Enter",
         &LinesWindow::include,
         "BIA",
         Qt::Key_Return,
         "Cancelar a inclusão em andamento e fechar a janela?",
         {"1|ANA", "2|BIA"}},
        {"an altered line, Enter",
         &LinesWindow::alter,
         " MARIA",
         Qt::Key_Return,
         "Cancelar a alteração em andamento e fechar a janela?",
         {"1|ANA MARIA", "2|BIA"}},
        {"an altered line, Esc",
         &LinesWindow::alter,
         " LIMA",
         Qt::Key_Escape,
         "Cancelar a alteração em andamento e fechar a janela?",
         {"1|ANA MARIA LIMA", "2|BIA"}},
    };
    LinesWindow window(dir.path());
    show(window);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        window.lines.first();
        QTest::mouseClick(window.*c.opens, Qt::LeftButton);
        typeWhereTheFocusIs(c.typed);
        QWidget* typedIn = QApplication::focusWidget();
        const QString typed = window.text->text();
        const QStringList asked =
            pressingOnRealBoxes(c.answer, [&] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape); });
        EXPECT_EQ(asked, QStringList{c.question});
        ASSERT_TRUE(window.isVisible());
        EXPECT_NE(window.lines.state(), db::DatasetState::Browse) << "the line still being typed";
        EXPECT_EQ(window.text->text(), typed);
        EXPECT_EQ(window.cancels, 0);
        QApplication::setActiveWindow(&window);
        EXPECT_EQ(QApplication::focusWidget(), typedIn);
        QTest::mouseClick(window.save, Qt::LeftButton);
        EXPECT_EQ(rows(), c.stored);
    }
    EXPECT_TRUE(questions.isEmpty()) << "every question went to the real box";
}

// After "Incluir" and "Alterar" the focus is in the line's first box that takes typing, past its
// read-only number.
TEST_F(RowEditDialogTest, AButtonThatOpensARowLeavesTheFocusInItsFirstBoxThatTakesTyping)
{
    LinesWindow window(dir.path());
    show(window);
    QTest::mouseClick(window.include, Qt::LeftButton);
    EXPECT_EQ(QApplication::focusWidget(), window.text);
    typeWhereTheFocusIs("BIA");
    QTest::mouseClick(window.save, Qt::LeftButton);
    window.lines.first();
    QTest::mouseClick(window.alter, Qt::LeftButton);
    EXPECT_EQ(QApplication::focusWidget(), window.text);
    typeWhereTheFocusIs("!");
    QTest::mouseClick(window.save, Qt::LeftButton);
    EXPECT_EQ(rows(), (QStringList{"1|ANA!", "2|BIA"}));
    EXPECT_TRUE(questions.isEmpty());
}

// A row that is always open asks only once something was typed in it; closed untouched, it is
// given up all the same.
TEST_F(RowEditDialogTest, ARowAlwaysOpenAsksOnlyWhenSomethingWasTyped)
{
    {
        SheetWindow window(dir.path());
        show(window);
        window.text->setFocus();
        QTest::keyClick(window.text, Qt::Key_Escape);
        EXPECT_TRUE(questions.isEmpty());
        EXPECT_FALSE(window.isVisible());
        EXPECT_EQ(window.lines.state(), db::DatasetState::Browse);
    }
    SheetWindow window(dir.path());
    show(window);
    window.text->setFocus();
    QTest::keyClicks(window.text, " MARIA");
    answer = ui::No;
    QTest::keyClick(window.text, Qt::Key_Escape);
    EXPECT_EQ(questions, QStringList{"Cancelar a alteração em andamento e fechar a janela?"});
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.lines.state(), db::DatasetState::Edit);
    EXPECT_EQ(rows(), QStringList{"1|ANA"});
}

}  // namespace
}  // namespace plexon::test
