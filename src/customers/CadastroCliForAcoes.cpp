// The customer register's pop-up actions and the small buttons beside its fields.
#include "core/Contexto.h"
#include "core/DatasetHelpers.h"
#include "core/ExecutaEAguarda.h"
#include "customers/AtualizaCodMunicipio.h"
#include "customers/CadastroCliFor.h"
#include "customers/ComprovanteCnpj.h"
#include "customers/ConsultaCadastroNfe.h"
#include "customers/ConsultaCnpj.h"
#include "customers/Logging.h"
#include "customers/RegisterContext.h"
#include "data/AtualizaPaises.h"
#include "data/DMClifor.h"
#include "data/Municipios.h"
#include "foundation/LayoutGrid.h"
#include "foundation/LogSistema.h"
#include "foundation/Parametros.h"
#include "foundation/Permissoes.h"
#include "foundation/ReportColumns.h"
#include "foundation/SelecaoMultipla.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/ui/DatasetModel.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/EnterMovesFocus.h"
#include "platform/ui/OpenOutside.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFont>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QTableView>
#include <QVBoxLayout>

namespace plexon::customers {

namespace {

// Permission key checked, with a second argument of true, before the "A" button beside the
// municipality code opens the correction and update of municipality codes.
const QString kAcessoAtualizarCodMunicipio = QStringLiteral("AcessoAtualizarCodMunicipio");

// The application clipboard. It carries the CNPJ to the lookup pages, the selected e-mails out to
// the user, and the registry lookup's answer back from the external program.
QClipboard& areaDeTransferencia()
{
    return *QApplication::clipboard();
}

// The customer dataset of the customer data module. The list grid and the record pages stand on
// its current row, so callers check `active()` and `isEmpty()` before reading it.
db::Table& clifor()
{
    return *data::DMClifor->TClifor;
}

// Watches a box for the focus coming and going.
class FocoDaCaixa : public QObject {
public:
    // Parented to the box, so the filter is destroyed with it. Each callback is kept by value and
    // runs through `runGuarded`.
    FocoDaCaixa(QWidget* caixa, std::function<void()> entrada, std::function<void()> saida)
        : QObject(caixa), entrada_(std::move(entrada)), saida_(std::move(saida))
    {
        caixa->installEventFilter(this);
    }

protected:
    // Always returns false, so the box still receives its own focus events. The watcher only adds
    // the entry and exit callbacks.
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::FocusIn) foundation::RegisterForm::runGuarded(entrada_);
        if (event->type() == QEvent::FocusOut) foundation::RegisterForm::runGuarded(saida_);
        return false;
    }

private:
    std::function<void()> entrada_, saida_;
};

// A button beside a box that acts on it is enabled as the box is: a box locked by a right or a
// refused password keeps what it holds.
class SegueCaixa : public QObject {
public:
    // The button's state is copied once here because no `EnabledChange` arrives for the state the
    // box already had. After that, the filter keeps the two in step.
    SegueCaixa(QWidget* caixa, QWidget* botao) : QObject(caixa), caixa_(caixa), botao_(botao)
    {
        caixa->installEventFilter(this);
        botao_->setEnabled(caixa->isEnabled());
    }

protected:
    // `EnabledChange` reaches the box whenever its effective enabled state flips, including when a
    // parent is disabled. The button then takes `caixa_->isEnabled()` as it now stands.
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::EnabledChange && botao_) botao_->setEnabled(caixa_->isEnabled());
        return false;
    }

private:
    QWidget* caixa_;
    // A guarded pointer, since the button can be destroyed apart from the box. The null test in
    // `eventFilter` relies on it.
    QPointer<QWidget> botao_;
};

}  // namespace

// Shows the current customer's change log in a maximized modal window: the `Sped_AlteraClifor`
// rows of its branch and code, oldest `Dt_Altera` first. Nothing opens while the customer table is
// closed or empty.
void TFoCadastroCliFor::MnLogAlteracaoClick()
{
    db::Table& cli = clifor();
    if (!cli.active() || cli.isEmpty()) return;
    const int filial = cli.fieldByName(QStringLiteral("Filial")).asInteger();
    const int codigo = cli.fieldByName(QStringLiteral("Cod_Clifor")).asInteger();
    QDialog janela(this);
    janela.setObjectName(QStringLiteral("FoLogAlteracaoClifor"));
    janela.setWindowTitle(QStringLiteral("Cliente : %1 - %2").arg(codigo).arg(cli.fieldByName(QStringLiteral("Nome")).asString()));
    janela.resize(545, 400);
    janela.setWindowState(Qt::WindowMaximized);
    // The query lives on this method's stack. The window runs modally below, so the query is open
    // for the whole time the grid shows it.
    db::Query consulta(db::aliases::kBrixel,
                       QStringLiteral("SELECT * FROM Sped_AlteraClifor WHERE Filial = ? AND Cod_Clifor = ? ORDER BY Dt_Altera"));
    consulta.addBindValue(filial);
    consulta.addBindValue(codigo);
    consulta.open();
    auto* titulo = new QLabel(QStringLiteral("Log de Alteração de Clientes e Fornecedores :"));
    titulo->setObjectName(QStringLiteral("PanelTitulo"));
    QFont negrito = titulo->font();
    negrito.setBold(true);
    titulo->setFont(negrito);
    titulo->setFixedHeight(46);
    auto* grade = new QTableView;
    grade->setObjectName(QStringLiteral("GridLog"));
    grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Each column is given as field name, width in pixels and header. The model is parented to the
    // window and goes with it.
    ui::bindTableView(grade, new ui::DatasetModel(&consulta,
                                                  {{QStringLiteral("Dt_Altera"), 80, QStringLiteral("Data Altera")},
                                                   {QStringLiteral("Nome"), 240, QStringLiteral("Nome Anterior")},
                                                   {QStringLiteral("Cod_Pais"), 70, QStringLiteral("Cod Pais")},
                                                   {QStringLiteral("Cnpj"), 100, QStringLiteral("Cnpj")},
                                                   {QStringLiteral("Ie"), 100, QStringLiteral("Insc Est")},
                                                   {QStringLiteral("CodMunic"), 100, QStringLiteral("Cod Municipio")},
                                                   {QStringLiteral("Suframa"), 100, QStringLiteral("Suframa")},
                                                   {QStringLiteral("Endereco"), 150, QStringLiteral("Endereco")},
                                                   {QStringLiteral("Numero"), 50, QStringLiteral("Numero")},
                                                   {QStringLiteral("Complemento"), 150, QStringLiteral("Complemento")},
                                                   {QStringLiteral("Bairro"), 150, QStringLiteral("Bairro")}},
                                                  &janela));
    auto* layout = new QVBoxLayout(&janela);
    layout->addWidget(titulo);
    layout->addWidget(grade, 1);
    // Blocks until the user closes the window; only then do the query and window go out of scope.
    ui::execModal(janela);
}

// Walks the grid's selected rows, moving the dataset to each to read its `E_Mail`, and puts the
// joined text on the clipboard. An empty selection stops with a message before any question is
// asked.
void TFoCadastroCliFor::MnCopiarEmailsClick()
{
    QModelIndexList linhas = DbGrid_FoCadastroCliFor->selectionModel()->selectedRows();
    if (linhas.isEmpty()) {
        ui::error(QStringLiteral("Nenhum registro selecionado..."));
        return;
    }
    if (!ui::confirm(QStringLiteral("Confirma copiar os emails dos registros selecionados para área de transferência?\n"
                                    "Serão omitidos os que estejam em branco e sem o caracter @")))
        return;
    // Yes joins the addresses with CRLF, one per line. No joins them with an empty separator, so
    // they sit back to back.
    const QString separador = ui::confirm(QStringLiteral("Desja listar com quebra de linha? Caso contrario simplesmente "
                                                         "será copiado um email ao lado do outro..."))
                                  ? QStringLiteral("\r\n")
                                  : QString();
    // Moving to a row makes it the grid's current one, which the grid's selection follows.
    const QItemSelection marcadas = DbGrid_FoCadastroCliFor->selectionModel()->selection();
    QStringList emails;
    for (const QModelIndex& linha : linhas) {
        // Rows are visited in the order `selectedRows()` returns them. Each move changes the
        // current record, so the field is read right after it.
        modelo_->moveTo(linha.row());
        emails << clifor().fieldByName(QStringLiteral("E_Mail")).asString();
    }
    // The marks saved before the walk are reapplied in one step. The dataset itself stays on the
    // last visited row.
    DbGrid_FoCadastroCliFor->selectionModel()->select(marcadas, QItemSelectionModel::ClearAndSelect);
    areaDeTransferencia().setText(JuntaEmails(emails, separador));
    ui::information(QStringLiteral("Ok, os emails dos registros selecionados estão na sua área de transferência; Use o "
                                   "comando CTRL+V para colar onde quiser!"));
}

// Painting is switched off around `selectAll()`/`clearSelection()` so a long list repaints once
// rather than row by row.
void TFoCadastroCliFor::MnSelecionaTodosClick(bool selecionar)
{
    DbGrid_FoCadastroCliFor->setUpdatesEnabled(false);
    if (selecionar)
        DbGrid_FoCadastroCliFor->selectAll();
    else
        DbGrid_FoCadastroCliFor->clearSelection();
    DbGrid_FoCadastroCliFor->setUpdatesEnabled(true);
}

// Sets the current customer's `Sistema` to "0" or "1" after a confirmation and an input box
// prefilled with the present value. Any other answer, for example "2" or " 1", is refused with
// "Sistema incorreto" before the row is touched.
void TFoCadastroCliFor::MnTrocarSistemaClick()
{
    db::Table& cli = clifor();
    if (!cli.active() || cli.isEmpty()) return;
    if (!ui::confirm(QStringLiteral("Tem certeza que desja alterar o sistema deste registro?\n\nInforme : \n"
                                    "0 para CLIENTES\n1 para FORNECEDORES")))
        return;
    const ui::InputAnswer resposta = ui::inputBox(QStringLiteral("Informe o sistema :"), QStringLiteral("Sistema :"),
                                                  cli.fieldByName(QStringLiteral("Sistema")).asString());
    if (!resposta.accepted) return;
    if (resposta.value != QLatin1String("0") && resposta.value != QLatin1String("1")) {
        ui::error(QStringLiteral("Sistema incorreto"));
        return;
    }
    // When the edit cannot begin, nothing has been changed yet and the method simply returns.
    if (!core::EditaRegistro(cli)) return;
    cli.fieldByName(QStringLiteral("Sistema")).setValue(resposta.value);
    // A failed keyed post cancels the edit, so the customer row is not left in edit state with the
    // new value.
    if (!core::GravaRegistroChave(cli)) cli.cancel();
}

// Does nothing when no link is configured. Otherwise the customer's `CGC` goes to the clipboard,
// for pasting into the page opened outside the program.
void TFoCadastroCliFor::MnSituacaoCadastralClick()
{
    const QString link = foundation::parametros().LinkConsCnpjSitCadFinanc;
    if (link.isEmpty()) return;
    areaDeTransferencia().setText(clifor().fieldByName(QStringLiteral("CGC")).asString());
    ui::openOutside(link);
}

// Erases the stored column layout of the list grid and clears `SalvarLayoutGrid` before the form
// closes. The design columns return only at the next opening.
void TFoCadastroCliFor::MnRestauraColunasClick()
{
    foundation::ApagaLayoutGrid(DbGrid_FoCadastroCliFor);
    SalvarLayoutGrid = false;
    ui::information(QStringLiteral("Para concluir esta alteração, a tela será fechada!!!"));
    close();
}

// The button stays disabled while the report columns are configured, which blocks a second click.
// The scope guard re-enables it on every way out, including an exception.
void TFoCadastroCliFor::BotaoImprimirClick()
{
    BotaoImprimir->setEnabled(false);
    const auto reabilita = qScopeGuard([this] { BotaoImprimir->setEnabled(true); });
    foundation::ConfiguraColunasRelatorio(QStringLiteral("Relatório de Clientes e Fornecedores"), DbGrid_FoCadastroCliFor,
                                          objectName());
}

// Needs the front CNPJ box filled; when empty, the focus goes there and nothing runs. The external
// program's answer is read back from the clipboard once it finishes.
void TFoCadastroCliFor::BtnConsultaCadastroClick()
{
    if (MeCGC_Frente->text().trimmed().isEmpty()) {
        ui::error(QStringLiteral("Preencha o cnpj"));
        MeCGC_Frente->setFocus();
        return;
    }
    // Emptied before the program starts, so text left from an earlier copy cannot be parsed as its
    // answer.
    areaDeTransferencia().clear();
    const std::optional<QString> programa = ProgramaConsultaCadastro();
    // No program to run means no lookup; the method returns without a message of its own.
    if (!programa) return;
    if (!core::ExecutaEAguarda(*programa, ArgumentosConsultaCadastro(core::contexto().FilialAtual, MeCGC_Frente->text()))) {
        // Not started (missing, not executable) or interrupted: the user learns the lookup gave nothing.
        qCWarning(lcCustomers) << "the registry lookup did not run to its end:" << *programa;
        ui::error(QStringLiteral("A consulta do cadastro não foi concluída: o programa %1 não pôde ser executado "
                                 "ou foi interrompido.")
                      .arg(QDir::toNativeSeparators(*programa)));
        return;
    }
    // Only reached when the program ran to its end; whatever it left on the clipboard is applied
    // to the boxes.
    AplicaRespostaCadastro(areaDeTransferencia().text());
}

// Every parsed value names a line edit by object name. Names with no such child are skipped
// silently, and any parsed line at all sets the country box to the Brazil code.
void TFoCadastroCliFor::AplicaRespostaCadastro(const QString& resposta)
{
    const RespostaCadastro r = LeRespostaCadastro(resposta);
    for (const RespostaCadastro::Valor& v : r.valores)
        if (auto* caixa = findChild<QLineEdit*>(v.caixa)) caixa->setText(v.valor);
    if (r.linhas > 0) edCodPais->setText(kCodigoPaisBrasil);
}

// In insert or alteration, the municipality code box of the chosen address is filled from its city
// and state. For the main address only, the combo is then made to hold an item for that code, even
// outside those modes.
void TFoCadastroCliFor::BtnBuscaMunicipioClick(bool entrega)
{
    const QString modo = ModoCadastroClifor();
    if (modo == QLatin1String("I") || modo == QLatin1String("A")) {
        auto* destino = findChild<QLineEdit*>(entrega ? QStringLiteral("DbeCodunicipioEndEntregaClifor")
                                                       : QStringLiteral("DbeCodunicipioEndClifor"));
        destino->setText(entrega ? data::BuscaCodMunicipio(EdCidEnt->text(), EdEstEnt->text())
                                 : data::BuscaCodMunicipio(EdCidade->text(), EdEstado->text()));
    }
    if (entrega) return;
    const QString codigo = DbeCodunicipioEndClifor->text();
    // A code missing from the combo is fetched from `MUNIC` and added as "name; code" with the
    // code as data. A code `MUNIC` lacks leaves the combo as it was.
    if (DblCodMunicEndCliente->findData(codigo) < 0) {
        db::Query m(db::aliases::kBrixel, QStringLiteral("SELECT CoMunicipio, NoMunicipio FROM MUNIC WHERE CoMunicipio = ?"));
        m.addBindValue(codigo);
        m.open();
        if (m.isEmpty()) return;
        DblCodMunicEndCliente->addItem(
            QStringLiteral("%1; %2").arg(m.field(1).asString(), m.field(0).asString()), m.field(0).value());
    }
    // After a successful add, `findData` now finds the new item, so the combo shows the
    // municipality just looked up.
    DblCodMunicEndCliente->setCurrentIndex(DblCodMunicEndCliente->findData(codigo));
}

// The CNPJ goes to the clipboard, and `ConsultaCnpj` receives the boxes it may fill: CNPJ, name,
// street, number, complement, district, postal code, city and state, in that order.
void TFoCadastroCliFor::BtnConsultaCnpjClick()
{
    areaDeTransferencia().setText(MeCgc->text());
    const auto caixa = [this](const char* nome) { return findChild<QLineEdit*>(QLatin1String(nome)); };
    ConsultaCnpj(MeCgc->text(), true,
                 {MeCgc, EdNome, EdEndereco, MeNumero, caixa("DbeComplemento"), EdBairro, EdCepEnd, EdCidade, EdEstado});
}

// Opens the state revenue page for the customer's state, upper-cased, with the CNPJ already on the
// clipboard for pasting.
void TFoCadastroCliFor::BtnSintegraClick()
{
    areaDeTransferencia().setText(MeCgc->text());
    ConsultaSintegra(EdEstado->text().toUpper());
}

// Called on focus-in with the box's text, which becomes the value later exits compare against.
void TFoCadastroCliFor::DbeTransfIcmsEnter(const QString& texto)
{
    transfIcmsAnterior_ = texto;
}

// A changed value during insert or alteration queues one log line with the old and new rates and
// the customer's code, name and CGC. In other modes the change is only remembered.
void TFoCadastroCliFor::DbeTransfIcmsExit(const QString& texto)
{
    if (texto == transfIcmsAnterior_) return;
    // Logged with the save that stores the change, never for a change cancelled.
    db::Table& cli = clifor();
    if (ModoDocumento == foundation::kIncludeMode || ModoDocumento == foundation::kAlterMode)
        linhasDaEdicao_ << TextoLogTransfIcms(transfIcmsAnterior_, texto,
                                              cli.fieldByName(QStringLiteral("Cod_Clifor")).asInteger(),
                                              cli.fieldByName(QStringLiteral("Nome")).asString(),
                                              cli.fieldByName(QStringLiteral("CGC")).asString());
    transfIcmsAnterior_ = texto;
}

// Puts the buttons right of the box, in the box's place of its layout.
void TFoCadastroCliFor::botoesAoLado(QWidget* caixa, const QList<QPushButton*>& botoes)
{
    // A new container takes the box's place in its parent's layout, searching nested layouts too.
    // The box's parent must have a layout that holds it.
    auto* conjunto = new QWidget;
    QLayoutItem* antigo = caixa->parentWidget()->layout()->replaceWidget(caixa, conjunto, Qt::FindChildrenRecursively);
    // `replaceWidget` hands the old layout item to the caller, so it is deleted here. A null
    // result, when the box was not found, makes this a no-op.
    delete antigo;
    auto* linha = new QHBoxLayout(conjunto);
    linha->setContentsMargins(0, 0, 0, 0);
    linha->setSpacing(2);
    // The box takes all stretch; the buttons keep the fixed widths `criaBotoesCampos` gives them.
    linha->addWidget(caixa, 1);
    for (QPushButton* b : botoes) {
        linha->addWidget(b);
        ui::skippedByEnter(b);
        // Those that only show a page ("W") stay on in a consultation.
        if (b->text() != QLatin1String("W")) botoesQueEscrevem_ << b;
    }
}

// Builds the small buttons beside the register's boxes and wires the watchers of the seller combo
// and the ICMS transfer box. It looks boxes up by object name, so it must run after they and their
// layouts exist.
void TFoCadastroCliFor::criaBotoesCampos()
{
    const auto botao = [this](const char* nome, const QString& texto, const QString& dica, std::function<void()> acao) {
        auto* b = new QPushButton(texto);
        b->setObjectName(QLatin1String(nome));
        b->setToolTip(dica);
        // Width is the label's advance plus 12 pixels, never below 26. So "..." and one-letter
        // labels usually get 26, and only wider labels grow.
        b->setFixedWidth(qMax(26, b->fontMetrics().horizontalAdvance(texto) + 12));
        // Buttons never take focus, so clicking one leaves the focus, and the box's exit checks,
        // where they were.
        b->setFocusPolicy(Qt::NoFocus);
        // Every click runs its action through `runGuarded`.
        connect(b, &QPushButton::clicked, this, [acao = std::move(acao)] { runGuarded(acao); });
        return b;
    };
    const auto caixa = [this](const char* nome) { return findChild<QLineEdit*>(QLatin1String(nome)); };
    // A selection of one code (or up to `maximo`) into the box, over `sql`'s Codigo and Descricao.
    const auto selecao = [](const QString& sql, const QString& filtro, const QString& ordem, const QString& codigo,
                            const QString& descricao, QLineEdit* destino, int maximo) {
        foundation::SelecaoMultipla(db::aliases::kBrixel, sql, filtro, ordem, codigo, descricao, QStringLiteral("Codigo"),
                                    QString(), destino, maximo);
    };
    const QString dicaCnpj = QStringLiteral("Consulta Situação Cnpj Site Receita");

    botoesAoLado(MeCGC_Frente,
                 {botao("BtnConsultaCadastro", QStringLiteral("C"),
                        QStringLiteral("Obtem os dados do cliente\\fornecedor pelo CNPJ, diretamente do webservice de "
                                       "consulta de cadastro da SEFAZ (exige certificado digital)"),
                        [this] { BtnConsultaCadastroClick(); }),
                  botao("BtnConsultaCnpjFrente", QStringLiteral("?"), dicaCnpj, [this] { BtnConsultaCnpjClick(); })});
    botoesAoLado(MeCgc,
                 {botao("BtnConsultaCnpj", QStringLiteral("?"), dicaCnpj, [this] { BtnConsultaCnpjClick(); }),
                  botao("BtnSintegra", QStringLiteral("W"),
                        QStringLiteral("Abre a pagina da receita estadual de acordo com a UF do cliente. Permite "
                                       "consultar a situação diretamente na uf."),
                        [this] { BtnSintegraClick(); })});
    botoesAoLado(EdCidade, {botao("BtnBuscaMunicipio", QStringLiteral("!"), QStringLiteral("Busca Código do Municipio"),
                                  [this] { BtnBuscaMunicipioClick(false); })});
    botoesAoLado(EdCidEnt, {botao("BtnBuscaMunicipioEnt", QStringLiteral("!"), QStringLiteral("Busca Código do Municipio"),
                                  [this] { BtnBuscaMunicipioClick(true); })});
    botoesAoLado(
        DbeCodunicipioEndClifor,
        {botao("BtnPesqMunicipio", QStringLiteral("..."), QStringLiteral("Clique para pesquisar o codigo do municipio"),
               [this, selecao] {
                   selecao(QStringLiteral(" SELECT CoMunicipio as Codigo, NoMunicipio as Descricao FROM Munic "), QString(),
                           QString(), QStringLiteral("CoMunicipio"), QStringLiteral("NoMunicipio"),
                           DbeCodunicipioEndClifor, 1);
               }),
         botao("BtnIbge", QStringLiteral("W"), QStringLiteral("Clique para pesquisar no site do IBGE"),
               [] {
                   // An empty address opens nothing.
                   const QUrl pagina = EnderecoIbge();
                   if (!pagina.isEmpty()) ui::openOutside(pagina.toString());
               }),
         botao("BtnAtualizaMunicipios", QStringLiteral("A"),
               QStringLiteral("Clique aqui para acionar a correção e atualização de códigos de municípios"), [] {
                   // The correction screen opens only when the user holds the permission.
                   if (foundation::VerificaPermissaoUsuario(kAcessoAtualizarCodMunicipio, true)) AbreAtualizaCodMunicipio();
               })});
    botoesAoLado(edCodPais,
                 {botao("BtnPesqPais", QStringLiteral("..."), QStringLiteral("Clique para pesquisar o codigo do pais"),
                        [this, selecao] {
                            selecao(QStringLiteral(" SELECT CODIGO as Codigo, NOME as Descricao FROM PAISES "), QString(),
                                    QString(), QStringLiteral("CODIGO"), QStringLiteral("NOME"), edCodPais, 1);
                            // After a country is picked, the exit check runs as if the user had
                            // left the box, so the code is checked at once.
                            edCodPaisExit();
                        }),
                  botao("BtnAtualizaPaises", QStringLiteral("A"), QStringLiteral("Clique aqui para atualizar a tabela"),
                        [this] {
                            // After the update, the countries table is refreshed if open and the
                            // lookups reloaded, so the combos list the new rows before the code is
                            // checked again.
                            data::AtualizaPaises();
                            if (data::DMClifor->TPaises->active()) data::DMClifor->TPaises->refresh();
                            carregaLookups();
                            edCodPaisExit();
                        })});
    // `n` walks `nomes` in step with the three combos, giving each button its own object name.
    int n = 0;
    for (QComboBox* ramo : {Dbl_RamoAtiv1, Dbl_RamoAtiv2, Dbl_RamoAtiv3}) {
        static const char* const nomes[] = {"BtnPesqRamo1", "BtnPesqRamo2", "BtnPesqRamo3"};
        botoesAoLado(ramo, {botao(nomes[n++], QStringLiteral("..."), QStringLiteral("Clique para pesquisar o ramo de atividade"),
                                  [ramo, selecao] {
                                      // A temporary line edit carries the combo's current code,
                                      // because the selection writes into a line edit.
                                      QLineEdit codigo(ramo->currentData().toString());
                                      selecao(QStringLiteral(" SELECT Codigo as Codigo, Descricao as Descricao FROM RamoAtiv "),
                                              QString(), QStringLiteral("Descricao"), QStringLiteral("Codigo"),
                                              QStringLiteral("Descricao"), &codigo, 1);
                                      // An empty result leaves the combo unchanged. A code the
                                      // combo lacks gives `findData` −1, which empties the combo's
                                      // selection.
                                      if (!codigo.text().isEmpty()) ramo->setCurrentIndex(ramo->findData(codigo.text().toInt()));
                                  })});
    }
    QLineEdit* conta = caixa("DbeCodContabil2");
    botoesAoLado(conta, {botao("BtnPesqConta", QStringLiteral("..."), QStringLiteral("Clique para pesquisar a conta contábil"),
                               [conta, selecao] {
                                   // Installation 78 lists the accounts of branch 3; every other
                                   // installation lists the current branch's.
                                   const int filial = core::contexto().NumeroClienteInstalacao == 78
                                                          ? 3
                                                          : core::contexto().FilialAtual;
                                   selecao(QStringLiteral(" SELECT Cod_Reduz as Codigo, Nome as Descricao FROM Contas "),
                                           QStringLiteral(" Where Filial = %1").arg(filial), QString(),
                                           QStringLiteral("Cod_Reduz"), QStringLiteral("Nome"), conta, 1);
                               })});
    QLineEdit* carimbos = caixa("DbeCodCarimbosAdiNFE");
    botoesAoLado(carimbos, {botao("BtnPesqCarimbo", QStringLiteral("..."), QStringLiteral("Clique para pesquisar os carimbos"),
                                  [carimbos, selecao] {
                                      // Up to ten stamp codes can be chosen into the box, unlike
                                      // the single code the other searches allow.
                                      selecao(QStringLiteral(" SELECT Car_Codigo as Codigo, CAR_DESC1 as Descricao, CAR_DESC1, "
                                                             "CAR_DESC2, CAR_DESC3 FROM \"CARIMBO.DB\" CARIMBO "),
                                              QString(), QString(), QStringLiteral("Car_Codigo"),
                                              QStringLiteral("CAR_DESC1"), carimbos, 10);
                                  })});
    // Clears the seller through the register's field helper rather than the combo alone.
    QPushButton* limpaVendedor = botao("BtnLimpaVendedor", QStringLiteral("-"), QStringLiteral("Limpa o vendedor"),
                                       [this] { fields().clear(DBLCBoxVendedor); });
    botoesAoLado(DBLCBoxVendedor, {limpaVendedor});
    // Keeps the clear button disabled whenever the seller combo is disabled, so a locked seller
    // cannot be emptied.
    new SegueCaixa(DBLCBoxVendedor, limpaVendedor);
    QLineEdit* transfIcms = caixa("DbeTransfIcms");
    // Ties the box's focus-in and focus-out to the ICMS transfer handlers, passing its text at
    // each moment.
    new FocoDaCaixa(
        transfIcms, [this, transfIcms] { DbeTransfIcmsEnter(transfIcms->text()); },
        [this, transfIcms] { DbeTransfIcmsExit(transfIcms->text()); });
    // The print button is connected here, with its click run through `runGuarded` like the field
    // buttons.
    connect(BotaoImprimir, &QPushButton::clicked, this, [this] { runGuarded([this] { BotaoImprimirClick(); }); });
}

}  // namespace plexon::customers
