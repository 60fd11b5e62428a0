// The demonstration install: created only on an install without companies, and enough for the
// first start to go straight to the branch form.
#include "ShellFixture.h"

#include "core/Validation.h"
#include "foundation/AutorizaSenha.h"
#include "platform/db/Query.h"
#include "quotes/CadOrcamentosFervolinhoseCia.h"
#include "shell/DemoInstall.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStackedWidget>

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

// The demo of an installation, its branch accepted.
class DemoInstallationTest : public ShellTest, public ::testing::WithParamInterface<int> {
protected:
    void entra(int instalacao)
    {
        ASSERT_TRUE(shell::CriaInstalacaoDemo(instalacao));
        iniciaEmpresas();
        shell::MenuFilial->findChild<QPushButton*>("BotaoOK")->click();
    }
    static int conta(const QString& sql)
    {
        db::Query q(db::aliases::kBrixel, sql);
        q.open();
        return q.field(0).asInteger();
    }
};

TEST_P(DemoInstallationTest, RunsAsTheInstallationWithWhatItsEditorsPickFrom)
{
    entra(GetParam());
    EXPECT_EQ(contexto().NumeroClienteInstalacao, GetParam());

    // Every customer has a valid CPF or CNPJ and a seller whose counter numbers orders.
    db::Query clientes(db::aliases::kBrixel, "SELECT C.NOME, C.CGC, V.UltiPedido FROM Clifor C LEFT JOIN VENDEDOR V"
                                             " ON V.Filial = C.Filial AND V.Cod_Vende = C.Cod_Vend1");
    clientes.open();
    ASSERT_FALSE(clientes.isEmpty());
    for (clientes.first(); !clientes.eof(); clientes.next()) {
        const QString nome = clientes.fieldByName("NOME").asString(), cgc = clientes.fieldByName("CGC").asString();
        EXPECT_TRUE(cgc.size() == 14 ? core::ValidaCnpj(cgc, false) : core::ValidaCpf(cgc, false)) << nome.toStdString();
        EXPECT_FALSE(clientes.fieldByName("UltiPedido").isNull()) << nome.toStdString();
    }
    for (const char* sql : {"SELECT COUNT(*) FROM Resptec", "SELECT COUNT(*) FROM Compress WHERE Filial = 1",
                            "SELECT COUNT(*) FROM Marcas", "SELECT COUNT(*) FROM Vencto WHERE Filial = 1",
                            "SELECT COUNT(*) FROM Profissionais", "SELECT COUNT(*) FROM Aplicacoes",
                            "SELECT COUNT(*) FROM Estproma WHERE NIVEL1 = '90'",
                            "SELECT COUNT(*) FROM Estproma WHERE NIVEL1 <> '90' AND GRADE = 'S'",
                            "SELECT COUNT(*) FROM Estproma WHERE NIVEL1 <> '90' AND GRADE = 'N'",
                            // the equipment register's component choice and the agenda have something to show
                            "SELECT COUNT(*) FROM Estproma WHERE NIVEL1 <> '90' AND Origem = 'R'",
                            "SELECT COUNT(*) FROM CompreIt WHERE Filial = 1 AND CodCompressor = 1",
                            "SELECT COUNT(*) FROM Qualific", "SELECT COUNT(*) FROM AgendaServicos WHERE Filial = 1"})
        EXPECT_GT(conta(sql), 0) << sql;
    EXPECT_TRUE(mensagens.isEmpty()) << mensagens.join('|').toStdString();
}

// The demo's credit limit asks its function password and a user: each demo user, one per level,
// is granted it with the password the README gives.
TEST_P(DemoInstallationTest, AFunctionPasswordCanBeTriedWithTheDemoUsers)
{
    entra(GetParam());
    for (const char* nivel : {"SUP", "ADM", "USU"}) {
        SCOPED_TRACE(nivel);
        dialogs.modal = [nivel](QDialog& d) {
            d.findChild<QLineEdit*>("EdSenha")->setText("credito");
            d.findChild<QLineEdit*>("edUsuario")->setText(nivel);
            d.findChild<QLineEdit*>("edSenhaUsu")->setText(QString(nivel).toLower() + "1");
            d.findChild<QPushButton*>("btnOK")->click();
            return d.result();
        };
        EXPECT_TRUE(foundation::AutorizaSenha(136));
        EXPECT_EQ(contexto().NivelUsuario, nivel);
    }
    EXPECT_TRUE(mensagens.isEmpty()) << mensagens.join('|').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Installations, DemoInstallationTest, ::testing::Values(0, 81, 163));

TEST_F(DemoInstallationTest, TheFirmEditorSavesADocumentMadeOfTheDemoData)
{
    entra(163);
    auto* form = new quotes::TFoCadOrcamentosFervolinhoseCia;
    quotes::FoCadOrcamentosFervolinhoseCia = form;
    form->show();
    form->BtnIncluir->click();  // the type chooser closed: "Conserto"
    form->CbxCliente->setFocus();
    form->CbxCliente->setCurrentIndex(form->CbxCliente->findData(2));
    EXPECT_TRUE(form->CbxClienteExit());  // the customer has a CPF
    form->EdDataServico->setText(form->EdDataEntrada->text());
    form->EdHoraServico->setText("14:00");
    form->EdIluminacao->setText("LED");
    for (QComboBox* lookup : {form->CbxRecepcao, form->CbxEquipamento, form->CbxMarca}) {
        ASSERT_GT(lookup->count(), 1) << lookup->objectName().toStdString();
        lookup->setCurrentIndex(lookup->count() - 1);
    }
    form->EdModelo->setText("CSI 10");
    form->EdSerie->setText("A-1234");
    form->CbxAnoFabric->setCurrentIndex(form->CbxAnoFabric->findText("2020"));
    form->EdTempoInstalacao->setText("2 ANOS");
    form->MmMaterial->setPlainText("ESCADA");
    form->BtnGravar->click();
    EXPECT_TRUE(mensagens.isEmpty()) << mensagens.join('|').toStdString();
    EXPECT_EQ(conta("SELECT COUNT(*) FROM OrcaOfic WHERE Tipo = 'Con' AND Cod_Clifor = 2 AND Cod_Equipto > 0"
                    " AND Cod_MarcaEquip > 0"),
              1);
    delete form;
}

}  // namespace
}  // namespace plexon::test
