/*
 * Customer and supplier register window built on the shared data module `DMClifor`, whose
 * `TClifor` is the master of the form's own side tables. The constructor creates those tables,
 * builds every page and binds the unbound boxes. `FormShow` does the opening in order: it cleans
 * abandoned children, asks the access password, opens the tables (in the head office's folder when
 * the register is kept there), sets the list order and filter, and only then logs the access.
 * Without the password, each paint schedules `FormPaint`, which closes the form once. `FormClose`
 * cancels any edit, saves the grid layout and closes every dataset.
 */
#include "customers/CadastroCliFor.h"

#include "core/Contexto.h"
#include "customers/CodeRanges.h"
#include "customers/CustomerRights.h"
#include "customers/RegisterContext.h"
#include "customers/CustomerRegisterTables.h"
#include "customers/SearchOrders.h"
#include "customers/CustomerRows.h"
#include "data/DMClifor.h"
#include "foundation/ArmazenamentoForm.h"
#include "foundation/AutorizaSenha.h"
#include "data/CompanyFolders.h"
#include "foundation/LayoutGrid.h"
#include "foundation/LogSistema.h"
#include "foundation/Parametros.h"
#include "foundation/ParametrosEmpresa.h"
#include "foundation/Permissoes.h"
#include "platform/ui/FieldBoxes.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/ui/Dialogs.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

namespace plexon::customers {

using core::contexto;

TFoCadastroCliFor::TFoCadastroCliFor(QWidget* parent) : RegisterForm(parent)
{
    setObjectName(kJanelaCadastroCliFor);
    setWindowTitle(QStringLiteral("Cadastro de Clientes / Fornecedores"));
    freeOnClose(FoCadastroCliFor);
    resize(1320, 720);  // the pages whole, on a screen of 1366 by 768 with the frame and title bar

    // Every table the helper makes is a child of the form, so `fechaTabelas` finds it among the
    // form's datasets.
    auto tabela = [this](const char* nome, const QString& tabela) {
        auto* t = new db::Table(db::aliases::kBrixel, tabela, this);
        t->setObjectName(QLatin1String(nome));
        return t;
    };
    data::TDMClifor& dm = *data::DMClifor;
    tbObsCli = tabela("tbObsCli", QStringLiteral("ObserCli"));
    tbObsCli->setMasterSource(dm.TClifor, QStringLiteral("Filial;Cod_Clifor"), QStringLiteral("Filial;Cod_Clifor"));
    tbPess = tabela("tbPess", QStringLiteral("CttCliFo"));
    // The detail field names differ in case from the master's (`Cod_CliFor`), which is why both
    // lists are given.
    tbPess->setMasterSource(dm.TClifor, QStringLiteral("Filial;Cod_Clifor"), QStringLiteral("Filial;Cod_CliFor"));
    tbRamo = tabela("tbRamo", QStringLiteral("RamoAtiv"));
    tbRamo2 = tabela("tbRamo2", QStringLiteral("RamoAtiv"));
    tbRamo3 = tabela("tbRamo3", QStringLiteral("RamoAtiv"));
    tbMunic = tabela("tbMunic", QStringLiteral("MUNIC"));
    tbUF = tabela("tbUF", QStringLiteral("UF"));
    tbRenovCli = tabela("tbRenovCli", QStringLiteral("RenovCli"));
    tbContas = tabela("tbContas", QStringLiteral("Contas"));
    tbContas->setIndexFieldNames(QStringLiteral("Filial;NOME"));
    TWebServNFe = tabela("TWebServNFe", QStringLiteral("WebServiceCliNFe"));
    qrAux = new db::Query(db::aliases::kBrixel, QString(), this);
    qrAux->setObjectName(QStringLiteral("qrAux"));

    criaBotoes();
    criaLista();
    criaMenuLista();
    criaEndereco();
    criaComplementares();
    criaObservacoes();
    criaCredito();
    criaPessoais();
    criaPaginasSecundarias();
    criaBotoesCampos();
    // The unbound boxes, so that a value a field refuses is said naming its box.
    for (const CaixaCampo& c : caixasDoRegistro()) ui::showsField(c.caixa, dm.TClifor, QLatin1String(c.campo));
    ui::showsField(EdEmail, dm.TClifor, QStringLiteral("E_Mail"), QStringLiteral("E-mail"));
    ui::showsField(MeNumeroCob, dm.TClifor, QStringLiteral("Num_Cob"), QStringLiteral("Número de cobrança"));
    ui::showsField(MeNumeroEnt, dm.TClifor, QStringLiteral("Num_Ent"), QStringLiteral("Número de entrega"));
    static_cast<QVBoxLayout*>(layout())->addWidget(Panel7);
    AplicaEstado(QString());
    FormCreate();
}

void TFoCadastroCliFor::FormCreate()
{
    foundation::VerificaLayoutGrid(DbGrid_FoCadastroCliFor);
    SalvarLayoutGrid = true;
    // When permissions are not controlled, every guarded box stays enabled whatever the user's
    // rights.
    const bool controladas = permissoesControladas();
    EdEmail->setEnabled(!controladas ||
                        foundation::VerificaPermissaoUsuario(direitos::kEditarEmail, false));
    const bool fones = !controladas ||
                       foundation::VerificaPermissaoUsuario(direitos::kEditarTelefones, false);
    for (QGroupBox* g : {GbFone1, GbFone2, GbFone3, GbFax}) g->setEnabled(fones);
    CbxListaPrecoPref->setEnabled(foundation::parametros().PermSelListaPrecoPorCliente1a10);
}

void TFoCadastroCliFor::FormShow()
{
    const core::Contexto& c = contexto();
    // A child a workstation that died left unsaved is no child of its customer.
    RemoveFilhosAbandonados(data::DMClifor->TFilhos->database(), c.FilialAtual);
    // Typing in capitals: every text box but the e-mail's follows the parameter (there is no
    // portable Caps Lock key to press).
    if (parametroLogico("CAPSAutomaticoCadClifor"))
        for (QLineEdit* e : caixasTexto())
            if (e != EdEmail)
                connect(e, &QLineEdit::textEdited, e, [e](const QString& texto) {
                    const int cursor = e->cursorPosition();
                    e->setText(texto.toUpper());
                    e->setCursorPosition(cursor);
                });
    if (c.NumeroClienteInstalacao == 7) move(0, 50);
    DblCodMunicEndCliente->hide();
    data::DMClifor->Query7->execSql();
    AcessoCadastroLiberado = foundation::AutorizaSenha(direitos::kSenhaAcesso);
    // The close is deferred to the event loop, so `FormShow` finishes before `FormPaint` closes
    // the window.
    if (!AcessoCadastroLiberado) QTimer::singleShot(0, this, [this] { runGuarded([this] { FormPaint(); }); });
    setWindowTitle(c.SistemaClifor == QLatin1String("1") ? QStringLiteral("Cadastro de fornecedores")
                                                         : QStringLiteral("Cadastro de clientes"));
    // For these installations the default bank is the branch's bank numbered "041", or 0 when the
    // branch has none.
    if (naInstalacao({102, 147, 180, 188, 280})) {
        qrAux->close();
        qrAux->setSql(QStringLiteral("SELECT COD_BANCO FROM BANCO WHERE FILIAL = :P_FILIAL AND NUMERO = :P_NUMERO"));
        qrAux->bindValue(QStringLiteral("P_FILIAL"), c.FilialAtual);
        qrAux->bindValue(QStringLiteral("P_NUMERO"), QStringLiteral("041"));
        qrAux->open();
        CodBancoPadraoClifor = qrAux->isEmpty() ? 0 : qrAux->value(QStringLiteral("COD_BANCO")).toInt();
        qrAux->close();
    }
    // A refusal from `abreTabelas` has already scheduled the close, so the rest of the opening,
    // including the access log, is skipped.
    if (!abreTabelas()) return;
    AplicaEstado(QString());
    DbeValorCredito->setEnabled(
        !permissoesControladas() ||
        !foundation::VerificaPermissaoUsuario(direitos::kBloqueiaCredito, false));
    ComboBox1->setCurrentIndex(kOrdemNome);
    ComboBox1Change();
    EdClifor->setFocus();
    {
        // The blocker keeps the index change from running `CbxSituacaoChange` before the stored
        // form settings are applied; it is called once, explicitly, afterwards.
        const QSignalBlocker bloqueio(CbxSituacao);
        CbxSituacao->setCurrentIndex(parametroLogico("MostrarClientesAtivosCadCli") ? kAtivos : kTodos);
    }
    foundation::ConfiguraArmazenamentoForm(kJanelaCadastroCliFor, this);
    CbxSituacaoChange();
    // The access is logged once the opening's own writes are done: an opening that failed
    // (another workstation writing) says so once, and logs no access that did not happen.
    foundation::GravaLogSistema(c.FilialAtual, kJanelaCadastroCliFor, QStringLiteral("A"), c.CodUsuario, QString(),
                                QStringLiteral("Acesso Cad Clifor"));
}

bool TFoCadastroCliFor::abreTabelas()
{
    const core::Contexto& c = contexto();
    // One register kept in the head office: its folder must be a company folder, or nothing opens.
    const bool registroUnico = c.ClienteUnico && c.QtdEmpresas >= 2 && !c.DirMatriz.trimmed().isEmpty();
    std::optional<QString> pastaMatriz;
    // Installation 172 always needs the head-office folder, even when the unique-register
    // conditions are not met; the move of its tables below relies on the folder found here.
    if (registroUnico || c.NumeroClienteInstalacao == 172) {
        const data::CompanyFolder matriz = data::companyFolder(c.DirMatriz);
        if (matriz) pastaMatriz = matriz.folder;
        if (!pastaMatriz) {
            ui::error(QStringLiteral("%1\nO cadastro de clientes não será aberto.").arg(matriz.refusal));
            fechando_ = true;
            // `fechando_` stops the paint-driven close from running again for this form.
            QTimer::singleShot(0, this, &QWidget::close);
            return false;
        }
    }

    data::TDMClifor& dm = *data::DMClifor;
    dm.AbreTabelas(c.FilialAtual);
    for (db::Table* t : {tbObsCli, tbPess, tbUF, tbMunic, TWebServNFe}) t->open();
    // The limits table is moved to the head office only for the unique register; for installation
    // 172 it is moved by the loop below.
    abreLimitCod(registroUnico ? pastaMatriz : std::nullopt);
    if (c.NumeroClienteInstalacao == 172) {
        // One register in the head office serves every company.
        for (db::Table* t : {dm.TClifor, dm.TCliFor2, dm.TLimitCod}) {
            // Each table is reopened only if it was open, so a closed one stays closed in its new
            // folder.
            const bool aberta = t->active();
            t->close();
            t->setDatabaseName(*pastaMatriz);
            if (aberta) t->open();
        }
    }
    for (db::Table* t : {tbRamo, tbRamo2, tbRamo3}) t->open();
    dm.TPaises->open();
    // Installation 78 lists the accounts of branch 3 in every branch.
    tbContas->setFilter(QStringLiteral("Filial = ?"), {c.NumeroClienteInstalacao == 78 ? 3 : c.FilialAtual});
    tbContas->setFiltered(true);
    tbContas->open();
    const bool contabil = naInstalacao({78, 260, 330});
    LblCodContab->setVisible(contabil);
    DblCodContab->setVisible(contabil);
    carregaLookups();
    return true;
}

void TFoCadastroCliFor::abreLimitCod(const std::optional<QString>& pastaMatriz)
{
    db::Table& limites = *data::DMClifor->TLimitCod;
    limites.close();
    // The table is read unfiltered so that `GaranteLinhaLimitCod` can see and add the row it
    // needs.
    limites.setFiltered(false);
    if (pastaMatriz) limites.setDatabaseName(*pastaMatriz);
    limites.open();
    GaranteLinhaLimitCod(limites);
    limites.close();
    // The branch filter is set, the table opened once with it and then closed again, so it is left
    // closed and filtered to the current branch.
    limites.setFilter(QStringLiteral("Filial = ?"), {contexto().FilialAtual});
    limites.setFiltered(true);
    limites.open();
    limites.close();
}

void TFoCadastroCliFor::FormPaint()
{
    // Repeated paints schedule this many times; `fechando_` lets only the first one close.
    if (AcessoCadastroLiberado || fechando_) return;
    fechando_ = true;
    close();
}

void TFoCadastroCliFor::paintEvent(QPaintEvent* event)
{
    RegisterForm::paintEvent(event);
    if (!AcessoCadastroLiberado && !fechando_) QTimer::singleShot(0, this, [this] { runGuarded([this] { FormPaint(); }); });
}

void TFoCadastroCliFor::FormClose()
{
    fechando_ = true;
    // Closing mid-edit abandons the record as "Cancelar" does (a new customer's code goes back).
    if (BotaoCancelar->isEnabled()) runGuarded([this] { BotaoCancelarClick(); });
    foundation::SalvaLayoutGrid(SalvarLayoutGrid, DbGrid_FoCadastroCliFor);
    fechaTabelas();
}

void TFoCadastroCliFor::fechaTabelas()
{
    if (data::TDMClifor* dm = data::DMClifor) {
        // Pending edits of the two customer tables are cancelled before the module closes its
        // tables.
        for (db::Table* t : {dm->TCliFor2, dm->TClifor})
            if (t->active() && t->state() != db::DatasetState::Browse) t->cancel();
        dm->FechaTabelas();
    }
    // Closes every dataset the form owns, the side tables and `qrAux` included.
    for (db::Dataset* d : findChildren<db::Dataset*>()) d->close();
}

void TFoCadastroCliFor::BotaoFecharClick()
{
    close();
}

void AbreCadastroCliFor()
{
    // Reuses the open window when there is one, bringing it to the front.
    if (!FoCadastroCliFor) FoCadastroCliFor = new TFoCadastroCliFor;
    FoCadastroCliFor->show();
    FoCadastroCliFor->raise();
    FoCadastroCliFor->activateWindow();
}

void AbreCadastroCliForModal()
{
    // Always builds a new instance for the modal run, replacing whatever `FoCadastroCliFor` held.
    FoCadastroCliFor = new TFoCadastroCliFor;
    ui::execModalWindow(FoCadastroCliFor);
}

}  // namespace plexon::customers
