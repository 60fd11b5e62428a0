// The firm editor's work-order form: its address and phone lines, the customer's previous
// order, the service address, the page read back from PDF, and the preview entry point.
#include "PrintoutFixture.h"

#include "LayoutCheck.h"
#include "LongTexts.h"
#include "PdfText.h"
#include "platform/print/BandedReport.h"
#include "platform/print/ReportOutput.h"
#include "quotes/FirmWorkOrder.h"
#include "support/TempDir.h"

#include <QRegularExpression>

namespace plexon::quotes {
// Readable previous orders in the failure messages.
inline void PrintTo(const UltimaOrdemServico& u, std::ostream* os)
{
    *os << '{' << u.numero.toStdString() << ", " << u.data.toStdString() << ", " << u.equipamento.toStdString() << ", "
        << u.servicosExecutados.toStdString() << '}';
}
}  // namespace plexon::quotes

namespace plexon::test {
namespace {

// Prints the firm work-order form from customer 8's data. SetUp seeds the customer, the extra
// addresses, the equipment and the brand. ordem() writes headers, and pdfDe() exports a form and
// reads back its text and PDF info.
class FirmWorkOrderTest : public PrintoutFixture {
protected:
    void SetUp() override
    {
        PrintoutFixture::SetUp();
        // Header text that the printed form carries.
        core::contexto().NomeFilial = QStringLiteral("FERVOLINHOS E CIA");
        insere("Clifor", {{"Filial", 1},
                          {"Cod_Clifor", 8},
                          {"SISTEMA", "0"},
                          {"NOME", "PADARIA BOM PAO"},
                          {"ENDERECO", "RUA XV DE NOVEMBRO"},
                          {"NUMERO", 300},
                          {"BAIRRO", "CENTRO"},
                          {"CIDADE", "BLUMENAU"},
                          {"ESTADO", "SC"},
                          {"TELEFONE1", "4733334444"},
                          {"TELEFONE2", "47999990000"}});
        // Customer 8's extra addresses 1 and 2 are picked by a header's Vistoriador. Customer 5's
        // address 2 must never be picked for customer 8.
        endereco(8, 1, "RUA DAS PALMEIRAS", "GALPAO", "");
        endereco(8, 2, "ROD. BR 470", "KM 12", "ITOUPAVA");
        endereco(5, 2, "AV. BRASIL", "", "VILA NOVA");
        insere("Compress", {{"Filial", 1}, {"Codigo", 11}, {"Descricao", "CAMARA FRIA 2 PORTAS"}});
        insere("Compress", {{"Filial", 1}, {"Codigo", 12}, {"Descricao", "FORNO TURBO"}});
        // Same code 11 in branch 2, so the equipment lookups must filter by branch.
        insere("Compress", {{"Filial", 2}, {"Codigo", 11}, {"Descricao", "EQUIPAMENTO DE OUTRA FILIAL"}});
        insere("Marcas", {{"Codigo", 6}, {"Descricao", "GELOPAR"}});
    }

    void endereco(int cliente, int codigo, const QString& rua, const QString& complemento, const QString& bairro)
    {
        insere("Endereco", {{"Filial", 1},
                            {"Cod_Clifor", cliente},
                            {"Codigo", codigo},
                            {"Endereco", rua},
                            {"Numero", 10 * codigo},
                            {"Complemento", complemento},
                            {"Bairro", bairro},
                            {"Cidade", "GASPAR"},
                            {"Estado", "SC"},
                            {"Fone1", codigo == 2 ? "4733001122" : ""},
                            {"Fone2", "4733005566"}});
    }

    // A header of customer 8 with the fields the form prints.
    void ordem(int filial, const QString& tipo, int codigo, QDate entrada, QVariantMap outros = {})
    {
        QVariantMap campos{{"Filial", filial}, {"Tipo", tipo},           {"Codigo", codigo},
                           {"Cod_Clifor", 8},  {"DataEntrada", entrada}, {"Situacao", "A"}};
        // Keys in outros replace the defaults, so a test can change the branch, the situation or
        // the dates.
        campos.insert(outros);
        insere("OrcaOfic", campos);
    }

    // The document of the golden page: a repair at the customer's bakery on extra address 2.
    void ordemCompleta()
    {
        // Vistoriador 2 puts the service address on extra address 2.
        ordem(1, "Con", 37, QDate(2024, 3, 5),
              {{"HoraEntrada", QTime(9, 15)},
               {"NomeCondut", "MARIA"},
               {"Vistoriador", 2},
               {"DataPrevSai", QDate(2024, 3, 8)},
               {"HoraPrevSai", QTime(14, 30)},
               {"Cod_Equipto", 11},
               {"Cod_MarcaEquip", 6},
               {"ModeloEquip", "CF-200"},
               {"Serie_Equipto", "GP7788"},
               {"AnoFabricEquip", "2019"},
               {"TempoInstalacaoEquip", "3 ANOS"},
               {"Iluminacao", "LED INTERNA"},
               {"Observacao", "Escada, manifold e cilindro de gas."},
               {"ServSolic", "Camara nao gela.\nVerificar vazamento no evaporador."}});
        // An earlier "Ins" order of the same customer and branch, which becomes this document's
        // previous order.
        ordem(1, "Ins", 30, QDate(2024, 1, 20),
              {{"Cod_Equipto", 12}, {"ServExec", "Instalado o forno e testada a exaustao."}});
    }

    QString pdfDe(const quotes::DadosOrdemServicoFirma& dados)
    {
        auto relatorio = quotes::CriaOrdemServicoFirma(dados);
        const QString arquivo = pasta.file(QStringLiteral("ordem.pdf"));
        print::exportReportPdf(*relatorio, arquivo);
        // Sets info as a side effect. Page checks on info are only valid after this call.
        info = pdfInfo(arquivo);
        return pdfText(arquivo);
    }

    TempDir pasta;
    QString info;
};

TEST_F(FirmWorkOrderTest, AddressAndPhoneLines)
{
    struct Case {
        quotes::EnderecoImpresso endereco;
        const char* linha;
        const char* fones;
    };
    // Empty parts drop out, with one exception: the comma after the street stays even with no
    // number. Phones are joined by "  -  ", but an empty first phone keeps the separator while an
    // empty second one drops it.
    const Case cases[] = {
        {{"RUA A", "12", "AP 3", "CENTRO", "BLUMENAU", "SC", "4711", "4722"},
         "RUA A, 12 AP 3 CENTRO - BLUMENAU / SC",
         "4711  -  4722"},
        {{"RUA A", "12", "", "CENTRO", "BLUMENAU", "SC", "4711", ""}, "RUA A, 12 CENTRO - BLUMENAU / SC", "4711"},
        {{"RUA A", "12", "AP 3", "", "BLUMENAU", "SC", "", "4722"}, "RUA A, 12 AP 3 - BLUMENAU / SC", "  -  4722"},
        {{"RUA A", "", "", "", "BLUMENAU", "SC", "", ""}, "RUA A,  - BLUMENAU / SC", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.linha);
        EXPECT_EQ(quotes::linhaEndereco(c.endereco), QString::fromUtf8(c.linha));
        EXPECT_EQ(quotes::linhaFones(c.endereco), QString::fromUtf8(c.fones));
    }
}

TEST_F(FirmWorkOrderTest, ServiceAddressIsTheChosenExtraAddressOfTheCustomer)
{
    struct Case {
        int vistoriador;
        const char* endereco;
        const char* fones;
    };
    // Vistoriador 0 is the customer's own address, 1 and 2 are extra addresses, and 9 is a code
    // with no row.
    const Case cases[] = {
        {0, "RUA XV DE NOVEMBRO, 300 CENTRO - BLUMENAU / SC", "4733334444  -  47999990000"},
        {1, "RUA DAS PALMEIRAS, 10 GALPAO - GASPAR / SC", "  -  4733005566"},
        {2, "ROD. BR 470, 20 KM 12 ITOUPAVA - GASPAR / SC", "4733001122  -  4733005566"},
        {9, "", ""},  // the extra address is gone: empty, never another address
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.vistoriador);
        // Each case gets its own number, 50 + Vistoriador, so earlier rows do not interfere.
        ordem(1, "Con", 50 + c.vistoriador, QDate(2024, 3, 5), {{"Vistoriador", c.vistoriador}});
        const auto dados = quotes::LeOrdemServicoFirma({1, "Con", 50 + c.vistoriador});
        ASSERT_TRUE(dados.has_value());
        EXPECT_EQ(dados->enderecoServico, QString::fromUtf8(c.endereco));
        EXPECT_EQ(dados->fonesServico, QString::fromUtf8(c.fones));
        // The short copy on top always carries the customer's own address.
        EXPECT_EQ(dados->enderecoCliente, "RUA XV DE NOVEMBRO, 300 CENTRO - BLUMENAU / SC");
        EXPECT_EQ(dados->cliente, "8 - PADARIA BOM PAO");
    }
}

TEST_F(FirmWorkOrderTest, NoEarlierOrderLeavesThePreviousOrderEmpty)
{
    ordem(1, "Con", 40, QDate(2024, 3, 5), {{"ServExec", "Nada"}});
    // Relies on UltimaOrdemServico's equality: every field is empty.
    EXPECT_EQ(quotes::BuscaUltimaOS({1, "Con", 40}), quotes::UltimaOrdemServico{});
}

TEST_F(FirmWorkOrderTest, PreviousOrderIsOfTheSameBranchAndCustomerNotEnteredLater)
{
    struct Case {
        const char* caso;
        int filial, cliente, codigo;
        QDate entrada;
        bool tomada;
    };
    // The current document is Con 40, entered on 05/03/2024. Each case adds one "Ins" order and
    // checks whether it is taken.
    const Case cases[] = {
        {"lower number, entered before", 1, 8, 20, QDate(2024, 1, 10), true},
        {"entered the same day", 1, 8, 20, QDate(2024, 3, 5), true},
        {"entered later", 1, 8, 20, QDate(2024, 3, 6), false},
        {"higher number, entered before", 1, 8, 60, QDate(2024, 3, 1), true},
        {"another branch", 2, 8, 20, QDate(2024, 1, 10), false},
        {"another customer", 1, 5, 20, QDate(2024, 1, 10), false},
        {"no entry date", 1, 8, 20, QDate(), false},
        {"the same number in another type", 1, 8, 40, QDate(2024, 1, 10), false},
    };
    ordem(1, "Con", 40, QDate(2024, 3, 5));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caso);
        insere("OrcaOfic", {{"Filial", c.filial},
                            {"Tipo", "Ins"},
                            {"Codigo", c.codigo},
                            {"Cod_Clifor", c.cliente},
                            {"DataEntrada", c.entrada.isValid() ? QVariant(c.entrada) : QVariant()},
                            {"ServExec", "Feito"}});
        EXPECT_EQ(quotes::BuscaUltimaOS({1, "Con", 40}).numero, c.tomada ? QString::number(c.codigo) : QString());
        // Clears the case's order, so each case sees only the current document and its own
        // candidate.
        db::Query(QStringLiteral("Brixel"), QStringLiteral("DELETE FROM OrcaOfic WHERE Tipo = 'Ins'")).execSql();
    }
}

TEST_F(FirmWorkOrderTest, HighestEarlierNumberWinsWithItsEquipment)
{
    ordem(1, "Con", 40, QDate(2024, 3, 5));
    ordem(1, "Con", 20, QDate(2024, 1, 10), {{"Cod_Equipto", 12}, {"ServExec", "Antiga"}});
    ordem(1, "Ins", 35, QDate(2024, 3, 5), {{"Cod_Equipto", 11}, {"ServExec", "Trocado o compressor."}});
    ordem(1, "Con", 38, QDate(2024, 3, 6), {{"ServExec", "Entrou depois"}});
    // 38 was entered later and 39 is in another branch. Of the rest, 35 is the highest number and
    // wins over 20, though its type differs.
    ordem(2, "Con", 39, QDate(2024, 2, 1), {{"ServExec", "Outra filial"}});

    EXPECT_EQ(quotes::BuscaUltimaOS({1, "Con", 40}),
              (quotes::UltimaOrdemServico{"35", "05/03/2024", "CAMARA FRIA 2 PORTAS", "Trocado o compressor."}));
}

TEST_F(FirmWorkOrderTest, PreviousOrderWithoutEquipmentStillWinsWithAnEmptyEquipment)
{
    ordem(1, "Con", 40, QDate(2024, 3, 5));
    ordem(1, "Con", 20, QDate(2024, 1, 10), {{"Cod_Equipto", 12}});
    // 30 is taken over 20, though equipment 77 has no row.
    ordem(1, "Con", 30, QDate(2024, 2, 10), {{"Cod_Equipto", 77}, {"ServExec", "Sem cadastro"}});

    EXPECT_EQ(quotes::BuscaUltimaOS({1, "Con", 40}),
              (quotes::UltimaOrdemServico{"30", "10/02/2024", "", "Sem cadastro"}));
}

TEST_F(FirmWorkOrderTest, LookupsThatFindNothingPrintEmptyFields)
{
    // Customer 99, equipment 55 and brand 77 have no rows.
    insere("OrcaOfic", {{"Filial", 1},
                        {"Tipo", "Ins"},
                        {"Codigo", 41},
                        {"Cod_Clifor", 99},
                        {"Cod_Equipto", 55},
                        {"Cod_MarcaEquip", 77},
                        {"DataEntrada", QDate(2024, 3, 5)}});
    const auto dados = quotes::LeOrdemServicoFirma({1, "Ins", 41});
    ASSERT_TRUE(dados.has_value());
    // With no customer row, the number is printed alone.
    EXPECT_EQ(dados->cliente, "99");
    EXPECT_EQ(dados->enderecoCliente, "");
    EXPECT_EQ(dados->fonesCliente, "");
    EXPECT_EQ(dados->enderecoServico, "");
    EXPECT_EQ(dados->equipamento, "");
    EXPECT_EQ(dados->marca, "");
    EXPECT_EQ(dados->ultima.numero, "");

    // A number with no header gives no data at all.
    EXPECT_FALSE(quotes::LeOrdemServicoFirma({1, "Ins", 42}).has_value());
}

TEST_F(FirmWorkOrderTest, FormMatchesItsGoldenTextOnOnePortraitPage)
{
    ordemCompleta();
    const auto dados = quotes::LeOrdemServicoFirma({1, "Con", 37});
    ASSERT_TRUE(dados.has_value());
    comparaComGolden(pdfDe(*dados).toUtf8(), QStringLiteral("OrdemServicoFirma.txt"));
    EXPECT_TRUE(info.contains(QRegularExpression("Pages:\\s+1\\n"))) << info.toStdString();
    // A4 portrait is 595 × 842 points.
    EXPECT_TRUE(info.contains("595 x 842 pts (A4)")) << info.toStdString();
}

// Memos of 40 lines: the full order prints every line of each, in order, the form running on
// to a next page under the short copy, the blocks filled in by hand after the last line. The
// short copy keeps its three lines and marks the cut.
TEST_F(FirmWorkOrderTest, LongMemosPrintEveryLineRunningOnToANextPage)
{
    ordemCompleta();
    auto dados = quotes::LeOrdemServicoFirma({1, "Con", 37});
    ASSERT_TRUE(dados.has_value());
    auto memo = [](const QString& marca) {
        QStringList linhas;
        for (int i = 1; i <= 40; ++i) linhas << QStringLiteral("%1 %2 de um texto muito longo").arg(marca).arg(i);
        return linhas.join('\n');
    };
    dados->ferramentas = memo(QStringLiteral("Ferramenta"));
    dados->servicosSolicitados = memo(QStringLiteral("Servico"));
    dados->ultima.servicosExecutados = memo(QStringLiteral("Executado"));
    auto relatorio = quotes::CriaOrdemServicoFirma(*dados);
    // layout() returns the page count, which the PDF checks below compare against.
    const int paginas = relatorio->layout();
    EXPECT_GE(paginas, 2);
    const QStringList falhas = layoutFaults(*relatorio, relatorio->title());
    EXPECT_TRUE(falhas.isEmpty()) << falhas.join('\n').toStdString();
    EXPECT_EQ(unnamedPages(*relatorio, relatorio->title(), QStringLiteral("37")), QStringList{});

    const QString texto = pdfDe(*dados);
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+%1\\n").arg(paginas)))) << info.toStdString();
    // The short copy heads every page; the full order's own heading is on the first.
    EXPECT_EQ(texto.count(QStringLiteral("ORDEM DE SERVIÇO Nr. : 37")), paginas + 1);
    // The ellipsis marks where the short copy cuts its three lines.
    EXPECT_TRUE(texto.contains(QStringLiteral("…")));
    qsizetype onde = texto.indexOf(QStringLiteral("Previsão de Serviço :"));
    ASSERT_GE(onde, 0);
    for (const char* marca : {"Ferramenta", "Servico", "Executado"})
        for (int i = 1; i <= 40; ++i) {
            const QString linha = QStringLiteral("%1 %2 de um texto muito longo").arg(QLatin1String(marca)).arg(i);
            // Searching from just past the previous find checks the order. A missing line gives
            // −1, so the check fails, and qMax keeps the position from going back.
            const qsizetype seguinte = texto.indexOf(linha, onde + 1);
            EXPECT_GT(seguinte, onde) << linha.toStdString();
            onde = qMax(onde, seguinte);
        }
    // The hand-filled blocks come after the last memo line.
    EXPECT_GT(texto.indexOf(QStringLiteral("Materiais Utilizados :")), onde);
}

// The form with the texts real firms type: names and addresses as long as their fields, memos
// of ten lines. No two texts overlap, none passes the page, and none is in type below 6 points.
TEST_F(FirmWorkOrderTest, NoTextPrintsOverAnotherOrPastThePage)
{
    ordemCompleta();
    alongaCampos("Clifor", {"NOME", "ENDERECO", "COMPLEMENTO", "BAIRRO", "CIDADE", "TELEFONE1", "TELEFONE2"});
    alongaCampos("Endereco", {"Endereco", "Complemento", "Bairro", "Cidade", "Fone1", "Fone2"});
    alongaCampos("OrcaOfic", {"NomeCondut", "ModeloEquip", "Serie_Equipto", "AnoFabricEquip", "TempoInstalacaoEquip",
                              "Iluminacao", "Observacao", "ServSolic", "ServExec"});
    alongaCampos("Compress", {"Descricao"});
    alongaCampos("Marcas", {"Descricao"});
    // The branch name is lengthened to its field's declared size too.
    core::contexto().NomeFilial = textoLongo(db::findTableDef(QStringLiteral("Filial"))->findField(QStringLiteral("NOME"))->size);
    // 0 prints the customer's own address and 2 the extra address, so both service-address layouts
    // are checked.
    for (const int vistoriador : {0, 2}) {
        SCOPED_TRACE(vistoriador);
        executa(QStringLiteral("UPDATE OrcaOfic SET Vistoriador = ? WHERE Codigo = 37"), {vistoriador});
        const auto dados = quotes::LeOrdemServicoFirma({1, "Con", 37});
        ASSERT_TRUE(dados.has_value());
        auto relatorio = quotes::CriaOrdemServicoFirma(*dados);
        relatorio->layout();
        const QStringList falhas = layoutFaults(*relatorio, relatorio->title());
        EXPECT_TRUE(falhas.isEmpty()) << falhas.join('\n').toStdString();
    }
}

TEST_F(FirmWorkOrderTest, PrintingPreviewsTheFormOrSaysTheDocumentIsGone)
{
    ordemCompleta();
    QStringList janelas;
    // Records each modal dialog by object name instead of showing it.
    modal = [&janelas](QDialog& d) { janelas << d.objectName(); };
    quotes::ImprimeOrdemServicoFirma({1, "Con", 37});
    EXPECT_EQ(janelas, QStringList{print::kPreviewObjectName});
    EXPECT_TRUE(mensagens.isEmpty());

    quotes::ImprimeOrdemServicoFirma({1, "Con", 99});
    EXPECT_EQ(mensagens, QStringList{"Registro não encontrado."});
    // A missing document shows the message and opens no second preview.
    EXPECT_EQ(janelas.size(), 1);
}

}  // namespace
}  // namespace plexon::test
