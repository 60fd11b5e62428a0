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

// The confirmation asked when the target already has the record.
const QString kExiste = QStringLiteral("O registro ja existe na base de destino. Deseja atualizar?");
const QString kEnderecos = QStringLiteral(
    "SELECT Filial, Cod_Clifor, Codigo, Endereco, Cidade FROM Endereco "
    "ORDER BY Filial, Cod_Clifor, Codigo");

// Alfa is the current company and holds the source record. Beta is the usual target. Company 3's
// folder lies outside the data root.
class CopiaRegistrosEmpresaTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        data::registerDataTables();
        // A test table with an auto-increment Seq outside its four-part key, which mixes short,
        // text, date and long key types.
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
        // Opening Beta creates its database, as for a company already in use.
        db::Database::at(beta);  // a company in use: its database exists
        for (const auto& [codigo, nome, pasta] :
             {std::tuple{1, "ALFA", "Plexon\\Alfa"}, {2, "BETA", "Plexon\\Beta"}, {3, "FORA", "..\\..\\fora"}})
            insertRow(install.installDir(), "Empresa", {{"Codigo", codigo}, {"Nome", nome}, {"Diretorio", pasta}});
        core::contexto().DirEmpresa = "C:\\Plexon\\Alfa";
        db::aliases::set(db::aliases::kBrixel, alfa);
        endereco(alfa, 1, "RUA DAS FLORES", "CAMPINAS");

        // The scripted selection dialog records the preselected code from DBGrid2. An empty choice
        // rejects the dialog. Otherwise it finds the chosen code in DbgLista, selects that row and
        // confirms it through the dialog's own handlers.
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
        // Only confirmations take the scripted answer; every other message is answered with Ok.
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
    // Copies Alfa's address 1 of customer 10 in branch 1. esquece forgets the remembered target,
    // and pergunta asks for it again.
    void copia(const QString& valores = "1|10|1", bool esquece = false, bool pergunta = false)
    {
        CopiaRegistrosEmpresa(&pai, "Filial|Cod_Clifor|Codigo", valores, "Endereco", esquece, pergunta);
    }

    StateGuard guarda;
    TestInstall install;
    QString alfa, beta;
    RecordedDialogs dialogs;
    QWidget pai;
    // "2" chooses Beta.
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
    // The second copy does not show the dialog again.
    EXPECT_EQ(selecoes, 1);  // the target is remembered for the rest of the run
    EXPECT_EQ(dialogs.texts, QStringList({kExiste, kExiste}));
    EXPECT_EQ(readRows(beta, kEnderecos), QStringList({"1|10|1|RUA DAS FLORES|CAMPINAS"}));
}

TEST_F(CopiaRegistrosEmpresaTest, TheRememberedTargetIsAskedAgainOnRequestOrAfterForgettingIt)
{
    copia();
    ASSERT_EQ(selecoes, 1);
    // Choosing Alfa itself means the record already exists there, so the answer No leaves it
    // unchanged.
    escolha = "1";  // the same company: the record is there already
    resposta = ui::No;
    copia("1|10|1", false, true);
    EXPECT_EQ(selecoes, 2);
    EXPECT_EQ(preSelecao, QStringList({"2"}));  // the dialog starts from the remembered target
    EXPECT_EQ(EmpresaDestinoCopia, "1");

    escolha = "2";
    // Forgetting the target empties the dialog's preselection.
    copia("1|10|1", true, false);
    EXPECT_EQ(selecoes, 3);
    EXPECT_TRUE(preSelecao.isEmpty());  // forgotten
    EXPECT_EQ(EmpresaDestinoCopia, "2");
}

TEST_F(CopiaRegistrosEmpresaTest, NoChoiceOrAnUnusableCompanyCopiesNothing)
{
    // A rejected dialog copies nothing and shows a Warning.
    escolha.clear();
    copia();
    EXPECT_EQ(dialogs.texts, QStringList({"Você deve selecionar ao menos um registro !"}));
    EXPECT_EQ(dialogs.kinds.value(0), ui::MsgKind::Warning);

    const QList<std::pair<QString, QString>> recusas{
        {"77", "Erro ao selecionar empresa de destino!!!"},                      // not listed
        {"3", "Pasta da empresa inválida: ..\\..\\fora"},                        // outside the drive
        {"4", "A pasta C:\\Plexon\\Gama não tem o banco de dados da empresa."},  // never opened
    };
    insertRow(install.installDir(), "Empresa", {{"Codigo", 4}, {"Nome", "GAMA"}, {"Diretorio", "Plexon\\Gama"}});
    const QString gama = install.companyFolder("Plexon\\Gama");
    for (const auto& [codigo, texto] : recusas) {
        dialogs.texts.clear();
        // The target is set directly, so no dialog is shown and each code goes straight to its
        // check.
        EmpresaDestinoCopia = codigo;
        copia();
        EXPECT_EQ(dialogs.texts, QStringList({texto})) << codigo.toStdString();
    }
    // The refused copy to Gama did not create a database in its folder.
    EXPECT_FALSE(db::Database::hasDatabase(gama));
    EXPECT_TRUE(readRows(beta, kEnderecos).isEmpty());
    EXPECT_FALSE(QDir(install.dataRoot()).exists("fora"));
}

TEST_F(CopiaRegistrosEmpresaTest, TableAndKeyNamesMustBeKnownAndValuesAreBoundNeverPasted)
{
    // The table name and key names are checked before use and throw DbError. A key value that is
    // not a number also throws.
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
    // Another Table holds the edit lock on Beta's record. The confirmation is answered Yes, and
    // the lock message that follows is answered Cancel.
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
    // The key has an empty Serie and a date. Only Beta's row of 25/12/2024 with the empty series
    // is replaced by NOVA, 12.5. The other day's row stays.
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

// A record's rows copied into several folders at once: the routine the customer register's
// copies use.
class CopyRecordTest : public CopiaRegistrosEmpresaTest {
protected:
    // All rows share series "A" and one date, so only Filial and Numero vary.
    void linha(const QString& pasta, int filial, int numero, const QString& descricao)
    {
        insertRow(pasta, "CopiaTeste",
                  {{"Filial", filial},
                   {"Serie", "A"},
                   {"Data", QDate(2026, 5, 4)},
                   {"Numero", numero},
                   {"Descricao", descricao}});
    }
    QStringList linhas(const QString& pasta, int filial)
    {
        // Ordered by Seq, so the check also shows the auto-increment numbers each target gave.
        return readRows(pasta, "SELECT Serie, Numero, Seq, Descricao FROM CopiaTeste WHERE Filial = ? ORDER BY Seq",
                        {filial});
    }
    foundation::RecordCopyTarget destino(const QString& pasta, const QVariantMap& chave = {})
    {
        // chave holds key values the target uses in place of the source's, for example Filial 3.
        return {pasta, QString(), {pasta, pasta, {}}, chave};
    }
    QList<foundation::RecordCopyResult> copiaSerieA(const QList<foundation::RecordCopyTarget>& destinos,
                                                    foundation::RecordCopyMode modo)
    {
        // The source is Alfa's CopiaTeste rows with Filial 1 and Serie A.
        return foundation::copyRecord({{"CopiaTeste", alfa}}, destinos, {{"Filial", 1}, {"Serie", "A"}}, modo);
    }
    static QList<int> desfechos(const QList<foundation::RecordCopyResult>& r)
    {
        QList<int> d;
        for (const auto& x : r) d << x.outcome;
        return d;
    }
};

TEST_F(CopyRecordTest, EachTargetNumbersItsOwnAutoIncrementAndTakesItsKeyValues)
{
    using R = foundation::RecordCopyResult;
    linha(alfa, 1, 1, "UM");
    linha(alfa, 1, 2, "DOIS");
    // Beta already used Seq 1 and 2. The replace removes Seq 1 and the copies take 3 and 4, so the
    // numbers come from the target's own counter. Alfa with Filial 3 also continues its own count,
    // at 3 and 4.
    linha(beta, 1, 9, "VELHA");  // Seq 1 in beta, removed by the replace
    linha(beta, 2, 1, "OUTRA FILIAL");
    const auto r = copiaSerieA({destino(alfa), destino(beta), destino(alfa, {{"Filial", 3}})},
                               foundation::RecordCopyMode::Replace);
    EXPECT_EQ(desfechos(r), (QList<int>{R::Copied, R::Copied, R::Copied}));
    EXPECT_EQ(linhas(alfa, 1), (QStringList{"A|1|1|UM", "A|2|2|DOIS"}));  // not copied onto itself
    EXPECT_EQ(linhas(beta, 1), (QStringList{"A|1|3|UM", "A|2|4|DOIS"}));
    EXPECT_EQ(linhas(beta, 2), QStringList{"A|1|2|OUTRA FILIAL"});
    EXPECT_EQ(linhas(alfa, 3), (QStringList{"A|1|3|UM", "A|2|4|DOIS"}));

    // Inserting where the rows are: the first target fails whole, the next is not made.
    const QString gama = install.companyFolder("Plexon\\Gama");
    // Gama has no row under the key, so it takes both copies beside its own row, 3 rows in all.
    // Beta already has them, so its insert fails with "Key violation.", and the later target is
    // never tried.
    linha(gama, 1, 5, "SEM CONFLITO");
    const auto falha =
        copiaSerieA({destino(gama), destino(beta), destino(alfa, {{"Filial", 4}})}, foundation::RecordCopyMode::Insert);
    EXPECT_EQ(desfechos(falha), (QList<int>{R::Copied, R::Failed, R::NotMade}));
    EXPECT_EQ(falha[1].message, "Key violation.");
    EXPECT_EQ(linhas(beta, 1), (QStringList{"A|1|3|UM", "A|2|4|DOIS"}));
    EXPECT_TRUE(linhas(alfa, 4).isEmpty());
    EXPECT_EQ(linhas(gama, 1).size(), 3);
}

TEST_F(CopyRecordTest, ARowHeldInATargetLeavesThatTargetAsItWas)
{
    using R = foundation::RecordCopyResult;
    linha(alfa, 1, 1, "NOVA");
    linha(beta, 1, 1, "VELHA UM");
    linha(beta, 1, 2, "VELHA DOIS");
    db::Table outro(beta, "CopiaTeste");
    outro.open();
    // The lock is on the second of the rows the replace would delete. The whole target fails and
    // both old rows stay.
    outro.last();  // the second row, deleted after the first
    outro.edit();
    const auto r = copiaSerieA({destino(beta)}, foundation::RecordCopyMode::Replace);
    outro.cancel();
    EXPECT_EQ(desfechos(r), QList<int>{R::Failed});
    EXPECT_EQ(r[0].message, "Existe outro usuário alterando este registro");
    EXPECT_EQ(linhas(beta, 1), (QStringList{"A|1|1|VELHA UM", "A|2|2|VELHA DOIS"}));
}

}  // namespace
}  // namespace plexon::test
