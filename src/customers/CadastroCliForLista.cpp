// The list page of the customer register: the grid, the search orders, the situation filter
// and the advanced search; and the button panel below every page.
#include "core/Contexto.h"
#include "customers/CadastroCliFor.h"
#include "customers/SearchOrders.h"
#include "data/DMClifor.h"
#include "foundation/FormControls.h"
#include "foundation/PesqAvancadaClifor.h"
#include "platform/db/Table.h"
#include "platform/ui/DatasetModel.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FormBlocks.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>

namespace plexon::customers {

using core::contexto;

namespace {

// Columns of the list, in order; the rating's name is looked up.
QList<ui::GridColumn> colunasLista()
{
    QList<ui::GridColumn> colunas;
    const QList<QPair<const char*, int>> campos{
        {"Filial", 40},      {"Cod_Clifor", 70},  {"Sistema", 50},     {"NOME", 260},       {"FANTASIA", 200},
        {"CIDADE", 150},     {"CID_COB", 150},    {"CID_ENT", 150},    {"ESTADO", 50},      {"EST_COB", 60},
        {"EST_ENT", 60},     {"COD_CEPEND", 80},  {"COD_CEPCOB", 80},  {"COD_CEPENT", 80},  {"ENDERECO", 220},
        {"END_COB", 220},    {"END_ENT", 220},    {"COMPLEMENTO", 120}, {"COMPLCOB", 120},  {"BAIRRO", 130},
        {"BAICOB", 130},     {"BAIENT", 130},     {"NUMERO", 60},      {"NUM_COB", 60},     {"NUM_ENT", 60},
        {"FAX", 100},        {"TELEFONE1", 100},  {"TELEFONE2", 100},  {"CGC", 120},        {"INSC_EST", 120},
        {"DATA_ULTC", 85},   {"VALOR_ULTC", 90},  {"DTMAIORCOM", 85},  {"MAIOR_COM", 90},   {"NOM_CONTAT", 130},
        {"LIMITCRED", 90},   {"MAXDIASATR", 70},  {"DT_VALCONC", 85},  {"DATA_CAD", 85},    {"DDDFone1", 60},
        {"DDDFone2", 60},    {"DDDFax", 60},      {"E_Mail", 200},     {"IpiSuspenso", 70}, {"Transf_ICMS", 80},
        {"Cod_Pais", 60},    {"Simples", 60},     {"Revenda", 60},     {"Cod_Sacado", 70},  {"Ult_Aditivo", 70},
        {"VlrMinPed", 80},   {"CodMunicipio", 80}, {"NomeConc", 150},  {"Cod_Vend1", 70}};
    for (const auto& [campo, largura] : campos) {
        ui::GridColumn c{QLatin1String(campo), largura};
        if (c.field == QLatin1String("LIMITCRED") || c.field == QLatin1String("VlrMinPed") ||
            c.field == QLatin1String("VALOR_ULTC") || c.field == QLatin1String("MAIOR_COM"))
            c.decimals = 2;
        colunas << c;
    }
    return colunas;
}

}  // namespace

void TFoCadastroCliFor::criaBotoes()
{
    Panel7 = new QWidget;
    Panel7->setObjectName(QStringLiteral("Panel7"));
    BotaoIncluir = botao(Panel7, QStringLiteral("BotaoIncluir"), QStringLiteral("  Incluir"), [] {
        ui::information(QStringLiteral("A inclusão de clientes ainda não está disponível neste sistema."));
    });
    BotaoAlterar = botao(Panel7, QStringLiteral("BotaoAlterar"), QStringLiteral("Alterar"), [] {
        ui::information(QStringLiteral("A alteração de clientes ainda não está disponível neste sistema."));
    });
    BotaoExcluir = botao(Panel7, QStringLiteral("BotaoExcluir"), QStringLiteral("Excluir"), [] {
        ui::information(QStringLiteral("A exclusão de clientes ainda não está disponível neste sistema."));
    });
    BotaoGravar = botao(Panel7, QStringLiteral("BotaoGravar"), QStringLiteral("Gravar"), [] {});
    BotaoCancelar =
        botao(Panel7, QStringLiteral("BotaoCancelar"), QStringLiteral("Cancelar"), [this] { BotaoCancelarClick(); });
    BotaoAjuda = botao(Panel7, QStringLiteral("BotaoAjuda"), QStringLiteral("Ajuda?"), [] {});
    BotaoFechar = botao(Panel7, QStringLiteral("BotaoFechar"), QStringLiteral("Fechar"), [this] { BotaoFecharClick(); });
    BotaoConsultar = botao(Panel7, QStringLiteral("BotaoConsultar"), QStringLiteral("Consultar"),
                           [this] { BotaoConsultarClick(); });
    BotaoImprimir = botao(Panel7, QStringLiteral("BotaoImprimir"), QStringLiteral("Imprimir"), [] {});
    auto* linha = new QHBoxLayout(Panel7);
    linha->setContentsMargins(0, 0, 0, 0);
    for (QPushButton* b : {BotaoIncluir, BotaoAlterar, BotaoExcluir, BotaoGravar, BotaoCancelar, BotaoAjuda,
                           BotaoFechar, BotaoConsultar, BotaoImprimir})
        linha->addWidget(b);
    linha->addStretch(1);
}

void TFoCadastroCliFor::criaLista()
{
    QWidget* pagina = paginaLista();
    DbGrid_FoCadastroCliFor = new QTableView;
    DbGrid_FoCadastroCliFor->setObjectName(QStringLiteral("DbGrid_FoCadastroCliFor"));
    modelo_ = new ui::DatasetModel(data::DMClifor->TClifor, colunasLista(), this);
    ui::bindTableView(DbGrid_FoCadastroCliFor, modelo_);
    DbGrid_FoCadastroCliFor->setSelectionMode(QAbstractItemView::ExtendedSelection);
    DbGrid_FoCadastroCliFor->setAlternatingRowColors(true);
    DbGrid_FoCadastroCliFor->installEventFilter(this);
    DbGrid_FoCadastroCliFor->viewport()->installEventFilter(this);

    ComboBox1 = new QComboBox;
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    for (const OrdemPesquisa& o : OrdensPesquisaClifor()) ComboBox1->addItem(o.item);
    connect(ComboBox1, &QComboBox::currentIndexChanged, this, [this] { executa([this] { ComboBox1Change(); }); });
    EdClifor = foundation::edit(QStringLiteral("EdClifor"));
    connect(EdClifor, &QLineEdit::textChanged, this, [this] { executa([this] { EdCliforChange(); }); });
    Label1 = ui::fieldLabel(pagina, QStringLiteral("Label1"), QStringLiteral("Nome"), EdClifor);
    Button10 = botao(pagina, QStringLiteral("Button10"), QStringLiteral("Pesquisa Avançada"), [this] { Button10Click(); });
    CbxSituacao = new QComboBox;
    CbxSituacao->setObjectName(QStringLiteral("CbxSituacao"));
    CbxSituacao->addItems({QStringLiteral("Ativos"), QStringLiteral("Inativos"), QStringLiteral("Todos")});
    connect(CbxSituacao, &QComboBox::currentIndexChanged, this, [this] { executa([this] { CbxSituacaoChange(); }); });

    auto* busca = new QHBoxLayout;
    busca->addWidget(ui::fieldLabel(pagina, {}, QStringLiteral("Ordem de Pesquisa"), ComboBox1));
    busca->addWidget(ComboBox1);
    busca->addWidget(Label1);
    busca->addWidget(EdClifor, 1);
    busca->addWidget(Button10);
    busca->addWidget(ui::fieldLabel(pagina, {}, QStringLiteral("Situação do Cliente"), CbxSituacao));
    busca->addWidget(CbxSituacao);
    auto* layout = new QVBoxLayout(pagina);
    layout->addWidget(DbGrid_FoCadastroCliFor, 1);
    layout->addLayout(busca);
    // Entering a page runs its handler.
    connect(PageControl1, &QTabWidget::currentChanged, this, [this](int i) {
        if (!isVisible()) return;
        QWidget* pagina = PageControl1->widget(i);
        executa([this, pagina] {
            if (pagina == paginaLista()) TabSheet1Enter();
            if (pagina == TabSheet2) TabSheet2Show();
            if (pagina == TabSheet6) TabSheet6Show();
            if (pagina == TabSheet7) TabSheet7Show();
        });
    });
}

void TFoCadastroCliFor::TabSheet1Enter()
{
    ComboBox1Change();
}

void TFoCadastroCliFor::ComboBox1Change()
{
    db::Table& clifor = *data::DMClifor->TClifor;
    const bool aberta = clifor.active();
    const int codigo = aberta && !clifor.isEmpty() ? clifor.value(QStringLiteral("Cod_Clifor")).toInt() : 0;
    const OrdemPesquisa& ordem = OrdemDoItem(ComboBox1->currentIndex());
    clifor.setIndexName(ordem.indice);
    Label1->setText(ordem.rotulo);
    if (aberta) posicionaCodigo(codigo);
    EdClifor->setFocus();
}

void TFoCadastroCliFor::posicionaCodigo(int codigo)
{
    data::DMClifor->TClifor->locate(QStringList{QStringLiteral("Filial"), QStringLiteral("Cod_Clifor")},
                                    QVariantList{contexto().FilialAtual, codigo});
}

void TFoCadastroCliFor::EdCliforChange()
{
    if (buscando_) return;
    db::Table& clifor = *data::DMClifor->TClifor;
    if (!clifor.active()) return;
    const QString texto = EdClifor->text();
    const int item = ComboBox1->currentIndex();
    const std::optional<ChaveBusca> chave = ChaveDaBusca(item, texto, contexto().FilialAtual);
    if (!chave) {
        if (item != kOrdemCodigo || texto.isEmpty()) return;
        ui::error(QStringLiteral("Codigo invalido"));
        buscando_ = true;
        EdClifor->setText(DigitosIniciais(texto));
        buscando_ = false;
        // The number that is left is still a code to go to.
        if (!EdClifor->text().isEmpty()) EdCliforChange();
        return;
    }
    if (clifor.indexName() != chave->indice) clifor.setIndexName(chave->indice);
    clifor.findNearest(chave->valores);
}

void TFoCadastroCliFor::CbxSituacaoChange()
{
    std::optional<bool> ativo;
    if (CbxSituacao->currentIndex() == kAtivos) ativo = true;
    if (CbxSituacao->currentIndex() == kInativos) ativo = false;
    data::DMClifor->FiltraClifor(contexto().FilialAtual, ativo);
}

void TFoCadastroCliFor::Button10Click()
{
    const QString texto = EdClifor->text();
    if (texto.isEmpty()) return;
    const bool escolhido = foundation::PesquisaAvancadaClifor(
        QStringLiteral("SELECT FILIAL, COD_CLIFOR, NOME FROM CLIFOR WHERE UPPER(NOME) LIKE :Nome ORDER BY NOME"),
        {{QStringLiteral("Nome"), QLatin1Char('%') + texto.toUpper() + QLatin1Char('%')}});
    if (!escolhido) return;
    ComboBox1->setCurrentIndex(kOrdemCodigo);
    const QString codigo = QString::number(foundation::CodCliforPesquisaAvancada);
    if (EdClifor->text() == codigo)
        EdCliforChange();
    else
        EdClifor->setText(codigo);
}

}  // namespace plexon::customers
