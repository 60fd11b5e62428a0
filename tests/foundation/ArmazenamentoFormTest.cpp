// Window placement and the listed control properties kept in ini\<window name>.ini.
#include "foundation/ArmazenamentoForm.h"
#include "platform/os/IniFile.h"
#include "platform/os/Paths.h"
#include "support/TestInstall.h"

#include <gtest/gtest.h>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QSplitter>
#include <QVBoxLayout>
#include <QWidget>
#include <memory>

namespace plexon::test {
namespace {

using foundation::ConfiguraArmazenamentoForm;

// Each test gets its own TestInstall, so the ini folder starts empty. arquivo turns a window name
// into the file the storage is expected to use: "FoMenuFatura" becomes the program file
// "ini/FoMenuFatura.ini", the same path the first test checks against iniFileName().
class ArmazenamentoFormTest : public ::testing::Test {
protected:
    QString arquivo(const QString& nome) const { return install.programFile("ini/" + nome + ".ini"); }

    TestInstall install;
};

TEST_F(ArmazenamentoFormTest, PlacementIsSavedOnCloseAndRestoredByTheNextWindow)
{
    {
        // The window lives only inside this block, so the file is read after the window is gone;
        // the placement must already have been written by the close.
        QWidget menu;
        auto* storage = ConfiguraArmazenamentoForm("FoMenuFatura", &menu);
        ASSERT_NE(storage, nullptr);
        EXPECT_EQ(storage->iniFileName(), arquivo("FoMenuFatura"));
        EXPECT_TRUE(QDir(install.programFile("ini")).exists()) << "the folder is made at once";
        menu.show();
        // The geometry is set after show, so the values current at close are exactly 30, 40, 320,
        // 210. Those are the numbers the ini and the next window are checked against.
        menu.setGeometry(30, 40, 320, 210);
        menu.close();
    }
    const os::IniFile ini(arquivo("FoMenuFatura"));
    EXPECT_EQ(ini.readInteger("Placement", "Width"), 320);
    EXPECT_EQ(ini.readInteger("Placement", "Height"), 210);

    QWidget outro;
    // A second window with the same name reads the file as it is configured, before it is ever
    // shown, and takes the whole saved rectangle.
    ConfiguraArmazenamentoForm("FoMenuFatura", &outro);
    EXPECT_EQ(outro.geometry(), QRect(30, 40, 320, 210));
    // Configuring again reuses the same storage.
    EXPECT_EQ(ConfiguraArmazenamentoForm("FoMenuFatura", &outro), outro.findChild<foundation::FormStorage*>());
    // Exactly one FormStorage child proves the repeated call added no second storage to the
    // window.
    EXPECT_EQ(outro.findChildren<foundation::FormStorage*>().size(), 1);
}

TEST_F(ArmazenamentoFormTest, MaximisedWindowKeepsItsNormalPlacementAndState)
{
    {
        QWidget w;
        ConfiguraArmazenamentoForm("FoGrande", &w);
        // The normal geometry is set before maximising, so the saved Width must be 300 and not the
        // maximised size. The window is only hidden here; the file is read after it is destroyed
        // at the end of the block.
        w.setGeometry(10, 20, 300, 200);
        w.showMaximized();
        w.hide();
    }
    const os::IniFile ini(arquivo("FoGrande"));
    EXPECT_TRUE(ini.readBool("Placement", "Maximized"));
    EXPECT_EQ(ini.readInteger("Placement", "Width"), 300);
    QWidget outro;
    ConfiguraArmazenamentoForm("FoGrande", &outro);
    // Restoring sets the maximised state from the saved Maximized flag.
    EXPECT_TRUE(outro.windowState() & Qt::WindowMaximized);
}

TEST_F(ArmazenamentoFormTest, PositionNoScreenShowsKeepsOnlyTheSize)
{
    // The file is written before the window is configured, because the saved values are read at
    // configure time. Left and Top of 50000 lie on no screen.
    os::IniFile ini(arquivo("FoLonge"));
    ini.writeInteger("Placement", "Left", 50000);
    ini.writeInteger("Placement", "Top", 50000);
    ini.writeInteger("Placement", "Width", 280);
    ini.writeInteger("Placement", "Height", 190);
    QWidget w;
    // A starting position, so the check below can tell whether the far-off saved position was
    // applied.
    w.move(5, 6);
    ConfiguraArmazenamentoForm("FoLonge", &w);
    EXPECT_EQ(w.size(), QSize(280, 190));
    // Only the saved size is applied; the saved off-screen left of 50000 is not.
    EXPECT_LT(w.x(), 50000);
}

// A window with a list panel over a detail panel and a few last choices.
struct PanelWindow {
    QWidget window;
    // The child widgets are made without a parent; the layout built in the constructor hands them
    // to window, which then owns them.
    QSplitter* splitter = new QSplitter(Qt::Vertical);
    QComboBox* combo = new QComboBox;
    QCheckBox* check = new QCheckBox;
    QLineEdit* edit = new QLineEdit;

    PanelWindow()
    {
        // The object names are what the Properties keys are built from, for example
        // "Splitter1.sizes" and "EdFiltro.text".
        splitter->setObjectName("Splitter1");
        splitter->addWidget(new QLabel("lista"));
        splitter->addWidget(new QLabel("detalhe"));
        combo->setObjectName("ComboBox1");
        combo->addItems({"Nome", "Código", "Cidade"});
        check->setObjectName("CheckBox1");
        edit->setObjectName("EdFiltro");
        auto* layout = new QVBoxLayout(&window);
        for (QWidget* w : QList<QWidget*>{splitter, combo, check, edit}) layout->addWidget(w);
    }
    foundation::FormStorage* configure()
    {
        // The properties are listed on a storage made by hand. The ConfiguraArmazenamentoForm call
        // that follows, on the same window, is expected to use that storage and restore the listed
        // values from the file.
        auto* storage = new foundation::FormStorage(&window);
        EXPECT_TRUE(storage->storeProperty(splitter, "sizes"));
        EXPECT_TRUE(storage->storeProperty(combo, "currentIndex"));
        EXPECT_TRUE(storage->storeProperty(check, "checked"));
        EXPECT_TRUE(storage->storeProperty(edit, "text"));
        return ConfiguraArmazenamentoForm("FoPaineis", &window);
    }
};

TEST_F(ArmazenamentoFormTest, ListedPropertiesAreSavedOnCloseAndRestoredByTheNextWindow)
{
    QList<int> sizes;
    {
        PanelWindow w;
        ASSERT_NE(w.configure(), nullptr);
        w.window.setGeometry(10, 20, 300, 400);
        w.window.show();
        // The two pane heights after show. Re-splitting them leaves the lower pane at 60.
        const int total = w.splitter->sizes().value(0) + w.splitter->sizes().value(1);
        w.splitter->setSizes({total - 60, 60});
        // The sizes are read back because the splitter may adjust what it was given. These are the
        // values the ini must hold.
        sizes = w.splitter->sizes();
        ASSERT_EQ(sizes.value(1), 60);
        w.combo->setCurrentIndex(2);
        w.check->setChecked(true);
        w.edit->setText("SÃO JOSÉ");
        w.window.close();
    }
    const os::IniFile ini(arquivo("FoPaineis"));
    // Splitter sizes are saved as comma-joined integers; sizes {334, 60} would be saved as
    // "334,60".
    EXPECT_EQ(ini.readString("Properties", "Splitter1.sizes"),
              QString("%1,%2").arg(sizes.value(0)).arg(sizes.value(1)));
    EXPECT_EQ(ini.readInteger("Properties", "ComboBox1.currentIndex"), 2);
    // A checked box is written as "1".
    EXPECT_EQ(ini.readString("Properties", "CheckBox1.checked"), "1");
    EXPECT_EQ(ini.readString("Properties", "EdFiltro.text"), "SÃO JOSÉ");
    EXPECT_EQ(ini.readInteger("Placement", "Height"), 400) << "the placement is kept beside them";

    PanelWindow again;
    again.configure();
    EXPECT_EQ(again.combo->currentIndex(), 2);
    EXPECT_TRUE(again.check->isChecked());
    EXPECT_EQ(again.edit->text(), "SÃO JOSÉ");
    // The splitter sizes are compared only once the window is shown.
    again.window.show();
    EXPECT_EQ(again.splitter->sizes(), sizes);
}

TEST_F(ArmazenamentoFormTest, PropertiesListedLaterRestoreAtOnceAndBadValuesKeepTheDesign)
{
    // Values are seeded before configuring. The index "1" is valid. "True" is not a value the
    // storage accepts as a boolean. "10,x" holds a non-number.
    os::IniFile ini(arquivo("FoPaineis"));
    ini.writeString("Properties", "ComboBox1.currentIndex", "1");
    ini.writeString("Properties", "CheckBox1.checked", "True");
    ini.writeString("Properties", "Splitter1.sizes", "10,x");
    PanelWindow w;
    auto* storage = ConfiguraArmazenamentoForm("FoPaineis", &w.window);
    ASSERT_NE(storage, nullptr);
    // A property listed after configuring takes its stored value at once.
    EXPECT_TRUE(storage->storeProperty(w.combo, "currentIndex"));
    EXPECT_EQ(w.combo->currentIndex(), 1);
    EXPECT_TRUE(storage->storeProperty(w.check, "checked"));
    // The invalid stored value is ignored, so the design value (unchecked) stays.
    EXPECT_FALSE(w.check->isChecked()) << "not a profile logical";
    EXPECT_TRUE(storage->storeProperty(w.splitter, "sizes"));
    w.window.show();
    // "10,x" is rejected as a whole, so the first pane does not become 10.
    EXPECT_NE(w.splitter->sizes().value(0), 10);

    // Refusals: a widget with no object name, an unknown property, a read-only property, and
    // "sizes" on a widget that is not a splitter.
    QLineEdit unnamed(&w.window);
    EXPECT_FALSE(storage->storeProperty(&unnamed, "text"));
    EXPECT_FALSE(storage->storeProperty(w.edit, "noSuchProperty"));
    EXPECT_FALSE(storage->storeProperty(w.edit, "acceptableInput")) << "read-only";
    EXPECT_FALSE(storage->storeProperty(w.combo, "sizes")) << "sizes only for a splitter";
}

TEST_F(ArmazenamentoFormTest, UnsafeNamesGetNoStorageAndNoFile)
{
    // An empty name, a parent folder, a path that climbs out of the folder, and a backslash name
    // each get no storage.
    for (const QString nome : {"", "..", "../FoFora", "a\\b"}) {
        QWidget w;
        EXPECT_EQ(ConfiguraArmazenamentoForm(nome, &w), nullptr) << nome.toStdString();
        w.show();
        w.close();
    }
    EXPECT_FALSE(QFile::exists(install.programFile("FoFora.ini")));
    // Neither a stray file next to the program nor any file in the ini folder was written by the
    // refused names.
    EXPECT_EQ(QDir(install.programFile("ini")).entryList(QDir::Files), QStringList{});
}

}  // namespace
}  // namespace plexon::test
