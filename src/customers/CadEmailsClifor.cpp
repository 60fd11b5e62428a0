/*
 * Maintains the extra e-mail addresses of a customer or supplier in table Nfe_email_clientes
 * through a two-tab dialog, of which only one tab shows at a time. Consulta lists the rows and
 * holds Incluir, Alterar, Excluir and Fechar; Cadastro edits one row. Incluir numbers a new row
 * with ProximaOrdemEmail, and Gravar copies the boxes into the row and saves it through
 * GravaEmailClifor. When the saved row's Tipo is kTipoEmailCliente, the address also fills the
 * customer's main E_Mail if that is blank. It does so either through the register already editing
 * the customer or directly under a write transaction.
 */
#include "customers/CadEmailsClifor.h"

#include "core/Contexto.h"
#include "data/DMClifor.h"
#include "foundation/FormControls.h"
#include "foundation/RegisterForm.h"
#include "platform/db/Query.h"
#include "platform/db/TableDef.h"
#include "platform/db/Values.h"
#include "platform/db/Table.h"
#include "platform/db/WriteTransaction.h"
#include "platform/os/Clock.h"
#include "platform/ui/DatasetModel.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/EnterMovesFocus.h"
#include "platform/ui/FormBlocks.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace plexon::customers {

namespace {

const QString kTabelaEmails = QStringLiteral("Nfe_email_clientes");

// Insert or edit are the states in which Gravar saves, Cancelar cancels and the row counts as
// being typed.
bool emEdicaoOuInclusao(const db::Dataset& ds)
{
    return ds.state() == db::DatasetState::Insert || ds.state() == db::DatasetState::Edit;
}

// Fills the stored customer's empty main e-mail, under the record's lock; true when it did.
bool preencheEmailCadastro(db::Database& banco, const QVariant& filial, const QVariant& cliente, const QString& email)
{
    // Opens Clifor filtered to the one customer, and no row gives false. edit() comes before the
    // test, so the stored e-mail is read under the lock.
    db::Table cli(banco.folder(), QStringLiteral("Clifor"));
    cli.setFilter(QStringLiteral("Filial = ? AND Cod_Clifor = ?"), {filial, cliente});
    cli.setFiltered(true);
    cli.open();
    if (cli.isEmpty()) return false;
    cli.edit();
    // A main e-mail with anything other than blanks is kept: the edit is cancelled and the result
    // is false.
    if (!cli.value(QStringLiteral("E_Mail")).toString().trimmed().isEmpty()) {
        cli.cancel();
        return false;
    }
    cli.setValue(QStringLiteral("E_Mail"), email);
    cli.post();
    return true;
}

// An address that the customer's empty main e-mail would take must fit that field: one longer is
// refused before anything is stored, rather than cut there.
void cabeNoEmailPrincipal(db::Database& banco, const QVariant& filial, const QVariant& cliente, const QString& email)
{
    db::Query principal(banco.folder(), QStringLiteral("SELECT E_Mail FROM Clifor WHERE Filial = ? AND Cod_Clifor = ?"));
    principal.addBindValue(filial);
    principal.addBindValue(cliente);
    principal.open();
    // The check runs only when the customer row exists and its E_Mail is blank after trimming, the
    // case in which preencheEmailCadastro would write it. When no table or field definition is
    // found, there is no check.
    if (principal.isEmpty() || !principal.field(0).asString().trimmed().isEmpty()) return;
    if (const db::TableDef* clifor = db::findTableDef(QStringLiteral("Clifor")))
        if (const db::FieldDef* campo = clifor->findField(QStringLiteral("E_Mail"))) db::toWrittenValue(email, *campo);
}

}  // namespace

// Reads MAX(Ordem) over the customer's rows and adds one; for example, orders 1, 2 and 5 give 6.
// The read runs outside any write transaction.
int ProximaOrdemEmail(db::Table& emails, int filial, int cliente)
{
    db::Query q(emails.database().folder(),
                QStringLiteral("SELECT MAX(Ordem) AS ULTIMA FROM Nfe_email_clientes WHERE Filial = ? AND Cliente = ?"));
    q.addBindValue(filial);
    q.addBindValue(cliente);
    q.open();
    return q.fieldByName(QStringLiteral("ULTIMA")).asInteger() + 1;
}

bool GravaEmailClifor(db::Table& emails, const EmailEmEdicao& emEdicao)
{
    // Stamped before any branch posts, so every saved row carries today's date.
    emails.setValue(QStringLiteral("Dt_manutencao"), os::Clock::today());
    const bool doCliente = emails.value(QStringLiteral("Tipo")).toString() == kTipoEmailCliente;
    const QString email = emails.value(QStringLiteral("Email")).toString();
    const QVariant filial = emails.value(QStringLiteral("Filial"));
    const QVariant cliente = emails.value(QStringLiteral("Cliente"));
    // Any other type only posts the row, and the customer record is not touched.
    if (!doCliente) {
        emails.post();
        return false;
    }
    // The register typing this very record holds its lock: its box takes the address.
    if (emEdicao.editando && emEdicao.editando()) {
        // The row is posted first, and the result of the register's preenche callback is returned
        // as is. When editando is empty, the direct path below runs instead.
        emails.post();
        return emEdicao.preenche(email);
    }
    db::Database& banco = emails.database();
    // The size check runs before the transaction, so a too-long address fails before the row is
    // posted.
    cabeNoEmailPrincipal(banco, filial, cliente, email);
    // Posting the row and filling the customer share one transaction and are committed together.
    db::WriteTransaction unidade(banco);
    emails.post();
    const bool preencheu = preencheEmailCadastro(banco, filial, cliente, email);
    unidade.commit();
    return preencheu;
}

TFoCadEmailsClifor::TFoCadEmailsClifor(db::Dataset* master, int filial, int cliente, QWidget* parent)
    : RowEditDialog(parent), filial_(filial), cliente_(cliente)
{
    setObjectName(QStringLiteral("FoCadEmailsClifor"));
    setWindowTitle(QStringLiteral("Cadastro de Emails de Clientes e Fornecedores :"));
    resize(760, 420);

    TEmailClifor = new db::Table(db::aliases::kBrixel, kTabelaEmails, this);
    TEmailClifor->setObjectName(QStringLiteral("TEmailClifor"));
    // With a master, the rows follow the master's current Filial and Cod_Clifor, matched to Filial
    // and Cliente. Without one, a fixed filter uses the values passed in.
    if (master) {
        TEmailClifor->setMasterSource(master, QStringLiteral("Filial;Cod_Clifor"), QStringLiteral("Filial;Cliente"));
    } else {
        TEmailClifor->setFilter(QStringLiteral("Filial = ? AND Cliente = ?"), {filial, cliente});
        TEmailClifor->setFiltered(true);
    }
    // Fills only fields still null after insert, so values already set by the master link are
    // kept; the constructor's values fill the rest.
    TEmailClifor->onNewRecord = [this](db::Dataset& ds) {
        if (ds.value(QStringLiteral("Filial")).isNull()) ds.setValue(QStringLiteral("Filial"), filial_);
        if (ds.value(QStringLiteral("Cliente")).isNull()) ds.setValue(QStringLiteral("Cliente"), cliente_);
    };

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    TabConsulta = new QWidget;
    TabConsulta->setObjectName(QStringLiteral("TabConsulta"));
    TabCadastro = new QWidget;
    TabCadastro->setObjectName(QStringLiteral("TabCadastro"));
    PageControl1->addTab(TabConsulta, QStringLiteral("Consulta"));
    PageControl1->addTab(TabCadastro, QStringLiteral("Cadastro"));
    (new QVBoxLayout(this))->addWidget(PageControl1);

    // Wraps guardedButton so that each button calls one member handler of this dialog.
    const auto botao = [this](QWidget* pai, const char* nome, const char* texto, void (TFoCadEmailsClifor::*h)()) {
        return foundation::guardedButton(pai, QLatin1String(nome), QString::fromUtf8(texto),
                                         [this, h] { (this->*h)(); });
    };

    DBGrid1 = new QTableView(TabConsulta);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    ui::bindTableView(DBGrid1, new ui::DatasetModel(TEmailClifor,
                                                    {{QStringLiteral("Filial"), 45},
                                                     {QStringLiteral("Cliente"), 60},
                                                     {QStringLiteral("Ordem"), 45},
                                                     {QStringLiteral("Tipo"), 35},
                                                     {QStringLiteral("Nome"), 180},
                                                     {QStringLiteral("Email"), 220},
                                                     {QStringLiteral("Dt_manutencao"), 110, QStringLiteral("Data Manutenção")}},
                                                    this));
    ui::enterMovesToNextColumn(DBGrid1);
    BtnIncluir = botao(TabConsulta, "BtnIncluir", "  Incluir", &TFoCadEmailsClifor::BtnIncluirClick);
    BtnAlterar = botao(TabConsulta, "BtnAlterar", "Alterar", &TFoCadEmailsClifor::BtnAlterarClick);
    BtnExcluir = botao(TabConsulta, "BtnExcluir", "Excluir", &TFoCadEmailsClifor::BtnExcluirClick);
    BtnFechar = ui::namedButton(TabConsulta, QStringLiteral("BtnFechar"), QStringLiteral("Fechar"));
    connect(BtnFechar, &QPushButton::clicked, this, &QDialog::close);
    auto* consulta = new QVBoxLayout(TabConsulta);
    consulta->addWidget(DBGrid1, 1);
    consulta->addLayout(ui::buttonRow({BtnIncluir, BtnAlterar, BtnExcluir, BtnFechar}));

    DbeCliente = foundation::edit(QStringLiteral("DbeCliente"));
    DbeOrdem = foundation::edit(QStringLiteral("DbeOrdem"));
    DbcTipo = new QComboBox;
    DbcTipo->setObjectName(QStringLiteral("DbcTipo"));
    const char* tipos[] = {"CLIENTE", "CONTADOR", "VENDEDOR", "COMPRADOR", "OUTROS"};
    // Each item carries its index as text, from "0" for CLIENTE to "4" for OUTROS.
    for (int i = 0; i < 5; ++i) DbcTipo->addItem(QLatin1String(tipos[i]), QString::number(i));
    DbeDtManutencao = foundation::edit(QStringLiteral("DbeDtManutencao"));
    DbeNome = foundation::edit(QStringLiteral("DbeNome"), 60);
    DbeEmail = foundation::edit(QStringLiteral("DbeEmail"), 255);
    campos_.bind(DbeCliente, TEmailClifor, QStringLiteral("Cliente"));
    campos_.bind(DbeOrdem, TEmailClifor, QStringLiteral("Ordem"));
    campos_.bind(DbcTipo, TEmailClifor, QStringLiteral("Tipo"));
    campos_.bind(DbeDtManutencao, TEmailClifor, QStringLiteral("Dt_manutencao"));
    campos_.bind(DbeNome, TEmailClifor, QStringLiteral("Nome"));
    campos_.bind(DbeEmail, TEmailClifor, QStringLiteral("Email"));
    // These are never typed: Cliente comes from onNewRecord and the date from GravaEmailClifor.
    DbeCliente->setEnabled(false);
    DbeDtManutencao->setEnabled(false);
    auto* grade = new QGridLayout;
    const std::pair<const char*, QWidget*> linhas[] = {{"Cliente", DbeCliente}, {"Ordem", DbeOrdem},
                                                       {"Tipo", DbcTipo},       {"Data Manutenção", DbeDtManutencao},
                                                       {"Nome", DbeNome},       {"Email", DbeEmail}};
    int linha = 0;
    for (const auto& [rotulo, campo] : linhas) {
        grade->addWidget(ui::fieldLabel(TabCadastro, {}, QString::fromUtf8(rotulo), campo), linha, 0);
        grade->addWidget(campo, linha++, 1);
    }
    BtnGravar = botao(TabCadastro, "BtnGravar", "Gravar", &TFoCadEmailsClifor::BtnGravarClick);
    BtnCancelar = botao(TabCadastro, "BtnCancelar", "Cancelar", &TFoCadEmailsClifor::BtnCancelarClick);
    auto* cadastro = new QVBoxLayout(TabCadastro);
    cadastro->addLayout(grade);
    cadastro->addStretch(1);
    cadastro->addLayout(ui::buttonRow({BtnGravar, BtnCancelar}));

    ui::EnterMovesFocus::install(this);
    addRowEdit({QStringLiteral("Cadastro"), DbcTipo, [this] { return emEdicaoOuInclusao(*TEmailClifor); },
                [this] { BtnCancelarClick(); }, {TabCadastro},
                [this] { return TEmailClifor->state() == db::DatasetState::Insert; }});
    TEmailClifor->open();
    // Starts on the list, with the boxes locked.
    liberaCampos(false);
    mostraPagina(TabConsulta);
}

TFoCadEmailsClifor::~TFoCadEmailsClifor()
{
    TEmailClifor->close();
}

void TFoCadEmailsClifor::mostraPagina(QWidget* pagina)
{
    // Hides every tab except the target one, so the user cannot leave an edit by switching tabs.
    for (int i = 0; i < PageControl1->count(); ++i) PageControl1->setTabVisible(i, PageControl1->widget(i) == pagina);
    PageControl1->setCurrentWidget(pagina);
}

void TFoCadEmailsClifor::liberaCampos(bool liberado)
{
    // Only the four typed boxes change; Cliente and the date stay locked at all times.
    for (QWidget* w : QList<QWidget*>{DbeOrdem, DbcTipo, DbeNome, DbeEmail}) w->setEnabled(liberado);
}

void TFoCadEmailsClifor::BtnIncluirClick()
{
    // insert() runs onNewRecord first, so Filial and Cliente are set before the next order is
    // read.
    TEmailClifor->insert();
    const int ordem = ProximaOrdemEmail(*TEmailClifor, TEmailClifor->value(QStringLiteral("Filial")).toInt(),
                                        TEmailClifor->value(QStringLiteral("Cliente")).toInt());
    // Set before campos_.load so that the Ordem box shows the number.
    TEmailClifor->setValue(QStringLiteral("Ordem"), ordem);
    campos_.load();
    mostraPagina(TabCadastro);
    liberaCampos(true);
    // Focus goes to the type, the one box that Gravar insists on.
    DbcTipo->setFocus();
}

void TFoCadEmailsClifor::BtnAlterarClick()
{
    // On an empty list there is nothing to change.
    if (TEmailClifor->isEmpty()) return;
    TEmailClifor->edit();
    campos_.load();
    mostraPagina(TabCadastro);
    liberaCampos(true);
    // The number first: an address may be moved to another one.
    DbeOrdem->setFocus();
}

void TFoCadEmailsClifor::BtnGravarClick()
{
    // Ignored unless a row is being inserted or edited.
    if (!emEdicaoOuInclusao(*TEmailClifor)) return;
    // No chosen type gives index -1: the error shows and the row stays in insert or edit.
    if (DbcTipo->currentIndex() < 0) {
        ui::error(QStringLiteral("Selecione o tipo de cadastro..."));
        return;
    }
    // The boxes go into the row first, since GravaEmailClifor saves what the row holds.
    campos_.store();
    const bool preencheu = GravaEmailClifor(*TEmailClifor, emailEmEdicao);
    if (preencheu) ui::information(QStringLiteral("O email também foi adicionado ao cadastro do cliente!!!"));
    // Back to the locked list after a save. An exception from the save skips these lines and
    // leaves the form on Cadastro.
    liberaCampos(false);
    mostraPagina(TabConsulta);
}

void TFoCadEmailsClifor::BtnCancelarClick()
{
    // Cancels only an open edit, so a click outside one just returns to the list.
    if (emEdicaoOuInclusao(*TEmailClifor)) TEmailClifor->cancel();
    liberaCampos(false);
    mostraPagina(TabConsulta);
}

void TFoCadEmailsClifor::BtnExcluirClick()
{
    if (TEmailClifor->isEmpty()) return;
    // Deletes the current row only after the user confirms.
    if (ui::confirm(QStringLiteral("Confirma exclusao do registro"))) TEmailClifor->deleteRecord();
}

void AbreCadEmailsClifor(const EmailEmEdicao& emEdicao, bool consulta)
{
    db::Table* cli = data::DMClifor->TClifor;
    // When the customer table is closed or empty, there is nothing to show.
    if (!cli->active() || cli->isEmpty()) return;
    // The dialog lives on the stack until execModal returns, and its table follows TClifor's
    // current row.
    TFoCadEmailsClifor janela(cli, cli->value(QStringLiteral("Filial")).toInt(),
                              cli->value(QStringLiteral("Cod_Clifor")).toInt());
    // The register's callbacks that GravaEmailClifor uses when this very customer is being typed.
    janela.emailEmEdicao = emEdicao;
    // Read-only mode disables the three buttons that change rows; Fechar stays enabled.
    if (consulta)
        for (QPushButton* b : {janela.BtnIncluir, janela.BtnAlterar, janela.BtnExcluir}) b->setEnabled(false);
    ui::execModal(janela);
}

}  // namespace plexon::customers
