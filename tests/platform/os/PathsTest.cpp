/*
 * Checks Paths, which maps Windows-style paths onto local folders below a configurable home, with
 * the fixture's ScopedPaths pointing home at a temporary folder. The helpers build the expected
 * local paths under the install folder (Brixel), the data root (dados) and the program folder
 * (programa), and touch() creates files for case-insensitive resolution to find. The cases cover
 * default and overridden settings and their restoring, environment variables, the mapping of
 * drive, UNC, relative and POSIX paths, resolution against existing entries, child names and
 * paths, and the writability probe.
 */
#include "platform/os/Paths.h"

#include "QtPrint.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <unistd.h>

using plexon::os::Paths;
using plexon::os::PathSettings;
using plexon::os::ScopedPaths;

namespace {

class PathsTest : public ::testing::Test {
protected:
    plexon::test::TempDir tmp;
    ScopedPaths paths{PathSettings{.home = tmp.path()}};

    QString install(const QString& rest = {}) const { return tmp.file("Brixel") + rest; }
    QString data(const QString& rest) const { return tmp.file("dados") + rest; }
    QString program(const QString& rest) const { return tmp.file("programa") + rest; }
    void touch(const QString& path) const
    {
        // Makes the parent folders first, so any depth of path can be touched.
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
};

TEST_F(PathsTest, FoldersDefaultBelowHome)
{
    EXPECT_EQ(Paths::installDir(), install());
    EXPECT_EQ(Paths::dataRoot(), tmp.file("dados"));
    EXPECT_EQ(Paths::programDir(), tmp.file("programa"));
    EXPECT_EQ(Paths::aliasPath(), "C:\\Brixel\\");
    EXPECT_EQ(Paths::aliasDrive(), "C:\\");
}

TEST_F(PathsTest, ExplicitFoldersAndAliasOverrideAndAreRestored)
{
    {
        // Overrides the install folder and alias; the data root still follows home.
        ScopedPaths inner(
            PathSettings{.home = tmp.path(), .installDir = tmp.file("inst"), .aliasPath = "D:\\Dados\\Brixel\\"});
        EXPECT_EQ(Paths::installDir(), tmp.file("inst"));
        EXPECT_EQ(Paths::dataRoot(), tmp.file("dados"));
        EXPECT_EQ(Paths::aliasDrive(), "D:\\");
        // A Windows install path now maps into the explicit install folder.
        EXPECT_EQ(Paths::localPath("C:\\Arquivos de programas\\Brixel\\Empresa.db"), tmp.file("inst/Empresa.db"));
    }
    // Leaving the scope brings back the fixture's settings.
    EXPECT_EQ(Paths::installDir(), install());
    EXPECT_EQ(Paths::aliasDrive(), "C:\\");
}

TEST_F(PathsTest, EnvironmentVariablesAreReadWhenNothingIsConfigured)
{
    const QString home = tmp.file("envhome");
    // The variables are set before resetToEnvironment and unset right after settings are read, so
    // no later test sees them.
    qputenv("PLEXON_HOME", home.toUtf8());
    qputenv("PLEXON_PROGRAM_DIR", tmp.file("prog").toUtf8());
    qputenv("PLEXON_ALIAS_PATH", "E:\\Base\\");
    Paths::resetToEnvironment();
    const PathSettings s = Paths::settings();
    qunsetenv("PLEXON_HOME");
    qunsetenv("PLEXON_PROGRAM_DIR");
    qunsetenv("PLEXON_ALIAS_PATH");

    EXPECT_EQ(s.home, home);
    // Install and data folders derive from PLEXON_HOME when none is given on its own.
    EXPECT_EQ(s.installDir, home + "/Brixel");
    EXPECT_EQ(s.dataRoot, home + "/dados");
    EXPECT_EQ(s.programDir, tmp.file("prog"));
    EXPECT_EQ(s.aliasPath, "E:\\Base\\");
}

TEST_F(PathsTest, WindowsPathsMapToLocalFolders)
{
    // The rows show the rules. The install path in any case or slash goes to the install folder,
    // and any other drive path goes to dados/<drive>. '.' and '..' are folded without climbing
    // above the drive, share or program folder. tsclient shares go to dados/tsclient, other
    // servers to dados/unc/<server in lower case>, and relative paths below the program folder. A
    // POSIX path or an empty one passes unchanged.
    const struct {
        const char* windows;
        QString local;
    } cases[] = {
        {"C:\\Arquivos de programas\\Brixel\\Empresa.db", install("/Empresa.db")},
        {"C:\\ARQUIVOS DE PROGRAMAS\\BRIXEL\\newlogin.ini", install("/newlogin.ini")},
        {"c:\\arquivos de programas\\brixel\\", install()},
        {"C:\\Arquivos de programas\\Brixel", install()},
        {"C:/Arquivos de programas/Brixel/CfgNfe.ini", install("/CfgNfe.ini")},
        {"C:\\Arquivos de programas\\BrixelX\\a", data("/C/Arquivos de programas/BrixelX/a")},
        {"D:\\Arquivos de programas\\Brixel\\a", data("/D/Arquivos de programas/Brixel/a")},
        {"C:\\Empresa1", data("/C/Empresa1")},
        {"c:\\Empresa1\\Clifor.db", data("/C/Empresa1/Clifor.db")},
        {"C:\\", data("/C")},
        {"C:", data("/C")},
        {"C:\\a\\.\\b\\\\c", data("/C/a/b/c")},
        {"C:\\a\\..\\..\\..\\etc\\passwd", data("/C/etc/passwd")},
        {"C:\\Arquivos de programas\\Brixel\\..\\..\\x", data("/C/x")},
        {"\\\\tsClient\\C\\ImpTmp.txt", data("/tsclient/C/ImpTmp.txt")},
        {"\\\\tsclient\\Temp\\PEDIDO.IMP", data("/tsclient/Temp/PEDIDO.IMP")},
        {"\\\\tsclient\\C\\..\\..\\x", data("/tsclient/C/x")},
        {"\\\\Servidor\\Dados\\a.txt", data("/unc/servidor/Dados/a.txt")},
        {"Login.ini", program("/Login.ini")},
        {"RelCfg\\Orcamento.cfg", program("/RelCfg/Orcamento.cfg")},
        {"..\\..\\x", program("/x")},
        {"/usr/share/doc", "/usr/share/doc"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(Paths::localPath(c.windows), c.local) << c.windows;
}

TEST_F(PathsTest, ComponentsResolveAgainstExistingEntriesWithoutRegardToCase)
{
    touch(data("/C/Empresa1/Clifor.db"));
    QDir().mkpath(data("/C/Empresa1/Sub"));
    touch(install("/Empresa.db"));
    touch(data("/tsclient/c/ImpTmp.txt"));

    // With entries on disk, each component takes the spelling found there.
    EXPECT_EQ(Paths::localPath("C:\\EMPRESA1"), data("/C/Empresa1"));
    EXPECT_EQ(Paths::localPath("c:\\empresa1\\CLIFOR.DB"), data("/C/Empresa1/Clifor.db"));
    EXPECT_EQ(Paths::localPath("C:\\EMPRESA1\\SUB\\novo.txt"), data("/C/Empresa1/Sub/novo.txt"));
    // Below a missing component the given spelling stays.
    EXPECT_EQ(Paths::localPath("C:\\EMPRESA1\\Falta\\ABC"), data("/C/Empresa1/Falta/ABC"));
    EXPECT_EQ(Paths::localPath("C:\\Arquivos de programas\\BRIXEL\\EMPRESA.DB"), install("/Empresa.db"));
    // The share name resolves too, to the lower-case c folder that exists.
    EXPECT_EQ(Paths::localPath("\\\\TSCLIENT\\C\\IMPTMP.TXT"), data("/tsclient/c/ImpTmp.txt"));
}

TEST_F(PathsTest, ExactSpellingWinsOverOtherCases)
{
    QDir().mkpath(data("/C/dir"));
    QDir().mkpath(data("/C/DIR"));
    // When two entries differ only in case, the one spelled as asked wins.
    EXPECT_EQ(Paths::localPath("C:\\DIR"), data("/C/DIR"));
    EXPECT_EQ(Paths::localPath("C:\\dir"), data("/C/dir"));
}

TEST_F(PathsTest, ProgramAndInstallFilesAndEnsureDir)
{
    touch(program("/ini/Geral.ini"));
    EXPECT_EQ(Paths::programFile("Servidor.txt"), program("/Servidor.txt"));
    // programFile resolves case against existing entries and folds '..', so the result stays in
    // the program folder.
    EXPECT_EQ(Paths::programFile("INI\\geral.INI"), program("/ini/Geral.ini"));
    EXPECT_EQ(Paths::programFile("..\\..\\fora.txt"), program("/fora.txt"));
    EXPECT_EQ(Paths::installFile("ConfigBrixel.ini"), install("/ConfigBrixel.ini"));

    // ensureDir maps the Windows path and makes every missing folder; an empty path fails.
    ASSERT_TRUE(Paths::ensureDir("C:\\Nova\\Pasta"));
    EXPECT_TRUE(QFileInfo(data("/C/Nova/Pasta")).isDir());
    EXPECT_FALSE(Paths::ensureDir(""));
}

TEST(PathSafety, ChildNames)
{
    // Safe names are one non-empty component: not blank, not only dots and spaces, and with no
    // separator, colon or control character.
    const struct {
        const char* name;
        bool safe;
    } cases[] = {
        {"Clifor.db", true}, {"Empresa 1", true}, {".oculto", true}, {"a..b", true},  {"Ação", true}, {"", false},
        {" ", false},        {".", false},        {"..", false},     {"...", false},  {". .", false}, {"a/b", false},
        {"a\\b", false},     {"C:", false},       {"a\tb", false},   {"a\nb", false},
    };
    for (const auto& c : cases) EXPECT_EQ(Paths::isSafeChildName(QString::fromUtf8(c.name)), c.safe) << c.name;
}

TEST_F(PathsTest, ChildPathStaysInsideTheFolder)
{
    const QString folder = tmp.mkdir("pasta");
    QDir().mkpath(folder + "/Sub");

    // childPath resolves case against existing entries (SUB becomes Sub), allows new subfolders,
    // and maps a Windows folder first.
    EXPECT_EQ(Paths::childPath(folder, "a.txt"), folder + "/a.txt");
    EXPECT_EQ(Paths::childPath(folder, "SUB\\a.txt"), folder + "/Sub/a.txt");
    EXPECT_EQ(Paths::childPath(folder, "novo/b.txt"), folder + "/novo/b.txt");
    EXPECT_EQ(Paths::childPath("C:\\Empresa1", "Clifor.db"), data("/C/Empresa1/Clifor.db"));

    // Refused: empty, any '.' or '..' component, absolute or drive paths, and empty components
    // from a doubled or trailing slash.
    for (const char* bad : {"", "..", "../x", "sub/../../x", "sub\\..\\x", "/etc/passwd", "\\x", "C:\\x", "C:x", "a//b",
                            "a/", ".", "./a"})
        EXPECT_FALSE(Paths::childPath(folder, bad).has_value()) << bad;
    EXPECT_FALSE(Paths::childPath("", "a.txt").has_value());
}

// Whether this user can make files in a folder: one that exists, one still to be made (judged by
// the folder above it that exists), a path through a file; the probe leaves nothing behind. A
// folder without write permission is tried when the tests do not run as the superuser, who
// writes in it all the same.
TEST_F(PathsTest, AFolderIsWritableWhenAFileCanBeMadeInIt)
{
    // A folder still to be made counts when the nearest existing folder above it is writable.
    EXPECT_TRUE(Paths::canWriteIn(tmp.path()));
    EXPECT_TRUE(Paths::canWriteIn(tmp.file("ainda/por/fazer")));
    touch(tmp.file("arquivo"));
    // A regular file, or a path through one, never counts as writable.
    EXPECT_FALSE(Paths::canWriteIn(tmp.file("arquivo")));
    EXPECT_FALSE(Paths::canWriteIn(tmp.file("arquivo/pasta")));
    // The probes left no file behind: only the touched one remains.
    EXPECT_EQ(QDir(tmp.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{"arquivo"});
    if (geteuid() == 0) return;
    const QString protegida = tmp.mkdir("protegida");
    ASSERT_TRUE(QFile::setPermissions(protegida, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    // Both results are taken before the permissions are given back, so the folder can be removed
    // with the temporary directory even if an expectation fails.
    const bool gravavel = Paths::canWriteIn(protegida), dentro = Paths::canWriteIn(protegida + "/nova");
    QFile::setPermissions(protegida, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    EXPECT_FALSE(gravavel);
    EXPECT_FALSE(dentro);
}

}  // namespace
