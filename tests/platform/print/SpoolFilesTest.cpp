// Spool file names, the clean-up of a spool folder, and the spool's text for people.
#include "platform/os/Encoding.h"
#include "platform/print/SpoolFiles.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>

using namespace plexon;

namespace {

// Creates or truncates the file and writes the content; the file closes when f leaves scope.
void touch(const QString& path, const QByteArray& content = "x")
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(content);
}

TEST(SpoolFilesTest, NameIsTheDayCountAndTheFractionOfTheDayAsDigits)
{
    struct Case {
        QDateTime at;
        const char* name;
    };
    // The name is TMP, the day count, then the fraction's digits with the comma dropped. 13:30 is
    // 13.5/24 = 0,5625, so 45356 and 05625 give TMP4535605625. At 06:00 on 1899-12-31 the day is 1
    // and the fraction 0,25, giving TMP1025.
    const Case cases[] = {
        {QDateTime(QDate(2024, 3, 5), QTime(13, 30)), "TMP4535605625"},           // 45356 + 0,5625
        {QDateTime(QDate(2024, 3, 5), QTime(0, 0)), "TMP453560"},                 // midnight is 0
        {QDateTime(QDate(2024, 3, 5), QTime(12, 0)), "TMP4535605"},               // 0,5
        {QDateTime(QDate(2024, 3, 5), QTime(18, 0, 0)), "TMP45356075"},           // 0,75
        {QDateTime(QDate(2024, 3, 5), QTime(8, 0)), "TMP453560333333333333333"},  // 15 significant digits
        {QDateTime(QDate(1899, 12, 31), QTime(6, 0)), "TMP1025"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(print::spoolName(c.at), c.name);
    }
}

TEST(SpoolFilesTest, CleanUpDeletesOnlyTheEngineSpoolFilesOfOtherDays)
{
    test::TempDir dir;
    const QString today = print::spoolName(QDateTime(QDate(2024, 3, 5), QTime(13, 30)));
    for (const char* name :
         {"TMP4535500123.IMP", "tmp45300.imp", "TMP4535500123.HTM", "TMP4535500123.CSV", "TMP4535601.IMP",
          "TMP45356.IMP", "Tmpfoo.IMP", "TMP45355.TXT", "Relatorio.IMP", "TMP45355X.IMP"})
        touch(dir.file(name));
    dir.mkdir("TMP45355.IMP");  // a folder named like a spool file
    QDir().mkpath(dir.file("sub"));
    touch(dir.file("sub/TMP45355.IMP"));
    QFile::link(dir.file("TMP4535601.IMP"), dir.file("TMP45350.IMP"));  // a link stays too

    // Four files go: the three TMP4535500123 files (IMP, HTM, CSV) and tmp45300.imp, so letter
    // case does not matter. These stay: day-45356 names, the TXT file, names with non-digits, the
    // folder, the link and the file in sub.
    EXPECT_EQ(print::cleanSpoolFolder(dir.path(), today), 4);

    QStringList left = QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System);
    // A case-sensitive sort puts upper-case names first, so the TMP names come before Tmpfoo and
    // sub comes last.
    left.sort(Qt::CaseSensitive);
    EXPECT_EQ(left, QStringList({"Relatorio.IMP", "TMP45350.IMP", "TMP45355.IMP", "TMP45355.TXT", "TMP45355X.IMP",
                                 "TMP45356.IMP", "TMP4535601.IMP", "Tmpfoo.IMP", "sub"}));
    EXPECT_TRUE(QFile::exists(dir.file("sub/TMP45355.IMP")));
}

TEST(SpoolFilesTest, TextLeavesOutPrinterControlsAndDecodesTheCodePage)
{
    const QByteArray spool = QByteArray(
                                 "\x0f\x1b"
                                 "2") +
                             os::toWindows1252("Ação  é\r\n \r\n") +
                             QByteArray(
                                 "\x12\x1b"
                                 "0fim\r\n");
    // The bytes around the text are dropped and CR LF becomes LF, while the double space and the
    // line of one space are kept.
    EXPECT_EQ(print::spoolText(spool), "Ação  é\n \nfim\n");
}

TEST(SpoolFilesTest, ExportsCarryTheTextInTheCodePage)
{
    const QByteArray spool = QByteArray(
                                 "\x0f\x1b"
                                 "2") +
                             os::toWindows1252("Preço <R$> \"ok\"   \r\nfim\r\n");
    const QString html = os::fromWindows1252(print::spoolToHtml(spool, "OS"));
    EXPECT_TRUE(html.contains("charset=\"windows-1252\""));
    EXPECT_TRUE(html.contains("<pre")) << qPrintable(html);
    // <, > and the double quote are escaped, but the trailing spaces and the CR LF stay as written
    // inside the pre block.
    EXPECT_TRUE(html.contains("Preço &lt;R$&gt; &quot;ok&quot;   \r\nfim")) << qPrintable(html);
    // Each CSV line is one quoted field with inner quotes doubled and trailing spaces dropped.
    // Each line ends in CR LF and the text is in Windows-1252.
    EXPECT_EQ(print::spoolToCsv(spool), os::toWindows1252("\"Preço <R$> \"\"ok\"\"\"\r\n\"fim\"\r\n"));
}

}  // namespace
