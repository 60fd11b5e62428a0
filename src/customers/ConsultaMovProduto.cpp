/*
 * Builds the modal product-movement inquiry: filter boxes, a grid over one query, a colour legend
 * and the totals. Consultar gathers the boxes into FiltrosMovimento, has MontaConsultaMovimento
 * turn them into SQL with bound values, and reopens the query. It then stores the grid layout,
 * sums quantity and value, and enables the report. A header click changes the order field and
 * repeats the query. Each row's total column is computed on the client from the BT_ICMS, BO_ICMS
 * and BI_ICMS fields, the same sum the footer value uses. Closing hands SalvaLayout to the layout
 * store.
 */
#include "customers/ConsultaMovProduto.h"

#include "core/Contexto.h"
#include "core/Currency.h"
#include "customers/InfCadastrais.h"
#include "customers/MovimentoProduto.h"
#include "data/UnitOfWorkTable.h"
#include "foundation/ArmazenamentoForm.h"
#include "foundation/LayoutGrid.h"
#include "foundation/Permissoes.h"
#include "foundation/RegisterForm.h"
#include "foundation/ReportColumns.h"
#include "foundation/SelecaoMultipla.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/EnterMovesFocus.h"
#include "platform/ui/FormBlocks.h"
#include "platform/ui/OrderedGridModel.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScopeGuard>
#include <QTableView>
#include <QVBoxLayout>

namespace plexon::customers {

using core::Currency;
using foundation::RegisterForm;

// Parameters above 50 are exits (red), below 50 entries (blue); 50 moves no stock (black).
inline constexpr int kParametroNeutro = 50;

// Grid model that colours a row's text by the value in its Parametro cell. Every other role, and
// every role while no Parametro column is known, comes from the base model.
class MovimentoGridModel : public ui::OrderedGridModel {
public:
    using ui::OrderedGridModel::OrderedGridModel;

    QVariant data(const QModelIndex& index, int role) const override
    {
        // The colour is read from the Parametro cell of the same row whatever the cell's column,
        // so the whole row shares one colour.
        if (role != Qt::ForegroundRole || colunaParametro_ < 0) return OrderedGridModel::data(index, role);
        const QVariant parametro = OrderedGridModel::data(this->index(index.row(), colunaParametro_), Qt::DisplayRole);
        // An empty parameter keeps the default text colour.
        if (parametro.toString().isEmpty()) return {};
        const int p = parametro.toInt();
        // For example, 51 gives red, 49 gives blue, and exactly 50 falls through to the default
        // colour the legend shows as black.
        if (p > kParametroNeutro) return QColor(Qt::red);
        if (p < kParametroNeutro) return QColor(Qt::blue);
        return {};
    }
    void setColunaParametro(int coluna) { colunaParametro_ = coluna; }

private:
    // Stays -1 when the grid's columns have no Parametro field, which turns the colouring off.
    int colunaParametro_ = -1;
};

namespace {

// With the window name, this is "/Help/Faturamento/Hlp_foConsultaMovProduto.html".
const QString kCaminhoAjudaMovProduto = QStringLiteral("/Help/Faturamento/Hlp_") + kNomeJanelaMovProduto + ".html";

// Keeps the order of ColunasMovimento, so model column c is the c-th movement column. The
// constructor and DBGrid1TitleClick rely on that when they look columns up by index.
QList<ui::GridColumn> colunasGradeMovimento()
{
    QList<ui::GridColumn> colunas;
    for (const ColunaMovimento& c : ColunasMovimento())
        colunas << ui::GridColumn{c.campo, c.largura, c.titulo, c.casas};
    return colunas;
}

// A width of 0 leaves the width to the layout.
QLineEdit* caixaMovimento(QWidget* pai, const char* nome, int largura = 0)
{
    auto* e = new QLineEdit(pai);
    e->setObjectName(QLatin1String(nome));
    if (largura) e->setFixedWidth(largura);
    return e;
}

// Draws a 10-pixel circle inset by one pixel on a transparent 12-pixel square. The painter is
// ended before the pixmap goes to the label.
QLabel* bolinha(QWidget* pai, Qt::GlobalColor cor, const QString& texto)
{
    QPixmap figura(12, 12);
    figura.fill(Qt::transparent);
    QPainter p(&figura);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor(cor));
    p.setPen(Qt::NoPen);
    p.drawEllipse(1, 1, 10, 10);
    p.end();
    auto* linha = new QWidget(pai);
    auto* l = new QHBoxLayout(linha);
    l->setContentsMargins(0, 0, 0, 0);
    auto* icone = new QLabel(linha);
    icone->setPixmap(figura);
    l->addWidget(icone);
    auto* rotulo = new QLabel(texto, linha);
    l->addWidget(rotulo, 1);
    // Returns the text label, not the row. Callers add its parentWidget(), the row holding both
    // icon and text.
    return rotulo;
}

// Goes through double, so a null or non-numeric value counts as 0.
Currency moedaDaLinha(const QVariant& v)
{
    return Currency::fromDouble(v.toDouble());
}

}  // namespace

TfoConsultaMovProduto::TfoConsultaMovProduto(QWidget* parent) : QDialog(parent)
{
    setObjectName(kNomeJanelaMovProduto);
    setWindowTitle(QStringLiteral("Brixel - Consulta Movimentação de Produto :"));
    resize(1100, 640);
    // Until a header is clicked, the statement is ordered by kOrdemMovimentoInicial.
    OrdemColuna = kOrdemMovimentoInicial;

    qrMovimento = new db::Query(this);
    qrMovimento->setObjectName(QStringLiteral("qrMovimento"));
    // The computed total is declared on the query itself. onCalcFields then fills it for a row
    // from the three fields of that row.
    qrMovimento->addCalculatedField(data::calculatedField(kCampoTotalItem, db::FieldType::Number));
    qrMovimento->onCalcFields = [](db::Dataset& d) {
        const Currency total = moedaDaLinha(d.value(QStringLiteral("BT_ICMS"))) +
                               moedaDaLinha(d.value(QStringLiteral("BO_ICMS"))) +
                               moedaDaLinha(d.value(QStringLiteral("BI_ICMS")));
        d.setValue(kCampoTotalItem, total.toDouble());
    };
    const QList<ui::GridColumn> colunas = colunasGradeMovimento();
    modelo_ = new MovimentoGridModel(qrMovimento, colunas, this);
    // No header is marked as the order column until the user clicks one.
    modelo_->setOrderColumn(-1);
    // Finds the Parametro column by field name. If more than one matched, the last would be used.
    for (int c = 0; c < colunas.size(); ++c)
        if (colunas[c].field == QLatin1String("Parametro")) modelo_->setColunaParametro(c);
    DBGrid1 = new QTableView(this);
    DBGrid1->setObjectName(QStringLiteral("DBGridMovProduto"));
    ui::bindTableView(DBGrid1, modelo_);
    DBGrid1->setAlternatingRowColors(true);
    DBGrid1->horizontalHeader()->setSectionsClickable(true);
    ui::enterMovesToNextColumn(DBGrid1);
    // Not wrapped in runGuarded here, because DBGrid1TitleClick guards its own query.
    connect(DBGrid1->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int coluna) { DBGrid1TitleClick(coluna); });

    PopupGrid = new QMenu(this);
    PopupGrid->setObjectName(QStringLiteral("PopupGrid"));
    PopupGrid->addSeparator();
    QAction* restaura = PopupGrid->addAction(QStringLiteral(">> Colunas do Grid - Restaurar Padrão"));
    restaura->setObjectName(QStringLiteral("MnRestauraColunas"));
    // Errors raised while restoring are handled by runGuarded instead of leaving the slot.
    connect(restaura, &QAction::triggered, this, [this] { RegisterForm::runGuarded([this] { RestauraColunasClick(); }); });
    DBGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(DBGrid1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { PopupGrid->popup(DBGrid1->viewport()->mapToGlobal(p)); });

    lbQuantidade = new QLabel(QStringLiteral("Quantidade : 0"), this);
    lbQuantidade->setObjectName(QStringLiteral("lbQuantidade"));
    lbValor = new QLabel(QStringLiteral("Valor : R$ 0,00"), this);
    lbValor->setObjectName(QStringLiteral("lbValor"));
    auto* totais = new QHBoxLayout;
    totais->addStretch(1);
    totais->addWidget(lbQuantidade);
    totais->addSpacing(30);
    totais->addWidget(lbValor);

    btConsultar = ui::namedButton(this, QStringLiteral("btConsultar"), QStringLiteral("Consultar"));
    btListar = ui::namedButton(this, QStringLiteral("btListar"), QStringLiteral("Listar"));
    btListar->setToolTip(QStringLiteral("Permite imprimir a lista de notas desta consulta"));
    // Stays disabled until a query has run, since the report is built from the grid's rows.
    btListar->setEnabled(false);
    btFechar = ui::namedButton(this, QStringLiteral("btFechar"), QStringLiteral("Fechar"));
    btAjuda = ui::namedButton(this, QStringLiteral("btAjuda"), QStringLiteral("Ajuda?"));
    // Keeps every button from becoming the dialog's default, so Enter, which EnterMovesFocus uses
    // to move between fields, never presses one.
    for (QPushButton* b : {btConsultar, btListar, btFechar, btAjuda}) b->setAutoDefault(false);
    connect(btConsultar, &QPushButton::clicked, this, [this] { RegisterForm::runGuarded([this] { btConsultarClick(); }); });
    connect(btListar, &QPushButton::clicked, this, [this] { RegisterForm::runGuarded([this] { btListarClick(); }); });
    // Closing and help are connected directly, without runGuarded.
    connect(btFechar, &QPushButton::clicked, this, &TfoConsultaMovProduto::btFecharClick);
    connect(btAjuda, &QPushButton::clicked, this, &TfoConsultaMovProduto::btAjudaClick);

    auto* botoes = new QVBoxLayout;
    for (QPushButton* b : {btConsultar, btListar, btFechar, btAjuda}) botoes->addWidget(b);
    botoes->addStretch(1);
    auto* topo = new QHBoxLayout;
    topo->addWidget(criaFiltros(), 1);
    topo->addLayout(botoes);
    topo->addWidget(criaLegenda());
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(topo);
    layout->addWidget(DBGrid1, 1);
    layout->addLayout(totais);
    ui::EnterMovesFocus::install(this);

    // Called last, once the window's widgets exist.
    foundation::ConfiguraArmazenamentoForm(kNomeJanelaMovProduto, this);
}

TfoConsultaMovProduto::~TfoConsultaMovProduto() = default;

QWidget* TfoConsultaMovProduto::criaFiltros()
{
    auto* painel = new QWidget(this);
    auto* g = new QGridLayout(painel);
    g->setContentsMargins(0, 0, 0, 0);
    // Date boxes are 90 pixels wide with a dd/mm/yyyy-shaped mask.
    const auto data = [painel](const char* nome) {
        QLineEdit* e = caixaMovimento(painel, nome, 90);
        e->setInputMask(QStringLiteral("99/99/9999"));
        return e;
    };
    eDtInicial = data("eDtInicial");
    eDtFinal = data("eDtFinal");
    edLike = caixaMovimento(painel, "edLike");
    eHistoricos = caixaMovimento(painel, "eHistoricos");
    eProduto = caixaMovimento(painel, "eProduto");
    eCliente = caixaMovimento(painel, "eCliente");
    eReferencia = caixaMovimento(painel, "eReferencia");
    eReferenciaFornec = caixaMovimento(painel, "eReferenciaFornec");
    eMarca = caixaMovimento(painel, "eMarca");
    eCfop = caixaMovimento(painel, "eCfop", 70);
    eFtUnidadeMedida = caixaMovimento(painel, "eFtUnidadeMedida", 50);
    eFtUnidadeMedida->setMaxLength(3);
    eFtParametro = caixaMovimento(painel, "eFtParametro");
    auto* niveis = new QHBoxLayout;
    // Five level boxes, each as long and as wide as its default: a 3-character default gives width
    // 18 + 9 × 3 = 45. Only digits and spaces are accepted, and each box starts with its default
    // text.
    for (int i = 0; i < 5; ++i) {
        eNivel[i] = caixaMovimento(painel, QStringLiteral("eNivel%1").arg(i + 1).toLatin1().constData());
        eNivel[i]->setObjectName(QStringLiteral("eNivel%1").arg(i + 1));
        eNivel[i]->setMaxLength(kNiveisPadrao[i].size());
        eNivel[i]->setFixedWidth(18 + 9 * int(kNiveisPadrao[i].size()));
        eNivel[i]->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9 ]*")), eNivel[i]));
        eNivel[i]->setText(kNiveisPadrao[i]);
        niveis->addWidget(eNivel[i]);
    }
    niveis->addStretch(1);
    // Makes a "..." button that calls the given member under runGuarded, so lookup errors are
    // handled instead of leaving the slot.
    const auto pesquisa = [this, painel](const char* nome, void (TfoConsultaMovProduto::*acao)()) {
        QPushButton* b = ui::namedButton(painel, QLatin1String(nome), QStringLiteral("..."));
        b->setFixedWidth(28);
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, [this, acao] { RegisterForm::runGuarded([this, acao] { (this->*acao)(); }); });
        return b;
    };
    btPesqProduto = pesquisa("btPesqProduto", &TfoConsultaMovProduto::btPesqProdutoClick);
    btPesqHistoricos = pesquisa("btPesqHistoricos", &TfoConsultaMovProduto::btPesqHistoricosClick);
    btPesqCliente = pesquisa("btPesqCliente", &TfoConsultaMovProduto::btPesqClienteClick);

    const auto rotulo = [painel](const QString& texto, QWidget* campo) { return ui::fieldLabel(painel, {}, texto, campo); };
    // Puts a box and its lookup button side by side, with the box taking the extra width.
    const auto comBotao = [painel](QLineEdit* e, QPushButton* b) {
        auto* l = new QHBoxLayout;
        l->setSpacing(2);
        l->addWidget(e, 1);
        l->addWidget(b);
        return l;
    };
    g->addWidget(rotulo(QStringLiteral("Dt Emissão Inicial"), eDtInicial), 0, 0);
    g->addWidget(eDtInicial, 1, 0);
    g->addWidget(rotulo(QStringLiteral("Dt Emissão Final"), eDtFinal), 0, 1);
    g->addWidget(eDtFinal, 1, 1);
    g->addWidget(rotulo(QStringLiteral("Contendo na Descrição"), edLike), 0, 2, 1, 2);
    g->addWidget(edLike, 1, 2, 1, 2);
    g->addWidget(rotulo(QStringLiteral("Historicos"), eHistoricos), 0, 4);
    g->addLayout(comBotao(eHistoricos, btPesqHistoricos), 1, 4);
    g->addWidget(rotulo(QStringLiteral("Produto"), eProduto), 0, 5);
    g->addLayout(comBotao(eProduto, btPesqProduto), 1, 5);
    g->addWidget(rotulo(QStringLiteral("Cliente"), eCliente), 0, 6);
    g->addLayout(comBotao(eCliente, btPesqCliente), 1, 6);
    g->addWidget(rotulo(QStringLiteral("Referencia"), eReferencia), 2, 0, 1, 2);
    g->addWidget(eReferencia, 3, 0, 1, 2);
    g->addWidget(rotulo(QStringLiteral("Referencia Fornecedor"), eReferenciaFornec), 2, 2);
    g->addWidget(eReferenciaFornec, 3, 2);
    g->addWidget(rotulo(QStringLiteral("Marca"), eMarca), 2, 3);
    g->addWidget(eMarca, 3, 3);
    g->addWidget(rotulo(QStringLiteral("Cfop"), eCfop), 2, 4);
    g->addWidget(eCfop, 3, 4);
    g->addWidget(rotulo(QStringLiteral("Un Medida"), eFtUnidadeMedida), 2, 5);
    g->addWidget(eFtUnidadeMedida, 3, 5);
    g->addWidget(rotulo(QStringLiteral("Parametro"), eFtParametro), 2, 6);
    g->addWidget(eFtParametro, 3, 6);
    g->addWidget(rotulo(QStringLiteral("Classificacao (Nivel 1 a 6)"), eNivel[0]), 4, 0, 1, 3);
    g->addLayout(niveis, 5, 0, 1, 3);
    // Only columns 2 to 6 stretch, so the two date columns keep their fixed width.
    for (int c : {2, 3, 4, 5, 6}) g->setColumnStretch(c, 1);
    return painel;
}

QWidget* TfoConsultaMovProduto::criaLegenda()
{
    auto* painel = new QWidget(this);
    painel->setObjectName(QStringLiteral("PanelLegenda"));
    auto* l = new QVBoxLayout(painel);
    // Adds each row built by bolinha, not its text label alone.
    l->addWidget(bolinha(painel, Qt::blue, QStringLiteral("Entradas"))->parentWidget());
    l->addWidget(bolinha(painel, Qt::red, QStringLiteral("Saídas"))->parentWidget());
    // The neutral text is long, so it wraps inside the fixed-width panel.
    QLabel* neutro = bolinha(painel, Qt::black, QStringLiteral("Parametro usado não movimenta o saldo de estoque"));
    neutro->setWordWrap(true);
    l->addWidget(neutro->parentWidget());
    l->addStretch(1);
    // The fixed width keeps the legend from widening the top row.
    painel->setFixedWidth(190);
    return painel;
}

void TfoConsultaMovProduto::btConsultarClick()
{
    consulta();
}

void TfoConsultaMovProduto::DBGrid1TitleClick(int coluna)
{
    // An index outside the columns gives an empty field, which is ignored as well.
    const QString campo = modelo_->columns().value(coluna).field;
    // The computed total has no column in the statement to order by: such a click is ignored.
    if (campo.isEmpty() || campo == kCampoTotalItem) return;
    // The field is stored for the next statement, the header gets the order mark, and the query
    // runs again with the new order.
    OrdemColuna = campo;
    modelo_->setOrderColumn(coluna);
    RegisterForm::runGuarded([this] { consulta(); });
}

void TfoConsultaMovProduto::consulta()
{
    // The grid empties before the filters are checked. If they turn out invalid, it stays empty
    // and the Listar button keeps its state.
    qrMovimento->close();
    modelo_->reload();
    FiltrosMovimento f;
    // The branch comes from the current context, not from a box.
    f.filial = core::contexto().FilialAtual;
    f.dataInicial = eDtInicial->text();
    f.dataFinal = eDtFinal->text();
    f.descricao = edLike->text();
    f.historicos = eHistoricos->text();
    f.produtos = eProduto->text();
    f.clientes = eCliente->text();
    f.referencia = eReferencia->text();
    f.referenciaFornecedor = eReferenciaFornec->text();
    f.marca = eMarca->text();
    f.cfop = eCfop->text();
    for (int i = 0; i < 5; ++i) f.niveis[i] = eNivel[i]->text();
    f.unidade = eFtUnidadeMedida->text();
    f.parametros = eFtParametro->text();
    f.ordem = OrdemColuna;
    ConsultaMovimento c;
    try {
        c = MontaConsultaMovimento(f);
    } catch (const FiltroMovimentoInvalido& e) {
        ui::error(e.mensagem());
        return;
    }
    // Old SQL and bindings are cleared first. The values are then bound in the order of c.valores,
    // which must match the placeholders of c.sql.
    qrMovimento->clearSql();
    qrMovimento->clearBindings();
    qrMovimento->setSql(c.sql);
    for (const QVariant& v : c.valores) qrMovimento->addBindValue(v);
    qrMovimento->open();
    // Reloaded after opening so the grid shows the new rows.
    modelo_->reload();

    foundation::VerificaLayoutGrid(DBGrid1);
    // From the first successful query on, closing stores the layout, until RestauraColunasClick
    // turns it off.
    SalvaLayout = true;
    // Stored at once; a layout the file already holds is not written again.
    const QList<foundation::ColunaGrid> layout = foundation::ColunasDoGrid(DBGrid1);
    if (layout != layoutGravado_) {
        foundation::SalvaLayoutGrid(true, DBGrid1);
        layoutGravado_ = layout;
    }
    // Totals are summed from the open query after the layout is stored.
    somaTotais();
    btListar->setEnabled(true);
}

void TfoConsultaMovProduto::somaTotais()
{
    // Grid updates stay off while the totals are summed and the cursor moves to the last row.
    DBGrid1->setUpdatesEnabled(false);
    // Field positions are looked up once. Each row is then read by index through rowAt.
    const int iQuantidade = qrMovimento->fieldByName(QStringLiteral("QUANTIDADE")).index();
    const int iBt = qrMovimento->fieldByName(QStringLiteral("BT_ICMS")).index();
    const int iBo = qrMovimento->fieldByName(QStringLiteral("BO_ICMS")).index();
    const int iBi = qrMovimento->fieldByName(QStringLiteral("BI_ICMS")).index();
    Currency quantidade, valor;
    for (int linha = 0; linha < qrMovimento->recordCount(); ++linha) {
        const db::Row& r = qrMovimento->rowAt(linha);
        quantidade += moedaDaLinha(r.values[iQuantidade]);
        // Sums in Currency with the same three fields as the total column: a row with 10, 0 and 5
        // adds 15.
        valor += moedaDaLinha(r.values[iBt]) + moedaDaLinha(r.values[iBo]) + moedaDaLinha(r.values[iBi]);
    }
    qrMovimento->last();
    DBGrid1->setUpdatesEnabled(true);
    lbQuantidade->setText(QStringLiteral("Quantidade : ") + quantidade.toString(2, true));
    lbValor->setText(QStringLiteral("Valor : R$ ") + valor.toString(2, true));
}

void TfoConsultaMovProduto::btListarClick()
{
    // Disabled while the report is set up. The scope guard enables it again on every way out, an
    // exception included.
    btListar->setEnabled(false);
    const auto reabilita = qScopeGuard([this] { btListar->setEnabled(true); });
    foundation::ConfiguraColunasRelatorio(QStringLiteral("Relatório de notas fiscais"), DBGrid1, kNomeJanelaMovProduto);
}

void TfoConsultaMovProduto::btFecharClick()
{
    accept();
}

void TfoConsultaMovProduto::btAjudaClick()
{
    AbrePaginaAjuda(kCaminhoAjudaMovProduto);
}

void TfoConsultaMovProduto::btPesqProdutoClick()
{
    // Lists every product by reduced code and name. eProduto is the box the selection works on.
    foundation::SelecaoMultipla(db::aliases::kBrixel,
                                QStringLiteral(" SELECT Cod_Reduz as Codigo, Nome1 as Descricao FROM \"ESTPROMA.DB\" Estproma "),
                                QString(), QString(), QStringLiteral("Cod_Reduz"), QStringLiteral("Nome1"),
                                QStringLiteral("Codigo"), QString(), eProduto, 999999);
}

void TfoConsultaMovProduto::btPesqHistoricosClick()
{
    // Lists the stock histories by code and description for eHistoricos.
    foundation::SelecaoMultipla(
        db::aliases::kBrixel,
        QStringLiteral(" SELECT Est_Hist as Codigo, DESCR_HIST as Descricao FROM \"HISTEST.DB\" HISTEST "), QString(),
        QString(), QStringLiteral("Est_Hist"), QStringLiteral("DESCR_HIST"), QStringLiteral("Codigo"), QString(),
        eHistoricos, 999999);
}

void TfoConsultaMovProduto::btPesqClienteClick()
{
    // Only customers of the current branch are listed, for eCliente.
    foundation::SelecaoMultipla(db::aliases::kBrixel,
                                QStringLiteral(" SELECT Cod_Clifor as Codigo, Nome as Descricao FROM \"Clifor.DB\" Clifor "),
                                QStringLiteral(" Where filial=") + QString::number(core::contexto().FilialAtual),
                                QString(), QStringLiteral("Cod_Clifor"), QStringLiteral("Nome"), QStringLiteral("Codigo"),
                                QString(), eCliente, 1);
}

void TfoConsultaMovProduto::RestauraColunasClick()
{
    // Deletes the stored layout and forgets the remembered copy, so the next query stores it
    // again. SalvaLayout turns off so closing does not keep the current columns.
    foundation::ApagaLayoutGrid(DBGrid1);
    layoutGravado_.clear();
    SalvaLayout = false;
    ui::information(QStringLiteral("Para concluir esta alteração, a tela deverá ser fechada!!!"));
}

// accept(), reject() and Esc all pass through here, so each way of closing hands the layout over
// and closes the query.
void TfoConsultaMovProduto::done(int resultado)
{
    foundation::SalvaLayoutGrid(SalvaLayout, DBGrid1);
    qrMovimento->close();
    QDialog::done(resultado);
}

void AbreConsultaMovProduto(const QString& produto, const QString& cliente)
{
    // Without the right, nothing opens.
    if (!foundation::VerificaPermissaoUsuario(kAcessoConsMovProduto, true)) return;
    // The dialog lives on the stack for the modal run. The boxes are filled before it shows, but
    // the query runs only when Consultar is pressed.
    TfoConsultaMovProduto janela;
    janela.eProduto->setText(produto);
    janela.eCliente->setText(cliente);
    ui::execModal(janela);
}

}  // namespace plexon::customers
