// Installation 7: a parts order in the current company and a labour order in the company the
// user chooses, each linked to the document, and the current company's tables afterwards.
#include "OrderFixture.h"
#include "quotes/SalesOrder.h"
#include "support/RefusedWrites.h"

namespace plexon::test {
namespace {

using quotes::DocumentKey;

const DocumentKey kOs123{1, "Osv", 123};

// Each test in this class starts with installation 7 and two companies. Entry 0 is the current
// company and entry 1 is a second company. Each company has a seller with code 3. Here its last
// order number is 56, so the next parts order is 57. In the other company it is 900, so a labour
// order there is 901.
class LabourOrderTest : public OrderFixture {
protected:
    void SetUp() override
    {
        OrderFixture::SetUp();
        // The rows of TabelaEmpresas and the Empresa rows in the installation folder must agree on
        // both companies' folders. That is because the labour order looks up the chosen company by
        // its entry.
        auto& c = core::contexto();
        c.NumeroClienteInstalacao = 7;
        c.DirEmpresa = QStringLiteral("C:\\Plexon\\Emp1");
        c.TabelaEmpresas[0] = {"01", "Plexon\\Emp1", "Tervalis"};
        c.TabelaEmpresas[1] = {"02", "Plexon\\Emp2", "Tervanor"};
        // outra is the folder of the second company. daOutra reads that company's own tables
        // through it.
        outra = install.companyFolder("Plexon\\Emp2");
        for (const auto& [codigo, pasta] : {std::pair{1, "Plexon\\Emp1"}, {2, "Plexon\\Emp2"}})
            insertRow(install.installDir(), "Empresa", {{"Codigo", codigo}, {"Diretorio", pasta}});
        cliente();
        // "Brixel" names the current company's database. The failure test resolves it again to
        // check that the generator switched back.
        vendedor("Brixel", 3, 56);
        vendedor(outra, 3, 900);
    }
    // Runs sql against the second company's database and returns its rows in the same "a|b" form
    // that linhas gives for the current company.
    QStringList daOutra(const QString& sql) { return readRows(outra, sql); }

    QString outra;
    quotes::GeracaoPedido geracao;
};

TEST_F(LabourOrderTest, PartsWithoutLabourMakeOnePartsOrderWithoutTheCompanyQuestion)
{
    // The document's last argument is 0 here. Despite the Serv item, only a parts order is made,
    // and only the seller-2 question is asked, with no company question. The order total of 20
    // matches the parts item, 2 × 10.
    documento(123, 5, "Osv", 0);
    item(123, "Peca", 1, 100, 2, 10);
    item(123, "Serv", 2, 900, 1, 50);
    respostas = {"12"};

    ASSERT_TRUE(geracao.GeraPedido(kOs123));

    EXPECT_EQ(perguntas, QStringList({"Informe Vendedor 2 do(s) Pedido(s)/Vendedor 2/"}));
    EXPECT_EQ(linhas("SELECT Num_PdCp, Cod_Vend2, VLR_PDCP FROM Pdcps"), QStringList({"57|12|20"}));
    EXPECT_EQ(linhas("SELECT Num_Item, Cod_Deposi, Cod_Reduz FROM Pdcpi"), QStringList({"1|3|100"}));
    EXPECT_EQ(linhas("SELECT COALESCE(Num_Pdcp, 0), COALESCE(Num_Pdcp_Serv, 0) FROM OrcaOfic"), QStringList({"57|0"}));
}

TEST_F(LabourOrderTest, ServicesOnlyGoIntoTheChosenCompanyAndTheEmptyPartsOrderIsNotKept)
{
    documento(123, 5, "Osv", 130);
    item(123, "Serv", 1, 900, 1, 50);
    item(123, "Serv", 4, 901, 2, 40);
    // The handler answers Yes wherever Yes is offered, otherwise Ok. Its first input is cancelled,
    // so seller 2 is left empty. Its second input chooses company "2".
    ui::DialogHandler h;
    int pergunta = 0;
    h.message = [this](const ui::MessageRequest& r) {
        mensagens << r.text;
        return ui::Button(r.buttons & ui::Yes ? ui::Yes : ui::Ok);
    };
    h.input = [&pergunta](const ui::InputRequest&) {
        return ++pergunta == 1 ? ui::InputAnswer{false, {}} : ui::InputAnswer{true, "2"};
    };
    ui::setDialogHandler(h);

    ASSERT_TRUE(geracao.GeraPedido(kOs123));

    // The parts order would have been empty, so none is written. The current seller's counter also
    // stays at 56.
    EXPECT_EQ(conta("SELECT COUNT(*) FROM Pdcps"), 0);
    EXPECT_EQ(conta("SELECT UltiPedido FROM VENDEDOR"), 56);
    EXPECT_EQ(daOutra("SELECT Num_PdCp, Cod_Clifor, Nat_Oper, VLR_PDCP, ChaveOrcOsv FROM Pdcps"),
              QStringList({"901|5|5933|130|001Osv000123"}));
    EXPECT_EQ(daOutra("SELECT Num_Item, Cod_Deposi, Cod_Reduz FROM Pdcpi ORDER BY Num_Item"),
              QStringList({"1|3|900", "2|3|901"}));
    EXPECT_EQ(daOutra("SELECT UltiPedido FROM VENDEDOR"), QStringList({"901"}));
    EXPECT_EQ(linhas("SELECT COALESCE(Num_Pdcp, 0), COALESCE(Num_Pdcp_Serv, 0) FROM OrcaOfic"), QStringList({"0|901"}));
    EXPECT_EQ(mensagens, QStringList({"Confirma Geração do Pedido?", "GEROU PEDIDO: 901  -  VENDEDOR: 3"}));

    mensagens.clear();
    // A second run on the same document is refused. The refusal names the labour order 901 that is
    // already linked.
    EXPECT_FALSE(geracao.GeraPedido(kOs123));
    EXPECT_EQ(mensagens, QStringList({"Já foi gerado o pedido 901 para este documento."}));
}

TEST_F(LabourOrderTest, AnUnknownCompanyKeepsThePartsOrderAndTheNextOrderStaysHere)
{
    documento(123, 5, "Osv", 50);
    item(123, "Peca", 1, 100, 1, 10);
    item(123, "Serv", 2, 900, 1, 50);
    documento(124, 5, "Osv", 0);
    item(124, "Peca", 1, 100, 1, 10);

    // Seller 2 is answered with "0" and the company with "3", which is not a configured entry. The
    // parts order 57 is still kept and linked, and nothing reaches the second company.
    respostas = {"0", "3"};
    ASSERT_TRUE(geracao.GeraPedido(kOs123));
    EXPECT_EQ(mensagens.last(), "Empresa inválida");
    EXPECT_EQ(linhas("SELECT COALESCE(Num_Pdcp, 0), COALESCE(Num_Pdcp_Serv, 0) FROM OrcaOfic WHERE Codigo = 123"),
              QStringList({"57|0"}));
    EXPECT_EQ(daOutra("SELECT COUNT(*) FROM Pdcps"), QStringList({"0"}));

    respostas = {"0"};
    // Order 58 in the current company shows that after the invalid company the generator still
    // writes here.
    ASSERT_TRUE(geracao.GeraPedido({1, "Osv", 124}));
    EXPECT_EQ(linhas("SELECT Num_PdCp FROM Pdcps ORDER BY Num_PdCp"), QStringList({"57", "58"}));
}

TEST_F(LabourOrderTest, AFailureInTheOtherCompanyLeavesItUntouchedAndTheEditorHere)
{
    const QString aqui = db::aliases::resolve("Brixel");
    // Inserts into the second company's Pdcpi fail. So the labour order must be rolled back there
    // entirely, including its seller counter, which stays at 900.
    refuseWrites(db::Database::at(outra), {"falha", "Pdcpi", "INSERT", "disco cheio"});
    documento(123, 5, "Osv", 50);
    item(123, "Peca", 1, 100, 1, 10);
    item(123, "Serv", 2, 900, 1, 50);
    respostas = {"0", "2"};

    ASSERT_TRUE(geracao.GeraPedido(kOs123));  // the parts order

    EXPECT_TRUE(mensagens.last().contains("disco cheio")) << mensagens.last().toStdString();
    EXPECT_EQ(daOutra("SELECT COUNT(*) FROM Pdcps"), QStringList({"0"}));
    EXPECT_EQ(daOutra("SELECT UltiPedido FROM VENDEDOR"), QStringList({"900"}));
    EXPECT_EQ(linhas("SELECT COALESCE(Num_Pdcp, 0), COALESCE(Num_Pdcp_Serv, 0) FROM OrcaOfic"), QStringList({"57|0"}));
    // After the failure, the current company's alias resolves as before. Then order 57, the parts
    // order, remains the only order written here.
    EXPECT_EQ(db::aliases::resolve("Brixel"), aqui);
    EXPECT_EQ(linhas("SELECT Num_PdCp FROM Pdcps"), QStringList({"57"}));
}

// The labour order written in the other company, but the document's link to it refused here
// (another workstation writing, a full disk): one message that gives the order's number and says
// it was written and the document not linked, never "Nada foi gravado"; the order stays there.
TEST_F(LabourOrderTest, ALabourOrderWhoseLinkFailsIsToldAsWrittenWithItsNumber)
{
    documento(123, 5, "Osv", 50);
    item(123, "Serv", 1, 900, 1, 50);
    respostas = {"0", "2"};
    // Only the link UPDATE on the current document is refused. The order 901 already written in
    // the other company stays, and both link columns remain 0.
    const RefusedWrites recusa{"recusa_vinculo", "OrcaOfic", "UPDATE", "disco cheio"};
    refuseWrites(banco(), recusa);

    ASSERT_TRUE(geracao.GeraPedido(kOs123));

    EXPECT_EQ(mensagens, QStringList({"Confirma Geração do Pedido?",
                                      "GEROU PEDIDO: 901  -  VENDEDOR: 3\nO pedido foi gravado na outra empresa, mas "
                                      "este documento não ficou ligado a ele (o banco de dados recusou a gravação). "
                                      "Anote o número do pedido.\nDetalhe: disco cheio"}));
    EXPECT_EQ(daOutra("SELECT Num_PdCp, VLR_PDCP FROM Pdcps"), QStringList({"901|50"}));
    EXPECT_EQ(linhas("SELECT COALESCE(Num_Pdcp, 0), COALESCE(Num_Pdcp_Serv, 0) FROM OrcaOfic"), QStringList({"0|0"}));
}

TEST_F(LabourOrderTest, ACompanyFolderOutsideTheDataRootIsRefused)
{
    // A folder that climbs out of the data root is rejected before anything is written. So
    // GeraPedido fails and the other company's counter stays at 900.
    core::contexto().TabelaEmpresas[1].Diretorio = "..\\..\\etc";
    documento(123, 5, "Osv", 50);
    item(123, "Serv", 1, 900, 1, 50);
    respostas = {"0", "2"};

    EXPECT_FALSE(geracao.GeraPedido(kOs123));
    EXPECT_EQ(mensagens.last(), "Pasta da empresa inválida: ..\\..\\etc");
    EXPECT_EQ(daOutra("SELECT UltiPedido FROM VENDEDOR"), QStringList({"900"}));
}

TEST_F(LabourOrderTest, TheCurrentCompanyAsSecondEntryGetsTheLabourOrderInItsOwnTables)
{
    // Both entries now point at Emp1. The labour order therefore follows the parts order in the
    // current company: 57 holds parts worth 10, and 58 holds labour worth 50 with the same
    // Nat_Oper 5933 as in the other-company cases.
    core::contexto().TabelaEmpresas[1] = {"02", "Plexon\\Emp1", "Tervanor"};
    documento(123, 5, "Osv", 50);
    item(123, "Peca", 1, 100, 1, 10);
    item(123, "Serv", 2, 900, 1, 50);
    respostas = {"0", "2"};

    ASSERT_TRUE(geracao.GeraPedido(kOs123));
    EXPECT_EQ(linhas("SELECT Num_PdCp, Nat_Oper, VLR_PDCP FROM Pdcps ORDER BY Num_PdCp"),
              QStringList({"57|510|10", "58|5933|50"}));
    EXPECT_EQ(linhas("SELECT COALESCE(Num_Pdcp, 0), COALESCE(Num_Pdcp_Serv, 0) FROM OrcaOfic"), QStringList({"57|58"}));
}

}  // namespace
}  // namespace plexon::test
