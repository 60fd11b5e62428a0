// Copying a record into another company's folder.
#include "core/Contexto.h"
#include "data/DataTables.h"
#include "foundation/CopiaRegistrosEmpresa.h"
#include "foundation/SelecaoMultipla.h"
#include "platform/db/Database.h"
#include "platform/db/Errors.h"
#include "platform/db/Table.h"
#include "support/RecordedDialogs.h"
#include "support/Rows.h"
#include "support/StateGuard.h"
#include "support/TestInstall.h"

#include <gtest/gtest.h>
#include <QDialog>
#include <QDir>
#include <QTableView>
#include <QWidget>

namespace plexon::test {
namespace {

using foundation::CopiaRegistrosEmpresa;
using foundation::EmpresaDestinoCopia;
using foundation::TFoSelecaoMultipla;

const QString kExiste = QStringLiteral("O registro ja existe na base de destino. Deseja atualizar?");
const QString kEnderecos = QStringLiteral(
    "SELECT Filial, Cod_Clifor, Codigo, Endereco, Cidade FROM Endereco "
    "ORDER BY Filial, Cod_Clifor, Codigo");

class CopiaRegistrosEmpresaTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        data::registerDataTables();
        db::registerTable(db::TableDef("CopiaTeste")
                              .shortInt("Filial")
                              .text("Serie", 3)
                              .date("Data")
                              .longInt("Numero")
                              .autoInc("Seq")
                              .text("Descricao", 30)
                              .number("Valor")
                              .key({"Filial", "Serie", "Data", "Numero"}));
        alfa = install.companyFolder("Plexon\\Alfa");
        beta = install.companyFolder("Plexon\\Beta");
        db::Database::at(beta);  // a company in use: its database exists
        for (const auto& [codigo, nome, pasta] :
             {std::tuple{1, "ALFA", "Plexon\\Alfa"}, {2, "BETA", "Plexon\\Beta"}, {3, "FORA", "..\\..\\fora"}})
            insertRow(install.installDir(), "Empresa", {{"Codigo", codigo}, {"Nome", nome}, {"Diretorio", pasta}});
        core::contexto().DirEmpresa = "C:\\Plexon\\Alfa";
        db::aliases::set(db::aliases::kBrixel, alfa);
        endereco(alfa, 1, "RUA DAS FLORES", "CAMPINAS");

        dialogs.modal = [this](QDialog& d) {
            auto& s = static_cast<TFoSelecaoMultipla&>(d);
            d.show();
            ++selecoes;
            preSelecao = coluna(s.findChild<QTableView*>("DBGrid2"));
            if (escolha.isEmpty()) return int(QDialog::Rejected);
            s.SpeedButton2Click();
            QTableView* lista = s.findChild<QTableView*>("DbgLista");
            const int linha = int(coluna(lista).indexOf(escolha));
            EXPECT_GE(linha, 0) << escolha.toStdString();
            lista->setCurrentIndex(lista->model()->index(linha, 0));
            s.BtnSelClick();
            s.Btn_selClick();
            return d.result();
        };
        dialogs.answer = [this](const ui::MessageRequest& m) {
            return m.kind == ui::MsgKind::Confirmation ? resposta : ui::Ok;
        };
    }

    static QStringList coluna(QTableView* g)
    {
        QStringList valores;
        for (int r = 0; r < g->model()->rowCount(); ++r) valores << g->model()->index(r, 0).data().toString();
        return valores;
    }
    static void endereco(const QString& pasta, int codigo, const QString& rua, const QString& cidade)
    {
        insertRow(pasta, "Endereco",
                  {{"Filial", 1}, {"Cod_Clifor", 10}, {"Codigo", codigo}, {"Endereco", rua}, {"Cidade", cidade}});
    }
    void copia(const QString& valores = "1|10|1", bool esquece = false, bool pergunta = false)
    {
        CopiaRegistrosEmpresa(&pai, "Filial|Cod_Clifor|Codigo", valores, "Endereco", esquece, pergunta);
    }

    StateGuard guarda;
    TestInstall install;
    QString alfa, beta;
    RecordedDialogs dialogs;
    QWidget pai;
    QString escolha = "2";
    QStringList preSelecao;
    int selecoes = 0;
    ui::Button resposta = ui::Yes;
};

TEST_F(CopiaRegistrosEmpresaTest, TheFirstCopyAsksForTheCompanyAndInsertsTheRecordThere)
{
    copia();
    EXPECT_EQ(selecoes, 1);
    EXPECT_EQ(EmpresaDestinoCopia, "2");
    EXPECT_EQ(readRows(beta, kEnderecos), QStringList({"1|10|1|RUA DAS FLORES|CAMPINAS"}));
    EXPECT_TRUE(dialogs.texts.isEmpty());
}

TEST_F(CopiaRegistrosEmpresaTest, AnExistingRecordIsUpdatedOnlyWhenTheUserSaysYes)
{
    endereco(beta, 1, "RUA VELHA", "SANTOS");
    resposta = ui::No;
    copia();
    EXPECT_EQ(dialogs.texts, QStringList({kExiste}));
    EXPECT_EQ(readRows(beta, kEnderecos), QStringList({"1|10|1|RUA VELHA|SANTOS"}));

    resposta = ui::Yes;
    copia();
    EXPECT_EQ(selecoes, 1);  // the target is remembered for the rest of the run
    EXPECT_EQ(dialogs.texts, QStringList({kExiste, kExiste}));
    EXPECT_EQ(readRows(beta, kEnderecos), QStringList({"1|10|1|RUA DAS FLORES|CAMPINAS"}));
}

TEST_F(CopiaRegistrosEmpresaTest, TheRememberedTargetIsAskedAgainOnRequestOrAfterForgettingIt)
{
    copia();
    ASSERT_EQ(selecoes, 1);
    escolha = "1";  // the same company: the record is there already
    resposta = ui::No;
    copia("1|10|1", false, true);
    EXPECT_EQ(selecoes, 2);
    EXPECT_EQ(preSelecao, QStringList({"2"}));  // the dialog starts from the remembered target
    EXPECT_EQ(EmpresaDestinoCopia, "1");

    escolha = "2";
    copia("1|10|1", true, false);
    EXPECT_EQ(selecoes, 3);
    EXPECT_TRUE(preSelecao.isEmpty());  // forgotten
    EXPECT_EQ(EmpresaDestinoCopia, "2");
}

TEST_F(CopiaRegistrosEmpresaTest, NoChoiceOrAnUnusableCompanyCopiesNothing)
{
    escolha.clear();
    copia();
    EXPECT_EQ(dialogs.texts, QStringList({"Você deve selecionar ao menos um registro !"}));
    EXPECT_EQ(dialogs.kinds.value(0), ui::MsgKind::Warning);

    for (const QString& codigo : {QStringLiteral("77"), QStringLiteral("3")}) {  // not listed; outside the drive
        dialogs.texts.clear();
        EmpresaDestinoCopia = codigo;
        copia();
        EXPECT_EQ(dialogs.texts, QStringList({"Erro ao selecionar empresa de destino!!!"})) << codigo.toStdString();
    }
    EXPECT_TRUE(readRows(beta, kEnderecos).isEmpty());
    EXPECT_FALSE(QDir(install.dataRoot()).exists("fora"));
}

TEST_F(CopiaRegistrosEmpresaTest, TableAndKeyNamesMustBeKnownAndValuesAreBoundNeverPasted)
{
    EmpresaDestinoCopia = "2";
    EXPECT_THROW(
        CopiaRegistrosEmpresa(&pai, "Filial|Cod_Clifor|Codigo", "1|10|1", "Endereco; DROP TABLE Clifor", false, false),
        db::DbError);
    EXPECT_THROW(CopiaRegistrosEmpresa(&pai, "Filial|Cod_Clifor|1=1 OR Codigo", "1|10|1", "Endereco", false, false),
                 db::DbError);
    EXPECT_THROW(copia("1|10|1 OR 1=1"), db::DbError);  // not a number
    copia("1|10|2");                                    // no such record
    EXPECT_EQ(dialogs.texts, QStringList({"Registro não encontrado."}));
    EXPECT_TRUE(readRows(beta, kEnderecos).isEmpty());
    EXPECT_EQ(selecoes, 0);
}

TEST_F(CopiaRegistrosEmpresaTest, ATargetRecordAnotherUserEditsIsLeftAloneWhenTheUserGivesUp)
{
    endereco(beta, 1, "RUA VELHA", "SANTOS");
    db::Table outroUsuario(beta, "Endereco");
    outroUsuario.open();
    outroUsuario.edit();  // holds the record's lock
    EmpresaDestinoCopia = "2";
    dialogs.answer = [](const ui::MessageRequest& m) {
        return m.kind == ui::MsgKind::Confirmation ? ui::Yes : ui::Cancel;
    };
    copia();
    EXPECT_EQ(dialogs.texts, QStringList({kExiste, "Existe outro usuário alterando este registro"}));
    outroUsuario.cancel();
    EXPECT_EQ(readRows(beta, kEnderecos), QStringList({"1|10|1|RUA VELHA|SANTOS"}));
}

TEST_F(CopiaRegistrosEmpresaTest, AnEmptyTextKeyAndADateKeyFindTheTargetRecord)
{
    const QStringList campos{"Filial", "Serie", "Data", "Numero", "Descricao", "Valor"};
    insertRow(alfa, "CopiaTeste", campos, {1, "", QDate(2024, 12, 25), 7, "NOVA", 12.5});
    insertRow(alfa, "CopiaTeste", campos, {1, "A", QDate(2024, 12, 25), 7, "OUTRA SERIE", 1});
    insertRow(beta, "CopiaTeste", campos, {1, "", QDate(2024, 12, 25), 7, "VELHA", 1});
    insertRow(beta, "CopiaTeste", campos, {1, "", QDate(2024, 12, 26), 7, "OUTRO DIA", 2});
    EmpresaDestinoCopia = "2";
    CopiaRegistrosEmpresa(&pai, "Filial|Serie|Data|Numero", "1||25/12/2024|7", "CopiaTeste", false, false);
    EXPECT_EQ(dialogs.texts, QStringList({kExiste}));
    EXPECT_EQ(readRows(beta, "SELECT Serie, Data, Descricao, Valor FROM CopiaTeste ORDER BY Data"),
              QStringList({"|25/12/2024|NOVA|12.5", "|26/12/2024|OUTRO DIA|2"}));
}

}  // namespace
}  // namespace plexon::test
