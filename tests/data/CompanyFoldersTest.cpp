// A company's folder from the data that name it: only a listed company's existing folder of
// safe names, and where its tables are to be used, only one that holds a database already;
// nothing is created on the way.
#include "data/CompanyFolders.h"
#include "data/DataTables.h"
#include "platform/db/Database.h"
#include "support/Rows.h"
#include "support/TestInstall.h"

#include <gtest/gtest.h>
#include <QDir>

namespace plexon::test {
namespace {

using data::CompanyDatabase;

class CompanyFoldersTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        data::registerDataTables();
        alfa = install.companyFolder("Plexon\\Alfa");
        db::Database::at(alfa);  // a company in use: its database exists
        vazia = install.companyFolder("Plexon\\Vazia");
        solta = install.companyFolder("Plexon\\Solta");
        db::Database::at(solta);  // a database, but no company names the folder
        int codigo = 0;
        for (const char* pasta : {"Plexon\\Alfa\\", "Plexon\\Vazia", "Plexon\\Sumiu"})
            insertRow(install.installDir(), "Empresa",
                      {{"Codigo", ++codigo}, {"Nome", QString("EMPRESA %1").arg(codigo)}, {"Diretorio", pasta}});
    }

    TestInstall install;
    QString alfa, vazia, solta;
};

TEST_F(CompanyFoldersTest, OnlyAListedCompanysExistingFolderWithItsDatabaseIsTaken)
{
    struct Caso {
        QString diretorio;
        CompanyDatabase banco;
        QString pasta;  // relative to the install's "C:" data folder; empty when refused
        QString recusa;
    };
    const QList<Caso> casos{
        {"Plexon\\Alfa", CompanyDatabase::Required, "Plexon/Alfa", ""},
        {" plexon/alfa\\ ", CompanyDatabase::Required, "Plexon/Alfa", ""},  // case, separators, spaces
        {"Plexon\\Solta", CompanyDatabase::Required, "", "Nenhuma empresa cadastrada usa a pasta C:\\Plexon\\Solta."},
        {"Plexon\\Vazia", CompanyDatabase::Required, "",
         "A pasta C:\\Plexon\\Vazia não tem o banco de dados da empresa."},
        {"Plexon\\Vazia", CompanyDatabase::Optional, "Plexon/Vazia", ""},  // being chosen: opened by the choice
        {"Plexon\\Sumiu", CompanyDatabase::Optional, "", "Pasta da empresa não encontrada: C:\\Plexon\\Sumiu"},
        {"..\\..\\etc", CompanyDatabase::Optional, "", "Pasta da empresa inválida: ..\\..\\etc"},
        {"C:\\Plexon\\Alfa", CompanyDatabase::Required, "", "Pasta da empresa inválida: C:\\Plexon\\Alfa"},
        {"", CompanyDatabase::Optional, "", "Pasta da empresa inválida: "},
    };
    const QDir raiz(QDir(install.dataRoot()).filePath("C"));
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.diretorio.toStdString());
        const data::CompanyFolder r = data::companyFolder(c.diretorio, c.banco);
        EXPECT_EQ(bool(r), !c.pasta.isEmpty());
        EXPECT_EQ(r.refusal, c.recusa);
        if (!c.pasta.isEmpty()) {
            EXPECT_EQ(QDir(r.folder).canonicalPath(), QDir(raiz.filePath(c.pasta)).canonicalPath());
            EXPECT_EQ(r.windowsFolder.toUpper(), ("C:\\" + QString(c.pasta).replace('/', '\\')).toUpper());
        }
    }
    // Refusing created nothing: no database in the empty folder, no missing folder.
    EXPECT_FALSE(db::Database::hasDatabase(vazia));
    EXPECT_FALSE(raiz.exists("Plexon/Sumiu"));
}

TEST_F(CompanyFoldersTest, WithoutACompanyTableNoFolderIsACompanysAndNoneIsCreated)
{
    TestInstall outra;  // a fresh install: no company table
    db::Database::at(outra.companyFolder("Plexon\\Alfa"));
    EXPECT_EQ(data::companyFolder("Plexon\\Alfa").refusal, "Nenhuma empresa cadastrada usa a pasta C:\\Plexon\\Alfa.");
    EXPECT_EQ(data::companyDirectory(1), "");
    EXPECT_FALSE(db::Database::hasDatabase(outra.installDir()));
}

TEST_F(CompanyFoldersTest, ACompanysCodeGivesItsFolderName)
{
    EXPECT_EQ(data::companyDirectory(2), "Plexon\\Vazia");
    EXPECT_EQ(data::companyDirectory(9), "");
}

}  // namespace
}  // namespace plexon::test
