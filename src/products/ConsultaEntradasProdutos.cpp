/*
 * Builds a modal dialog that lists the entries of one product from a start date up to today. A
 * product is chosen by `PosicionaProduto`, either directly or through the search button, which has
 * `SelecaoMultipla` write a code into the hidden `edProdutoPesquisado`. Positioning fills the
 * code, the description and the "+ informações" labels. "Consultar" validates the date, clears the
 * grid, fills it from `EntradasProduto` and warns once about entries with zero quantity. The
 * supplier's name is looked up only after the first "Consultar", gated by `fornecedoresAbertos_`.
 * `AbreConsultaEntradasProdutos` owns the dialog for the modal run and deletes it afterwards.
 */
#include "products/ConsultaEntradasProdutos.h"

#include "core/Contexto.h"
#include "foundation/ArmazenamentoForm.h"
#include "foundation/Permissoes.h"
#include "foundation/RegisterForm.h"
#include "foundation/SelecaoMultipla.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/db/Values.h"
#include "platform/os/Clock.h"
#include "platform/os/DateText.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/EnterMovesFocus.h"
#include "platform/ui/FormBlocks.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

namespace plexon::products {

using core::contexto;
using core::Currency;
using foundation::RegisterForm;

namespace consultaentradas {

const QString kNomeJanelaEntradas = QStringLiteral("foConsultaEntradasProdutos");
const QString kRotuloData = QStringLiteral("A partir de...");
// The default start date lies this many days before today.
constexpr int kDiasPadrao = 180;
// This installation always gets the default start date, whatever date was kept.
constexpr int kInstalacaoDataFixa = 160;

struct ColunaEntrada {
    const char* titulo;
    int largura;
};
// The order here is the order in which `mostraEntradas` appends its cells, and the entry count
// sets the model's column count.
const ColunaEntrada kColunasEntradas[] = {{"Código", 60},      {"Nome", 260},  {"Numero Nota", 92}, {"Data", 70},
                                         {"Quantidade", 90}, {"Custo", 90}, {"Preço", 90}};

QStandardItem* celulaNumero(Currency valor)
{
    auto* item = new QStandardItem(valor.toString(2, true));
    item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return item;
}

// One message after the walk naming the entries whose quantity is 0.
void avisaSemQuantidade(const std::vector<EntradaProduto>& entradas)
{
    // The zero-quantity entries are collected over the whole list, so one warning covers them all;
    // with none, nothing is shown.
    QStringList notas;
    for (const EntradaProduto& e : entradas)
        if (e.semQuantidade)
            notas << QStringLiteral("Nota %1 de %2").arg(e.numNota).arg(os::formatDate(e.data));
    if (notas.isEmpty()) return;
    ui::warning(QStringLiteral("Entradas com quantidade zero, custo e preço mostrados como 0:\n") +
                notas.join(QLatin1Char('\n')));
}

}  // namespace consultaentradas

using namespace consultaentradas;

TfoConsultaEntradasProdutos::TfoConsultaEntradasProdutos(QWidget* parent) : QDialog(parent)
{
    setObjectName(kNomeJanelaEntradas);
    setWindowTitle(QStringLiteral("Brixel - Consulta Entradas de Produtos:"));
    resize(820, 480);
    TEstproma = new db::Table(db::aliases::kBrixel, QStringLiteral("Estproma"), this);
    TEstproma->setObjectName(QStringLiteral("TEstproma"));

    edDataInicial = new QLineEdit(this);
    edDataInicial->setObjectName(QStringLiteral("edDataInicial"));
    edDataInicial->setFixedWidth(90);
    edCodigo = new QLineEdit(this);
    edCodigo->setObjectName(QStringLiteral("edCodigo"));
    edCodigo->setFixedWidth(70);
    edDescricao = new QLineEdit(this);
    edDescricao->setObjectName(QStringLiteral("edDescricao"));
    // The code and description change only through a product positioning, never by typing.
    for (QLineEdit* e : {edCodigo, edDescricao}) {
        e->setReadOnly(true);
        e->setFocusPolicy(Qt::NoFocus);
    }
    edProdutoPesquisado = new QLineEdit(this);
    edProdutoPesquisado->setObjectName(QStringLiteral("edProdutoPesquisado"));
    // Never shown: it only receives the code chosen in the search.
    edProdutoPesquisado->hide();
    btPesqProduto = ui::namedButton(this, QStringLiteral("btPesqProduto"), QStringLiteral("..."));
    btPesqProduto->setFixedWidth(28);
    btPesqProduto->setToolTip(QStringLiteral("Pesquisar produto"));
    btConsultar = ui::namedButton(this, QStringLiteral("btConsultar"), QStringLiteral("Consultar"));
    btFechar = ui::namedButton(this, QStringLiteral("btFechar"), QStringLiteral("Fechar"));
    // With `autoDefault` off, no button becomes the dialog's default, so Enter is left to
    // `EnterMovesFocus`.
    for (QPushButton* b : {btPesqProduto, btConsultar, btFechar}) b->setAutoDefault(false);

    auto* filtro = new QGridLayout;
    filtro->addWidget(ui::fieldLabel(this, {}, kRotuloData, edDataInicial), 0, 0);
    filtro->addWidget(edDataInicial, 1, 0);
    filtro->addWidget(ui::fieldLabel(this, {}, QStringLiteral("Código"), edCodigo), 0, 1);
    filtro->addWidget(edCodigo, 1, 1);
    filtro->addWidget(ui::fieldLabel(this, {}, QStringLiteral("Descrição do Produto"), edDescricao), 0, 2);
    filtro->addWidget(edDescricao, 1, 2);
    filtro->addWidget(btPesqProduto, 1, 3);
    filtro->addWidget(btConsultar, 1, 4);
    filtro->setColumnStretch(2, 1);

    resultado_ = new QStandardItemModel(0, std::size(kColunasEntradas), this);
    DBGrid1 = new QTableView(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setModel(resultado_);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->verticalHeader()->hide();
    DBGrid1->verticalHeader()->setDefaultSectionSize(DBGrid1->fontMetrics().height() + 6);
    for (int i = 0; i < int(std::size(kColunasEntradas)); ++i) {
        resultado_->setHeaderData(i, Qt::Horizontal, QString::fromUtf8(kColunasEntradas[i].titulo));
        DBGrid1->setColumnWidth(i, kColunasEntradas[i].largura);
    }
    DBGrid1->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);  // the name takes the width left

    gbInformacoes = new QGroupBox(QStringLiteral("+ informações"), this);
    gbInformacoes->setObjectName(QStringLiteral("gbInformacoes"));
    const auto valor = [this](const char* nome) {
        auto* l = new QLabel(gbInformacoes);
        l->setObjectName(QLatin1String(nome));
        return l;
    };
    lbLista1 = valor("lbLista1");
    lbDataLista1 = valor("lbDataLista1");
    lbCodFornecedor = valor("lbCodFornecedor");
    lbNomeFornecedor = valor("lbNomeFornecedor");
    auto* info = new QGridLayout(gbInformacoes);
    info->addWidget(new QLabel(QStringLiteral("Preço Lista 1:"), gbInformacoes), 0, 0);
    info->addWidget(lbLista1, 0, 1);
    info->addWidget(new QLabel(QStringLiteral("Data:"), gbInformacoes), 0, 2);
    info->addWidget(lbDataLista1, 0, 3);
    info->addWidget(new QLabel(QStringLiteral("Fornecedor:"), gbInformacoes), 1, 0);
    info->addWidget(lbCodFornecedor, 1, 1);
    info->addWidget(lbNomeFornecedor, 1, 2, 1, 2);
    info->setColumnStretch(3, 1);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(filtro);
    layout->addWidget(DBGrid1, 1);
    layout->addWidget(gbInformacoes);
    layout->addLayout(ui::buttonRow({btFechar}));

    connect(btConsultar, &QPushButton::clicked, this, [this] { RegisterForm::runGuarded([this] { btConsultarClick(); }); });
    connect(btPesqProduto, &QPushButton::clicked, this,
            [this] { RegisterForm::runGuarded([this] { btPesqProdutoClick(); }); });
    connect(btFechar, &QPushButton::clicked, this, [this] { btFecharClick(); });
    ui::EnterMovesFocus::install(this);

    // The kept text is attached first; the check below then sees the restored value and replaces
    // it only when it is blank or the installation is 160.
    if (foundation::FormStorage* armazenamento = foundation::ConfiguraArmazenamentoForm(kNomeJanelaEntradas, this))
        armazenamento->storeProperty(edDataInicial, "text");
    if (contexto().NumeroClienteInstalacao == kInstalacaoDataFixa || edDataInicial->text().trimmed().isEmpty())
        edDataInicial->setText(os::formatDate(os::Clock::today().addDays(-kDiasPadrao)));
    TEstproma->open();
}

TfoConsultaEntradasProdutos::~TfoConsultaEntradasProdutos()
{
    // Cleared only when it still points here, so a newer dialog is not forgotten.
    if (foConsultaEntradasProdutos == this) foConsultaEntradasProdutos = nullptr;
}

bool TfoConsultaEntradasProdutos::PosicionaProduto(int codReduz)
{
    // The key is the current branch and the code; when nothing is found the fields keep the
    // previous product.
    const bool achou = TEstproma->findKey({contexto().FilialAtual, codReduz});
    if (achou) mostraProduto();
    return achou;
}

void TfoConsultaEntradasProdutos::mostraProduto()
{
    edCodigo->setText(TEstproma->value(QStringLiteral("Cod_Reduz")).toString());
    edDescricao->setText(TEstproma->value(QStringLiteral("NOME1")).toString());
    lbLista1->setText(Currency::fromDouble(TEstproma->value(QStringLiteral("LISTA1")).toDouble()).toString(2, true));
    lbDataLista1->setText(os::formatDate(TEstproma->value(QStringLiteral("DATA_L1")).toDate()));
    const QVariant fornecedor = TEstproma->value(QStringLiteral("Cod_For1"));
    // A null supplier leaves both the code and the name empty, with no lookup.
    lbCodFornecedor->setText(fornecedor.isNull() ? QString() : fornecedor.toString());
    QString nome;
    // Before the first "Consultar" the name label stays empty even when the product has a
    // supplier.
    if (fornecedoresAbertos_ && !fornecedor.isNull()) {
        // The bind values follow the placeholders' order: branch first, then the supplier code.
        db::Query q(db::aliases::kBrixel, QStringLiteral("SELECT NOME FROM Clifor WHERE Filial = ? AND Cod_Clifor = ?"));
        q.addBindValue(contexto().FilialAtual);
        q.addBindValue(fornecedor);
        q.open();
        if (!q.isEmpty()) nome = q.value(QStringLiteral("NOME")).toString();
    }
    lbNomeFornecedor->setText(nome);
}

void TfoConsultaEntradasProdutos::btConsultarClick()
{
    const QDate desde = os::parseDate(edDataInicial->text());
    // An unreadable date reports the error and leaves the grid as it was.
    if (!desde.isValid()) {
        ui::error(db::invalidValueMessage(kRotuloData, edDataInicial->text().trimmed(), db::FieldType::Date));
        return;
    }
    // The rows are removed before the product check, so "Consultar" with no product ends with an
    // empty grid.
    resultado_->removeRows(0, resultado_->rowCount());
    // The first "Consultar" turns the supplier lookup on and refills the labels, so the name of
    // the product already shown appears.
    if (!fornecedoresAbertos_) {
        fornecedoresAbertos_ = true;
        if (TEstproma->active() && !TEstproma->isEmpty()) mostraProduto();
    }
    if (edCodigo->text().isEmpty()) return;
    // The entries run from the chosen date up to today, for the code shown in `edCodigo`.
    const std::vector<EntradaProduto> entradas = EntradasProduto(
        db::aliases::kBrixel, contexto().FilialAtual, edCodigo->text().toInt(), desde, os::Clock::today());
    mostraEntradas(entradas);
    avisaSemQuantidade(entradas);
}

void TfoConsultaEntradasProdutos::mostraEntradas(const std::vector<EntradaProduto>& entradas)
{
    for (const EntradaProduto& e : entradas) {
        auto* codigo = new QStandardItem(QString::number(e.codClifor));
        codigo->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        auto* nota = new QStandardItem(QString::number(e.numNota));
        nota->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // The cells follow `kColunasEntradas`; the name is cut to 40 characters and the date uses
        // a two-digit year.
        resultado_->appendRow({codigo, new QStandardItem(e.nome.left(40)), nota,
                               new QStandardItem(e.data.toString(QStringLiteral("dd/MM/yy"))),
                               celulaNumero(e.quantidade), celulaNumero(e.custo), celulaNumero(e.preco)});
    }
}

void TfoConsultaEntradasProdutos::btPesqProdutoClick()
{
    // Cleared first, so when nothing is chosen the text stays empty, `toInt` fails and the product
    // shown stays as it was.
    edProdutoPesquisado->clear();
    foundation::SelecaoMultipla(db::aliases::kBrixel,
                                QStringLiteral(" SELECT Cod_Reduz as Codigo, Nome1 as Descricao FROM \"ESTPROMA.DB\" Estproma "),
                                QString(), QString(), QStringLiteral("Cod_Reduz"), QStringLiteral("Nome1"),
                                QStringLiteral("Codigo"), QString(), edProdutoPesquisado, 1);
    bool ok = false;
    const int codigo = edProdutoPesquisado->text().trimmed().toInt(&ok);
    // An unknown code also keeps the product shown before.
    if (ok) PosicionaProduto(codigo);
}

void TfoConsultaEntradasProdutos::btFecharClick()
{
    // Ends the modal run started in `AbreConsultaEntradasProdutos`.
    reject();
}

void AbreConsultaEntradasProdutos(int codReduz, QWidget* parent)
{
    if (!foundation::VerificaPermissaoUsuario(kAcessoConsultaEntradasECustos, true)) return;
    auto* dialogo = new TfoConsultaEntradasProdutos(parent);
    // The global points at the dialog during its modal run; the destructor clears it after
    // `delete`.
    foConsultaEntradasProdutos = dialogo;
    // The result is ignored: an unknown code opens the dialog with empty product fields.
    dialogo->PosicionaProduto(codReduz);
    ui::execModal(*dialogo);
    delete dialogo;
}

}  // namespace plexon::products
