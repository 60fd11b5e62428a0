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
#include <stdexcept>

namespace plexon::foundation {

namespace {

constexpr int kPixelsPorCaractere = 6;
const QString kAguarde = QStringLiteral("Aguarde o procedimento...");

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
    EstadoImpressao& e = impressao();
    e.PaginaAtual = 0;
    e.TamanhoPagina = e.LinhasPorPagina;
    e.LinhaAtual = 99;
    IniciaImpressao();
    LimpaPagina();
    for (int linha = 0; linha < dados.rowCount(); ++linha) {
        progresso->setValue(linha + 1);
        ++e.LinhaAtual;
        if (e.LinhaAtual > e.LinhasPorPagina - 5) {
            ImprimeCabecalho(titulo, QString());
            ++e.LinhaAtual;
            for (const ColunaImpressa& c : colunas)
                ImprimeTexto(e.LinhaAtual, c.Posicao, c.Titulo.toUpper().left(c.Largura));
            e.LinhaAtual += 2;
        }
        for (const ColunaImpressa& c : colunas)
            ImprimeTexto(e.LinhaAtual, c.Posicao,
                         dados.index(linha, c.indice).data(Qt::DisplayRole).toString().left(c.Largura));
    }
    DescarregaPagina();
    FinalizaImpressao();
}

}  // namespace

int standardReportWidth(QChar modo, QChar orientacao)
{
    return modo == u'G' && orientacao == u'P' ? 160 : 100;
}

ColunasDaPagina ColunasImpressas(const QTableView* grid, int largura)
{
    ColunasDaPagina pagina;
    QList<ColunaImpressa>& colunas = pagina.colunas;
    const QHeaderView* h = grid->horizontalHeader();
    const QAbstractItemModel* model = grid->model();
    for (int v = 0; v < h->count(); ++v) {
        const int c = h->logicalIndex(v);
        if (h->isSectionHidden(c)) continue;
        colunas.append({c, model->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString(), 1,
                        qMax(1, h->sectionSize(c) / kPixelsPorCaractere)});
    }
    auto ocupa = [&colunas] {
        int total = colunas.isEmpty() ? 0 : int(colunas.size()) - 1;  // the blanks between columns
        for (const ColunaImpressa& c : colunas) total += c.Largura;
        return total;
    };
    QList<int> minimas;
    for (const ColunaImpressa& c : colunas) minimas << qMin(c.Largura, kLarguraMinimaColuna);
    while (ocupa() > largura) {
        int larga = -1;
        for (int i = 0; i < colunas.size(); ++i)
            if (colunas[i].Largura > minimas[i] && (larga < 0 || colunas[i].Largura > colunas[larga].Largura)) larga = i;
        if (larga >= 0) {
            --colunas[larga].Largura;
        } else if (colunas.size() > 1) {
            pagina.foraDaPagina.prepend(colunas.takeLast().Titulo);
            minimas.removeLast();
        } else {
            colunas[0].Largura = qMax(1, largura);
        }
    }
    int posicao = 1;
    for (ColunaImpressa& c : colunas) {
        c.Posicao = posicao;
        posicao += c.Largura + 1;
    }
    return pagina;
}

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
    for (int c = 0; c < dados->columnCount(); ++c) {
        QAction* a = MenuColunas->addAction(dados->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString());
        a->setCheckable(true);
        a->setData(c);
        connect(a, &QAction::toggled, this, [this, c](bool on) { AlternaColuna(c, on); });
    }
    connect(MenuColunas, &QMenu::aboutToShow, this, &TFoColunasRelatorio::atualizaMenu);
    BotaoColunas = new QToolButton(GridColunas);
    BotaoColunas->setObjectName(QStringLiteral("BotaoColunas"));
    BotaoColunas->setArrowType(Qt::DownArrow);
    BotaoColunas->setPopupMode(QToolButton::InstantPopup);
    BotaoColunas->setMenu(MenuColunas);
    BotaoColunas->setToolTip(GridColunas->toolTip());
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
    atualizaMenu();
}

void TFoColunasRelatorio::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    posicionaSeta();
}

void TFoColunasRelatorio::posicionaSeta()
{
    const int borda = GridColunas->frameWidth();
    BotaoColunas->setGeometry(borda, borda, qMax(GridColunas->verticalHeader()->width(), 16),
                              qMax(GridColunas->horizontalHeader()->height(), 16));
    BotaoColunas->raise();
}

void TFoColunasRelatorio::atualizaMenu()
{
    for (QAction* a : MenuColunas->actions()) {
        const QSignalBlocker bloqueio(a);
        a->setChecked(!GridColunas->horizontalHeader()->isSectionHidden(a->data().toInt()));
    }
}

void TFoColunasRelatorio::AlternaColuna(int coluna, bool visivel)
{
    const QHeaderView* h = GridColunas->horizontalHeader();
    if (!visivel && h->count() - h->hiddenSectionCount() <= 1) {
        atualizaMenu();
        return;
    }
    DefineColunaVisivel(GridColunas, coluna, visivel);
    atualizaMenu();
}

void ConfiguraColunasRelatorio(const QString& Titulo, QTableView* Grid, const QString& NomeRelatorio)
{
    if (!Grid || !Grid->model()) return;
    const std::optional<QString> arquivo = ArquivoLayout(RelCfgDir(), NomeRelatorio, QStringLiteral(".cfg"));
    if (!arquivo)
        throw std::runtime_error(QStringLiteral("Nome de relatório inválido: \"%1\"").arg(NomeRelatorio).toStdString());
    if (!QFile::exists(*arquivo)) GravaColunas(*arquivo, ColunasDoGrid(Grid));

    TFoColunasRelatorio escolha(Grid->model(), Grid->window());
    if (const auto salvas = LeColunas(*arquivo)) AplicaColunas(escolha.grade(), *salvas);
    const int resultado = ui::execModal(escolha);
    if (resultado == QDialog::Accepted)
        GravaColunas(*arquivo, ColunasDoGrid(escolha.grade()));
    else if (resultado == kResultadoRestaurar)
        QFile::remove(*arquivo);

    EstadoImpressao& e = impressao();
    e.ComandoCompressao = kComandoCompactado;
    e.ModoImpressao = u'T';
    if (EscolheTipoImpressao() != QDialog::Accepted) return;
    e.LarguraRelatorio = standardReportWidth(e.ModoImpressao, e.OrientacaoImpressao);
    const ColunasDaPagina pagina = ColunasImpressas(escolha.grade(), e.LarguraRelatorio);
    if (!pagina.foraDaPagina.isEmpty())
        ui::warning(QStringLiteral("Não cabem na página de %1 caracteres e não serão impressas as colunas: %2.")
                        .arg(e.LarguraRelatorio)
                        .arg(pagina.foraDaPagina.join(QStringLiteral(", "))));
    if (!ui::confirm(QStringLiteral("Confirma Emissao"))) return;
    const QList<ColunaImpressa>& colunas = pagina.colunas;

    JanelaProgresso progresso(Titulo, Grid->model()->rowCount(), Grid->window());
    progresso.show();
    QString erro;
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
    if (!erro.isNull()) ui::error(QStringLiteral("Erro ao gerar relatório padronizado :\n\n") + erro);
}

}  // namespace plexon::foundation
