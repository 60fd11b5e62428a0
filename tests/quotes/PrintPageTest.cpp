// Printing from the editor: the list's "Imprimir" chooses the printout, the "Impressão" page
// ticks items in memory, its "Imprimir" drops the unticked rows and prints; a firm's form is
// reached through the hand-over; nothing is written to any table.
#include "PrintoutFixture.h"

#include "foundation/PrintoutForms.h"
#include "platform/print/BandedReport.h"
#include "platform/print/ReportDocument.h"
#include "platform/print/ReportOutput.h"
#include "quotes/CadOrcamentos.h"
#include "quotes/ItemsPage.h"
#include "quotes/LevelPrintChoice.h"
#include "quotes/PrintData.h"
#include "quotes/PrintPage.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTableView>

namespace plexon::test {
namespace {

using quotes::TfoCadOrcamentos;

// Every row of the document tables, to show that printing wrote nothing.
QStringList linhas(QuoteFixture&, const QString& tabela)
{
    // Re-reads the table each time it is called, so a snapshot taken before printing and one taken
    // after can be compared to show that no row changed.
    return PrintoutFixture::linhasDaTabela(tabela);
}

// A firm's form that records what the editor handed over.
class FormularioGravado : public foundation::PrintoutForm {
public:
    // The query the editor fills for the form through itemQuery; present walks it to see what was
    // handed over.
    db::Query consulta;
    // Each row's description and tick, appended on every present call, so two calls leave two runs
    // of rows.
    QStringList itens;
    QList<bool> marcados;
    QString cliente;
    // How many times present ran on this one instance.
    int vezes = 0;
    db::Query* itemQuery() override { return &consulta; }
    void present(foundation::EditorDatasets& editor) override
    {
        ++vezes;
        // The loop stops at the end of the query, or at once when the query holds no rows.
        for (consulta.first(); !consulta.eof() && !consulta.isEmpty(); consulta.next()) {
            itens << consulta.value(QStringLiteral("Descr_Prod")).toString();
            marcados << consulta.value(QStringLiteral("IMPRIMIR")).toBool();
        }
        // The customer comes from the editor's published "tbCli" dataset, not from the item query.
        cliente = editor.dataset(QStringLiteral("tbCli"))->value(QStringLiteral("NOME")).toString();
    }
};

// The production-order form: a memory table of the copies, created anew for each print.
class OrdemProducaoGravada : public foundation::PrintoutForm {
public:
    // Each construction bumps the caller's counter, so a test can tell a new form from a reused
    // one. The SELECT returns the five columns and no rows, because 1 = 0 is never true; the
    // editor appends the copies to it.
    explicit OrdemProducaoGravada(QStringList& linhas, int& criados) : linhas_(linhas)
    {
        ++criados;
        jtmp.setSql(
            QStringLiteral("SELECT '' AS JtmpCopia, '' AS JtmpQuantidade, '' AS JtmpReferencia,"
                           " '' AS JtmpDescricao, '' AS JtmpObs WHERE 1 = 0"));
        jtmp.setCachedUpdates(true);
    }
    // The dataset the editor appends the copy rows to; present then reads them back.
    db::Dataset* memoryTable() override { return &jtmp; }
    void present(foundation::EditorDatasets&) override
    {
        // Each row becomes "copy description", for example "1 FILTRO DE OLEO".
        for (jtmp.first(); !jtmp.eof() && !jtmp.isEmpty(); jtmp.next())
            linhas_ << jtmp.value("JtmpCopia").toString() + " " + jtmp.value("JtmpDescricao").toString();
    }
    db::Query jtmp;

private:
    // A list owned by the test body, shared by every form the factory builds.
    QStringList& linhas_;
};

// Opens the editor on a stored document and drives its "Impressão" page through the grid's tick
// column and the page's buttons.
class PrintPageTest : public PrintoutFixture {
protected:
    void SetUp() override
    {
        PrintoutFixture::SetUp();
        // Records the object name of every modal dialog in order, so a test can count the previews
        // that were opened. It still answers the print set-up the same way the base fixture does.
        modal = [this](QDialog& d) {
            janelas << d.objectName();
            confirmaImpressao(d);
        };
    }
    void TearDown() override
    {
        // The editor is destroyed before the registered forms are cleared and before the base
        // tear-down restores the shared state.
        form.reset();
        foundation::unregisterPrintoutForms();
        PrintoutFixture::TearDown();
    }

    // Sets the installation number in the shared context before the editor is created, so
    // everything after it sees that installation. It then types the code and calls the change
    // handler directly, as typing would. The checks use EXPECT, so a header that does not match is
    // reported but the form is still returned.
    TfoCadOrcamentos& abre(int instalacao, const QString& tipo, int codigo)
    {
        core::contexto().NumeroClienteInstalacao = instalacao;
        form = std::make_unique<TfoCadOrcamentos>();
        form->show();
        form->Edit1->setText(QString::number(codigo));
        form->Edit1Change();
        EXPECT_EQ(form->qrOrc->fieldByName("Codigo").asInteger(), codigo);
        EXPECT_EQ(form->qrOrc->fieldByName("Tipo").asString(), tipo);
        return *form;
    }
    // The grid on the print page. Its last column holds the "Imprimir" tick.
    QTableView* grade() { return form->findChild<QTableView*>("DBGrid3"); }
    // Ticks or unticks the last column through the model's CheckStateRole, as a click would.
    // Because ASSERT is used inside a void helper, a failure returns from this helper only and the
    // test goes on.
    void marca(int linha, bool marcado)
    {
        QAbstractItemModel* m = grade()->model();
        const QModelIndex i = m->index(linha, m->columnCount() - 1);
        ASSERT_TRUE(m->flags(i) & Qt::ItemIsUserCheckable);
        ASSERT_TRUE(m->setData(i, marcado ? Qt::Checked : Qt::Unchecked, Qt::CheckStateRole));
    }
    // Clicks the page's "Imprimir" and reads the file the text job was spooled to. If no file was
    // written, le gives an empty array, so the text is "".
    QString imprime()
    {
        form->findChild<QPushButton*>("Button19")->click();
        return QString::fromLatin1(le(spool()));
    }

    std::unique_ptr<TfoCadOrcamentos> form;
    QStringList janelas;
};

TEST_F(PrintPageTest, PageListsEveryItemAllTickedAndUntickedRowsAreNeverPrinted)
{
    // Snapshots of both document tables, to compare after printing.
    const QStringList itensAntes = linhas(*this, "OrcaOfii"), cabecalhosAntes = linhas(*this, "OrcaOfic");
    abre(0, "Osv", 16);
    form->btnImpOrca->click();

    // The list's button moves to the print page and hides the first tab. The "text" check box
    // stays hidden for a service order.
    ASSERT_EQ(form->PageControl1->currentWidget(), form->TabImpressao);
    EXPECT_FALSE(form->PageControl1->isTabVisible(0));
    EXPECT_FALSE(form->findChild<QCheckBox*>("CheckBox1")->isVisible());
    QAbstractItemModel* m = grade()->model();
    ASSERT_EQ(m->rowCount(), 4);  // the part without a product too
    for (int r = 0; r < 4; ++r) EXPECT_EQ(m->index(r, m->columnCount() - 1).data(Qt::CheckStateRole), Qt::Checked);
    EXPECT_EQ(m->headerData(m->columnCount() - 1, Qt::Horizontal, Qt::DisplayRole), "Imprimir");

    marca(1, false);  // CORREIA DENTADA
    const QString texto = imprime();
    EXPECT_TRUE(mensagens.contains("Confirma Emissao"));
    EXPECT_TRUE(texto.contains("FILTRO DE OLEO"));
    EXPECT_TRUE(texto.contains("MAO DE OBRA MECANICA"));
    EXPECT_FALSE(texto.contains("CORREIA DENTADA"));
    EXPECT_TRUE(texto.contains("ITEM SEM PRODUTO"));
    EXPECT_EQ(m->rowCount(), 3);  // the unticked row left the query, not the table

    EXPECT_EQ(linhas(*this, "OrcaOfii"), itensAntes);
    EXPECT_EQ(linhas(*this, "OrcaOfic"), cabecalhosAntes);
    form->findChild<QPushButton*>("Button21")->click();
    EXPECT_EQ(form->PageControl1->currentIndex(), 0);
}

// An item typed by hand, stored by an earlier version without a product or a kind, is in the
// page's list as a service with its description, quantity and price, and the paper lists it and
// charges no difference for it; a firm's form gets it among the services.
TEST_F(PrintPageTest, AnItemTypedByHandByAnEarlierVersionIsListedAndPrinted)
{
    // Adds item 5 with an empty TipoItem to both documents, then recomputes each header's stored
    // totals so that they include it.
    for (const char* tipo : {"Orc", "Osv"}) {
        insere("OrcaOfii", {{"Filial", 1}, {"Tipo", tipo}, {"NumOrca", QLatin1String(tipo) == "Orc" ? 15 : 16},
                            {"TipoItem", ""}, {"Item", 5}, {"Descr_Prod", "MO TERCEIRIZADA"}, {"Quantidade", 1},
                            {"PrecoUniBru", 25.01}, {"PrecoUniLiq", 25.01}, {"TotalItem", 25.01}});
        totaliza(QLatin1String(tipo), QLatin1String(tipo) == "Orc" ? 15 : 16);
    }
    abre(0, "Osv", 16);
    form->btnImpOrca->click();
    QAbstractItemModel* m = grade()->model();
    // The four fixture items plus the hand-typed one.
    ASSERT_EQ(m->rowCount(), 5);
    QStringList ultima;
    // Every column except the tick, for row 4 (the fifth row).
    for (int c = 0; c < m->columnCount() - 1; ++c) ultima << m->index(4, c).data().toString();
    // The kind shows as "Serv", and the quantity is written with a decimal comma because SetUp
    // switched to the Brazilian locale.
    EXPECT_EQ(ultima, (QStringList{"5", "Serv", "", "MO TERCEIRIZADA", "1,000", "25,01"}));
    EXPECT_EQ(m->index(4, m->columnCount() - 1).data(Qt::CheckStateRole), Qt::Checked);
    const QString texto = imprime();
    QString linha;
    // Keeps the last line of the spooled text that names the item.
    for (const QString& l : texto.split("\r\n"))
        if (l.contains("MO TERCEIRIZADA")) linha = l;
    // Quantity 1,00, unit price 25,010 and total 25,01, at the end of the line.
    EXPECT_TRUE(linha.simplified().endsWith("1,00 25,010 25,01")) << texto.toStdString();
    EXPECT_FALSE(texto.contains("Diferenca")) << texto.toStdString();
    // The fixture items give 2 x 35,50 + 108 + 1,5 x 80 + 10 = 309; adding 25,01 gives 334,01.
    EXPECT_TRUE(texto.contains(QRegularExpression("Total Geral -+> +334,01"))) << texto.toStdString();

    // Installation 8 hands over to the form registered under this name. The hand-typed item comes
    // last, after the services.
    auto* gravado = new FormularioGravado;
    foundation::registerPrintoutForm("TfoImpressaoPertis",
                                     [gravado] { return std::unique_ptr<foundation::PrintoutForm>(gravado); });
    abre(8, "Osv", 16);
    form->btnImpOrca->click();
    EXPECT_EQ(gravado->itens, (QStringList{"FILTRO DE OLEO", "CORREIA DENTADA", "ITEM SEM PRODUTO",
                                           "MAO DE OBRA MECANICA", "MO TERCEIRIZADA"}));  // by type, item
}

// What the screen shows of a stored amount is what the paper prints: each item's "Total" in the
// editor's grid at 207 and its line on the paper, at 0,015, 10,905 (1,5 x 7,77 less R$ 0,50),
// 2,675, 1,005 and 29,2842 (2,375 x 12,3302), which a double rounds down; both lists show the net
// price with every decimal the paper prints.
TEST_F(PrintPageTest, TheScreenShowsTheCentsThePaperPrints)
{
    // Replaces Osv 16's four items with the five below.
    executa("DELETE FROM OrcaOfii WHERE Tipo = 'Osv' AND NumOrca = 16");
    // Each item's stored quantity and prices, with the price and total text the grids are expected
    // to show.
    const struct {
        const char* descricao;
        const char* tipo;
        double quantidade, bruto, liquido;
        const char* preco;
        const char* total;
    } itens[] = {
        {"ITEM A", "Peca", 1, 0.015, 0.015, "0,015", "0,02"},
        {"ITEM B", "Peca", 1.5, 7.77, 7.27, "7,27", "10,91"},
        {"ITEM C", "Serv", 1, 2.675, 2.675, "2,675", "2,68"},
        {"ITEM D", "Serv", 1, 1.005, 1.005, "1,005", "1,01"},
        {"ITEM E", "Peca", 2.375, 13.33, 12.3302, "12,3302", "29,28"},
    };
    // Items are numbered 1 to 5. Services use product 900 and parts use 101.
    int n = 0;
    for (const auto& i : itens)
        item("Osv", 16, QLatin1String(i.tipo), ++n, QByteArray(i.tipo) == "Serv" ? 900 : 101,
             QLatin1String(i.descricao), i.quantidade, i.bruto, i.liquido);
    totaliza("Osv", 16);
    // The row of a list that shows the item, by its description in `coluna`.
    const auto linhaDe = [](QAbstractItemModel* m, int coluna, const char* descricao) {
        for (int r = 0; r < m->rowCount(); ++r)
            if (m->index(r, coluna).data().toString() == QLatin1String(descricao)) return r;
        return -1;
    };

    // At installation 207, the items tab of the editor in edit mode shows the net price in column
    // 8 and the total in column 9.
    abre(207, "Osv", 16);
    clica(form->btnAltOrca);
    form->PageControl1->setCurrentWidget(form->TabItens);
    QAbstractItemModel* grade207 = form->itens->DBGrid2->model();
    QStringList naTela;
    for (const auto& i : itens) {
        SCOPED_TRACE(i.descricao);
        const int r = linhaDe(grade207, 3, i.descricao);
        ASSERT_GE(r, 0);
        EXPECT_EQ(grade207->index(r, 8).data().toString(), QLatin1String(i.preco));
        EXPECT_EQ(grade207->index(r, 9).data().toString(), QLatin1String(i.total));
        naTela << grade207->index(r, 9).data().toString();
    }
    // Leaves edit mode through cancel before the document is opened again for printing.
    form->PageControl1->setCurrentWidget(form->TabSheet2);
    clica(form->btCancelar);

    // The paper that lists the items at their net prices (installation 75's quote): the value
    // at the end of each item's line.
    QStringList noPapel;
    // Passing an empty observer returns the current one, so the new observer can chain to it and
    // be restored afterwards.
    const print::LayoutObserver anterior = print::setLayoutObserver({});
    print::setLayoutObserver([&](const print::ReportDocument& d) {
        if (anterior) anterior(d);
        // For each item, finds its description on the first page, then the rightmost element whose
        // top is within 0,5 of it, which is the value at the end of that line.
        for (const print::BandedReport* r : d.reports())
            for (const auto& i : itens)
                for (const print::PlacedElement& e : r->pageElements(0)) {
                    if (e.text != QLatin1String(i.descricao)) continue;
                    const print::PlacedElement* ultimo = &e;
                    for (const print::PlacedElement& o : r->pageElements(0))
                        if (qAbs(o.box.top() - e.box.top()) < 0.5 && o.box.right() > ultimo->box.right()) ultimo = &o;
                    noPapel << ultimo->text;
                }
    });
    // Installation 75 prints the items at their net prices. The print list shows that price in
    // column 5.
    abre(75, "Osv", 16);
    form->btnImpOrca->click();
    QAbstractItemModel* lista = grade()->model();
    for (const auto& i : itens) {
        const int r = linhaDe(lista, 3, i.descricao);
        ASSERT_GE(r, 0) << i.descricao;
        EXPECT_EQ(lista->index(r, 5).data().toString(), QLatin1String(i.preco)) << i.descricao;
    }
    form->findChild<QPushButton*>("Button19")->click();
    // Restored after the print has run, so later tests see the previous observer.
    print::setLayoutObserver(anterior);
    // Both lists follow the order of the items array, so the same order on paper and on screen
    // means every total matches.
    EXPECT_EQ(noPapel, naTela);
}

TEST_F(PrintPageTest, Installation163StartsUntickedSoAnImmediatePrintHasNoItems)
{
    // Installation 163 opens the print list with every row unticked.
    abre(163, "Orc", 15);
    form->btnImpOrca->click();
    QAbstractItemModel* m = grade()->model();
    ASSERT_EQ(m->rowCount(), 4);
    for (int r = 0; r < 4; ++r) EXPECT_EQ(m->index(r, m->columnCount() - 1).data(Qt::CheckStateRole), Qt::Unchecked);
    const QString texto = imprime();
    // The header still prints, with the document number padded to six digits, but neither the
    // materials section nor the items heading appears.
    EXPECT_TRUE(texto.contains("ORCAMENTO Nr.: 000015"));
    EXPECT_FALSE(texto.contains("MATERIAL"));
    EXPECT_FALSE(texto.contains("IT CODIGO DESCRICAO"));
}

TEST_F(PrintPageTest, ServiceOrderOf253WithEveryRowUntickedAsksForTheHalfPage)
{
    abre(253, "Osv", 16);
    form->btnImpOrca->click();
    for (int r = 0; r < 4; ++r) marca(r, false);
    // The half-page question is answered No.
    resposta = [](const ui::MessageRequest&) { return ui::No; };
    form->findChild<QPushButton*>("Button19")->click();
    EXPECT_EQ(mensagens, QStringList{quotes::kPerguntaMeiaPagina});
    // No: the full-page work order, then the stockroom form.
    EXPECT_EQ(janelas, (QStringList{print::kPreviewObjectName, print::kPreviewObjectName}));
}

TEST_F(PrintPageTest, ServiceOrderOf253WithOneTickedRowPrintsWithoutAsking)
{
    abre(253, "Osv", 16);
    form->btnImpOrca->click();
    // Leaves only row 1 ticked.
    for (int r : {0, 2, 3}) marca(r, false);
    form->findChild<QPushButton*>("Button19")->click();
    EXPECT_TRUE(mensagens.isEmpty());
    // With a ticked row there is no question, and only one preview opens.
    EXPECT_EQ(janelas, QStringList{print::kPreviewObjectName});
}

TEST_F(PrintPageTest, QuoteWithoutAPrintoutSaysSoUnlessTextIsTicked)
{
    // At installation 0 a quote has no printout of its own. The "text" check box is offered
    // instead.
    abre(0, "Orc", 15);
    form->btnImpOrca->click();
    auto* texto = form->findChild<QCheckBox*>("CheckBox1");
    ASSERT_TRUE(texto->isVisible());
    form->findChild<QPushButton*>("Button19")->click();
    EXPECT_EQ(mensagens, QStringList{quotes::kSemImpressaoOrcamento});
    // No text job was started, so no spool file was named.
    EXPECT_TRUE(foundation::impressao().PortaImpressora.isEmpty());

    mensagens.clear();
    // With the check box ticked, the same button prints a text letter.
    texto->setChecked(true);
    EXPECT_TRUE(imprime().contains("Segue orcamento conforme solicitado:"));
}

TEST_F(PrintPageTest, FirmFormGetsTheItemQueryTickedInItsOrderOrSaysItIsNotAvailable)
{
    // Installation 7 names a firm's form that has not been registered yet. The editor reports this
    // and stays on the first tab.
    abre(7, "Osv", 16);
    form->btnImpOrca->click();
    EXPECT_EQ(mensagens, QStringList{foundation::printoutUnavailableMessage("TfoImpressaoZenobar")});
    EXPECT_EQ(form->PageControl1->currentIndex(), 0);

    auto* gravado = new FormularioGravado;
    foundation::registerPrintoutForm("TfoImpressaoZenobar",
                                     [gravado] { return std::unique_ptr<foundation::PrintoutForm>(gravado); });
    // Snapshot of the items, taken once the form is registered.
    const QStringList itensAntes = linhas(*this, "OrcaOfii");
    form->btnImpOrca->click();
    form->btnImpOrca->click();  // the form is created once and reused
    EXPECT_EQ(gravado->vezes, 2);
    // present ran twice and appended four rows each time, so itens and marcados hold eight
    // entries; the first four show the order of one hand-over.
    EXPECT_EQ(gravado->itens.mid(0, 4), (QStringList{"CORREIA DENTADA", "FILTRO DE OLEO", "ITEM SEM PRODUTO",
                                                     "MAO DE OBRA MECANICA"}));  // by type, description
    EXPECT_EQ(gravado->marcados, QList<bool>(8, true));
    EXPECT_EQ(gravado->cliente, "ANA SILVA");
    EXPECT_EQ(linhas(*this, "OrcaOfii"), itensAntes);
}

TEST_F(PrintPageTest, ProductionOrderAppendsEveryItemTwiceToANewFormEachTime)
{
    QStringList linhasImpressas;
    int criados = 0;
    // The factory builds a new form on every call and counts it in criados.
    foundation::registerPrintoutForm(
        "TfoImpressaoRarArer",
        [&] { return std::unique_ptr<foundation::PrintoutForm>(new OrdemProducaoGravada(linhasImpressas, criados)); },
        true);
    abre(207, "Orc", 15);
    form->btnImpOrca->click();
    const QStringList itens{"FILTRO DE OLEO", "CORREIA DENTADA", "MAO DE OBRA MECANICA", "ITEM SEM PRODUTO"};
    QStringList esperado;
    // Every item twice, once with each copy number, for example "2 CORREIA DENTADA".
    for (const char* copia : {"1 ", "2 "})
        for (const QString& i : itens) esperado << copia + i;
    // Both lists are sorted, so the order in which the copies were appended does not matter.
    linhasImpressas.sort();
    esperado.sort();
    EXPECT_EQ(linhasImpressas, esperado);
    form->btnImpOrca->click();
    // The second print built a second form instead of reusing the first.
    EXPECT_EQ(criados, 2);
    EXPECT_TRUE(mensagens.isEmpty());
}

TEST_F(PrintPageTest, ElectronicsModelPreviewsTheServiceSheet)
{
    // Stores the service-order model parameter. With it, installation 7 previews a sheet instead
    // of looking for its firm's form, as it does in the test above.
    foundation::GravaParametro("Brixel", 1, "ModeloOs_Orcam", 1, false, 0, "Eletrônica");
    abre(7, "Osv", 16);
    form->btnImpOrca->click();
    EXPECT_EQ(janelas, QStringList{print::kPreviewObjectName});
    EXPECT_EQ(form->PageControl1->currentIndex(), 0);
}

TEST_F(PrintPageTest, LookupsThatFindNothingLeaveTheirDatasetsEmpty)
{
    // Header Orc 30 names a customer (99) and a person (55) that have no rows, and it has no
    // brand.
    insere("OrcaOfic", {{"Filial", 1}, {"Tipo", "Orc"}, {"Codigo", 30}, {"Cod_Clifor", 99}, {"Orcamentista", 55}});
    quotes::DocumentPrintData& d = dados("Orc", 15);
    // Positioned on Orc 15, the lookups are filled.
    EXPECT_EQ(d.tbCli->value("NOME").toString(), "ANA SILVA");
    EXPECT_EQ(d.TbMarca->value("Descricao").toString(), "PHILCO");
    // Moving to Orc 30 empties the lookups that find nothing. The branch is still found, because
    // Filial 1 exists.
    ASSERT_TRUE(d.posiciona({1, "Orc", 30}));
    EXPECT_TRUE(d.tbCli->isEmpty());
    EXPECT_TRUE(d.tbEquipe->isEmpty());
    EXPECT_TRUE(d.TbMarca->isEmpty());
    EXPECT_FALSE(d.TFilial->isEmpty());
    // Orc 31 has no header, so positioning fails.
    EXPECT_FALSE(d.posiciona({1, "Orc", 31}));
}

TEST_F(PrintPageTest, ADocumentWithoutAComplementPrintsAnEmptyOne)
{
    // Only Orc 15 has a complement row.
    insere("OrcaOfic_2", {{"Filial", 1}, {"Tipo", "Orc"}, {"Codigo", 15}, {"Acessorios", "CONTROLE REMOTO"}});
    quotes::DocumentPrintData& d = dados("Orc", 15);
    EXPECT_EQ(d.tbOrca2.value("Acessorios").toString(), "CONTROLE REMOTO");
    // On Osv 16, which has no complement, the dataset is empty and a field reads as an empty
    // string.
    ASSERT_TRUE(d.posiciona({1, "Osv", 16}));
    EXPECT_TRUE(d.tbOrca2.isEmpty());
    EXPECT_TRUE(d.tbOrca2.value("Acessorios").toString().isEmpty());
    // Moving back to Orc 15 brings the complement's values back.
    ASSERT_TRUE(d.posiciona({1, "Orc", 15}));
    EXPECT_EQ(d.tbOrca2.value("Acessorios").toString(), "CONTROLE REMOTO");
}

TEST_F(PrintPageTest, EveryPublishedDatasetIsOnItsTableAndOnTheDocument)
{
    // Addresses 1 and 2 of customer 5, and one address of customer 6, which must not show up.
    for (const auto& [cliente, codigo, obra] :
         {std::tuple{5, 1, "OBRA CENTRO"}, std::tuple{5, 2, "OBRA BAIRRO"}, std::tuple{6, 1, "OBRA DE OUTRO"}})
        insere("Endereco", {{"Filial", 1}, {"Cod_Clifor", cliente}, {"Codigo", codigo}, {"Obra", obra}});
    for (const auto& [codigo, descricao] : {std::pair{3, "COMPRESSOR"}, std::pair{4, "GERADOR"}})
        insere("Compress", {{"Filial", 1}, {"Codigo", codigo}, {"Descricao", descricao}, {"Modelo", "X1"}});
    // Points quote 15 at equipment 3, so exactly one equipment row is expected.
    banco().exec("UPDATE OrcaOfic SET Cod_Equipto = 3 WHERE Codigo = 15");

    quotes::DocumentPrintData& d = dados("Orc", 15);
    quotes::LevelPrint nivel(*tbOrca, *tbOrca2, *tbOrcai, nullptr);
    // Each published dataset must be a table on the table the list names, compared
    // case-insensitively.
    for (const foundation::PublishedDataset& publicado : foundation::kPublishedDatasets) {
        SCOPED_TRACE(publicado.name);
        // The level editor's payment term is the only one the main editor has not.
        foundation::EditorDatasets& editor =
            QString(publicado.name) == "TVencto" ? static_cast<foundation::EditorDatasets&>(nivel.dados()) : d;
        // A null result, or a dataset that is not a db::Table, fails the ASSERT below.
        auto* tabela = dynamic_cast<db::Table*>(editor.dataset(publicado.name));
        ASSERT_NE(tabela, nullptr);
        EXPECT_EQ(tabela->tableName().toUpper(), QString(publicado.table).toUpper());
    }
    // The main editor does not publish the payment term.
    EXPECT_EQ(d.dataset("TVencto"), nullptr);

    EXPECT_EQ(d.tbEquipa->value("Descricao").toString(), "COMPRESSOR");
    EXPECT_EQ(d.tbEquipa->recordCount(), 1);
    // The job site is the one the header names; none for 0.
    auto obras = [this](int responsavel) {
        // Rebuilds the print data after changing the header's address code. With 2, customer 5's
        // second address is chosen; with 0, none is chosen.
        banco().exec(QStringLiteral("UPDATE OrcaOfic SET Responsavel = %1 WHERE Codigo = 15").arg(responsavel));
        quotes::DocumentPrintData& outro = dados("Orc", 15);
        QStringList nomes;
        for (outro.tbObra->first(); !outro.tbObra->eof(); outro.tbObra->next())
            nomes << outro.tbObra->value("Obra").toString();
        return nomes;
    };
    EXPECT_EQ(obras(2), QStringList{"OBRA BAIRRO"});
    EXPECT_EQ(obras(0), QStringList{});
}

}  // namespace
}  // namespace plexon::test
