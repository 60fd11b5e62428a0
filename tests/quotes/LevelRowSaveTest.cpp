// Saving and deleting a row of the level editor's tree as one unit: the total counts group and
// subgroup rows only, a failure anywhere leaves neither a partial expansion nor a reservation
// and keeps the row open, workstations adding rows at once never share a number, and deleting
// a group takes its generated rows and their stock with it.
#include "LevelFixture.h"
#include "platform/db/Errors.h"
#include "platform/db/ProvisionalRows.h"
#include "platform/db/Table.h"
#include "quotes/DocumentNumbering.h"
#include "quotes/DocumentRemoval.h"
#include "quotes/LevelRowSave.h"
#include "quotes/TechnicalSheet.h"
#include "support/RefusedWrites.h"
#include "support/Rows.h"

#include <QProcess>
#include <QSet>

namespace plexon::test {
namespace {

using quotes::DocumentKey;

class LevelRowSaveTest : public LevelFixture {
protected:
    void SetUp() override
    {
        LevelFixture::SetUp();
        fichaDeExemplo();
    }
    // Opens document `numero` of that type for editing, as the editor holds it.
    void abre(const QString& tipo, int numero = 1)
    {
        insere("OrcaOfic", {{"Filial", 1}, {"Tipo", tipo}, {"Codigo", numero}, {"Cod_Clifor", 5}});
        doc = {1, tipo, numero};
        cab = std::make_unique<db::Table>(QStringLiteral("Brixel"), QStringLiteral("OrcaOfic"));
        cab->open();
        ASSERT_TRUE(cab->findKey({1, tipo, numero}));
        cab->edit();
        itens = std::make_unique<db::Table>(QStringLiteral("Brixel"), QStringLiteral("OrcaOfii"));
        itens->setIndexName(QStringLiteral("NivelAgrupa"));
        itens->open();
        itens->setRange({1, tipo, numero});
    }
    // A new row in the panel, as "Incluir ..." opens it, with its product and prices typed.
    void nova(int nivel1, int nivel2, int nivel3, int produto, double quantidade, double preco,
              const QString& tipoItem = "Peca")
    {
        itens->append();
        for (const auto& [campo, v] :
             QList<std::pair<const char*, QVariant>>{{"Filial", 1},
                                                     {"Tipo", doc.tipo},
                                                     {"NumOrca", doc.codigo},
                                                     {"Item", quotes::ProximoItem(banco(), doc)},
                                                     {"Nivel1", nivel1},
                                                     {"Nivel2", nivel2},
                                                     {"Nivel3", nivel3},
                                                     {"TipoItem", tipoItem},
                                                     {"Cod_Reduz", produto},
                                                     {"Quantidade", quantidade},
                                                     {"PrecoUniBru", preco},
                                                     {"PrecoUniLiq", preco},
                                                     {"TotalItem", quantidade * preco}})
            itens->setValue(QLatin1String(campo), v);
    }
    quotes::GravacaoLinha grava(const QString& modo, int instalacao = 0)
    {
        quotes::GravacaoLinha r = quotes::gravaLinhaNivel(*itens, *cab, std::nullopt, modo, instalacao);
        cab->edit();
        return r;
    }
    double totalGravado()
    {
        return valor("SELECT ValorTotal FROM OrcaOfic WHERE Tipo = ? AND Codigo = ?", {doc.tipo, doc.codigo})
            .toDouble();
    }

    DocumentKey doc;
    std::unique_ptr<db::Table> cab;
    std::unique_ptr<db::Table> itens;
};

TEST_F(LevelRowSaveTest, TheHeaderTotalFollowsEverySavedRowAndItemRowsDoNotCount)
{
    abre("Orc");
    nova(1, 0, 0, 99, 2, 100);
    grava(quotes::kModoNovoGrupo);
    EXPECT_DOUBLE_EQ(totalGravado(), 200);
    nova(1, 1, 0, 98, 1, 30);
    grava(quotes::kModoNovoSubgrupo);
    EXPECT_DOUBLE_EQ(totalGravado(), 230);
    nova(1, 1, 1, 97, 4, 1000);
    grava(quotes::kModoNovoItem);
    EXPECT_DOUBLE_EQ(totalGravado(), 230);
    EXPECT_EQ(cab->state(), db::DatasetState::Edit);  // still the caller's to edit
    EXPECT_EQ(conta("SELECT COUNT(*) FROM OrcaOfii"), 3);
}

// A document still being included stays provisional and held by its editor through the saves of
// its rows, which total into its header: only its own "Gravar" makes it a document, and no other
// workstation finds it unheld between one row's save and the next.
TEST_F(LevelRowSaveTest, ARowsSaveLeavesADocumentBeingIncludedProvisionalAndHeld)
{
    cab = std::make_unique<db::Table>(QStringLiteral("Brixel"), QStringLiteral("OrcaOfic"));
    cab->open();
    cab->append();
    cab->setValue("Filial", 1);
    cab->setValue("Tipo", "Orc");
    const int numero = quotes::postWithNewNumber(*cab, 0, &quotes::documentosEmInclusao());  // as "Incluir" does
    doc = {1, "Orc", numero};
    itens = std::make_unique<db::Table>(QStringLiteral("Brixel"), QStringLiteral("OrcaOfii"));
    itens->setIndexName(QStringLiteral("NivelAgrupa"));
    itens->open();
    itens->setRange({1, doc.tipo, numero});
    const QVariantList chave{1, doc.tipo, numero};
    nova(1, 0, 0, 99, 2, 100);
    quotes::gravaLinhaNivel(*itens, *cab, std::nullopt, quotes::kModoNovoGrupo, 0);
    EXPECT_DOUBLE_EQ(totalGravado(), 200);
    EXPECT_EQ(cab->state(), db::DatasetState::Edit);
    EXPECT_TRUE(db::isProvisional(banco(), quotes::documentosEmInclusao(), chave));
    EXPECT_TRUE(db::abandonedRows(banco(), quotes::documentosEmInclusao()).isEmpty()) << "held by its editor";
    db::Table outra(QStringLiteral("Brixel"), QStringLiteral("OrcaOfic"));
    outra.open();
    ASSERT_TRUE(outra.findKey(chave));
    EXPECT_THROW(outra.edit(), db::DbError);

    cab->setValue("Cod_Clifor", 5);
    {
        const db::Table::RecordSave gravar(*cab);  // its "Gravar"
        cab->post();
    }
    EXPECT_FALSE(db::isProvisional(banco(), quotes::documentosEmInclusao(), chave));
}

// The same across workstations: one killed in "Incluir" after a row's save left the quote, posted
// with that row's total, and the row. Once it is gone the next workstation's list of the
// documents leaves out both, swept as the list is read, and its number is taken again.
TEST_F(LevelRowSaveTest, AQuoteOfAWorkstationKilledAfterARowsSaveIsSweptWithItsRows)
{
    insere("OrcaOfic", {{"Filial", 1}, {"Tipo", "Orc"}, {"Codigo", 1}, {"Cod_Clifor", 5}});
    QProcess outra;
    outra.start(QStringLiteral(QUOTE_WORKER_PATH), {"levelabandon", db::aliases::resolve("Brixel")});
    ASSERT_TRUE(outra.waitForReadyRead(60000)) << outra.readAllStandardError().toStdString();
    ASSERT_EQ(outra.readAllStandardOutput().trimmed(), "2") << outra.readAllStandardError().toStdString();
    doc = {1, "Orc", 2};
    EXPECT_DOUBLE_EQ(totalGravado(), 10) << "the row's save posted the header";
    EXPECT_EQ(readRows("Brixel", "SELECT Kind, RowKey FROM ProvisionalMark"), QStringList{"ORCAOFIC|[1,\"Orc\",2]"});

    ASSERT_TRUE(killHolder(outra, "Brixel", "OrcaOfic", {1, "Orc", 2}));
    EXPECT_EQ(
        readRows("Brixel", "SELECT A.Codigo FROM OrcaOfic A LEFT OUTER JOIN Clifor B ON B.Cod_Clifor = A.Cod_Clifor"),
        QStringList{"1"});
    EXPECT_EQ(conta("SELECT COUNT(*) FROM OrcaOfii"), 0);
    EXPECT_EQ(conta("SELECT COUNT(*) FROM ProvisionalMark"), 0);
    cab = std::make_unique<db::Table>(QStringLiteral("Brixel"), QStringLiteral("OrcaOfic"));
    cab->open();
    cab->append();
    cab->setValue("Filial", 1);
    cab->setValue("Tipo", "Orc");
    EXPECT_EQ(quotes::postWithNewNumber(*cab, 0, &quotes::documentosEmInclusao()), 2);
}

TEST_F(LevelRowSaveTest, SavingAPartGroupExpandsItsSheetExceptAtInstallation81)
{
    abre("Osv");
    nova(1, 0, 0, 10, 2, 500);
    grava(quotes::kModoNovoGrupo);
    EXPECT_EQ(conta("SELECT COUNT(*) FROM OrcaOfii WHERE Origem = 'F'"), 2);
    EXPECT_DOUBLE_EQ(reservado(10), 2);
    EXPECT_DOUBLE_EQ(reservado(30), 8);
    EXPECT_DOUBLE_EQ(reservado(20), 3);
    // 1000 for the group, 8 x 7 and 3 x 12.5 for the generated subgroups.
    EXPECT_DOUBLE_EQ(totalGravado(), 1000 + 56 + 37.5);

    nova(2, 0, 0, 10, 1, 500);
    grava(quotes::kModoNovoGrupo, quotes::kInstalacaoSemExpansao);
    EXPECT_EQ(conta("SELECT COUNT(*) FROM OrcaOfii WHERE Origem = 'F' AND Nivel1 = 2"), 0);
}

// The header cannot be written, as on a full disk: the last step of a row's unit fails.
const RefusedWrites kCabecalhoRecusado{"falha", "OrcaOfic", "UPDATE", "disco cheio"};

TEST_F(LevelRowSaveTest, AFailureAfterThePostLeavesNothingWrittenAndTheRowStillOpen)
{
    abre("Osv");
    refuseWrites(banco(), kCabecalhoRecusado);
    nova(1, 0, 0, 10, 2, 500);
    EXPECT_THROW(quotes::gravaLinhaNivel(*itens, *cab, std::nullopt, quotes::kModoNovoGrupo, 0), db::DbError);
    EXPECT_EQ(conta("SELECT COUNT(*) FROM OrcaOfii"), 0);
    for (int produto : {10, 20, 30}) EXPECT_DOUBLE_EQ(reservado(produto), 0) << produto;
    EXPECT_EQ(itens->state(), db::DatasetState::Insert);
    EXPECT_EQ(itens->value("Cod_Reduz").toInt(), 10);
    EXPECT_DOUBLE_EQ(itens->value("Quantidade").toDouble(), 2);
    EXPECT_EQ(cab->state(), db::DatasetState::Edit);

    // Once the header can be written again the same row saves whole.
    allowWrites(banco(), kCabecalhoRecusado);
    grava(quotes::kModoNovoGrupo);
    EXPECT_EQ(conta("SELECT COUNT(*) FROM OrcaOfii"), 3);
    EXPECT_DOUBLE_EQ(reservado(10), 2);
}

TEST_F(LevelRowSaveTest, AFailedChangeKeepsTheStoredRowItsStockAndTheChangesTyped)
{
    abre("Osv");
    nova(1, 0, 0, 20, 3, 12.5);
    grava(quotes::kModoNovoGrupo);
    ASSERT_DOUBLE_EQ(reservado(20), 3);
    refuseWrites(banco(), kCabecalhoRecusado);
    itens->first();
    itens->edit();
    const quotes::ItemGuardado antes{"Peca", itens->value("Item").toInt(), 20, core::Currency(3),
                                     core::Currency::fromDouble(12.5)};
    itens->setValue(QStringLiteral("Quantidade"), 5.0);
    EXPECT_THROW(quotes::gravaLinhaNivel(*itens, *cab, antes, quotes::kModoAlteraLinha, 0), db::DbError);
    EXPECT_DOUBLE_EQ(reservado(20), 3);
    EXPECT_DOUBLE_EQ(valor("SELECT Quantidade FROM OrcaOfii").toDouble(), 3);
    EXPECT_EQ(itens->state(), db::DatasetState::Edit);
    EXPECT_DOUBLE_EQ(itens->value("Quantidade").toDouble(), 5);
}

TEST_F(LevelRowSaveTest, ARefusedSheetCheckWritesNothing)
{
    abre("Orc");
    nova(1, 0, 0, 20, 1, 12.5);  // no sheet: refused as a new group at installation 224
    const quotes::GravacaoLinha r =
        quotes::gravaLinhaNivel(*itens, *cab, std::nullopt, quotes::kModoNovoGrupo, quotes::kInstalacaoExigeFicha);
    EXPECT_EQ(r.recusa, quotes::kGrupoSemFicha);
    EXPECT_EQ(itens->state(), db::DatasetState::Insert);
    EXPECT_EQ(conta("SELECT COUNT(*) FROM OrcaOfii"), 0);
}

TEST_F(LevelRowSaveTest, NumbersTakenMeanwhileByAnotherWorkstationAreNotReused)
{
    abre("Orc");
    nova(1, 0, 0, 99, 1, 10);  // the panel opened on group 1, item 1
    // Another workstation saved a service group 1 with item 1 in between.
    linha({.item = 1, .nivel1 = 1, .tipoItem = "Serv", .codReduz = 98});
    grava(quotes::kModoNovoGrupo);
    EXPECT_EQ(conta("SELECT COUNT(DISTINCT Item) FROM OrcaOfii"), 2);
    EXPECT_EQ(conta("SELECT COUNT(DISTINCT Nivel1) FROM OrcaOfii"), 2);
    EXPECT_EQ(itens->value("Item").toInt(), 2);
}

TEST_F(LevelRowSaveTest, ProgramsAddingRowsToOneDocumentAtOnceNeverShareAnItemOrGroupNumber)
{
    insere("OrcaOfic", {{"Filial", 1}, {"Tipo", "Orc"}, {"Codigo", 1}, {"Cod_Clifor", 5}});
    const int cada = 8;
    const QString pasta = db::aliases::resolve("Brixel");
    // Parts and services: the same Item under two kinds would not even meet the key.
    QList<QStringList> programas;
    for (const char* kind : {"Peca", "Serv", "Peca", "Serv"})
        programas << QStringList{"levelrows", pasta, QString::number(cada), kind};
    QList<int> numeros;
    for (const QByteArray& saida : test::rodaWorkers(programas))
        for (const QByteArray& n : saida.split('\n'))
            if (!n.trimmed().isEmpty()) numeros << n.trimmed().toInt();
    const int linhas = int(programas.size()) * cada;
    EXPECT_EQ(numeros.size(), linhas);
    EXPECT_EQ(QSet<int>(numeros.begin(), numeros.end()).size(), linhas);
    EXPECT_EQ(conta("SELECT COUNT(DISTINCT Item) FROM OrcaOfii"), linhas);
    EXPECT_EQ(conta("SELECT COUNT(DISTINCT Nivel1) FROM OrcaOfii"), linhas);
    EXPECT_DOUBLE_EQ(valor("SELECT ValorTotal FROM OrcaOfic").toDouble(), 10.0 * linhas);
}

TEST_F(LevelRowSaveTest, DeletingAPartGroupTakesItsGeneratedRowsAndTheirStock)
{
    abre("Osv");
    nova(1, 0, 0, 10, 2, 500);
    grava(quotes::kModoNovoGrupo);
    nova(1, 5, 0, 99, 1, 40);  // entered by hand under the group
    grava(quotes::kModoNovoSubgrupo);
    itens->first();
    ASSERT_EQ(itens->value("Nivel2").toInt(), 0);
    quotes::excluiLinhaNivel(*itens, *cab);
    cab->edit();
    for (int produto : {10, 20, 30}) EXPECT_DOUBLE_EQ(reservado(produto), 0) << produto;
    EXPECT_EQ(conta("SELECT COUNT(*) FROM OrcaOfii"), 1);
    EXPECT_DOUBLE_EQ(totalGravado(), 40);
}

TEST_F(LevelRowSaveTest, DeletingAServiceRowOfAServiceOrderTakesItsLabourEntries)
{
    abre("Osv");
    nova(1, 0, 0, 98, 1, 80, "Serv");
    grava(quotes::kModoNovoGrupo);
    insere("OperMeca", {{"Filial", 1}, {"NumOS", 1}, {"TipoItem", "Serv"}, {"Item", 1}, {"Seq", 1}});
    insere("OperMeca", {{"Filial", 1}, {"NumOS", 1}, {"TipoItem", "Serv"}, {"Item", 2}, {"Seq", 1}});
    itens->first();
    quotes::excluiLinhaNivel(*itens, *cab);
    EXPECT_EQ(conta("SELECT COUNT(*) FROM OperMeca"), 1);
    EXPECT_EQ(conta("SELECT COUNT(*) FROM OrcaOfii"), 0);
    EXPECT_DOUBLE_EQ(totalGravado(), 0);
}

}  // namespace
}  // namespace plexon::test
