/*
 * Prints a grid's rows as a plain-text report in columns the user chooses.
 * ConfiguraColunasRelatorio keeps the choice in a layout file and opens TFoColunasRelatorio over
 * the grid's own model. It then asks for the print set-up, and ColunasImpressas fits the chooser
 * grid's visible columns onto the pages standardReportPages offers, narrowing or dropping them
 * through ocupa and estreita. imprimeLinhas writes each row through the print state from
 * impressao() while JanelaProgresso counts the rows. The print calls run in a fixed order:
 * IniciaImpressao, LimpaPagina, the lines, DescarregaPagina, FinalizaImpressao.
 */
#include "foundation/ReportColumns.h"

#include "foundation/ImpressaoTexto.h"
#include "foundation/LayoutGrid.h"
#include "platform/db/Errors.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FormBlocks.h"

#include <QAction>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <algorithm>
#include <numeric>
#include <stdexcept>

namespace plexon::foundation {

namespace {

// Pixels of a grid column taken as one printed character: a section 120 px wide asks for 20
// characters.
constexpr int kPixelsPorCaractere = 6;
const QString kAguarde = QStringLiteral("Aguarde o procedimento...");

// A bold push button on the choice window's bottom row (y 168, 75 x 25); at x 8, 88 and 168 the
// three leave 5 px between them. Auto-default is off, so having the focus does not make it the
// dialog's default button.
QPushButton* botao(QWidget* pai, const char* nome, const QString& texto, int x, const QString& dica)
{
    auto* b = ui::namedButton(pai, QLatin1String(nome), texto);
    b->setGeometry(x, 168, 75, 25);
    b->setToolTip(dica);
    b->setAutoDefault(false);
    QFont f = b->font();
    f.setBold(true);
    b->setFont(f);
    return b;
}

// The window that shows how far the report has come.
class JanelaProgresso : public QDialog {
public:
    // The bar runs from 0 to the number of rows; imprimeLinhas sets it to the row number plus one,
    // so it is full at the last row.
    JanelaProgresso(const QString& titulo, int total, QWidget* parent) : QDialog(parent)
    {
        setObjectName(QStringLiteral("FoProgressoRelatorio"));
        setWindowTitle(kAguarde);
        setFixedSize(428, 98);
        auto* rotulo = new QLabel(QStringLiteral("Gerando ") + titulo + QStringLiteral("..."), this);
        rotulo->setObjectName(QStringLiteral("LblGerando"));
        rotulo->move(16, 16);
        rotulo->adjustSize();
        barra = new QProgressBar(this);
        barra->setObjectName(QStringLiteral("ProgressBar1"));
        barra->setGeometry(16, 32, 377, 20);
        barra->setRange(0, total);
        barra->setValue(0);
    }
    QProgressBar* barra;
};

// The rows of the model in the columns given, one line each, a header with the column
// titles at the top of every page.
void imprimeLinhas(const QString& titulo, const QAbstractItemModel& dados, const QList<ColunaImpressa>& colunas,
                   QProgressBar* progresso)
{
    // The page counter and page size are reset before each job, because the state from impressao()
    // persists between jobs.
    EstadoImpressao& e = impressao();
    e.PaginaAtual = 0;
    e.TamanhoPagina = e.LinhasPorPagina;
    e.LinhaAtual = 99;
    IniciaImpressao();
    LimpaPagina();
    for (int linha = 0; linha < dados.rowCount(); ++linha) {
        progresso->setValue(linha + 1);
        ++e.LinhaAtual;
        // The first row starts the first page, whatever the lines per page.
        if (linha == 0 || e.LinhaAtual > e.LinhasPorPagina - 5) {
            ImprimeCabecalho(titulo, QString());
            ++e.LinhaAtual;
            // Titles go upper-case on the line after the header, cut to their column width, and
            // the first row follows two lines below them.
            for (const ColunaImpressa& c : colunas)
                ImprimeTexto(e.LinhaAtual, c.Posicao, textoNaColuna(c.Titulo.toUpper(), c.Largura));
            e.LinhaAtual += 2;
        }
        // Each value is read as the grid displays it, trimmed, and cut with the ellipsis when it
        // is longer than its column.
        for (const ColunaImpressa& c : colunas)
            ImprimeTexto(e.LinhaAtual, c.Posicao,
                         textoNaColuna(dados.index(linha, c.indice).data(Qt::DisplayRole).toString().trimmed(), c.Largura));
    }
    // The last page is flushed and the job ended even when the model has no rows.
    DescarregaPagina();
    FinalizaImpressao();
}

}  // namespace

int standardReportWidth(QChar modo, QChar orientacao)
{
    // Only a drawn ('G') job in landscape ('P') gets 160 columns; raw text and portrait jobs get
    // 100.
    return modo == u'G' && orientacao == u'P' ? 160 : 100;
}

QList<OpcaoPagina> standardReportPages(QChar modo, QChar orientacao, QChar destino)
{
    // A spreadsheet or browser destination gets a single portrait page as wide as the text buffer.
    if (destino == kDestinoExcel || destino == kDestinoBrowser) return {{kColunasBuffer, false}};
    if (modo != u'G') return {{100, false}, {132, false}};
    // Narrower type holds 30% more columns, in integer arithmetic: 100 gives 130 and 160 gives
    // 208.
    auto estreita = [](int largura) { return largura * 13 / 10; };
    const int retrato = standardReportWidth(modo, u'R');
    const int paisagem = standardReportWidth(modo, u'P');
    // A drawn job in portrait tries 100, 130, then 160 and 208 in landscape; one already in
    // landscape starts at 160.
    if (orientacao == u'P') return {{paisagem, true}, {estreita(paisagem), true}};
    return {{retrato, false}, {estreita(retrato), false}, {paisagem, true}, {estreita(paisagem), true}};
}

QString textoNaColuna(const QString& texto, int largura)
{
    // Cutting keeps largura - 1 characters, drops trailing blanks so the ellipsis never follows a
    // space, and appends the ellipsis: "ABC DEF" in 5 gives "ABC…". With largura 0 only the
    // ellipsis is returned.
    if (texto.size() <= largura) return texto;
    QString inicio = texto.left(qMax(0, largura - 1));
    while (inicio.endsWith(QLatin1Char(' '))) inicio.chop(1);
    return inicio + QStringLiteral("\u2026");
}

namespace {

int ocupa(const QList<ColunaImpressa>& colunas)
{
    // Characters the columns fill side by side: widths 10, 20 and 5 take 35 plus 2 blanks, 37; no
    // columns take 0.
    int total = colunas.isEmpty() ? 0 : int(colunas.size()) - 1;  // the blanks between columns
    for (const ColunaImpressa& c : colunas) total += c.Largura;
    return total;
}

// Narrows the widest columns to one common width so that all fit in `largura`, none below
// its least width, what the common width leaves over going to the narrowed ones from the
// first; gives the titles of those narrowed.
QStringList estreita(QList<ColunaImpressa>& colunas, const QList<int>& minimas, int largura)
{
    const int espaco = largura - (int(colunas.size()) - 1);
    auto estreitada = [&](int i, int teto) { return qMax(minimas[i], qMin(colunas[i].Largura, teto)); };
    auto soma = [&](int teto) {
        int total = 0;
        for (int i = 0; i < colunas.size(); ++i) total += estreitada(i, teto);
        return total;
    };
    // teto is lowered one at a time from the widest width until the capped widths fit in espaco.
    // Each capped width is also held at its minimum, so the loop can stop with a total above
    // espaco when the minimums alone exceed it.
    int teto = 0;
    for (const ColunaImpressa& c : colunas) teto = qMax(teto, c.Largura);
    while (teto > 1 && soma(teto) > espaco) --teto;
    // Widths 30, 20, 10 with minimums 8 in 51 characters: espaco is 49, teto stops at 19 (19 + 19
    // + 10 = 48), sobra is 1. The first column gets 20, the widths end 20, 19, 10, and the first
    // two are named as narrowed.
    int sobra = espaco - soma(teto);
    QStringList estreitadas;
    for (int i = 0; i < colunas.size(); ++i) {
        int nova = estreitada(i, teto);
        if (nova < colunas[i].Largura && sobra > 0) {
            ++nova;
            --sobra;
        }
        // A column is named only when it ends narrower than before; one that the spare brought
        // back to its full width is not.
        if (nova < colunas[i].Largura) estreitadas << colunas[i].Titulo;
        colunas[i].Largura = nova;
    }
    return estreitadas;
}

}  // namespace

ColunasDaPagina ColunasImpressas(const QTableView* grid, const QList<OpcaoPagina>& opcoes)
{
    ColunasDaPagina pagina;
    // With no options the default page of 100 portrait columns is used. After the option loop,
    // pagina.pagina is the last option tried.
    pagina.pagina = opcoes.value(0);
    QList<ColunaImpressa> colunas;  // as wide as the grid shows them
    QList<ColunaImpressa> justas;   // as wide as their titles and values need
    QList<bool> vazias;
    const QHeaderView* h = grid->horizontalHeader();
    const QAbstractItemModel* model = grid->model();
    // The visual order is walked so the printed order follows the user's moves, while c stays the
    // model's column.
    for (int v = 0; v < h->count(); ++v) {
        const int c = h->logicalIndex(v);
        if (h->isSectionHidden(c)) continue;
        const QString titulo = model->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
        int valores = 0;
        for (int linha = 0; linha < model->rowCount(); ++linha)
            valores = qMax(valores, int(model->index(linha, c).data(Qt::DisplayRole).toString().trimmed().size()));
        // Every column needs at least one character, even with an empty title and no values.
        const int precisa = qMax(1, qMax(valores, int(titulo.size())));
        justas.append({c, titulo, 1, precisa});
        // The grid width in characters only widens a column beyond its need: 120 px gives 20, but
        // a 30-character value keeps 30.
        colunas.append({c, titulo, 1, qMax(precisa, h->sectionSize(c) / kPixelsPorCaractere)});
        vazias.append(valores == 0);
    }
    auto posiciona = [&pagina](QList<ColunaImpressa> escolhidas) {
        int posicao = 1;
        for (ColunaImpressa& c : escolhidas) {
            c.Posicao = posicao;
            posicao += c.Largura + 1;
        }
        pagina.colunas = escolhidas;
        return pagina;
    };
    // The grid widths are tried on the first page only; every later attempt uses the needed
    // widths.
    if (ocupa(colunas) <= pagina.pagina.largura) return posiciona(colunas);
    // Columns without a value on any row are the first to go.
    for (qsizetype i = justas.size() - 1; i >= 0 && justas.size() > 1; --i)
        if (vazias[i] && ocupa(justas) > pagina.pagina.largura) {
            // Walking from the last column, empty ones are dropped only while the needed widths
            // still overflow the first page and more than one column stays. prepend keeps their
            // titles in left-to-right order.
            pagina.foraDaPagina.prepend(justas.takeAt(i).Titulo);
            vazias.removeAt(i);
        }
    // The first option that holds the needed widths wins. When none holds them, pagina.pagina is
    // left at the last option.
    for (const OpcaoPagina& opcao : opcoes) {
        pagina.pagina = opcao;
        if (ocupa(justas) <= opcao.largura) return posiciona(justas);
    }
    // On the last page the widest are narrowed; those that do not fit even so are left out.
    QList<int> minimas;
    // A column's minimum is kLarguraMinimaColuna, or its own need when smaller: a 5-character
    // column is never asked for 8.
    for (const ColunaImpressa& c : justas) minimas << qMin(c.Largura, kLarguraMinimaColuna);
    const int largura = pagina.pagina.largura;
    auto somaMinimas = [&minimas] { return std::accumulate(minimas.begin(), minimas.end(), 0); };
    // Columns go from the right until their minimums and blanks fit. In 100 characters, twelve
    // columns of minimum 8 take 96 + 11 = 107, so the last goes and eleven take 88 + 10 = 98.
    while (justas.size() > 1 && somaMinimas() + int(justas.size()) - 1 > largura) {
        pagina.foraDaPagina.append(justas.takeLast().Titulo);
        minimas.removeLast();
    }
    // A lone column that still overflows gets a minimum no wider than the page, and at least 1.
    if (justas.size() == 1) minimas[0] = qMin(minimas[0], qMax(1, largura));
    pagina.estreitadas = estreita(justas, minimas, largura);
    return posiciona(justas);
}

// The chooser shares the report grid's model. What is shown, moved and sized here is read back
// through grade() by ConfiguraColunasRelatorio.
TFoColunasRelatorio::TFoColunasRelatorio(QAbstractItemModel* dados, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("FoColunasRelatorio"));
    setWindowTitle(kAguarde);
    setFixedSize(850, 235);

    auto* rotulo =
        new QLabel(QStringLiteral("Escolha as colunas presentes no relatório, e configure o posicionamento e "
                                  "tamanho através do grid :"),
                   this);
    rotulo->setObjectName(QStringLiteral("Label1"));
    rotulo->move(8, 6);
    rotulo->adjustSize();

    GridColunas = new QTableView(this);
    GridColunas->setObjectName(QStringLiteral("GridColunas"));
    GridColunas->setGeometry(8, 24, 820, 135);
    GridColunas->setModel(dados);
    GridColunas->setSelectionBehavior(QAbstractItemView::SelectRows);
    GridColunas->setEditTriggers(QAbstractItemView::NoEditTriggers);
    GridColunas->setCornerButtonEnabled(false);
    GridColunas->horizontalHeader()->setSectionsMovable(true);
    GridColunas->setToolTip(
        QStringLiteral("Clique na seta (parte superior) para adicionar ou remover colunas; Altere a "
                       "ordem das colunas; Aumente ou diminua o tamanho das colunas;"));
    GridColunas->horizontalHeader()->setContextMenuPolicy(Qt::CustomContextMenu);

    // The column chooser: an arrow in the grid's title corner, and the titles' context menu.
    MenuColunas = new QMenu(this);
    MenuColunas->setObjectName(QStringLiteral("MenuColunas"));
    // Each menu entry carries its model column in data(), which atualizaMenu reads back; toggling
    // an entry shows or hides that column.
    for (int c = 0; c < dados->columnCount(); ++c) {
        QAction* a = MenuColunas->addAction(dados->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString());
        a->setCheckable(true);
        a->setData(c);
        connect(a, &QAction::toggled, this, [this, c](bool on) { AlternaColuna(c, on); });
    }
    // The checks are refreshed each time the menu opens, so they follow columns changed elsewhere,
    // such as by a saved layout applied after construction.
    connect(MenuColunas, &QMenu::aboutToShow, this, &TFoColunasRelatorio::atualizaMenu);
    BotaoColunas = new QToolButton(GridColunas);
    BotaoColunas->setObjectName(QStringLiteral("BotaoColunas"));
    BotaoColunas->setArrowType(Qt::DownArrow);
    BotaoColunas->setPopupMode(QToolButton::InstantPopup);
    BotaoColunas->setMenu(MenuColunas);
    BotaoColunas->setToolTip(GridColunas->toolTip());
    // The arrow sits over the corner between the headers, so it is placed again whenever the row
    // header's geometry changes.
    connect(GridColunas->verticalHeader(), &QHeaderView::geometriesChanged, this, &TFoColunasRelatorio::posicionaSeta);
    connect(GridColunas->horizontalHeader(), &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { MenuColunas->popup(GridColunas->horizontalHeader()->mapToGlobal(p)); });

    connect(botao(this, "BtnConfirmar", QStringLiteral("Confirmar"), 8,
                  QStringLiteral("Clique para salvar o layout do relatório e em seguida imprimir...")),
            &QPushButton::clicked, this, &QDialog::accept);
    connect(botao(this, "BtnCancelar", QStringLiteral("Cancelar"), 88,
                  QStringLiteral("Clique para sair sem salvar o layout do relatório e em seguida imprimir...")),
            &QPushButton::clicked, this, &QDialog::reject);
    connect(botao(this, "BtnRestaurar", QStringLiteral("Restaurar"), 168,
                  QStringLiteral("Clique para sair sem salvar e restaurar o layout original do relatório e em seguida "
                                 "imprimir...")),
            &QPushButton::clicked, this, [this] { done(kResultadoRestaurar); });
    // Called once here so the checks match the columns as the grid first shows them.
    atualizaMenu();
}

void TFoColunasRelatorio::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Placed again on showing, once the headers have their real sizes.
    posicionaSeta();
}

void TFoColunasRelatorio::posicionaSeta()
{
    const int borda = GridColunas->frameWidth();
    // At least 16 px each way, so the arrow stays clickable when a header is hidden or empty.
    BotaoColunas->setGeometry(borda, borda, qMax(GridColunas->verticalHeader()->width(), 16),
                              qMax(GridColunas->horizontalHeader()->height(), 16));
    BotaoColunas->raise();
}

void TFoColunasRelatorio::atualizaMenu()
{
    for (QAction* a : MenuColunas->actions()) {
        // Signals are blocked so that setting a check does not reach AlternaColuna and toggle the
        // column again.
        const QSignalBlocker bloqueio(a);
        a->setChecked(!GridColunas->horizontalHeader()->isSectionHidden(a->data().toInt()));
    }
}

void TFoColunasRelatorio::AlternaColuna(int coluna, bool visivel)
{
    const QHeaderView* h = GridColunas->horizontalHeader();
    // Hiding the last visible column is refused. The menu is refreshed so the action that has just
    // unchecked itself shows checked again.
    if (!visivel && h->count() - h->hiddenSectionCount() <= 1) {
        atualizaMenu();
        return;
    }
    DefineColunaVisivel(GridColunas, coluna, visivel);
    atualizaMenu();
}

void ConfiguraColunasRelatorio(const QString& Titulo, QTableView* Grid, const QString& NomeRelatorio)
{
    // Without a grid or a model nothing happens, not even the print set-up.
    if (!Grid || !Grid->model()) return;
    // A name ArquivoLayout rejects yields no file, and that is thrown instead of printed.
    const std::optional<QString> arquivo = ArquivoLayout(RelCfgDir(), NomeRelatorio, QStringLiteral(".cfg"));
    if (!arquivo)
        throw std::runtime_error(QStringLiteral("Nome de relatório inválido: \"%1\"").arg(NomeRelatorio).toStdString());
    // The first time a report is configured, its file is written from the grid's current columns.
    // After Restaurar removes the file, the next call writes it again from the grid.
    if (!QFile::exists(*arquivo)) GravaLayout(*arquivo, ColunasDoGrid(Grid));

    TFoColunasRelatorio escolha(Grid->model(), Grid->window());
    // A saved layout is applied to the chooser's grid only; the report grid keeps its own header.
    if (const auto salvas = LeColunas(*arquivo)) AplicaColunas(escolha.grade(), *salvas);
    const int resultado = ui::execModal(escolha);
    // Confirmar saves the chooser's layout, Restaurar deletes the file and Cancelar leaves it.
    // Printing goes on after any of the three.
    if (resultado == QDialog::Accepted)
        GravaLayout(*arquivo, ColunasDoGrid(escolha.grade()));
    else if (resultado == kResultadoRestaurar)
        QFile::remove(*arquivo);

    EstadoImpressao& e = impressao();
    // Text mode and compression are preset; the pages below are built from whatever mode,
    // orientation and destination the set-up leaves.
    e.ComandoCompressao = kComandoCompactado;
    e.ModoImpressao = u'T';
    if (EscolheTipoImpressao() != QDialog::Accepted) return;
    // The columns come from the chooser's grid as it was left, with its order and widths.
    const ColunasDaPagina pagina = ColunasImpressas(
        escolha.grade(), standardReportPages(e.ModoImpressao, e.OrientacaoImpressao, e.DestinoImpressao));
    e.LarguraRelatorio = pagina.pagina.largura;
    // A page taken in landscape switches the job's orientation, so a portrait job can come out in
    // landscape.
    if (pagina.pagina.paisagem) e.OrientacaoImpressao = u'P';
    if (pagina.pagina.largura > 100 && e.ModoImpressao == u'T') e.ComandoCompressao = kComandoCompactado;
    QStringList avisos;
    if (!pagina.foraDaPagina.isEmpty())
        avisos << QStringLiteral("Não cabem na página de %1 caracteres e não serão impressas as colunas: %2.")
                      .arg(e.LarguraRelatorio)
                      .arg(pagina.foraDaPagina.join(QStringLiteral(", ")));
    if (!pagina.estreitadas.isEmpty())
        avisos << QStringLiteral("Para caber na página de %1 caracteres foram estreitadas as colunas: %2; os "
                                 "valores cortados terminam em \"\u2026\".")
                      .arg(e.LarguraRelatorio)
                      .arg(pagina.estreitadas.join(QStringLiteral(", ")));
    // Dropped and narrowed columns are reported together in one warning before the confirmation.
    if (!avisos.isEmpty()) ui::warning(avisos.join(QLatin1Char('\n')));
    if (!ui::confirm(QStringLiteral("Confirma Emissao"))) return;
    const QList<ColunaImpressa>& colunas = pagina.colunas;

    JanelaProgresso progresso(Titulo, Grid->model()->rowCount(), Grid->window());
    progresso.show();
    QString erro;
    // Print, database and standard errors are caught so that the progress window is closed before
    // the error box shows.
    try {
        imprimeLinhas(Titulo, *Grid->model(), colunas, progresso.barra);
    } catch (const print::PrintError& ex) {
        erro = ex.message();
    } catch (const db::DbError& ex) {
        erro = ex.message();
    } catch (const std::exception& ex) {
        erro = QString::fromStdString(ex.what());
    }
    progresso.close();
    // erro stays null when the rows were printed without an exception.
    if (!erro.isNull()) ui::error(QStringLiteral("Erro ao gerar relatório padronizado :\n\n") + erro);
}

}  // namespace plexon::foundation
