/*
 * Checks IniFile, which reads and writes sections of key=value lines, in a temporary home folder
 * that a ScopedPaths points Paths at for each test. The fixture's helpers read the raw bytes,
 * write bytes as another program would, and backdate the modification time. Each test can then set
 * up a file, act through IniFile and compare the exact bytes left behind. The cases cover defaults
 * for anything missing, letter case in names, kept comments, order and line endings, number
 * parsing, Windows-1252 text, refused writes, mapped Windows paths, rereads after outside changes
 * and concurrent writers.
 */
#include "platform/os/IniFile.h"

#include "QtPrint.h"
#include "platform/os/Encoding.h"
#include "platform/os/Paths.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <functional>
#include <thread>

using namespace plexon::os;

namespace {

class IniFileTest : public ::testing::Test {
protected:
    plexon::test::TempDir tmp;
    // Declared after tmp, so it is built after the folder exists and destroyed before the folder
    // goes.
    ScopedPaths paths{PathSettings{.home = tmp.path()}};
    // The file sits in a subfolder that no test creates beforehand, so the first write must make
    // the folder as well.
    QString file = tmp.file("cfg/teste.ini");

    QByteArray bytes() const
    {
        QFile f(file);
        // A missing or unreadable file reads as empty bytes, so a byte comparison fails instead of
        // the test stopping.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    void put(const QByteArray& content) const
    {
        // Makes the folder first, since it does not exist at the start of a test.
        QDir().mkpath(QFileInfo(file).absolutePath());
        QFile f(file);
        // A fatal assertion here only returns from this helper; the calling test goes on with the
        // failure recorded.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
    }
    // Sets the file's modification time, as a write long ago leaves it.
    void setModified(const QDateTime& when) const
    {
        QFile f(file);
        // Opened read-write without truncation, so the content stays while the time is set on the
        // open file.
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(when, QFileDevice::FileModificationTime));
    }
};

TEST_F(IniFileTest, MissingFileSectionOrKeyReadsAsDefault)
{
    IniFile ini(file);
    EXPECT_FALSE(ini.exists());
    EXPECT_EQ(ini.readString("DirImpTmp", "Dir"), "");
    EXPECT_EQ(ini.readString("DirImpTmp", "Dir", "c:\\"), "c:\\");
    EXPECT_EQ(ini.readInteger("S", "n", 7), 7);
    EXPECT_TRUE(ini.readBool("S", "b", true));
    EXPECT_FALSE(ini.sectionExists("S"));
    EXPECT_TRUE(ini.readSections().isEmpty());
    // Erasing a section or key of a missing file reports success and does not create the file.
    EXPECT_TRUE(ini.eraseSection("S"));
    EXPECT_TRUE(ini.deleteKey("S", "k"));
    EXPECT_FALSE(ini.exists());  // erasing nothing creates nothing

    // A file that exists but lacks the section or key still gives the default.
    put("[Outra]\r\nx=1\r\n");
    EXPECT_EQ(ini.readString("DirImpTmp", "Dir", "padrão"), "padrão");
    EXPECT_EQ(ini.readString("Outra", "y", "padrão"), "padrão");
}

TEST_F(IniFileTest, FirstWriteCreatesFolderFileAndSectionInWindowsLines)
{
    // Each write uses a fresh IniFile, so the second must build on what the first left on disk; a
    // new file gets CRLF line ends.
    ASSERT_TRUE(IniFile(file).writeString("BrixelIntegrado", "MarcouPar_46", "True"));
    EXPECT_EQ(bytes(), QByteArray("[BrixelIntegrado]\r\nMarcouPar_46=True\r\n"));
    ASSERT_TRUE(IniFile(file).writeString("DirImpTmp", "Dir", "c:\\imp"));
    EXPECT_EQ(bytes(), QByteArray("[BrixelIntegrado]\r\nMarcouPar_46=True\r\n\r\n[DirImpTmp]\r\nDir=c:\\imp\r\n"));
}

TEST_F(IniFileTest, SectionsAndKeysIgnoreLetterCaseAndAKeyStaysOnce)
{
    IniFile ini(file);
    ASSERT_TRUE(ini.writeString("BaseDadosUltLogin", "Base", "EMPRESA UM"));
    EXPECT_EQ(ini.readString("basedadosultlogin", "BASE"), "EMPRESA UM");
    EXPECT_TRUE(ini.sectionExists("BASEDADOSULTLOGIN"));
    EXPECT_TRUE(ini.valueExists("BaseDadosUltLogin", "base"));

    // A write in other letter case replaces the value in place and keeps the section's first
    // spelling, so the value appears once in the file.
    ASSERT_TRUE(ini.writeString("BASEDADOSULTLOGIN", "BASE", "EMPRESA DOIS"));
    EXPECT_EQ(ini.readString("BaseDadosUltLogin", "Base"), "EMPRESA DOIS");
    EXPECT_EQ(ini.readSections(), QStringList{"BaseDadosUltLogin"});
    EXPECT_EQ(ini.readSection("BaseDadosUltLogin").size(), 1);
    EXPECT_EQ(bytes().count("EMPRESA"), 1);
}

TEST_F(IniFileTest, WritesKeepCommentsOrderAndLineEndings)
{
    // Bare LF line ends, a comment before the first section, a comment inside one and spaces
    // around '='.
    put("; topo\n"
        "[Alpha]\n"
        "; sobre a\n"
        "a=1\n"
        "b = 2 \n"
        "\n"
        "[Beta]\n"
        "x=9\n");
    IniFile ini(file);
    ASSERT_TRUE(ini.writeString("Alpha", "c", "3"));
    ASSERT_TRUE(ini.writeString("alpha", "A", "10"));
    ASSERT_TRUE(ini.writeString("Gamma", "g", "7"));
    // The existing key takes the spelling of the write (a=1 becomes A=10). The new key goes after
    // the section's last key and before its blank line. The new section is appended after a blank
    // line, and LF stays LF throughout.
    EXPECT_EQ(bytes(), QByteArray("; topo\n"
                                  "[Alpha]\n"
                                  "; sobre a\n"
                                  "A=10\n"
                                  "b = 2 \n"
                                  "c=3\n"
                                  "\n"
                                  "[Beta]\n"
                                  "x=9\n"
                                  "\n"
                                  "[Gamma]\n"
                                  "g=7\n"));
    // readSection lists keys in file order and leaves comments out.
    EXPECT_EQ(ini.readSection("Alpha"), (QStringList{"A", "b", "c"}));
    EXPECT_EQ(ini.readSections(), (QStringList{"Alpha", "Beta", "Gamma"}));
}

TEST_F(IniFileTest, EraseSectionAndDeleteKeyTouchNothingElse)
{
    // [B] holds a comment and has no blank line before [C], so erasing it must take the comment
    // along and leave [C] whole.
    put("[A]\r\nk1=1\r\nk2=2\r\n\r\n[B]\r\n; nota de B\r\nm=5\r\n[C]\r\nz=0\r\n");
    IniFile ini(file);
    ASSERT_TRUE(ini.deleteKey("a", "K1"));
    ASSERT_TRUE(ini.eraseSection("b"));
    // Only k1's line goes from [A]. [B] loses its header, comment and key, while the blank line
    // before it stays as the separator from [C].
    EXPECT_EQ(bytes(), QByteArray("[A]\r\nk2=2\r\n\r\n[C]\r\nz=0\r\n"));
    EXPECT_FALSE(ini.sectionExists("B"));
    EXPECT_FALSE(ini.valueExists("A", "k1"));
    EXPECT_EQ(ini.readString("C", "z"), "0");
}

TEST_F(IniFileTest, ValuesAreTrimmedAndLoseOnePairOfQuotes)
{
    // Spaces surround both key and value, and a second [S] later holds another chave.
    put("[S]\r\n  chave  =   valor com espa\xE7os   \r\nq=\" entre aspas \"\r\nvazio=\r\n[S]\r\nchave=segunda\r\n");
    IniFile ini(file);
    // Lookups read the first [S], so chave=segunda in the second one is never seen.
    EXPECT_EQ(ini.readString("S", "chave"), QString::fromUtf8("valor com espaços"));
    // Only the outer pair of quotes is removed, and the spaces inside them stay.
    EXPECT_EQ(ini.readString("S", "q"), " entre aspas ");
    EXPECT_EQ(ini.readString("S", "vazio", "padrão"), "");  // present but empty is not missing
    EXPECT_EQ(ini.readSections(), QStringList{"S"});        // the first of two equal sections counts
}

TEST_F(IniFileTest, IntegersAndLogicalsReadAsTheWindowsFunctionsDo)
{
    put("[N]\r\na=42\r\nb= -7 \r\nc=0x1F\r\nd=$ff\r\ne=abc\r\nf=\r\ng=12abc\r\n"
        "[L]\r\num=1\r\nzero=0\r\ncinco=5\r\nmenos=-1\r\ntexto=True\r\n");
    IniFile ini(file);
    // c and d are hex in two forms: 0x1F is 31 and $ff is 255. e, f, g and x give the default 99
    // for text, empty, trailing letters and a missing key.
    const struct {
        const char* key;
        int value;
    } integers[] = {{"a", 42}, {"b", -7}, {"c", 31}, {"d", 255}, {"e", 99}, {"f", 99}, {"g", 99}, {"x", 99}};
    for (const auto& c : integers) EXPECT_EQ(ini.readInteger("N", c.key, 99), c.value) << c.key;

    // Any nonzero integer reads as true, 5 and -1 included; only 0 reads as false.
    EXPECT_TRUE(ini.readBool("L", "um"));
    EXPECT_FALSE(ini.readBool("L", "zero", true));
    EXPECT_TRUE(ini.readBool("L", "cinco"));
    EXPECT_TRUE(ini.readBool("L", "menos"));
    EXPECT_FALSE(ini.readBool("L", "texto", false));  // not a number: the default
    EXPECT_TRUE(ini.readBool("L", "texto", true));

    // writeBool stores 1 or 0, and writeInteger replaces the existing line.
    ASSERT_TRUE(ini.writeBool("L", "novo", true));
    ASSERT_TRUE(ini.writeBool("L", "zero", false));
    ASSERT_TRUE(ini.writeInteger("N", "a", -15));
    EXPECT_TRUE(bytes().contains("novo=1\r\n"));
    EXPECT_TRUE(bytes().contains("zero=0\r\n"));
    EXPECT_EQ(ini.readInteger("N", "a"), -15);
}

TEST_F(IniFileTest, AccentsAreStoredInWindows1252AndReadBack)
{
    // Besides accented letters, it holds a dash, curly quotes and the euro sign, each of which
    // appears as a single byte in the expected file.
    const QString value = QString::fromUtf8("Ação – “Teste” € Razão");
    IniFile ini(file);
    ASSERT_TRUE(ini.writeString(QString::fromUtf8("Configuração"), QString::fromUtf8("Descrição"), value));
    EXPECT_EQ(bytes(),
              QByteArray("[Configura\xE7\xE3o]\r\nDescri\xE7\xE3o=A\xE7\xE3o \x96 \x93Teste\x94 \x80 Raz\xE3o\r\n"));
    // Section and key lookups ignore the case of accented letters too.
    EXPECT_EQ(ini.readString(QString::fromUtf8("CONFIGURAÇÃO"), QString::fromUtf8("descrição")), value);

    put("[Empresa]\r\nNome=Padaria S\xE3o Jo\xE3o\r\n");  // written by another program
    EXPECT_EQ(ini.readString("Empresa", "Nome"), QString::fromUtf8("Padaria São João"));
}

TEST_F(IniFileTest, WritesThatWouldBreakTheFileAreRefused)
{
    IniFile ini(file);
    // Each refused write would break the line structure: ']' in a section, an empty name, '=' or a
    // leading ';' or '[' in a key, a line break in a value or section.
    EXPECT_FALSE(ini.writeString("a]b", "k", "v"));
    EXPECT_FALSE(ini.writeString("", "k", "v"));
    EXPECT_FALSE(ini.writeString("S", "", "v"));
    EXPECT_FALSE(ini.writeString("S", "k=v", "v"));
    EXPECT_FALSE(ini.writeString("S", ";k", "v"));
    EXPECT_FALSE(ini.writeString("S", "[k", "v"));
    EXPECT_FALSE(ini.writeString("S", "k", "v\r\n[Injetada]\r\nx=1"));
    EXPECT_FALSE(ini.writeString("S\nT", "k", "v"));
    // A refused write never creates the file.
    EXPECT_FALSE(ini.exists());
}

TEST_F(IniFileTest, WindowsPathsReachTheMappedFileWhateverItsCase)
{
    const QString local = tmp.file("Brixel/configbrixel.INI");
    // put() and bytes() use this member, so the raw file is written under the local spelling.
    file = local;
    put("[DirImpTmp]\r\nDir=d:\\spool\r\n");
    // The Windows path differs in letter case from the file on disk, yet reaches it.
    IniFile ini("C:\\Arquivos de programas\\BRIXEL\\ConfigBrixel.ini");
    EXPECT_EQ(ini.path(), local);
    EXPECT_EQ(ini.readString("DirImpTmp", "Dir"), "d:\\spool");
}

// A file read once is read again after any change another writer makes to it: in place or
// replaced, with its size, its time or neither changed (a write within the file time step).
TEST_F(IniFileTest, AReadSeesWhatAnotherWriterLeftInTheFile)
{
    struct Case {
        const char* name;
        bool settled;  // the file was last written long before the first read
        std::function<void(const QDateTime& firstWritten)> change;
        const char* expected;
    };
    // QSaveFile writes a new file and renames it over the old one, so the file is replaced instead
    // of rewritten in place.
    const auto replace = [this](const QByteArray& content) {
        QDir().mkpath(QFileInfo(file).absolutePath());
        QSaveFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
        ASSERT_TRUE(f.commit());
    };
    const Case cases[] = {
        {"rewritten in place at once, same size", false, [&](const QDateTime&) { put("[S]\r\nk=2\r\n"); }, "2"},
        // On a file system whose times step by seconds, a second write a second after the first
        // leaves the time as it was.
        {"rewritten in place a second after its last write, same size and time", false,
         [&](const QDateTime& t) {
             put("[S]\r\nk=2\r\n");
             setModified(t);
         },
         "2"},
        {"rewritten in place, same size, time changed", true,
         [&](const QDateTime& t) {
             put("[S]\r\nk=2\r\n");
             setModified(t.addSecs(60));
         },
         "2"},
        {"rewritten in place, same time, size changed", true,
         [&](const QDateTime& t) {
             put("[S]\r\nk=22\r\n");
             setModified(t);
         },
         "22"},
        {"replaced by another file of the same size and time", true,
         [&](const QDateTime& t) {
             replace("[S]\r\nk=2\r\n");
             setModified(t);
         },
         "2"},
        {"removed", true, [&](const QDateTime&) { QFile::remove(file); }, "default"},
        {"written through another IniFile", true,
         [&](const QDateTime&) { IniFile(file).writeString("S", "k", "2"); }, "2"},
    };
    // Starting a day back keeps every backdated time in the past.
    QDateTime firstWritten = QDateTime::currentDateTime().addDays(-1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        firstWritten = firstWritten.addSecs(-3600);  // each case's file differs from the one before
        replace("[S]\r\nk=1\r\n");
        // A recent file is taken as written a second ago, within the coarsest file time step.
        const QDateTime written = c.settled ? firstWritten : QDateTime::currentDateTime().addSecs(-1);
        setModified(written);
        const IniFile ini(file);
        // Two reads before the change, so whatever the first read kept is in play when the change
        // comes.
        ASSERT_EQ(ini.readString("S", "k", "default"), "1");
        ASSERT_EQ(ini.readString("S", "k", "default"), "1");
        // The change gets the time the file was given, so a case can put it back and leave size
        // and time as they were.
        c.change(written);
        EXPECT_EQ(ini.readString("S", "k", "default"), c.expected);
        // valueExists must reread just as readString does.
        EXPECT_EQ(ini.valueExists("S", "k"), QString(c.expected) != "default");
    }
}

TEST_F(IniFileTest, ConcurrentWritersLoseNoKey)
{
    constexpr int kKeys = 40;
    auto writer = [this](const QString& prefix) {
        IniFile ini(file);
        // Each thread writes 40 distinct keys through its own IniFile on the same file.
        for (int i = 0; i < kKeys; ++i) ini.writeInteger("S", prefix + QString::number(i), i);
    };
    std::thread a(writer, QStringLiteral("a"));
    std::thread b(writer, QStringLiteral("b"));
    a.join();
    b.join();
    // 80 keys at the end mean neither writer's update overwrote the other's.
    EXPECT_EQ(IniFile(file).readSection("S").size(), 2 * kKeys);
}

}  // namespace
