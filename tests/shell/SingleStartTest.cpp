// Starting the program on the program folder of one that already runs: the user is told, and
// the running one is asked forward.
#include "ShellFixture.h"

#include "platform/os/Paths.h"
#include "platform/os/SingleInstance.h"
#include "support/DatabaseServer.h"

#include <QProcess>

namespace plexon::test {
namespace {

// The first program, in a process of its own on this test's program folder.
void startFirst(QProcess& primeiro)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("PLEXON_PROGRAM_DIR", os::Paths::programDir());
    primeiro.setProcessEnvironment(env);
    primeiro.setProgram(PLEXON_SINGLE_INSTANCE_PROBE);
    primeiro.setArguments({"Plexon32", "hold"});
    primeiro.start();
    ASSERT_TRUE(primeiro.waitForReadyRead(30000));
    ASSERT_EQ(primeiro.readLine().trimmed(), "primary");
}

TEST_F(ShellTest, ASecondProgramOnTheSameProgramFolderSaysTheFirstIsOpen)
{
    if (onDatabaseServer()) GTEST_SKIP() << "stores no data: runs once, on the files";
    QProcess primeiro;
    startFirst(primeiro);

    os::SingleInstance segundo;
    EXPECT_FALSE(shell::startAsOnlyProgram(segundo));
    EXPECT_EQ(mensagens, QStringList{"O programa já está aberto nesta estação com a pasta de programa " +
                                     QDir::toNativeSeparators(os::Paths::programDir()) +
                                     ": use a janela já aberta, que foi chamada à frente."});
    ASSERT_TRUE(primeiro.canReadLine() || primeiro.waitForReadyRead(30000));
    EXPECT_EQ(primeiro.readLine().trimmed(), "forward");

    // Once the first has ended, a start runs without a word.
    primeiro.kill();
    ASSERT_TRUE(primeiro.waitForFinished(30000));
    mensagens.clear();
    os::SingleInstance terceiro;
    EXPECT_TRUE(shell::startAsOnlyProgram(terceiro));
    EXPECT_TRUE(terceiro.isPrimary());
    EXPECT_TRUE(mensagens.isEmpty()) << mensagens.join('|').toStdString();
}

}  // namespace
}  // namespace plexon::test
