// The movement data modules: cascades before delete as one unit, the receivable defaults, the
// cancel of an invoice's complements, the automatic observation lines and the calculated fields.
#include "CompanyFolderTest.h"
#include "core/Contexto.h"
#include "data/DMMovEst.h"
#include "data/DMMovPed.h"
#include "data/MovementCalculations.h"
#include "platform/db/Errors.h"
#include "platform/os/Clock.h"

#include <memory>

namespace plexon::test {
namespace {

using data::MovementDataModule;

// Matches the '2026-02-10' date in the keys that criaNota and criaItem write.
const QDate kEntrada(2026, 2, 10);

class DMMovTest : public CompanyFolderTest {
protected:
    void SetUp() override
    {
        CompanyFolderTest::SetUp();
        // The test rows use branch 1. TearDown resets the context fields that tests change, so a
        // value does not carry into the next test.
        core::contexto().FilialAtual = 1;
    }
    void TearDown() override
    {
        core::contexto().NumeroClienteInstalacao = 0;
        core::contexto().NomeFilial.clear();
    }

    // An invoice (number `nota`) with one row in each of `tabelas` (three in the stamp table).
    void criaNota(int nota, const QStringList& tabelas)
    {
        // Key order: Filial 1, invoice number, Tipo_Nota 1, Cod_Clifor 10, entry date. The stamp
        // table gets three rows, with Cod_Carimbo 1 to 3; every other table gets one.
        const QString chave = QStringLiteral("1, %1, 1, 10, '2026-02-10'").arg(nota);
        db().table("Notas");
        db().exec(QStringLiteral("INSERT INTO Notas (Filial, Num_Nota, Tipo_Nota, Cod_Clifor, DT_ENTRADA) VALUES (%1)")
                      .arg(chave));
        for (const QString& t : tabelas) {
            db().table(t);
            const bool carimbos = t == "NOTAS_Carimbos";
            for (int c = 1; c <= (carimbos ? 3 : 1); ++c)
                db().exec(QStringLiteral("INSERT INTO %1 (Filial, Num_Nota, Tipo_Nota, Cod_Clifor, DT_ENTRADA%2) "
                                         "VALUES (%3%4)")
                              .arg(t, carimbos ? ", Cod_Carimbo" : "", chave,
                                   carimbos ? QStringLiteral(", %1").arg(c) : QString()));
        }
    }

    // An item of invoice 1 with rows in the item side tables (two medicine batches).
    void criaItem(int item, const QStringList& tabelas)
    {
        // Items always belong to invoice 1. The medicine table gets batches L1 and L2, and the
        // fuel table also needs Item = 1.
        const QString chave = QStringLiteral("1, 1, 1, 10, '2026-02-10', %1").arg(item);
        const QString campos = "Filial, Num_Nota, Tipo_Nota, Cod_Clifor, DT_ENTRADA, Num_Item";
        db().table("Notai");
        db().exec(QStringLiteral("INSERT INTO Notai (%1) VALUES (%2)").arg(campos, chave));
        for (const QString& t : tabelas) {
            db().table(t);
            if (t == "nfe_notai_medicamentos") {
                for (const char* lote : {"L1", "L2"})
                    db().exec(
                        QStringLiteral("INSERT INTO %1 (%2, NLote) VALUES (%3, '%4')").arg(t, campos, chave, lote));
            } else if (t == "nfe_notai_comb") {
                db().exec(QStringLiteral("INSERT INTO %1 (%2, Item) VALUES (%3, 1)").arg(t, campos, chave));
            } else {
                db().exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(t, campos, chave));
            }
        }
    }

    // Both modules share the MovementDataModule base, so one test body can loop over the order
    // module and the stock module.
    static std::unique_ptr<MovementDataModule> modulo(bool pedidos)
    {
        if (pedidos) return std::make_unique<data::TDMMovPed>();
        return std::make_unique<data::TDMMovEst>();
    }
};

const QStringList kLadosNota{"NOTAS3", "NOTAS4", "NotasVivaVido", "NOTAS_Carimbos"};

TEST_F(DMMovTest, InvoiceDeleteTakesItsSideRowsThroughEachModule)
{
    const struct {
        bool pedidos;
        QStringList apagadas, mantidas;
    } casos[] = {
        {true, kLadosNota, {}},
        {false, {"NOTAS3", "NOTAS4"}, {"NotasVivaVido", "NOTAS_Carimbos"}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.pedidos ? "DMMovPed" : "DMMovEst");
        criaNota(1, kLadosNota);
        criaNota(2, kLadosNota);
        auto dm = modulo(c.pedidos);
        dm->TNotas->open();
        ASSERT_TRUE(dm->TNotas->findKey({1, 1, 1, 10, kEntrada}));
        dm->TNotas->deleteRecord();

        EXPECT_EQ(linhas("Notas"), 1);
        for (const QString& t : c.apagadas) EXPECT_EQ(linhas(t, "Num_Nota = 1"), 0) << t.toStdString();
        for (const QString& t : c.mantidas) EXPECT_GT(linhas(t, "Num_Nota = 1"), 0) << t.toStdString();
        for (const QString& t : kLadosNota) EXPECT_EQ(linhas(t, "Num_Nota = 2"), t == "NOTAS_Carimbos" ? 3 : 1);
        dm->FechaTabelas();
        for (const QString& t : kLadosNota + QStringList{"Notas"}) db().exec("DELETE FROM " + t);
    }
}

TEST_F(DMMovTest, InvoiceDeleteThatFailsLeavesEveryRowInPlace)
{
    // Another workstation holds the last side row each module reaches.
    const struct {
        bool pedidos;
        const char* bloqueada;
    } casos[] = {{true, "NOTAS_Carimbos"}, {false, "NOTAS4"}};
    criaNota(1, kLadosNota);
    for (const auto& c : casos) {
        SCOPED_TRACE(c.bloqueada);
        db::Table outra(pasta, c.bloqueada);
        outra.open();
        outra.last();
        outra.edit();

        auto dm = modulo(c.pedidos);
        dm->TNotas->open();
        try {
            // The lock makes the delete throw. Afterwards the invoice, every side row and the
            // cursor on invoice 1 are all as before, so the same rows serve the next case.
            dm->TNotas->deleteRecord();
            FAIL() << "the delete should fail";
        } catch (const db::DbError& e) {
            EXPECT_TRUE(e.isRecordLocked());
        }
        EXPECT_EQ(linhas("Notas"), 1);
        for (const QString& t : kLadosNota) EXPECT_EQ(linhas(t), t == "NOTAS_Carimbos" ? 3 : 1) << t.toStdString();
        EXPECT_EQ(dm->TNotas->value("Num_Nota").toInt(), 1);
        outra.cancel();
    }
}

TEST_F(DMMovTest, ItemDeleteTakesItsComplementAndElectronicInvoiceRows)
{
    const QStringList lados{"NOTAI3", "nfe_notai_veic", "nfe_notai_medicamentos", "Nfe_notai_imp", "nfe_notai_comb"};
    criaNota(1, {});
    for (bool pedidos : {true, false}) {
        SCOPED_TRACE(pedidos ? "DMMovPed" : "DMMovEst");
        criaItem(1, lados);
        criaItem(2, lados);
        auto dm = modulo(pedidos);
        dm->TNotas->open();
        dm->TNotai->open();
        ASSERT_EQ(dm->TNotai->recordCount(), 2);
        // Deletes the current item, item 1. Its rows in every side table go, except the fuel row
        // under the stock module. Item 2 keeps all of its rows.
        dm->TNotai->deleteRecord();

        EXPECT_EQ(linhas("Notai"), 1);
        for (const QString& t : lados) {
            const bool fica = !pedidos && t == "nfe_notai_comb";
            EXPECT_EQ(linhas(t, "Num_Item = 1"), fica ? 1 : 0) << t.toStdString();
            EXPECT_GT(linhas(t, "Num_Item = 2"), 0) << t.toStdString();
        }
        dm->FechaTabelas();
        for (const QString& t : lados + QStringList{"Notai"}) db().exec("DELETE FROM " + t);
    }
}

TEST_F(DMMovTest, ItemComplementDeleteThroughTheStockModuleTakesItsRows)
{
    const QStringList lados{"nfe_notai_veic", "nfe_notai_medicamentos", "Nfe_notai_imp"};
    criaNota(1, {});
    criaItem(1, lados + QStringList{"NOTAI3"});
    data::TDMMovEst dm;
    dm.TNotas->open();
    dm.TNotai->open();
    dm.TNotai_3->open();
    // Deleting the complement row through the stock module removes NOTAI3 and the three electronic
    // invoice rows of the item, while the Notai row stays.
    dm.TNotai_3->deleteRecord();
    EXPECT_EQ(linhas("Notai"), 1);
    for (const QString& t : lados + QStringList{"NOTAI3"}) EXPECT_EQ(linhas(t), 0) << t.toStdString();
}

TEST_F(DMMovTest, ReceivableDeleteTakesItsComplementAsOneUnit)
{
    const QString chave = "1, '0', 10, 'A-1', '2026-02-10'";
    for (const char* t : {"Duplicat", "Duplicat2"}) {
        db().table(t);
        db().exec(QStringLiteral("INSERT INTO %1 (Filial, SISTEMA, Cod_Clifor, DUPLICATA, DATA_ENT) VALUES (%2), "
                                 "(1, '0', 10, 'A-2', '2026-02-10')")
                      .arg(t, chave));
    }
    for (bool pedidos : {true, false}) {
        SCOPED_TRACE(pedidos ? "DMMovPed" : "DMMovEst");
        auto dm = modulo(pedidos);
        dm->TDuplicata->open();
        // The order run works on A-1 and the stock run on A-2, since A-1 is gone by then. While
        // Duplicat2's matching row is held, the delete throws and Duplicat keeps its count: 2 in
        // the order run, 1 in the stock run. Once the lock is released the counts drop by one in
        // both tables: 2 -> 1, then 1 -> 0.
        ASSERT_TRUE(dm->TDuplicata->locate("DUPLICATA", pedidos ? "A-1" : "A-2"));
        {
            db::Table outra(pasta, "Duplicat2");
            outra.open();
            ASSERT_TRUE(outra.locate("DUPLICATA", pedidos ? "A-1" : "A-2"));
            outra.edit();
            EXPECT_THROW(dm->TDuplicata->deleteRecord(), db::DbError);
            EXPECT_EQ(linhas("Duplicat"), pedidos ? 2 : 1);
        }
        dm->TDuplicata->deleteRecord();
        EXPECT_EQ(linhas("Duplicat"), pedidos ? 1 : 0);
        EXPECT_EQ(linhas("Duplicat2"), pedidos ? 1 : 0);
    }
}

TEST_F(DMMovTest, OnlyTheStockModuleGivesNewReceivablesTypeAndHistory)
{
    for (bool pedidos : {true, false}) {
        SCOPED_TRACE(pedidos ? "DMMovPed" : "DMMovEst");
        auto dm = modulo(pedidos);
        dm->TDuplicata->open();
        dm->TDuplicata->insert();
        // A new receivable gets Tdoc_Cod 1 and Cod_Histo 1 only from the stock module. The order
        // module leaves both null.
        EXPECT_EQ(dm->TDuplicata->value("Tdoc_Cod"), pedidos ? QVariant() : QVariant(1));
        EXPECT_EQ(dm->TDuplicata->value("Cod_Histo"), pedidos ? QVariant() : QVariant(1));
        dm->TDuplicata->cancel();
    }
}

TEST_F(DMMovTest, CancellingAnInvoiceDropsWhatWasTypedIntoItsComplements)
{
    criaNota(1, {"NOTAS3", "NOTAS4"});
    data::TDMMovPed dm;
    dm.TNotas->open();
    dm.TNotas_3->open();
    dm.TNotas->edit();
    dm.TNotas_3->edit();
    // Cancelling the invoice returns the edited NOTAS3 complement to Browse, discarding its edit,
    // while the NOTAS4 table stays open.
    dm.TNotas->cancel();
    EXPECT_EQ(dm.TNotas_3->state(), db::DatasetState::Browse);
    EXPECT_TRUE(dm.Tnotas_4->active());
}

// Invoice 1 has suspended IPI and purchase order PC-77. Each gravaCabecalho call edits and posts
// the header with the given order number.
class ObservationLinesTest : public DMMovTest {
protected:
    void SetUp() override
    {
        DMMovTest::SetUp();
        criaNota(1, {});
        db().exec("UPDATE Notas SET IpiSuspenso = 1, OC_DOCLIE = 'PC-77'");
        db().table("OBSERFAT");
        dm.TNotas->open();
        dm.TObserfat->open();
        dm.TObsCompl->open();
    }

    void gravaCabecalho(const QString& ordemCompra = "PC-77")
    {
        dm.TNotas->edit();
        dm.TNotas->setValue("OC_DOCLIE", ordemCompra);
        dm.TNotas->post();
    }

    QStringList textos(db::Dataset& obs)
    {
        // Refreshes first, so lines written by the post are seen. Each line reads "Seq_Obs text".
        obs.refresh();
        QStringList t;
        for (obs.first(); !obs.eof(); obs.next())
            t << QStringLiteral("%1 %2").arg(obs.value("Seq_Obs").toInt()).arg(obs.value("OBSERFAT").toString());
        return t;
    }

    data::TDMMovPed dm;
};

const QString kIpi = "SAIDA COM SUSPENSAO DE IPI, LEI 10.637 ART. 29 DE 30/12/2002.";

TEST_F(ObservationLinesTest, HeaderPostedTwiceAddsEachLineOnceAndRewritesThePurchaseOrder)
{
    core::contexto().NumeroClienteInstalacao = 21;
    gravaCabecalho();
    const QStringList esperado{"1 " + kIpi, "2 Ord.Compra: PC-77", "3 Cod Cliente: 10"};
    EXPECT_EQ(textos(*dm.TObserfat), esperado);
    gravaCabecalho();
    EXPECT_EQ(textos(*dm.TObserfat), esperado);
    gravaCabecalho("PC-78");
    EXPECT_EQ(textos(*dm.TObserfat), QStringList({"1 " + kIpi, "2 Ord.Compra: PC-78", "3 Cod Cliente: 10"}));
}

TEST_F(ObservationLinesTest, LinesFollowTheInstallationAndTheParameter)
{
    const struct {
        int instalacao;
        bool parametro;
        QStringList esperado;
    } casos[] = {
        {0, false, {}},
        {0, true, {"1 " + kIpi}},
        {95, false, {"1 Ord.Compra: PC-77"}},
        {121, false, {"1 " + kIpi, "2 Cod Cliente: 10"}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.instalacao);
        core::contexto().NumeroClienteInstalacao = c.instalacao;
        QStringList lidos;
        // The parameter reader is replaced to return the case's value and record which names are
        // asked for. With installation 0 only the IPI parameter is read, and it decides the IPI
        // line. Installation 95 adds only the order line, and 121 adds the IPI line and the
        // customer code. Lines are deleted between cases.
        dm.LeParametroLogico = [&](const QString& nome) {
            lidos << nome;
            return c.parametro;
        };
        gravaCabecalho();
        EXPECT_EQ(textos(*dm.TObserfat), c.esperado);
        if (c.instalacao == 0) {
            EXPECT_EQ(lidos, QStringList({"InserirAutomaticamenteTextoIpiSuspenso"}));
        }
        db().exec("DELETE FROM OBSERFAT");
    }
}

TEST_F(ObservationLinesTest, PrintedLinesStayBelowTheComplementaryOnesAndNoneIsLost)
{
    core::contexto().NumeroClienteInstalacao = 21;
    db().exec(
        "INSERT INTO OBSERFAT (Filial, Cod_Clifor, Num_Nota, DT_ENTRADA, Seq_Obs, OBSERFAT) VALUES "
        "(1, 10, 1, '2026-02-10', 2, 'ENTREGAR PELA MANHA'), (1, 10, 1, '2026-02-10', 999, 'ULTIMA LINHA'), "
        "(1, 10, 1, '2026-02-10', 1000, 'COMPLEMENTAR'), (1, 10, 1, '2026-02-10', 1001, 'OUTRA')");
    gravaCabecalho();
    gravaCabecalho();
    EXPECT_EQ(textos(*dm.TObserfat), QStringList({"1 " + kIpi, "2 ENTREGAR PELA MANHA", "3 Ord.Compra: PC-77",
                                                  "4 Cod Cliente: 10", "999 ULTIMA LINHA"}));
    EXPECT_EQ(textos(*dm.TObsCompl), QStringList({"1000 COMPLEMENTAR", "1001 OUTRA"}));
}

TEST_F(ObservationLinesTest, PurchaseOrderLineAtSequenceZeroIsKept)
{
    core::contexto().NumeroClienteInstalacao = 95;
    db().exec(
        "INSERT INTO OBSERFAT (Filial, Cod_Clifor, Num_Nota, DT_ENTRADA, Seq_Obs, OBSERFAT) VALUES "
        "(1, 10, 1, '2026-02-10', 0, 'Ord.Compra: ANTIGA')");
    // An order line already at sequence 0 stays as it is, and no second order line is added, even
    // though its text differs from PC-77.
    gravaCabecalho();
    EXPECT_EQ(textos(*dm.TObserfat), QStringList({"0 Ord.Compra: ANTIGA"}));
}

TEST_F(ObservationLinesTest, HolidayNoticeOnlyBeforeItsDate)
{
    core::contexto().NumeroClienteInstalacao = 95;
    core::contexto().NomeFilial = "Tarvelinca Matriz";
    {
        // With the clock at 2009-12-15 and order "/", installation 95 writes a four-line notice at
        // sequences 0 to 3, and a second post does not duplicate it. After the clock scope ends
        // the notice is no longer written.
        os::ScopedFixedClock relogio(QDateTime(QDate(2009, 12, 15), QTime(9, 0)));
        gravaCabecalho("/");
        gravaCabecalho("/");
    }
    const QStringList aviso = textos(*dm.TObserfat);
    ASSERT_EQ(aviso.size(), 4);
    EXPECT_EQ(aviso[0], "0 Informamos que estaremos em férias coletivas de 21/12/2009 ");
    EXPECT_EQ(aviso[3], "3 ótimas festas e um 2010 repleto de alegrias.");
    db().exec("DELETE FROM OBSERFAT");
    gravaCabecalho("/");
    EXPECT_TRUE(textos(*dm.TObserfat).isEmpty());
}

TEST(MovementCalculations, CategoriaNF)
{
    const struct {
        const char *chave, *protocolo, *status, *serie, *categoria;
    } casos[] = {
        {"", "", "", "1", ""},
        {"4326", "1432", "", "1", "NF-e"},
        {"4326", "", "", "1", ""},
        {"", "", "CTR", "", "CT-e"},
        {"", "", "NFS-e", "", "NFS-e"},
        {"", "", "", "CUP", "CUP"},
        {"4326", "1432", "CTR", "ECF", "ECF-Z"},
        {"4326", "1432", "", "cup", "NF-e"},
    };
    // Both the access key and the protocol are needed for "NF-e"; a key alone gives empty. Status
    // CTR and NFS-e, and series CUP, name their own category. Series ECF with every other field
    // set gives "ECF-Z", but lower-case "cup" falls back to NF-e.
    for (const auto& c : casos)
        EXPECT_EQ(data::CategoriaNF(c.chave, c.protocolo, c.status, c.serie), c.categoria) << c.serie << c.status;
}

TEST(MovementCalculations, SituacaoPedido)
{
    const struct {
        const char *situacao, *nome;
    } casos[] = {{"0", "Nao Impresso"}, {"1", "Impresso"},  {"2", "Em Aberto"}, {"3", "Atendido"}, {"4", "Produzido"},
                 {"5", "Nao Liberado"}, {"6", "Cancelado"}, {"7", ""},          {"", ""},          {"01", ""}};
    // Only the single characters "0" to "6" have names. Anything else, including "7", empty and
    // "01", gives an empty string.
    for (const auto& c : casos) EXPECT_EQ(data::SituacaoPedido(c.situacao), c.nome) << c.situacao;
}

TEST_F(DMMovTest, CalculatedFieldsOfTheOrderModule)
{
    criaNota(1, {});
    db().exec("UPDATE Notas SET SERIE = 'ECF', ChaveAcesso = '4326', Protocolo = '1432'");
    criaItem(1, {});
    // Vlr_TotItem adds BT_ICMS, BI_ICMS, BO_ICMS, VLR_IPI and Vlr_IcmSub: 100.10 + 0.2 + 0.3 +
    // 10.05 + 1.1 = 111.75.
    db().exec("UPDATE Notai SET BT_ICMS = 100.10, BI_ICMS = 0.2, BO_ICMS = 0.3, VLR_IPI = 10.05, Vlr_IcmSub = 1.1");
    db().table("Pdcps");
    db().table("Clifor");
    db().exec("INSERT INTO Clifor (Filial, Cod_Clifor, NOME, CGC, Cod_Vend1) VALUES (1, 10, 'ALFA', '123', 9)");
    db().exec(
        "INSERT INTO Pdcps (Filial, SISTEMA, Num_PdCp, Cod_Clifor, Cod_Vend1, SITUACAO) VALUES "
        "(1, '0', 50, 10, 4, '3')");
    db().table("ModelosNotasFiscais");
    db().exec(
        "INSERT INTO ModelosNotasFiscais (Codigo, Modelo, Descricao) VALUES ('1', '55', 'NOTA FISCAL ELETRONICA')");
    db().table("SLDPR");
    db().table("Estproma");
    db().exec("INSERT INTO Estproma (Filial, Cod_Reduz) VALUES (1, 7)");
    // Two March 2026 balances of product 7 (2.5 and 1.25) and one February balance (9).
    db().exec(
        "INSERT INTO SLDPR (Filial, Ano_Mes, Cod_Reduz, Tamanho, Cod_Deposi, Fisico) VALUES "
        "(1, '202603', 7, 'P', 1, 2.5), (1, '202603', 7, 'G', 2, 1.25), (1, '202602', 7, 'P', 1, 9)");
    // The fixed March 2026 clock selects Ano_Mes '202603'.
    os::ScopedFixedClock relogio(QDateTime(QDate(2026, 3, 9), QTime(9, 0)));

    data::TDMMovPed dm;
    for (db::Dataset* ds :
         std::initializer_list<db::Dataset*>{dm.TNotas, dm.TNotai, dm.QPdcps, dm.TModeloNf, dm.TEstProma})
        ds->open();
    EXPECT_EQ(dm.TNotas->value("CALC_CategoriaNF").toString(), "ECF-Z");
    EXPECT_DOUBLE_EQ(dm.TNotai->value("Vlr_TotItem").toDouble(), 111.75);
    EXPECT_EQ(dm.QPdcps->value("SituacaoPedido").toString(), "Atendido");
    // Cod_Vend1 is the order's 4, not the customer's 9, while the name comes from the customer.
    EXPECT_EQ(dm.QPdcps->value("Cod_Vend1").toInt(), 4);
    EXPECT_EQ(dm.QPdcps->value("Nome").toString(), "ALFA");
    EXPECT_EQ(dm.TModeloNf->value("CALC_DESCRICAO").toString(), "55 - NOTA FISCAL ELETRONICA");
    EXPECT_TRUE(dm.TEstProma->value("SaldoMes").isNull());  // only while the balances are open
    // SaldoMes is null until the balances table is open. After reopening, it sums only the current
    // month: 2.5 + 1.25 = 3.75, leaving out February's 9.
    dm.TEstProma->close();
    dm.TSaldoProd->open();
    dm.TEstProma->open();
    EXPECT_DOUBLE_EQ(dm.TEstProma->value("SaldoMes").toDouble(), 3.75);
}

}  // namespace
}  // namespace plexon::test
