/*
 * Lists service documents and edits one document at a time across an opening page and a closing
 * page. BtnFiltrarClick turns the list page's filters into SQL through MontaListaFirma and reopens
 * qrOrc. Incluir, Alterar and Consultar first place tbOrca on the document, through
 * incluiCabecalho or posicionaNaLista, and then call mostraDocumento, which loads the controls
 * bound to tbOrca fields through fields(). The combo boxes are filled by consultas_, and
 * customers, equipment and addresses use the document's branch. Saving runs the header checks in
 * gravaCabecalho, posts, and returns to the list on the saved key. The free functions at the end
 * open the editor modally, optionally filtered on one document.
 */
#include "quotes/CadOrcamentosFervolinhoseCia.h"

#include "core/Contexto.h"
#include "core/DatasetHelpers.h"
#include "customers/CadastroCliFor.h"
#include "foundation/AutorizaSenha.h"
#include "foundation/FormControls.h"
#include "foundation/SelecaoMultipla.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/os/Clock.h"
#include "platform/ui/DatasetModel.h"
#include "platform/ui/DateBox.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FormBlocks.h"
#include "platform/ui/LeaveCheck.h"
#include "quotes/DocumentCodes.h"
#include "quotes/DocumentNumbering.h"
#include "quotes/DocumentRemoval.h"
#include "quotes/FirmDocumentList.h"
#include "quotes/FirmHeaderChecks.h"
#include "quotes/FirmItemsPage.h"
#include "quotes/FirmWorkOrder.h"
#include "quotes/HeaderDefaults.h"
#include "quotes/QuoteDatasets.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

using namespace plexon::core;

namespace plexon::quotes {

using foundation::edit;
using foundation::memo;

namespace {

// Inclusive range, so CbxAnoFabric offers 51 years after its blank entry.
constexpr int kPrimeiroAnoFabric = 1981;
constexpr int kUltimoAnoFabric = 2031;
// Item data roles on CbxCliente that hold the extra columns of kSqlClientesFervolinhos.
// clienteEscolhido reads the phones and recusaSemCpfCnpj reads the CGC.
constexpr int kPapelFone1 = Qt::UserRole + 1;
constexpr int kPapelFone2 = Qt::UserRole + 2;
constexpr int kPapelCgc = Qt::UserRole + 3;

// Lookups: the first column is the stored code, the others the text shown.
const QString kSqlClientesFervolinhos =
    QStringLiteral("SELECT Cod_Clifor, NOME, TELEFONE1, TELEFONE2, CGC FROM Clifor WHERE Filial = ? ORDER BY NOME");
// The only lookup here with no branch parameter.
const QString kSqlEquipeFervolinhos = QStringLiteral("SELECT Codigo, Nome, Qualificacao FROM Resptec ORDER BY Codigo");
// Takes two parameters, the branch and the customer code, which preencheEnderecos supplies.
const QString kSqlEnderecos = QStringLiteral(
    "SELECT Codigo, Endereco, Numero, Bairro, Cidade FROM Endereco WHERE Filial = ? AND Cod_Clifor = ? ORDER BY "
    "Codigo");
const QString kSqlEquipamentosFervolinhos =
    QStringLiteral("SELECT Codigo, Descricao FROM Compress WHERE Filial = ? ORDER BY Descricao");
const QString kSqlMarcas = QStringLiteral("SELECT Codigo, Descricao FROM Marcas ORDER BY Descricao");

// An invalid variant, such as the data of a combo with nothing chosen, becomes 0, so codClifor is
// 0 when no customer is chosen.
int inteiro(const QVariant& v)
{
    return v.isValid() ? v.toInt() : 0;
}

QComboBox* lista(const QString& nome, const QStringList& itens)
{
    auto* c = new QComboBox;
    c->setObjectName(nome);
    c->addItems(itens);
    return c;
}

// The multi-record selection over the current branch's customers, one choice, into `destino`.
void escolheCliente(QLineEdit* destino)
{
    // The branch comes from FilialAtual and is formatted into the WHERE text, so the choice lists
    // the current branch's customers even when the document belongs to another branch.
    foundation::SelecaoMultipla(
        db::aliases::kBrixel, QStringLiteral("SELECT Cod_Clifor AS Codigo, Nome AS Descricao FROM Clifor"),
        QStringLiteral(" WHERE Filial = %1").arg(contexto().FilialAtual), QString(), QStringLiteral("Cod_Clifor"),
        QStringLiteral("Nome"), QStringLiteral("Codigo"), QString(), destino, 1);
}

}  // namespace

// The datasets are created first because the pages built next bind their controls to tbOrca. F3
// cancels only while the opening page is visible.
TFoCadOrcamentosFervolinhoseCia::TFoCadOrcamentosFervolinhoseCia(QWidget* parent) : RegisterForm(parent)
{
    setObjectName(QStringLiteral("FoCadOrcamentosFervolinhoseCia"));
    setWindowTitle(QStringLiteral("Fervolinhos e Cia :"));
    setAttribute(Qt::WA_DeleteOnClose);
    resize(980, 680);
    criaDatasetsOrcamento(this, qrOrc, tbOrca, tbOrca2, tbOrcai);
    criaLista();
    criaAbertura();
    criaEncerramento();
    auto* f3 = new QShortcut(QKeySequence(Qt::Key_F3), this);
    connect(f3, &QShortcut::activated, this, [this] {
        if (isPageVisible(TsAbertura)) runGuarded([this] { BtnCancelarClick(); });
    });
    showList();
}

TFoCadOrcamentosFervolinhoseCia::~TFoCadOrcamentosFervolinhoseCia()
{
    // The global pointer is cleared only while it still points at this instance, so an editor
    // created later keeps its entry.
    if (FoCadOrcamentosFervolinhoseCia == this) FoCadOrcamentosFervolinhoseCia = nullptr;
}

// Builds the grid over qrOrc together with the filter row and the action buttons.
void TFoCadOrcamentosFervolinhoseCia::criaLista()
{
    QWidget* pagina = listPage();
    PageControl1->setTabText(0, QStringLiteral("Consulta"));
    DBGrid1 = new QTableView;
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    modelo_ = new ui::DatasetModel(qrOrc,
                                   {{QStringLiteral("Tipo"), 40, QStringLiteral("Tipo")},
                                    {QStringLiteral("Codigo"), 70, QStringLiteral("Número")},
                                    {QStringLiteral("Cod_Clifor"), 70, QStringLiteral("Cliente")},
                                    {QStringLiteral("NOME"), 260, QStringLiteral("Nome do Cliente")},
                                    {QStringLiteral("DataEntrada"), 85, QStringLiteral("Data Entrada")},
                                    {QStringLiteral("HoraEntrada"), 60, QStringLiteral("Hora Entrada")},
                                    {QStringLiteral("Situacao"), 60, QStringLiteral("Situação")},
                                    {QStringLiteral("DataPrevSai"), 85, QStringLiteral("Data Serviço")},
                                    {QStringLiteral("HoraPrevSai"), 60, QStringLiteral("Hora Serviço")}},
                                   this);
    ui::bindTableView(DBGrid1, modelo_);

    EftClifor = edit(QStringLiteral("EftClifor"));
    // eventFilter sends a double-click here to the customer choice.
    EftClifor->installEventFilter(this);
    CbxTipo = lista(QStringLiteral("CbxTipo"),
                    {QStringLiteral("Conserto"), QStringLiteral("Instalação"), QStringLiteral("Todos")});
    // With index -1 currentText() is empty, and that empty text is what BtnFiltrarClick passes to
    // MontaListaFirma until the user picks an entry.
    CbxTipo->setCurrentIndex(-1);
    CbxSituacao = lista(QStringLiteral("CbxSituacao"),
                        {QStringLiteral("Todas"), QStringLiteral("Encerradas"), QStringLiteral("Abertas")});
    CbxSituacao->setCurrentIndex(-1);
    EFtNumOs = edit(QStringLiteral("EFtNumOs"));
    CbxOrdenar = lista(QStringLiteral("CbxOrdenar"),
                       {QStringLiteral("Codigo"), QStringLiteral("Cod Cliente"), QStringLiteral("Nome Cliente"),
                        QStringLiteral("Data Prevista"), QStringLiteral("Data Entrada")});
    auto* filtros = new QHBoxLayout;
    const QList<QPair<QString, QWidget*>> rotulados{{QStringLiteral("Cliente"), EftClifor},
                                                    {QStringLiteral("Tipo"), CbxTipo},
                                                    {QStringLiteral("Situação"), CbxSituacao},
                                                    {QStringLiteral("Numero OS"), EFtNumOs},
                                                    {QStringLiteral("Ordenar por"), CbxOrdenar}};
    // Each filter gets its label placed just before it, from left to right.
    for (const auto& [texto, controle] : rotulados) {
        filtros->addWidget(ui::fieldLabel(pagina, {}, texto, controle));
        filtros->addWidget(controle);
    }

    BtnFiltrar = makeButton(pagina, QStringLiteral("BtnFiltrar"), QStringLiteral("Filtrar"), [this] { BtnFiltrarClick(); });
    BtnIncluir = makeButton(pagina, QStringLiteral("BtnIncluir"), QStringLiteral("Incluir"), [this] { BtnIncluirClick(); });
    BtnAlterar = makeButton(pagina, QStringLiteral("BtnAlterar"), QStringLiteral("Alterar"), [this] { BtnAlterarClick(); });
    BtnExcluir = makeButton(pagina, QStringLiteral("BtnExcluir"), QStringLiteral("Excluir"), [this] { BtnExcluirClick(); });
    BtnConsultar =
        makeButton(pagina, QStringLiteral("BtnConsultar"), QStringLiteral("Consultar"), [this] { BtnConsultarClick(); });
    btImprimir =
        makeButton(pagina, QStringLiteral("btImprimir"), QStringLiteral("Imprimir"), [this] { BtnImprimirClick(); });
    BtnFechar = makeButton(pagina, QStringLiteral("BtnFechar"), QStringLiteral("Fechar"), [this] { BtnFecharClick(); });
    filtros->addWidget(BtnFiltrar);
    auto* botoes = new QHBoxLayout;
    for (QPushButton* b : {BtnIncluir, BtnAlterar, BtnExcluir, BtnConsultar, btImprimir}) botoes->addWidget(b);
    botoes->addStretch(1);
    botoes->addWidget(BtnFechar);

    auto* layout = new QVBoxLayout(pagina);
    layout->addWidget(DBGrid1, 1);
    layout->addLayout(filtros);
    layout->addLayout(botoes);
}

// Only registers the combo with consultas_, together with its SQL and the extra columns stored
// under the given roles. The items are loaded later through consultas_.preenche.
QComboBox* TFoCadOrcamentosFervolinhoseCia::consulta(const QString& nome, const QString& sql,
                                                     const QList<LookupCombos::Coluna>& guardadas)
{
    auto* c = new QComboBox;
    c->setObjectName(nome);
    return consultas_.adiciona(c, sql, true, guardadas);
}

void TFoCadOrcamentosFervolinhoseCia::criaAbertura()
{
    TsAbertura = addPage(QStringLiteral("TsAbertura"), QStringLiteral("Abertura"));
    auto* grade = new QGridLayout;
    int linha = 0;
    // A label goes in column 2*coluna and its control spans 2*largura-1 columns after it. For
    // example, coluna 1 and largura 2 put the label in column 2 and the control in columns 3 to 5.
    const auto campo = [&](const QString& rotulo, QWidget* controle, int coluna = 0, int largura = 1) {
        grade->addWidget(ui::fieldLabel(TsAbertura, {}, rotulo, controle), linha, 2 * coluna);
        grade->addWidget(controle, linha, 2 * coluna + 1, 1, 2 * largura - 1);
        return controle;
    };
    const auto liga = [this](QWidget* controle, const char* nomeCampo) {
        fields().bind(controle, tbOrca, QLatin1String(nomeCampo));
        trackEditavel(controle);
        return controle;
    };

    // Bound, but not through liga: the number is read-only, takes no focus and does not follow the
    // editable state.
    EdNumero = edit(QStringLiteral("EdNumero"));
    EdNumero->setReadOnly(true);
    EdNumero->setFocusPolicy(Qt::NoFocus);
    fields().bind(EdNumero, tbOrca, QStringLiteral("Codigo"));
    campo(QStringLiteral("Número:"), EdNumero);
    LbTipo = new QLabel;
    LbTipo->setObjectName(QStringLiteral("LbTipo"));
    campo(QStringLiteral("Tipo :"), LbTipo, 1);
    ++linha;
    EdCodCliente = edit(QStringLiteral("EdCodCliente"));
    // Not bound to a field; it mirrors CbxCliente, which is the control bound to Cod_Clifor.
    EdCodCliente->installEventFilter(this);
    trackEditavel(EdCodCliente);
    campo(QStringLiteral("Código e Nome do Cliente :"), EdCodCliente);
    CbxCliente = consulta(QStringLiteral("CbxCliente"), kSqlClientesFervolinhos,
                          {{QStringLiteral("TELEFONE1"), kPapelFone1},
                           {QStringLiteral("TELEFONE2"), kPapelFone2},
                           {QStringLiteral("CGC"), kPapelCgc}});
    // Leaving a customer box checks the customer, unless the user is cancelling.
    for (QWidget* caixa : std::initializer_list<QWidget*>{EdCodCliente, CbxCliente})
        ui::checkOnLeave(caixa, [this, caixa] {
            // No check runs when nothing can be edited, when the page is hidden, or when focus
            // went to Cancelar, so a customer check never blocks cancelling. Otherwise the exit
            // handler's result is returned to checkOnLeave.
            if (!Editavel() || !isPageVisible(TsAbertura) || QApplication::focusWidget() == BtnCancelar) return true;
            bool aceito = true;
            runGuarded([&] { aceito = caixa == EdCodCliente ? EdCodClienteExit() : CbxClienteExit(); });
            return aceito;
        });
    liga(CbxCliente, "Cod_Clifor");
    grade->addWidget(CbxCliente, linha, 2, 1, 3);
    BtnNovoCliente =
        makeButton(TsAbertura, QStringLiteral("BtnNovoCliente"), QStringLiteral("+"), [this] { BtnNovoClienteClick(); });
    trackEditavel(BtnNovoCliente);
    grade->addWidget(BtnNovoCliente, linha, 5);
    ++linha;
    LbFone1 = new QLabel;
    LbFone1->setObjectName(QStringLiteral("LbFone1"));
    LbFone2 = new QLabel;
    LbFone2->setObjectName(QStringLiteral("LbFone2"));
    campo(QStringLiteral("Fone"), LbFone1);
    campo(QStringLiteral("Fone"), LbFone2, 1);
    // currentIndexChanged also fires on changes made in code, such as fields().load() or
    // EdCodClienteExit, so the code, phones and addresses follow every change. activated fires
    // only on a user's choice.
    connect(CbxCliente, &QComboBox::currentIndexChanged, this, [this] { clienteEscolhido(); });
    // A customer chosen by the user: the addresses of the last one do not apply.
    connect(CbxCliente, &QComboBox::activated, this, [this] { CbxEnderecoServico->setCurrentIndex(0); });
    ++linha;
    CbxRecepcao = consulta(QStringLiteral("CbxRecepcao"), kSqlEquipeFervolinhos);
    liga(campo(QStringLiteral("Recepção"), CbxRecepcao), "Orcamentista");
    EdDataEntrada = edit(QStringLiteral("EdDataEntrada"), 10);
    ui::makeDateBox(EdDataEntrada);
    liga(campo(QStringLiteral("Data Entrada "), EdDataEntrada, 1), "DataEntrada");
    EdSolicitante = edit(QStringLiteral("EdSolicitante"), 40);
    liga(campo(QStringLiteral("Solicitante"), EdSolicitante, 2), "NomeCondut");
    ++linha;
    EdPrazoEntrega = edit(QStringLiteral("EdPrazoEntrega"), 30);
    liga(campo(QStringLiteral("Prazo Entrega"), EdPrazoEntrega), "TipoSeg");
    EdCondPgto = edit(QStringLiteral("EdCondPgto"), 60);
    liga(campo(QStringLiteral("Cond.Pagto."), EdCondPgto, 1, 2), "CondPgto");
    ++linha;
    EdDataServico = edit(QStringLiteral("EdDataServico"), 10);
    ui::makeDateBox(EdDataServico);
    EdDataServico->installEventFilter(this);
    liga(campo(QStringLiteral("Previsão Serviço: Data"), EdDataServico), "DataPrevSai");
    EdHoraServico = edit(QStringLiteral("EdHoraServico"), 5);
    EdHoraServico->setPlaceholderText(QStringLiteral("hh:mm"));
    liga(campo(QStringLiteral("Hora"), EdHoraServico, 1), "HoraPrevSai");
    EdIluminacao = edit(QStringLiteral("EdIluminacao"), 40);
    liga(campo(QStringLiteral("Iluminação"), EdIluminacao, 2), "Iluminacao");
    ++linha;
    CkGarantia = new QCheckBox(QStringLiteral("O.S. Garantia"));
    CkGarantia->setObjectName(QStringLiteral("CkGarantia"));
    liga(CkGarantia, "Garantia");
    grade->addWidget(CkGarantia, linha, 1);
    CbxEnderecoServico = consulta(QStringLiteral("CbxEnderecoServico"), kSqlEnderecos);
    // The service address is stored in the Vistoriador field. gravaCabecalho stores 0 when it is
    // null.
    liga(campo(QStringLiteral("Endereço do Serviço"), CbxEnderecoServico, 1, 2), "Vistoriador");
    ++linha;

    auto* equipamento = new QGroupBox(QStringLiteral("Equipamento"));
    equipamento->setObjectName(QStringLiteral("GbEquipamento"));
    auto* gradeEquip = new QGridLayout(equipamento);
    const auto campoEquip = [&](int r, int coluna, const QString& rotulo, QWidget* controle, const char* nomeCampo) {
        gradeEquip->addWidget(ui::fieldLabel(equipamento, {}, rotulo, controle), r, 2 * coluna);
        gradeEquip->addWidget(controle, r, 2 * coluna + 1);
        liga(controle, nomeCampo);
    };
    CbxEquipamento = consulta(QStringLiteral("CbxEquipamento"), kSqlEquipamentosFervolinhos);
    CbxMarca = consulta(QStringLiteral("CbxMarca"), kSqlMarcas);
    EdModelo = edit(QStringLiteral("EdModelo"), 20);
    EdSerie = edit(QStringLiteral("EdSerie"), 15);
    CbxAnoFabric = new QComboBox;
    CbxAnoFabric->setObjectName(QStringLiteral("CbxAnoFabric"));
    // The blank first entry, with invalid data, leaves the year unset.
    CbxAnoFabric->addItem(QString(), QVariant());
    for (int ano = kPrimeiroAnoFabric; ano <= kUltimoAnoFabric; ++ano)
        CbxAnoFabric->addItem(QString::number(ano), QString::number(ano));
    EdTempoInstalacao = edit(QStringLiteral("EdTempoInstalacao"), 20);
    campoEquip(0, 0, QStringLiteral("Equipamento"), CbxEquipamento, "Cod_Equipto");
    campoEquip(0, 1, QStringLiteral("Marca"), CbxMarca, "Cod_MarcaEquip");
    campoEquip(0, 2, QStringLiteral("Modelo"), EdModelo, "ModeloEquip");
    campoEquip(1, 0, QStringLiteral("Nº Série"), EdSerie, "Serie_Equipto");
    campoEquip(1, 1, QStringLiteral("Ano Fabric"), CbxAnoFabric, "AnoFabricEquip");
    campoEquip(1, 2, QStringLiteral("Tempo de Instalação"), EdTempoInstalacao, "TempoInstalacaoEquip");
    grade->addWidget(equipamento, linha, 0, 1, 6);
    ++linha;
    MmMaterial = memo(QStringLiteral("MmMaterial"));
    liga(campo(QStringLiteral("Material / Ferramentas Necessárias :"), MmMaterial, 0, 3), "Observacao");
    ++linha;
    MmServSolic = memo(QStringLiteral("MmServSolic"));
    liga(campo(QStringLiteral("Serviços a serem executados"), MmServSolic, 0, 3), "ServSolic");
    ++linha;
    MmObservacoes = memo(QStringLiteral("MmObservacoes"));
    liga(campo(QStringLiteral("Observações"), MmObservacoes, 0, 3), "Observacoes");
    // Only the control columns 1, 3 and 5 stretch; the label columns keep their width.
    for (int c = 0; c < 3; ++c) grade->setColumnStretch(2 * c + 1, 1);

    BtnGravar = makeButton(TsAbertura, QStringLiteral("BtnGravar"), QStringLiteral("Gravar"), [this] { BtnGravarClick(); });
    BtnCancelar = makeButton(TsAbertura, QStringLiteral("BtnCancelar"), QStringLiteral("F3 - Cancelar"),
                        [this] { BtnCancelarClick(); });
    cancelsRecord(BtnCancelar);
    trackEditavel(BtnGravar);
    auto* layout = new QVBoxLayout(TsAbertura);
    layout->addLayout(grade, 1);
    layout->addLayout(ui::buttonRow({BtnGravar, BtnCancelar}));
    // Leaving "Cond.Pagto." goes to the service date, the service time to "Iluminação" and
    // "Iluminação" to the equipment.
    setTabOrder(EdCondPgto, EdDataServico);
    setTabOrder(EdDataServico, EdHoraServico);
    setTabOrder(EdHoraServico, EdIluminacao);
    setTabOrder(EdIluminacao, CbxEquipamento);
}

// Builds the closing page: the executed services, the dates, the "Encerrar OS" button and the
// items area.
void TFoCadOrcamentosFervolinhoseCia::criaEncerramento()
{
    TsEncerramento = addPage(QStringLiteral("TsEncerramento"), QStringLiteral("Encerramento"));
    const auto liga = [this](QWidget* controle, const char* nomeCampo) {
        fields().bind(controle, tbOrca, QLatin1String(nomeCampo));
        trackEditavel(controle);
        return controle;
    };
    MmServExec = memo(QStringLiteral("MmServExec"));
    liga(MmServExec, "ServExec");
    EdDataFimOS = edit(QStringLiteral("EdDataFimOS"), 10);
    liga(EdDataFimOS, "DataFimOS");
    BtnEncerrar = makeButton(TsEncerramento, QStringLiteral("BtnEncerrar"), QStringLiteral("Encerrar OS"),
                        [this] { BtnEncerrarClick(); });
    trackEditavel(BtnEncerrar);
    EdDataEntrOS = edit(QStringLiteral("EdDataEntrOS"), 10);
    liga(EdDataEntrOS, "DataEntrOS");
    EdHoraEntrOS = edit(QStringLiteral("EdHoraEntrOS"), 5);
    liga(EdHoraEntrOS, "HoraEntrOS");
    EdDataPagamento = edit(QStringLiteral("EdDataPagamento"), 10);
    liga(EdDataPagamento, "DataOrca");
    // "Observ." is the payment condition of the header page again.
    EdObserv = edit(QStringLiteral("EdObserv"), 60);
    trackEditavel(EdObserv);
    // textEdited fires only on user typing, so these two connections do not echo each other.
    // EdObserv is not bound, and mostraDocumento copies the condition into it on each load.
    connect(EdObserv, &QLineEdit::textEdited, EdCondPgto, &QLineEdit::setText);
    connect(EdCondPgto, &QLineEdit::textEdited, EdObserv, &QLineEdit::setText);

    auto* grade = new QGridLayout;
    const auto campo = [&](int r, int coluna, const QString& rotulo, QWidget* controle) {
        grade->addWidget(ui::fieldLabel(TsEncerramento, {}, rotulo, controle), r, 2 * coluna);
        grade->addWidget(controle, r, 2 * coluna + 1);
    };
    grade->addWidget(ui::fieldLabel(TsEncerramento, {}, QStringLiteral("Serviços Executados"), MmServExec), 0, 0);
    grade->addWidget(MmServExec, 0, 1, 1, 5);
    campo(1, 0, QStringLiteral("Data Encerramento"), EdDataFimOS);
    grade->addWidget(BtnEncerrar, 1, 2);
    campo(2, 0, QStringLiteral("Data e Hora Entrada"), EdDataEntrOS);
    grade->addWidget(EdHoraEntrOS, 2, 2);
    campo(2, 2, QStringLiteral("Data Pagamento"), EdDataPagamento);
    campo(3, 0, QStringLiteral("Observ."), EdObserv);
    auto* areaItens = new QWidget;
    areaItens->setObjectName(QStringLiteral("PnItens"));
    // The items page works on tbOrca and tbOrcai, the header and its items.
    Itens = new FirmItemsPage(areaItens, *tbOrca, *tbOrcai);
    // An item being entered belongs to the document: its save waits for the item's own
    // "Gravar" or "Cancelar".
    addDetailEdit({QStringLiteral("Itens"), Itens->EdQuantidade, [this] { return Itens->itemAberto(); },
                   [this] { Itens->cancelaItemAberto(); }, {Itens->TsCadastraItens}});
    auto* layout = new QVBoxLayout(TsEncerramento);
    layout->addLayout(grade);
    layout->addWidget(areaItens, 1);
}

void TFoCadOrcamentosFervolinhoseCia::FormShow()
{
    abreTabelasOrcamento(tbOrca, tbOrca2, tbOrcai);
    // The customers and their addresses follow the document's branch (preencheDoDocumento).
    for (QComboBox* c : {CbxRecepcao, CbxEquipamento, CbxMarca}) consultas_.preenche(c);
    showList();
    BtnFiltrarClick();
}

void TFoCadOrcamentosFervolinhoseCia::BtnFiltrarClick()
{
    // MontaListaFirma turns the five filter texts into SQL and values. When it reports an error, a
    // warning is shown and qrOrc is left as it was.
    const ConsultaListaFirma c = MontaListaFirma({EFtNumOs->text(), EftClifor->text(), CbxTipo->currentText(),
                                                  CbxSituacao->currentText(), CbxOrdenar->currentText()});
    if (!c.erro.isEmpty()) {
        ui::warning(c.erro);
        return;
    }
    reabreLista(*qrOrc, c.sql, c.valores);
}

void TFoCadOrcamentosFervolinhoseCia::EftCliforDblClick()
{
    escolheCliente(EftClifor);
}

// An empty type means the list has no current row. If the key is no longer found, the list is
// filtered again and false is returned.
bool TFoCadOrcamentosFervolinhoseCia::posicionaNaLista()
{
    const DocumentKey chave = chaveDaLista(*qrOrc);
    if (chave.tipo.isEmpty()) return false;
    abreTabelasOrcamento(tbOrca, tbOrca2, tbOrcai);
    tbOrca->refresh();
    if (tbOrca->findKey({chave.filial, chave.tipo, chave.codigo})) return true;
    // Removed meanwhile by another workstation.
    ui::message(QStringLiteral("Registro não encontrado."));
    BtnFiltrarClick();
    return false;
}

void TFoCadOrcamentosFervolinhoseCia::BtnIncluirClick()
{
    // The dialog always returns a type, so inclusion always goes ahead with Conserto or
    // Instalação.
    const QString tipo = EscolheTipoOSFirma();
    abreTabelasOrcamento(tbOrca, tbOrca2, tbOrcai);
    setEditavel(true);
    ModoDocumento = foundation::kIncludeMode;
    // The flag starts false for each document, and EdDataServicoExit sets it.
    DataServicoAlterada = false;
    const auto preenche = [this] {
        preencheCabecalhoNovo(*tbOrca);
        preencheSeguroPadrao(*tbOrca);
    };
    int numero = 0;
    // Numbering is per branch, and preenche fills the defaults of the new header. When
    // incluiCabecalho fails, the pages are not shown, although the mode and editable state have
    // already been set.
    if (!incluiCabecalho(*this, *tbOrca, contexto().FilialAtual, tipo, 0, preenche, numero,
                         NumeracaoDocumento::PorFilial))
        return;
    mostraDocumento(CbxCliente);
}

void TFoCadOrcamentosFervolinhoseCia::BtnAlterarClick()
{
    if (!posicionaNaLista()) return;
    // A type that has a closing step and already has DataFimOS set needs the
    // kSenhaAlteraOsEncerrada password before it can be changed.
    if (TipoComEncerramento(tbOrca->value(QStringLiteral("Tipo")).toString()) &&
        !tbOrca->fieldByName(QStringLiteral("DataFimOS")).isNull() && !foundation::AutorizaSenha(kSenhaAlteraOsEncerrada))
        return;
    // If the record cannot be taken for editing, the editor stays on the list.
    if (!EditaRegistro(*tbOrca)) return;
    ModoDocumento = foundation::kAlterMode;
    DataServicoAlterada = false;
    setEditavel(true);
    mostraDocumento(EdCodCliente);
}

void TFoCadOrcamentosFervolinhoseCia::BtnConsultarClick()
{
    if (!posicionaNaLista()) return;
    // Read-only viewing: focus goes to Cancelar, and BtnCancelarClick returns straight to the list
    // in this mode.
    ModoDocumento = kModoConsultaFirma;
    setEditavel(false);
    mostraDocumento(BtnCancelar);
}

void TFoCadOrcamentosFervolinhoseCia::BtnExcluirClick()
{
    // Checks that a row exists before asking, then positions again after the confirmation, since
    // the row may have gone in the meantime.
    if (chaveDaLista(*qrOrc).tipo.isEmpty()) return;
    if (!ui::confirm(QStringLiteral("Confirma exclusão do registro ?"))) return;
    if (!posicionaNaLista()) return;
    // The key is taken from the header found in tbOrca, not from the list row.
    const DocumentKey chave = chaveDoCabecalho(*tbOrca);
    // A closed document whose situation is kSituacaoBaixada cannot be deleted.
    if (TipoComEncerramento(chave.tipo) && !tbOrca->fieldByName(QStringLiteral("DataFimOS")).isNull() &&
        tbOrca->value(QStringLiteral("Situacao")).toString() == kSituacaoBaixada) {
        ui::message(QStringLiteral("Ordem de serviço já foi baixada"));
        return;
    }
    if (!foundation::AutorizaSenha(kSenhaExclusao)) return;
    // Items, reservations of a service order's parts and the header go together; this editor
    // leaves the receivables alone.
    DocumentRemoval remocao(tbOrca->database(), {});
    // Deleting is attempted again each time a lock blocks it.
    RepeteEnquantoBloqueado([&] { remocao.excluiDocumento(chave); });
    BtnFiltrarClick();
    DBGrid1->setFocus();
}

void TFoCadOrcamentosFervolinhoseCia::BtnImprimirClick()
{
    const DocumentKey chave = chaveDaLista(*qrOrc);
    if (chave.tipo.isEmpty()) return;
    ImprimeOrdemServicoFirma(chave);
}

void TFoCadOrcamentosFervolinhoseCia::BtnFecharClick()
{
    close();
}

void TFoCadOrcamentosFervolinhoseCia::preencheDoDocumento()
{
    // The lookups of the document's own branch, which may not be the current one.
    const int filial = tbOrca->value(QStringLiteral("Filial")).toInt();
    consultas_.preenche(CbxCliente, {filial});
    consultas_.preenche(CbxEquipamento, {filial});  // equipment is registered per branch
    preencheEnderecos();
}

// Uses the document's branch while tbOrca is open, otherwise the current branch. The customer code
// is 0 when none is chosen.
void TFoCadOrcamentosFervolinhoseCia::preencheEnderecos()
{
    const int filial = tbOrca->active() ? tbOrca->value(QStringLiteral("Filial")).toInt() : contexto().FilialAtual;
    consultas_.preenche(CbxEnderecoServico, {filial, inteiro(CbxCliente->currentData())});
}

void TFoCadOrcamentosFervolinhoseCia::mostraDocumento(QWidget* foco)
{
    // The lookups are filled before fields().load() sets the bound controls.
    preencheDoDocumento();
    showPages({TsAbertura, TsEncerramento}, TsAbertura);
    fields().load();
    fields().setReadOnly(!Editavel());
    // EdObserv is not bound, so it is filled from the condition here.
    EdObserv->setText(EdCondPgto->text());
    LbTipo->setText(NomeTipoOSFirma(tbOrca->value(QStringLiteral("Tipo")).toString()));
    // Items are refreshed for the header now current, and FirmItemsPage is told whether editing is
    // allowed.
    tbOrcai->refresh();
    Itens->mostraConsulta(Editavel());
    foco->setFocus();
}

void TFoCadOrcamentosFervolinhoseCia::clienteEscolhido()
{
    const QVariant codigo = CbxCliente->currentData();
    // With no customer chosen, the code field is emptied.
    EdCodCliente->setText(codigo.isValid() ? codigo.toString() : QString());
    LbFone1->setText(CbxCliente->currentData(kPapelFone1).toString());
    LbFone2->setText(CbxCliente->currentData(kPapelFone2).toString());
    preencheEnderecos();
}

// Accepts when no customer is chosen or the chosen one has a CPF/CNPJ. A CGC that is only spaces
// counts as empty: the combo is then reset to index 0, focus returns to the field being left, and
// false is returned.
bool TFoCadOrcamentosFervolinhoseCia::recusaSemCpfCnpj(QWidget* deixado)
{
    if (!CbxCliente->currentData().isValid() || !CbxCliente->currentData(kPapelCgc).toString().trimmed().isEmpty())
        return true;
    ui::message(QStringLiteral("Cliente sem CPF/CNPJ"));
    CbxCliente->setCurrentIndex(0);
    deixado->setFocus();
    return false;
}

bool TFoCadOrcamentosFervolinhoseCia::EdCodClienteExit()
{
    const QString texto = EdCodCliente->text().trimmed();
    // An empty code is accepted without a check.
    if (texto.isEmpty()) return true;
    const int i = CbxCliente->findData(texto.toInt());
    if (i < 0) {
        ui::message(QStringLiteral("Cliente não encontrado!"));
        CbxCliente->setCurrentIndex(0);
        EdCodCliente->clear();
        EdCodCliente->setFocus();
        return false;
    }
    // The address is reset only when the customer actually changes, so leaving the field with the
    // same code keeps it.
    if (i != CbxCliente->currentIndex()) {
        CbxCliente->setCurrentIndex(i);
        CbxEnderecoServico->setCurrentIndex(0);
    }
    return recusaSemCpfCnpj(EdCodCliente);
}

bool TFoCadOrcamentosFervolinhoseCia::CbxClienteExit()
{
    return recusaSemCpfCnpj(CbxCliente);
}

void TFoCadOrcamentosFervolinhoseCia::EdCodClienteDblClick()
{
    if (!Editavel()) return;
    // A temporary edit receives the choice. Text that does not parse or is not positive means the
    // selection was closed without a choice.
    QLineEdit escolhido;
    escolheCliente(&escolhido);
    bool ok = false;
    const int codigo = escolhido.text().trimmed().toInt(&ok);
    if (!ok || codigo <= 0) return;  // closed without a choice
    EdCodCliente->setText(QString::number(codigo));
    CbxRecepcao->setFocus();
    // EdCodClienteExit runs directly when the field no longer has focus, and its result is not
    // used.
    if (!EdCodCliente->hasFocus()) EdCodClienteExit();
}

void TFoCadOrcamentosFervolinhoseCia::BtnNovoClienteClick()
{
    customers::AbreCadastroCliForModal();
    // After the customer register closes, the customers of the document's branch are loaded again
    // so a new customer can be chosen.
    consultas_.preenche(CbxCliente, {tbOrca->value(QStringLiteral("Filial")).toInt()});
}

void TFoCadOrcamentosFervolinhoseCia::EdDataServicoEnter()
{
    // Remembers the text on focus-in so that EdDataServicoExit can detect a change.
    textoDataServico_ = EdDataServico->text();
}

void TFoCadOrcamentosFervolinhoseCia::EdDataServicoExit()
{
    // The flag is set only by a real change and is cleared only on include or alter, so it stays
    // true for the rest of the document.
    if (EdDataServico->text() != textoDataServico_) DataServicoAlterada = true;
}

bool TFoCadOrcamentosFervolinhoseCia::gravaCabecalho()
{
    // Refuses when nothing is being edited, or while a detail edit such as an item is still open.
    if (tbOrca->state() == db::DatasetState::Browse) return false;
    if (!detailEditsClosed()) return false;
    CabecalhoFirma c;
    c.incluindo = ModoDocumento == foundation::kIncludeMode;
    c.codClifor = inteiro(CbxCliente->currentData());
    c.dataEntrada = EdDataEntrada->text();
    c.dataServicoAlterada = DataServicoAlterada;
    c.dataServico = EdDataServico->text();
    c.horaServico = EdHoraServico->text();
    c.iluminacao = EdIluminacao->text();
    c.equipamento = inteiro(CbxEquipamento->currentData());
    c.marca = inteiro(CbxMarca->currentData());
    c.modelo = EdModelo->text();
    c.serie = EdSerie->text();
    c.ano = CbxAnoFabric->currentText();
    c.tempoInstalacao = EdTempoInstalacao->text();
    c.ferramentas = MmMaterial->toPlainText();
    // The checks receive today's date. Any errors are shown together, and nothing is stored or
    // posted.
    const QStringList erros = ErrosCabecalhoFirma(c, os::Clock::today());
    if (!erros.isEmpty()) {
        ui::message(MensagemErrosOS(erros));
        return false;
    }
    // Controls are written into tbOrca only after the checks pass.
    fields().store();
    if (tbOrca->fieldByName(QStringLiteral("Vistoriador")).isNull())
        tbOrca->setValue(QStringLiteral("Vistoriador"), 0);  // the customer's own address
    // A document being included is one from now on.
    const db::Table::RecordSave gravar(*tbOrca);
    tbOrca->post();
    return true;
}

void TFoCadOrcamentosFervolinhoseCia::BtnGravarClick()
{
    // After a successful save the filters are cleared, except the ordering, and the list is
    // rebuilt with the cursor on the saved document.
    if (!gravaCabecalho()) return;
    const DocumentKey chave = chaveDoCabecalho(*tbOrca);
    voltaParaLista();
    EftClifor->clear();
    EFtNumOs->clear();
    CbxTipo->setCurrentIndex(-1);
    CbxSituacao->setCurrentIndex(-1);
    BtnFiltrarClick();
    localizaNaLista(chave);
    DBGrid1->setFocus();
}

void TFoCadOrcamentosFervolinhoseCia::BtnEncerrarClick()
{
    if (tbOrca->state() == db::DatasetState::Browse) return;
    // Only a document being edited, with executed services filled in, can be closed.
    if (MmServExec->toPlainText().trimmed().isEmpty()) {
        ui::message(QStringLiteral("Favor preencher os serviços executados para concluir esta OS!"));
        return;
    }
    // Closed only together with a header that passes the checks: a refused save leaves it open.
    const QString situacao = tbOrca->value(QStringLiteral("Situacao")).toString();
    const QString fim = EdDataFimOS->text();
    tbOrca->setValue(QStringLiteral("Situacao"), kSituacaoEncerrada);
    // When SoMascara(fim) holds, the end date becomes today in dd/MM/yyyy form.
    if (SoMascara(fim)) EdDataFimOS->setText(os::Clock::today().toString(QStringLiteral("dd/MM/yyyy")));
    // If gravaCabecalho refuses the save, the situation and end date are put back and the page
    // stays open for correction.
    if (!saveOrUndo([this] { return gravaCabecalho(); },
                    [&] {
                        tbOrca->setValue(QStringLiteral("Situacao"), situacao);
                        EdDataFimOS->setText(fim);
                    }))
        return;
    const DocumentKey chave = chaveDoCabecalho(*tbOrca);
    voltaParaLista();
    BtnFiltrarClick();
    localizaNaLista(chave);
}

void TFoCadOrcamentosFervolinhoseCia::BtnCancelarClick()
{
    // In read-only viewing there is nothing to undo.
    if (ModoDocumento == kModoConsultaFirma) {
        voltaParaLista();
        return;
    }
    // An open item is cancelled before the header, and cancelaCabecalho gets BtnFiltrarClick to
    // refresh the list.
    Itens->cancelaItemAberto();
    cancelaCabecalho(*this, *tbOrca, *tbOrca2, [this] { BtnFiltrarClick(); });
    voltaParaLista();
    DBGrid1->setFocus();
}

void TFoCadOrcamentosFervolinhoseCia::voltaParaLista()
{
    // Clearing the mode is what FormClose and BtnCancelarClick test against, and the editable
    // state goes back to its default of true.
    ModoDocumento.clear();
    setEditavel(true);
    showList();
}

void TFoCadOrcamentosFervolinhoseCia::localizaNaLista(const DocumentKey& chave)
{
    // Scans from the first row and stops on a match, leaving it current. With no match, or an
    // empty list, the cursor goes back to the first row.
    for (qrOrc->first(); !qrOrc->eof(); qrOrc->next()) {
        const DocumentKey linha = chaveDaLista(*qrOrc);
        if (linha.filial == chave.filial && linha.tipo == chave.tipo && linha.codigo == chave.codigo) return;
    }
    qrOrc->first();
}

void TFoCadOrcamentosFervolinhoseCia::CalculaPrecoLiq()
{
    Itens->CalculaPrecoLiq();
}

void TFoCadOrcamentosFervolinhoseCia::CalculaTotais()
{
    Itens->CalculaTotais();
}

void TFoCadOrcamentosFervolinhoseCia::FormClose()
{
    // A document still being included or edited is cancelled before the datasets close, with
    // tbOrca closed last.
    if (ModoDocumento == foundation::kIncludeMode || (tbOrca->active() && tbOrca->state() != db::DatasetState::Browse))
        BtnCancelarClick();
    for (db::Dataset* d : std::initializer_list<db::Dataset*>{qrOrc, tbOrcai, tbOrca2, tbOrca}) d->close();
}

bool TFoCadOrcamentosFervolinhoseCia::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type t = event->type();
    if (t == QEvent::MouseButtonDblClick && watched == EftClifor) runGuarded([this] { EftCliforDblClick(); });
    if (t == QEvent::MouseButtonDblClick && watched == EdCodCliente) runGuarded([this] { EdCodClienteDblClick(); });
    if (t == QEvent::FocusIn && watched == EdDataServico) EdDataServicoEnter();
    if (t == QEvent::FocusOut && watched == EdDataServico) EdDataServicoExit();
    // Every event still goes to the base filter, so double-clicks and focus changes are also
    // processed normally.
    return RegisterForm::eventFilter(watched, event);
}

// Conserto is preselected, and the result is read after execModal however the dialog was closed.
QString EscolheTipoOSFirma()
{
    QDialog dialogo;
    dialogo.setObjectName(QStringLiteral("FoEscolheTipoOS"));
    dialogo.setWindowTitle(QStringLiteral("Selecione o tipo :"));
    auto* conserto = new QRadioButton(QStringLiteral("Conserto"), &dialogo);
    conserto->setObjectName(QStringLiteral("RbConserto"));
    conserto->setChecked(true);
    auto* instalacao = new QRadioButton(QStringLiteral("Instalação"), &dialogo);
    instalacao->setObjectName(QStringLiteral("RbInstalacao"));
    QPushButton* ok = ui::namedButton(&dialogo, QStringLiteral("BtnOk"), QStringLiteral("Ok"));
    QObject::connect(ok, &QPushButton::clicked, &dialogo, &QDialog::accept);
    auto* opcoes = new QHBoxLayout;
    opcoes->addWidget(conserto);
    opcoes->addWidget(instalacao);
    auto* layout = new QVBoxLayout(&dialogo);
    layout->addLayout(opcoes);
    layout->addLayout(ui::buttonRow({ok}));
    ui::execModal(dialogo);
    // Closing the dialog keeps the option selected.
    return instalacao->isChecked() ? kTipoInstalacao : kTipoConserto;
}

void AbreCadOrcamentosFervolinhoseCia()
{
    // The global pointer is set before the modal window runs; the destructor clears it.
    FoCadOrcamentosFervolinhoseCia = new TFoCadOrcamentosFervolinhoseCia;
    ui::execModalWindow(FoCadOrcamentosFervolinhoseCia);
}

// Builds the editor with its list filtered on one document number and customer, type and situation
// left empty. The caller shows it.
TFoCadOrcamentosFervolinhoseCia* CriaEditorFirmaNoDocumento(int codigo, int codClifor)
{
    auto* f = new TFoCadOrcamentosFervolinhoseCia;
    FoCadOrcamentosFervolinhoseCia = f;
    f->EFtNumOs->setText(QString::number(codigo));
    f->EftClifor->setText(QString::number(codClifor));
    f->CbxTipo->setCurrentIndex(-1);
    f->CbxSituacao->setCurrentIndex(-1);
    f->BtnFiltrarClick();
    return f;
}

void AbreOSFervolinhoseCia(int codigo, int codClifor)
{
    // Shows the prefiltered editor modally.
    ui::execModalWindow(CriaEditorFirmaNoDocumento(codigo, codClifor));
}

}  // namespace plexon::quotes
