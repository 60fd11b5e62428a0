/*
 * Keeps a customer's extra addresses in the table `Endereco`, linked to a query of the current
 * branch's customers through `Filial` and `Cod_Clifor`, so moving the customer list refills the
 * address grid. The form builds both pages, opens the customer list in no particular order and
 * starts on the customers page, leaving the edit panel off. Buttons move `Modo` between empty,
 * insert and alter. `GravaEndereco` and `ExcluiEndereco` do the writing, each inside one write
 * unit with its log line, and stay usable apart from the form. `AbreCadEnderecos` positions the
 * form on one customer before showing it modally.
 */
#include "customers/CadEnderecos.h"

#include "core/Contexto.h"
#include "core/SequenceNumbering.h"
#include "data/EnderecoUso.h"
#include "data/Municipios.h"
#include "foundation/CopiaRegistrosEmpresa.h"
#include "foundation/FieldGrid.h"
#include "foundation/LogSistema.h"
#include "foundation/Permissoes.h"
#include "foundation/RegisterForm.h"
#include "foundation/SelecaoMultipla.h"
#include "platform/db/Errors.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/db/WriteTransaction.h"
#include "platform/ui/DatasetModel.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/EnterMovesFocus.h"
#include "platform/ui/FormBlocks.h"

#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace plexon::customers {

using core::contexto;

namespace {

// The order clause is appended by `abreClientes`, so this text must end where an ORDER BY can
// follow; `:PARAM1` takes the current branch.
const QString kSqlClientesEnderecos = QStringLiteral("SELECT FILIAL, COD_CLIFOR, NOME FROM CLIFOR WHERE FILIAL = :PARAM1");
// Both order texts start with a space because they are concatenated directly onto the SELECT;
// `ordem_` is compared with them to skip needless reopening.
const QString kOrdemPorCodigo = QStringLiteral(" ORDER BY COD_CLIFOR");
const QString kOrdemPorNome = QStringLiteral(" ORDER BY NOME");

// Returns the field as text, so a NULL field gives an empty piece in the log line rather than
// failing.
QString campoEndereco(db::Table& t, const char* campo)
{
    return t.value(QLatin1String(campo)).toString();
}

// Reads the highest `CODIGO` of the table row's own customer, taking branch and customer from the
// current row, so the row must already carry both before this is called.
int ultimoCodigoEndereco(db::Table& t)
{
    db::Query q(t.database().folder(), QStringLiteral("SELECT MAX(CODIGO) AS ULTIMO FROM ENDERECO"
                                                      " WHERE FILIAL = ? AND COD_CLIFOR = ?"));
    q.addBindValue(t.value(QStringLiteral("Filial")));
    q.addBindValue(t.value(QStringLiteral("Cod_Clifor")));
    q.open();
    return q.fieldByName(QStringLiteral("ULTIMO")).asInteger();
}

// Writes one action-log line for the current address under this form's window name, the current
// branch and the logged-in user; it runs inside the caller's unit, so it is rolled back with the
// row.
void registraLogEndereco(const QString& acao, const QString& inicio, db::Table& t)
{
    const core::Contexto& c = contexto();
    foundation::GravaLogSistema(c.FilialAtual, kJanelaCadEnderecos, acao, c.CodUsuario, QString(),
                                TextoLogEndereco(inicio, t));
}

}  // namespace

// Example: with `inicio` "Inclusao de Endereço do Cliente |", customer 15 and address 3, the text
// begins "Inclusao de Endereço do Cliente |15 Endereco de codigo 3 |Rua: " and goes on with the
// street, number, city, municipality code, state and postcode, each after its own "|" label.
QString TextoLogEndereco(const QString& inicio, db::Table& t)
{
    return inicio + campoEndereco(t, "Cod_Clifor") + QStringLiteral(" Endereco de codigo ") + campoEndereco(t, "Codigo") +
           QStringLiteral(" |Rua: ") + campoEndereco(t, "Endereco") + QStringLiteral("|Num: ") +
           campoEndereco(t, "Numero") + QStringLiteral("|Cidade: ") + campoEndereco(t, "Cidade") +
           QStringLiteral("|Cod Munic.: ") + campoEndereco(t, "CodMunicipio") + QStringLiteral("|UF: ") +
           campoEndereco(t, "Estado") + QStringLiteral("|Cep: ") + campoEndereco(t, "Cep");
}

// In alter mode the loop body runs once: any error is rethrown at once, and the row keeps the
// `Codigo` it had.
void GravaEndereco(db::Table& t, const QString& modo)
{
    const bool inclusao = modo == foundation::kIncludeMode;
    // Retries only for an insert: each pass opens a new unit, numbers the row again and writes the
    // log line again, so a failed pass leaves neither behind.
    for (int tentativa = 1;; ++tentativa) {
        try {
            // The highest number is read under the unit's write lock; a key violation (a writer
            // that numbers otherwise) rolls the log line back with the row, and the next try
            // reads again.
            db::WriteTransaction unidade(t.database());
            // This overwrites the number `BtnIncluirClick` showed; the stored one is the one read
            // under this unit's lock.
            if (inclusao) t.setValue(QStringLiteral("Codigo"), ultimoCodigoEndereco(t) + 1);
            if (inclusao)
                registraLogEndereco(QStringLiteral("I"), QStringLiteral("Inclusao de Endereço do Cliente |"), t);
            else
                registraLogEndereco(QStringLiteral("E"), QStringLiteral("Alteração de Endereço do Cliente |"), t);
            // The log line is written before the post so both belong to the same unit; a failed
            // post means neither is committed.
            t.post();
            unidade.commit();
            return;
        } catch (const db::DbError& e) {
            // Rethrows anything that is not a key violation on insert, and a key violation on the
            // last allowed attempt (`tentativa` equal to `core::kMaxNumberingAttempts`).
            if (!inclusao || !e.isKeyViolation() || tentativa >= core::kMaxNumberingAttempts) throw;
        }
    }
}

// Takes the customer and number before opening the unit, because after `deleteRecord` the current
// row is another one.
bool ExcluiEndereco(db::Table& t)
{
    const int cliente = t.value(QStringLiteral("Cod_Clifor")).toInt();
    const int codigo = t.value(QStringLiteral("Codigo")).toInt();
    {
        // The uses are counted inside the unit, so an invoice committed between the button's first
        // check and this point still blocks the delete.
        db::WriteTransaction unidade(t.database());
        // An invoice written meanwhile by another workstation keeps the address.
        if (data::ContaUsoEndereco(cliente, codigo, t.database().folder()) == 0) {
            registraLogEndereco(QStringLiteral("X"), QStringLiteral("Exclusão de Endereço do Cliente |"), t);
            t.deleteRecord();
            unidade.commit();
            return true;
        }
    }
    // Reached only when the address is still used: the unit's block has already ended without a
    // commit, and this call shows the user why nothing was deleted.
    data::VerificaUsoEndereco(cliente, codigo);
    return false;
}

TfoCadEnderecos::TfoCadEnderecos(QWidget* parent) : RowEditDialog(parent)
{
    setObjectName(QStringLiteral("foCadEnderecos"));
    setWindowTitle(QStringLiteral("Brixel - Cadastro de Endereços:"));
    resize(820, 560);
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    (new QVBoxLayout(this))->addWidget(PageControl1);

    // The customer query is the master; `tbEnd` follows its current row through the field pairs
    // given to `setMasterSource` (query `FILIAL;COD_CLIFOR` to table `Filial;Cod_Clifor`).
    qrCli = new db::Query(db::aliases::kBrixel, kSqlClientesEnderecos, this);
    qrCli->setObjectName(QStringLiteral("qrCli"));
    tbEnd = new db::Table(db::aliases::kBrixel, QStringLiteral("Endereco"), this);
    tbEnd->setObjectName(QStringLiteral("tbEnd"));
    tbEnd->setMasterSource(qrCli, QStringLiteral("FILIAL;COD_CLIFOR"), QStringLiteral("Filial;Cod_Clifor"));
    // The pages must exist before `addRowEdit`, which receives `DbeEndereco`, `PanelEdicao` and
    // the edit buttons.
    criaClientes();
    criaEnderecos();
    ui::EnterMovesFocus::install(this);
    // The lambdas read `Modo` each time, so the base dialog sees an edit in progress exactly while
    // `Modo` is set and an insert while it equals `kIncludeMode`; its cancel goes through
    // `BtnCancelarClick`.
    addRowEdit({QStringLiteral("Endereços"), DbeEndereco, [this] { return !Modo.isEmpty(); },
                [this] { BtnCancelarClick(); }, {PanelEdicao, BtnGravar, BtnCancelar},
                [this] { return Modo == foundation::kIncludeMode; }});

    // Opens the customers with no order clause; the first focus on a search box reopens them
    // ordered.
    abreClientes(QString());
    alternaEdicao(false);
    mostraPagina(TabClientes);
}

TfoCadEnderecos::~TfoCadEnderecos()
{
    // The detail table is closed before its master query.
    tbEnd->close();
    qrCli->close();
}

void TfoCadEnderecos::criaClientes()
{
    TabClientes = new QWidget;
    TabClientes->setObjectName(QStringLiteral("TabClientes"));
    PageControl1->addTab(TabClientes, QStringLiteral("Clientes"));
    DBGridClientes = new QTableView(TabClientes);
    DBGridClientes->setObjectName(QStringLiteral("DBGridClientes"));
    modeloClientes_ = new ui::DatasetModel(qrCli,
                                           {{QStringLiteral("COD_CLIFOR"), 80, QStringLiteral("Código")},
                                            {QStringLiteral("NOME"), 420, QStringLiteral("Nome")}},
                                           this);
    ui::bindTableView(DBGridClientes, modeloClientes_);
    Edit1 = new QLineEdit;
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setMaximumWidth(100);
    Edit2 = new QLineEdit;
    Edit2->setObjectName(QStringLiteral("Edit2"));
    // This form filters the search boxes' focus events; `eventFilter` turns them into `Edit1Enter`
    // and `Edit2Enter`.
    for (QLineEdit* e : {Edit1, Edit2}) e->installEventFilter(this);
    // Every keystroke in a search box repositions the customer list; `runGuarded` wraps the
    // handler so a failure in it does not escape the signal.
    connect(Edit1, &QLineEdit::textChanged, this, [this] { foundation::RegisterForm::runGuarded([this] { Edit1Change(); }); });
    connect(Edit2, &QLineEdit::textChanged, this, [this] { foundation::RegisterForm::runGuarded([this] { Edit2Change(); }); });
    BtnVerEnderecos = ui::namedButton(TabClientes, QStringLiteral("BtnVerEnderecos"), QStringLiteral("Ver Endereços"));
    connect(BtnVerEnderecos, &QPushButton::clicked, this, [this] { foundation::RegisterForm::runGuarded([this] { BtnVerEnderecosClick(); }); });
    BtnFechar = ui::namedButton(TabClientes, QStringLiteral("BtnFechar"), QStringLiteral("Fechar"));
    connect(BtnFechar, &QPushButton::clicked, this, &QDialog::close);
    auto* pesquisa = new QHBoxLayout;
    pesquisa->addWidget(ui::fieldLabel(TabClientes, {}, QStringLiteral("Código"), Edit1));
    pesquisa->addWidget(Edit1);
    pesquisa->addWidget(ui::fieldLabel(TabClientes, {}, QStringLiteral("Nome"), Edit2));
    pesquisa->addWidget(Edit2, 1);
    auto* layout = new QVBoxLayout(TabClientes);
    layout->addWidget(DBGridClientes, 1);
    layout->addLayout(pesquisa);
    layout->addLayout(ui::buttonRow({BtnVerEnderecos, BtnFechar}));
}

void TfoCadEnderecos::criaEnderecos()
{
    TabEnderecos = new QWidget;
    TabEnderecos->setObjectName(QStringLiteral("TabEnderecos"));
    PageControl1->addTab(TabEnderecos, QStringLiteral("Endereços"));
    // Wraps a member handler in `runGuarded` for signals that are not buttons, such as the menu
    // action and the municipality buttons.
    const auto guardado = [this](void (TfoCadEnderecos::*h)()) {
        return [this, h] { foundation::RegisterForm::runGuarded([this, h] { (this->*h)(); }); };
    };
    // Captures `this` and the handler, so each button calls its own member through
    // `guardedButton`.
    const auto botao = [&](const char* nome, const char* texto, void (TfoCadEnderecos::*h)()) {
        return foundation::guardedButton(TabEnderecos, QLatin1String(nome), QString::fromUtf8(texto),
                                         [this, h] { (this->*h)(); });
    };
    DBGridEnderecos = new QTableView(TabEnderecos);
    DBGridEnderecos->setObjectName(QStringLiteral("DBGridEnderecos"));
    ui::bindTableView(DBGridEnderecos, new ui::DatasetModel(tbEnd,
                                                            {{QStringLiteral("Codigo"), 60, QStringLiteral("Código")},
                                                             {QStringLiteral("Endereco"), 320, QStringLiteral("Endereço")},
                                                             {QStringLiteral("Cidade"), 200, QStringLiteral("Cidade")}},
                                                            this));
    PopupEnderecos = new QMenu(this);
    PopupEnderecos->setObjectName(QStringLiteral("PopupEnderecos"));
    QAction* clonar = PopupEnderecos->addAction(QStringLiteral("Clonar Registro P/ Outra Empresa"));
    clonar->setObjectName(QStringLiteral("ClonarRegistro"));
    connect(clonar, &QAction::triggered, this, guardado(&TfoCadEnderecos::ClonarRegistroClick));
    // The clone menu opens on right-click over the address grid, placed at the click point mapped
    // from the viewport to screen coordinates.
    DBGridEnderecos->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(DBGridEnderecos, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { PopupEnderecos->popup(DBGridEnderecos->viewport()->mapToGlobal(p)); });

    PanelEdicao = new QWidget;
    PanelEdicao->setObjectName(QStringLiteral("PanelEdicao"));
    // Each `g.field` call creates a labelled box bound to a `tbEnd` field and registers it in
    // `campos_`, which `load` and `store` later move to and from the row.
    foundation::FieldGrid g(PanelEdicao, campos_, 2);
    DbeEndereco = g.field(QStringLiteral("Endereço"), QStringLiteral("DbeEndereco"), tbEnd, QStringLiteral("Endereco"), 40);
    DbeNumero = g.field(QStringLiteral("Número"), QStringLiteral("DbeNumero"), tbEnd, QStringLiteral("Numero"));
    DbeComplemento = g.field(QStringLiteral("Complemento"), QStringLiteral("DbeComplemento"), tbEnd,
                             QStringLiteral("Complemento"), 20);
    DbeBairro = g.field(QStringLiteral("Bairro"), QStringLiteral("DbeBairro"), tbEnd, QStringLiteral("Bairro"), 20);
    DbeCidade = g.field(QStringLiteral("Cidade"), QStringLiteral("DbeCidade"), tbEnd, QStringLiteral("Cidade"), 20);
    DbeCep = g.field(QStringLiteral("Cep"), QStringLiteral("DbeCep"), tbEnd, QStringLiteral("Cep"), 8);
    DbeEstado = g.field(QStringLiteral("UF"), QStringLiteral("DbeEstado"), tbEnd, QStringLiteral("Estado"), 2);
    DbeHorario = g.field(QStringLiteral("Horário"), QStringLiteral("DbeHorario"), tbEnd, QStringLiteral("Horario"), 25);
    DbeObra = g.field(QStringLiteral("Obra"), QStringLiteral("DbeObra"), tbEnd, QStringLiteral("Obra"), 40);
    DbeFone1 = g.field(QStringLiteral("Fone 1"), QStringLiteral("DbeFone1"), tbEnd, QStringLiteral("Fone1"), 15);
    DbeResponsavel = g.field(QStringLiteral("Responsável"), QStringLiteral("DbeResponsavel"), tbEnd,
                             QStringLiteral("Responsavel"), 30);
    DbeFone2 = g.field(QStringLiteral("Fone 2"), QStringLiteral("DbeFone2"), tbEnd, QStringLiteral("Fone2"), 15);
    DbeCodMunicipio = g.field(QStringLiteral("Código Município"), QStringLiteral("DbeCodMunicipio"), tbEnd,
                              QStringLiteral("CodMunicipio"), 7);
    // "!" fills the municipality code from the city and state typed; "..." opens a search list
    // instead.
    BtnCodMunicipio = ui::namedButton(PanelEdicao, QStringLiteral("BtnCodMunicipio"), QStringLiteral("!"));
    BtnCodMunicipio->setToolTip(QStringLiteral("Código do município pela cidade e UF"));
    connect(BtnCodMunicipio, &QPushButton::clicked, this, guardado(&TfoCadEnderecos::BtnCodMunicipioClick));
    BtnPesqMunicipio = ui::namedButton(PanelEdicao, QStringLiteral("BtnPesqMunicipio"), QStringLiteral("..."));
    BtnPesqMunicipio->setToolTip(QStringLiteral("Pesquisar município"));
    connect(BtnPesqMunicipio, &QPushButton::clicked, this, guardado(&TfoCadEnderecos::BtnPesqMunicipioClick));
    for (QPushButton* b : {BtnCodMunicipio, BtnPesqMunicipio}) b->setMaximumWidth(32);
    auto* municipio = new QHBoxLayout;
    municipio->addWidget(BtnCodMunicipio);
    municipio->addWidget(BtnPesqMunicipio);
    municipio->addStretch(1);
    auto* painel = new QVBoxLayout(PanelEdicao);
    painel->setContentsMargins(0, 0, 0, 0);
    painel->addLayout(g.layout());
    painel->addLayout(municipio);

    BtnIncluir = botao("BtnIncluir", "  Incluir", &TfoCadEnderecos::BtnIncluirClick);
    BtnAlterar = botao("BtnAlterar", "Alterar", &TfoCadEnderecos::BtnAlterarClick);
    BtnExcluir = botao("BtnExcluir", "Excluir", &TfoCadEnderecos::BtnExcluirClick);
    BtnGravar = botao("BtnGravar", "Gravar", &TfoCadEnderecos::BtnGravarClick);
    BtnCancelar = botao("BtnCancelar", "Cancelar", &TfoCadEnderecos::BtnCancelarClick);
    BtnVoltar = botao("BtnVoltar", "<< Voltar", &TfoCadEnderecos::BtnVoltarClick);
    auto* layout = new QVBoxLayout(TabEnderecos);
    layout->addWidget(DBGridEnderecos, 1);
    layout->addWidget(PanelEdicao);
    layout->addLayout(ui::buttonRow({BtnIncluir, BtnAlterar, BtnExcluir, BtnGravar, BtnCancelar, BtnVoltar}));
}

// Used both at construction (empty `ordem`) and when a search box changes the order.
void TfoCadEnderecos::abreClientes(const QString& ordem)
{
    // Remembers the current customer code, only when the query is open and has rows, so the
    // reopened list can return to it.
    const QVariant atual = qrCli->active() && !qrCli->isEmpty() ? qrCli->value(QStringLiteral("COD_CLIFOR")) : QVariant();
    // The detail table is closed first so it does not follow the master while the query is closed
    // and reopened.
    tbEnd->close();
    qrCli->close();
    qrCli->setSql(kSqlClientesEnderecos + ordem);
    qrCli->bindValue(QStringLiteral("PARAM1"), contexto().FilialAtual);
    qrCli->open();
    ordem_ = ordem;
    // Walks from the first row until the remembered code; if it is gone, the walk stops at the end
    // of the list.
    if (!atual.isNull())
        for (qrCli->first(); !qrCli->eof(); qrCli->next())
            if (qrCli->value(QStringLiteral("COD_CLIFOR")) == atual) break;
    // Reopening the detail last makes it load the addresses of wherever the list ended up.
    tbEnd->open();
}

void TfoCadEnderecos::mostraPagina(QWidget* pagina)
{
    // Hides every tab but the one shown, so the user moves between pages only through the form's
    // buttons.
    for (int i = 0; i < PageControl1->count(); ++i) PageControl1->setTabVisible(i, PageControl1->widget(i) == pagina);
    PageControl1->setCurrentWidget(pagina);
}

void TfoCadEnderecos::alternaEdicao(bool editando)
{
    PanelEdicao->setEnabled(editando);
    for (QWidget* w : QList<QWidget*>{BtnGravar, BtnCancelar}) w->setEnabled(editando);
    for (QWidget* w : QList<QWidget*>{BtnVoltar, DBGridEnderecos}) w->setEnabled(!editando);
    // In consult mode these three stay off even when no edit is open.
    for (QWidget* w : QList<QWidget*>{BtnIncluir, BtnAlterar, BtnExcluir}) w->setEnabled(!editando && !consulta_);
    // Leaving edit clears `Modo`, which the row-edit hook and `BtnGravarClick` read as "no edit in
    // progress".
    if (!editando) Modo.clear();
}

void TfoCadEnderecos::somenteConsulta()
{
    consulta_ = true;
    alternaEdicao(false);
}

int TfoCadEnderecos::clienteListado()
{
    return qrCli->value(QStringLiteral("COD_CLIFOR")).toInt();
}

void TfoCadEnderecos::Edit1Enter()
{
    // The boxes are cleared with their signals blocked, so clearing does not run the search
    // handlers.
    const QSignalBlocker b1(Edit1), b2(Edit2);
    Edit1->clear();
    Edit2->clear();
    // Reopens only when the order actually changes, which keeps the list position while the user
    // moves between boxes in the same order.
    if (ordem_ != kOrdemPorCodigo) abreClientes(kOrdemPorCodigo);
}

void TfoCadEnderecos::Edit2Enter()
{
    const QSignalBlocker b1(Edit1), b2(Edit2);
    Edit1->clear();
    Edit2->clear();
    if (ordem_ != kOrdemPorNome) abreClientes(kOrdemPorNome);
}

void TfoCadEnderecos::Edit1Change()
{
    // A box emptied by the user keeps the list where it is.
    const QString texto = Edit1->text().trimmed();
    if (texto.isEmpty()) return;
    bool numero = false;
    const int codigo = texto.toInt(&numero);
    if (!numero) {
        ui::error(QStringLiteral("'%1' não é um valor inteiro válido.").arg(texto));
        return;
    }
    // Column 1 of each row is `COD_CLIFOR`, the second column of the SELECT; the first row with
    // the typed code is made current, and none found leaves the position unchanged.
    for (int i = 0; i < qrCli->recordCount(); ++i)
        if (qrCli->rowAt(i).values.value(1).toInt() == codigo) return modeloClientes_->moveTo(i);
}

void TfoCadEnderecos::Edit2Change()
{
    // Not trimmed, so spaces typed count; the first name starting with the text, ignoring case, is
    // made current (column 2 is `NOME`).
    const QString texto = Edit2->text();
    if (texto.isEmpty()) return;
    for (int i = 0; i < qrCli->recordCount(); ++i)
        if (qrCli->rowAt(i).values.value(2).toString().startsWith(texto, Qt::CaseInsensitive))
            return modeloClientes_->moveTo(i);
}

void TfoCadEnderecos::BtnVerEnderecosClick()
{
    // With no customers listed there is no master row, so the address page stays hidden.
    if (!qrCli->active() || qrCli->isEmpty()) return;
    mostraPagina(TabEnderecos);
    DBGridEnderecos->setFocus();
}

void TfoCadEnderecos::BtnVoltarClick()
{
    mostraPagina(TabClientes);
    DBGridClientes->setFocus();
}

void TfoCadEnderecos::BtnIncluirClick()
{
    // The permission check comes before any change to the table, so a refusal leaves the grid as
    // it was.
    if (!foundation::VerificaPermissaoUsuario(QStringLiteral("IncEnderClifor"), true)) return;
    if (qrCli->isEmpty()) return;
    Modo = foundation::kIncludeMode;
    // `Filial` and `Cod_Clifor` are set by hand on the new row, from the branch and the customer
    // listed now.
    tbEnd->insert();
    tbEnd->setValue(QStringLiteral("Filial"), contexto().FilialAtual);
    tbEnd->setValue(QStringLiteral("Cod_Clifor"), clienteListado());
    // This number is only shown while typing; `GravaEndereco` numbers the row again when it posts.
    tbEnd->setValue(QStringLiteral("Codigo"), ultimoCodigoEndereco(*tbEnd) + 1);
    // Loads the new row's values into the boxes before they are enabled.
    campos_.load();
    alternaEdicao(true);
    Modo = foundation::kIncludeMode;
    DbeEndereco->setFocus();
}

void TfoCadEnderecos::BtnAlterarClick()
{
    if (!foundation::VerificaPermissaoUsuario(QStringLiteral("AltEnderClifor"), true)) return;
    if (tbEnd->isEmpty()) return;
    // `Modo` is set after `alternaEdicao(true)`, whose turning off path is the one that clears it.
    tbEnd->edit();
    campos_.load();
    alternaEdicao(true);
    Modo = foundation::kAlterMode;
    DbeEndereco->setFocus();
}

void TfoCadEnderecos::BtnGravarClick()
{
    // Does nothing outside an edit, so a stray call posts nothing.
    if (Modo.isEmpty()) return;
    // Copies the boxes into the row before `GravaEndereco` posts it; an exception from the save
    // leaves the panel open in edit.
    campos_.store();
    GravaEndereco(*tbEnd, Modo);
    alternaEdicao(false);
    DBGridEnderecos->setFocus();
}

void TfoCadEnderecos::BtnCancelarClick()
{
    // Cancels only a pending insert or edit; the boxes are then reloaded from the row the table
    // returns to.
    if (tbEnd->state() == db::DatasetState::Insert || tbEnd->state() == db::DatasetState::Edit) tbEnd->cancel();
    campos_.load();
    alternaEdicao(false);
    DBGridEnderecos->setFocus();
}

void TfoCadEnderecos::BtnExcluirClick()
{
    if (!foundation::VerificaPermissaoUsuario(QStringLiteral("ExcluirEnderClifor"), true)) return;
    if (tbEnd->isEmpty()) return;
    // A first check before asking for confirmation; `ExcluiEndereco` counts again inside its unit.
    if (!data::VerificaUsoEndereco(tbEnd->value(QStringLiteral("Cod_Clifor")).toInt(),
                                   tbEnd->value(QStringLiteral("Codigo")).toInt()))
        return;
    if (!ui::confirm(QStringLiteral("Confirma exclusão do registro?"))) return;
    // A `false` result (used meanwhile) is left for `ExcluiEndereco` to show, so nothing more is
    // done here.
    ExcluiEndereco(*tbEnd);
    DBGridEnderecos->setFocus();
}

void TfoCadEnderecos::BtnCodMunicipioClick()
{
    // Reads city and state from the boxes, not the row, so values being typed count before they
    // are stored.
    DbeCodMunicipio->setText(data::BuscaCodMunicipio(DbeCidade->text(), DbeEstado->text()));
}

void TfoCadEnderecos::BtnPesqMunicipioClick()
{
    foundation::SelecaoMultipla(db::aliases::kBrixel,
                                QStringLiteral("SELECT CoMunicipio AS Codigo, NoMunicipio AS Descricao FROM Munic"),
                                QString(), QString(), QStringLiteral("CoMunicipio"), QStringLiteral("NoMunicipio"),
                                QStringLiteral("Codigo"), QString(), DbeCodMunicipio, 1);
}

void TfoCadEnderecos::ClonarRegistroClick()
{
    if (tbEnd->isEmpty()) return;
    // The key values are joined in the order of the key names passed next,
    // `Filial|Cod_Clifor|Codigo`.
    const QString valores = QStringList{campoEndereco(*tbEnd, "Filial"), campoEndereco(*tbEnd, "Cod_Clifor"),
                                        campoEndereco(*tbEnd, "Codigo")}
                                .join(QLatin1Char('|'));
    foundation::CopiaRegistrosEmpresa(this, QStringLiteral("Filial|Cod_Clifor|Codigo"), valores,
                                      QStringLiteral("Endereco.DB"), false, true);
}

bool TfoCadEnderecos::eventFilter(QObject* watched, QEvent* event)
{
    // Focus entering a search box chooses the list's order: code for `Edit1`, name for `Edit2`.
    if (event->type() == QEvent::FocusIn && watched == Edit1)
        foundation::RegisterForm::runGuarded([this] { Edit1Enter(); });
    else if (event->type() == QEvent::FocusIn && watched == Edit2)
        foundation::RegisterForm::runGuarded([this] { Edit2Enter(); });
    // Always passes the event on, so the base dialog's own filtering still runs.
    return RowEditDialog::eventFilter(watched, event);
}

void AbreCadEnderecos(int codigo, bool consulta)
{
    if (!foundation::VerificaPermissaoUsuario(QStringLiteral("AcessoCadEnderecos"), true)) return;
    // A stack object: freed when this function returns, whether or not it was shown.
    TfoCadEnderecos janela;
    // Setting the text runs `Edit1Change`, which moves the list to the customer if it is listed.
    janela.Edit1->setText(QString::number(codigo));
    // The window is for this customer: a code the list lacks (a customer not saved yet) would
    // leave it on another one, whose addresses the user would then edit unknowingly.
    if (janela.qrCli->isEmpty() || janela.qrCli->value(QStringLiteral("COD_CLIFOR")).toInt() != codigo) {
        // The form is not shown, and leaving it unshown keeps the user off another customer's
        // addresses.
        ui::message(kClienteSemEnderecos);
        return;
    }
    // Consult mode must be set before the modal run, as it only takes effect through
    // `alternaEdicao`.
    if (consulta) janela.somenteConsulta();
    ui::execModal(janela);
}

}  // namespace plexon::customers
