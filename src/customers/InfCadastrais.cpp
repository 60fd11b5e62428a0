/*
 * A two-page credit information dialog whose tab bar is hidden, so only its buttons move between
 * the pages. The first page lists the CLIFOR rows with SISTEMA '0' in code or name order, moves
 * the grid as the search box is typed, and takes a date period and a list of note histories.
 * Consultar runs ConsultaCredito for the selected row with progress shown on the bar, then fills
 * the read-only second page from a Clifor query and from the returned credit figures. One modeless
 * instance is kept in foInfCadastrais, which AbreInfCadastrais reuses and the destructor clears;
 * ExecutaConsultando instead runs an instance modally with the query already done.
 */
#include "customers/InfCadastrais.h"

#include "core/Contexto.h"
#include "core/Currency.h"
#include "core/Text.h"
#include "customers/ConsultaCredito.h"
#include "customers/CustomerReports.h"
#include "customers/DisplayTexts.h"
#include "data/ValorAberto.h"
#include "foundation/LayoutGrid.h"
#include "foundation/RegisterForm.h"
#include "platform/db/Collation.h"
#include "platform/db/Database.h"
#include "platform/db/OrderBy.h"
#include "platform/db/Query.h"
#include "platform/db/Values.h"
#include "platform/os/Clock.h"
#include "platform/os/DateText.h"
#include "platform/os/IniFile.h"
#include "platform/os/Paths.h"
#include "platform/ui/DatasetModel.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/EnterMovesFocus.h"
#include "platform/ui/FormBlocks.h"
#include "platform/ui/OpenOutside.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QShowEvent>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace plexon::customers {

using core::Currency;
using foundation::RegisterForm;

namespace {

// Indexes of cbOrdem's items, which are added in this order: Código, then Nome.
constexpr int kOrdemCreditoCodigo = 0;
constexpr int kOrdemCreditoNome = 1;
// The start date box begins this many days before today; the end date box begins at today.
constexpr int kDiasPeriodoCredito = 1100;
// Appended to the help site read in AbrePaginaAjuda.
const QString kCaminhoAjudaInfCadastrais = QStringLiteral("/Help/Cadastros/Hlp_foInfCadastrais.html");

// Every information box is read-only and filled only by code; a width of 0 leaves the width to the
// layout.
QLineEdit* caixaCredito(QWidget* pai, const char* nome, int largura = 0)
{
    auto* e = new QLineEdit(pai);
    e->setObjectName(QLatin1String(nome));
    e->setReadOnly(true);
    if (largura) e->setFixedWidth(largura);
    return e;
}

// The single formatting of amounts, used by every amount on the information page so they all read
// alike.
QString valorCredito(const Currency& valor)
{
    return valor.toString(2, true);
}

}  // namespace

TfoInfCadastrais::TfoInfCadastrais(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("foInfCadastrais"));
    setWindowTitle(QStringLiteral("Brixel : Informações Cadastrais de Clientes"));
    // The dialog is deleted when it closes; the destructor then clears foInfCadastrais, so the
    // next AbreInfCadastrais builds a fresh one.
    setAttribute(Qt::WA_DeleteOnClose);
    resize(820, 560);

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    // With the tab bar hidden, only btConsultarClick and btVoltarClick switch pages, by setting
    // the current widget.
    PageControl1->tabBar()->hide();
    TabClientes = criaPaginaClientes();
    TabInformacoes = criaPaginaInformacoes();
    PageControl1->addTab(TabClientes, QStringLiteral("Clientes"));
    PageControl1->addTab(TabInformacoes, QStringLiteral("Informações"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(PageControl1);
    ui::EnterMovesFocus::install(this);
}

TfoInfCadastrais::~TfoInfCadastrais()
{
    // Only the instance held in foInfCadastrais clears it; other instances, such as one run
    // through ExecutaConsultando, leave it untouched.
    if (foInfCadastrais == this) foInfCadastrais = nullptr;
}

QWidget* TfoInfCadastrais::criaPaginaClientes()
{
    auto* pagina = new QWidget;
    pagina->setObjectName(QStringLiteral("TabClientes"));
    cbOrdem = new QComboBox(pagina);
    cbOrdem->setObjectName(QStringLiteral("cbOrdem"));
    cbOrdem->addItems({QStringLiteral("Código"), QStringLiteral("Nome")});
    edPesq = new QLineEdit(pagina);
    edPesq->setObjectName(QStringLiteral("edPesq"));
    const QDate hoje = os::Clock::today();
    // The default period covers the last 1100 days up to today; both boxes can be edited before
    // Consultar.
    edDataInicial = new QLineEdit(os::formatDate(hoje.addDays(-kDiasPeriodoCredito)), pagina);
    edDataInicial->setObjectName(QStringLiteral("edDataInicial"));
    edDataFinal = new QLineEdit(os::formatDate(hoje), pagina);
    edDataFinal->setObjectName(QStringLiteral("edDataFinal"));
    for (QLineEdit* e : {edDataInicial, edDataFinal}) e->setFixedWidth(90);
    edHistoricosNotas = new QLineEdit(pagina);
    edHistoricosNotas->setObjectName(QStringLiteral("edHistoricosNotas"));

    btConsultar = ui::namedButton(pagina, QStringLiteral("btConsultar"), QStringLiteral("Consultar"));
    btFechar = ui::namedButton(pagina, QStringLiteral("btFechar"), QStringLiteral("Fechar"));
    btAjuda = ui::namedButton(pagina, QStringLiteral("btAjuda"), QStringLiteral("Ajuda"));
    ProgressBar1 = new QProgressBar(pagina);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setValue(0);
    ProgressBar1->setTextVisible(false);

    // Parented to the dialog and closed in done; abreLista rebuilds its SQL on each change of
    // order.
    qrClientes = new db::Query(this);
    qrClientes->setObjectName(QStringLiteral("qrClientes"));
    // Each column is given as a field name, a width in pixels and a caption.
    modelo_ = new ui::DatasetModel(qrClientes,
                                   {{QStringLiteral("FILIAL"), 50, QStringLiteral("Filial")},
                                    {QStringLiteral("COD_CLIFOR"), 70, QStringLiteral("Codigo")},
                                    {QStringLiteral("NOME"), 360, QStringLiteral("Nome")},
                                    {QStringLiteral("TELEFONE1"), 140, QStringLiteral("Fone 1")}},
                                   this);
    DBGrid1 = new QTableView(pagina);
    DBGrid1->setObjectName(QStringLiteral("DBGridInfCadastrais"));
    ui::bindTableView(DBGrid1, modelo_);

    // Keeps the dialog's buttons from being pressed by Enter, which EnterMovesFocus uses to move
    // between boxes.
    for (QPushButton* b : {btConsultar, btFechar, btAjuda}) b->setAutoDefault(false);
    connect(cbOrdem, &QComboBox::currentIndexChanged, this, [this] { RegisterForm::runGuarded([this] { cbOrdemChange(); }); });
    // Moves the grid on every keystroke; abreLista does not clear the box, but cbOrdemChange does.
    connect(edPesq, &QLineEdit::textChanged, this, [this] { edPesqChange(); });
    connect(btConsultar, &QPushButton::clicked, this, [this] { RegisterForm::runGuarded([this] { btConsultarClick(); }); });
    connect(btFechar, &QPushButton::clicked, this, &TfoInfCadastrais::btFecharClick);
    connect(btAjuda, &QPushButton::clicked, this, &TfoInfCadastrais::btAjudaClick);

    auto* filtros = new QGridLayout;
    filtros->addWidget(ui::fieldLabel(pagina, {}, QStringLiteral("Ordem"), cbOrdem), 0, 0);
    filtros->addWidget(cbOrdem, 1, 0);
    filtros->addWidget(ui::fieldLabel(pagina, {}, QStringLiteral("Pesquisa"), edPesq), 0, 1);
    filtros->addWidget(edPesq, 1, 1);
    filtros->addWidget(ui::fieldLabel(pagina, {}, QStringLiteral("Data Inicial"), edDataInicial), 0, 2);
    filtros->addWidget(edDataInicial, 1, 2);
    filtros->addWidget(ui::fieldLabel(pagina, {}, QStringLiteral("Data Final"), edDataFinal), 0, 3);
    filtros->addWidget(edDataFinal, 1, 3);
    filtros->addWidget(ui::fieldLabel(pagina, {}, QStringLiteral("Historicos - Notas"), edHistoricosNotas), 0, 4);
    filtros->addWidget(edHistoricosNotas, 1, 4);
    filtros->setColumnStretch(1, 2);
    filtros->setColumnStretch(4, 1);
    auto* botoes = new QHBoxLayout;
    botoes->addWidget(ProgressBar1, 1);
    botoes->addWidget(btConsultar);
    botoes->addWidget(btFechar);
    botoes->addWidget(btAjuda);
    auto* layout = new QVBoxLayout(pagina);
    layout->addLayout(filtros);
    layout->addWidget(DBGrid1, 1);
    layout->addLayout(botoes);
    return pagina;
}

QWidget* TfoInfCadastrais::criaPaginaInformacoes()
{
    auto* pagina = new QWidget;
    pagina->setObjectName(QStringLiteral("TabInformacoes"));
    // Places a label in column 0 and the widget in column 1, spanning column 2 as well unless a
    // second widget takes that column.
    const auto linha = [](QGridLayout* g, int l, QWidget* pai, const QString& rotulo, QWidget* a, QWidget* b = nullptr) {
        g->addWidget(ui::fieldLabel(pai, {}, rotulo, a), l, 0);
        g->addWidget(a, l, 1, 1, b ? 1 : 2);
        if (b) g->addWidget(b, l, 2);
    };

    auto* dados = new QGroupBox(QStringLiteral("Dados do Cliente"), pagina);
    auto* gDados = new QGridLayout(dados);
    edNome = caixaCredito(dados, "edNome");
    edFantasia = caixaCredito(dados, "edFantasia");
    edClienteDesde = caixaCredito(dados, "edClienteDesde", 90);
    edCnpjCpf = caixaCredito(dados, "edCnpjCpf");
    edFone = caixaCredito(dados, "edFone");
    edEmail = caixaCredito(dados, "edEmail");
    edObservacao1 = caixaCredito(dados, "edObservacao1");
    edObservacao2 = caixaCredito(dados, "edObservacao2");
    linha(gDados, 0, dados, QStringLiteral("Nome"), edNome);
    linha(gDados, 1, dados, QStringLiteral("Fantasia"), edFantasia);
    linha(gDados, 2, dados, QStringLiteral("Cliente Desde"), edClienteDesde);
    linha(gDados, 3, dados, QStringLiteral("CNPJ/CPF"), edCnpjCpf);
    linha(gDados, 4, dados, QStringLiteral("Fone"), edFone);
    linha(gDados, 5, dados, QStringLiteral("Email"), edEmail);
    linha(gDados, 6, dados, QStringLiteral("Observações"), edObservacao1);
    // The second observation line has no label of its own and sits under the first.
    gDados->addWidget(edObservacao2, 7, 1, 1, 2);

    auto* estatisticas = new QGroupBox(QStringLiteral("Estatísticas"), pagina);
    auto* gEst = new QGridLayout(estatisticas);
    // Heads the value column; each date/value pair below starts at row 1 so it sits under this
    // heading.
    gEst->addWidget(new QLabel(QStringLiteral("Valor R$"), estatisticas), 0, 2);
    // Fills one statistics row with a date box 90 wide and a right-aligned value box 120 wide, and
    // returns both through the references.
    const auto par = [&](int l, const QString& rotulo, QLineEdit*& data, const char* nomeData, QLineEdit*& valor,
                         const char* nomeValor) {
        data = caixaCredito(estatisticas, nomeData, 90);
        valor = caixaCredito(estatisticas, nomeValor, 120);
        valor->setAlignment(Qt::AlignRight);
        linha(gEst, l, estatisticas, rotulo, data, valor);
    };
    par(1, QStringLiteral("Primeira Compra"), edDataPrimeiraCompra, "edDataPrimeiraCompra", edValorPrimeiraCompra,
        "edValorPrimeiraCompra");
    par(2, QStringLiteral("Última Compra"), edDataUltimaCompra, "edDataUltimaCompra", edValorUltimaCompra,
        "edValorUltimaCompra");
    par(3, QStringLiteral("Maior Fatura"), edDataMaiorFatura, "edDataMaiorFatura", edValorMaiorFatura,
        "edValorMaiorFatura");
    par(4, QStringLiteral("Último Pgto."), edDataUltimoPgto, "edDataUltimoPgto", edValorUltimoPgto, "edValorUltimoPgto");
    // The stretch on the empty row below the four pairs keeps them packed at the top of the group.
    gEst->setRowStretch(5, 1);

    auto* financeiro = new QGroupBox(QStringLiteral("Dados Financeiros"), pagina);
    auto* gFin = new QGridLayout(financeiro);
    edCondPgto = caixaCredito(financeiro, "edCondPgto");
    edPrazo = caixaCredito(financeiro, "edPrazo");
    edCobranca = caixaCredito(financeiro, "edCobranca");
    edPagamento = caixaCredito(financeiro, "edPagamento");
    edCodConceito = caixaCredito(financeiro, "edCodConceito", 60);
    edConceito = caixaCredito(financeiro, "edConceito");
    edNotasFiscais = caixaCredito(financeiro, "edNotasFiscais", 60);
    edTitAberto = caixaCredito(financeiro, "edTitAberto", 60);
    edTitAntecipados = caixaCredito(financeiro, "edTitAntecipados", 60);
    edTitEmDia = caixaCredito(financeiro, "edTitEmDia", 60);
    edLimiteCredito = caixaCredito(financeiro, "edLimiteCredito", 120);
    edLimiteCredito->setAlignment(Qt::AlignRight);
    // Bold here; mostraCliente sets its colour by whether the open amount exceeds the limit.
    lbSaldoLimite = new QLabel(financeiro);
    lbSaldoLimite->setObjectName(QStringLiteral("lbSaldoLimite"));
    QFont negrito = lbSaldoLimite->font();
    negrito.setBold(true);
    lbSaldoLimite->setFont(negrito);
    linha(gFin, 0, financeiro, QStringLiteral("Cond.Pgto."), edCondPgto);
    linha(gFin, 1, financeiro, QStringLiteral("Prazo"), edPrazo);
    linha(gFin, 2, financeiro, QStringLiteral("Cobrança"), edCobranca);
    linha(gFin, 3, financeiro, QStringLiteral("Pagamento"), edPagamento);
    linha(gFin, 4, financeiro, QStringLiteral("Conceito"), edCodConceito, edConceito);
    linha(gFin, 5, financeiro, QStringLiteral("Notas Fiscais"), edNotasFiscais);
    linha(gFin, 6, financeiro, QStringLiteral("Tít. em Aberto"), edTitAberto);
    linha(gFin, 7, financeiro, QStringLiteral("Títulos Antecip."), edTitAntecipados);
    linha(gFin, 8, financeiro, QStringLiteral("Títulos em Dia"), edTitEmDia);
    linha(gFin, 9, financeiro, QStringLiteral("Limite Crédito"), edLimiteCredito);
    gFin->addWidget(new QLabel(QStringLiteral("Saldo Limite"), financeiro), 10, 0);
    gFin->addWidget(lbSaldoLimite, 10, 1, 1, 2);
    gFin->setColumnStretch(2, 1);

    auto* atrasos = new QGroupBox(QStringLiteral("Pagamentos em atraso :"), pagina);
    lbPagamentosAtraso = new QListWidget(atrasos);
    lbPagamentosAtraso->setObjectName(QStringLiteral("lbPagamentosAtraso"));
    (new QVBoxLayout(atrasos))->addWidget(lbPagamentosAtraso);

    btVoltar = ui::namedButton(pagina, QStringLiteral("btVoltar"), QStringLiteral("<<< Voltar"));
    btFechar2 = ui::namedButton(pagina, QStringLiteral("btFechar2"), QStringLiteral("Fechar"));
    for (QPushButton* b : {btVoltar, btFechar2}) b->setAutoDefault(false);
    connect(btVoltar, &QPushButton::clicked, this, &TfoInfCadastrais::btVoltarClick);
    connect(btFechar2, &QPushButton::clicked, this, &TfoInfCadastrais::btFecharClick);

    auto* grade = new QGridLayout;
    grade->addWidget(dados, 0, 0);
    grade->addWidget(estatisticas, 1, 0);
    grade->addWidget(financeiro, 0, 1);
    grade->addWidget(atrasos, 1, 1);
    auto* layout = new QVBoxLayout(pagina);
    layout->addLayout(grade, 1);
    layout->addLayout(ui::buttonRow({btVoltar, btFechar2}));
    return pagina;
}

void TfoInfCadastrais::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Runs FormShow only for a show made by the program and only once; since FormShow sets
    // mostrado_, a FormShow already called by ExecutaConsultando stops it here.
    if (!event->spontaneous() && !mostrado_) RegisterForm::runGuarded([this] { FormShow(); });
}

void TfoInfCadastrais::FormShow()
{
    mostrado_ = true;
    // Keeps the code AbreInfCadastrais may have put in the search box so it can be applied once
    // the list is open.
    const QString codigo = edPesq->text();
    {
        const QSignalBlocker semEvento(cbOrdem);
        // Blocked so cbOrdemChange does not run, which would open the list a second time and clear
        // the search box.
        cbOrdem->setCurrentIndex(kOrdemCreditoCodigo);
    }
    foundation::VerificaLayoutGrid(DBGrid1);
    // Opens in code order, matching the index just set.
    abreLista(false);
    {
        const QSignalBlocker semEvento(edPesq);
        // Put back without a signal, then applied by the explicit call below, so the grid is
        // positioned exactly once, with the list already active.
        edPesq->setText(codigo);
    }
    edPesqChange();
}

void TfoInfCadastrais::abreLista(bool porNome)
{
    // The query is closed and its SQL rebuilt on each change of order; the model is reloaded
    // afterwards so the grid shows the new rows.
    qrClientes->close();
    qrClientes->clearSql();
    qrClientes->addSql(QStringLiteral("SELECT FILIAL, COD_CLIFOR, NOME, TELEFONE1 FROM CLIFOR WHERE SISTEMA = '0'"));
    // Name order breaks ties by branch and code; code order breaks them by branch.
    qrClientes->addSql(porNome ? db::foldedOrderBy(QStringLiteral("ORDER BY NOME, FILIAL, COD_CLIFOR"))
                               : QStringLiteral("ORDER BY COD_CLIFOR, FILIAL"));
    qrClientes->open();
    modelo_->reload();
}

void TfoInfCadastrais::cbOrdemChange()
{
    abreLista(cbOrdem->currentIndex() == kOrdemCreditoNome);
    // The old search text is dropped because it would mean something else in the other order.
    edPesq->clear();
    edPesq->setFocus();
}

void TfoInfCadastrais::edPesqChange()
{
    const QString texto = edPesq->text().trimmed();
    // Does nothing with an empty box or before the list is opened, so typing before FormShow is
    // applied later by FormShow.
    if (texto.isEmpty() || !qrClientes->active()) return;
    const bool porNome = cbOrdem->currentIndex() == kOrdemCreditoNome;
    bool ok = false;
    const qint64 codigo = texto.toLongLong(&ok);
    // In code order, text that is not a number leaves the grid where it is.
    if (!porNome && !ok) return;
    const QString nome = db::foldText(texto);
    const int iCodigo = qrClientes->fieldByName(QStringLiteral("COD_CLIFOR")).index();
    const int iNome = qrClientes->fieldByName(QStringLiteral("NOME")).index();
    // The first row at or after what is typed, in the list's order.
    for (int linha = 0; linha < qrClientes->recordCount(); ++linha) {
        const db::Row& r = qrClientes->rowAt(linha);
        // With codes 5, 12 and 40 listed, typing "10" moves to 12 and typing "99" moves nowhere;
        // in name order the first name starting with the typed text wins, with both sides passed
        // through foldText.
        const bool chegou = porNome ? db::foldText(r.values[iNome].toString()).startsWith(nome)
                                    : r.values[iCodigo].toLongLong() >= codigo;
        if (chegou) {
            modelo_->moveTo(linha);
            return;
        }
    }
}

void TfoInfCadastrais::btConsultarClick()
{
    // No customer is selected when the list is closed or empty, so nothing is queried.
    if (!qrClientes->active() || qrClientes->isEmpty()) return;
    PeriodoCredito periodo;
    periodo.inicio = os::parseDate(edDataInicial->text());
    if (!periodo.inicio.isValid()) {
        ui::error(db::invalidValueMessage(QStringLiteral("Data Inicial"), edDataInicial->text(), db::FieldType::Date));
        return;
    }
    periodo.fim = os::parseDate(edDataFinal->text());
    if (!periodo.fim.isValid()) {
        ui::error(db::invalidValueMessage(QStringLiteral("Data Final"), edDataFinal->text(), db::FieldType::Date));
        return;
    }
    const std::optional<QList<int>> historicos = core::parseIntegerList(edHistoricosNotas->text());
    if (!historicos) {
        ui::error(QStringLiteral("Historicos - Notas: \"%1\" não é uma lista de números separados por vírgula.")
                      .arg(edHistoricosNotas->text()));
        return;
    }
    periodo.historicosNotas = *historicos;
    // The period takes the current branch from the context, while the customer's own branch read
    // from the row is used only for mostraCliente.
    periodo.filial = core::contexto().FilialAtual;
    periodo.codClifor = qrClientes->fieldByName(QStringLiteral("COD_CLIFOR")).asInteger();
    const int filialCliente = qrClientes->fieldByName(QStringLiteral("FILIAL")).asInteger();

    // The callback resets the bar's maximum on each call, so the bar follows whatever total
    // ConsultaCredito reports; the bar is set back to 0 once the query ends.
    const InformacoesCredito info = ConsultaCredito(periodo, [this](int feitas, int total) {
        ProgressBar1->setMaximum(total);
        ProgressBar1->setValue(feitas);
    });
    ProgressBar1->setValue(0);
    // Clears the page first so nothing from a previous customer remains in a field the new one
    // leaves unfilled, such as the first purchase or all of them when the customer is not found.
    limpaInformacoes();
    mostraCliente(filialCliente, periodo.codClifor);
    mostraCredito(info, periodo.codClifor);
    PageControl1->setCurrentWidget(TabInformacoes);
}

void TfoInfCadastrais::limpaInformacoes()
{
    for (QLineEdit* e : TabInformacoes->findChildren<QLineEdit*>()) e->clear();
    lbSaldoLimite->clear();
    lbPagamentosAtraso->clear();
}

void TfoInfCadastrais::mostraCliente(int filial, int codigo)
{
    // Outer joins keep the customer even without a bank, a rating or a payment term; those fields
    // then come back empty.
    db::Query c(db::aliases::kBrixel,
                QStringLiteral("SELECT C.NOME, C.FANTASIA, C.DATA_CAD, C.CGC, C.TELEFONE1, C.E_Mail, C.OBSERVACAO,"
                               "       C.Observa2, C.DATA_ULTC, C.VALOR_ULTC, C.LIMITCRED, C.Cod_Conc, C.Vct_Codigo,"
                               "       B.NOME AS NomeBanco, K.DESC_CONC, V.Descricao AS CondPgto, V.VCT_VENC1, V.VCT_VENC2,"
                               "       V.VCT_VENC3, V.VCT_VENC4, V.VCT_VENC5, V.VCT_VENC6, V.VCT_VENC7, V.VCT_VENC8,"
                               "       V.VCT_VENC9, V.VCT_VENC10"
                               "  FROM Clifor C"
                               "  LEFT OUTER JOIN Banco B ON (B.FILIAL = C.Filial AND B.Cod_Banco = C.Cod_Banco)"
                               "  LEFT OUTER JOIN Conceito K ON (K.Cod_Conc = C.Cod_Conc)"
                               "  LEFT OUTER JOIN Vencto V ON (V.Filial = C.Filial AND V.Vct_Codigo = C.Vct_Codigo)"
                               " WHERE C.Filial = ? AND C.Cod_Clifor = ?"));
    c.addBindValue(filial);
    c.addBindValue(codigo);
    c.open();
    // A customer no longer found leaves the page as cleared.
    if (c.isEmpty()) return;
    const auto texto = [&c](const char* campo) { return c.fieldByName(QLatin1String(campo)).asString(); };
    edNome->setText(texto("NOME"));
    edFantasia->setText(texto("FANTASIA"));
    edClienteDesde->setText(os::formatDate(c.value(QStringLiteral("DATA_CAD")).toDate()));
    edCnpjCpf->setText(texto("CGC"));
    edFone->setText(texto("TELEFONE1"));
    edEmail->setText(texto("E_Mail"));
    edObservacao1->setText(texto("OBSERVACAO"));
    edObservacao2->setText(texto("Observa2"));
    edDataUltimaCompra->setText(os::formatDate(c.value(QStringLiteral("DATA_ULTC")).toDate()));
    edValorUltimaCompra->setText(valorCredito(Currency::fromDouble(c.value(QStringLiteral("VALOR_ULTC")).toDouble())));
    edCondPgto->setText(texto("CondPgto"));
    // The term's days are shown only when a term was joined; days 30, 60 and 90 followed by zeros
    // give "30/60/90/0/0/0/0/0/0/0".
    if (!texto("CondPgto").isEmpty()) {
        QVariantList dias;
        for (int i = 1; i <= 10; ++i) dias << c.value(QStringLiteral("VCT_VENC%1").arg(i));
        edPrazo->setText(DiasDoPrazo(dias));
    }
    edCobranca->setText(texto("NomeBanco"));
    edCodConceito->setText(texto("Cod_Conc"));
    edConceito->setText(texto("DESC_CONC"));

    // What is left of the limit; no figures at all when the open amount cannot be read.
    const Currency limite = Currency::fromDouble(c.value(QStringLiteral("LIMITCRED")).toDouble());
    const std::optional<Currency> aberto = data::ValorAbertoCliente(codigo, 0);
    if (!aberto) return;
    edLimiteCredito->setText(valorCredito(limite));
    // With a limit of 5000 and 1200 open this shows 3800 in blue; with 6000 open it shows -1000 in
    // red; an open amount equal to the limit stays blue.
    lbSaldoLimite->setText(valorCredito(limite - *aberto));
    QPalette cor = lbSaldoLimite->palette();
    cor.setColor(QPalette::WindowText, *aberto > limite ? Qt::red : Qt::blue);
    lbSaldoLimite->setPalette(cor);
}

void TfoInfCadastrais::mostraCredito(const InformacoesCredito& info, int codigo)
{
    Q_UNUSED(codigo);
    edPagamento->setText(info.pagamento());
    lbPagamentosAtraso->addItems(info.linhasAtraso());
    edNotasFiscais->setText(QString::number(info.notasFiscais));
    edTitAberto->setText(QString::number(info.titulosAbertos));
    edTitAntecipados->setText(QString::number(info.antecipados));
    edTitEmDia->setText(QString::number(info.emDia));
    // The first purchase is written only when ConsultaCredito found a valid date; the other
    // date/value pairs are written as returned.
    if (info.primeiraCompra.isValid()) {
        edDataPrimeiraCompra->setText(os::formatDate(info.primeiraCompra));
        edValorPrimeiraCompra->setText(valorCredito(info.valorPrimeiraCompra));
    }
    edDataMaiorFatura->setText(os::formatDate(info.dataMaiorFatura));
    edValorMaiorFatura->setText(valorCredito(info.maiorFatura));
    edDataUltimoPgto->setText(os::formatDate(info.ultimoPagamento));
    edValorUltimoPgto->setText(valorCredito(info.valorUltimoPagamento));
}

void TfoInfCadastrais::btVoltarClick()
{
    PageControl1->setCurrentWidget(TabClientes);
    DBGrid1->setFocus();
}

void TfoInfCadastrais::btFecharClick()
{
    // Ends a modal run through accept; a modeless window is closed instead.
    if (isModal())
        accept();
    else
        close();
}

void TfoInfCadastrais::btAjudaClick()
{
    AbrePaginaAjuda(kCaminhoAjudaInfCadastrais);
}

int TfoInfCadastrais::ExecutaConsultando()
{
    // Called before the dialog is shown, so the list is open and the row for the search box is
    // selected before the query; mostrado_ then keeps showEvent from repeating it.
    FormShow();
    RegisterForm::runGuarded([this] { btConsultarClick(); });
    // Returns the result of the modal run.
    return ui::execModal(*this);
}

void TfoInfCadastrais::done(int resultado)
{
    // done is the path every close takes, so the grid layout is saved and the list query closed
    // however the dialog ends.
    foundation::SalvaLayoutGrid(true, DBGrid1);
    qrClientes->close();
    QDialog::done(resultado);
}

void AbreInfCadastrais(int codigo)
{
    core::contexto().SistemaClifor = QStringLiteral("0");
    // Reuses the open window when there is one; a new one has no parent and is a top-level window.
    if (!foInfCadastrais) foInfCadastrais = new TfoInfCadastrais;
    // On a window already shown this moves the grid at once through textChanged; on a new one
    // FormShow applies it after opening the list.
    foInfCadastrais->edPesq->setText(QString::number(codigo));
    MostraNaFrente(foInfCadastrais);
}

void AbrePaginaAjuda(const QString& caminho)
{
    const QString site = os::IniFile(os::Paths::programFile(QStringLiteral("ConfigBrixel.ini")))
                             .readString(QStringLiteral("Ajuda"), QStringLiteral("Site"));
    // The Site key of section Ajuda in ConfigBrixel.ini is required; when it is empty a message is
    // shown and nothing opens.
    if (site.isEmpty()) {
        ui::message(kSemSiteAjuda);
        return;
    }
    // The site and the page path are joined by plain concatenation.
    ui::openOutside(site + caminho);
}

}  // namespace plexon::customers
