/*
 * Lets the user pick several records of a query into a list and hands back their return values
 * joined by commas. SelecaoMultipla builds the dialog and calls Prepara, which runs the first
 * search and reloads the codes already in the destination box, then shows it modally. pesquisa
 * rebuilds QLista's SQL from the caller's query, filter, search condition and order. Buttons,
 * double clicks and keys add the cursor's row or the marked rows to escolhas_, which mostraSelecao
 * copies into JSel. Btn_selClick writes the result to the destination box and to contexto().
 */
#include "foundation/SelecaoMultipla.h"

#include "core/Contexto.h"
#include "data/DataTables.h"
#include "data/ListQueries.h"
#include "foundation/ArmazenamentoForm.h"
#include "platform/db/Collation.h"
#include "platform/db/Errors.h"
#include "platform/db/OrderBy.h"
#include "platform/db/Query.h"
#include "platform/ui/DatasetModel.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FormBlocks.h"
#include "platform/db/Values.h"

#include <QBrush>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QStandardItemModel>
#include <QStyle>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>
#include <memory>

using namespace plexon::core;

namespace plexon::foundation {

namespace {

const QString kCodigo = QStringLiteral("Codigo");
const QString kDescricao = QStringLiteral("Descricao");
const QString kContendo = QStringLiteral("Contendo");
const QString kIniciando = QStringLiteral("Iniciando");
const QString kMaximo = QStringLiteral("O numero máximo de registros possiveis de selecionar já foi ultrapassado!");
const QString kNadaParaInserir =
    QStringLiteral("Selecione um ou mais registros, ou faça alguma pesquisa para selecionar os registros!");
// For this installation number, a search on the customer register's ENDERECO sorts by address,
// number and complement.
constexpr int kInstalacaoOrdemEndereco = 163;

// An extra grid column: the query field it shows, its title and the width handed to the grid.
struct ColunaExtra {
    const char* campo;
    const char* titulo;
    int largura;
};

// The registers with a set-up of their own, recognised by their name in the caller's query.
struct Registro {
    const char* nome;
    const char* semNome;  // a longer name that is another register
    QString (*sql)();     // the owner's query that replaces the caller's; null keeps it
    int larguraCodigo;
    int larguraDescricao;
    std::vector<ColunaExtra> extras;
};

// The entries are tried in order. ESTPROMANCM follows ESTPROMA, whose semNome keeps it from
// claiming a query on ESTPROMANCM.
const std::vector<Registro>& registros()
{
    static const std::vector<Registro> lista{
        {"ESTPROMA",
         "ESTPROMANCM",
         &data::productSelectionSql,
         80,
         300,
         {{"Unid_Pad", "Unidade", 30},
          {"Marca", "Marca", 100},
          {"Referencia", "Referencia", 100},
          {"RefFornec", "Ref. Fornecedor", 100},
          {"NOME2", "Nome 2", 100},
          {"LOCALIZA", "Localiza", 100},
          {"OBSERV1", "Obs 1", 200}}},
        {"ESTPROMANCM", nullptr, nullptr, 100, 390, {}},
        {"CARIMBO",
         nullptr,
         nullptr,
         80,
         100,
         {{"CAR_DESC1", "Linha 1", 100},
          {"CAR_DESC2", "Linha 2", 125},
          {"CAR_DESC3", "Linha 3", 125}}},
        {"CLIFOR",
         nullptr,
         &data::customerSelectionSql,
         80,
         300,
         {{"FANTASIA", "Fantasia", 100},
          {"CIDADE", "Cidade", 125},
          {"BAIRRO", "Bairro", 125},
          {"ENDERECO", "Endereço", 175},
          {"NUMERO", "Numero", 50},
          {"COMPLEMENTO", "Complemento", 120},
          {"CGC", "Cnpj", 100},
          {"TELEFONE1", "Telefone 1", 100},
          {"TELEFONE2", "Telefone 2", 100},
          {"E_Mail", "Email", 100},
          {"Observacao", "Observacao 1", 100},
          {"Observa2", "Observacao 2", 100}}},
    };
    return lista;
}

// A case-insensitive substring test on the whole query. "select * from estpromancm" contains
// ESTPROMA but also its semNome, so it falls to the ESTPROMANCM entry. A query naming no register
// gets null and the default widths.
const Registro* registroDaConsulta(const QString& sql)
{
    for (const Registro& r : registros()) {
        if (!sql.contains(QLatin1String(r.nome), Qt::CaseInsensitive)) continue;
        if (r.semNome && sql.contains(QLatin1String(r.semNome), Qt::CaseInsensitive)) continue;
        return &r;
    }
    return nullptr;
}

// Integer fields are searched by equality with a parsed number rather than by a folded like.
bool campoInteiro(db::FieldType t)
{
    return t == db::FieldType::Short || t == db::FieldType::Long || t == db::FieldType::AutoInc;
}

// A flat tool button with a 24 px standard icon, for the column between the grids.
QToolButton* botao(QWidget* pai, const char* nome, QStyle::StandardPixmap icone, const QString& dica)
{
    auto* b = new QToolButton(pai);
    b->setObjectName(QLatin1String(nome));
    b->setIcon(pai->style()->standardIcon(icone));
    b->setToolTip(dica);
    b->setAutoRaise(true);
    b->setIconSize(QSize(24, 24));
    return b;
}

}  // namespace

// The result list, with the title of the ordering column painted yellow.
class TFoSelecaoMultipla::ModeloLista : public ui::DatasetModel {
public:
    using ui::DatasetModel::DatasetModel;
    // The section painted yellow; -1 paints none.
    int destaque = -1;

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (role == Qt::BackgroundRole && orientation == Qt::Horizontal && section == destaque)
            return QBrush(Qt::yellow);
        return ui::DatasetModel::headerData(section, orientation, role);
    }
};

// Splits on every occurrence of the separator and keeps empty inner parts; an empty trailing part
// is dropped unless IncluiVazio is true. "a,,b," with "," gives "a", "", "b", and with IncluiVazio
// a final "" too. An empty separator returns the text as one part.
QStringList DivideTexto(const QString& Texto, const QString& Separador, bool IncluiVazio)
{
    QStringList partes;
    QString resto = Texto;
    if (!Separador.isEmpty()) {
        for (qsizetype i = resto.indexOf(Separador); i >= 0; i = resto.indexOf(Separador)) {
            partes << resto.left(i);
            resto = resto.mid(i + Separador.size());
        }
    }
    if (!resto.isEmpty() || IncluiVazio) partes << resto;
    return partes;
}

TFoSelecaoMultipla::TFoSelecaoMultipla(const ParametrosSelecao& parametros, QWidget* parent)
    : QDialog(parent), p_(parametros)
{
    setObjectName(QStringLiteral("FoSelecaoMultipla"));
    setWindowTitle(QStringLiteral("Filtro de Seleção Multipla :"));
    resize(900, 520);

    // montaColunas runs first because the filter combo and the result grid are both built from
    // colunas_. dispoe runs last, once every panel exists.
    montaColunas();
    montaFiltro();
    montaLista();
    montaBotoes();
    montaSelecao();
    dispoe();

    // F3, Esc and Enter are the dialog's, whichever control has the focus.
    installEventFilter(this);
    // The filter goes on every child that exists at this point, so keys and mouse presses in the
    // grids and edits reach eventFilter first.
    for (QWidget* w : findChildren<QWidget*>()) w->installEventFilter(this);

    ConfiguraArmazenamentoForm(objectName(), this);
}

// The columns: code and description, plus the register's own; its query replaces the caller's.
void TFoSelecaoMultipla::montaColunas()
{
    const Registro* registro = registroDaConsulta(p_.Sql);
    // A register with its own query replaces p_.Sql before any search, and every later pesquisa
    // uses that query.
    if (registro && registro->sql) p_.Sql = registro->sql();
    colunas_ = {{kCodigo, kCodigo, registro ? registro->larguraCodigo : 80},
                {kDescricao, kDescricao, registro ? registro->larguraDescricao : 300}};
    if (registro)
        for (const ColunaExtra& e : registro->extras)
            colunas_.append({QString::fromUtf8(e.campo), QString::fromUtf8(e.titulo), e.largura});
}

// The filter panel: field searched, value and how it matches.
void TFoSelecaoMultipla::montaFiltro()
{
    PanelFiltro = new QWidget(this);
    PanelFiltro->setObjectName(QStringLiteral("PanelFiltro"));
    CbxCampoPesquisa = new QComboBox(PanelFiltro);
    CbxCampoPesquisa->setObjectName(QStringLiteral("CbxCampoPesquisa"));
    // The combo lists column titles; campoPesquisa maps the chosen title back to a field.
    for (const Coluna& c : colunas_) CbxCampoPesquisa->addItem(c.titulo);
    CbxCampoPesquisa->setCurrentText(kDescricao);
    EditLocaliza = new QLineEdit(PanelFiltro);
    EditLocaliza->setObjectName(QStringLiteral("EditLocaliza"));
    connect(EditLocaliza, &QLineEdit::textEdited, this, [this](const QString& t) {
        // Typed text is upper-cased in place with the cursor kept. setText does not raise
        // textEdited, so this does not recurse.
        if (t == t.toUpper()) return;
        const int pos = EditLocaliza->cursorPosition();
        EditLocaliza->setText(t.toUpper());
        EditLocaliza->setCursorPosition(pos);
    });
    CbxFtLogico = new QComboBox(PanelFiltro);
    CbxFtLogico->setObjectName(QStringLiteral("CbxFtLogico"));
    CbxFtLogico->addItems({kIniciando, kContendo});
    CbxFtLogico->setCurrentText(kContendo);
    auto* BtnLocaliza = new QPushButton(style()->standardIcon(QStyle::SP_FileDialogContentsView),
                                        QStringLiteral("  Localizar"), PanelFiltro);
    BtnLocaliza->setObjectName(QStringLiteral("BtnLocaliza"));
    BtnLocaliza->setAutoDefault(false);
    connect(BtnLocaliza, &QPushButton::clicked, this, &TFoSelecaoMultipla::BtnLocalizaClick);
    auto* filtro = new QHBoxLayout(PanelFiltro);
    filtro->setContentsMargins(0, 0, 0, 0);
    filtro->addWidget(
        ui::fieldLabel(PanelFiltro, QStringLiteral("Label1"), QStringLiteral("Pesquisar Em"), CbxCampoPesquisa));
    filtro->addWidget(CbxCampoPesquisa);
    filtro->addWidget(ui::fieldLabel(PanelFiltro, QStringLiteral("Label2"), QStringLiteral("Valor"), EditLocaliza));
    filtro->addWidget(EditLocaliza, 1);
    filtro->addWidget(ui::fieldLabel(PanelFiltro, QStringLiteral("Label3"), QStringLiteral("Lógico"), CbxFtLogico));
    filtro->addWidget(CbxFtLogico);
    filtro->addWidget(BtnLocaliza);
}

// The result grid over the query.
void TFoSelecaoMultipla::montaLista()
{
    QLista = new db::Query(this);
    QLista->setObjectName(QStringLiteral("QLista"));
    QLista->setDatabaseName(p_.Banco);
    QList<ui::GridColumn> grade;
    for (const Coluna& c : colunas_) grade.append({c.campo, c.largura, c.titulo});
    modeloLista_ = new ModeloLista(QLista, grade, this);
    DbgLista = new QTableView(this);
    DbgLista->setObjectName(QStringLiteral("DbgLista"));
    ui::bindTableView(DbgLista, modeloLista_);
    DbgLista->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // teclasDoClique_ was set by eventFilter from this same mouse press, which the filter sees
    // before the view emits pressed.
    connect(DbgLista, &QTableView::pressed, this, [this](const QModelIndex& linha) {
        clicou_ = true;
        // Ctrl or Shift marks rows; a plain click only moves the cursor (and drops the marks).
        // The cursor's own highlight is no mark: the first Ctrl click starts from the clicked row.
        if (teclasDoClique_ & Qt::ControlModifier) {
            if (!marcou_)
                DbgLista->selectionModel()->select(linha,
                                                   QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
            marcou_ = true;
        } else {
            // marcou_ records whether the selection holds rows the user marked;
            // Btn_SelectFiltroClick uses it to tell a single marked row from the cursor.
            marcou_ = teclasDoClique_ & Qt::ShiftModifier;
        }
    });
    connect(DbgLista, &QTableView::doubleClicked, this, &TFoSelecaoMultipla::DbgListaDblClick);
    connect(DbgLista->horizontalHeader(), &QHeaderView::sectionClicked, this, &TFoSelecaoMultipla::DbgListaTitleClick);
}

// The buttons between the grids.
void TFoSelecaoMultipla::montaBotoes()
{
    PCentral = new QWidget(this);
    PCentral->setObjectName(QStringLiteral("PCentral"));
    auto* BtnSel = botao(PCentral, "BtnSel", QStyle::SP_ArrowRight, QStringLiteral("Adiciona Item P/ Filtro"));
    auto* BtnDel = botao(PCentral, "BtnDel", QStyle::SP_ArrowLeft, QStringLiteral("Remove Item do Filtro"));
    auto* SpeedButton2 =
        botao(PCentral, "SpeedButton2", QStyle::SP_DialogResetButton, QStringLiteral("Limpa Itens Selecionados"));
    auto* Btn_sel = botao(PCentral, "Btn_sel", QStyle::SP_DialogApplyButton, QStringLiteral("F3 - Confirma Seleção"));
    auto* Btn_cancela =
        botao(PCentral, "Btn_cancela", QStyle::SP_DialogCancelButton, QStringLiteral("Cancela Seleção"));
    auto* Btn_SelectFiltro = botao(PCentral, "Btn_SelectFiltro", QStyle::SP_MediaSeekForward,
                                   QStringLiteral("Inserir Todos os Itens do Filtro"));
    connect(BtnSel, &QToolButton::clicked, this, &TFoSelecaoMultipla::BtnSelClick);
    connect(BtnDel, &QToolButton::clicked, this, &TFoSelecaoMultipla::BtnDelClick);
    connect(SpeedButton2, &QToolButton::clicked, this, &TFoSelecaoMultipla::SpeedButton2Click);
    connect(Btn_sel, &QToolButton::clicked, this, &TFoSelecaoMultipla::Btn_selClick);
    connect(Btn_cancela, &QToolButton::clicked, this, &TFoSelecaoMultipla::Btn_cancelaClick);
    connect(Btn_SelectFiltro, &QToolButton::clicked, this, &TFoSelecaoMultipla::Btn_SelectFiltroClick);
    auto* central = new QVBoxLayout(PCentral);
    central->addStretch();
    for (QToolButton* b : {Btn_SelectFiltro, BtnSel, BtnDel, SpeedButton2, Btn_sel, Btn_cancela}) central->addWidget(b);
    central->addStretch();
}

// The selection list.
void TFoSelecaoMultipla::montaSelecao()
{
    GrSelecionados = new QGroupBox(QStringLiteral("Seleção"), this);
    GrSelecionados->setObjectName(QStringLiteral("GrSelecionados"));
    JSel = new QStandardItemModel(0, 2, this);
    JSel->setObjectName(QStringLiteral("JSel"));
    JSel->setHorizontalHeaderLabels({kCodigo, kDescricao});
    DBGrid2 = new QTableView(GrSelecionados);
    DBGrid2->setObjectName(QStringLiteral("DBGrid2"));
    DBGrid2->setModel(JSel);
    DBGrid2->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid2->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid2->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid2->setColumnWidth(1, 220);
    // A double click makes the row current, and BtnDelClick removes the current row.
    connect(DBGrid2, &QTableView::doubleClicked, this, &TFoSelecaoMultipla::BtnDelClick);
    (new QVBoxLayout(GrSelecionados))->addWidget(DBGrid2);
}

// The panels in place, with the footer text.
void TFoSelecaoMultipla::dispoe()
{
    auto* rodape =
        new QLabel(QStringLiteral("Pressione F3 para fechar tela de seleção com o resultado atual ou ESC para sair "
                                  "sem alterar a seleção atual"),
                   this);
    rodape->setObjectName(QStringLiteral("LblRodape"));

    auto* meio = new QHBoxLayout;
    meio->addWidget(DbgLista, 3);
    meio->addWidget(PCentral);
    meio->addWidget(GrSelecionados, 2);
    auto* tudo = new QVBoxLayout(this);
    tudo->addWidget(PanelFiltro);
    tudo->addLayout(meio, 1);
    tudo->addWidget(rodape);
}

TFoSelecaoMultipla::~TFoSelecaoMultipla() = default;

void TFoSelecaoMultipla::Prepara()
{
    // The click and clear flags start unset for each showing; they decide whether Btn_selClick
    // takes the cursor row.
    limpou_ = false;
    clicou_ = false;
    pesquisa();

    QString atual = p_.Destino ? p_.Destino->text() : QString();
    // With any Aspas, every single quote is removed from the destination text before it is split.
    if (!p_.Aspas.isEmpty()) atual.remove(QLatin1Char('\''));
    escolhas_.clear();
    // Each code is looked up in the first result by the Codigo column, both sides trimmed. A code
    // not in the result is dropped, and at the maximum each further code warns again. For "'A1',
    // 'B2'" with Aspas "'", A1 and B2 are sought.
    for (const QString& parte : DivideTexto(atual, QStringLiteral(","), false)) {
        const QString codigo = parte.trimmed();
        if (codigo.isEmpty()) continue;
        for (QLista->first(); !QLista->eof(); QLista->next()) {
            if (QLista->fieldByName(kCodigo).asString().trimmed() != codigo) continue;
            if (adicionaAtual() == Adicao::Cheia) avisaMaximo();
            break;
        }
    }
    mostraSelecao();
    // The look-ups leave the cursor on the last code found or at the end, so it goes back to the
    // first row.
    if (QLista->active()) QLista->first();
}

TFoSelecaoMultipla::CampoPesquisa TFoSelecaoMultipla::campoPesquisa() const
{
    // Code and description search the caller's CampoCodigo and CampoDescricao in SQL, while lista
    // names the result field whose type is checked; other columns use their own field for both. A
    // title that is not among the columns gives empty names and no condition.
    const QString texto = CbxCampoPesquisa->currentText();
    for (const Coluna& c : colunas_) {
        if (c.titulo != texto) continue;
        if (texto == kCodigo) return {p_.CampoCodigo, c.campo};
        if (texto == kDescricao) return {p_.CampoDescricao, c.campo};
        return {c.campo, c.campo};
    }
    return {};
}

void TFoSelecaoMultipla::pesquisa()
{
    const CampoPesquisa campo = campoPesquisa();
    const QString digitado = EditLocaliza->text().toUpper();
    QString condicao;
    QVariant valor;
    // With nothing typed, or no field, only the caller's filter applies.
    if (!campo.sql.isEmpty() && !digitado.isEmpty()) {
        // The type is only known from an open result, so before the first query has opened every
        // search takes the text branch.
        const db::Field* f = QLista->active() ? QLista->findField(campo.lista) : nullptr;
        if (f && campoInteiro(f->type())) {
            bool ok = false;
            const qlonglong numero = digitado.trimmed().toLongLong(&ok);
            // A value that is not an integer is reported, and the search stops with the previous
            // result left in the grid.
            if (!ok) {
                ui::error(QStringLiteral("'%1' não é um número inteiro válido.").arg(EditLocaliza->text()));
                return;
            }
            valor = numero;
            condicao = campo.sql + QStringLiteral(" = :ValorPesquisa");
        } else {
            // Case and accents folded on both sides, so JOSE finds "José".
            const QString dobrado = db::foldText(digitado);
            // Iniciando matches from the start and Contendo anywhere; the like carries the
            // library's escape clause.
            valor = CbxFtLogico->currentText() == kIniciando ? db::prefixPattern(dobrado) : db::containsPattern(dobrado);
            condicao = QStringLiteral("%1(%2) like :ValorPesquisa").arg(QLatin1String(db::kFoldFunction), campo.sql) +
                       QLatin1String(db::kLikeEscape);
        }
    }
    // The override stays in p_.Ordem, so later searches on other fields keep that order until a
    // title click replaces it.
    if (contexto().NumeroClienteInstalacao == kInstalacaoOrdemEndereco &&
        p_.Sql.contains(QLatin1String("CLIFOR"), Qt::CaseInsensitive) &&
        campo.sql.toUpper() == QLatin1String("ENDERECO"))
        p_.Ordem = QStringLiteral("Order by Endereco, Numero, Complemento");

    QLista->clearSql();
    QLista->addSql(p_.Sql);
    QLista->addSql(p_.Filtro);
    // A non-blank Filtro is joined with "and", so it must carry its own Where; a blank one lets
    // the search start the Where.
    if (!condicao.isEmpty()) {
        QLista->addSql((p_.Filtro.trimmed().isEmpty() ? QStringLiteral(" Where ") : QStringLiteral(" and ")) +
                       condicao);
        QLista->bindValue(QStringLiteral("ValorPesquisa"), valor);
    }
    marcou_ = false;                              // a new result has no marks
    QLista->addSql(db::foldedOrderBy(p_.Ordem));  // texts as users read them, whatever their case and accents
    QLista->open();
}

void TFoSelecaoMultipla::BtnLocalizaClick()
{
    try {
        pesquisa();
    } catch (const db::DbError& e) {
        ui::error(e.message());
    }
}

void TFoSelecaoMultipla::DbgListaTitleClick(int coluna)
{
    if (coluna < 0 || coluna >= colunas_.size()) return;
    p_.Ordem = QStringLiteral("Order by ") + colunas_[coluna].campo;
    modeloLista_->destaque = coluna;
    // Every header section is repainted, so the old highlight goes as the new one shows.
    emit modeloLista_->headerDataChanged(Qt::Horizontal, 0, int(colunas_.size()) - 1);
    // The list is searched again with the same filter, so the new order shows at once.
    BtnLocalizaClick();
}

TFoSelecaoMultipla::Adicao TFoSelecaoMultipla::adicionaAtual()
{
    // No open query or no row gives SemLinha, and nothing is read.
    if (!QLista->active() || QLista->isEmpty()) return Adicao::SemLinha;
    Escolha e{QLista->fieldByName(kCodigo).asString(), QLista->fieldByName(kDescricao).asString(),
              QLista->fieldByName(p_.CampoRetorno).asString()};
    // At the maximum nothing is added, a row already chosen included: the user hears why.
    if (escolhas_.size() >= p_.MaxSelecao) return Adicao::Cheia;
    // Duplicates are judged by the return value, not the code, since the return value is what the
    // result carries.
    for (const Escolha& ja : escolhas_)
        if (ja.retorno == e.retorno) return Adicao::Repetida;
    escolhas_.append(e);
    mostraSelecao();
    return Adicao::Adicionada;
}

void TFoSelecaoMultipla::avisaMaximo()
{
    ui::message(kMaximo);
}

void TFoSelecaoMultipla::mostraSelecao()
{
    // The selection grid is rebuilt from escolhas_ each time, so it always shows escolhas_ in its
    // order.
    JSel->setRowCount(int(escolhas_.size()));
    for (int i = 0; i < escolhas_.size(); ++i) {
        JSel->setItem(i, 0, new QStandardItem(escolhas_[i].codigo));
        JSel->setItem(i, 1, new QStandardItem(escolhas_[i].descricao));
    }
}

void TFoSelecaoMultipla::BtnSelClick()
{
    const Adicao a = adicionaAtual();
    if (a == Adicao::Cheia) {
        avisaMaximo();
        return;
    }
    // After an add or a repeat the cursor moves to the next row, so repeated clicks walk down the
    // list.
    if (a != Adicao::SemLinha) QLista->next();
}

void TFoSelecaoMultipla::DbgListaDblClick()
{
    const Adicao a = adicionaAtual();
    if (a == Adicao::Cheia)
        avisaMaximo();
    else if (a != Adicao::SemLinha && p_.MaxSelecao == 1)
        Btn_selClick();
}

void TFoSelecaoMultipla::Btn_SelectFiltroClick()
{
    QList<int> marcadas;
    for (const QModelIndex& i : DbgLista->selectionModel()->selectedRows()) marcadas << i.row();
    std::sort(marcadas.begin(), marcadas.end());
    // The highlighted row alone is the grid's cursor; rows are marked with Ctrl or Shift.
    if (marcadas.size() > 1 || (marcou_ && !marcadas.isEmpty())) {
        // Marked rows are added in list order, since the sort drops the order of marking. The
        // first row that finds the list full stops the loop with one warning.
        for (int linha : marcadas) {
            modeloLista_->moveTo(linha);
            if (adicionaAtual() == Adicao::Cheia) {
                avisaMaximo();
                return;
            }
        }
    } else if (!EditLocaliza->text().isEmpty()) {
        // With a search typed, every row of the current result is added in turn, repeats skipped,
        // until the maximum.
        for (QLista->first(); !QLista->eof(); QLista->next()) {
            if (adicionaAtual() == Adicao::Cheia) {
                avisaMaximo();
                return;
            }
        }
    } else {
        ui::error(kNadaParaInserir);
    }
}

void TFoSelecaoMultipla::BtnDelClick()
{
    const int linha = DBGrid2->currentIndex().row();
    if (linha < 0 || linha >= escolhas_.size()) return;
    escolhas_.removeAt(linha);
    mostraSelecao();
    // The current row stays at the removed position, or moves to the new last row when the last
    // one was removed.
    if (!escolhas_.isEmpty()) DBGrid2->setCurrentIndex(JSel->index(qMin(linha, int(escolhas_.size()) - 1), 0));
}

void TFoSelecaoMultipla::SpeedButton2Click()
{
    escolhas_.clear();
    mostraSelecao();
    // limpou_ keeps Btn_selClick from taking the cursor row into an emptied selection.
    limpou_ = true;
    if (QLista->active()) QLista->first();
}

void TFoSelecaoMultipla::PCentralDblClick()
{
    GrSelecionados->setVisible(!GrSelecionados->isVisible());
}

void TFoSelecaoMultipla::Btn_selClick()
{
    // An empty selection confirmed after a click in the list takes the cursor row, unless the user
    // cleared the selection.
    if (escolhas_.isEmpty() && !limpou_ && clicou_) adicionaAtual();
    QStringList valores;
    // Each value is wrapped in Aspas and joined with commas: Aspas "'" with 10 and 20 gives
    // "'10','20'".
    for (const Escolha& e : escolhas_) valores << p_.Aspas + e.retorno + p_.Aspas;
    const QString resultado = valores.join(QLatin1Char(','));
    contexto().ResultadoSelecaoMultipla = resultado;
    if (p_.Destino) p_.Destino->setText(resultado);
    accept();
}

void TFoSelecaoMultipla::Btn_cancelaClick()
{
    reject();
}

QStringList TFoSelecaoMultipla::Selecionados() const
{
    QStringList valores;
    // The return values without Aspas, in the order they were chosen.
    for (const Escolha& e : escolhas_) valores << e.retorno;
    return valores;
}

bool TFoSelecaoMultipla::eventFilter(QObject* watched, QEvent* event)
{
    // Only presses on the result grid's viewport are recorded, and they still pass on to the view.
    if (event->type() == QEvent::MouseButtonPress && watched == DbgLista->viewport())
        teclasDoClique_ = static_cast<QMouseEvent*>(event)->modifiers();
    if (event->type() == QEvent::MouseButtonDblClick && watched == PCentral) {
        PCentralDblClick();
        return true;
    }
    // Anything but key presses and the panel's double click goes to the default filter.
    if (event->type() != QEvent::KeyPress) return QDialog::eventFilter(watched, event);
    switch (static_cast<QKeyEvent*>(event)->key()) {
        case Qt::Key_F3:
            Btn_selClick();
            return true;
        case Qt::Key_Escape:
            Btn_cancelaClick();
            return true;
        // Enter moves from the field combo to the value and searches from the value box. Elsewhere
        // it confirms only when something is chosen, and otherwise passes on.
        case Qt::Key_Return:
        case Qt::Key_Enter:
            if (watched == CbxCampoPesquisa) {
                EditLocaliza->setFocus();
                return true;
            }
            if (watched == EditLocaliza) {
                BtnLocalizaClick();
                return true;
            }
            if (!escolhas_.isEmpty()) {
                Btn_selClick();
                return true;
            }
            return false;
        default:
            return QDialog::eventFilter(watched, event);
    }
}

void SelecaoMultipla(const QString& Banco, const QString& Sql, const QString& Filtro, const QString& Ordem,
                     const QString& CampoCodigo, const QString& CampoDescricao, const QString& CampoRetorno,
                     const QString& Aspas, QLineEdit* Destino, int MaxSelecao)
{
    // The dialog's parent is the destination box's window. The result comes back only through
    // Destino and contexto(), and the dialog is destroyed on return.
    auto dialogo =
        std::make_unique<TFoSelecaoMultipla>(ParametrosSelecao{Banco, Sql, Filtro, Ordem, CampoCodigo, CampoDescricao,
                                                               CampoRetorno, Aspas, Destino, MaxSelecao},
                                             Destino ? Destino->window() : nullptr);
    // Prepara must run before the dialog shows, because it opens the query and loads the current
    // selection.
    dialogo->Prepara();
    ui::execModal(*dialogo);
}

}  // namespace plexon::foundation
