// The equipment register: codes per branch, components of a new or altered equipment,
// deleting, groups, the installation with typed components, the list order and the printed list.
#include "ServiceFixture.h"

#include "PdfText.h"
#include "platform/print/ReportDocument.h"
#include "platform/print/ReportExport.h"
#include "platform/print/ReportOutput.h"
#include "services/CadEquipamentos.h"
#include "services/EquipmentRecords.h"
#include "services/EquipmentReport.h"
#include "shell/FormulariosMenu.h"
#include "support/BoundBoxes.h"
#include "support/GridInput.h"
#include "support/TempDir.h"
#include "support/Workers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTableView>

namespace plexon::test {
namespace {

using services::TFoCadEquipamentos;

// Fixture for the equipment register. Three products are seeded in branch 1 and one in branch 2.
// Product 40000 lies beyond the range a component code takes.
class EquipmentRegisterTest : public ServiceFixture {
protected:
    void SetUp() override
    {
        ServiceFixture::SetUp();
        produto(1, 101, "CORREIA A-40", "COR40");
        produto(1, 102, "FILTRO DE AR", "FIL01");
        produto(2, 205, "VALVULA DE ALIVIO", "VAL05");
        produto(1, 40000, "MOTOR 5CV", "MOT5");
    }
    void TearDown() override
    {
        if (services::FoCadEquipamentos) services::FoCadEquipamentos->close();
        // The form is closed, deleted and its global pointer cleared, so the next test does not
        // find this one's form.
        delete std::exchange(services::FoCadEquipamentos, nullptr);
        ServiceFixture::TearDown();
    }
    void produto(int filial, int codigo, const char* nome, const char* referencia)
    {
        insertRow("Brixel", "Estproma",
                  {{"Filial", filial}, {"Cod_Reduz", codigo}, {"NOME1", nome}, {"REFERENCIA", referencia}, {"Origem", "R"},
                   {"UNID_PAD", "UN"}});
    }
    // grupo marks a group, and codGrupo is the code of the group a member belongs to, 0 when it
    // has none.
    void equipamento(int filial, int codigo, const char* descricao, bool grupo = false, int codGrupo = 0)
    {
        insertRow("Brixel", "Compress",
                  {{"Filial", filial}, {"Codigo", codigo}, {"Descricao", descricao}, {"Modelo", "M"}, {"Grupo", grupo},
                   {"CodGrupo", codGrupo}});
    }
    // Components seeded here have no description, so componentes shows them with an empty last
    // field.
    void componente(int filial, int equipamento, int item, int produto)
    {
        insertRow("Brixel", "CompreIt",
                  {{"Filial", filial}, {"CodCompressor", equipamento}, {"Item", item}, {"CodComponente", produto}});
    }
    TFoCadEquipamentos& abre()
    {
        shell::FormularioMenu(shell::kCadEquipamentos)();
        return *services::FoCadEquipamentos;
    }
    // Adds the product as a component through the product-component page.
    void adicionaComponente(TFoCadEquipamentos& f, int produto)
    {
        f.BtIncluirCompClick();
        // The product must be present in tbProd. locate puts the cursor on it, the double-click
        // takes that row, and the component's own Gravar stores it.
        ASSERT_TRUE(f.tbProd->locate(QStringLiteral("Cod_Reduz"), produto));
        f.DBGridProdDblClick();
        f.BtGravarCompClick();
    }
    // Rows are ordered by branch, equipment and item, for example "1|2|1|101|CORREIA A-40".
    QStringList componentes()
    {
        return linhas("SELECT Filial, CodCompressor, Item, CodComponente, Descricao FROM CompreIt "
                      "ORDER BY Filial, CodCompressor, Item");
    }
    QStringList equipamentos() { return linhas("SELECT Filial, Codigo, Descricao FROM Compress ORDER BY Filial, Codigo"); }
    // Enters Alterar on the equipment with that code through the fixture's generic helper, using
    // the list query and the Alterar button.
    static void altera(TFoCadEquipamentos& f, int codigo)
    {
        ServiceFixture::altera(f, *f.qrCompr, QStringLiteral("Codigo"), codigo, f.BotaoAlterar);
    }
};

TEST_F(EquipmentRegisterTest, TheFirstEquipmentOfABranchGetsCodeOneWhileOtherBranchesHaveSome)
{
    equipamento(2, 1, "DE OUTRA FILIAL");
    equipamento(2, 9, "OUTRA AINDA");
    TFoCadEquipamentos& f = abre();
    clica(&f, "BotaoIncluir");
    // Branch 2 already holds codes 1 and 9, yet branch 1's first new equipment shows 1 on Incluir
    // and the next one 2, because codes count per branch.
    EXPECT_EQ(f.DBEditCodigo->text(), "1");
    digita(&f, "DBEditDescricao", QStringLiteral("COMPRESSOR 10 PES"));
    clica(&f, "BotaoGravar");
    clica(&f, "BotaoIncluir");
    EXPECT_EQ(f.DBEditCodigo->text(), "2");
    digita(&f, "DBEditDescricao", QStringLiteral("COMPRESSOR 20 PES"));
    clica(&f, "BotaoGravar");
    EXPECT_EQ(equipamentos(),
              (QStringList{"1|1|COMPRESSOR 10 PES", "1|2|COMPRESSOR 20 PES", "2|1|DE OUTRA FILIAL", "2|9|OUTRA AINDA"}));
    EXPECT_EQ(f.qrCompr->recordCount(), 2);
    EXPECT_TRUE(mensagens.isEmpty()) << mensagens.join('\n').toStdString();
}

TEST_F(EquipmentRegisterTest, ANewEquipmentKeepsItsComponentsUnderTheCodeItGetsAtGravar)
{
    TFoCadEquipamentos& f = abre();
    clica(&f, "BotaoIncluir");
    digita(&f, "DBEditDescricao", QStringLiteral("COMPRESSOR"));
    clica(&f, "BotaoComponentes");
    EXPECT_TRUE(f.isPageVisible(f.TabSheet3));
    adicionaComponente(f, 101);
    // The component choice also offers products of another branch.
    adicionaComponente(f, 205);  // a product of another branch
    EXPECT_EQ(f.tbCompon->recordCount(), 2);
    // Another workstation saves the code this one showed meanwhile.
    equipamento(1, 1, "DE OUTRA ESTACAO");
    clica(&f, "BtFecharComp");
    clica(&f, "BotaoGravar");
    EXPECT_EQ(equipamentos(), (QStringList{"1|1|DE OUTRA ESTACAO", "1|2|COMPRESSOR"}));
    EXPECT_EQ(componentes(), (QStringList{"1|2|1|101|CORREIA A-40", "1|2|2|205|VALVULA DE ALIVIO"}));
}

TEST_F(EquipmentRegisterTest, CancelarRemovesOnlyTheComponentsOfTheNewEquipment)
{
    equipamento(1, 1, "EXISTENTE");
    componente(1, 1, 1, 102);
    TFoCadEquipamentos& f = abre();

    // A new equipment with two components, cancelled: nothing of it remains.
    clica(&f, "BotaoIncluir");
    clica(&f, "BotaoComponentes");
    adicionaComponente(f, 101);
    adicionaComponente(f, 102);
    clica(&f, "BtFecharComp");
    // Cancelar of a new equipment deletes both of its components. The existing equipment's item 1
    // stays.
    clica(&f, "BotaoCancelar");
    EXPECT_EQ(equipamentos(), QStringList{"1|1|EXISTENTE"});
    EXPECT_EQ(componentes(), QStringList{"1|1|1|102|"});

    // An altered equipment keeps a component added meanwhile when it is cancelled.
    clica(&f, "BotaoAlterar");
    EXPECT_EQ(f.ModoDocumento, "A");
    clica(&f, "BotaoComponentes");
    EXPECT_EQ(f.tbCompon->recordCount(), 1);
    adicionaComponente(f, 101);
    clica(&f, "BtFecharComp");
    // In Alterar a component is stored by its own Gravar, so the equipment's Cancelar keeps the
    // new item 2.
    clica(&f, "BotaoCancelar");
    EXPECT_EQ(componentes(), (QStringList{"1|1|1|102|", "1|1|2|101|CORREIA A-40"}));
}

// The components another workstation enters for a new equipment are its own while it lives;
// once it died before "Gravar", the next new equipment's first component removes them: no
// component is left under a code of no equipment.
TEST_F(EquipmentRegisterTest, TheComponentsOfAWorkstationKilledBeforeGravarGo)
{
    QProcess outra;
    // The worker enters a component described PERDIDO for a new equipment and prints the
    // provisional code it is filed under, which must be negative.
    outra.start(QStringLiteral(SERVICE_WORKER_PATH), {"componente", pasta, "PERDIDO"});
    ASSERT_TRUE(outra.waitForReadyRead(30000)) << outra.readAllStandardError().toStdString();
    const int provisorio = outra.readAllStandardOutput().trimmed().toInt();
    ASSERT_LT(provisorio, 0);
    TFoCadEquipamentos& f = abre();
    clica(&f, "BotaoIncluir");
    clica(&f, "BotaoComponentes");
    adicionaComponente(f, 101);
    // This workstation's new equipment takes the provisional code one below the worker's, and the
    // worker's row stays beside it.
    EXPECT_EQ(componentes(), (QStringList{QStringLiteral("1|%1|1|101|CORREIA A-40").arg(provisorio - 1),
                                          QStringLiteral("1|%1|1|102|PERDIDO").arg(provisorio)}))
        << "the living workstation's component stays";
    clica(&f, "BtFecharComp");
    clica(&f, "BotaoCancelar");

    // killHolder is given the worker and its reservation key (branch 1 and the provisional code).
    // Once it returns true, the next new equipment's first component clears the worker's row, and
    // Gravar puts its own component under code 1.
    ASSERT_TRUE(killHolder(outra, "Brixel", services::kReservaComponentes, {1, provisorio}));
    clica(&f, "BotaoIncluir");
    digita(&f, "DBEditDescricao", QStringLiteral("COMPRESSOR"));
    clica(&f, "BotaoComponentes");
    adicionaComponente(f, 101);
    clica(&f, "BtFecharComp");
    clica(&f, "BotaoGravar");
    EXPECT_EQ(equipamentos(), QStringList{"1|1|COMPRESSOR"});
    EXPECT_EQ(componentes(), QStringList{"1|1|1|101|CORREIA A-40"});
    EXPECT_TRUE(mensagens.isEmpty()) << mensagens.join('\n').toStdString();
}

TEST_F(EquipmentRegisterTest, AComponentNeedsAProductThatFitsItsCode)
{
    TFoCadEquipamentos& f = abre();
    clica(&f, "BotaoIncluir");
    clica(&f, "BotaoComponentes");
    f.BtIncluirCompClick();
    // Incluir of a component enables the choice panel in the active colour and disables the list
    // panel until the choice is saved or cancelled.
    EXPECT_TRUE(f.PanelEscolhaComp->isEnabled());
    EXPECT_FALSE(f.PanelListaComp->isEnabled());
    EXPECT_EQ(f.PanelEscolhaComp->palette().color(QPalette::Window), services::kCorPainelAtivo);
    f.BtGravarCompClick();
    EXPECT_EQ(mensagens, QStringList{"Falta escolher o componente."});
    ASSERT_TRUE(f.tbProd->locate(QStringLiteral("Cod_Reduz"), 40000));
    f.DBGridProdDblClick();
    // Picking product 40000 is refused with the limit in the message and chooses nothing, so the
    // following Gravar still reports that no component was chosen.
    EXPECT_EQ(mensagens.last(), "O produto 40000 não pode ser componente: o código do componente vai até 32767.");
    f.BtGravarCompClick();
    EXPECT_EQ(mensagens.last(), "Falta escolher o componente.");
    f.BtCancelarCompClick();
    // Cancelling the component re-enables the list and stores nothing.
    EXPECT_TRUE(f.PanelListaComp->isEnabled());
    EXPECT_TRUE(componentes().isEmpty());
}

TEST_F(EquipmentRegisterTest, ExcluirRemovesTheEquipmentWithItsComponentsAndAGroupLeavesItsMembers)
{
    equipamento(1, 1, "GRUPO COMPRESSORES", true);
    equipamento(1, 2, "COMPRESSOR A", false, 1);
    equipamento(1, 3, "COMPRESSOR B", false, 1);
    componente(1, 2, 1, 101);
    componente(1, 2, 2, 102);
    componente(1, 3, 1, 101);
    TFoCadEquipamentos& f = abre();
    confirmaTudo();
    ASSERT_TRUE(vaiPara(*f.qrCompr, QStringLiteral("Codigo"), 2));
    // Excluir of equipment 2 asks once and removes both of its components, but not equipment 3's.
    clica(&f, "BotaoExcluir");
    EXPECT_EQ(mensagens, QStringList{"Confirma exclusão do registro"});
    EXPECT_EQ(componentes(), QStringList{"1|3|1|101|"});
    ASSERT_TRUE(vaiPara(*f.qrCompr, QStringLiteral("Codigo"), 1));
    // Deleting group 1 leaves its remaining member 3 with CodGrupo still 1.
    clica(&f, "BotaoExcluir");
    EXPECT_EQ(linhas("SELECT Codigo, CodGrupo FROM Compress"), QStringList{"3|1"});
}

TEST_F(EquipmentRegisterTest, TheGroupChoiceListsTheGroupsOfEveryBranchAndAGroupHasNoGroup)
{
    equipamento(1, 1, "GRUPO LOCAL", true);
    equipamento(2, 5, "GRUPO DA FILIAL 2", true);
    equipamento(1, 2, "AVULSO");
    TFoCadEquipamentos& f = abre();
    auto* grupos = filho<QComboBox>(&f, "DBLookupComboBoxGrupo");
    // The choice lists only group rows of every branch, sorted by description, so "GRUPO DA FILIAL
    // 2" comes first. AVULSO is not a group.
    ASSERT_EQ(grupos->count(), 2);
    EXPECT_EQ(grupos->itemText(0), "GRUPO DA FILIAL 2");
    EXPECT_EQ(grupos->itemText(1), "GRUPO LOCAL");

    clica(&f, "BotaoIncluir");
    digita(&f, "DBEditDescricao", QStringLiteral("MEMBRO"));
    // Index 0 is branch 2's group, so MEMBRO is stored with CodGrupo 5.
    grupos->setCurrentIndex(0);
    clica(&f, "BotaoGravar");
    clica(&f, "BotaoIncluir");
    digita(&f, "DBEditDescricao", QStringLiteral("NOVO GRUPO"));
    grupos->setCurrentIndex(1);
    // Marking the new equipment as a group disables the choice, and it is stored with CodGrupo 0
    // even though index 1 was chosen.
    f.DBCheckBoxGrupo->click();
    EXPECT_FALSE(grupos->isEnabled());
    clica(&f, "BotaoGravar");
    EXPECT_EQ(linhas("SELECT Codigo, Descricao, Grupo, CodGrupo FROM Compress WHERE Filial = 1 AND Codigo > 2 ORDER BY Codigo"),
              (QStringList{"3|MEMBRO|False|5", "4|NOVO GRUPO|True|0"}));
    // The new group joins the choice, which now holds three.
    EXPECT_EQ(grupos->count(), 3);
}

TEST_F(EquipmentRegisterTest, InstallationSeventyFiveKeepsAssetDataAndTypedComponents)
{
    struct Case {
        int instalacao;
        bool patrimonio;
    };
    for (const Case c : {Case{75, true}, Case{1, false}}) {
        SCOPED_TRACE(c.instalacao);
        // Installation 75 shows the asset panel and the typed-components page, TabSheet4.
        // Installation 1 shows the product-component page, TabSheet3.
        core::contexto().NumeroClienteInstalacao = c.instalacao;
        TFoCadEquipamentos& f = abre();
        clica(&f, "BotaoIncluir");
        EXPECT_EQ(f.PanelPatrimonio->isVisible(), c.patrimonio);
        clica(&f, "BotaoComponentes");
        EXPECT_EQ(f.isPageVisible(f.TabSheet4), c.patrimonio);
        EXPECT_EQ(f.isPageVisible(f.TabSheet3), !c.patrimonio);
        EXPECT_FALSE(f.isPageVisible(f.TabSheet2));
        if (c.patrimonio) {
            // A typed component is stored with product code 0 and its typed fields. "7,5" is kept
            // as typed, while the value "12.500,00" is stored as 12500.
            f.BtIncluirLivreClick();
            digita(&f, "DBEditDescrLivre", QStringLiteral("MOTOR ELÉTRICO"));
            digita(&f, "DBEditMarcaLivre", QStringLiteral("WEG"));
            digita(&f, "DBEditHP", QStringLiteral("7,5"));
            digita(&f, "DBEditDataAqLivre", QStringLiteral("10/03/2024"));
            f.BtGravarLivreClick();
            clica(&f, "BtFecharLivre");
            digita(&f, "DBEditDescricao", QStringLiteral("COMPRESSOR DA FÁBRICA"));
            digita(&f, "DBEditNumeroBem", QStringLiteral("PAT-0042"));
            digita(&f, "DBEditValorAquisicao", QStringLiteral("12.500,00"));
            clica(&f, "BotaoGravar");
            EXPECT_EQ(linhas("SELECT Codigo, Descricao, NumeroBem, ValorAquisicao FROM Compress"),
                      QStringList{"1|COMPRESSOR DA FÁBRICA|PAT-0042|12500"});
            EXPECT_EQ(linhas("SELECT CodCompressor, Item, CodComponente, Descricao, Marca, HP, DataAquisicao FROM CompreIt"),
                      QStringList{"1|1|0|MOTOR ELÉTRICO|WEG|7,5|10/03/2024"});
        } else {
            clica(&f, "BtFecharComp");
            clica(&f, "BotaoCancelar");
        }
        // Each case closes its form. TearDown removes the form left by the last case.
        f.close();
    }
    EXPECT_TRUE(mensagens.isEmpty()) << mensagens.join('\n').toStdString();
}

// Every box bound to a field of the equipment (the asset panel shown), typed on "Alterar" and
// saved by "Gravar", is in the stored row; the group box is reached once "Grupo de Equipamentos"
// is clicked off.
TEST_F(EquipmentRegisterTest, EveryBoundBoxOfTheEquipmentTypedReachesTheStoredRow)
{
    core::contexto().NumeroClienteInstalacao = services::kInstalacaoPatrimonio;
    equipamento(1, 1, "GRUPO A", true);
    equipamento(2, 4, "GRUPO B", true);
    // TORNO starts as a group. Clicking its group box off opens the group choice, and the check
    // leaves it stored with Grupo False and CodGrupo 1.
    equipamento(1, 3, "TORNO", true);
    TFoCadEquipamentos& f = abre();
    showActive(&f);
    const QStringList conferidas = checkBoundBoxesRoundTrip({.form = &f,
                                                             .fields = &f.fields(),
                                                             .edit = [&] { altera(f, 3); },
                                                             .save = [&] { grava(f, f.BotaoGravar, f.BotaoCancelar); }});
    expectBoxesChecked(conferidas, {"DBEditDescricao", "DBEditModelo", "DBCheckBoxGrupo", "DBLookupComboBoxGrupo",
                                    "DBEditMarca", "DBEditNumeroBem", "DBEditDataAquisicao", "DBEditValorAquisicao",
                                    "DBEditValorMercado", "DBMemoObservacao"});
    EXPECT_EQ(linhas("SELECT Grupo, CodGrupo FROM Compress WHERE Filial = 1 AND Codigo = 3"), QStringList{"False|1"});
    EXPECT_TRUE(mensagens.isEmpty()) << mensagens.join('|').toStdString();
}

// Every box of a component: typed on its own "Alterar" (installation 75) or over the description
// of the product picked (every other installation), saved by its own "Gravar", in the stored row.
TEST_F(EquipmentRegisterTest, EveryBoundBoxOfAComponentTypedReachesTheStoredRow)
{
    for (const int instalacao : {services::kInstalacaoPatrimonio, 1}) {
        SCOPED_TRACE(instalacao);
        const bool livres = instalacao == services::kInstalacaoPatrimonio;
        // Each installation starts from empty tables, with equipment 1 holding item 1 of product
        // 0.
        readRows("Brixel", "DELETE FROM CompreIt");
        readRows("Brixel", "DELETE FROM Compress");
        core::contexto().NumeroClienteInstalacao = instalacao;
        equipamento(1, 1, "COMPRESSOR");
        componente(1, 1, 1, 0);
        TFoCadEquipamentos& f = abre();
        showActive(&f);
        BoundBoxesForm form;
        form.form = &f;
        form.fields = &f.camposComponente();
        form.edit = [&] {
            altera(f, 1);
            QTest::mouseClick(f.BotaoComponentes, Qt::LeftButton);
            if (livres) {
                // Typed components are changed by clicking row 0, column 1 of DBGridLivre and then
                // that grid's own Alterar, which must enable the edit panel.
                QTest::mouseClick(f.DBGridLivre->viewport(), Qt::LeftButton, {}, cellCentre(f.DBGridLivre, 0, 1));
                QTest::mouseClick(f.BtAlterarLivre, Qt::LeftButton);
                ASSERT_TRUE(f.PanelEdicaoLivre->isEnabled());
            } else {
                QTest::mouseClick(f.BtIncluirComp, Qt::LeftButton);
                const QAbstractItemModel* produtos = f.DBGridProd->model();
                int linha = 0;
                while (linha < produtos->rowCount() && produtos->index(linha, 0).data().toString() != "101") ++linha;
                ASSERT_LT(linha, produtos->rowCount());
                // The product's row clicked, then double-clicked.
                const QPoint produto = cellCentre(f.DBGridProd, linha, 0);
                QTest::mouseClick(f.DBGridProd->viewport(), Qt::LeftButton, {}, produto);
                QTest::mouseDClick(f.DBGridProd->viewport(), Qt::LeftButton, {}, produto);
                ASSERT_EQ(f.DBEditDescrComp->text(), "CORREIA A-40");
            }
        };
        form.save = [&] {
            QTest::mouseClick(livres ? f.BtGravarLivre : f.BtGravarComp, Qt::LeftButton);
            QTest::mouseClick(livres ? f.BtFecharLivre : f.BtFecharComp, Qt::LeftButton);
            grava(f, f.BotaoGravar, f.BotaoCancelar);
        };
        // In product mode only the description box is typed over the picked product's name.
        expectBoxesChecked(checkBoundBoxesRoundTrip(form),
                           livres ? QStringList{"DBEditDescrLivre", "DBEditMarcaLivre", "DBEditHP", "DBEditKWH",
                                                "DBEditDataAqLivre", "DBEditValorAqLivre", "DBEditValorMercLivre"}
                                  : QStringList{"DBEditDescrComp"});
        EXPECT_TRUE(mensagens.isEmpty()) << mensagens.join('|').toStdString();
        f.close();
    }
}

TEST_F(EquipmentRegisterTest, TheListFollowsTheClickedTitleAndItsSearch)
{
    insertRow("Brixel", "Compress", {{"Filial", 1}, {"Codigo", 1}, {"Descricao", "SECADOR"}, {"Modelo", "B20"}});
    insertRow("Brixel", "Compress", {{"Filial", 1}, {"Codigo", 2}, {"Descricao", "COMPRESSOR"}, {"Modelo", "C10"}});
    insertRow("Brixel", "Compress", {{"Filial", 1}, {"Codigo", 3}, {"Descricao", "FILTRO"}, {"Modelo", "A30"}});
    TFoCadEquipamentos& f = abre();
    auto* grade = filho<QTableView>(&f, "DBGrid1");
    auto ordem = [&] {
        QStringList codigos;
        for (int r = 0; r < grade->model()->rowCount(); ++r) codigos << grade->model()->index(r, 0).data().toString();
        return codigos.join(',');
    };
    struct Case {
        int coluna;
        const char* ordem;
        const char* busca;
        int encontrado;
    };
    // Clicking column 1 sorts by description: COMPRESSOR 2, FILTRO 3, SECADOR 1, and "fil" finds
    // 3. Column 2 sorts by model: A30, B20, C10, and "c1" finds 2 whatever its case. Column 0
    // sorts by code, and "3" finds 3.
    const Case cases[] = {{1, "2,3,1", "fil", 3}, {2, "3,1,2", "c1", 2}, {0, "1,2,3", "3", 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.coluna);
        f.DBGrid1TitleClick(c.coluna);
        EXPECT_EQ(ordem(), c.ordem);
        // Only the clicked column's header is yellow.
        for (int col = 0; col < 4; ++col)
            EXPECT_EQ(grade->model()->headerData(col, Qt::Horizontal, Qt::BackgroundRole).value<QColor>() == QColor(Qt::yellow),
                      col == c.coluna);
        f.EdPesquisaEnter();
        digita(&f, "EdPesquisa", QString::fromUtf8(c.busca));
        f.EdPesquisaChange();
        EXPECT_EQ(f.qrCompr->value(QStringLiteral("Codigo")).toInt(), c.encontrado);
    }
}

TEST_F(EquipmentRegisterTest, TheComponentChoiceFollowsTheClickedProductTitle)
{
    TFoCadEquipamentos& f = abre();
    clica(&f, "BotaoIncluir");
    clica(&f, "BotaoComponentes");
    f.BtIncluirCompClick();
    struct Case {
        int coluna;
        const char* busca;
        int produto;
    };
    // Column 2 "filtro" finds 102. Column 1 "val" finds 205, a product of branch 2. Column 0 "101"
    // finds 101.
    const Case cases[] = {{2, "filtro", 102}, {1, "val", 205}, {0, "101", 101}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.coluna);
        f.DBGridProdTitleClick(c.coluna);
        f.EdPesqProdEnter();
        digita(&f, "EdPesqProd", QString::fromUtf8(c.busca));
        f.EdPesqProdChange();
        EXPECT_EQ(f.tbProd->value(QStringLiteral("Cod_Reduz")).toInt(), c.produto);
    }
    f.BtCancelarCompClick();
}

TEST_F(EquipmentRegisterTest, ClosingKeepsTheFormForTheNextOpening)
{
    TFoCadEquipamentos* primeira = &abre();
    primeira->close();
    // Once the deferred deletions are delivered, the closed form still exists with tbCompr
    // inactive. The next opening returns that same object and reactivates it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(primeira->tbCompr->active());
    EXPECT_EQ(&abre(), primeira);
    EXPECT_TRUE(primeira->tbCompr->active());
}

TEST_F(EquipmentRegisterTest, ThePrintedListCoversEveryBranchByDescriptionAndModel)
{
    // Four equipments across branches 1, 2 and 3 must all be in the list.
    insertRow("Brixel", "Compress", {{"Filial", 1}, {"Codigo", 1}, {"Descricao", "SECADOR DE AR"}, {"Modelo", "SD-20"}});
    insertRow("Brixel", "Compress", {{"Filial", 2}, {"Codigo", 1}, {"Descricao", "COMPRESSOR PARAFUSO"}, {"Modelo", "CP-75"}});
    insertRow("Brixel", "Compress", {{"Filial", 1}, {"Codigo", 2}, {"Descricao", "COMPRESSOR PARAFUSO"}, {"Modelo", "CP-40"}});
    insertRow("Brixel", "Compress", {{"Filial", 3}, {"Codigo", 12}, {"Descricao", "BOMBA DE VÁCUO"}, {"Modelo", "BV-1"}});
    auto relatorio = services::RelacaoEquipamentos(QStringLiteral("Brixel"));
    TempDir saida;
    const QString arquivo = saida.file(QStringLiteral("equipamentos.pdf"));
    print::exportReportPdf(*relatorio, arquivo);
    const QString texto = pdfText(arquivo);
    QFile golden(QStringLiteral(PLEXON_SERVICES_GOLDEN_DIR "/RelacaoEquipamentos.txt"));
    // If the golden file cannot be opened, the expected text is empty and any printed text fails
    // the test.
    const QString esperado = golden.open(QIODevice::ReadOnly) ? QString::fromUtf8(golden.readAll()) : QString();
    if (texto == esperado) return;
    // On a mismatch the printed text is written to the working directory for comparison, and the
    // test is marked failed.
    QFile obtido(QDir::current().filePath(QStringLiteral("RelacaoEquipamentos.txt.obtido")));
    if (obtido.open(QIODevice::WriteOnly)) obtido.write(texto.toUtf8());
    ADD_FAILURE() << "the printed list differs from its golden text; written to " << obtido.fileName().toStdString();
}

TEST_F(EquipmentRegisterTest, TheSpreadsheetOfTheListPutsEachTitleOverItsValues)
{
    insertRow("Brixel", "Compress", {{"Filial", 1}, {"Codigo", 7}, {"Descricao", "SECADOR DE AR"}, {"Modelo", "SD-20"}});
    insertRow("Brixel", "Compress", {{"Filial", 1}, {"Codigo", 12}, {"Descricao", "BOMBA DE VÁCUO"}, {"Modelo", "BV-1"}});
    print::ReportDocument documento(QStringLiteral("Relação de Equipamentos"));
    documento.append(services::RelacaoEquipamentos(QStringLiteral("Brixel")));
    TempDir saida;
    const QString arquivo = saida.file(QStringLiteral("equipamentos.xlsx"));
    print::exportReportXlsx(documento, arquivo);
    QProcess csv;
    // The external xlsx2csv tool turns the workbook into comma-separated lines, read after it
    // finishes within the default wait.
    csv.start(QStringLiteral("xlsx2csv"), {arquivo});
    ASSERT_TRUE(csv.waitForFinished());
    const QStringList linhas = QString::fromUtf8(csv.readAllStandardOutput()).split(QLatin1Char('\n'));
    // Column A holds the page title's; the code's title sits over the codes in column B.
    EXPECT_TRUE(linhas.contains(QStringLiteral(",Código,Descrição,Modelo,"))) << linhas.join('|').toStdString();
    EXPECT_TRUE(linhas.contains(QStringLiteral(",12,BOMBA DE VÁCUO,BV-1,"))) << linhas.join('|').toStdString();
    EXPECT_TRUE(linhas.contains(QStringLiteral(",7,SECADOR DE AR,SD-20,"))) << linhas.join('|').toStdString();
}

}  // namespace
}  // namespace plexon::test
