// Starting the credit-bureau query program.
#include "AccessFixture.h"

#include "foundation/ConsultaEquifax.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QThread>

namespace plexon::test {
namespace {

// Branch 3 is what the program must receive as its second argument. The install folder is made so
// the program can be written into it.
class ConsultaEquifaxTest : public AccessFixture {
protected:
    void SetUp() override
    {
        AccessFixture::SetUp();
        core::contexto().FilialAtual = 3;
        os::Paths::ensureDir(os::Paths::installDir());
    }

    // The program: notes each start, then writes its arguments into a file of the install folder.
    void instalaPrograma()
    {
        QFile f(os::Paths::installFile(foundation::kProgramaConsultaEquifax));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Each start appends an "x" to starts.txt. The argument count and the first three
        // arguments go to a temporary file that is then renamed, so args.txt only ever appears
        // complete.
        f.write("#!/bin/sh\necho x >> starts.txt\necho \"$# $1|$2|$3\" > args.tmp && mv args.tmp args.txt\n");
        f.close();
        // Without execute permission the script could not be started.
        f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }

    // What the program received, once it has written it (it runs on its own).
    static QString argumentos()
    {
        QFile f(os::Paths::installFile("args.txt"));
        // The test polls every 20 ms for up to 20 seconds. If the file never appears, it returns
        // an empty string.
        const QDeadlineTimer prazo(20000);
        while (!f.exists() && !prazo.hasExpired()) QThread::msleep(20);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()).trimmed() : QString();
    }

    LoginBase base{os::Paths::localPath(kDirBaseLogin)};
};

TEST_F(ConsultaEquifaxTest, StartsTheProgramWithZeroBranchAndCustomer)
{
    instalaPrograma();
    EXPECT_TRUE(foundation::ExecutaConsultaEquifax(99, 1234));
    // Three arguments: 0, then the current branch 3, then the customer 1234. The first value
    // passed to the call, 99, does not reach the program.
    EXPECT_EQ(argumentos(), "3 0|3|1234");
    EXPECT_TRUE(mensagens.isEmpty());
}

TEST_F(ConsultaEquifaxTest, AMissingProgramIsReported)
{
    // Nothing is installed, so the call fails with an Error message.
    EXPECT_FALSE(foundation::ExecutaConsultaEquifax(0, 1234));
    EXPECT_EQ(mensagens, QStringList({"Aplicativo não localizado..."}));
    EXPECT_EQ(tipos.value(0), ui::MsgKind::Error);
}

TEST_F(ConsultaEquifaxTest, InAStartByTheParentProgramTheUserNeedsThePermission)
{
    instalaPrograma();
    auto& c = core::contexto();
    c.ExecutadoPorOsExec = true;
    c.ControlaPermissoes = true;
    c.DirBaseLogin = kDirBaseLogin;
    c.CodUsuario = "ANA";
    c.NivelUsuario = "USU";
    // ANA belongs to group 1 of branch 3, and the permission is catalogued but not yet granted, so
    // the first call is refused with a message naming it.
    base.grupo(1, "S");
    base.membro(3, "ANA", 1);
    base.catalogo("AcessoConsEquifaxAuto", "Consulta Equifax");

    EXPECT_FALSE(foundation::ExecutaConsultaEquifax(0, 1234));
    ASSERT_EQ(mensagens.size(), 1);
    EXPECT_TRUE(mensagens[0].contains("AcessoConsEquifaxAuto")) << mensagens[0].toStdString();

    base.permissao(1, "AcessoConsEquifaxAuto");
    // The permission cache is cleared so the grant just made is seen.
    foundation::FechaCachePermissoes();
    EXPECT_TRUE(foundation::ExecutaConsultaEquifax(0, 1234));
    EXPECT_EQ(argumentos(), "3 0|3|1234");
    QFile inicios(os::Paths::installFile("starts.txt"));  // the refused call started nothing
    ASSERT_TRUE(inicios.open(QIODevice::ReadOnly));
    // A single "x" shows that only the permitted call started the program.
    EXPECT_EQ(inicios.readAll(), "x\n");
}

}  // namespace
}  // namespace plexon::test
