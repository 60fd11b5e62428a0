/*
 * The level-based quote editor. Its list page shows the branch's quotes and service orders; a
 * document still being included has no customer yet and is left out. The "Geral" page binds its
 * boxes to the header table and the complement table, and LevelItemsPage runs the item pages.
 * Include and alter both follow the same path: put the header into edit, then abreComplemento
 * finds or appends the complement row, then mostraGeral loads the boxes. Saving posts the
 * complement and the header in one transaction, then returns to the list positioned on the saved
 * code. The global foCadOrcamentosPorNiveis is cleared only while it points at this editor.
 */
#include "quotes/CadOrcamentosPorNiveis.h"

#include "core/ContextEvents.h"
#include "core/Contexto.h"
#include "core/Currency.h"
#include "core/DatasetHelpers.h"
#include "core/ListSearch.h"
#include "core/NomesDocumento.h"
#include "foundation/AutorizaSenha.h"
#include "foundation/FormControls.h"
#include "foundation/SelecaoMultipla.h"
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
#include "quotes/DocumentCodes.h"
#include "quotes/DocumentNumbering.h"
#include "quotes/DocumentRemoval.h"
#include "quotes/EscolheDocumento.h"
#include "quotes/HeaderDefaults.h"
#include "quotes/LevelDiscount.h"
#include "quotes/LevelEditorTables.h"
#include "quotes/LevelItemsPage.h"
#include "quotes/LevelPrintChoice.h"
#include "quotes/LevelRowSave.h"
#include "quotes/LevelSalesOrder.h"
#include "quotes/LevelTree.h"
#include "quotes/QuoteDatasets.h"
#include "quotes/RecebeDadosMargem.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

using namespace plexon::core;

namespace plexon::quotes {

using foundation::edit;
using foundation::memo;

namespace {

// As in the main editor's list, a document being included (no customer yet) is left out.
const QString kListaNiveis = QStringLiteral(
    "SELECT A.Filial, A.Tipo, A.Codigo, A.Cod_Clifor, A.Placa, A.DataEntrada, A.DataEntrOS, A.DataFimOS, A.NumOS,"
    " A.KMEntrada, A.ValorPecas, A.ValorMO, A.ValorTotal, A.Seguradora, A.Num_Pdcp, A.Vct_Codigo,"
    " B.NOME AS CLIENTE FROM ORCAOFIC A LEFT OUTER JOIN CLIFOR B"
    " ON (B.FILIAL = A.FILIAL and B.COD_CLIFOR = A.COD_CLIFOR) WHERE A.FILIAL = ? AND A.COD_CLIFOR <> 0");

// Items of "Ordem Pesquisa": the ORDER BY clause, the list column the search box reads and how.
struct OrdemListaNiveis {
    // Text shown in "Ordem Pesquisa" (ComboBox1).
    QString item;
    // Appended to the list SQL by MontaListaOrcamentos.
    QString ordem;
    // List column that PosicionaLista searches with the "Pesquisar" text.
    QString campo;
    core::BuscaLista busca;
};

// The entries follow ComboBox1's item order, so one combo index selects both the ORDER BY and the
// search column. Callers use value(index, first()), so an index of -1 or one past the end falls
// back to "Código".
const QList<OrdemListaNiveis>& ordens()
{
    // A function-local static, built once on the first call and shared by every editor.
    static const QList<OrdemListaNiveis> o{
        {QStringLiteral("Código"), QStringLiteral(" ORDER BY CODIGO"), QStringLiteral("Codigo"),
         core::BuscaLista::Codigo},
        {QStringLiteral("Data"), QStringLiteral(" ORDER BY DATAENTRADA"), QStringLiteral("DataEntrada"),
         core::BuscaLista::Data},
        {QStringLiteral("Cliente"), QStringLiteral(" ORDER BY CLIENTE, CODIGO DESC"), QStringLiteral("CLIENTE"),
         core::BuscaLista::Inicio},
    };
    return o;
}

// The lookup's stored code sits under the default data role (Button2Click finds it with findData).
// These two roles, just above it, carry the customer's phones on the same item.
constexpr int kPapelFone1Niveis = Qt::UserRole + 1;
constexpr int kPapelFone2Niveis = Qt::UserRole + 2;

// Lookups: the first column is the stored code, the others the text shown; "?" is the branch.
const QString kSqlEquipeNiveis = QStringLiteral("SELECT Codigo, Nome, Qualificacao FROM Resptec ORDER BY Codigo");
// Also acts as a marker: comboDeConsulta compares a combo's SQL text against this string to decide
// whether to keep the phone columns.
const QString kSqlClientesNiveis =
    QStringLiteral("SELECT Cod_Clifor, NOME, TELEFONE1, TELEFONE2 FROM Clifor WHERE Filial = ? ORDER BY NOME");
const QString kSqlVendedoresNiveis =
    QStringLiteral("SELECT Cod_Vende, NOME_VENDE FROM VENDEDOR WHERE Filial = ? ORDER BY NOME_VENDE");
const QString kSqlVencimentos =
    QStringLiteral("SELECT Vct_Codigo, Descricao FROM Vencto WHERE Filial = ? ORDER BY Vct_Codigo");
const QString kSqlProfissionais = QStringLiteral("SELECT Codigo, Nome FROM Profissionais ORDER BY Nome");

// Reads a header field as a float and converts it to Currency; used for the two discount fields
// checked on save.
Currency numero(db::Table& t, const QString& campo)
{
    return Currency::fromDouble(t.fieldByName(campo).asFloat());
}

}  // namespace

// The datasets are created before criaLista, because the list model wraps qrOrc. The list's scroll
// and data signals drive dsOrcDataChange, so "Gerar Pedido" follows the current row.
TfoCadOrcamentosPorNiveis::TfoCadOrcamentosPorNiveis(QWidget* parent) : RegisterForm(parent)
{
    setObjectName(QStringLiteral("foCadOrcamentosPorNiveis"));
    setWindowTitle(QStringLiteral("Cadastro de Orçamentos"));
    // The widget is deleted when it closes, which runs the destructor that clears the global
    // pointer.
    setAttribute(Qt::WA_DeleteOnClose);
    resize(900, 600);
    registerLevelEditorTables();

    criaDatasetsOrcamento(this, qrOrc, tbOrca, tbOrca2, tbOrcai, QStringLiteral("NivelAgrupa"));

    // Scratch table passed to MargemContribuicaoPorNiveis; it is closed with the other datasets in
    // FormClose.
    TMPVALORES = new db::Table(db::aliases::kBrixel, QStringLiteral("TMPVALORES"), this);
    impressao_ = new LevelPrint(*tbOrca, *tbOrca2, *tbOrcai, this);

    criaLista();
    connect(qrOrc, &db::Dataset::scrolled, this, [this] { dsOrcDataChange(); });
    connect(qrOrc, &db::Dataset::dataChanged, this, [this] { dsOrcDataChange(); });
    criaGeral();
    criaItens();
    showList();
}

// The pointer is compared first, so closing one editor leaves another editor that is registered in
// the global untouched.
TfoCadOrcamentosPorNiveis::~TfoCadOrcamentosPorNiveis()
{
    if (foCadOrcamentosPorNiveis == this) foCadOrcamentosPorNiveis = nullptr;
}

void TfoCadOrcamentosPorNiveis::criaLista()
{
    QWidget* pagina = listPage();
    ComboBox2 = new QComboBox;
    ComboBox2->setObjectName(QStringLiteral("ComboBox2"));
    // Each item's data is the type code that MontaListaOrcamentos filters on.
    ComboBox2->addItem(QStringLiteral("Orçamentos"), kTipoOrcamento);
    ComboBox2->addItem(QStringLiteral("O. Serviço"), kTipoOrdemServico);
    ComboBox2->addItem(QStringLiteral("Todos"), QString());
    ComboBox1 = new QComboBox;
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    // Items are added in ordens() order, so ComboBox1's index maps straight onto ordens().
    for (const OrdemListaNiveis& o : ordens()) ComboBox1->addItem(o.item);
    Edit1 = edit(QStringLiteral("Edit1"));
    // Lets eventFilter clear the search box each time it gains focus.
    Edit1->installEventFilter(this);
    auto* topo = new QHBoxLayout;
    const QList<QPair<QString, QWidget*>> rotulados{{QStringLiteral("Mostrar"), ComboBox2},
                                                    {QStringLiteral("Ordem Pesquisa"), ComboBox1},
                                                    {QStringLiteral("Pesquisar"), Edit1}};
    for (const auto& [texto, controle] : rotulados) {
        auto* l = new QLabel(texto);
        l->setBuddy(controle);
        topo->addWidget(l);
        topo->addWidget(controle);
    }
    topo->setStretchFactor(Edit1, 1);

    DBG_CONSULTA = new QTableView;
    DBG_CONSULTA->setObjectName(QStringLiteral("DBG_CONSULTA"));
    // Column names must match the SELECT in kListaNiveis, including the CLIENTE alias from the
    // customer join.
    modelo_ =
        new ui::DatasetModel(qrOrc,
                             {{QStringLiteral("Tipo"), 40},
                              {QStringLiteral("Codigo"), 80, QStringLiteral("Código")},
                              {QStringLiteral("DataEntrada"), 90, QStringLiteral("Data")},
                              {QStringLiteral("CLIENTE"), 300, QStringLiteral("Cliente")},
                              foundation::colunaValor(QStringLiteral("ValorTotal"), 100, QStringLiteral("Valor Total")),
                              {QStringLiteral("Num_Pdcp"), 70, QStringLiteral("Pedido")}},
                             this);
    ui::bindTableView(DBG_CONSULTA, modelo_);

    btnIncOrca = makeButton(pagina, QStringLiteral("btnIncOrca"), QStringLiteral("Incluir"), [this] { btnIncOrcaClick(); });
    btnAltOrca = makeButton(pagina, QStringLiteral("btnAltOrca"), QStringLiteral("Alterar"), [this] { btnAltOrcaClick(); });
    btnExcOrca = makeButton(pagina, QStringLiteral("btnExcOrca"), QStringLiteral("Excluir"), [this] { btnExcOrcaClick(); });
    btImprimir = makeButton(pagina, QStringLiteral("btImprimir"), QStringLiteral("Imprimir"), [this] { btnImpOrcaClick(); });
    btGerarPedido =
        makeButton(pagina, QStringLiteral("btGerarPedido"), QStringLiteral("Gerar Pedido"), [this] { Button6Click(); });
    ui::keepPlaceWhenHidden(btGerarPedido);  // shown only for a row without an order
    btMargem =
        makeButton(pagina, QStringLiteral("btMargem"), QStringLiteral("Margem Contribuição"), [this] { Button7Click(); });
    Button4 = makeButton(pagina, QStringLiteral("Button4"), QStringLiteral("Fechar"), [this] { Button4Click(); });
    auto* botoes = new QHBoxLayout;
    for (QWidget* b : QList<QWidget*>{btnIncOrca, btnAltOrca, btnExcOrca, btImprimir, btGerarPedido, btMargem})
        botoes->addWidget(b);
    botoes->addStretch(1);
    botoes->addWidget(Button4);

    auto* layout = new QVBoxLayout(pagina);
    layout->addLayout(topo);
    layout->addWidget(DBG_CONSULTA, 1);
    layout->addLayout(botoes);

    // QComboBox::activated and QLineEdit::textEdited fire only on user action. For that reason
    // FormShow and btGravarClick call MontaListaOrcamentos and Edit1Change themselves after
    // changing these controls from code.
    connect(ComboBox1, &QComboBox::activated, this, [this] { runGuarded([this] { ComboBox1Change(); }); });
    connect(ComboBox2, &QComboBox::activated, this, [this] { runGuarded([this] { ComboBox2Change(); }); });
    connect(Edit1, &QLineEdit::textEdited, this, [this] { runGuarded([this] { Edit1Change(); }); });
}

// The combo is registered with consultas_ together with its SQL, but it stays empty until
// preencheListas calls preencheTodos.
QComboBox* TfoCadOrcamentosPorNiveis::comboDeConsulta(const QString& nome, const QString& sql)
{
    auto* c = new QComboBox;
    c->setObjectName(nome);
    // The customers keep their phones on the items; only the name shows.
    const QList<LookupCombos::Coluna> fones{{QStringLiteral("TELEFONE1"), kPapelFone1Niveis},
                                            {QStringLiteral("TELEFONE2"), kPapelFone2Niveis}};
    // Only the customer lookup keeps TELEFONE1 and TELEFONE2 on its items; every other lookup gets
    // an empty column list.
    return consultas_.adiciona(c, sql, true, sql == kSqlClientesNiveis ? fones : QList<LookupCombos::Coluna>{});
}

void TfoCadOrcamentosPorNiveis::criaGeral()
{
    TabSheet2 = addPage(QStringLiteral("TabSheet2"), QStringLiteral("Geral"));
    auto* grade = new QGridLayout;
    int linha = 0;
    // Captures linha by reference, so each ++linha moves later fields down. Each field takes a
    // label cell at 2*coluna and a control spanning 2*largura-1 cells. For example, coluna 1 with
    // largura 2 puts the label in column 2 and the control across columns 3 to 5.
    const auto campo = [&](const QString& rotulo, QWidget* controle, int coluna = 0, int largura = 1) {
        auto* l = new QLabel(rotulo);
        l->setBuddy(controle);
        grade->addWidget(l, linha, 2 * coluna);
        grade->addWidget(controle, linha, 2 * coluna + 1, 1, 2 * largura - 1);
        return controle;
    };
    // Binds a box to a field of the given dataset; fields().load and store later move values
    // between the boxes and the datasets.
    const auto liga = [this](QWidget* controle, db::Dataset* dataset, const char* nomeCampo) {
        fields().bind(controle, dataset, QLatin1String(nomeCampo));
        return controle;
    };

    // Read-only: the number comes from the stored header.
    auto* numero = edit(QStringLiteral("DBEdit1"));
    numero->setReadOnly(true);
    liga(campo(QStringLiteral("Número:"), numero), tbOrca, "Codigo");
    DBLookupComboBox1 = comboDeConsulta(QStringLiteral("DBLookupComboBox1"), kSqlEquipeNiveis);
    liga(campo(QStringLiteral("Recepção"), DBLookupComboBox1, 1, 2), tbOrca, "Orcamentista");
    ++linha;
    DBLookupComboBox2 = comboDeConsulta(QStringLiteral("DBLookupComboBox2"), kSqlClientesNiveis);
    liga(campo(QStringLiteral("Cliente"), DBLookupComboBox2, 0, 2), tbOrca, "Cod_Clifor");
    Button2 = makeButton(TabSheet2, QStringLiteral("Button2"), QStringLiteral("Pesquisa"), [this] { Button2Click(); });
    fields().fills(Button2, DBLookupComboBox2);
    grade->addWidget(Button2, linha, 5);
    ++linha;
    // The vendors and other fields bound to tbOrca2 need a complement row in edit, which
    // abreComplemento provides before mostraGeral.
    liga(campo(QStringLiteral("Vendedor"), comboDeConsulta(QStringLiteral("DBLookupComboBox3"), kSqlVendedoresNiveis)),
         tbOrca2, "Cod_Vende");
    liga(campo(QStringLiteral("Vendedor 2"), comboDeConsulta(QStringLiteral("DBLookupComboBox4"), kSqlVendedoresNiveis), 1),
         tbOrca2, "CodVendedor2");
    liga(campo(QStringLiteral("Nome Contato"), edit(QStringLiteral("DBEdit2"), 40), 2), tbOrca, "NomeCondut");
    ++linha;
    lbFone1 = new QLabel;
    lbFone1->setObjectName(QStringLiteral("DBText1"));
    lbFone2 = new QLabel;
    lbFone2->setObjectName(QStringLiteral("DBText2"));
    campo(QStringLiteral("Fone 1"), lbFone1);
    campo(QStringLiteral("Fone 2"), lbFone2, 1);
    // The phones are not bound fields; they are copied from the selected customer item's roles
    // each time the selection changes.
    connect(DBLookupComboBox2, &QComboBox::currentIndexChanged, this, [this] {
        lbFone1->setText(DBLookupComboBox2->currentData(kPapelFone1Niveis).toString());
        lbFone2->setText(DBLookupComboBox2->currentData(kPapelFone2Niveis).toString());
    });
    ++linha;
    auto* data = edit(QStringLiteral("DBEdit3"), 10);
    ui::makeDateBox(data);
    liga(campo(QStringLiteral("Data Entrada "), data), tbOrca, "DataEntrada");
    liga(campo(QStringLiteral("Prazo Entrega"), edit(QStringLiteral("DBEdit4"), 30), 1), tbOrca, "TipoSeg");
    liga(campo(QStringLiteral("Cond.Pgto."), comboDeConsulta(QStringLiteral("DBLookupComboBox5"), kSqlVencimentos), 2),
         tbOrca, "Vct_Codigo");
    ++linha;
    edValDesc = edit(QStringLiteral("DBEdit5"));
    edPerDesc = edit(QStringLiteral("DBEdit6"));
    // Leaving either discount box runs its exit check, and the lambda hands the check's result to
    // checkOnLeave.
    for (QLineEdit* e : {edValDesc, edPerDesc})
        ui::checkOnLeave(e, [this, e] {
            bool aceito = true;
            runGuarded([&] { aceito = e == edValDesc ? edValDescExit() : edPerDescExit(); });
            return aceito;
        });
    liga(campo(QStringLiteral("Desconto R$"), edValDesc), tbOrca, "ValDesc");
    liga(campo(QStringLiteral("Desconto %"), edPerDesc, 1), tbOrca, "PerDesc");
    liga(campo(QStringLiteral("Vlr.Frete"), edit(QStringLiteral("DBEdit7")), 2), tbOrca2, "Vlr_Frete");
    ++linha;
    // Pairs of label text and tbOrca2 field name.
    const QList<std::pair<const char*, const char*>> profissionais{{"Prof. 01", "Profissional1"},
                                                                   {"Prof. 02", "Profissional2"},
                                                                   {"Prof. 03", "Profissional3"},
                                                                   {"Indicado por", "ProfissionalIndica"}};
    // i % 3 picks the column. At i == 3, linha moves on, so "Indicado por" starts a new row in
    // column 0. The combos are named DBLookupComboBox6 to DBLookupComboBox9.
    for (int i = 0; i < profissionais.size(); ++i) {
        if (i == 3) ++linha;
        QComboBox* c = comboDeConsulta(QStringLiteral("DBLookupComboBox%1").arg(6 + i), kSqlProfissionais);
        liga(campo(QString::fromUtf8(profissionais[i].first), c, i % 3), tbOrca2, profissionais[i].second);
    }
    ++linha;
    liga(campo(QStringLiteral("Observação Orçamento"), memo(QStringLiteral("DBMemo1")), 0, 3), tbOrca, "Observacao");
    ++linha;
    liga(campo(QStringLiteral("Observações Técnicas"), memo(QStringLiteral("DBMemo2")), 0, 3), tbOrca, "Observacoes");
    // Only the control columns (1, 3, 5) stretch; the label columns keep their natural width.
    for (int c = 0; c < 3; ++c) grade->setColumnStretch(2 * c + 1, 1);
    // An empty stretching row below the last field keeps the fields packed at the top.
    grade->setRowStretch(linha + 1, 1);

    btItens = makeButton(TabSheet2, QStringLiteral("btItens"), QStringLiteral("Itens"), [this] { btItensClick(); });
    btGravar = makeButton(TabSheet2, QStringLiteral("btGravar"), QStringLiteral("Gravar"), [this] { btGravarClick(); });
    btCancelar =
        makeButton(TabSheet2, QStringLiteral("btCancelar"), QStringLiteral("Cancelar"), [this] { btCancelarClick(); });
    trackEditavel(btGravar);
    auto* botoes = new QHBoxLayout;
    botoes->addWidget(btItens);
    botoes->addStretch(1);
    botoes->addWidget(btGravar);
    botoes->addWidget(btCancelar);
    auto* layout = new QVBoxLayout(TabSheet2);
    layout->addLayout(grade, 1);
    layout->addLayout(botoes);
}

void TfoCadOrcamentosPorNiveis::criaItens()
{
    TabItens = addPage(QStringLiteral("TabItens"), QStringLiteral("Itens"));
    TabServicosTecnico = addPage(QStringLiteral("TabServicosTecnico"), QStringLiteral("Serviços p/Técnico"));
    // The items page builds its own widgets; DBGridItens and btVoltar are just aliases to two of
    // them.
    paginaItens = new LevelItemsPage(*this);
    DBGridItens = paginaItens->DBGrid2;
    btVoltar = paginaItens->btVoltar;
    // A row being entered belongs to the document: its save waits for the row's own "Gravar"
    // or "Cancelar".
    addDetailEdit({QStringLiteral("Itens"), paginaItens->DBEditQuantidade, [this] { return paginaItens->painelAberto(); },
                   [this] { paginaItens->btCanItClick(); }, {paginaItens->pnItem}});
}

void TfoCadOrcamentosPorNiveis::abreTabelas()
{
    abreTabelasOrcamento(tbOrca, tbOrca2, tbOrcai);
}

void TfoCadOrcamentosPorNiveis::preencheListas()
{
    consultas_.preencheTodos();
}

// Order matters here: the tables are opened and the lookups filled before the list is built, and
// both combos are set before MontaListaOrcamentos reads them.
void TfoCadOrcamentosPorNiveis::FormShow()
{
    setWindowTitle(QStringLiteral("Cadastro de ") + nomesDocumento().NomeDocOrcamento);
    abreTabelas();
    preencheListas();
    showList();
    ComboBox1->setCurrentIndex(0);
    ComboBox2->setCurrentIndex(ComboBox2->count() - 1);  // "Todos"
    MontaListaOrcamentos();
    // The list starts on the branch's latest service order.
    NumeroNovo =
        nextDocumentNumber(qrOrc->database(), contexto().FilialAtual, kTipoOrdemServico, kLimiteNumeracaoNiveis) - 1;
    // If the next service-order number is 1043, NumeroNovo is 1042. That value is typed into the
    // search box, the list is positioned on it, and the box is cleared again.
    Edit1->setText(QString::number(NumeroNovo));
    Edit1Change();
    Edit1->clear();
    Edit1->setFocus();
}

void TfoCadOrcamentosPorNiveis::MontaListaOrcamentos()
{
    QString sql = kListaNiveis;
    QVariantList valores{contexto().FilialAtual};
    const QString tipo = ComboBox2->currentData().toString();
    if (!tipo.isEmpty()) {
        sql += QStringLiteral(" AND A.TIPO = ?");
        valores << tipo;
    }
    sql += ordens().value(ComboBox1->currentIndex(), ordens().first()).ordem;
    reabreLista(*qrOrc, sql, valores);
}

void TfoCadOrcamentosPorNiveis::ComboBox1Change()
{
    MontaListaOrcamentos();
    // The search text's meaning follows the chosen order, so focus goes back to the search box.
    Edit1->setFocus();
}

void TfoCadOrcamentosPorNiveis::ComboBox2Change()
{
    MontaListaOrcamentos();
}

void TfoCadOrcamentosPorNiveis::Edit1Enter()
{
    Edit1->clear();
}

// Does nothing while the list is closed. Otherwise it positions the list on the chosen order's
// column, matching the text the way that order says; with "Data", for example, DataEntrada is
// searched as a date.
void TfoCadOrcamentosPorNiveis::Edit1Change()
{
    if (!qrOrc->active()) return;
    const OrdemListaNiveis& o = ordens().value(ComboBox1->currentIndex(), ordens().first());
    core::PosicionaLista(*modelo_, o.campo, o.busca, Edit1->text());
}

// Key of the list's current row. Callers treat an empty type as "no row selected".
DocumentKey TfoCadOrcamentosPorNiveis::chaveDaLista()
{
    return quotes::chaveDaLista(*qrOrc);
}

// Key of the document currently on the header table.
DocumentKey TfoCadOrcamentosPorNiveis::chaveAberta()
{
    return chaveDoCabecalho(*tbOrca);
}

void TfoCadOrcamentosPorNiveis::abreComplemento()
{
    // Limited to the document's own row: the printout's look-up leaves the table on the
    // document it printed, where a plain search for another key finds nothing.
    const DocumentKey chave = chaveAberta();
    // An existing complement row is put into edit.
    if (posicionaComplemento(*tbOrca2, chave)) {
        EditaRegistro(*tbOrca2);
        return;
    }
    // With no row yet, one is appended carrying the header's key, so it is saved together with the
    // header.
    tbOrca2->append();
    tbOrca2->setValue(QStringLiteral("Filial"), chave.filial);
    tbOrca2->setValue(QStringLiteral("Tipo"), chave.tipo);
    tbOrca2->setValue(QStringLiteral("Codigo"), chave.codigo);
}

// Loads every bound box from the datasets. The boxes are read-only when the document may not be
// changed, for example a closed service order opened without the password.
void TfoCadOrcamentosPorNiveis::mostraGeral()
{
    showPages({TabSheet2}, TabSheet2);
    fields().load();
    fields().setReadOnly(!Editavel());
    DBLookupComboBox1->setFocus();
}

// The type is chosen first; an empty answer (the dialog cancelled) stops here before any table is
// touched. The mode is set before incluiCabecalho, and the preenche lambda supplies the new
// header's defaults.
void TfoCadOrcamentosPorNiveis::btnIncOrcaClick()
{
    const QString tipo = EscolheTipoDocumento();
    if (tipo.isEmpty()) return;
    abreTabelas();
    setEditavel(true);
    ModoDocumento = foundation::kIncludeMode;
    const auto preenche = [this] {
        preencheCabecalhoNovo(*tbOrca);
        tbOrca->setValue(QStringLiteral("Ativo"), true);
        preencheSeguroPadrao(*tbOrca);
    };
    if (!incluiCabecalho(*this, *tbOrca, contexto().FilialAtual, tipo, kLimiteNumeracaoNiveis, preenche, NumeroNovo))
        return;
    abreComplemento();
    mostraGeral();
}

// The header table is refreshed before the key is searched, so a document removed elsewhere is not
// found.
void TfoCadOrcamentosPorNiveis::btnAltOrcaClick()
{
    const DocumentKey chave = chaveDaLista();
    if (chave.tipo.isEmpty()) return;
    abreTabelas();
    tbOrca->refresh();
    // A document deleted meanwhile by another workstation: nothing happens.
    if (!tbOrca->findKey({chave.filial, chave.tipo, chave.codigo})) return;
    bool editavel = true;
    // A service order with DataFimOS set is closed. Without the kSenhaAlteraOsEncerrada password
    // it still opens, but read-only.
    if (chave.tipo == kTipoOrdemServico && !tbOrca->fieldByName(QStringLiteral("DataFimOS")).isNull() &&
        !foundation::AutorizaSenha(kSenhaAlteraOsEncerrada))
        editavel = false;
    if (!EditaRegistro(*tbOrca)) return;
    ModoDocumento = foundation::kAlterMode;
    setEditavel(editavel);
    abreComplemento();
    mostraGeral();
    ui::focusFirstBox(PageControl1->currentWidget());
}

// Checks run cheapest first: the list row's order number, then the password and the confirmation,
// then a fresh query of the stored row.
void TfoCadOrcamentosPorNiveis::btnExcOrcaClick()
{
    const DocumentKey chave = chaveDaLista();
    if (chave.tipo.isEmpty()) return;
    const QString comPedido = QStringLiteral("Impossível excluir. Já foi gerado pedido.");
    // A Num_Pdcp of 1 or more means a sales order has already been generated from this document.
    if (qrOrc->fieldByName(QStringLiteral("Num_Pdcp")).asInteger() >= 1) {
        ui::message(comPedido);
        return;
    }
    if (!foundation::AutorizaSenha(kSenhaExclusao)) return;
    if (!ui::confirm(QStringLiteral("Confirma exclusão do registro?"))) return;
    // The list may be stale: an order generated meanwhile on another workstation also refuses.
    db::Query pedido(db::aliases::kBrixel,
                     QStringLiteral("SELECT Num_Pdcp FROM OrcaOfic WHERE Filial = ? AND Tipo = ? AND Codigo = ?"));
    for (const QVariant& v : QVariantList{chave.filial, chave.tipo, chave.codigo}) pedido.addBindValue(v);
    pedido.open();
    // If the fresh query finds no row, the removal goes ahead; a stored order number refuses it
    // and renews the list.
    if (!pedido.isEmpty() && pedido.field(0).asInteger() >= 1) {
        ui::message(comPedido);
        MontaListaOrcamentos();
        return;
    }
    DocumentRemoval remocao(qrOrc->database());
    RepeteEnquantoBloqueado([&] { remocao.excluiDocumento(chave); });
    // Other open windows are told that the documents changed.
    core::notifyContext(core::ContextEvent::DocumentsChanged);
    MontaListaOrcamentos();
    DBG_CONSULTA->setFocus();
}

// Steps in order: nothing to save while browsing; an open item row is brought forward and must be
// closed; the boxes are stored into the datasets; then the customer and the header discounts are
// checked before anything is posted.
void TfoCadOrcamentosPorNiveis::btGravarClick()
{
    if (tbOrca->state() == db::DatasetState::Browse) return;
    // Only one page shows at a time: the items come forward with their open row.
    if (paginaItens->painelAberto()) btItensClick();
    if (!detailEditsClosed()) return;
    fields().store();
    if (tbOrca->fieldByName(QStringLiteral("Cod_Clifor")).asInteger() == 0) {
        ui::message(QStringLiteral("Cliente em branco!"));
        return;
    }
    // A refused discount names the field at fault, and focus goes to that field's box.
    if (const std::optional<RecusaItem> recusa = RecusaDescontoCabecalho(
            tbOrca->database(), chaveAberta(), numero(*tbOrca, QStringLiteral("ValDesc")),
            numero(*tbOrca, QStringLiteral("PerDesc")))) {
        ui::message(recusa->mensagem);
        (recusa->campo == QLatin1String("PerDesc") ? edPerDesc : edValDesc)->setFocus();
        return;
    }
    // The code is read before saving, so the list can be positioned on it afterwards.
    const int codigo = tbOrca->value(QStringLiteral("Codigo")).toInt();
    {
        // The spread prices, the complement and the header are saved together or not at all.
        // Every save prices the rows again, so a discount cleared gives them their own prices back.
        db::WriteTransaction transacao(tbOrca->database());
        try {
            // The complement is posted first, inside the same transaction as the header.
            if (tbOrca2->state() != db::DatasetState::Browse) tbOrca2->post();
            gravaCabecalhoNiveis(*tbOrca);
            transacao.commit();
        } catch (const db::DbError&) {
            // Nothing was saved: the complement goes back to being edited with the header.
            if (tbOrca2->state() == db::DatasetState::Browse) abreComplemento();
            throw;
        }
    }
    core::notifyContext(core::ContextEvent::DocumentsChanged);
    // Clearing the mode keeps FormClose from cancelling a document that is already saved.
    ModoDocumento.clear();
    voltaParaLista();
    // Resets the order to "Código", so the code typed below is searched in the Codigo column.
    ComboBox1->setCurrentIndex(0);
    MontaListaOrcamentos();
    Edit1->setText(QString::number(codigo));
    Edit1Change();
    DBG_CONSULTA->setFocus();
}

// alterado is worked out first, because voltaParaLista later sets the editor back to editable.
// After cancelling, an altered document is found again in the renewed list.
void TfoCadOrcamentosPorNiveis::btCancelarClick()
{
    const DocumentKey chave = chaveAberta();
    const bool alterado = ModoDocumento == foundation::kAlterMode && Editavel();
    // The rows saved while the document was open posted the header with them; what is stored
    // stays priced by the stored header discounts (a document an earlier version left otherwise
    // is put right), and the list shows the stored total.
    if (alterado) AcertaPrecosNiveis(tbOrca->database(), chave);
    cancelaCabecalho(*this, *tbOrca, *tbOrca2, [this] { MontaListaOrcamentos(); });
    voltaParaLista();
    if (alterado) {
        MontaListaOrcamentos();
        voltaAoDocumento(chave);
    }
    DBG_CONSULTA->setFocus();
}

// A linear scan from the first row that compares only type and code; the list is already limited
// to the current branch. If the document is not found, the list is left at its end.
void TfoCadOrcamentosPorNiveis::voltaAoDocumento(const DocumentKey& chave)
{
    for (qrOrc->first(); !qrOrc->eof(); qrOrc->next())
        if (chaveDaLista().tipo == chave.tipo && chaveDaLista().codigo == chave.codigo) break;
}

void TfoCadOrcamentosPorNiveis::voltaParaLista()
{
    showList();
    // Undoes any read-only state left by a closed service order.
    setEditavel(true);
}

void TfoCadOrcamentosPorNiveis::btItensClick()
{
    showPages({TabItens}, TabItens);
    paginaItens->TabItensShow();
}

void TfoCadOrcamentosPorNiveis::btVoltarClick()
{
    showPages({TabSheet2}, TabSheet2);
}

// SelecaoMultipla writes the chosen code into a throwaway line edit. The lookups are refilled
// before findData, so a customer added meanwhile is found. A code missing from the combo gives
// index -1, which clears the selection.
void TfoCadOrcamentosPorNiveis::Button2Click()
{
    QLineEdit escolhido;
    foundation::SelecaoMultipla(
        db::aliases::kBrixel, QStringLiteral("SELECT Cod_Clifor AS Codigo, Nome AS Descricao FROM Clifor"),
        QStringLiteral(" WHERE Filial = %1").arg(contexto().FilialAtual), QString(), QStringLiteral("Cod_Clifor"),
        QStringLiteral("Nome"), QStringLiteral("Codigo"), QString(), &escolhido, 1);
    // Closed without a choice: the customer stays as it was.
    bool ok = false;
    const int codigo = escolhido.text().trimmed().toInt(&ok);
    if (!ok || codigo <= 0) return;
    preencheListas();
    DBLookupComboBox2->setCurrentIndex(DBLookupComboBox2->findData(codigo));
}

// While browsing the leave is always accepted. Otherwise only tbOrca's boxes are stored before
// VerificaDescontoDuplo checks the field. On refusal the boxes are reloaded from the dataset and
// focus returns to the box that was left.
bool TfoCadOrcamentosPorNiveis::saiDoDesconto(QLineEdit* deixado, const QString& campo)
{
    if (tbOrca->state() == db::DatasetState::Browse) return true;
    fields().store(tbOrca);
    if (VerificaDescontoDuplo(*tbOrca, campo)) return true;
    fields().load();
    deixado->setFocus();
    return false;
}

bool TfoCadOrcamentosPorNiveis::edValDescExit()
{
    return saiDoDesconto(edValDesc, QStringLiteral("ValDesc"));
}

bool TfoCadOrcamentosPorNiveis::edPerDescExit()
{
    return saiDoDesconto(edPerDesc, QStringLiteral("PerDesc"));
}

void TfoCadOrcamentosPorNiveis::Button4Click()
{
    close();
}

// The items page is closed first. Then an include in progress, or an unsaved header edit, is
// cancelled. Last, every dataset is closed, TMPVALORES included.
void TfoCadOrcamentosPorNiveis::FormClose()
{
    paginaItens->fecha();
    if (ModoDocumento == foundation::kIncludeMode || (tbOrca->active() && tbOrca->state() != db::DatasetState::Browse))
        btCancelarClick();
    for (db::Dataset* d : std::initializer_list<db::Dataset*>{qrOrc, tbOrcai, tbOrca2, tbOrca, TMPVALORES}) d->close();
}

void TfoCadOrcamentosPorNiveis::btnImpOrcaClick()
{
    abreTabelas();
    // Prints the list row's document, passing the payment-terms code from that same row.
    impressao_->btnImpOrcaClick(chaveDaLista(), qrOrc->value(QStringLiteral("Vct_Codigo")));
}

void TfoCadOrcamentosPorNiveis::Button6Click()
{
    const DocumentKey chave = chaveDaLista();
    if (chave.tipo.isEmpty()) return;
    // After a successful generation the list is reopened, so dsOrcDataChange sees the new order
    // number on the row.
    if (!GeraPedidoNiveis(chave, this)) return;
    MontaListaOrcamentos();
    voltaAoDocumento(chave);  // now with its order
}

void TfoCadOrcamentosPorNiveis::Button7Click()
{
    const DocumentKey chave = chaveDaLista();
    if (chave.tipo.isEmpty()) return;
    // Works from the list row's customer and payment-terms code, not from the header.
    MargemContribuicaoPorNiveis(*TMPVALORES, chave, qrOrc->fieldByName(QStringLiteral("Cod_Clifor")).asInteger(),
                                qrOrc->fieldByName(QStringLiteral("Vct_Codigo")).asInteger(), this);
}

void TfoCadOrcamentosPorNiveis::dsOrcDataChange()
{
    btGerarPedido->setVisible(ofereceGerarPedido(*qrOrc));
}

// Clears the search box whenever it gains focus. The event is always passed on to the base class,
// so it is never consumed here.
bool TfoCadOrcamentosPorNiveis::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Edit1 && event->type() == QEvent::FocusIn) Edit1Enter();
    return RegisterForm::eventFilter(watched, event);
}

}  // namespace plexon::quotes
