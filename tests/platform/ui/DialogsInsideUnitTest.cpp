// Nothing is asked or told while a unit of work is open: a message box, an input box or a modal
// window (a dialog, or a form run modal in a loop of its own) asked for inside one is reported, naming it and where the unit began (the tests fail on
// it; the program logs it and still shows it). Once the unit ended, by commit or rollback, the
// dialog is shown as any other.
#include "platform/db/Database.h"
#include "platform/db/WriteTransaction.h"
#include "platform/ui/Dialogs.h"
#include "support/LogLines.h"
#include "support/RecordedDialogs.h"
#include "support/TempDir.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <QDialog>
#include <QTimer>
#include <QWidget>
#include <functional>

namespace plexon::test {
namespace {

class DialogsInsideUnitTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The suite's own report fails the test (the first case shows it); the others keep what
        // is reported to read it.
        suiteReport = ui::setUnitOpenReport([this](const QString& fault) { faults << fault; });
    }
    void TearDown() override
    {
        ui::setUnitOpenReport(suiteReport);
        db::Database::closeAll();
    }
    // Where a unit begun on `line` of this file is said to begin.
    static QString begunAt(int line)
    {
        return QStringLiteral("begun at tests/platform/ui/DialogsInsideUnitTest.cpp:%1 (").arg(line);
    }

    TempDir dir;
    TempDir otherCompany;
    RecordedDialogs dialogos;
    QStringList faults;
    ui::UnitOpenReport suiteReport;
};

// Every kind of dialog the seam shows, by what a report names of it.
const struct {
    const char* named;
    std::function<void()> show;
} kDialogs[] = {
    {"message box \"Codigo ja existe\"", [] { ui::information(QStringLiteral("Codigo ja existe")); }},
    {"message box \"Confirma a exclusão?\"", [] { ui::confirm(QStringLiteral("Confirma a exclusão?")); }},
    {"input box \"Incluir Novo/Codigo\"",
     [] { ui::inputBox(QStringLiteral("Incluir Novo"), QStringLiteral("Codigo")); }},
    {"modal window QDialog \"Limites\"",
     [] {
         QDialog janela;
         janela.setWindowTitle(QStringLiteral("Limites"));
         ui::execModal(janela);
     }},
    // A form that is not a dialog, run modal through a loop of its own (a register opened from an
    // editor), here closed by the user at once.
    {"modal window QWidget \"Marcas\"",
     [] {
         auto* janela = new QWidget;
         janela->setWindowTitle(QStringLiteral("Marcas"));
         janela->setAttribute(Qt::WA_DeleteOnClose);
         QTimer::singleShot(0, janela, &QWidget::close);
         ui::execModalWindow(janela);
     }},
};

TEST_F(DialogsInsideUnitTest, TheSuiteFailsATestThatShowsADialogInsideAUnit)
{
    ui::setUnitOpenReport(suiteReport);
    const std::string expected = "message box \"Codigo ja existe\" shown while a unit of work is open on " +
                                 db::Database::at(dir.path()).folder().toStdString() +
                                 ", begun at tests/platform/ui/DialogsInsideUnitTest.cpp:";
    EXPECT_NONFATAL_FAILURE(
        {
            db::WriteTransaction unit(dir.path());
            ui::information(QStringLiteral("Codigo ja existe"));
        },
        expected);
    EXPECT_EQ(dialogos.texts, QStringList{"Codigo ja existe"}) << "reported, and answered all the same";
}

TEST_F(DialogsInsideUnitTest, EveryKindOfDialogInsideAUnitIsReportedWithWhereTheUnitBegan)
{
    for (const auto& dialog : kDialogs) {
        SCOPED_TRACE(dialog.named);
        faults.clear();
        const int line = __LINE__ + 1;
        db::WriteTransaction unit(dir.path());
        dialog.show();
        ASSERT_EQ(faults.size(), 1);
        EXPECT_TRUE(faults[0].startsWith(QString::fromUtf8(dialog.named) + " shown while a unit of work is open on " +
                                         db::Database::at(dir.path()).folder()))
            << faults[0].toStdString();
        EXPECT_TRUE(faults[0].contains(begunAt(line))) << faults[0].toStdString();
    }
}

TEST_F(DialogsInsideUnitTest, ADialogAfterTheUnitCommittedOrRolledBackIsNotReported)
{
    for (const auto& dialog : kDialogs) {
        SCOPED_TRACE(dialog.named);
        {
            db::WriteTransaction unit(dir.path());
            unit.commit();
        }
        dialog.show();
        {
            db::WriteTransaction unit(dir.path());  // rolled back as it goes
        }
        dialog.show();
    }
    EXPECT_TRUE(faults.isEmpty()) << faults.join('\n').toStdString();
    EXPECT_EQ(dialogos.texts,
              QStringList({"Codigo ja existe", "Codigo ja existe", "Confirma a exclusão?", "Confirma a exclusão?"}));
}

// Any of the program's connections: a unit on another company's folder while the company's own
// has none; a unit nested in another names where the outer one began.
TEST_F(DialogsInsideUnitTest, AUnitOnAnyFolderIsFoundAndANestedOneNamesTheOuter)
{
    db::Database::at(dir.path());  // the company's connection, with no unit open
    {
        const int line = __LINE__ + 1;
        db::WriteTransaction unit(otherCompany.path());
        ui::warning(QStringLiteral("Cliente sem CNPJ"));
        ASSERT_EQ(faults.size(), 1);
        EXPECT_TRUE(
            faults[0].contains(" open on " + db::Database::at(otherCompany.path()).folder() + ", " + begunAt(line)))
            << faults[0].toStdString();
    }
    faults.clear();
    {
        const int line = __LINE__ + 1;
        db::WriteTransaction outer(dir.path());
        {
            db::WriteTransaction inner(dir.path());
            inner.commit();
        }
        ui::error(QStringLiteral("Key violation."));
        ASSERT_EQ(faults.size(), 1);
        EXPECT_TRUE(faults[0].contains(begunAt(line))) << faults[0].toStdString();
    }
}

// The program, with no report installed, logs the dialog under plexon.ui and still shows it: what
// the user answers is not lost.
TEST_F(DialogsInsideUnitTest, TheProgramLogsADialogInsideAUnitAndStillShowsIt)
{
    ui::setUnitOpenReport({});
    dialogos.answer = [](const ui::MessageRequest&) { return ui::Yes; };
    const LogLines log;
    const int line = __LINE__ + 1;
    db::WriteTransaction unit(dir.path());
    EXPECT_TRUE(ui::confirm(QStringLiteral("Confirma a exclusão?")));
    EXPECT_EQ(dialogos.texts, QStringList{"Confirma a exclusão?"});
    EXPECT_TRUE(log.text().contains("message box \"Confirma a exclusão?\" shown while a unit of work is open on " +
                                    db::Database::at(dir.path()).folder() + ", " + begunAt(line)))
        << log.text().toStdString();
}

}  // namespace
}  // namespace plexon::test
