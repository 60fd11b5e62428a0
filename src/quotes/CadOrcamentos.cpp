#include "quotes/CadOrcamentos.h"

#include "core/Contexto.h"
#include "core/DatasetHelpers.h"
#include "core/NomesDocumento.h"
#include "foundation/AutorizaSenha.h"
#include "foundation/LogSistema.h"
#include "foundation/Parametros.h"
#include "foundation/ParametrosEmpresa.h"
#include "foundation/Permissoes.h"
#include "foundation/PesquisaCliFor.h"
#include "platform/db/Errors.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/db/WriteTransaction.h"
#include "platform/os/Clock.h"
#include "platform/ui/DatasetModel.h"
#include "platform/ui/Dialogs.h"
#include "quotes/DocumentNumbering.h"
#include "quotes/DocumentRemoval.h"
#include "quotes/EscolheDocumento.h"
#include "quotes/MarcaEquipamento.h"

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

using namespace plexon::core;

namespace plexon::quotes {

namespace {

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
    " WHERE A.FILIAL = ?");

// An item of the order combo: the ORDER BY clause and the list column the search box reads.
struct OrdemLista {
    QString item;
    QString ordem;
    QString campo;
};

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
constexpr int kUltimaOrdemServico = 100000000;
constexpr int kSenhaAlteraOsEncerrada = 154;
const QString kFormatoData = QStringLiteral("dd/MM/yyyy");
const QString kEletronica = QStringLiteral("Eletrônica");
const QString kSituacaoAberta = QStringLiteral("A");
const QString kSituacaoEncerrada = QStringLiteral("E");
const QString kSituacaoBaixada = QStringLiteral("B");
const QString kRegistroBloqueado = QStringLiteral("Existe outro usuário alterando este registro");

// The logical header fields a new document starts with as false.
const QStringList& logicosIniciais()
{
    static const QStringList campos{
        "Complemento",  "Garantia",    "Ativo",         "RegPolicia",     "CheCapo",     "ChePBrisa",
        "CheTeto",      "CheVPortaDE", "CheVPortaTE",   "ChePLamaTE",     "ChePortaTE",  "CheRVisorE",
        "ChePortaDE",   "CheSaiaE",    "ChePLamaDE",    "ChePiscaE",      "CheFarolE",   "CheFaroleteE",
        "CheGrade",     "ChePChoqueD", "CheFaroleteD",  "CheFarolD",      "ChePiscaD",   "CheVidroT",
        "CheVPortaTD",  "CheVPortaDD", "CheRVisorD",    "ChePLamaDD",     "ChePortaDD",  "CheSaiaD",
        "ChePortaTD",   "ChePLamaTD",  "CheSinaleiraD", "CheTampaPMalas", "ChePChoqueT", "CheSinaleiraE",
        "AceAerofolio", "AceAntena",   "AceBreakLight", "AceChRoda",      "AceEstepe",   "AceMacaco",
        "AceRadioTF",   "AceRadioCD",  "AceTapetes",    "AceTriangulo"};
    return campos;
}

// Label and control pairs laid out in rows of a grid, `colunas` pairs a row.
class Grade {
public:
    Grade(QWidget* pai, int colunas) : layout_(new QGridLayout(pai)), colunas_(colunas)
    {
        layout_->setHorizontalSpacing(8);
        for (int c = 0; c < colunas; ++c) layout_->setColumnStretch(2 * c + 1, 1);
    }
    template <class W>
    W* campo(const QString& rotulo, W* controle, int largura = 1)
    {
        if (coluna_ + largura > colunas_) pulaLinha();
        auto* l = new QLabel(rotulo);
        l->setBuddy(controle);
        layout_->addWidget(l, linha_, 2 * coluna_);
        layout_->addWidget(controle, linha_, 2 * coluna_ + 1, 1, 2 * largura - 1);
        ultimos_ = {l, controle};
        coluna_ += largura;
        if (coluna_ >= colunas_) pulaLinha();
        return controle;
    }
    void inteira(QWidget* w)
    {
        if (coluna_ > 0) pulaLinha();
        layout_->addWidget(w, linha_, 0, 1, 2 * colunas_);
        pulaLinha();
    }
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

QLineEdit* edit(const QString& nome, int maximo = 0)
{
    auto* e = new QLineEdit;
    e->setObjectName(nome);
    if (maximo > 0) e->setMaxLength(maximo);
    return e;
}

QLineEdit* editData(const QString& nome)
{
    QLineEdit* e = edit(nome, kTamanhoData);
    e->setPlaceholderText(QStringLiteral("dd/mm/aaaa"));
    return e;
}

QPlainTextEdit* memo(const QString& nome)
{
    auto* m = new QPlainTextEdit;
    m->setObjectName(nome);
    m->setTabChangesFocus(true);
    m->setMinimumHeight(60);
    return m;
}

QCheckBox* check(const QString& nome, const QString& texto)
{
    auto* c = new QCheckBox(texto);
    c->setObjectName(nome);
    return c;
}

QComboBox* combo(const QString& nome)
{
    auto* c = new QComboBox;
    c->setObjectName(nome);
    return c;
}

void mostra(const QList<QWidget*>& controles, bool visivel)
{
    for (QWidget* w : controles) w->setVisible(visivel);
}

// Asks while another workstation holds the record, as EditaRegistro does; false on Cancel.
bool tentaDeNovo(const std::function<void()>& acao)
{
    for (;;) {
        try {
            acao();
            return true;
        } catch (const db::DbError& e) {
            if (!e.isRecordLocked()) throw;
            if (ui::message(kRegistroBloqueado, ui::MsgKind::Warning, ui::Ok | ui::Cancel,
                            QStringLiteral("Registro bloqueado")) != ui::Ok)
                return false;
        }
    }
}

}  // namespace

TfoCadOrcamentos::TfoCadOrcamentos(QWidget* parent) : CadastroBase(parent)
{
    setObjectName(QStringLiteral("foCadOrcamentos"));
    resize(980, 640);
    perfil_ = &perfilDaInstalacao(0);

    qrOrc = new db::Query(this);
    qrOrc->setObjectName(QStringLiteral("qrOrc"));
    tbOrca = new db::Table(db::aliases::kBrixel, QStringLiteral("OrcaOfic"), this);
    tbOrca->setObjectName(QStringLiteral("tbOrca"));
    tbOrca2 = new db::Table(db::aliases::kBrixel, QStringLiteral("OrcaOfic_2"), this);
    tbOrca2->setObjectName(QStringLiteral("tbOrca2"));
    tbOrcai = new db::Table(db::aliases::kBrixel, QStringLiteral("OrcaOfii"), this);
    tbOrcai->setObjectName(QStringLiteral("tbOrcai"));
    tbOrcai->setMasterSource(tbOrca, QStringLiteral("Filial;Tipo;Codigo"), QStringLiteral("Filial;Tipo;NumOrca"));

    criaLista();
    criaGeral();
    criaComplemento();
    TabDeslocamentos = adicionaPagina(QStringLiteral("TabDeslocamentos"), QStringLiteral("Deslocamentos"));
    criaItens();
    criaEncerramento();
    TabImpressao = adicionaPagina(QStringLiteral("TabImpressao"), QStringLiteral("Impressão"));
    TabServicosTecnico = adicionaPagina(QStringLiteral("TabServicosTecnico"), QStringLiteral("Serviços p/Técnico"));
    connect(PageControl1, &QTabWidget::currentChanged, this, [this](int i) {
        if (PageControl1->widget(i) == TabSheet2) executa([this] { TabSheet2Enter(); });
        if (i == 0) setEditavel(true);  // the list page enables the buttons again
    });
    mostraLista();
}

TfoCadOrcamentos::~TfoCadOrcamentos()
{
    if (foCadOrcamentos == this) foCadOrcamentos = nullptr;
}

void TfoCadOrcamentos::criaLista()
{
    QWidget* pagina = paginaLista();
    ComboBox1 = combo(QStringLiteral("ComboBox1"));
    ComboBox2 = combo(QStringLiteral("ComboBox2"));
    ComboBox3 = combo(QStringLiteral("ComboBox3"));
    lbMedico = new QLabel(QStringLiteral("Médico"));
    lbMedico->setBuddy(ComboBox3);
    Edit1 = edit(QStringLiteral("Edit1"));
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
    DBG_CONSULTA->installEventFilter(this);
    modelo_ = new ui::DatasetModel(qrOrc,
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
                                    {QStringLiteral("ValorPecas"), 80, QStringLiteral("Valor Peças")},
                                    {QStringLiteral("ValorMO"), 80, QStringLiteral("Valor M.O.")},
                                    {QStringLiteral("ValorTotal"), 80, QStringLiteral("Valor Total")},
                                    {QStringLiteral("OBRA"), 120, QStringLiteral("Obra")},
                                    {QStringLiteral("CIDADEOBRA"), 100, QStringLiteral("Cidade Obra")},
                                    {QStringLiteral("NomeCondut"), 120, QStringLiteral("Solicitante")}},
                                   this);
    ui::bindTableView(DBG_CONSULTA, modelo_);
    connect(qrOrc, &db::Dataset::scrolled, this, [this] { atualizaBotaoGerar(); });

    auto* botoes = new QHBoxLayout;
    btnIncOrca = botao(pagina, QStringLiteral("btnIncOrca"), QStringLiteral("Incluir"), [this] { btnIncOrcaClick(); });
    btnAltOrca = botao(pagina, QStringLiteral("btnAltOrca"), QStringLiteral("Alterar"), [this] { btnAltOrcaClick(); });
    Button28 = botao(pagina, QStringLiteral("Button28"), QStringLiteral("Consultar"), [this] { Button28Click(); });
    btnExcOrca = botao(pagina, QStringLiteral("btnExcOrca"), QStringLiteral("Excluir"), [this] { btnExcOrcaClick(); });
    // Conversion and order generation hang on this button; until they exist it only shows.
    BtnGerarOS = botao(pagina, QStringLiteral("BtnGerarOS"), QStringLiteral("Gerar OS"), [] {});
    BtnGerarOS->setEnabled(false);
    Button4 = botao(pagina, QStringLiteral("Button4"), QStringLiteral("Fechar"), [this] { Button4Click(); });
    for (QWidget* b : QList<QWidget*>{btnIncOrca, btnAltOrca, Button28, btnExcOrca, BtnGerarOS}) botoes->addWidget(b);
    botoes->addStretch(1);
    botoes->addWidget(Button4);

    auto* layout = new QVBoxLayout(pagina);
    layout->addLayout(topo);
    layout->addWidget(DBG_CONSULTA, 1);
    layout->addLayout(botoes);

    connect(ComboBox1, &QComboBox::activated, this, [this] { executa([this] { ComboBox1Change(); }); });
    connect(ComboBox2, &QComboBox::activated, this, [this] { executa([this] { ComboBox2Change(); }); });
    connect(ComboBox3, &QComboBox::activated, this, [this] { executa([this] { ComboBox3Change(); }); });
    connect(Edit1, &QLineEdit::textEdited, this, [this] { executa([this] { Edit1Change(); }); });
}

QComboBox* TfoCadOrcamentos::comboDeConsulta(const QString& nome, const QString& sql, bool comVazio)
{
    QComboBox* c = combo(nome);
    c->setProperty("comVazio", comVazio);
    combosConsulta_.append(c);
    sqlConsulta_.append(sql);
    return c;
}

void TfoCadOrcamentos::criaGeral()
{
    TabSheet2 = adicionaPagina(QStringLiteral("TabSheet2"), QStringLiteral("Geral"));
    PageControl2 = new QTabWidget;
    PageControl2->setObjectName(QStringLiteral("PageControl2"));
    TabGenerica = new QWidget;
    TabGenerica->setObjectName(QStringLiteral("TabGenerica"));
    TabEletronica = new QWidget;
    TabEletronica->setObjectName(QStringLiteral("TabEletronica"));
    PageControl2->addTab(TabGenerica, QStringLiteral("Genérica"));
    PageControl2->addTab(TabEletronica, kEletronica);
    criaGenerica();
    criaEletronica();

    auto* botoes = new QHBoxLayout;
    btGravar = botao(TabSheet2, QStringLiteral("btGravar"), QStringLiteral("Gravar"), [this] { btGravarClick(); });
    btCancelar =
        botao(TabSheet2, QStringLiteral("btCancelar"), QStringLiteral("Cancelar"), [this] { btCancelarClick(); });
    segueEditavel(btGravar);
    botoes->addStretch(1);
    botoes->addWidget(btGravar);
    botoes->addWidget(btCancelar);
    auto* layout = new QVBoxLayout(TabSheet2);
    layout->addWidget(PageControl2, 1);
    layout->addLayout(botoes);
}

void TfoCadOrcamentos::criaGenerica()
{
    auto& v = generica_;
    Grade g(TabGenerica, 3);
    auto* codigo = g.campo(QStringLiteral("Código"), edit(QStringLiteral("DBEdit1")));
    codigo->setReadOnly(true);
    v.liga(codigo, tbOrca, QStringLiteral("Codigo"));
    v.liga(g.campo(QStringLiteral("Orçamentista"),
                   comboDeConsulta(QStringLiteral("DBLookupComboBox1"),
                                   QStringLiteral("SELECT Codigo, Nome FROM Resptec ORDER BY Nome")),
                   2),
           tbOrca, QStringLiteral("Orcamentista"));

    DBLookupComboBox2 = comboDeConsulta(
        QStringLiteral("DBLookupComboBox2"),
        QStringLiteral("SELECT Cod_Clifor, NOME, SISTEMA, TELEFONE1 FROM Clifor WHERE Filial = ? ORDER BY NOME"));
    DBLookupComboBox2->installEventFilter(this);
    v.liga(g.campo(QStringLiteral("Cliente"), DBLookupComboBox2, 2), tbOrca, QStringLiteral("Cod_Clifor"));
    auto* cliente = new QWidget;
    auto* lc = new QHBoxLayout(cliente);
    lc->setContentsMargins(0, 0, 0, 0);
    Button2 = botao(cliente, QStringLiteral("Button2"), QStringLiteral("Pesquisa"), [this] { Button2Click(); });
    lbFone_ = new QLabel;
    lbFone_->setObjectName(QStringLiteral("lbTelefone1"));
    lc->addWidget(Button2);
    lc->addWidget(lbFone_, 1);
    g.campo(QStringLiteral("Fone"), cliente);
    connect(DBLookupComboBox2, &QComboBox::currentIndexChanged, this,
            [this] { lbFone_->setText(DBLookupComboBox2->currentData(Qt::UserRole + 1).toString()); });

    v.liga(g.campo(QStringLiteral("Data"), editData(QStringLiteral("DBEdit3"))), tbOrca, QStringLiteral("DataEntrada"));
    v.liga(g.campo(QStringLiteral("Solicitante"), edit(QStringLiteral("DBEdit4"), 40)), tbOrca,
           QStringLiteral("NomeCondut"));
    v.liga(g.campo(QStringLiteral("Local"), edit(QStringLiteral("DBEdit5"), 60)), tbOrca,
           QStringLiteral("LocalSinistro"));
    v.liga(g.campo(QStringLiteral("Pedido"), edit(QStringLiteral("DBEdit6"))), tbOrca, QStringLiteral("Num_Pdcp"));
    pedido_ = g.ultimos();
    v.liga(g.campo(QStringLiteral("Local Vistoria"), edit(QStringLiteral("DBEdit7"), 60)), tbOrca,
           QStringLiteral("LocalVist"));
    v.liga(g.campo(QStringLiteral("Nota Entrada"), edit(QStringLiteral("DBEdit8"))), tbOrca2,
           QStringLiteral("NotaEntr"));
    pagamentoENotas_ += g.ultimos();
    v.liga(g.campo(QStringLiteral("Data Nota"), editData(QStringLiteral("DBEdit9"))), tbOrca2,
           QStringLiteral("DataNotaEntr"));
    pagamentoENotas_ += g.ultimos();
    v.liga(g.campo(QStringLiteral("Autorizante"), edit(QStringLiteral("DBEdit10"), 40)), tbOrca2,
           QStringLiteral("Autorizante"));

    gbPrevisao_ = new QGroupBox(QStringLiteral(" Previsão Entrega "));
    gbPrevisao_->setObjectName(QStringLiteral("gbPrevisao"));
    {
        Grade p(gbPrevisao_, 3);
        v.liga(p.campo(QStringLiteral("Data"), editData(QStringLiteral("DBEdit11"))), tbOrca,
               QStringLiteral("DataPrevSai"));
        v.liga(p.campo(QStringLiteral("Hora"), edit(QStringLiteral("DBEdit12"), 5)), tbOrca,
               QStringLiteral("HoraPrevSai"));
        v.liga(p.campo(QStringLiteral("Prazo Entrega"), edit(QStringLiteral("DBEdit13"), 30)), tbOrca,
               QStringLiteral("TipoSeg"));
    }
    g.inteira(gbPrevisao_);
    v.liga(g.campo(QStringLiteral("Cond. Pagamento"), edit(QStringLiteral("DBEdit14"), 60), 3), tbOrca,
           QStringLiteral("CondPgto"));
    pagamentoENotas_ += g.ultimos();

    cbEquipamentoGen_ = comboDeConsulta(QStringLiteral("DBLookupComboBox3"),
                                        QStringLiteral("SELECT Codigo, Descricao, Modelo FROM Compress"
                                                       " WHERE Filial = ? AND (Grupo IS NULL OR Grupo = 0)"
                                                       " ORDER BY DESCRICAO, MODELO"));
    v.liga(g.campo(QStringLiteral("Equipamento"), cbEquipamentoGen_, 2), tbOrca, QStringLiteral("Cod_Equipto"));
    equipamento_ += g.ultimos();
    v.liga(g.campo(QStringLiteral("Série"), edit(QStringLiteral("DBEdit15"), 15)), tbOrca,
           QStringLiteral("Serie_Equipto"));
    equipamento_ += g.ultimos();
    auto* acessorios = edit(QStringLiteral("DBEdit16"), 70);
    v.liga(g.campo(QStringLiteral("Acessórios"), acessorios, 2), tbOrca2, QStringLiteral("Acessorios"));
    equipamento_ += g.ultimos();
    lbAcessorios_ = qobject_cast<QLabel*>(g.ultimos().first());
    v.liga(
        g.campo(QStringLiteral("Vendedor"),
                comboDeConsulta(
                    QStringLiteral("DBLookupComboBox4"),
                    QStringLiteral("SELECT Cod_Vende, NOME_VENDE FROM VENDEDOR WHERE Filial = ? ORDER BY NOME_VENDE"))),
        tbOrca2, QStringLiteral("Cod_Vende"));
    vendedor_ = g.ultimos();
    v.liga(g.campo(QStringLiteral("Obra"),
                   comboDeConsulta(QStringLiteral("DBLookupComboBox5"),
                                   QStringLiteral("SELECT Codigo, Obra FROM Endereco WHERE Filial = ? ORDER BY Obra")),
                   2),
           tbOrca, QStringLiteral("Responsavel"));
    obra_ = g.ultimos();
    v.liga(g.campo(QStringLiteral("Valor Frete"), edit(QStringLiteral("DBEdit17"))), tbOrca2,
           QStringLiteral("Vlr_Frete"));
    pagamentoENotas_ += g.ultimos();
    v.liga(g.campo(QStringLiteral("Tipo Frete"), edit(QStringLiteral("DBEdit18"), 3)), tbOrca2,
           QStringLiteral("TipoFrete"));
    pagamentoENotas_ += g.ultimos();

    gbOrigem = new QGroupBox(perfil_->tituloOrigem);
    gbOrigem->setObjectName(QStringLiteral("DBRadioGroup1"));
    cbOrigemGen_ = combo(QStringLiteral("cbOrigem"));
    (new QHBoxLayout(gbOrigem))->addWidget(cbOrigemGen_);
    v.liga(cbOrigemGen_, tbOrca, QStringLiteral("Origem"));
    gbServico_ = new QGroupBox(QStringLiteral(" Serviço "));
    gbServico_->setObjectName(QStringLiteral("gbServico"));
    {
        auto* l = new QHBoxLayout(gbServico_);
        auto* interno = check(QStringLiteral("DBCheckBox1"), QStringLiteral("Interno"));
        auto* externo = check(QStringLiteral("DBCheckBox2"), QStringLiteral("Externo"));
        auto* empresa = check(QStringLiteral("DBCheckBox3"), QStringLiteral("Equip. Pertis"));
        v.liga(interno, tbOrca2, QStringLiteral("ServInterno"));
        v.liga(externo, tbOrca2, QStringLiteral("ServExterno"));
        v.liga(empresa, tbOrca2, QStringLiteral("ServEmpresa"));
        for (QWidget* w : QList<QWidget*>{interno, externo, empresa}) l->addWidget(w);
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
    gbGrade_->setVisible(false);
    v.liga(g.campo(QStringLiteral("Observações"), memo(QStringLiteral("DBMemo3")), 3), tbOrca,
           QStringLiteral("Observacoes"));
    v.liga(g.campo(QStringLiteral("Transporte / Prazo de Entrega / Validade"), memo(QStringLiteral("DBMemo7")), 3),
           tbOrca, QStringLiteral("Observacao"));
    obra_ += g.ultimos();
    g.fim();
}

void TfoCadOrcamentos::criaEletronica()
{
    auto& v = eletronica_;
    Grade g(TabEletronica, 3);
    v.liga(g.campo(QStringLiteral("Orçamentista"),
                   comboDeConsulta(QStringLiteral("DBLookupComboBoxEle1"),
                                   QStringLiteral("SELECT Codigo, Nome FROM Resptec ORDER BY Nome"))),
           tbOrca, QStringLiteral("Orcamentista"));
    cbClienteEle_ = comboDeConsulta(
        QStringLiteral("DBLookupComboBoxEle2"),
        QStringLiteral("SELECT Cod_Clifor, NOME, SISTEMA, TELEFONE1 FROM Clifor WHERE Filial = ? ORDER BY NOME"));
    v.liga(g.campo(QStringLiteral("Cliente"), cbClienteEle_, 2), tbOrca, QStringLiteral("Cod_Clifor"));
    v.liga(g.campo(QStringLiteral("Entrada"), editData(QStringLiteral("DBEditEle1"))), tbOrca,
           QStringLiteral("DataEntrada"));
    v.liga(g.campo(QStringLiteral("Previsão"), editData(QStringLiteral("DBEditEle2"))), tbOrca,
           QStringLiteral("DataPrevSai"));
    v.liga(g.campo(QStringLiteral("Hora"), edit(QStringLiteral("DBEditEle3"), 5)), tbOrca,
           QStringLiteral("HoraPrevSai"));
    v.liga(g.campo(QStringLiteral("Nota Entrada"), edit(QStringLiteral("DBEditEle4"))), tbOrca2,
           QStringLiteral("NotaEntr"));
    v.liga(g.campo(QStringLiteral("Data Nota"), editData(QStringLiteral("DBEditEle5"))), tbOrca2,
           QStringLiteral("DataNotaEntr"));
    v.liga(g.campo(QStringLiteral("Cond. Pagamento"), edit(QStringLiteral("DBEditEle6"), 60)), tbOrca,
           QStringLiteral("CondPgto"));
    cbEquipamentoEle_ = comboDeConsulta(QStringLiteral("DblDescEquipEletr"),
                                        QStringLiteral("SELECT Codigo, Descricao, Modelo FROM Compress"
                                                       " WHERE Filial = ? AND (Grupo IS NULL OR Grupo = 0)"
                                                       " ORDER BY DESCRICAO, MODELO"));
    v.liga(g.campo(QStringLiteral("Equipamento"), cbEquipamentoEle_, 2), tbOrca, QStringLiteral("Cod_Equipto"));
    EdMarca = g.campo(QStringLiteral("Marca"), edit(QStringLiteral("EdMarca"), 35));
    v.liga(g.campo(QStringLiteral("Descrição"), edit(QStringLiteral("DBEditEle7"), 50), 2), tbOrca,
           QStringLiteral("Descricao"));
    v.liga(g.campo(QStringLiteral("Série"), edit(QStringLiteral("DBEditEle8"), 15)), tbOrca,
           QStringLiteral("Serie_Equipto"));
    v.liga(g.campo(QStringLiteral("Modelo"), edit(QStringLiteral("DBEditEle9"), 20)), tbOrca,
           QStringLiteral("ModeloEquip"));
    v.liga(g.campo(QStringLiteral("Acessórios"), edit(QStringLiteral("DBEditEle10"), 70), 2), tbOrca2,
           QStringLiteral("Acessorios"));
    cbOrigemEle_ = combo(QStringLiteral("cbOrigemEle"));
    v.liga(g.campo(QStringLiteral("Origem"), cbOrigemEle_), tbOrca, QStringLiteral("Origem"));
    v.liga(g.campo(QStringLiteral("Autorização"), editData(QStringLiteral("DBEditEle11"))), tbOrca,
           QStringLiteral("DataAut"));
    v.liga(g.campo(QStringLiteral("Hora Aut."), edit(QStringLiteral("DBEditEle12"), 5)), tbOrca,
           QStringLiteral("HoraAut"));
    v.liga(
        g.campo(QStringLiteral("Status"),
                comboDeConsulta(QStringLiteral("DBLookupComboBoxEle3"),
                                QStringLiteral("SELECT Codigo, Descricao FROM OrcaOfic_StatusOS ORDER BY Descricao"))),
        tbOrca2, QStringLiteral("Status"));
    v.liga(g.campo(QStringLiteral("Serviços Solicitados"), memo(QStringLiteral("DBMemoEle1")), 3), tbOrca,
           QStringLiteral("ServSolic"));
    v.liga(g.campo(QStringLiteral("Defeito Detectado"), memo(QStringLiteral("DBMemoEle2")), 3), tbOrca2,
           QStringLiteral("DefeitoDetectado"));
    v.liga(g.campo(QStringLiteral("Obs. Complementar"), memo(QStringLiteral("DBMemoEle3")), 3), tbOrca2,
           QStringLiteral("ObsComplementar"));
    v.liga(g.campo(QStringLiteral("Observações"), memo(QStringLiteral("DBMemoEle4")), 3), tbOrca,
           QStringLiteral("Observacoes"));
    g.fim();
}

void TfoCadOrcamentos::criaComplemento()
{
    TabComplemento = adicionaPagina(QStringLiteral("TabComplemento"), QStringLiteral("Complemento"));
    auto& v = campos();
    Grade g(TabComplemento, 3);
    v.liga(g.campo(QStringLiteral("Cliente"), edit(QStringLiteral("DBEditC1"), 45), 2), tbOrca2,
           QStringLiteral("Nome_Clifor"));
    v.liga(g.campo(QStringLiteral("CPF"), edit(QStringLiteral("DBEditC2"), 14)), tbOrca2, QStringLiteral("CPF_Clifor"));
    v.liga(g.campo(QStringLiteral("Endereço"), edit(QStringLiteral("DBEditC3"), 70), 2), tbOrca2,
           QStringLiteral("End_Clifor"));
    v.liga(g.campo(QStringLiteral("Cidade"), edit(QStringLiteral("DBEditC4"), 30)), tbOrca2,
           QStringLiteral("Cidade_Clifor"));
    v.liga(g.campo(QStringLiteral("Fone"), edit(QStringLiteral("DBEditC5"), 20)), tbOrca2,
           QStringLiteral("Fone_Clifor"));
    v.liga(g.campo(QStringLiteral("E-mail"), edit(QStringLiteral("DBEditC6"), 60), 2), tbOrca2,
           QStringLiteral("Email_Clifor"));
    v.liga(g.campo(QStringLiteral("Mecânico"), edit(QStringLiteral("DBEditC7"), 40), 2), tbOrca2,
           QStringLiteral("Mecanico"));
    v.liga(g.campo(QStringLiteral("Valor Mínimo da M.O."), edit(QStringLiteral("DBEditC8"))), tbOrca2,
           QStringLiteral("VlrMinServico"));
    nota7_ = g.ultimos();
    for (int n = 1; n <= 3; ++n) {
        auto* grupo = new QGroupBox(QStringLiteral(" Deslocamento %1 ").arg(n));
        Grade d(grupo, 4);
        const QString s = QString::number(n);
        const auto liga = [&](const QString& rotulo, QLineEdit* e, const QString& campo) {
            v.liga(d.campo(rotulo, e), tbOrca2, campo + s);
        };
        liga(QStringLiteral("Data"), editData(QStringLiteral("DBEditD%1a").arg(n)), QStringLiteral("Data_Desloc"));
        liga(QStringLiteral("Saída"), edit(QStringLiteral("DBEditD%1b").arg(n), 5), QStringLiteral("Hora_Saida"));
        liga(n == 1 && perfil_->mostraCamposNota7 ? QStringLiteral("Nº RAT") : QStringLiteral("Km Saída"),
             edit(QStringLiteral("DBEditD%1c").arg(n)), QStringLiteral("Km_Saida"));
        liga(QStringLiteral("Cheg. Cliente"), edit(QStringLiteral("DBEditD%1d").arg(n), 5),
             QStringLiteral("Hora_CheCli"));
        liga(QStringLiteral("Saída Cliente"), edit(QStringLiteral("DBEditD%1e").arg(n), 5),
             QStringLiteral("Hora_SaiCli"));
        liga(QStringLiteral("Chegada"), edit(QStringLiteral("DBEditD%1f").arg(n), 5), QStringLiteral("Hora_Chegada"));
        liga(QStringLiteral("Km Chegada"), edit(QStringLiteral("DBEditD%1g").arg(n)), QStringLiteral("Km_Chegada"));
        g.inteira(grupo);
    }
    // The requested services show here in the generic header, on the header page in the other.
    generica_.liga(g.campo(QStringLiteral("Serviços a Serem Executados"), memo(QStringLiteral("DBMemo1")), 3), tbOrca,
                   QStringLiteral("ServSolic"));
    g.fim();
}

void TfoCadOrcamentos::criaItens()
{
    TabItens = adicionaPagina(QStringLiteral("TabItens"), QStringLiteral("Itens"));
    auto* grade = new QTableView;
    grade->setObjectName(QStringLiteral("DBGrid2"));
    auto* modelo = new ui::DatasetModel(tbOrcai,
                                        {{QStringLiteral("TipoItem"), 50, QStringLiteral("Tipo")},
                                         {QStringLiteral("Item"), 40},
                                         {QStringLiteral("Cod_Reduz"), 70, QStringLiteral("Código")},
                                         {QStringLiteral("Descr_Prod"), 280, QStringLiteral("Descrição")},
                                         {QStringLiteral("Quantidade"), 80},
                                         {QStringLiteral("PrecoUniLiq"), 90, QStringLiteral("Preço")},
                                         {QStringLiteral("TotalItem"), 90, QStringLiteral("Total")}},
                                        this);
    ui::bindTableView(grade, modelo);
    auto* layout = new QVBoxLayout(TabItens);
    layout->addWidget(grade, 1);
    layout->addWidget(gbGrade_ ? gbGrade_ : new QWidget);
}

void TfoCadOrcamentos::criaEncerramento()
{
    TabSheet8 = adicionaPagina(QStringLiteral("TabSheet8"), QStringLiteral("Encerramento"));
    auto& v = campos();
    Grade g(TabSheet8, 3);
    v.liga(g.campo(QStringLiteral("Entrada OS"), editData(QStringLiteral("DBEditE1"))), tbOrca,
           QStringLiteral("DataEntrOS"));
    v.liga(g.campo(QStringLiteral("Hora"), edit(QStringLiteral("DBEditE2"), 5)), tbOrca, QStringLiteral("HoraEntrOS"));
    v.liga(g.campo(QStringLiteral("Fim OS"), editData(QStringLiteral("DBEditE3"))), tbOrca,
           QStringLiteral("DataFimOS"));
    v.liga(g.campo(QStringLiteral("Data Orçamento"), editData(QStringLiteral("DBEditE4"))), tbOrca,
           QStringLiteral("DataOrca"));
    v.liga(g.campo(QStringLiteral("Retirado por"), edit(QStringLiteral("DBEditE5"), 40)), tbOrca2,
           QStringLiteral("RetiradoPor"));
    pagamentoENotas_ += g.ultimos();
    v.liga(g.campo(QStringLiteral("Data"), editData(QStringLiteral("DBEditE6"))), tbOrca2,
           QStringLiteral("DataRetirada"));
    pagamentoENotas_ += g.ultimos();
    for (int n = 1; n <= 2; ++n) {
        auto* grupo = new QGroupBox(QStringLiteral(" Nota %1 ").arg(n));
        grupo->setObjectName(QStringLiteral("gbNota%1").arg(n));
        Grade d(grupo, 3);
        const QString s = QString::number(n);
        v.liga(d.campo(QStringLiteral("Número"), edit(QStringLiteral("DBEditN%1a").arg(n))), tbOrca2,
               QStringLiteral("Num_Nota") + s);
        v.liga(d.campo(QStringLiteral("Data"), editData(QStringLiteral("DBEditN%1b").arg(n))), tbOrca2,
               QStringLiteral("Data_Nota") + s);
        v.liga(d.campo(QStringLiteral("Valor"), edit(QStringLiteral("DBEditN%1c").arg(n))), tbOrca2,
               QStringLiteral("Vlr_Nota") + s);
        g.inteira(grupo);
        pagamentoENotas_ << grupo;
    }
    v.liga(g.campo(QStringLiteral("Serviços Executados"), memo(QStringLiteral("DBMemo2")), 3), tbOrca,
           QStringLiteral("ServExec"));
    g.fim();
}

void TfoCadOrcamentos::abreTabelas()
{
    for (db::Table* t : {tbOrca, tbOrca2, tbOrcai})
        if (!t->active()) t->open();
}

void TfoCadOrcamentos::preencheListas()
{
    const int filial = contexto().FilialAtual;
    for (int i = 0; i < combosConsulta_.size(); ++i) {
        QComboBox* c = combosConsulta_[i];
        db::Query q(db::aliases::kBrixel, sqlConsulta_[i]);
        if (sqlConsulta_[i].contains(QLatin1Char('?'))) q.addBindValue(filial);
        q.open();
        const bool cliente = q.findField(QStringLiteral("SISTEMA")) != nullptr;
        c->clear();
        if (c->property("comVazio").toBool()) c->addItem(QString(), QVariant());
        for (q.first(); !q.eof(); q.next()) {
            QStringList textos;
            for (int f = 1; f < (cliente ? 2 : q.fieldCount()); ++f)
                if (!q.field(f).isNull()) textos << q.field(f).asString().trimmed();
            c->addItem(textos.join(QStringLiteral(" - ")), q.field(0).asInteger());
            if (cliente) {
                c->setItemData(c->count() - 1, q.fieldByName(QStringLiteral("TELEFONE1")).asString(), Qt::UserRole + 1);
                c->setItemData(c->count() - 1, q.fieldByName(QStringLiteral("SISTEMA")).asString(), Qt::UserRole + 2);
            }
        }
    }
    for (QComboBox* c : {cbOrigemGen_, cbOrigemEle_}) {
        c->clear();
        c->addItem(QString(), QVariant());
        for (const OpcaoOrigem& o : perfil_->origens) c->addItem(o.texto, o.valor);
    }
    ComboBox3->clear();
    ComboBox3->addItem(QStringLiteral("Todos"));
    db::Query equipe(db::aliases::kBrixel, QStringLiteral("SELECT Codigo, Nome FROM Resptec ORDER BY Codigo"));
    equipe.open();
    for (equipe.first(); !equipe.eof(); equipe.next())
        ComboBox3->addItem(QStringLiteral("%1-%2")
                               .arg(equipe.field(0).asInteger(), 4, 10, QLatin1Char('0'))
                               .arg(equipe.field(1).asString()));
}

void TfoCadOrcamentos::FormShow()
{
    perfil_ = &perfilDaInstalacao(contexto().NumeroClienteInstalacao);
    eletronica_ativa_ = foundation::LeParametroTexto(db::aliases::kBrixel, contexto().FilialAtual,
                                                     QStringLiteral("ModeloOs_Orcam")) == kEletronica;
    PageControl2->setTabVisible(0, !eletronica_ativa_);
    PageControl2->setTabVisible(1, eletronica_ativa_);
    PageControl2->setCurrentWidget(eletronica_ativa_ ? TabEletronica : TabGenerica);
    abreTabelas();
    preencheListas();
    aplicaPerfil();
    mostraLista();
    ComboBox1->setCurrentIndex(kIndiceOrdemCodigo);
    ComboBox2->setCurrentIndex(ComboBox2->count() - 1);  // "Todos"
    ComboBox3->setCurrentIndex(0);
    MontaListaOrcamentos();

    db::Query ultima(db::aliases::kBrixel, QStringLiteral("SELECT MAX(CODIGO) AS ULTIMO FROM ORCAOFIC"
                                                          " WHERE FILIAL = ? AND TIPO = ? AND CODIGO < ?"));
    ultima.addBindValue(contexto().FilialAtual);
    ultima.addBindValue(kTipoOrdemServico);
    ultima.addBindValue(kUltimaOrdemServico);
    ultima.open();
    Edit1->setText(QString::number(ultima.field(0).asInteger()));
    Edit1Change();
    Edit1->clear();
    Edit1->setFocus();
}

void TfoCadOrcamentos::aplicaPerfil()
{
    const PerfilInstalacao& p = *perfil_;
    const NomesDocumento nomes = NomesDocumentoDaInstalacao(contexto().NumeroClienteInstalacao);
    setWindowTitle(p.marcacoes ? QStringLiteral("Marcação e Consultas") : QStringLiteral("Orçamento / Ordem Serviço"));

    ComboBox1->clear();
    for (const OrdemLista& o : ordensPadrao()) ComboBox1->addItem(o.item);
    if (p.mostraObra)
        for (const OrdemLista& o : ordensObra()) ComboBox1->addItem(o.item);
    ComboBox2->clear();
    ComboBox2->addItem(p.marcacoes ? QStringLiteral("Marcação") : QStringLiteral("Orçamentos"), kTipoOrcamento);
    ComboBox2->addItem(p.marcacoes ? QStringLiteral("Consulta") : QStringLiteral("O. Serviço"), kTipoOrdemServico);
    ComboBox2->addItem(QStringLiteral("Todos"), QString());
    ComboBox3->setVisible(p.marcacoes);
    lbMedico->setVisible(p.marcacoes);
    for (int c : {15, 16, 17}) DBG_CONSULTA->setColumnHidden(c, !p.mostraObra);
    if (p.marcacoes) {
        const QStringList titulos{QStringLiteral("Cadastro"), QStringLiteral("Finaliza"),
                                  QStringLiteral("Num Consulta"), QStringLiteral("Valor Itens"),
                                  QStringLiteral("Valor Outros")};
        const QList<int> colunas{4, 5, 6, 8, 9};
        for (int i = 0; i < colunas.size(); ++i)
            DBG_CONSULTA->model()->setHeaderData(colunas[i], Qt::Horizontal, titulos[i]);
    }
    Q_UNUSED(nomes);

    gbGrade_->setVisible(p.mostraGrade);
    mostra(equipamento_, p.mostraEquipamento);
    if (lbAcessorios_) lbAcessorios_->setText(p.rotuloAcessorios);
    mostra(vendedor_, p.mostraVendedor);
    mostra(obra_, p.mostraObra);
    mostra(pedido_, p.mostraPedido);
    mostra(pagamentoENotas_, p.mostraPagamentoENotas);
    mostra(nota7_, p.mostraCamposNota7);
    gbPrevisao_->setVisible(p.mostraPrevisaoEntrega);
    gbServico_->setVisible(p.mostraServicoEmpresa);
    gbOrigem->setTitle(p.tituloOrigem);
    BtnGerarOS->setVisible(p.mostraBotaoGerar);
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
    qrOrc->close();
    qrOrc->clearSql();
    qrOrc->clearBindings();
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
    qrOrc->setSql(sql);
    for (const QVariant& v : valores) qrOrc->addBindValue(v);
    qrOrc->open();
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
    const QString texto = Edit1->text();
    if (texto.isEmpty() || !qrOrc->active()) return;
    const OrdemLista& ordem = ordemDoItem(ComboBox1->currentText());
    int coluna = -1;
    const auto& colunas = modelo_->columns();
    for (int c = 0; c < colunas.size(); ++c)
        if (colunas[c].field.compare(ordem.campo, Qt::CaseInsensitive) == 0) coluna = c;
    if (coluna < 0) return;

    const int indice = ComboBox1->currentIndex();
    std::function<bool(const QString&)> casa;
    if (indice == kIndiceOrdemCodigo) {
        bool ok = false;
        const int codigo = texto.trimmed().toInt(&ok);
        if (!ok) return;
        casa = [codigo](const QString& t) { return !t.isEmpty() && t.toInt() == codigo; };
    } else if (indice == kIndiceOrdemData) {
        // Only a whole date moves the list: "1/2/2026" is still being typed.
        if (texto.size() != kTamanhoData || !QDate::fromString(texto, kFormatoData).isValid()) return;
        casa = [texto](const QString& t) { return t == texto; };
    } else {
        casa = [texto](const QString& t) { return t.startsWith(texto, Qt::CaseInsensitive); };
    }
    for (int r = 0; r < modelo_->rowCount(); ++r)
        if (casa(modelo_->index(r, coluna).data().toString())) {
            modelo_->moveTo(r);
            return;
        }
}

void TfoCadOrcamentos::atualizaBotaoGerar()
{
    if (!perfil_->mostraBotaoGerar) return;
    if (!qrOrc->active() || qrOrc->isEmpty() ||
        qrOrc->fieldByName(QStringLiteral("Tipo")).asString() != kTipoOrcamento) {
        BtnGerarOS->setVisible(false);
        return;
    }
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
    if (!qrOrc->active() || qrOrc->isEmpty()) return {};
    return {qrOrc->fieldByName(QStringLiteral("Filial")).asInteger(),
            qrOrc->fieldByName(QStringLiteral("Tipo")).asString(),
            qrOrc->fieldByName(QStringLiteral("Codigo")).asInteger()};
}

bool TfoCadOrcamentos::localizaDocumento(const DocumentKey& chave)
{
    abreTabelas();
    tbOrca->refresh();
    if (!chave.tipo.isEmpty() && tbOrca->findKey({chave.filial, chave.tipo, chave.codigo})) return true;
    ui::message(QStringLiteral("Registro não encontrado."));
    MontaListaOrcamentos();
    return false;
}

void TfoCadOrcamentos::abreComplemento(bool editando)
{
    const QVariantList chave{tbOrca->value(QStringLiteral("Filial")), tbOrca->value(QStringLiteral("Tipo")),
                             tbOrca->value(QStringLiteral("Codigo"))};
    if (tbOrca2->findKey(chave)) {
        if (editando) EditaRegistro(*tbOrca2);
        return;
    }
    if (!editando) return;
    tbOrca2->append();
    tbOrca2->setValue(QStringLiteral("Filial"), chave[0]);
    tbOrca2->setValue(QStringLiteral("Tipo"), chave[1]);
    tbOrca2->setValue(QStringLiteral("Codigo"), chave[2]);
}

foundation::VinculoCampos& TfoCadOrcamentos::variante()
{
    return eletronica_ativa_ ? eletronica_ : generica_;
}

void TfoCadOrcamentos::carregaCampos()
{
    campos().carrega();
    variante().carrega();
    const bool somenteLeitura = !Editavel() || ModoDocumento == foundation::kModoConsulta;
    campos().setSomenteLeitura(somenteLeitura);
    variante().setSomenteLeitura(somenteLeitura);
    EdMarca->setReadOnly(somenteLeitura);
}

void TfoCadOrcamentos::gravaCampos()
{
    campos().grava();
    variante().grava();
}

void TfoCadOrcamentos::mostraDocumento()
{
    QList<QWidget*> paginas{TabSheet2, TabItens};
    if (perfil_->mostraComplemento) paginas << TabComplemento;
    if (perfil_->mostraDeslocamentos) paginas << TabDeslocamentos;
    if (ModoDocumento != foundation::kModoInclusao &&
        (perfil_->encerramentoSempre || tbOrca->value(QStringLiteral("Tipo")).toString() == kTipoOrdemServico))
        paginas << TabSheet8;
    mostraPaginas(paginas, TabSheet2);
    carregaCampos();
    TabSheet2Enter();
    QWidget* staff = variante().controle(tbOrca, QStringLiteral("Orcamentista"));
    if (staff) staff->setFocus();
}

void TfoCadOrcamentos::habilitaCliente(bool habilita)
{
    Button2->setEnabled(habilita);
    DBLookupComboBox2->setEnabled(habilita);
    cbClienteEle_->setEnabled(habilita);
}

void TfoCadOrcamentos::btnIncOrcaClick()
{
    if (!foundation::VerificaPermissaoUsuario(QStringLiteral("IncPlexon"), true)) return;
    QString tipo = perfil_->tipoFixo;
    if (tipo.isEmpty()) tipo = EscolheTipoDocumento(this);
    if (tipo.isEmpty()) return;
    abreTabelas();
    EdMarca->clear();
    ModoDocumento = foundation::kModoInclusao;
    setEditavel(true);
    if (perfil_->habilitaClienteNaInclusao) habilitaCliente(true);

    const int filial = contexto().FilialAtual;
    tbOrca->append();
    tbOrca->setValue(QStringLiteral("Filial"), filial);
    tbOrca->setValue(QStringLiteral("Tipo"), tipo);
    try {
        NumeroNovo = PostaComNumeroNovo(*tbOrca);
    } catch (const db::DbError& e) {
        // Nothing was written: the new header is dropped and the list stays.
        tbOrca->cancel();
        ModoDocumento.clear();
        ui::error(e.message());
        return;
    }
    if (!EditaRegistro(*tbOrca)) return;
    if (perfil_->copiaClienteDaLista && qrOrc->active() && !qrOrc->isEmpty()) {
        tbOrca->setValue(QStringLiteral("Cod_Clifor"), qrOrc->value(QStringLiteral("Cod_Clifor")));
        tbOrca->setValue(QStringLiteral("Placa"), qrOrc->value(QStringLiteral("Placa")));
    }
    tbOrca->setValue(QStringLiteral("DataEntrada"), os::Clock::today());
    const QTime agora = os::Clock::time();
    tbOrca->setValue(QStringLiteral("HoraEntrada"), QTime(agora.hour(), agora.minute()));
    for (const QString& campo : logicosIniciais()) tbOrca->setValue(campo, false);
    tbOrca->setValue(QStringLiteral("Situacao"), kSituacaoAberta);
    if (!perfil_->origemInicial.isEmpty()) tbOrca->setValue(QStringLiteral("Origem"), perfil_->origemInicial);
    abreComplemento(true);
    mostraDocumento();
}

void TfoCadOrcamentos::btnAltOrcaClick()
{
    if (!foundation::VerificaPermissaoUsuario(QStringLiteral("EditarPlexon"), true)) return;
    if (!localizaDocumento(chaveDaLista())) return;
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
        if (!foundation::VerificaPermissaoUsuario(QStringLiteral("AlteraClienteOS"), false)) habilitaCliente(false);
    }
    ModoDocumento = foundation::kModoAlteracao;
    setEditavel(true);
    EdMarca->setText(DescricaoMarca(tbOrca->database(), tbOrca->value(QStringLiteral("Cod_MarcaEquip")).toInt()));
    if (tbOrca->value(QStringLiteral("Tipo")).toString() == kTipoOrdemServico &&
        !tbOrca->fieldByName(QStringLiteral("DataFimOS")).isNull() &&
        !foundation::AutorizaSenha(kSenhaAlteraOsEncerrada))
        setEditavel(false);
    abreComplemento(true);
    mostraDocumento();
}

void TfoCadOrcamentos::Button28Click()
{
    if (!localizaDocumento(chaveDaLista())) return;
    ModoDocumento = foundation::kModoConsulta;
    EdMarca->setText(DescricaoMarca(tbOrca->database(), tbOrca->value(QStringLiteral("Cod_MarcaEquip")).toInt()));
    abreComplemento(false);
    setEditavel(false);
    mostraDocumento();
}

void TfoCadOrcamentos::btnExcOrcaClick()
{
    const DocumentKey chave = chaveDaLista();
    if (chave.tipo.isEmpty()) return;
    abreTabelas();
    tbOrca->refresh();
    const bool achou = tbOrca->findKey({chave.filial, chave.tipo, chave.codigo});
    if (achou && chave.tipo == kTipoOrdemServico && !tbOrca->fieldByName(QStringLiteral("DataFimOS")).isNull() &&
        tbOrca->value(QStringLiteral("Situacao")).toString() == kSituacaoBaixada) {
        ui::message(QStringLiteral("Ordem de serviço já foi baixada"));
        return;
    }
    if (!foundation::VerificaPermissaoUsuario(QStringLiteral("ExcluirPlexon"), true)) return;
    if (!ui::confirm(QStringLiteral("Confirma exclusão do registro?"))) return;
    foundation::GravaLogSistema(contexto().FilialAtual, objectName(), QStringLiteral("X"), contexto().CodUsuario,
                                QStringLiteral("OrcaOfic"),
                                QStringLiteral("Exclusão de Ordem de Serviço: %1 | Cliente: %2 | Data: %3")
                                    .arg(chave.codigo)
                                    .arg(qrOrc->value(QStringLiteral("Cod_Clifor")).toInt())
                                    .arg(qrOrc->fieldByName(QStringLiteral("DataEntrada")).asString()));
    DocumentRemoval remocao(tbOrca->database());
    tentaDeNovo([&] { remocao.excluiDocumento(chave); });
    MontaListaOrcamentos();
    DBG_CONSULTA->setFocus();
}

void TfoCadOrcamentos::btGravarClick()
{
    if (tbOrca->state() == db::DatasetState::Browse) return;
    if (tbOrca2->state() == db::DatasetState::Browse) abreComplemento(true);
    gravaCampos();
    if (tbOrca->fieldByName(QStringLiteral("Cod_Clifor")).asInteger() == 0) {
        ui::message(QStringLiteral("Cliente em branco!"));
        return;
    }
    const QString marca = EdMarca->text();
    tbOrca->setValue(QStringLiteral("Cod_MarcaEquip"),
                     marca.isEmpty() ? QVariant() : QVariant(CodigoMarca(tbOrca->database(), marca)));
    if (perfil_->baixaComDataOrcamento && !tbOrca->fieldByName(QStringLiteral("DataOrca")).isNull() &&
        tbOrca->value(QStringLiteral("Situacao")).toString() != kSituacaoBaixada)
        tbOrca->setValue(QStringLiteral("Situacao"), kSituacaoBaixada);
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
        // The complement goes first, and with the header or not at all.
        db::WriteTransaction transacao(tbOrca->database());
        tbOrca2->post();
        tbOrca->post();
        transacao.commit();
    } catch (const db::DbError&) {
        if (tbOrca2->state() == db::DatasetState::Browse) abreComplemento(true);
        throw;
    }
    voltaParaLista(tbOrca->value(QStringLiteral("Codigo")).toInt());
}

void TfoCadOrcamentos::voltaParaLista(int codigo)
{
    ModoDocumento.clear();
    mostraLista();
    ComboBox1->setCurrentIndex(kIndiceOrdemCodigo);
    MontaListaOrcamentos();
    Edit1->setText(QString::number(codigo));
    Edit1Change();
    DBG_CONSULTA->setFocus();
}

void TfoCadOrcamentos::btCancelarClick()
{
    const DocumentKey chave{tbOrca->value(QStringLiteral("Filial")).toInt(),
                            tbOrca->value(QStringLiteral("Tipo")).toString(),
                            tbOrca->value(QStringLiteral("Codigo")).toInt()};
    tbOrca2->cancel();
    tbOrca->cancel();
    if (ModoDocumento == foundation::kModoInclusao) {
        DocumentRemoval(tbOrca->database()).cancelaInclusao(chave);
        MontaListaOrcamentos();
    }
    ModoDocumento.clear();
    mostraLista();
}

void TfoCadOrcamentos::Button2Click()
{
    const int codigo = foundation::PesquisaRapidaCliFor();
    if (codigo <= 0) return;
    QComboBox* cliente = eletronica_ativa_ ? cbClienteEle_ : DBLookupComboBox2;
    cliente->setCurrentIndex(cliente->findData(codigo));
}

bool TfoCadOrcamentos::DBLookupComboBox2Exit()
{
    if (DBLookupComboBox2->currentData(Qt::UserRole + 2).toString() != QStringLiteral("1")) return true;
    ui::message(QStringLiteral("ATENÇÃO! Você deve escolher um código de cliente."));
    DBLookupComboBox2->setFocus();
    return false;
}

void TfoCadOrcamentos::TabSheet2Enter()
{
    const QString tipo =
        tbOrca->active() && !tbOrca->isEmpty() ? tbOrca->value(QStringLiteral("Tipo")).toString() : QString();
    if (perfil_->origemSoEmOrdemServico) gbOrigem->setVisible(tipo == kTipoOrdemServico);
}

void TfoCadOrcamentos::Button4Click()
{
    close();
}

void TfoCadOrcamentos::FormClose()
{
    if (ModoDocumento == foundation::kModoInclusao || tbOrca->state() != db::DatasetState::Browse) btCancelarClick();
    for (db::Dataset* d : std::initializer_list<db::Dataset*>{qrOrc, tbOrcai, tbOrca2, tbOrca}) d->close();
}

bool TfoCadOrcamentos::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Edit1 && event->type() == QEvent::FocusIn) Edit1Enter();
    if (watched == DBG_CONSULTA && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_F5) {
        executa([this] { MontaListaOrcamentos(); });
        return true;
    }
    if (watched == DBLookupComboBox2 && event->type() == QEvent::FocusOut && DBLookupComboBox2->isVisible())
        DBLookupComboBox2Exit();
    return CadastroBase::eventFilter(watched, event);
}

}  // namespace plexon::quotes
