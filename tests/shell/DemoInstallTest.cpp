// The demonstration install: created only on an install without companies, and enough for the
// first start to go straight to the branch form.
#include "ShellFixture.h"

#include "shell/DemoInstall.h"

namespace plexon::test {
namespace {

using core::contexto;

TEST_F(ShellTest, DemoInstallLeadsStraightToTheBranchForm)
{
    ASSERT_TRUE(shell::CriaInstalacaoDemo());
    iniciaEmpresas();
    EXPECT_TRUE(mensagens.isEmpty());
    EXPECT_EQ(formsModais, 1);
    EXPECT_EQ(contexto().DirEmpresa, "C:\\Plexon\\Demo");
    EXPECT_EQ(contexto().NomeEmpresa, "EMPRESA DEMONSTRAÇÃO");
    EXPECT_EQ(itensFilial(), QStringList{"0001 - EMPRESA DEMONSTRAÇÃO LTDA"});

    shell::MenuFilial->findChild<QPushButton*>("BotaoOK")->click();
    EXPECT_EQ(contexto().FilialAtual, 1);
    EXPECT_EQ(contexto().NumeroClienteInstalacao, 0);
    // The branch's settings rows are there for the modules.
    for (db::Table* detalhe : {data::DMFilial->TEstoqCfg, data::DMFilial->TEscriCfg, data::DMFilial->TCreCfg,
                               data::DMFilial->TFaturCfg, data::DMFilial->TPedidCfp}) {
        detalhe->open();
        EXPECT_EQ(detalhe->recordCount(), 1) << detalhe->objectName().toStdString();
    }
    data::DMFilial->TLimitCod->open();
    EXPECT_EQ(data::DMFilial->TLimitCod->fieldByName("Cod_FimCli").asInteger(), 49999);
}

TEST_F(ShellTest, DemoInstallIsMadeOnce)
{
    ASSERT_TRUE(shell::CriaInstalacaoDemo());
    EXPECT_FALSE(shell::CriaInstalacaoDemo());
    db::Table filiais(install.companyFolder("Plexon\\Demo"), "Filial");
    filiais.open();
    EXPECT_EQ(filiais.recordCount(), 1);
}

TEST_F(ShellTest, DemoInstallLeavesAnInstallWithCompaniesAlone)
{
    empresa({7, "Cliente Real", "Real\\Dados"});
    EXPECT_FALSE(shell::CriaInstalacaoDemo());
    db::Table empresas(install.installDir(), "Empresa");
    empresas.open();
    EXPECT_EQ(empresas.recordCount(), 1);
    EXPECT_FALSE(QDir(install.dataRoot() + "/C/Plexon/Demo").exists());
}

TEST_F(ShellTest, DemoInstallCompletesAHalfMadeInstall)
{
    // A first run that stopped after the branch table: the company row is still missing.
    filial("Plexon\\Demo", 1, "EMPRESA DEMONSTRAÇÃO LTDA");
    ASSERT_TRUE(shell::CriaInstalacaoDemo());
    db::Table filiais(install.companyFolder("Plexon\\Demo"), "Filial");
    filiais.open();
    EXPECT_EQ(filiais.recordCount(), 1);
    db::Table empresas(install.installDir(), "Empresa");
    empresas.open();
    EXPECT_EQ(empresas.recordCount(), 1);
}

}  // namespace
}  // namespace plexon::test
