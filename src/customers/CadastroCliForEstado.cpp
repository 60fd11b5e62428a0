// The customer register's states (browse and the four modes) with their pages and buttons, the
// record shown in the unbound boxes, consult and cancel, and the small handlers of the pages.
#include "core/Contexto.h"
#include "customers/CadastroCliFor.h"
#include "customers/CadastroCliForSecundarias.h"
#include "customers/CustomerRights.h"
#include "customers/DisplayTexts.h"
#include "customers/PageRules.h"
#include "data/DMClifor.h"
#include "foundation/AutorizaSenha.h"
#include "foundation/Permissoes.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/os/Clock.h"
#include "platform/ui/Dialogs.h"
#include "platform/db/Values.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>

namespace plexon::customers {

using core::contexto;

// Sets the register's state and fills its screen: AplicaEstado records ModoDocumento, shows either
// the list or the pages PaginasDoModo picks for the mode, and enables the buttons and read-only
// flags that fit it. carregaRegistro loads the bound fields, the S/N boxes and then, through
// RegistroParaTela, the unbound boxes from TClifor, so a mode is applied before the record is
// loaded. The page handlers fill and hide pickers and move focus, and eventFilter routes widget
// events to them. PrazoDoVencimento reads the ten due-day columns of the branch's term row and
// hands them to DiasDoPrazo, giving an empty text when the term has no row.
QString PrazoDoVencimento(const QVariant& vctCodigo)
{
    QStringList dias;
    // The select list is Vct_Venc1,Vct_Venc2,…,Vct_Venc10, read back in that order by index 0 to
    // 9.
    for (int i = 1; i <= 10; ++i) dias << QStringLiteral("Vct_Venc%1").arg(i);
    db::Query q(db::aliases::kBrixel,
                QStringLiteral("SELECT %1 FROM Vencto WHERE Filial = ? AND Vct_Codigo = ?").arg(dias.join(u',')));
    q.addBindValue(contexto().FilialAtual);
    q.addBindValue(vctCodigo);
    q.open();
    if (q.isEmpty()) return {};
    QVariantList valores;
    for (int i = 0; i < 10; ++i) valores << q.field(i).value();
    return DiasDoPrazo(valores);
}

namespace {

// A customer code of 900000 or more shows DbcWebFactoring; 899999 hides it.
constexpr int kCodigoWebFactoring = 900000;

QString texto(db::Dataset& ds, const char* campo)
{
    return ds.value(QLatin1String(campo)).toString();
}

bool registroAberto(db::Dataset& ds)
{
    return ds.active() && !ds.isEmpty();
}

// Whether the branch shows the personal-data pages (`DadosPesso` "S").
bool dadosPessoaisDaFilial()
{
    // A branch with no row in Filial counts as not showing the personal-data pages.
    db::Query q(db::aliases::kBrixel, QStringLiteral("SELECT DADOSPESSO FROM Filial WHERE Filial = ?"));
    q.addBindValue(contexto().FilialAtual);
    q.open();
    return !q.isEmpty() && q.field(0).asString() == QLatin1String("S");
}

}  // namespace

void TFoCadastroCliFor::AplicaEstado(const QString& modo)
{
    // The delete mode only records itself: pages, buttons and read-only flags stay as the previous
    // mode left them.
    if (modo == kModoExclusao) {
        ModoDocumento = modo;
        return;
    }
    ModoDocumento = modo;
    const bool navegando = modo.isEmpty();
    const bool editando = modo == foundation::kIncludeMode || modo == foundation::kAlterMode;
    if (navegando) {
        showList();
    } else {
        ContextoPaginas c;
        c.dadosPessoais = dadosPessoaisDaFilial();
        c.instalacao = contexto().NumeroClienteInstalacao;
        c.executadoPorOsExec = contexto().ExecutadoPorOsExec;
        c.controlaPermissoes = contexto().ControlaPermissoes;
        // The credit-guide right is asked for only when both flags are set; otherwise
        // acessoGuiaCredito keeps the default of ContextoPaginas.
        if (c.executadoPorOsExec && c.controlaPermissoes)
            c.acessoGuiaCredito =
                foundation::VerificaPermissaoUsuario(direitos::kGuiaCredito, false);
        QList<QWidget*> paginas;
        // Pages are looked up by object name under PageControl1, in the order PaginasDoModo gives
        // them.
        for (const QString& nome : PaginasDoModo(modo, c)) paginas << PageControl1->findChild<QWidget*>(nome);
        showPages(paginas, TabSheet2);
        TabSheet2Show();
    }
    // Browse enables Incluir, Alterar, Excluir, Consultar and Fechar; Gravar needs include or
    // alter mode; Cancelar works in any mode but browse.
    for (QPushButton* b : {BotaoIncluir, BotaoAlterar, BotaoExcluir}) b->setEnabled(navegando);
    BotaoGravar->setEnabled(editando);
    BotaoCancelar->setEnabled(!navegando);
    BotaoConsultar->setEnabled(navegando);
    BotaoFechar->setEnabled(navegando);
    // Only browse and the two editing modes touch Imprimir, so consult keeps whatever state it
    // had.
    if (navegando || editando) BotaoImprimir->setEnabled(navegando);
    // Consulting shows the record without letting it be typed over.
    const bool consulta = modo == foundation::kConsultMode;
    fields().setReadOnly(consulta);
    // A box marked with kSempreSomenteLeitura stays read-only in every mode, not only in consult.
    for (QLineEdit* e : caixasTexto()) e->setReadOnly(consulta || e->property(kSempreSomenteLeitura).toBool());
    CbxIcmsBaseReduzida->setEnabled(!consulta);
    for (QPushButton* b : botoesQueEscrevem_) b->setEnabled(!consulta);
    for (const CaixaSN& c : caixasSN_) c.caixa->setEnabled(!consulta);
    // The secondary pages follow the same mode string, so the two parts never disagree.
    Secundarias->AplicaEstado(modo);
}

void TFoCadastroCliFor::carregaRegistro()
{
    fields().load();
    // A box is checked only when its dataset has a record and the field holds exactly "S"; an
    // empty dataset clears it.
    for (const CaixaSN& c : caixasSN_)
        c.caixa->setChecked(registroAberto(*c.dataset) && c.dataset->value(c.campo).toString() == QLatin1String("S"));
    RegistroParaTela();
}

// Pairs each unbound box with its TClifor field; RegistroParaTela fills them from this list.
QList<TFoCadastroCliFor::CaixaCampo> TFoCadastroCliFor::caixasDoRegistro() const
{
    return {{EdNome, "Nome"},         {EdFantasia, "Fantasia"},   {EdEndereco, "Endereco"},   {EdCidade, "Cidade"},
            {EdCidCob, "Cid_Cob"},    {EdCidEnt, "Cid_Ent"},      {EdEstado, "Estado"},       {EdEstCob, "Est_Cob"},
            {EdEstEnt, "Est_Ent"},    {EdEndCob, "End_Cob"},      {EdEndEnt, "End_Ent"},      {EdCepEnd, "Cod_CepEnd"},
            {EdCepCob, "Cod_CepCob"}, {EdCepEnt, "Cod_CepEnt"},   {EdBairro, "Bairro"},       {EdBaiCob, "BaiCob"},
            {EdBaiEnt, "BaiEnt"},     {EdObserv, "Observacao"},   {edObserv2, "Observa2"},    {EdDDDFax, "DDDFax"},
            {EdFax, "Fax"},           {EdDDDFone1, "DDDFone1"},   {EdFone1, "Telefone1"},     {EdDDDFone2, "DDDFone2"},
            {EdFone2, "Telefone2"},   {edFone3, "Telex"},         {MeCgc, "Cgc"},
            {EdContato, "Nom_Contat"}, {EdCifFob, "CifFob"},      {edCodPais, "Cod_Pais"}};
}

void TFoCadastroCliFor::RegistroParaTela()
{
    db::Table& cli = *data::DMClifor->TClifor;
    if (!registroAberto(cli)) return;
    for (const CaixaCampo& c : caixasDoRegistro()) {
        c.caixa->setText(texto(cli, c.campo));
        // Moving the cursor to 0 shows the start of a text longer than the box.
        c.caixa->setCursorPosition(0);
    }
    EdEmail->setText(texto(cli, "E_Mail").toLower());
    const QDate cadastro = cli.fieldByName(QStringLiteral("Data_Cad")).asDate();
    // A null or invalid registration date shows today's date instead of an empty box.
    MeDataCad->setText((cadastro.isValid() ? cadastro : os::Clock::today()).toString(QStringLiteral("dd/MM/yyyy")));
    MeNumeroCob->setText(texto(cli, "Num_Cob"));
    MeNumeroEnt->setText(texto(cli, "Num_Ent"));
    // The country picker follows the code just written; a code not in the list gives index -1,
    // leaving no selection.
    DblCodPais->setCurrentIndex(DblCodPais->findData(edCodPais->text()));
    DbcWebFactoring->setVisible(cli.value(QStringLiteral("Cod_Clifor")).toInt() >= kCodigoWebFactoring);
}

void TFoCadastroCliFor::BotaoConsultarClick()
{
    db::Table& cli = *data::DMClifor->TClifor;
    if (!registroAberto(cli)) return;
    AplicaEstado(foundation::kConsultMode);
    carregaRegistro();
    // Any positive Icm checks the reduced-base box: 0 leaves it unchecked, 12.5 checks it.
    CbxIcmsBaseReduzida->setChecked(cli.value(QStringLiteral("Icm")).toDouble() > 0);
    TabSheet2Show();
}

void TFoCadastroCliFor::TabSheet2Show()
{
    db::Table& cli = *data::DMClifor->TClifor;
    const bool ha = registroAberto(cli);
    // With no record the two labels are cleared rather than left showing the last customer.
    LblCgcFormatado->setText(ha ? CgcFormatado(texto(cli, "CGC")) : QString());
    LblInscEstFormatada->setText(ha ? texto(cli, "Insc_Est") : QString());
}

void TFoCadastroCliFor::TabSheet6Show()
{
    EdNomePessoais->setText(EdNome->text());
    // At installation 51 focus goes to DbeNomePai while the documents panel is enabled
    // (liberaIdentificacao switches it during an alteration), else to DbeEstCivil.
    if (contexto().NumeroClienteInstalacao == 51) {
        QWidget* documentos = TabSheet6->findChild<QWidget*>(QStringLiteral("PnlDocumentos"));
        QWidget* pai = TabSheet6->findChild<QWidget*>(QStringLiteral("DbeNomePai"));
        if (documentos && documentos->isEnabled() && pai)
            pai->setFocus();
        else if (QWidget* civil = TabSheet6->findChild<QWidget*>(QStringLiteral("DbeEstCivil")))
            civil->setFocus();
    }
}

void TFoCadastroCliFor::TabSheet7Show()
{
    EdNomeAdicionais->setText(EdNome->text());
    DbeParente->setFocus();
}

void TFoCadastroCliFor::DBRGMoraClick()
{
    const bool propria = DBRGMora->currentData().toString() == QLatin1String("P");
    // Own housing ("P") writes a zero rent into the dataset only while it is in insert or edit,
    // shows 0 in the locale's two-decimal form, and locks the rent box.
    if (propria) {
        db::Table& c2 = *data::DMClifor->TCliFor2;
        if (c2.state() == db::DatasetState::Insert || c2.state() == db::DatasetState::Edit)
            c2.setValue(QStringLiteral("VlrAluga"), 0.0);
        DbeVlrAluga->setText(QLocale().toString(0.0, 'f', 2));
    }
    DbeVlrAluga->setEnabled(!propria);
    DbeTempoResid->setFocus();
}

void TFoCadastroCliFor::DBRGSexoClick()
{
    DbeDataNasc->setFocus();
}

void TFoCadastroCliFor::DBLCBoxVencDropDown()
{
    // The pressed dropdown is widened to 500 pixels so long term names show; choosing shrinks it
    // back to 80.
    DBLCBoxVenc->view()->setMinimumWidth(500);
}

void TFoCadastroCliFor::DBLCBoxVencClick()
{
    DBLCBoxVenc->view()->setMinimumWidth(80);
    // With no term chosen the days label is blanked instead of querying with an empty code.
    StaticText1->setText(DBLCBoxVenc->currentIndex() < 0 ? QString() : PrazoDoVencimento(DBLCBoxVenc->currentData()));
}

void TFoCadastroCliFor::DbeCodunicipioEndCliforDblClick()
{
    // The state code comes from UF by the abbreviation in EdEstado; an unknown abbreviation
    // returns with the picker untouched.
    db::Query uf(db::aliases::kBrixel, QStringLiteral("SELECT CoUf FROM UF WHERE SgUf = ?"));
    uf.addBindValue(EdEstado->text());
    uf.open();
    if (uf.isEmpty()) return;
    // The table is closed before the filter changes and reopened after it, keeping only
    // municipality codes that start with the state code.
    tbMunic->close();
    tbMunic->setFilter(QStringLiteral("CoMunicipio LIKE ?") + QLatin1String(db::kLikeEscape),
                       {db::prefixPattern(uf.field(0).asString())});
    tbMunic->setFiltered(true);
    tbMunic->open();
    DblCodMunicEndCliente->clear();
    // Each entry reads "name; code" and carries the code as its data, which the close-up handler
    // writes back.
    for (tbMunic->first(); !tbMunic->eof(); tbMunic->next())
        DblCodMunicEndCliente->addItem(
            QStringLiteral("%1; %2").arg(texto(*tbMunic, "NoMunicipio"), texto(*tbMunic, "CoMunicipio")),
            tbMunic->value(QStringLiteral("CoMunicipio")));
    // The picker opens on the code already typed, or with no selection when that code is not in
    // the state.
    DblCodMunicEndCliente->setCurrentIndex(DblCodMunicEndCliente->findData(DbeCodunicipioEndClifor->text()));
    DblCodMunicEndCliente->show();
}

void TFoCadastroCliFor::DblCodMunicEndClienteCloseUp()
{
    // Only a chosen entry is written back; the picker is hidden either way.
    if (DblCodMunicEndCliente->currentIndex() >= 0)
        DbeCodunicipioEndClifor->setText(DblCodMunicEndCliente->currentData().toString());
    DblCodMunicEndCliente->hide();
}

void TFoCadastroCliFor::DblCodPaisCloseUp()
{
    if (DblCodPais->currentIndex() >= 0) edCodPais->setText(DblCodPais->currentData().toString());
}

void TFoCadastroCliFor::edCodPaisExit()
{
    // An empty code leaves the picker on its current entry.
    if (!edCodPais->text().isEmpty()) DblCodPais->setCurrentIndex(DblCodPais->findData(edCodPais->text()));
}

void TFoCadastroCliFor::EdEmailKeyDown(int tecla)
{
    if (tecla == Qt::Key_F1)
        ui::information(QStringLiteral("Endereco eletronico para correspondencia\npela internet"));
}

void TFoCadastroCliFor::DBLCBoxVendedorEnter()
{
    DBLCBoxVendedor->setEnabled(true);
    // The box is enabled first, so at installation 121 only a refused password locks it again.
    if (contexto().NumeroClienteInstalacao == 121 && !foundation::AutorizaSenha(direitos::kSenhaVendedor)) DBLCBoxVendedor->setEnabled(false);
}

bool TFoCadastroCliFor::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type t = event->type();
    // A double click on the grid acts as Alterar, the other handlers run through runGuarded, and
    // every event still goes on to RegisterForm::eventFilter, so none is consumed here.
    if (t == QEvent::MouseButtonDblClick && watched == DbGrid_FoCadastroCliFor->viewport())
        BotaoAlterar->click();
    else if (t == QEvent::MouseButtonDblClick && watched == DbeCodunicipioEndClifor)
        runGuarded([this] { DbeCodunicipioEndCliforDblClick(); });
    else if (t == QEvent::KeyPress && watched == EdEmail)
        runGuarded([this, event] { EdEmailKeyDown(static_cast<QKeyEvent*>(event)->key()); });
    else if (t == QEvent::FocusOut && watched == edCodPais)
        runGuarded([this] { edCodPaisExit(); });
    else if (t == QEvent::FocusIn && watched == DBLCBoxVendedor)
        runGuarded([this] { DBLCBoxVendedorEnter(); });
    else if (t == QEvent::MouseButtonPress && watched == DBLCBoxVenc)
        runGuarded([this] { DBLCBoxVencDropDown(); });
    return RegisterForm::eventFilter(watched, event);
}

}  // namespace plexon::customers
