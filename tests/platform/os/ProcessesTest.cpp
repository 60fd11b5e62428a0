/*
 * Checks the process helpers. runProgram waits and returns the exit code, or -1 when the program
 * cannot start or is killed at its timeout; startProgram returns without waiting; shellUrl keeps
 * addresses and turns paths into local file URLs.
 */
#include "platform/os/Processes.h"

#include "platform/os/Paths.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QTest>

using namespace plexon::os;

namespace {

TEST(Processes, RunProgramReturnsTheExitCodeOrMinusOne)
{
    plexon::test::TempDir tmp;
    EXPECT_EQ(runProgram("/bin/sh", {"-c", "exit 3"}), 3);
    // The third argument is the working folder; pwd's output is compared as canonical paths so
    // links in the temporary path do not matter.
    EXPECT_EQ(runProgram("/bin/sh", {"-c", "pwd > onde.txt"}, tmp.path()), 0);
    QFile where(tmp.file("onde.txt"));
    ASSERT_TRUE(where.open(QIODevice::ReadOnly));
    EXPECT_EQ(QDir(QString::fromLocal8Bit(where.readAll().trimmed())).canonicalPath(),
              QDir(tmp.path()).canonicalPath());

    EXPECT_EQ(runProgram(tmp.file("nao-existe")), -1);
    // The fourth argument is the timeout in milliseconds: 100 against a 30-second sleep.
    EXPECT_EQ(runProgram("/bin/sh", {"-c", "exec sleep 30"}, {}, 100), -1);  // killed at the timeout
}

TEST(Processes, StartProgramDoesNotWait)
{
    plexon::test::TempDir tmp;
    const QString marker = tmp.file("feito.txt");
    // sh receives the marker path as $0, and the test polls up to 10 seconds for the file.
    ASSERT_TRUE(startProgram("/bin/sh", {"-c", "echo ok > \"$0\"", marker}));
    EXPECT_TRUE(QTest::qWaitFor([&] { return QFile::exists(marker); }, 10000));
    EXPECT_FALSE(startProgram(tmp.file("nao-existe")));
}

TEST(Processes, ShellUrlKeepsAddressesAndMapsPaths)
{
    plexon::test::TempDir tmp;
    ScopedPaths paths(PathSettings{.home = tmp.path()});
    EXPECT_EQ(shellUrl("https://exemplo.com.br/consulta?cnpj=1"), QUrl("https://exemplo.com.br/consulta?cnpj=1"));
    EXPECT_EQ(shellUrl("mailto:contato@exemplo.com.br"), QUrl("mailto:contato@exemplo.com.br"));
    // A drive path goes through Paths, so it lands below the temporary home's data folder.
    EXPECT_EQ(shellUrl("C:\\Docs\\Orçamento 12.pdf"),
              QUrl::fromLocalFile(tmp.file(QString::fromUtf8("dados/C/Docs/Orçamento 12.pdf"))));
    EXPECT_EQ(shellUrl("/tmp/a.pdf"), QUrl::fromLocalFile("/tmp/a.pdf"));
}

}  // namespace
