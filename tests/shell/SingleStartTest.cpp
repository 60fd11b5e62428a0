// Starting the program on the program folder of one that already runs: the running one, started
// as the program starts, really comes forward (its minimised window shown and active, or the
// window its user worked in last), and the user of the second start is told what happened.
#include "ShellFixture.h"

#include "platform/os/Paths.h"
#include "platform/os/SingleInstance.h"
#include "support/DatabaseServer.h"

#include <QProcess>

namespace plexon::test {
namespace {

// The first program, in a process of its own on this test's program folder.
void startFirst(QProcess& primeiro, const QStringList& argumentos = {})
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("PLEXON_PROGRAM_DIR", os::Paths::programDir());
    primeiro.setProcessEnvironment(env);
    primeiro.setProgram(PLEXON_FIRST_PROGRAM);
    primeiro.setArguments(argumentos);
    primeiro.start();
    ASSERT_TRUE(primeiro.waitForReadyRead(30000)) << primeiro.readAllStandardError().toStdString();
    ASSERT_EQ(primeiro.readLine().trimmed(), "primary");
}

// What the first program did with the request: "forward", its window shown, not minimised, active.
QByteArray answerOf(QProcess& primeiro)
{
    if (!primeiro.canReadLine() && !primeiro.waitForReadyRead(30000)) return {};
    return primeiro.readLine().trimmed();
}

QString pasta()
{
    return QDir::toNativeSeparators(os::Paths::programDir());
}

TEST_F(ShellTest, ASecondProgramOnTheSameProgramFolderBringsTheFirstForwardAndSaysSo)
{
    if (onDatabaseServer()) GTEST_SKIP() << "stores no data: runs once, on the files";
    QProcess primeiro;
    startFirst(primeiro);

    os::SingleInstance segundo;
    EXPECT_FALSE(shell::startAsOnlyProgram(segundo));
    EXPECT_EQ(mensagens, QStringList{"O programa já está aberto nesta estação com a pasta de programa " + pasta() +
                                     ": use a janela já aberta, que foi chamada à frente."});
    EXPECT_EQ(answerOf(primeiro), "forward 1 0 1");

    // Once the first has ended, a start runs without a word.
    primeiro.kill();
    ASSERT_TRUE(primeiro.waitForFinished(30000));
    mensagens.clear();
    os::SingleInstance terceiro;
    EXPECT_TRUE(shell::startAsOnlyProgram(terceiro));
    EXPECT_TRUE(terceiro.isPrimary());
    EXPECT_TRUE(mensagens.isEmpty()) << mensagens.join('|').toStdString();
}

// A first program busy with its work answers once free: the second start does not say the
// window came forward before it did.
TEST_F(ShellTest, AFirstProgramBusyWhenASecondStartsComesForwardOnceFreeAndTheSecondSaysSo)
{
    if (onDatabaseServer()) GTEST_SKIP() << "stores no data: runs once, on the files";
    QProcess primeiro;
    startFirst(primeiro, {"ocupado"});

    os::SingleInstance segundo;
    EXPECT_FALSE(shell::startAsOnlyProgram(segundo));
    EXPECT_EQ(mensagens, QStringList{"O programa já está aberto nesta estação com a pasta de programa " + pasta() +
                                     " e está ocupado: use a janela já aberta, que vem à frente assim que ele "
                                     "terminar o que está fazendo."});
    EXPECT_EQ(answerOf(primeiro), "forward 1 0 1");
    primeiro.kill();
    ASSERT_TRUE(primeiro.waitForFinished(30000));
}

// The first program, started as the program starts, follows the window the user works in: a
// second start brings forward the editor the user activated last, minimised with the menu, and not
// the menu behind it.
TEST_F(ShellTest, ASecondStartBringsForwardTheWindowTheFirstProgramsUserWorkedIn)
{
    if (onDatabaseServer()) GTEST_SKIP() << "stores no data: runs once, on the files";
    QProcess primeiro;
    startFirst(primeiro, {"editor"});

    os::SingleInstance segundo;
    EXPECT_FALSE(shell::startAsOnlyProgram(segundo));
    EXPECT_EQ(answerOf(primeiro), "forward foCadOrcamentos 0");
    primeiro.kill();
    ASSERT_TRUE(primeiro.waitForFinished(30000));
}

}  // namespace
}  // namespace plexon::test
