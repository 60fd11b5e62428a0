/*
 * Register form for quotes and service orders over a header table (tbOrca), its complement
 * (tbOrca2) and its items (tbOrcai). The constructor builds every page. FormShow picks the
 * installation profile and the generic or electronics header variant, opens the tables, fills the
 * lookups, applies the profile and builds the list query qrOrc. Include, Alter and Consult locate
 * the header, open or append its complement and load two binding sets: fields(), which is always
 * used, and the active variant. btGravarClick stores both sets and posts complement then header in
 * one transaction. Profile flags decide which fields, pages, captions and buttons show.
 */
#include "quotes/CadOrcamentos.h"

#include "core/ContextEvents.h"
#include "core/Contexto.h"
#include "core/DatasetHelpers.h"
#include "core/ListSearch.h"
#include "core/NomesDocumento.h"
#include "foundation/AutorizaSenha.h"
#include "foundation/FormControls.h"
#include "foundation/LogSistema.h"
#include "foundation/Parametros.h"
#include "foundation/ParametrosEmpresa.h"
#include "foundation/Permissoes.h"
#include "foundation/PesquisaCliFor.h"
#include "platform/db/Errors.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/db/WriteTransaction.h"
#include "platform/ui/DatasetModel.h"
#include "platform/ui/DateBox.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FieldBoxes.h"
#include "platform/ui/FormBlocks.h"
#include "platform/ui/LeaveCheck.h"
#include "platform/ui/DropDownComboBox.h"
#include "quotes/AlteraQuantidades.h"
#include "quotes/DocumentCodes.h"
#include "quotes/DocumentRemoval.h"
#include "quotes/EquipmentBrand.h"
#include "quotes/EscolheDocumento.h"
#include "quotes/HeaderDefaults.h"
#include "quotes/ItemsPage.h"
#include "quotes/LabourPage.h"
#include "quotes/MargemContribuicao.h"
#include "quotes/PrintPage.h"
#include "quotes/QuoteDatasets.h"
#include "quotes/SalesOrder.h"
#include "quotes/TripsPage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>
#include <array>

using namespace plexon::core;

namespace plexon::quotes {

using foundation::edit;
using foundation::memo;

namespace {

// A document another workstation is including (it has no customer before its first save) is
// no document yet: the list leaves it out.
const QString kLista = QStringLiteral(
    "SELECT A.Filial, A.Tipo, A.Codigo, A.Cod_Clifor,"
    "       A.Placa, A.DataEntrada, A.DataEntrOS, A.DataFimOS, A.NumOS,"
    "       A.KMEntrada, A.ValorPecas, A.ValorMO, A.ValorTotal,"
    "       A.Seguradora, A.Num_Pdcp, A.NumOrc, A.NomeCondut, A.Num_Pdcp_Serv,"
    "       B.NOME AS CLIENTE, C.NOME_CLIFOR, C.OBRA, C.CIDADEOBRA"
    "  FROM ORCAOFIC A"
    "  LEFT OUTER JOIN CLIFOR B"
    "    ON (B.FILIAL = A.FILIAL and B.COD_CLIFOR = A.COD_CLIFOR)"
    "  LEFT OUTER JOIN ORCAOFIC_2 C"
    "    ON (C.FILIAL = A.FILIAL and C.TIPO = A.TIPO AND C.CODIGO = A.CODIGO)"
    " WHERE A.FILIAL = ? AND A.COD_CLIFOR <> 0");

// An item of the order combo: the ORDER BY clause and the list column the search box reads.
struct OrdemLista {
    QString item;
    // Starts with a space because MontaListaOrcamentos appends it right after the WHERE filters.
    QString ordem;
    // Must be a column name of the list query: Edit1Change has PosicionaLista search the model by
    // it.
    QString campo;
};

// Built once. Positions 0 and 1 must stay Código and Data, because kIndiceOrdemCodigo and
// kIndiceOrdemData refer to them.
const QList<OrdemLista>& ordensPadrao()
{
    static const QList<OrdemLista> o{
        {QStringLiteral("Código"), QStringLiteral(" ORDER BY A.CODIGO"), QStringLiteral("Codigo")},
        {QStringLiteral("Data"), QStringLiteral(" ORDER BY A.DATAENTRADA, A.CODIGO"), QStringLiteral("DataEntrada")},
        {QStringLiteral("Cliente - Cad"), QStringLiteral(" ORDER BY CLIENTE, A.CODIGO DESC"),
         QStringLiteral("CLIENTE")},
        {QStringLiteral("Cliente - Orç"), QStringLiteral(" ORDER BY C.NOME_CLIFOR, A.CODIGO DESC"),
         QStringLiteral("NOME_CLIFOR")},
    };
    return o;
}

// Offered in the order combo only when the profile has mostraObra.
const QList<OrdemLista>& ordensObra()
{
    static const QList<OrdemLista> o{
        {QStringLiteral("Obra"), QStringLiteral(" ORDER BY C.OBRA, A.CODIGO DESC"), QStringLiteral("OBRA")},
        {QStringLiteral("Cidade Obra"), QStringLiteral(" ORDER BY C.CIDADEOBRA, A.CODIGO DESC"),
         QStringLiteral("CIDADEOBRA")},
        {QStringLiteral("Solicitante"), QStringLiteral(" ORDER BY A.NOMECONDUT, A.CODIGO DESC"),
         QStringLiteral("NomeCondut")},
    };
    return o;
}

// Matches by the displayed text. Any text not found, such as an empty combo, falls back to the
// Código order, so the list SQL always gets an ORDER BY.
const OrdemLista& ordemDoItem(const QString& item)
{
    for (const auto* lista : {&ordensPadrao(), &ordensObra()})
        for (const OrdemLista& o : *lista)
            if (o.item == item) return o;
    return ordensPadrao().first();
}

constexpr int kIndiceOrdemCodigo = 0;
constexpr int kIndiceOrdemData = 1;
constexpr int kTamanhoData = 10;
// FormShow looks for the highest service-order code below this bound when it places the list at
// start.
constexpr int kUltimaOrdemServico = 100000000;
// Both the parameter value that selects the electronics header and the caption of its tab.
const QString kEletronica = QStringLiteral("Eletrônica");

QLineEdit* editData(const QString& nome)
{
    QLineEdit* e = edit(nome, kTamanhoData);
    ui::makeDateBox(e);
    return e;
}

QCheckBox* check(const QString& nome, const QString& texto)
{
    auto* c = new QCheckBox(texto);
    c->setObjectName(nome);
    return c;
}

QComboBox* combo(const QString& nome)
{
    auto* c = new ui::DropDownComboBox;
    c->setObjectName(nome);
    return c;
}

void mostra(const QList<QWidget*>& controles, bool visivel)
{
    for (QWidget* w : controles) w->setVisible(visivel);
}

}  // namespace

// Label and control pairs laid out in rows of a grid, `colunas` pairs a row.
class FieldGrid {
public:
    // Pair c uses grid column 2c for the label and 2c+1 for the control; only the control columns
    // stretch.
    FieldGrid(QWidget* pai, int colunas) : layout_(new QGridLayout(pai)), colunas_(colunas)
    {
        layout_->setHorizontalSpacing(8);
        for (int c = 0; c < colunas; ++c) layout_->setColumnStretch(2 * c + 1, 1);
    }
    template <class W>
    W* campo(const QString& rotulo, W* controle, int largura = 1)
    {
        // A field too wide for what is left of the row starts a new one. Example: 3 columns,
        // coluna_ 2, largura 2 moves to the next row.
        if (coluna_ + largura > colunas_) pulaLinha();
        auto* l = new QLabel(rotulo);
        l->setBuddy(controle);
        layout_->addWidget(l, linha_, 2 * coluna_);
        // The control spans 2*largura-1 grid columns, covering the label slots it passes over.
        // Example: largura 3 at coluna 0 puts the label at column 0 and the control in columns 1
        // to 5.
        layout_->addWidget(controle, linha_, 2 * coluna_ + 1, 1, 2 * largura - 1);
        ultimos_ = {l, controle};
        coluna_ += largura;
        // A row that is full wraps at once, so the next field or inteira starts clean.
        if (coluna_ >= colunas_) pulaLinha();
        return controle;
    }
    void inteira(QWidget* w)
    {
        if (coluna_ > 0) pulaLinha();
        // A whole-row widget spans all 2*colunas_ columns; inteira wraps before and after it.
        layout_->addWidget(w, linha_, 0, 1, 2 * colunas_);
        pulaLinha();
    }
    // Call after the last field: the stretch row below keeps the fields packed at the top of the
    // page.
    void fim() { layout_->setRowStretch(linha_ + 1, 1); }
    // Label and control of the last field, to show or hide together.
    QList<QWidget*> ultimos() const { return ultimos_; }

private:
    void pulaLinha()
    {
        ++linha_;
        coluna_ = 0;
    }
    QGridLayout* layout_;
    int colunas_;
    int linha_ = 0;
    int coluna_ = 0;
    QList<QWidget*> ultimos_;
};

enum class Controle { Texto, Data, Memo };

// A bound field of a page: caption, control name, header or complement, field, control,
// maximum length and how many label/control pairs of the row it spans.
struct CampoTela {
    const char* rotulo;
    const char* nome;
    // adicionaCampos binds true to tbOrca2 (complement) and false to tbOrca (header).
    bool complemento;
    const char* campo;
    Controle controle = Controle::Texto;
    int tamanho = 0;
    // Label/control pairs spanned, as FieldGrid::campo takes it.
    int largura = 1;
};

namespace {

constexpr bool kCab = false;
constexpr bool kCompl = true;
constexpr Controle kTexto = Controle::Texto;
constexpr Controle kData = Controle::Data;
constexpr Controle kMemo = Controle::Memo;
// Roles where the customer combos keep TELEFONE1 and SISTEMA; the phone label and
// DBLookupComboBox2Exit read them.
constexpr int kPapelFone = Qt::UserRole + 1;
constexpr int kPapelSistema = Qt::UserRole + 2;

// Lookups: the first column is the stored code, the others the text shown; "?" is the branch.
const QString kSqlEquipe = QStringLiteral("SELECT Codigo, Nome FROM Resptec ORDER BY Nome");
// comboDeConsulta compares a query against this string to decide whether the extra customer
// columns are kept.
const QString kSqlClientes =
    QStringLiteral("SELECT Cod_Clifor, NOME, SISTEMA, TELEFONE1 FROM Clifor WHERE Filial = ? ORDER BY NOME");
const QString kSqlEquipamentos = QStringLiteral(
    "SELECT Codigo, Descricao, Modelo FROM Compress WHERE Filial = ? AND (Grupo IS NULL OR Grupo = 0)"
    " ORDER BY DESCRICAO, MODELO");
const QString kSqlVendedores =
    QStringLiteral("SELECT Cod_Vende, NOME_VENDE FROM VENDEDOR WHERE Filial = ? ORDER BY NOME_VENDE");
// preencheObras fills both placeholders with the document's branch and the chosen customer.
const QString kSqlObras =
    QStringLiteral("SELECT Codigo, Obra FROM Endereco WHERE Filial = ? AND Cod_Clifor = ? ORDER BY Obra");
const QString kSqlStatus = QStringLiteral("SELECT Codigo, Descricao FROM OrcaOfic_StatusOS ORDER BY Descricao");

}  // namespace

TfoCadOrcamentos::TfoCadOrcamentos(QWidget* parent) : RegisterForm(parent)
{
    setObjectName(QStringLiteral("foCadOrcamentos"));
    resize(980, 640);
    // Profile 0 serves during construction only; FormShow replaces it with the installation's
    // profile.
    perfil_ = &installationProfile(0);

    criaDatasetsOrcamento(this, qrOrc, tbOrca, tbOrca2, tbOrcai);

    criaLista();
    criaGeral();
    criaComplemento();
    // The pages are created in tab order; some are filled by page objects created later, such as
    // PrintPage here.
    TabDeslocamentos = addPage(QStringLiteral("TabDeslocamentos"), QStringLiteral("Deslocamentos"));
    criaItens();
    criaEncerramento();
    TabImpressao = addPage(QStringLiteral("TabImpressao"), QStringLiteral("Impressão"));
    Impressao = new PrintPage(*this, TabImpressao, *tbOrca, *tbOrca2, *tbOrcai);
    connect(Impressao, &PrintPage::cancelado, this, [this] { Button21Click(); });
    TabServicosTecnico = addPage(QStringLiteral("TabServicosTecnico"), QStringLiteral("Serviços p/Técnico"));
    criaConversao();
    connect(this, &foundation::RegisterForm::pageChanged, this, [this](int i) {
        // The two header pages recompute their state from the current header each time they are
        // entered.
        if (PageControl1->widget(i) == TabSheet2) runGuarded([this] { TabSheet2Enter(); });
        if (PageControl1->widget(i) == TabSheet8) runGuarded([this] { TabSheet8Enter(); });
        if (i == 0) setEditavel(true);  // the list page enables the buttons again
        // The items page is shown and entered on each visit, so it reloads the document's items.
        if (PageControl1->widget(i) == TabItens) runGuarded([this] { itens->PageShow(), itens->PageEnter(); });
    });
    showList();
}

TfoCadOrcamentos::~TfoCadOrcamentos()
{
    // Clears the global pointer only when it points to this window.
    if (foCadOrcamentos == this) foCadOrcamentos = nullptr;
}

void TfoCadOrcamentos::criaLista()
{
    QWidget* pagina = listPage();
    ComboBox1 = combo(QStringLiteral("ComboBox1"));
    ComboBox2 = combo(QStringLiteral("ComboBox2"));
    ComboBox3 = combo(QStringLiteral("ComboBox3"));
    lbMedico = new QLabel(QStringLiteral("Médico"));
    lbMedico->setBuddy(ComboBox3);
    Edit1 = edit(QStringLiteral("Edit1"));
    // The filter clears Edit1 on focus-in through Edit1Enter.
    Edit1->installEventFilter(this);
    auto* topo = new QHBoxLayout;
    auto* lbOrdem = new QLabel(QStringLiteral("Ordem"));
    lbOrdem->setBuddy(ComboBox1);
    auto* lbPesquisa = new QLabel(QStringLiteral("Pesquisa"));
    lbPesquisa->setBuddy(Edit1);
    for (QWidget* w : QList<QWidget*>{lbOrdem, ComboBox1, ComboBox2, lbMedico, ComboBox3, lbPesquisa, Edit1})
        topo->addWidget(w);
    topo->setStretchFactor(Edit1, 1);

    DBG_CONSULTA = new QTableView;
    DBG_CONSULTA->setObjectName(QStringLiteral("DBG_CONSULTA"));
    // The filter lets F5 on the grid reload the list.
    DBG_CONSULTA->installEventFilter(this);
    // Column indexes matter elsewhere: aplicaPerfil hides 15 to 17 (OBRA, CIDADEOBRA, NomeCondut)
    // and, for marcações, retitles 4, 5, 6, 8 and 9.
    modelo_ =
        new ui::DatasetModel(qrOrc,
                             {{QStringLiteral("Tipo"), 40},
                              {QStringLiteral("Codigo"), 70, QStringLiteral("Código")},
                              {QStringLiteral("DataEntrada"), 80, QStringLiteral("Data")},
                              {QStringLiteral("Cod_Clifor"), 70, QStringLiteral("Cod.Cliente")},
                              {QStringLiteral("CLIENTE"), 200, QStringLiteral("Cliente - Cadastro")},
                              {QStringLiteral("NOME_CLIFOR"), 160, QStringLiteral("Cliente - Orçamento")},
                              {QStringLiteral("NumOS"), 60, QStringLiteral("Num.OS")},
                              {QStringLiteral("NumOrc"), 60, QStringLiteral("Num.Orc.")},
                              {QStringLiteral("Num_Pdcp"), 60, QStringLiteral("Pedido")},
                              {QStringLiteral("Num_Pdcp_Serv"), 70, QStringLiteral("Pedido Serv.")},
                              {QStringLiteral("DataFimOS"), 80, QStringLiteral("Fim OS")},
                              {QStringLiteral("DataEntrOS"), 80, QStringLiteral("Entr. OS")},
                              foundation::colunaValor(QStringLiteral("ValorPecas"), 80, QStringLiteral("Valor Peças")),
                              foundation::colunaValor(QStringLiteral("ValorMO"), 80, QStringLiteral("Valor M.O.")),
                              foundation::colunaValor(QStringLiteral("ValorTotal"), 80, QStringLiteral("Valor Total")),
                              {QStringLiteral("OBRA"), 120, QStringLiteral("Obra")},
                              {QStringLiteral("CIDADEOBRA"), 100, QStringLiteral("Cidade Obra")},
                              {QStringLiteral("NomeCondut"), 120, QStringLiteral("Solicitante")}},
                             this);
    ui::bindTableView(DBG_CONSULTA, modelo_);
    // Each move in the list re-evaluates the "Gerar" button for the new current row.
    connect(qrOrc, &db::Dataset::scrolled, this, [this] { atualizaBotaoGerar(); });

    auto* botoes = new QHBoxLayout;
    btnIncOrca = makeButton(pagina, QStringLiteral("btnIncOrca"), QStringLiteral("Incluir"), [this] { btnIncOrcaClick(); });
    btnAltOrca = makeButton(pagina, QStringLiteral("btnAltOrca"), QStringLiteral("Alterar"), [this] { btnAltOrcaClick(); });
    Button28 = makeButton(pagina, QStringLiteral("Button28"), QStringLiteral("Consultar"), [this] { Button28Click(); });
    btnExcOrca = makeButton(pagina, QStringLiteral("btnExcOrca"), QStringLiteral("Excluir"), [this] { btnExcOrcaClick(); });
    BtnGerarOS = makeButton(pagina, QStringLiteral("BtnGerarOS"), QStringLiteral("Gerar OS"),
                       [this] { runGuarded([this] { btnGeraOrcaClick(); }); });
    Button4 = makeButton(pagina, QStringLiteral("Button4"), QStringLiteral("Fechar"), [this] { Button4Click(); });
    btnQuantidades = makeButton(pagina, QStringLiteral("btnQuantidades"), QStringLiteral("Quantidades"),
                           [this] { btnQuantidadesClick(); });
    for (QWidget* b : QList<QWidget*>{btnIncOrca, btnAltOrca, Button28, btnExcOrca, BtnGerarOS, btnQuantidades})
        botoes->addWidget(b);
    Button7 =
        makeButton(pagina, QStringLiteral("Button7"), QStringLiteral("Margem Contribuição"), [this] { Button7Click(); });
    botoes->addWidget(Button7);
    btnImpOrca = makeButton(pagina, QStringLiteral("btnImpOrca"), QStringLiteral("Imprimir"), [this] { btnImpOrcaClick(); });
    botoes->addWidget(btnImpOrca);
    botoes->addStretch(1);
    botoes->addWidget(Button4);

    auto* layout = new QVBoxLayout(pagina);
    layout->addLayout(topo);
    layout->addWidget(DBG_CONSULTA, 1);
    layout->addLayout(botoes);

    connect(ComboBox1, &QComboBox::activated, this, [this] { runGuarded([this] { ComboBox1Change(); }); });
    connect(ComboBox2, &QComboBox::activated, this, [this] { runGuarded([this] { ComboBox2Change(); }); });
    connect(ComboBox3, &QComboBox::activated, this, [this] { runGuarded([this] { ComboBox3Change(); }); });
    // textEdited fires for typing only, not for setText, so code that sets Edit1 calls Edit1Change
    // itself.
    connect(Edit1, &QLineEdit::textEdited, this, [this] { runGuarded([this] { Edit1Change(); }); });
}

QComboBox* TfoCadOrcamentos::comboDeConsulta(const QString& nome, const QString& sql, bool comVazio)
{
    // The customers keep their phone and system flag on the items; only the name shows.
    const QList<LookupCombos::Coluna> guardadas{{QStringLiteral("SISTEMA"), kPapelSistema},
                                                {QStringLiteral("TELEFONE1"), kPapelFone}};
    // Only the customer query keeps SISTEMA and TELEFONE1 on its items; other lookups keep just
    // code and text.
    return consultas_.adiciona(combo(nome), sql, comVazio,
                               sql == kSqlClientes ? guardadas : QList<LookupCombos::Coluna>{});
}

void TfoCadOrcamentos::criaGeral()
{
    TabSheet2 = addPage(QStringLiteral("TabSheet2"), QStringLiteral("Geral"));
    PageControl2 = new QTabWidget;
    PageControl2->setObjectName(QStringLiteral("PageControl2"));
    TabGenerica = new QWidget;
    TabGenerica->setObjectName(QStringLiteral("TabGenerica"));
    TabEletronica = new QWidget;
    TabEletronica->setObjectName(QStringLiteral("TabEletronica"));
    PageControl2->addTab(TabGenerica, QStringLiteral("Genérica"));
    // Both header variants exist at once; FormShow shows only the tab of the active one.
    PageControl2->addTab(TabEletronica, kEletronica);
    criaGenerica();
    criaEletronica();

    auto* botoes = new QHBoxLayout;
    btGravar = makeButton(TabSheet2, QStringLiteral("btGravar"), QStringLiteral("Gravar"), [this] { btGravarClick(); });
    btCancelar =
        makeButton(TabSheet2, QStringLiteral("btCancelar"), QStringLiteral("Cancelar"), [this] { btCancelarClick(); });
    // Registers btCancelar with the form so the form knows this button cancels the record.
    cancelsRecord(btCancelar);
    trackEditavel(btGravar);
    botoes->addStretch(1);
    botoes->addWidget(btGravar);
    botoes->addWidget(btCancelar);
    auto* layout = new QVBoxLayout(TabSheet2);
    layout->addWidget(PageControl2, 1);
    layout->addLayout(botoes);
}

void TfoCadOrcamentos::criaGenerica()
{
    // generica_ is loaded and stored only while the generic variant is active (see variante), so a
    // header field has its own control in each variant.
    auto& v = generica_;
    FieldGrid g(TabGenerica, 3);
    auto controles = adicionaCampos(g, v, {{"Código", "DBEdit1", kCab, "Codigo"}});
    // The code is fixed once assigned, so its control stays read-only in every mode.
    v.keepReadOnly(controles.value("Codigo").last());
    v.bind(g.campo(QStringLiteral("Orçamentista"), comboDeConsulta(QStringLiteral("DBLookupComboBox1"), kSqlEquipe), 2),
           tbOrca, QStringLiteral("Orcamentista"));

    DBLookupComboBox2 = comboDeConsulta(QStringLiteral("DBLookupComboBox2"), kSqlClientes);
    // Leaving the customer combo is refused while the chosen customer has SISTEMA "1"; a hidden
    // combo never blocks.
    ui::checkOnLeave(DBLookupComboBox2, [this] { return !DBLookupComboBox2->isVisible() || DBLookupComboBox2Exit(); });
    v.bind(g.campo(QStringLiteral("Cliente"), DBLookupComboBox2, 2), tbOrca, QStringLiteral("Cod_Clifor"));
    auto* cliente = new QWidget;
    auto* lc = new QHBoxLayout(cliente);
    lc->setContentsMargins(0, 0, 0, 0);
    Button2 = makeButton(cliente, QStringLiteral("Button2"), QStringLiteral("Pesquisa"), [this] { Button2Click(); });
    v.fills(Button2, DBLookupComboBox2);
    lbFone_ = new QLabel;
    lbFone_->setObjectName(QStringLiteral("lbTelefone1"));
    lc->addWidget(Button2);
    lc->addWidget(lbFone_, 1);
    g.campo(QStringLiteral("Fone"), cliente);
    // The phone shown follows the customer selection through kPapelFone.
    connect(DBLookupComboBox2, &QComboBox::currentIndexChanged, this,
            [this] { lbFone_->setText(DBLookupComboBox2->currentData(kPapelFone).toString()); });

    // Rows that an installation hides hold only fields hidden together, so no gaps are left.
    controles.insert(adicionaCampos(g, v,
                                    {{"Data", "DBEdit3", kCab, "DataEntrada", kData},
                                     {"Solicitante", "DBEdit4", kCab, "NomeCondut", kTexto, 40},
                                     {"Local", "DBEdit5", kCab, "LocalSinistro", kTexto, 60},
                                     {"Local Vistoria", "DBEdit7", kCab, "LocalVist", kTexto, 60},
                                     {"Autorizante", "DBEdit10", kCompl, "Autorizante", kTexto, 40},
                                     {"Pedido", "DBEdit6", kCab, "Num_Pdcp"},
                                     {"Nota Entrada", "DBEdit8", kCompl, "NotaEntr"},
                                     {"Data Nota", "DBEdit9", kCompl, "DataNotaEntr", kData},
                                     {"Tipo Frete", "DBEdit18", kCompl, "TipoFrete", kTexto, 3},
                                     {"Cond. Pagamento", "DBEdit14", kCab, "CondPgto", kTexto, 60, 2},
                                     {"Valor Frete", "DBEdit17", kCompl, "Vlr_Frete"}}));
    gbPrevisao_ = new QGroupBox(QStringLiteral(" Previsão Entrega "));
    gbPrevisao_->setObjectName(QStringLiteral("gbPrevisao"));
    {
        FieldGrid p(gbPrevisao_, 3);
        // From the delivery forecast only the "Prazo Entrega" pair joins the condition-and-term
        // group.
        condicaoEPrazo_ += adicionaCampos(p, v,
                                          {{"Data", "DBEdit11", kCab, "DataPrevSai", kData},
                                           {"Hora", "DBEdit12", kCab, "HoraPrevSai", kTexto, 5},
                                           {"Prazo Entrega", "DBEdit13", kCab, "TipoSeg", kTexto, 30}})
                               .value("TipoSeg");
    }
    g.inteira(gbPrevisao_);

    cbEquipamentoGen_ = comboDeConsulta(QStringLiteral("DBLookupComboBox3"), kSqlEquipamentos);
    v.bind(g.campo(QStringLiteral("Equipamento"), cbEquipamentoGen_, 2), tbOrca, QStringLiteral("Cod_Equipto"));
    // The equipment pair leads the group; series and accessories join it through junta.
    equipamento_ += g.ultimos();
    controles.insert(adicionaCampos(g, v,
                                    {{"Série", "DBEdit15", kCab, "Serie_Equipto", kTexto, 15},
                                     {"Acessórios", "DBEdit16", kCompl, "Acessorios", kTexto, 70, 2}}));
    v.bind(g.campo(QStringLiteral("Vendedor"), comboDeConsulta(QStringLiteral("DBLookupComboBox4"), kSqlVendedores)),
           tbOrca2, QStringLiteral("Cod_Vende"));
    vendedor_ = g.ultimos();
    cbObra_ = comboDeConsulta(QStringLiteral("DBLookupComboBox5"), kSqlObras);
    v.bind(g.campo(QStringLiteral("Obra"), cbObra_, 2), tbOrca, QStringLiteral("Responsavel"));
    // The job sites are those of the customer chosen.
    connect(DBLookupComboBox2, &QComboBox::activated, this,
            [this] { preencheObras(DBLookupComboBox2->currentData()); });
    obra_ = g.ultimos();

    // Titled by the profile; its combo items come from perfil_->origens in preencheListas.
    gbOrigem = new QGroupBox(perfil_->tituloOrigem);
    gbOrigem->setObjectName(QStringLiteral("DBRadioGroup1"));
    cbOrigemGen_ = combo(QStringLiteral("cbOrigem"));
    (new QHBoxLayout(gbOrigem))->addWidget(cbOrigemGen_);
    v.bind(cbOrigemGen_, tbOrca, QStringLiteral("Origem"));
    gbServico_ = new QGroupBox(QStringLiteral(" Serviço "));
    gbServico_->setObjectName(QStringLiteral("gbServico"));
    {
        auto* l = new QHBoxLayout(gbServico_);
        const QList<std::array<const char*, 3>> marcas{{"DBCheckBox1", "Interno", "ServInterno"},
                                                       {"DBCheckBox2", "Externo", "ServExterno"},
                                                       {"DBCheckBox3", "Equip. Pertis", "ServEmpresa"}};
        for (const auto& [nome, texto, campo] : marcas) {
            auto* c = check(QLatin1String(nome), QString::fromUtf8(texto));
            // The three service checkboxes are stored in the complement.
            v.bind(c, tbOrca2, QLatin1String(campo));
            l->addWidget(c);
        }
    }
    auto* grupos = new QWidget;
    auto* lg = new QHBoxLayout(grupos);
    lg->setContentsMargins(0, 0, 0, 0);
    lg->addWidget(gbOrigem);
    lg->addWidget(gbServico_);
    lg->addStretch(1);
    g.inteira(grupos);

    gbGrade_ = new QGroupBox(QStringLiteral("  Grade  "));
    gbGrade_->setObjectName(QStringLiteral("gbGrade"));
    // Hidden until aplicaPerfil; ItemsPage also receives it in criaItens.
    gbGrade_->setVisible(false);
    controles.insert(
        adicionaCampos(g, v,
                       {{"Observações", "DBMemo3", kCab, "Observacoes", kMemo, 0, 3},
                        {"Transporte / Prazo de Entrega / Validade", "DBMemo7", kCab, "Observacao", kMemo, 0, 3}}));
    g.fim();

    // Collects the label/control pairs of the named fields into a group that aplicaPerfil shows or
    // hides together.
    const auto junta = [&](QList<QWidget*>& grupo, const QStringList& campos) {
        for (const QString& c : campos) grupo += controles.value(c);
    };
    junta(pedido_, {"Num_Pdcp"});
    junta(pagamentoENotas_, {"NotaEntr", "DataNotaEntr", "CondPgto", "Vlr_Frete", "TipoFrete"});
    // CondPgto is also in pagamentoENotas_; aplicaPerfil sets this group last, so it shows only
    // when both flags are on.
    junta(condicaoGenerica_, {"CondPgto"});
    junta(equipamento_, {"Serie_Equipto", "Acessorios"});
    junta(obra_, {"Observacao"});
    // ultimos returns {label, control}, so first() is the label that aplicaPerfil renames.
    lbAcessorios_ = qobject_cast<QLabel*>(controles.value("Acessorios").first());
}

void TfoCadOrcamentos::criaEletronica()
{
    auto& v = eletronica_;
    FieldGrid g(TabEletronica, 3);
    v.bind(g.campo(QStringLiteral("Orçamentista"), comboDeConsulta(QStringLiteral("DBLookupComboBoxEle1"), kSqlEquipe)),
           tbOrca, QStringLiteral("Orcamentista"));
    cbClienteEle_ = comboDeConsulta(QStringLiteral("DBLookupComboBoxEle2"), kSqlClientes);
    v.bind(g.campo(QStringLiteral("Cliente"), cbClienteEle_, 2), tbOrca, QStringLiteral("Cod_Clifor"));
    // Both customer combos refill from the database when they drop down. DBLookupComboBox2 already
    // exists because criaGeneral builds the generic header first.
    for (QComboBox* c : {DBLookupComboBox2, cbClienteEle_})
        connect(qobject_cast<ui::DropDownComboBox*>(c), &ui::DropDownComboBox::aboutToDropDown, this,
                [this] { runGuarded([this] { DBLookupComboBox2DropDown(); }); });
    condicaoEPrazo_ += adicionaCampos(g, v,
                                      {{"Entrada", "DBEditEle1", kCab, "DataEntrada", kData},
                                       {"Previsão", "DBEditEle2", kCab, "DataPrevSai", kData},
                                       {"Hora", "DBEditEle3", kCab, "HoraPrevSai", kTexto, 5},
                                       {"Nota Entrada", "DBEditEle4", kCompl, "NotaEntr"},
                                       {"Data Nota", "DBEditEle5", kCompl, "DataNotaEntr", kData},
                                       {"Cond. Pagamento", "DBEditEle6", kCab, "CondPgto", kTexto, 60}})
                           .value("CondPgto");
    cbEquipamentoEle_ = comboDeConsulta(QStringLiteral("DblDescEquipEletr"), kSqlEquipamentos);
    v.bind(g.campo(QStringLiteral("Equipamento"), cbEquipamentoEle_, 2), tbOrca, QStringLiteral("Cod_Equipto"));
    // Choosing an equipment copies its text into the Descrição field.
    connect(cbEquipamentoEle_, &QComboBox::activated, this, [this] { runGuarded([this] { DblDescEquipEletrClick(); }); });
    // EdMarca is bound to no field: brandDescription fills it on alter or consult, and
    // btGravarClick turns its text into Cod_MarcaEquip.
    EdMarca = g.campo(QStringLiteral("Marca"), edit(QStringLiteral("EdMarca"), 35));
    adicionaCampos(g, v,
                   {{"Descrição", "DBEditEle7", kCab, "Descricao", kTexto, 50, 2},
                    {"Série", "DBEditEle8", kCab, "Serie_Equipto", kTexto, 15},
                    {"Modelo", "DBEditEle9", kCab, "ModeloEquip", kTexto, 20},
                    {"Acessórios", "DBEditEle10", kCompl, "Acessorios", kTexto, 70, 2}});
    cbOrigemEle_ = combo(QStringLiteral("cbOrigemEle"));
    v.bind(g.campo(QStringLiteral("Origem"), cbOrigemEle_), tbOrca, QStringLiteral("Origem"));
    adicionaCampos(g, v,
                   {{"Autorização", "DBEditEle11", kCab, "DataAut", kData},
                    {"Hora Aut.", "DBEditEle12", kCab, "HoraAut", kTexto, 5}});
    v.bind(g.campo(QStringLiteral("Status"), comboDeConsulta(QStringLiteral("DBLookupComboBoxEle3"), kSqlStatus)),
           tbOrca2, QStringLiteral("Status"));
    adicionaCampos(g, v,
                   {{"Serviços Solicitados", "DBMemoEle1", kCab, "ServSolic", kMemo, 0, 3},
                    {"Defeito Detectado", "DBMemoEle2", kCompl, "DefeitoDetectado", kMemo, 0, 3},
                    {"Obs. Complementar", "DBMemoEle3", kCompl, "ObsComplementar", kMemo, 0, 3},
                    {"Observações", "DBMemoEle4", kCab, "Observacoes", kMemo, 0, 3}});
    g.fim();
}

void TfoCadOrcamentos::criaComplemento()
{
    TabComplemento = addPage(QStringLiteral("TabComplemento"), QStringLiteral("Complemento"));
    FieldGrid g(TabComplemento, 3);
    // These bind to fields(), so they load in either variant. Only the "Valor Mínimo da M.O." pair
    // goes into nota7_.
    nota7_ = adicionaCampos(g, fields(),
                            {{"Cliente", "DBEditC1", kCompl, "Nome_Clifor", kTexto, 45, 2},
                             {"CPF", "DBEditC2", kCompl, "CPF_Clifor", kTexto, 14},
                             {"Endereço", "DBEditC3", kCompl, "End_Clifor", kTexto, 70, 2},
                             {"Cidade", "DBEditC4", kCompl, "Cidade_Clifor", kTexto, 30},
                             {"Fone", "DBEditC5", kCompl, "Fone_Clifor", kTexto, 20},
                             {"E-mail", "DBEditC6", kCompl, "Email_Clifor", kTexto, 60, 2},
                             {"Mecânico", "DBEditC7", kCompl, "Mecanico", kTexto, 40, 2},
                             {"Valor Mínimo da M.O.", "DBEditC8", kCompl, "VlrMinServico"}})
                 .value("VlrMinServico");
    for (int n = 1; n <= 3; ++n) {
        auto* grupo = new QGroupBox(QStringLiteral(" Deslocamento %1 ").arg(n));
        FieldGrid d(grupo, 4);
        const QByteArray s = QByteArray::number(n);
        // Names and fields get the trip number; for n = 2, "DBEditD2a" holds "Data_Desloc2".
        const auto nome = [&](char letra) { return QByteArray("DBEditD") + s + letra; };
        const auto campo = [&](const char* base) { return QByteArray(base) + s; };
        // Entries 0 to 6 are control names and 7 to 13 the matching field names, paired by
        // position below.
        const QList<QByteArray> textos{nome('a'),
                                       nome('b'),
                                       nome('c'),
                                       nome('d'),
                                       nome('e'),
                                       nome('f'),
                                       nome('g'),
                                       campo("Data_Desloc"),
                                       campo("Hora_Saida"),
                                       campo("Km_Saida"),
                                       campo("Hora_CheCli"),
                                       campo("Hora_SaiCli"),
                                       campo("Hora_Chegada"),
                                       campo("Km_Chegada")};
        const auto criados = adicionaCampos(d, fields(),
                                            {{"Data", textos[0], kCompl, textos[7], kData},
                                             {"Saída", textos[1], kCompl, textos[8], kTexto, 5},
                                             {"Km Saída", textos[2], kCompl, textos[9]},
                                             {"Cheg. Cliente", textos[3], kCompl, textos[10], kTexto, 5},
                                             {"Saída Cliente", textos[4], kCompl, textos[11], kTexto, 5},
                                             {"Chegada", textos[5], kCompl, textos[12], kTexto, 5},
                                             {"Km Chegada", textos[6], kCompl, textos[13]}});
        // The first trip's km field holds installation 7's "Nº RAT" (captioned by aplicaPerfil).
        if (n == 1) lbKmSaida1_ = qobject_cast<QLabel*>(criados.value(QString::fromLatin1(textos[9])).value(0));
        g.inteira(grupo);
    }
    // The requested services show here in the generic header, on the header page in the other.
    lbServSolic_ = qobject_cast<QLabel*>(
        adicionaCampos(g, generica_, {{"Serviços a Serem Executados", "DBMemo1", kCab, "ServSolic", kMemo, 0, 3}})
            .value("ServSolic")
            .first());
    g.fim();
}

void TfoCadOrcamentos::criaItens()
{
    TabItens = addPage(QStringLiteral("TabItens"), QStringLiteral("Itens"));
    // The items page takes gbGrade_, which the generic header page creates.
    itens = new ItemsPage(*this, TabItens, gbGrade_);
    // An item being entered belongs to the document: its save waits for the item's own
    // "Gravar" or "Cancelar".
    addDetailEdit({QStringLiteral("Itens"), itens->DBEditQuantidade, [this] { return itens->itemAberto(); },
                   [this] { itens->cancelaItemAberto(); }, {itens->pnItem, gbGrade_}});
}

void TfoCadOrcamentos::criaEncerramento()
{
    TabSheet8 = addPage(QStringLiteral("TabSheet8"), QStringLiteral("Encerramento"));
    FieldGrid g(TabSheet8, 3);
    const auto controles = adicionaCampos(g, fields(),
                                          {{"Entrada OS", "DBEditE1", kCab, "DataEntrOS", kData},
                                           {"Hora", "DBEditE2", kCab, "HoraEntrOS", kTexto, 5},
                                           {"Fim OS", "DBEditE3", kCab, "DataFimOS", kData},
                                           {"Retirado por", "DBEditE5", kCompl, "RetiradoPor", kTexto, 40},
                                           {"Data", "DBEditE6", kCompl, "DataRetirada", kData}});
    // Withdrawal fields join the payment and notes group that the profile shows or hides.
    pagamentoENotas_ += controles.value("RetiradoPor") + controles.value("DataRetirada");
    gbPagamento = new QGroupBox(QStringLiteral(" Pagamento "));
    gbPagamento->setObjectName(QStringLiteral("gbPagamento"));
    {
        FieldGrid p(gbPagamento, 3);
        adicionaCampos(p, fields(), {{"Data Pagamento", "DBEditE4", kCab, "DataOrca", kData}});
    }
    g.inteira(gbPagamento);
    pagamentoENotas_ << gbPagamento;
    // Group names "gbNota1" and "gbNota2" are found again by aplicaPerfil, which retitles them.
    for (int n = 1; n <= 2; ++n) {
        auto* grupo = new QGroupBox(QStringLiteral(" Nota %1 ").arg(n));
        grupo->setObjectName(QStringLiteral("gbNota%1").arg(n));
        FieldGrid d(grupo, 3);
        const QByteArray s = QByteArray::number(n);
        const QList<QByteArray> textos{"DBEditN" + s + "a", "DBEditN" + s + "b", "DBEditN" + s + "c",
                                       "Num_Nota" + s,      "Data_Nota" + s,     "Vlr_Nota" + s};
        adicionaCampos(d, fields(),
                       {{"Número", textos[0], kCompl, textos[3]},
                        {"Data", textos[1], kCompl, textos[4], kData},
                        {"Valor", textos[2], kCompl, textos[5]}});
        g.inteira(grupo);
        pagamentoENotas_ << grupo;
    }
    lbServExec_ = qobject_cast<QLabel*>(
        adicionaCampos(g, fields(), {{"Serviços Executados", "DBMemo2", kCab, "ServExec", kMemo, 0, 3}})
            .value("ServExec")
            .first());
    g.fim();
}

// Creates each control by kind, places it, binds it to header or complement, and returns field
// name → {label, control}. A field listed twice keeps only its last pair in the result.
QHash<QString, QList<QWidget*>> TfoCadOrcamentos::adicionaCampos(FieldGrid& grade, foundation::FieldBindings& vinculos,
                                                                 const QList<CampoTela>& lista)
{
    QHash<QString, QList<QWidget*>> controles;
    for (const CampoTela& c : lista) {
        const QString nome = QString::fromUtf8(c.nome);
        QWidget* controle = c.controle == kMemo   ? static_cast<QWidget*>(memo(nome))
                            : c.controle == kData ? editData(nome)
                                                  : edit(nome, c.tamanho);
        grade.campo(QString::fromUtf8(c.rotulo), controle, c.largura);
        vinculos.bind(controle, c.complemento ? tbOrca2 : tbOrca, QString::fromUtf8(c.campo));
        controles.insert(QString::fromUtf8(c.campo), grade.ultimos());
    }
    return controles;
}

void TfoCadOrcamentos::abreTabelas()
{
    abreTabelasOrcamento(tbOrca, tbOrca2, tbOrcai);
}

void TfoCadOrcamentos::preencheListas()
{
    consultas_.preencheTodos();
    for (QComboBox* c : {cbOrigemGen_, cbOrigemEle_}) {
        c->clear();
        // The blank first item has a null value, so a document without origin shows as blank.
        c->addItem(QString(), QVariant());
        for (const OriginOption& o : perfil_->origens) c->addItem(o.texto, o.valor);
    }
    ComboBox3->clear();
    ComboBox3->addItem(QStringLiteral("Todos"));
    db::Query equipe(db::aliases::kBrixel, QStringLiteral("SELECT Codigo, Nome FROM Resptec ORDER BY Codigo"));
    equipe.open();
    // Items read "code-name" with the code padded to four digits, e.g. code 7 gives "0007-" then
    // the name; MontaListaOrcamentos reads the code back from the first four characters.
    for (equipe.first(); !equipe.eof(); equipe.next())
        ComboBox3->addItem(QStringLiteral("%1-%2")
                               .arg(equipe.field(0).asInteger(), 4, 10, QLatin1Char('0'))
                               .arg(equipe.field(1).asString()));
}

void TfoCadOrcamentos::FormShow()
{
    // The profile and variant come first: the tab visibility below and aplicaPerfil depend on
    // them.
    perfil_ = &installationProfile(contexto().NumeroClienteInstalacao);
    eletronica_ativa_ = foundation::LeParametroTexto(db::aliases::kBrixel, contexto().FilialAtual,
                                                     QStringLiteral("ModeloOs_Orcam")) == kEletronica;
    PageControl2->setTabVisible(0, !eletronica_ativa_);
    PageControl2->setTabVisible(1, eletronica_ativa_);
    PageControl2->setCurrentWidget(eletronica_ativa_ ? TabEletronica : TabGenerica);
    abreTabelas();
    preencheListas();
    // aplicaPerfil rebuilds the order and type combos, so their indexes are set only after it.
    aplicaPerfil();
    showList();
    ComboBox1->setCurrentIndex(kIndiceOrdemCodigo);
    // The last type item carries an empty value, which MontaListaOrcamentos treats as no type
    // filter.
    ComboBox2->setCurrentIndex(ComboBox2->count() - 1);  // "Todos"
    ComboBox3->setCurrentIndex(0);
    MontaListaOrcamentos();

    // Finds the highest service-order code of the branch below kUltimaOrdemServico; with none,
    // field 0 reads as 0 through asInteger.
    db::Query ultima(db::aliases::kBrixel, QStringLiteral("SELECT MAX(CODIGO) AS ULTIMO FROM ORCAOFIC"
                                                          " WHERE FILIAL = ? AND TIPO = ? AND CODIGO < ?"));
    ultima.addBindValue(contexto().FilialAtual);
    ultima.addBindValue(kTipoOrdemServico);
    ultima.addBindValue(kUltimaOrdemServico);
    ultima.open();
    // The code is typed into the search box and searched so the list opens on that row, then the
    // box is cleared for the user's own search.
    Edit1->setText(QString::number(ultima.field(0).asInteger()));
    Edit1Change();
    Edit1->clear();
    Edit1->setFocus();
}

void TfoCadOrcamentos::aplicaPerfil()
{
    const InstallationProfile& p = *perfil_;
    setWindowTitle(p.marcacoes ? QStringLiteral("Marcação e Consultas") : QStringLiteral("Orçamento / Ordem Serviço"));

    ComboBox1->clear();
    // Rebuilt on every call, so a new profile never leaves earlier entries behind.
    for (const OrdemLista& o : ordensPadrao()) ComboBox1->addItem(o.item);
    if (p.mostraObra)
        for (const OrdemLista& o : ordensObra()) ComboBox1->addItem(o.item);
    ComboBox2->clear();
    ComboBox2->addItem(p.marcacoes ? QStringLiteral("Marcação") : QStringLiteral("Orçamentos"), kTipoOrcamento);
    // Each type item carries its type code as data, read by MontaListaOrcamentos.
    ComboBox2->addItem(p.marcacoes ? QStringLiteral("Consulta") : QStringLiteral("O. Serviço"), kTipoOrdemServico);
    ComboBox2->addItem(QStringLiteral("Todos"), QString());
    ComboBox3->setVisible(p.marcacoes);
    lbMedico->setVisible(p.marcacoes);
    // Columns 15 to 17 are OBRA, CIDADEOBRA and NomeCondut, shown only with job sites.
    for (int c : {15, 16, 17}) DBG_CONSULTA->setColumnHidden(c, !p.mostraObra);
    if (p.marcacoes) {
        const QStringList titulos{QStringLiteral("Cadastro"), QStringLiteral("Finaliza"),
                                  QStringLiteral("Num Consulta"), QStringLiteral("Valor Itens"),
                                  QStringLiteral("Valor Outros")};
        // Index to caption: 4 CLIENTE, 5 NOME_CLIFOR, 6 NumOS, 8 Num_Pdcp and 9 Num_Pdcp_Serv get
        // the marcações captions in this order.
        const QList<int> colunas{4, 5, 6, 8, 9};
        for (int i = 0; i < colunas.size(); ++i)
            DBG_CONSULTA->model()->setHeaderData(colunas[i], Qt::Horizontal, titulos[i]);
    }

    gbGrade_->setVisible(p.mostraGrade);
    mostra(equipamento_, p.mostraEquipamento);
    if (lbAcessorios_) lbAcessorios_->setText(p.rotuloAcessorios);
    mostra(vendedor_, p.mostraVendedor);
    mostra(obra_, p.mostraObra);
    mostra(pedido_, p.mostraPedido);
    mostra(pagamentoENotas_, p.mostraPagamentoENotas);
    mostra(nota7_, p.mostraCamposNota7);
    if (lbKmSaida1_) lbKmSaida1_->setText(p.mostraCamposNota7 ? QStringLiteral("Nº RAT") : QStringLiteral("Km Saída"));
    mostra(condicaoEPrazo_, p.mostraCondicaoEPrazo);
    // Runs after pagamentoENotas_, so it decides the shared CondPgto pair.
    mostra(condicaoGenerica_, p.mostraCondicaoEPrazo && p.mostraPagamentoENotas);
    itens->aplicaPerfil(p);
    gbPrevisao_->setVisible(p.mostraPrevisaoEntrega);
    gbPrevisao_->setTitle(p.marcacoes ? QStringLiteral(" Consulta Para ") : QStringLiteral(" Previsão Entrega "));
    lbServSolic_->setText(p.marcacoes ? QStringLiteral("Observações") : QStringLiteral("Serviços a Serem Executados"));
    lbServExec_->setText(p.marcacoes ? QStringLiteral("Outras Informações") : QStringLiteral("Serviços Executados"));
    gbServico_->setVisible(p.mostraServicoEmpresa);
    gbOrigem->setTitle(p.tituloOrigem);
    BtnGerarOS->setVisible(p.mostraBotaoGerar);
    ui::keepPlaceWhenHidden(BtnGerarOS, p.mostraBotaoGerar);  // hidden on some rows only
    Button7->setVisible(p.mostraMargem);
    btnQuantidades->setVisible(p.mostraEquipamento);
    Button22->setText(p.rotuloEncerrarOS);
    // Note captions change only with this flag; otherwise they keep " Nota 1 " and " Nota 2 ".
    if (p.mostraCamposNota7) {
        if (auto* n1 = TabSheet8->findChild<QGroupBox*>(QStringLiteral("gbNota1")))
            n1->setTitle(QStringLiteral(" Nota Peças "));
        if (auto* n2 = TabSheet8->findChild<QGroupBox*>(QStringLiteral("gbNota2")))
            n2->setTitle(QStringLiteral(" Nota M.O. "));
    }
    PageControl1->setTabText(PageControl1->indexOf(TabSheet8),
                             p.marcacoes ? QStringLiteral("Consulta") : QStringLiteral("Encerramento"));
}

void TfoCadOrcamentos::MontaListaOrcamentos()
{
    // Filters are appended in the same order as their values. Example: type Orçamentos, no staff
    // filter, order Data gives kLista + " AND A.TIPO = ?" + " ORDER BY A.DATAENTRADA, A.CODIGO"
    // with {branch, kTipoOrcamento}.
    QString sql = kLista;
    QVariantList valores{contexto().FilialAtual};
    const QString tipo = ComboBox2->currentData().toString();
    if (!tipo.isEmpty()) {
        sql += QStringLiteral(" AND A.TIPO = ?");
        valores << tipo;
    }
    if (perfil_->marcacoes && ComboBox3->currentIndex() > 0) {
        sql += QStringLiteral(" AND A.ORCAMENTISTA = ?");
        valores << ComboBox3->currentText().left(4).toInt();
    }
    sql += ordemDoItem(ComboBox1->currentText()).ordem;
    reabreLista(*qrOrc, sql, valores);
    atualizaBotaoGerar();
}

void TfoCadOrcamentos::ComboBox1Change()
{
    MontaListaOrcamentos();
    Edit1->setFocus();
}

void TfoCadOrcamentos::ComboBox2Change()
{
    MontaListaOrcamentos();
}

void TfoCadOrcamentos::ComboBox3Change()
{
    MontaListaOrcamentos();
}

void TfoCadOrcamentos::Edit1Enter()
{
    Edit1->clear();
}

void TfoCadOrcamentos::Edit1Change()
{
    // Before the list is open there is nothing to search.
    if (!qrOrc->active()) return;
    const int indice = ComboBox1->currentIndex();
    // The search follows the order combo: a code lookup for Código, a date lookup for Data, a
    // prefix search for the other orders, always on that order's column.
    core::PosicionaLista(*modelo_, ordemDoItem(ComboBox1->currentText()).campo,
                         indice == kIndiceOrdemCodigo ? core::BuscaLista::Codigo
                         : indice == kIndiceOrdemData ? core::BuscaLista::Data
                                                      : core::BuscaLista::Inicio,
                         Edit1->text());
}

void TfoCadOrcamentos::atualizaBotaoGerar()
{
    // With the button off in the profile, nothing here shows it again.
    if (!perfil_->mostraBotaoGerar) return;
    // Only quote rows can generate; an empty or closed list hides the button.
    if (!qrOrc->active() || qrOrc->isEmpty() ||
        qrOrc->fieldByName(QStringLiteral("Tipo")).asString() != kTipoOrcamento) {
        BtnGerarOS->setVisible(false);
        return;
    }
    // With job sites the button creates an order and shows while Num_Pdcp is 0; otherwise it
    // creates an OS or consultation and shows while NumOS is 0.
    if (perfil_->mostraObra) {
        BtnGerarOS->setText(QStringLiteral("Gerar Ped"));
        BtnGerarOS->setVisible(qrOrc->fieldByName(QStringLiteral("Num_Pdcp")).asInteger() == 0);
    } else {
        BtnGerarOS->setText(perfil_->marcacoes ? QStringLiteral("Gerar Consulta") : QStringLiteral("Gerar OS"));
        BtnGerarOS->setVisible(qrOrc->fieldByName(QStringLiteral("NumOS")).asInteger() == 0);
    }
}

DocumentKey TfoCadOrcamentos::chaveDaLista()
{
    return quotes::chaveDaLista(*qrOrc);
}

bool TfoCadOrcamentos::localizaDocumento(const DocumentKey& chave)
{
    abreTabelas();
    // Refreshed so headers changed or deleted by another workstation are seen before the key
    // lookup.
    tbOrca->refresh();
    // An empty type means the list had no row; then the message shows and the list is rebuilt.
    if (!chave.tipo.isEmpty() && tbOrca->findKey({chave.filial, chave.tipo, chave.codigo})) return true;
    ui::message(QStringLiteral("Registro não encontrado."));
    MontaListaOrcamentos();
    return false;
}

void TfoCadOrcamentos::abreComplemento(bool editando)
{
    const DocumentKey chave = chaveDoCabecalho(*tbOrca);
    // An existing complement is opened for edit only when editing. A missing one is appended with
    // the header's key only when editing, so a consult never creates one.
    if (posicionaComplemento(*tbOrca2, chave)) {
        if (editando) EditaRegistro(*tbOrca2);
        return;
    }
    if (!editando) return;
    tbOrca2->append();
    tbOrca2->setValue(QStringLiteral("Filial"), chave.filial);
    tbOrca2->setValue(QStringLiteral("Tipo"), chave.tipo);
    tbOrca2->setValue(QStringLiteral("Codigo"), chave.codigo);
}

foundation::FieldBindings& TfoCadOrcamentos::variante()
{
    // Picks the binding set of the header page that is on show.
    return eletronica_ativa_ ? eletronica_ : generica_;
}

void TfoCadOrcamentos::preencheObras(const QVariant& cliente)
{
    consultas_.preenche(cbObra_, {tbOrca->value(QStringLiteral("Filial")), cliente.toInt()});
}

void TfoCadOrcamentos::carregaCampos()
{
    // Job sites are refilled before the load so the stored Responsavel finds its item.
    preencheObras(tbOrca->value(QStringLiteral("Cod_Clifor")));
    fields().load();
    variante().load();
    // Consult mode, or an edit refused through setEditavel, shows every field read-only, EdMarca
    // included.
    const bool somenteLeitura = !Editavel() || ModoDocumento == foundation::kConsultMode;
    fields().setReadOnly(somenteLeitura);
    variante().setReadOnly(somenteLeitura);
    EdMarca->setReadOnly(somenteLeitura);
}

void TfoCadOrcamentos::gravaCampos()
{
    fields().store();
    variante().store();
}

void TfoCadOrcamentos::mostraDocumento()
{
    QList<QWidget*> paginas{TabSheet2, TabItens};
    if (perfil_->mostraComplemento) paginas << TabComplemento;
    if (perfil_->mostraDeslocamentos) paginas << TabDeslocamentos;
    // The closing page is never offered while including. Otherwise it shows for service orders, or
    // for every type when the profile says always.
    if (ModoDocumento != foundation::kIncludeMode &&
        (perfil_->encerramentoSempre || tbOrca->value(QStringLiteral("Tipo")).toString() == kTipoOrdemServico))
        paginas << TabSheet8;
    showPages(paginas, TabSheet2);
    carregaCampos();
    TabSheet2Enter();
    // Focus goes to the staff control of the active variant, when it has one.
    QWidget* staff = variante().control(tbOrca, QStringLiteral("Orcamentista"));
    if (staff) staff->setFocus();
}

void TfoCadOrcamentos::habilitaCliente(bool habilita)
{
    // Kept through the pages' loads and the modes; "Pesquisa" follows the lookup.
    generica_.keepAsStored(DBLookupComboBox2, !habilita);
    eletronica_.keepAsStored(cbClienteEle_, !habilita);
}

void TfoCadOrcamentos::btnIncOrcaClick()
{
    if (!foundation::VerificaPermissaoUsuario(QStringLiteral("IncPlexon"), true)) return;
    // A fixed type in the profile skips the choice; an empty choice cancels the include.
    QString tipo = perfil_->tipoFixo;
    if (tipo.isEmpty()) tipo = EscolheTipoDocumento();
    if (tipo.isEmpty()) return;
    abreTabelas();
    EdMarca->clear();
    ModoDocumento = foundation::kIncludeMode;
    setEditavel(true);
    if (perfil_->habilitaClienteNaInclusao) habilitaCliente(true);

    if (!incluiCabecalho(*this, *tbOrca, contexto().FilialAtual, tipo, 0, {}, NumeroNovo))
        return;
    // The new document takes the customer and plate of the list's current row, when the profile
    // asks and a row exists.
    if (perfil_->copiaClienteDaLista && qrOrc->active() && !qrOrc->isEmpty()) {
        tbOrca->setValue(QStringLiteral("Cod_Clifor"), qrOrc->value(QStringLiteral("Cod_Clifor")));
        tbOrca->setValue(QStringLiteral("Placa"), qrOrc->value(QStringLiteral("Placa")));
    }
    preencheCabecalhoNovo(*tbOrca);
    // The profile's starting origin replaces whatever preencheCabecalhoNovo left there.
    if (!perfil_->origemInicial.isEmpty()) tbOrca->setValue(QStringLiteral("Origem"), perfil_->origemInicial);
    abreComplemento(true);
    mostraDocumento();
    ui::focusFirstBox(PageControl1->currentWidget());
}

void TfoCadOrcamentos::btnAltOrcaClick()
{
    if (!foundation::VerificaPermissaoUsuario(QStringLiteral("EditarPlexon"), true)) return;
    if (!localizaDocumento(chaveDaLista())) return;
    // The header is put in edit first, so the closure checks below read the current record and
    // release it with cancel.
    if (!EditaRegistro(*tbOrca)) return;
    const bool encerrada = tbOrca->value(QStringLiteral("Situacao")).toString() == kSituacaoEncerrada;
    if (perfil_->recusaAlterarEncerrada && encerrada) {
        tbOrca->cancel();
        ui::message(QStringLiteral("Ordem de serviço já encerrada"));
        return;
    }
    if (perfil_->permissoesOsEncerrada) {
        if (encerrada && !foundation::VerificaPermissaoUsuario(QStringLiteral("AlteraOsEncerrada"), true)) {
            tbOrca->cancel();
            return;
        }
        // Without "AlteraClienteOS" the customer stays as stored for this edit.
        if (!foundation::VerificaPermissaoUsuario(QStringLiteral("AlteraClienteOS"), false)) habilitaCliente(false);
    }
    ModoDocumento = foundation::kAlterMode;
    setEditavel(true);
    EdMarca->setText(brandDescription(tbOrca->database(), tbOrca->value(QStringLiteral("Cod_MarcaEquip")).toInt()));
    // A service order with an end date stays in edit but is shown read-only unless the password
    // check passes.
    if (tbOrca->value(QStringLiteral("Tipo")).toString() == kTipoOrdemServico &&
        !tbOrca->fieldByName(QStringLiteral("DataFimOS")).isNull() &&
        !foundation::AutorizaSenha(kSenhaAlteraOsEncerrada))
        setEditavel(false);
    abreComplemento(true);
    mostraDocumento();
    ui::focusFirstBox(PageControl1->currentWidget());
}

void TfoCadOrcamentos::Button28Click()
{
    if (!localizaDocumento(chaveDaLista())) return;
    ModoDocumento = foundation::kConsultMode;
    EdMarca->setText(brandDescription(tbOrca->database(), tbOrca->value(QStringLiteral("Cod_MarcaEquip")).toInt()));
    abreComplemento(false);
    setEditavel(false);
    mostraDocumento();
}

void TfoCadOrcamentos::btnExcOrcaClick()
{
    const DocumentKey chave = chaveDaLista();
    // An empty list gives an empty type, and nothing is deleted.
    if (chave.tipo.isEmpty()) return;
    abreTabelas();
    tbOrca->refresh();
    const bool achou = tbOrca->findKey({chave.filial, chave.tipo, chave.codigo});
    // A settled service order with an end date is refused before permission and confirmation are
    // asked.
    if (achou && chave.tipo == kTipoOrdemServico && !tbOrca->fieldByName(QStringLiteral("DataFimOS")).isNull() &&
        tbOrca->value(QStringLiteral("Situacao")).toString() == kSituacaoBaixada) {
        ui::message(QStringLiteral("Ordem de serviço já foi baixada"));
        return;
    }
    if (!foundation::VerificaPermissaoUsuario(QStringLiteral("ExcluirPlexon"), true)) return;
    if (!ui::confirm(QStringLiteral("Confirma exclusão do registro?"))) return;
    // The log line is written with the delete, in its unit: a delete given up or failed logs
    // nothing, and a line that cannot be written deletes nothing.
    const core::NomesDocumento& nomes = core::nomesDocumento();
    // The line is built from the list's current row before the delete, since afterwards the row no
    // longer exists.
    const QString linha =
        QStringLiteral("Exclusão de %1: %2 | Cliente: %3 | Data: %4")
            .arg((chave.tipo == kTipoOrdemServico ? nomes.NomeDocOrdemServico : nomes.NomeDocOrcamento).trimmed())
            .arg(chave.codigo)
            .arg(qrOrc->value(QStringLiteral("Cod_Clifor")).toInt())
            .arg(qrOrc->fieldByName(QStringLiteral("DataEntrada")).asString());
    DocumentRemoval remocao(tbOrca->database());
    RepeteEnquantoBloqueado([&] {
        remocao.excluiDocumento(chave, [&] {
            foundation::GravaLogSistema(contexto().FilialAtual, objectName(), QStringLiteral("X"), contexto().CodUsuario,
                                        QStringLiteral("OrcaOfic"), linha);
        });
    });
    // Other windows are told the documents changed, then the list is rebuilt without the deleted
    // row.
    core::notifyContext(core::ContextEvent::DocumentsChanged);
    MontaListaOrcamentos();
    DBG_CONSULTA->setFocus();
}

void TfoCadOrcamentos::btGravarClick()
{
    // Only a header in insert or edit is saved.
    if (tbOrca->state() == db::DatasetState::Browse) return;
    // An item or trip still being entered must be saved or cancelled first.
    if (!detailEditsClosed()) return;
    // A complement already posted by a failed earlier save is reopened, so its fields can be
    // stored again.
    if (tbOrca2->state() == db::DatasetState::Browse) abreComplemento(true);
    gravaCampos();
    // The check comes after storing the fields so it sees the customer just chosen; the edit stays
    // open for correction.
    if (tbOrca->fieldByName(QStringLiteral("Cod_Clifor")).asInteger() == 0) {
        ui::message(QStringLiteral("Cliente em branco!"));
        return;
    }
    // With a payment date and the profile's rule, the document is marked settled as part of this
    // save.
    if (perfil_->baixaComDataOrcamento && !tbOrca->fieldByName(QStringLiteral("DataOrca")).isNull() &&
        tbOrca->value(QStringLiteral("Situacao")).toString() != kSituacaoBaixada)
        tbOrca->setValue(QStringLiteral("Situacao"), kSituacaoBaixada);
    // The chosen job site's name and city are copied into the complement.
    if (perfil_->obraNoComplemento && tbOrca->fieldByName(QStringLiteral("Responsavel")).asInteger() != 0) {
        db::Query obra(db::aliases::kBrixel, QStringLiteral("SELECT Obra, Cidade FROM Endereco"
                                                            " WHERE Filial = ? AND Cod_Clifor = ? AND Codigo = ?"));
        obra.addBindValue(tbOrca->value(QStringLiteral("Filial")));
        obra.addBindValue(tbOrca->value(QStringLiteral("Cod_Clifor")));
        obra.addBindValue(tbOrca->value(QStringLiteral("Responsavel")));
        obra.open();
        if (!obra.isEmpty()) {
            tbOrca2->setValue(QStringLiteral("Obra"), obra.value(QStringLiteral("Obra")));
            tbOrca2->setValue(QStringLiteral("CidadeObra"), obra.value(QStringLiteral("Cidade")));
        }
    }
    try {
        // The complement goes first, and with the header or not at all; so does a brand typed
        // new, which is registered with the document that names it.
        db::WriteTransaction transacao(tbOrca->database());
        const QString marca = EdMarca->text();
        tbOrca->setValue(QStringLiteral("Cod_MarcaEquip"),
                         marca.isEmpty() ? QVariant() : QVariant(brandCode(tbOrca->database(), marca)));
        if (perfil_->servicoDeslocamento) itens->adicionaServicoDeslocamento();
        tbOrca2->post();
        const db::Table::RecordSave gravar(*tbOrca);  // a document being included is one from now on
        tbOrca->post();
        transacao.commit();
    } catch (const db::DbError&) {
        // After a rollback the complement goes back to edit and the totals are recomputed, so the
        // user can correct and save again; the error still goes to the caller.
        if (tbOrca2->state() == db::DatasetState::Browse) abreComplemento(true);
        if (perfil_->servicoDeslocamento) itens->CalculaTotais();  // without the item rolled back
        throw;
    }
    core::notifyContext(core::ContextEvent::DocumentsChanged);
    // Back on the list, placed on the code just saved.
    voltaParaLista(tbOrca->value(QStringLiteral("Codigo")).toInt());
}

void TfoCadOrcamentos::voltaParaLista(int codigo)
{
    ModoDocumento.clear();
    showList();
    // The order is set to Código so the code search in Edit1Change finds the row.
    ComboBox1->setCurrentIndex(kIndiceOrdemCodigo);
    MontaListaOrcamentos();
    Edit1->setText(QString::number(codigo));
    Edit1Change();
    DBG_CONSULTA->setFocus();
}

void TfoCadOrcamentos::btCancelarClick()
{
    // Read before the cancel, which clears the mode.
    const bool alterando = ModoDocumento == foundation::kAlterMode;
    cancelDetailEdits();  // the item or trip being entered goes with the document's edit
    cancelaCabecalho(*this, *tbOrca, *tbOrca2, [this] { MontaListaOrcamentos(); });
    showList();
    if (alterando && qrOrc->active()) {
        // The items saved meanwhile stored their totals: the list shows them, on the same row.
        const qint64 marca = qrOrc->bookmark();
        MontaListaOrcamentos();
        qrOrc->gotoBookmark(marca);
    }
}

void TfoCadOrcamentos::btnQuantidadesClick()
{
    const DocumentKey chave = chaveDaLista();
    if (chave.tipo.isEmpty()) return;
    // When the dialog reports no change, nothing is refreshed.
    if (!mostraAlteraQuantidades(tbOrcai->database(), chave, verificacaoDoEditor(tbOrcai->database(), chave, *perfil_)))
        return;
    tbOrcai->refresh();
    MontaListaOrcamentos();
    Edit1->setText(QString::number(chave.codigo));
    Edit1Change();
}

void TfoCadOrcamentos::Button2Click()
{
    const int codigo = foundation::PesquisaRapidaCliFor();
    // A result of zero or less means no customer was picked.
    if (codigo <= 0) return;
    DBLookupComboBox2DropDown();  // a customer registered after the editor opened is there too
    // Only the combo of the active variant is set; the job sites follow the new customer.
    QComboBox* cliente = eletronica_ativa_ ? cbClienteEle_ : DBLookupComboBox2;
    cliente->setCurrentIndex(cliente->findData(codigo));
    preencheObras(codigo);
}

bool TfoCadOrcamentos::DBLookupComboBox2Exit()
{
    // Only customers flagged "1" block leaving; any other value, or no item, passes.
    if (DBLookupComboBox2->currentData(kPapelSistema).toString() != QStringLiteral("1")) return true;
    ui::message(QStringLiteral("ATENÇÃO! Você deve escolher um código de cliente."));
    DBLookupComboBox2->setFocus();
    return false;
}

void TfoCadOrcamentos::TabSheet2Enter()
{
    // With no current header the type is empty, which hides both boxes when their profile flags
    // are on.
    const QString tipo =
        tbOrca->active() && !tbOrca->isEmpty() ? tbOrca->value(QStringLiteral("Tipo")).toString() : QString();
    if (perfil_->origemSoEmOrdemServico) gbOrigem->setVisible(tipo == kTipoOrdemServico);
    if (perfil_->marcacoes) gbPrevisao_->setVisible(tipo == kTipoOrcamento);
}

void TfoCadOrcamentos::TabSheet8Enter()
{
    // Payment is editable only for an unsettled service order, and only when the profile keeps
    // payment on this page.
    gbPagamento->setEnabled(perfil_->pagamentoNoEncerramento && tbOrca->active() && !tbOrca->isEmpty() &&
                            tbOrca->value(QStringLiteral("Tipo")).toString() == kTipoOrdemServico &&
                            tbOrca->value(QStringLiteral("Situacao")).toString() != kSituacaoBaixada);
}

void TfoCadOrcamentos::DBLookupComboBox2DropDown()
{
    // Both header variants look customers up; customers another workstation registered meanwhile
    // show in either.
    for (QComboBox* c : {DBLookupComboBox2, cbClienteEle_}) consultas_.preenche(c);
}

void TfoCadOrcamentos::Button21Click()
{
    // The customer lookups keep their name order whatever the printing did: only the list returns.
    showList();
}

void TfoCadOrcamentos::DblDescEquipEletrClick()
{
    if (auto* descricao = qobject_cast<QLineEdit*>(eletronica_.control(tbOrca, QStringLiteral("Descricao"))))
        descricao->setText(cbEquipamentoEle_->currentText());
}

void TfoCadOrcamentos::Button4Click()
{
    close();
}

void TfoCadOrcamentos::FormClose()
{
    // The page helpers close before the datasets they read are closed below.
    servicosTecnico->fecha();
    deslocamentos->fecha();
    // An insert or edit under way is cancelled; a window whose opening failed has none (its header
    // table may not even be open).
    const db::DatasetState estado = tbOrca->state();
    // An include is cancelled even when the header is not in edit, so an appended complement is
    // not left behind.
    if (ModoDocumento == foundation::kIncludeMode ||
        (estado != db::DatasetState::Browse && estado != db::DatasetState::Inactive))
        btCancelarClick();
    for (db::Dataset* d : std::initializer_list<db::Dataset*>{qrOrc, tbOrcai, tbOrca2, tbOrca}) d->close();
}

bool TfoCadOrcamentos::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Edit1 && event->type() == QEvent::FocusIn) Edit1Enter();
    if (watched == DBG_CONSULTA && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_F5) {
        runGuarded([this] { MontaListaOrcamentos(); });
        // F5 is consumed, so the grid does not handle it again.
        return true;
    }
    return RegisterForm::eventFilter(watched, event);
}

void TfoCadOrcamentos::Button7Click()
{
    const DocumentKey chave = chaveDaLista();
    if (chave.tipo.isEmpty()) return;
    // The margin is computed for the list's current document and its customer.
    MargemContribuicao(chave, qrOrc->fieldByName(QStringLiteral("Cod_Clifor")).asInteger());
}

void TfoCadOrcamentos::btnImpOrcaClick()
{
    // Tables are opened first because the print page reads them for the list's current document.
    abreTabelas();
    Impressao->btnImpOrcaClick(chaveDaLista());
}

}  // namespace plexon::quotes
