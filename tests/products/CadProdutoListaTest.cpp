// The list of the product register: the search orders, the situation and extra filters, the
// collapsible panels and the grid layout's reset.
#include "ProductFixture.h"
#include "foundation/ImpressaoTexto.h"
#include "platform/os/Clock.h"
#include "products/ProductListFilter.h"
#include "products/ProductSearchOrders.h"

#include <QAction>
#include <QFile>
#include <QLocale>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QTableWidget>
#include <QTest>
#include <functional>

namespace plexon::test {
namespace {

using namespace products;

// Adds only `filtro` to the product fixture; the list helpers (abre, digita, atual, listados) come
// from ProductFixture.
class CadProdutoListaTest : public ProductFixture {
protected:
    // Sets both combos, optionally types into one filter box, and presses Filtrar. The box is then
    // emptied, so the next call starts with no typed filter while the combos keep their choice.
    void filtro(int situacao, const char* edit = nullptr, const QString& texto = {}, int ncm = kNcmTodos)
    {
        filho<QComboBox>("CbxSituacao")->setCurrentIndex(situacao);
        filho<QComboBox>("CbxNcm")->setCurrentIndex(ncm);
        if (edit) filho<QLineEdit>(edit)->setText(texto);
        filho<QPushButton>("BtnFiltrar")->click();
        if (edit) filho<QLineEdit>(edit)->clear();
    }
};

TEST_F(CadProdutoListaTest, TypingPositionsTheListInEachOrder)
{
    abre();
    struct Caso {
        int ordem;
        QString texto;
        int codigo;
    };
    const QList<Caso> casos{
        {kOrdemNome, "bom", 110},
        {kOrdemNome, "OLEO", 103},
        {kOrdemNome, "PRODUTO", 103},  // none after it in the branch: its last, never another branch's
        {kOrdemCodigo, "102", 102},
        {kOrdemCodigo, "106", 110},  // the nearest code
        {kOrdemCodigo, "XYZ", 101},  // letters: the branch's first product
        {kOrdemClassificacao, "0102", 102},  // level 1 "01", level 2 "02" or after
        {kOrdemClassificacao, "02", 103},
        {kOrdemClassificacaoFiscal, "8413", 110},
        {kOrdemMarca, "mobil", 103},
        {kOrdemNivelAlfa, "01025", 110},
        {kOrdemReferencia, "o'b", 103},
        {kOrdemFormula, "AB", 101},  // letter case ignored
        {kOrdemFormula, "xy", 102},
    };
    // Each case chooses the order, types the text, and expects the current product. digita("")
    // then clears the search for the next case.
    for (const Caso& c : casos) {
        escolheOrdem(c.ordem);
        // Choosing an order also retitles Label1 with that order's item from
        // OrdensPesquisaProduto.
        EXPECT_EQ(filho<QLabel>("Label1")->text(), OrdensPesquisaProduto()[c.ordem].item);
        digita(c.texto);
        EXPECT_EQ(atual(), c.codigo) << c.ordem << " " << c.texto.toStdString();
        digita("");
    }
    EXPECT_TRUE(mensagens.isEmpty());
}

// Switching from name to code order keeps product 103 current but empties EdPesquisa. The list,
// read in code order, still holds only the active products.
TEST_F(CadProdutoListaTest, ChangingTheOrderKeepsTheProductAndEmptiesTheSearch)
{
    abre();
    digita("OLEO L");
    ASSERT_EQ(atual(), 103);
    escolheOrdem(kOrdemCodigo);
    EXPECT_EQ(atual(), 103);
    EXPECT_EQ(filho<QLineEdit>("EdPesquisa")->text(), "");
    EXPECT_EQ(listados(), (QList<int>{101, 102, 103, 110}));
}

// Opening lists the active products only, so 104 and 105 are missing. SemFiltro brings in all six
// of branch 1.
TEST_F(CadProdutoListaTest, ActiveOnlyAfterOpeningAndTheFiltersOnTheStoredRows)
{
    abre();
    EXPECT_EQ(listadosEmOrdem(), (QList<int>{101, 102, 103, 110}));
    filho<QPushButton>("BtnSemFiltro")->click();
    const QList<int> todos{101, 102, 103, 104, 105, 110};
    EXPECT_EQ(listadosEmOrdem(), todos);

    struct Caso {
        const char* nome;
        int situacao;
        const char* edit;
        QString texto;
        int ncm;
        QList<int> codigos;
    };
    // The reference filter is compared as typed and with its quotes kept as text. O'BRIEN finds
    // 103, "o'brien" finds nothing, and the injected "' OR '1'='1" matches nothing instead of
    // everything.
    const QList<Caso> casos{
        {"all, nothing typed", kSituacaoTodos, nullptr, {}, kNcmTodos, todos},
        {"active", kSituacaoAtivos, nullptr, {}, kNcmTodos, {101, 102, 103, 110}},
        {"inactive, none set included", kSituacaoInativos, nullptr, {}, kNcmTodos, {104, 105}},
        {"NCM filled", kSituacaoTodos, nullptr, {}, kNcmPreenchida, {101, 103, 105, 110}},
        {"NCM empty", kSituacaoTodos, nullptr, {}, kNcmNaoPreenchida, {102, 104}},
        {"a quote in the reference", kSituacaoTodos, "EdFiltroReferencia", "O'BRIEN", kNcmTodos, {103}},
        {"a quote that closes the text", kSituacaoTodos, "EdFiltroReferencia", "X' OR '1'='1", kNcmTodos, {}},
        {"reference as typed only", kSituacaoTodos, "EdFiltroReferencia", "o'brien", kNcmTodos, {}},
        {"active reference", kSituacaoAtivos, "EdFiltroReferencia", "FO-2210", kNcmTodos, {101}},
        {"inactive product's reference", kSituacaoAtivos, "EdFiltroReferencia", "LV-01", kNcmTodos, {}},
        {"another branch's reference", kSituacaoTodos, "EdFiltroReferencia", "OF-1", kNcmTodos, {}},
        {"brand", kSituacaoTodos, "EdFiltroMarca", "MANN", kNcmTodos, {101, 105}},
        {"active brand", kSituacaoAtivos, "EdFiltroMarca", "MANN", kNcmTodos, {101}},
        {"NCM typed", kSituacaoTodos, "EdFiltroNcm", "84137080", kNcmTodos, {110}},
        {"unit", kSituacaoTodos, "EdFiltroUnidade", "UN", kNcmTodos, todos},
    };
    // Every case runs filtro on the stored rows and compares the codes in list order.
    for (const Caso& c : casos) {
        filtro(c.situacao, c.edit, c.texto, c.ncm);
        EXPECT_EQ(listadosEmOrdem(), c.codigos) << c.nome;
    }
    EXPECT_TRUE(mensagens.isEmpty());
}

// 120 shares 101's reference exactly, while 121 differs only by letter case. Only 120 and 101 are
// listed.
TEST_F(CadProdutoListaTest, ProductsSharingTheFilteredReferenceListInTheChosenOrder)
{
    produto(1, {120, "ARRUELA LISA", "FO-2210", "MANN", "84212300", "01", "010", "", "1", ""});
    produto(1, {121, "FILTRO DE AR", "fo-2210", "MANN", "84212300", "01", "010", "", "1", ""});
    abre();
    filtro(kSituacaoAtivos, "EdFiltroReferencia", "FO-2210");
    // By name, ARRUELA LISA (120) comes before 101.
    EXPECT_EQ(listados(), (QList<int>{120, 101}));  // by name
    escolheOrdem(kOrdemCodigo);
    EXPECT_EQ(listados(), (QList<int>{101, 120}));
    // Code 110 is not in the filtered list. The search stands on the next code, 120, which is also
    // the list's last.
    digita("110");
    EXPECT_EQ(atual(), 120);  // the code after, the list's last
    escolheOrdem(kOrdemNome);
    digita("FIL");
    EXPECT_EQ(atual(), 101);
    EXPECT_TRUE(mensagens.isEmpty());
}

// SemFiltro empties the brand box but leaves EdFiltroOrigem and both combos untouched. It still
// lists all six products, so the kept choices do not filter.
TEST_F(CadProdutoListaTest, SemFiltroEmptiesTheTypedFiltersButKeepsTheChoices)
{
    abre();
    filho<QLineEdit>("EdFiltroMarca")->setText("MANN");
    filho<QLineEdit>("EdFiltroOrigem")->setText("0");
    filho<QComboBox>("CbxSituacao")->setCurrentIndex(kSituacaoInativos);
    filho<QComboBox>("CbxNcm")->setCurrentIndex(kNcmPreenchida);
    filho<QPushButton>("BtnSemFiltro")->click();
    EXPECT_EQ(filho<QLineEdit>("EdFiltroMarca")->text(), "");
    EXPECT_EQ(filho<QLineEdit>("EdFiltroOrigem")->text(), "0");
    EXPECT_EQ(filho<QComboBox>("CbxSituacao")->currentIndex(), kSituacaoInativos);
    EXPECT_EQ(filho<QComboBox>("CbxNcm")->currentIndex(), kNcmPreenchida);
    EXPECT_EQ(listados().size(), 6);
}

// A filter that leaves out the row the grid stood on: the register stands on the first product
// listed, its row selected, never on a product of the list before.
TEST_F(CadProdutoListaTest, FiltrarStandsOnTheFirstListedProduct)
{
    abre();
    // Each case first types a name so the grid stands off row 0, then applies the filter. The
    // register must then stand on row 0, and that row's code must equal atual().
    QTableView* grade = filho<QTableView>("DbGrid_FoCadProduto");
    struct Caso {
        const char* nome;
        QString busca;  // a name typed first, the grid on its row
        std::function<void()> filtra;
        int codigo;
    };
    const QList<Caso> casos{
        {"active reference", "OLEO", [&] { filtro(kSituacaoAtivos, "EdFiltroReferencia", "FO-2210"); }, 101},
        {"no filter", "", [&] { filho<QPushButton>("BtnSemFiltro")->click(); }, 105},
        {"empty NCM", "OLEO", [&] { filtro(kSituacaoTodos, nullptr, {}, kNcmNaoPreenchida); }, 102},
        {"active again", "LUVA", [&] { filtro(kSituacaoAtivos); }, 110},
    };
    for (const Caso& c : casos) {
        if (!c.busca.isEmpty()) {
            digita(c.busca);
            // Makes sure that row 0 afterwards comes from the filter and not from the typed
            // search.
            ASSERT_NE(grade->currentIndex().row(), 0) << c.nome;
        }
        c.filtra();
        EXPECT_EQ(atual(), c.codigo) << c.nome;
        EXPECT_EQ(grade->currentIndex().row(), 0) << c.nome;
        EXPECT_EQ(grade->model()->index(0, 1).data().toInt(), c.codigo) << c.nome;
        digita("");
    }
}

// "Atualizar": what another workstation stored shows, the list on the same product.
TEST_F(CadProdutoListaTest, AtualizarShowsOtherWorkstationsChangesOnTheSameProduct)
{
    abre();
    digita("CORREIA");
    ASSERT_EQ(atual(), 102);
    // The other workstation is simulated by writing straight to Brixel: a new product 111 and a
    // new name for 102.
    produto(1, {111, "ARRUELA LISA", "AL-1", "MANN", "84212300", "01", "010", "", "1", ""});
    db::Database::at(QStringLiteral("Brixel"))
        .exec(QStringLiteral("UPDATE Estproma SET NOME1 = ? WHERE Filial = 1 AND Cod_Reduz = 102"), {"CORREIA EM V"});
    // After Atualizar, 111 (ARRUELA LISA) heads the name order, and 102 is still current at row 2,
    // showing CORREIA EM V in column 3.
    filho<QPushButton>("BotaoAtualizar")->click();
    EXPECT_EQ(atual(), 102);
    EXPECT_EQ(listados(), (QList<int>{111, 110, 102, 101, 103}));
    QTableView* grade = filho<QTableView>("DbGrid_FoCadProduto");
    EXPECT_EQ(grade->currentIndex().row(), 2);
    EXPECT_EQ(grade->model()->index(2, 3).data().toString(), "CORREIA EM V");
}

// PFiltrosAdd toggles between kFiltrosAberto and kFiltrosFechado, and its boxes follow its
// visibility. The opened information panel keeps kInfoAberto as both minimum and maximum height
// across a close and a new opening.
TEST_F(CadProdutoListaTest, PanelsToggleAndTheInformationHeightIsKept)
{
    TFoCadProduto& f = abre();
    f.PFiltrosAddClick();
    EXPECT_EQ(f.PFiltrosAdd->maximumHeight(), kFiltrosAberto);
    EXPECT_TRUE(filho<QLineEdit>("EdFiltroMarca")->isVisible());
    f.PFiltrosAddClick();
    EXPECT_EQ(f.PFiltrosAdd->maximumHeight(), kFiltrosFechado);
    EXPECT_FALSE(filho<QLineEdit>("EdFiltroMarca")->isVisible());
    EXPECT_EQ(f.PInfoAddItem->maximumHeight(), kInfoFechado);
    filho<QPushButton>("LblInfoAddItem")->click();
    EXPECT_EQ(f.PInfoAddItem->maximumHeight(), kInfoAberto);
    f.close();
    liberaExclusoes();
    TFoCadProduto& g = abre();
    EXPECT_EQ(g.PInfoAddItem->maximumHeight(), kInfoAberto);
    EXPECT_EQ(g.PInfoAddItem->minimumHeight(), kInfoAberto);
    EXPECT_TRUE(g.DbGridInfoAddItem->isVisible());
}

TEST_F(CadProdutoListaTest, TheInformationPanelShowsEveryTitleWhole)
{
    TFoCadProduto& f = abre();
    auto* titulo = filho<QPushButton>("LblInfoAddItem");
    QTest::mouseClick(titulo, Qt::LeftButton);
    ASSERT_TRUE(f.DbGridInfoAddItem->isVisible());
    // The title button must be wide and tall enough for its own text in its own font.
    const QFontMetrics medida(titulo->font());
    EXPECT_GE(titulo->width(), medida.horizontalAdvance(titulo->text()));
    EXPECT_GE(titulo->height(), medida.height());

    // The column titles, on the empty panel and once a product's figures fill it.
    QHeaderView* cabecalho = f.DbGridInfoAddItem->horizontalHeader();
    // Every column title must have at least its hinted size and must end inside the viewport. This
    // is checked on the empty panel and again once it has a row.
    const auto titulosInteiros = [&](const char* quando) {
        for (int c = 0; c < cabecalho->count(); ++c) {
            const QString texto = f.DbGridInfoAddItem->horizontalHeaderItem(c)->text();
            EXPECT_GE(cabecalho->sectionSize(c), cabecalho->sectionSizeHint(c)) << quando << ": " << texto.toStdString();
            EXPECT_LE(cabecalho->sectionViewportPosition(c) + cabecalho->sectionSize(c), cabecalho->viewport()->width())
                << quando << ": " << texto.toStdString();
        }
    };
    titulosInteiros("empty");
    QTableView* lista = filho<QTableView>("DbGrid_FoCadProduto");
    // Clicking row 1, column 3 of the list selects a product, which fills DbGridInfoAddItem with
    // one row.
    QTest::mouseClick(lista->viewport(), Qt::LeftButton, {}, lista->visualRect(lista->model()->index(1, 3)).center());
    ASSERT_EQ(f.DbGridInfoAddItem->rowCount(), 1);
    titulosInteiros("filled");
}

TEST_F(CadProdutoListaTest, PopUpMenuListsItsItemsAndRestoringColumnsClosesTheForm)
{
    TFoCadProduto& f = abre();
    QStringList itens;
    for (QAction* a : f.PopupLista->actions()) itens << a->text();
    EXPECT_EQ(itens, (QStringList{"Clonar Produto", "Consulta Entradas e Custos", "Consulta Ficha de Estoque",
                                  "Consulta Movimentação do Produto", "Consulta Saldo Produto",
                                  "Consulta Log de Alteração de Descrição do Produto",
                                  "Cadastro de Alíquotas de Importação Por Origem",
                                  ">> Colunas do Grid - Restaurar Padrão"}));

    // A moved column is kept at close and shows again at the next opening.
    QHeaderView* cabecalho = f.DbGrid_FoCadProduto->horizontalHeader();
    // Puts logical column 3 first. Its visual index 0 after a close and a new opening shows the
    // layout was stored at close.
    cabecalho->moveSection(3, 0);
    f.close();
    liberaExclusoes();
    TFoCadProduto& g = abre();
    EXPECT_EQ(g.DbGrid_FoCadProduto->horizontalHeader()->visualIndex(3), 0);

    QPointer<TFoCadProduto> aberto = &g;
    // Restoring the design asks for the form to close. The window is gone only after
    // liberaExclusoes, while the global pointer is already null.
    g.findChild<QAction*>("MnRestauraColunasLista")->trigger();
    EXPECT_EQ(mensagens, QStringList{"Para concluir esta alteração, a tela será fechada!!!"});
    liberaExclusoes();
    EXPECT_TRUE(aberto.isNull());
    EXPECT_EQ(FoCadProduto, nullptr);
    TFoCadProduto& h = abre();
    EXPECT_EQ(h.DbGrid_FoCadProduto->horizontalHeader()->visualIndex(3), 3);  // the design again
}

TEST_F(CadProdutoListaTest, DescriptionLogShowsTheProductsEarlierNames)
{
    // Earlier names for 110 and 101. The form opens on 110, first by name, so the log dialog lists
    // only BOMBA.
    insertRow("Brixel", "Sped_AlteraProduto",
              {{"Filial", 1}, {"Cod_Reduz", 110}, {"DataAlteracao", QDate(2026, 3, 2)}, {"Descricao", "BOMBA"}});
    insertRow("Brixel", "Sped_AlteraProduto",
              {{"Filial", 1}, {"Cod_Reduz", 101}, {"DataAlteracao", QDate(2026, 3, 2)}, {"Descricao", "FILTRO"}});
    TFoCadProduto& f = abre();
    QString titulo;
    QStringList linhas;
    modal = [&](QDialog& d) {
        titulo = d.windowTitle();
        QAbstractItemModel* m = d.findChild<QTableView*>("GridLogAlteracao")->model();
        // Column 1 of the log grid holds the earlier description.
        for (int r = 0; r < m->rowCount(); ++r) linhas << m->index(r, 1).data().toString();
    };
    f.findChild<QAction*>("MnLogAlteracaoDescricao")->trigger();
    EXPECT_EQ(titulo, "Produto : 110 - BOMBA DAGUA");
    EXPECT_EQ(linhas, QStringList{"BOMBA"});
}

TEST_F(CadProdutoListaTest, ImprimirPrintsTheListedProductsAsTheGoldenSpool)
{
    // Deleting 102, 104 and 110 leaves three products. The clock, locale, branch name and system
    // code are fixed so the spool's header matches the golden file byte for byte.
    db::Query(QStringLiteral("Brixel"), QStringLiteral("DELETE FROM Estproma WHERE Cod_Reduz IN (102, 104, 110)")).execSql();
    os::ScopedFixedClock relogio(QDateTime(QDate(2026, 12, 15), QTime(10, 30)));
    const QLocale localeAnterior;
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    core::contexto().NomeFilial = QStringLiteral("MATRIZ");
    core::contexto().CodSistema = QStringLiteral("OS");
    const foundation::EstadoImpressao estadoAnterior = foundation::impressao();
    modal = [](QDialog& d) {
        if (d.objectName() != QLatin1String("foTipoImpr")) return;  // the column choice: as designed
        foundation::EstadoImpressao& e = foundation::impressao();
        // Text mode to the printer port. The port is a file name, so the spool lands in the
        // program folder where install.programFile finds it below.
        e.ModoImpressao = u'T';
        e.DestinoImpressao = foundation::kDestinoImpressora;
        e.OrientacaoImpressao = u'R';
        e.LinhasPorPagina = 66;
        e.PortaImpressora = QStringLiteral("produtos.txt");
        d.accept();
    };
    // Confirmations get Yes and every other message gets Ok, so printing runs without stopping.
    dialogos.answer = [](const ui::MessageRequest& r) {
        return r.kind == ui::MsgKind::Confirmation ? ui::Yes : ui::Ok;
    };
    TFoCadProduto& f = abre();
    filho<QPushButton>("BtnSemFiltro")->click();
    ASSERT_EQ(listados().size(), 3);
    filho<QPushButton>("BotaoImprimir")->click();
    EXPECT_TRUE(f.BotaoImprimir->isEnabled());
    // The print state and locale are restored before any comparison, so a failed check below
    // cannot leave them changed.
    foundation::impressao() = estadoAnterior;
    QLocale::setDefault(localeAnterior);

    QFile impresso(install.programFile("produtos.txt"));
    ASSERT_TRUE(impresso.open(QIODevice::ReadOnly));
    const QByteArray obtido = impresso.readAll();
    QFile golden(QStringLiteral(PLEXON_PRODUCTS_GOLDEN_DIR "/relatorio_produtos.txt"));
    const QByteArray esperado = golden.open(QIODevice::ReadOnly) ? golden.readAll() : QByteArray();
    // On a mismatch the bytes obtained are written to relatorio_produtos.txt.obtido for
    // comparison. A missing golden file compares as empty and fails.
    if (obtido != esperado) {
        QFile saida(QStringLiteral("relatorio_produtos.txt.obtido"));
        if (saida.open(QIODevice::WriteOnly)) saida.write(obtido);
        ADD_FAILURE() << "the spool differs from the golden file; written to " << qPrintable(saida.fileName());
    }
    EXPECT_TRUE(obtido.contains(QByteArray("\xC1GUA DESTILADA")));  // Windows-1252
}

}  // namespace
}  // namespace plexon::test
