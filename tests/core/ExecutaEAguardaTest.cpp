// Running an external program and waiting for it, with the wait window that can stop it.
#include "core/ExecutaEAguarda.h"

#include "support/RecordedDialogs.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <QDialog>
#include <QFile>
#include <QPushButton>
#include <QTimer>

#include <csignal>

using namespace plexon;

namespace {

class ExecutaEAguardaTest : public ::testing::Test {
protected:
    // A shell script as the external program.
    QString programa(const QString& nome, const QString& corpo)
    {
        const QString caminho = dir.file(nome);
        QFile f(caminho);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(("#!/bin/sh\n" + corpo + "\n").toUtf8());
        f.close();
        f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        return caminho;
    }
    QString le(const QString& nome)
    {
        QFile f(dir.file(nome));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

    test::TempDir dir;
    test::RecordedDialogs dialogs;
    int janelas = 0;
};

TEST_F(ExecutaEAguardaTest, ArgumentsReachTheProgramAsTheyAreInItsOwnFolder)
{
    const QString p = programa("consulta", "pwd > saida.txt; for a in \"$@\"; do echo \"[$a]\" >> saida.txt; done");
    dialogs.modal = [this](QDialog&) {
        ++janelas;
        return int(QDialog::Rejected);
    };
    EXPECT_TRUE(core::ExecutaEAguarda(p, {"12.345.678/0001-95", "dois nomes", "x; rm -rf saida.txt", "\"aspas\""}));
    EXPECT_EQ(le("saida.txt"),
              dir.path() + "\n[12.345.678/0001-95]\n[dois nomes]\n[x; rm -rf saida.txt]\n[\"aspas\"]\n");
    EXPECT_EQ(janelas, 0);  // a quick program shows no wait window
}

TEST_F(ExecutaEAguardaTest, AProgramThatCannotStartGivesFalse)
{
    EXPECT_FALSE(core::ExecutaEAguarda(dir.file("nao-existe"), {}));
    const QString semPermissao = programa("sem-permissao", "exit 0");
    QFile::setPermissions(semPermissao, QFileDevice::ReadOwner);
    EXPECT_FALSE(core::ExecutaEAguarda(semPermissao, {}));
}

TEST_F(ExecutaEAguardaTest, TheWaitWindowClosesWhenTheProgramEnds)
{
    // It runs until the wait window is up (or 30 s at most).
    const QString p = programa("lento",
                               "i=0; while [ ! -e janela ] && [ $i -lt 1500 ]; do sleep 0.02; i=$((i+1)); done\n"
                               "echo fim > fim.txt; exit 3");
    dialogs.modal = [this](QDialog& d) {
        ++janelas;
        EXPECT_EQ(d.objectName(), "AguardaPrograma");
        QFile(dir.file("janela")).open(QIODevice::WriteOnly);
        // Safety net for a window that never closes.
        QTimer::singleShot(30000, &d, [&d] { d.done(99); });
        return d.exec();
    };
    EXPECT_TRUE(core::ExecutaEAguarda(p, {}));  // ended, whatever its exit code
    EXPECT_EQ(janelas, 1);
    EXPECT_EQ(le("fim.txt"), "fim\n");
}

TEST_F(ExecutaEAguardaTest, InterruptingTheWaitEndsTheProgram)
{
    // The shell becomes the sleeping program, so the pid written is the one the wait must end.
    const QString p = programa("preso", "echo $$ > pid.txt; exec sleep 60");
    dialogs.modal = [this](QDialog& d) {
        ++janelas;
        d.show();
        d.findChild<QPushButton*>("btInterromper")->click();
        return d.result();
    };
    EXPECT_FALSE(core::ExecutaEAguarda(p, {}));
    EXPECT_EQ(janelas, 1);
    const int pid = le("pid.txt").trimmed().toInt();
    ASSERT_GT(pid, 0);
    EXPECT_NE(::kill(pid, 0), 0);  // gone
}

}  // namespace
