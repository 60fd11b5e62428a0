// Window placement kept in ini\<window name>.ini.
#include "foundation/ArmazenamentoForm.h"
#include "platform/os/IniFile.h"
#include "platform/os/Paths.h"
#include "support/TestInstall.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QWidget>
#include <memory>

namespace plexon::test {
namespace {

using foundation::ConfiguraArmazenamentoForm;

class ArmazenamentoFormTest : public ::testing::Test {
protected:
    QString arquivo(const QString& nome) const { return install.programFile("ini/" + nome + ".ini"); }

    TestInstall install;
};

TEST_F(ArmazenamentoFormTest, PlacementIsSavedOnCloseAndRestoredByTheNextWindow)
{
    {
        QWidget menu;
        auto* storage = ConfiguraArmazenamentoForm("FoMenuFatura", &menu);
        ASSERT_NE(storage, nullptr);
        EXPECT_EQ(storage->iniFileName(), arquivo("FoMenuFatura"));
        EXPECT_TRUE(QDir(install.programFile("ini")).exists()) << "the folder is made at once";
        menu.show();
        menu.setGeometry(30, 40, 320, 210);
        menu.close();
    }
    const os::IniFile ini(arquivo("FoMenuFatura"));
    EXPECT_EQ(ini.readInteger("Placement", "Width"), 320);
    EXPECT_EQ(ini.readInteger("Placement", "Height"), 210);

    QWidget outro;
    ConfiguraArmazenamentoForm("FoMenuFatura", &outro);
    EXPECT_EQ(outro.geometry(), QRect(30, 40, 320, 210));
    // Configuring again reuses the same storage.
    EXPECT_EQ(ConfiguraArmazenamentoForm("FoMenuFatura", &outro), outro.findChild<foundation::FormStorage*>());
    EXPECT_EQ(outro.findChildren<foundation::FormStorage*>().size(), 1);
}

TEST_F(ArmazenamentoFormTest, MaximisedWindowKeepsItsNormalPlacementAndState)
{
    {
        QWidget w;
        ConfiguraArmazenamentoForm("FoGrande", &w);
        w.setGeometry(10, 20, 300, 200);
        w.showMaximized();
        w.hide();
    }
    const os::IniFile ini(arquivo("FoGrande"));
    EXPECT_TRUE(ini.readBool("Placement", "Maximized"));
    EXPECT_EQ(ini.readInteger("Placement", "Width"), 300);
    QWidget outro;
    ConfiguraArmazenamentoForm("FoGrande", &outro);
    EXPECT_TRUE(outro.windowState() & Qt::WindowMaximized);
}

TEST_F(ArmazenamentoFormTest, PositionNoScreenShowsKeepsOnlyTheSize)
{
    os::IniFile ini(arquivo("FoLonge"));
    ini.writeInteger("Placement", "Left", 50000);
    ini.writeInteger("Placement", "Top", 50000);
    ini.writeInteger("Placement", "Width", 280);
    ini.writeInteger("Placement", "Height", 190);
    QWidget w;
    w.move(5, 6);
    ConfiguraArmazenamentoForm("FoLonge", &w);
    EXPECT_EQ(w.size(), QSize(280, 190));
    EXPECT_LT(w.x(), 50000);
}

TEST_F(ArmazenamentoFormTest, UnsafeNamesGetNoStorageAndNoFile)
{
    for (const QString nome : {"", "..", "../FoFora", "a\\b"}) {
        QWidget w;
        EXPECT_EQ(ConfiguraArmazenamentoForm(nome, &w), nullptr) << nome.toStdString();
        w.show();
        w.close();
    }
    EXPECT_FALSE(QFile::exists(install.programFile("FoFora.ini")));
    EXPECT_EQ(QDir(install.programFile("ini")).entryList(QDir::Files), QStringList{});
}

}  // namespace
}  // namespace plexon::test
