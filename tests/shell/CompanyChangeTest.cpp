// A company change moves everything: what is open on the alias reads the new company, and the
// forms kept hidden for reuse are closed with the others when the branch form closes.
#include "ShellFixture.h"

#include "platform/db/Query.h"

#include <QCloseEvent>
#include <QDialog>

namespace plexon::test {
namespace {

// A form that is hidden instead of freed, as the editors are; counts its close handler's runs.
class ReusedForm : public QDialog {
public:
    explicit ReusedForm(const QString& name) { setObjectName(name); }
    int closes = 0;

protected:
    void closeEvent(QCloseEvent* e) override
    {
        ++closes;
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

    // Chooses the company of `code` in the listed company form.
    void choose(int code)
    {
        auto& form = *shell::foMenuEmpresa;
        if (!form.isVisible()) iniciaEmpresas();
        ASSERT_TRUE(form.Table1->locate("Codigo", code));
        form.Button1Click();
    }
};

TEST_F(CompanyChangeTest, TablesAndQueriesOpenOnTheAliasReadTheNewCompany)
{
    choose(1);
    db::Table branches("Brixel", "Filial");
    branches.open();
    db::Query names("Brixel", "SELECT NOME FROM Filial ORDER BY Filial");
    names.open();
    db::Table byFolder(install.companyFolder("Plexon\\Alfa"), "Filial");  // named by folder: stays
    byFolder.open();
    ASSERT_EQ(branches.fieldByName("NOME").asString(), "ALFA MATRIZ");
    fechaFilial();

    choose(2);
    ASSERT_TRUE(branches.active());
    EXPECT_EQ(branches.recordCount(), 2);
    EXPECT_EQ(branches.fieldByName("NOME").asString(), "BETA LOJA");
    EXPECT_TRUE(branches.findKey({4}));
    ASSERT_TRUE(names.active());
    EXPECT_EQ(names.recordCount(), 2);
    EXPECT_EQ(names.fieldByName("NOME").asString(), "BETA LOJA");
    EXPECT_EQ(byFolder.fieldByName("NOME").asString(), "ALFA MATRIZ");
}

TEST_F(CompanyChangeTest, ClosingTheBranchFormClosesHiddenReusedFormsButNotNeverShownOnes)
{
    ReusedForm reused("foEditorReusado");
    ReusedForm neverShown("foNuncaMostrado");
    reused.show();
    reused.hide();

    choose(1);
    fechaFilial();

    EXPECT_EQ(reused.closes, 1);
    EXPECT_EQ(neverShown.closes, 0);
}

}  // namespace
}  // namespace plexon::test
