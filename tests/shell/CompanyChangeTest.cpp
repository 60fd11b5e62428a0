// A company change moves everything: what is open on the alias reads the new company, and the
// forms kept hidden for reuse are closed with the others when the branch form closes.
#include "ShellFixture.h"

#include "platform/db/Query.h"

#include <QCloseEvent>
#include <QDialog>

namespace plexon::test {
namespace {

// A form that is hidden instead of freed, as the editors are; counts its close handler's runs.
class FormReusado : public QDialog {
public:
    explicit FormReusado(const QString& nome) { setObjectName(nome); }
    int fechamentos = 0;

protected:
    void closeEvent(QCloseEvent* e) override
    {
        ++fechamentos;
        QDialog::closeEvent(e);
    }
};

class CompanyChangeTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        empresa({1, "Alfa", "Plexon\\Alfa"});
        empresa({2, "Beta", "Plexon\\Beta"});
        filial("Plexon\\Alfa", 1, "ALFA MATRIZ");
        filial("Plexon\\Beta", 3, "BETA LOJA");
        filial("Plexon\\Beta", 4, "BETA FILIAL");
    }

    // Chooses the company of `codigo` in the listed company form.
    void escolhe(int codigo)
    {
        auto& form = *shell::foMenuEmpresa;
        if (!form.isVisible()) iniciaEmpresas();
        ASSERT_TRUE(form.Table1->locate("Codigo", codigo));
        form.Button1Click();
    }
};

TEST_F(CompanyChangeTest, TablesAndQueriesOpenOnTheAliasReadTheNewCompany)
{
    escolhe(1);
    db::Table filiais("Brixel", "Filial");
    filiais.open();
    db::Query nomes("Brixel", "SELECT NOME FROM Filial ORDER BY Filial");
    nomes.open();
    db::Table fixa(install.companyFolder("Plexon\\Alfa"), "Filial");  // named by folder: stays
    fixa.open();
    ASSERT_EQ(filiais.fieldByName("NOME").asString(), "ALFA MATRIZ");
    fechaFilial();

    escolhe(2);
    ASSERT_TRUE(filiais.active());
    EXPECT_EQ(filiais.recordCount(), 2);
    EXPECT_EQ(filiais.fieldByName("NOME").asString(), "BETA LOJA");
    EXPECT_TRUE(filiais.findKey({4}));
    ASSERT_TRUE(nomes.active());
    EXPECT_EQ(nomes.recordCount(), 2);
    EXPECT_EQ(nomes.fieldByName("NOME").asString(), "BETA LOJA");
    EXPECT_EQ(fixa.fieldByName("NOME").asString(), "ALFA MATRIZ");
}

TEST_F(CompanyChangeTest, ClosingTheBranchFormClosesHiddenReusedFormsButNotNeverShownOnes)
{
    FormReusado reusado("foEditorReusado");
    FormReusado nuncaMostrado("foNuncaMostrado");
    reusado.show();
    reusado.hide();

    escolhe(1);
    fechaFilial();

    EXPECT_EQ(reusado.fechamentos, 1);
    EXPECT_EQ(nuncaMostrado.fechamentos, 0);
}

}  // namespace
}  // namespace plexon::test
