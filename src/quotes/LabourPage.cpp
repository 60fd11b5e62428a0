/*
 * Builds and drives the labour page: a grid of the open service order's service items
 * (qrServicos), a grid of the highlighted item's entries (tbOper, a detail of qrServicos), and an
 * edit panel. Incluir posts a provisional entry through incluiOperacao and Alterar puts the
 * current one in edit; both open the panel, which locks the grids and the document's buttons until
 * Gravar or Cancelar. Gravar validates the period, copies the panel into tbOper, posts it and
 * re-sums the item's hours in one write transaction, then reopens the grids to show the new sums.
 * setup_.horasDecimais chooses between decimal hours and times of day in the columns, the panel
 * and the sums.
 */
#include "quotes/LabourPage.h"

#include "core/Contexto.h"
#include "core/DatasetHelpers.h"
#include "foundation/FieldBindings.h"
#include "foundation/FormControls.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/db/Values.h"
#include "platform/db/WriteTransaction.h"
#include "platform/ui/DatasetModel.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FormBlocks.h"
#include "quotes/CadOrcamentos.h"

#include <algorithm>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>
#include <optional>

namespace plexon::quotes {

using core::EditaRegistro;
using foundation::edit;

namespace {

// Used to show stored moments and, split at its space, to parse the date and time parts
// separately.
const QString kFormatoMomento = QStringLiteral("dd/MM/yyyy hh:mm");
const QString kFormatoHora = QStringLiteral("hh:mm");
// Values of ModoOperacao; btCancelarClick checks for the include mode.
const QString kIncludeMode = QStringLiteral("I");
const QString kAlterMode = QStringLiteral("A");
// Bound in order: branch, service order type, document code, service item type. Sorting by ITEM
// gives the grid and the search in mostraHoras the items in item order.
const QString kServicos = QStringLiteral(
    "SELECT FILIAL, TIPO, NUMORCA, TIPOITEM, ITEM, COD_REDUZ, QUANTIDADE, UNID_PAD, DESCR_PROD, REFERENCIA,"
    " HRTRAB, MNTRAB, HRCOBR, MNCOBR, HORASTRABALHADAS, HORASCOBRADAS FROM ORCAOFII"
    " WHERE FILIAL = ? AND TIPO = ? AND NUMORCA = ? AND TIPOITEM = ? ORDER BY ITEM");

QDateTime momento(const QLineEdit* e)
{
    // As stored, of no zone: a moment in a daylight-saving gap of the computer's zone is typed too.
    const QString texto = e->text().trimmed();
    const qsizetype espaco = texto.indexOf(QLatin1Char(' '));
    const QDate data = QDate::fromString(texto.left(espaco), kFormatoMomento.section(QLatin1Char(' '), 0, 0));
    const QTime hora = QTime::fromString(texto.mid(espaco + 1), kFormatoMomento.section(QLatin1Char(' '), 1));
    // An empty or partly filled field fails one of the parses and yields an invalid QDateTime,
    // which callers store as null or treat as no span.
    return espaco > 0 && data.isValid() && hora.isValid() ? db::storedDateTime(data, hora) : QDateTime();
}

}  // namespace

// Delegates with the main editor's widgets and times of day. Voltar returns to the items tab, and
// the document buttons are looked up again each time the panel opens or closes.
LabourPage::LabourPage(TfoCadOrcamentos& form)
    : LabourPage(form, {form.TabServicosTecnico, form.tbOrca, form.tbOrcai, false,
                        [&form] { form.PageControl1->setCurrentWidget(form.TabItens); },
                        [&form] {
                            return QList<QPushButton*>{form.btGravar, form.btCancelar, form.btGravarEnc,
                                                       form.btCancelarEnc, form.BtnGerarOS};
                        }})
{
}

LabourPage::LabourPage(foundation::RegisterForm& form, LabourSetup setup)
    : QObject(&form), form_(form), setup_(std::move(setup))
{
    // Owned by this page; abreServicos sets its SQL and bindings.
    qrServicos = new db::Query(this);
    qrServicos->setObjectName(QStringLiteral("qrServicos"));
    qrServicos->setDatabaseName(db::aliases::kBrixel);
    tbOper = new db::Table(db::aliases::kBrixel, QStringLiteral("OperMeca"), this);
    tbOper->setObjectName(QStringLiteral("tbOper"));
    // Master-detail link: tbOper shows only the OperMeca rows whose Filial, NumOS, TipoItem and
    // Item match the highlighted service item.
    tbOper->setMasterSource(qrServicos, QStringLiteral("FILIAL;NUMORCA;TIPOITEM;ITEM"),
                            QStringLiteral("Filial;NumOS;TipoItem;Item"));
    db::FieldDef nome;
    nome.name = QStringLiteral("NomeMec");
    nome.size = 40;
    tbOper->addCalculatedField(nome);
    // Takes the technician name from tecnicos_, which TabServicosTecnicoEnter fills; a code
    // missing from it shows an empty name.
    tbOper->onCalcFields = [this](db::Dataset& d) {
        d.setValue(QStringLiteral("NomeMec"),
                   tecnicos_.value(d.fieldByName(QStringLiteral("CodMecanico")).asInteger()));
    };
    criaPagina();
}

void LabourPage::criaPagina()
{
    QWidget* pagina = setup_.pagina;
    const bool decimais = setup_.horasDecimais;
    DBGridServicos = new QTableView;
    DBGridServicos->setObjectName(QStringLiteral("DBGridServicos"));
    QList<ui::GridColumn> servicos{{QStringLiteral("ITEM"), 40, QStringLiteral("Item")},
                                   {QStringLiteral("COD_REDUZ"), 70, QStringLiteral("Código")},
                                   {QStringLiteral("QUANTIDADE"), 60, QStringLiteral("Quant.")},
                                   {QStringLiteral("UNID_PAD"), 40, QStringLiteral("Unid.")},
                                   {QStringLiteral("DESCR_PROD"), 260, QStringLiteral("Descrição")},
                                   {QStringLiteral("REFERENCIA"), 90, QStringLiteral("Referência")}};
    QList<ui::GridColumn> operacoes{{QStringLiteral("Seq"), 40},
                                    {QStringLiteral("Inicio"), 130, QStringLiteral("Início")},
                                    {QStringLiteral("Fim"), 130},
                                    {QStringLiteral("NomeMec"), 200, QStringLiteral("Técnico")}};
    // Decimal hours show with 2 decimals. Otherwise the item grid shows hours and minutes in
    // separate columns, and entries show times of day.
    if (decimais) {
        servicos << ui::GridColumn{QStringLiteral("HORASTRABALHADAS"), 60, QStringLiteral("Hr.Trab."), 2}
                 << ui::GridColumn{QStringLiteral("HORASCOBRADAS"), 60, QStringLiteral("Hr.Cobr."), 2};
        operacoes << ui::GridColumn{QStringLiteral("HorasTrabalhadas"), 70, QStringLiteral("Hr.Trab."), 2}
                  << ui::GridColumn{QStringLiteral("HorasCobradas"), 70, QStringLiteral("Hr.Cobr."), 2};
    } else {
        servicos << ui::GridColumn{QStringLiteral("HRTRAB"), 60, QStringLiteral("Hr.Trab.")}
                 << ui::GridColumn{QStringLiteral("MNTRAB"), 60, QStringLiteral("Min.Trab.")}
                 << ui::GridColumn{QStringLiteral("HRCOBR"), 60, QStringLiteral("Hr.Cobr.")}
                 << ui::GridColumn{QStringLiteral("MNCOBR"), 60, QStringLiteral("Min.Cobr.")};
        operacoes << ui::GridColumn{QStringLiteral("HorasTrab"), 70, QStringLiteral("Hr.Trab.")}
                  << ui::GridColumn{QStringLiteral("HorasCobr"), 70, QStringLiteral("Hr.Cobr.")};
    }
    modeloServicos_ = new ui::DatasetModel(qrServicos, servicos, this);
    ui::bindTableView(DBGridServicos, modeloServicos_);
    DBGridOperacoes = new QTableView;
    DBGridOperacoes->setObjectName(QStringLiteral("DBGridOperacoes"));
    modeloOperacoes_ = new ui::DatasetModel(tbOper, operacoes, this);
    ui::bindTableView(DBGridOperacoes, modeloOperacoes_);
    // "Início" and "Fim" fit a whole date and time.
    const int dataHora = DBGridOperacoes->fontMetrics().horizontalAdvance(QStringLiteral("00/00/0000 00:00:00")) + 16;
    // Columns 1 and 2 are Início and Fim in the operacoes list, and they are never made narrower
    // than 130.
    for (int coluna : {1, 2}) DBGridOperacoes->setColumnWidth(coluna, std::max(dataHora, 130));

    btIncluir =
        form_.makeButton(pagina, QStringLiteral("btIncluirOper"), QStringLiteral("Incluir"), [this] { btIncluirClick(); });
    btAlterar =
        form_.makeButton(pagina, QStringLiteral("btAlterarOper"), QStringLiteral("Alterar"), [this] { btAlterarClick(); });
    btExcluir =
        form_.makeButton(pagina, QStringLiteral("btExcluirOper"), QStringLiteral("Excluir"), [this] { btExcluirClick(); });
    btVoltar =
        form_.makeButton(pagina, QStringLiteral("btVoltarOper"), QStringLiteral("Voltar"), [this] { btVoltarClick(); });

    pnOperacao = new QGroupBox;
    pnOperacao->setObjectName(QStringLiteral("pnOperacao"));
    cbTecnico = new QComboBox;
    cbTecnico->setObjectName(QStringLiteral("cbTecnico"));
    edInicio = edit(QStringLiteral("edInicio"));
    edFim = edit(QStringLiteral("edFim"));
    for (QLineEdit* e : {edInicio, edFim}) {
        // Typed as dd/MM/yyyy hh:mm to match kFormatoMomento, with blanks shown as '_'.
        e->setInputMask(QStringLiteral("99/99/9999 99:99;_"));
        // The worked hours follow each edit of either moment; the call runs through
        // form_.runGuarded.
        connect(e, &QLineEdit::editingFinished, this, [this] { form_.runGuarded([this] { InicioFimExit(); }); });
    }
    edObservacao = edit(QStringLiteral("edObservacao"), 80);
    edHorasCobradas = edit(QStringLiteral("edHorasCobradas"), decimais ? 8 : 5);
    edHorasTrabalhadas = edit(QStringLiteral("edHorasTrabalhadas"), decimais ? 10 : 5);
    // Worked hours are only derived from Início and Fim; they are never typed.
    edHorasTrabalhadas->setReadOnly(true);
    edValorServico = edit(QStringLiteral("edValorServico"));
    mmServExec = new QPlainTextEdit;
    mmServExec->setObjectName(QStringLiteral("mmServExec"));
    mmServExec->setTabChangesFocus(true);
    btGravar =
        form_.makeButton(pnOperacao, QStringLiteral("btGravarOper"), QStringLiteral("Gravar"), [this] { btGravarClick(); });
    btCancelar = form_.makeButton(pnOperacao, QStringLiteral("btCancelarOper"), QStringLiteral("Cancelar"),
                             [this] { btCancelarClick(); });
    lbValorServico = ui::fieldLabel(pnOperacao, {}, QStringLiteral("Valor do Serviço"), edValorServico);
    lbServExec = ui::fieldLabel(pnOperacao, {}, QStringLiteral("Serv.Exec."), mmServExec);
    auto* campos = ui::labelledGrid(
        {{ui::fieldLabel(pnOperacao, {}, QStringLiteral("Técnico"), cbTecnico), cbTecnico},
         {ui::fieldLabel(pnOperacao, {}, QStringLiteral("Início"), edInicio), edInicio},
         {ui::fieldLabel(pnOperacao, {}, QStringLiteral("Fim"), edFim), edFim},
         {ui::fieldLabel(pnOperacao, {}, QStringLiteral("Observação"), edObservacao), edObservacao},
         {ui::fieldLabel(pnOperacao, {}, QStringLiteral("Horas Cobradas"), edHorasCobradas), edHorasCobradas},
         {ui::fieldLabel(pnOperacao, {}, QStringLiteral("Horas Trabalhadas"), edHorasTrabalhadas), edHorasTrabalhadas},
         {lbValorServico, edValorServico},
         {lbServExec, mmServExec}});
    // The entry's value and work text exist only in the main editor.
    for (QWidget* w : QList<QWidget*>{lbValorServico, edValorServico, lbServExec, mmServExec}) w->setVisible(!decimais);
    auto* painel = new QVBoxLayout(pnOperacao);
    painel->addLayout(campos);
    painel->addLayout(ui::buttonRow({btGravar, btCancelar}));
    // Hidden until Incluir or Alterar opens an entry.
    pnOperacao->setVisible(false);

    auto* botoes = new QHBoxLayout;
    for (QWidget* b : QList<QWidget*>{btIncluir, btAlterar, btExcluir}) botoes->addWidget(b);
    botoes->addStretch(1);
    botoes->addWidget(btVoltar);
    auto* layout = new QVBoxLayout(pagina);
    layout->addWidget(new QLabel(QStringLiteral("Serviços")));
    layout->addWidget(DBGridServicos, 1);
    layout->addWidget(new QLabel(QStringLiteral("Operações")));
    layout->addWidget(DBGridOperacoes, 1);
    layout->addLayout(botoes);
    layout->addWidget(pnOperacao);
    // These controls are disabled while the panel is open, so the highlighted item and entry
    // cannot change under an open record.
    bloqueados_ = {DBGridServicos, DBGridOperacoes, btIncluir, btAlterar, btExcluir, btVoltar};

    connect(&form_, &foundation::RegisterForm::pageChanged, this, [this](int i) {
        // Entering the page by its tab reloads the technicians and items, just as mostra does.
        if (form_.PageControl1->widget(i) == setup_.pagina) form_.runGuarded([this] { TabServicosTecnicoEnter(); });
    });
}

void LabourPage::mostra()
{
    // The entries sum their hours into a stored item: an item being entered or changed is saved
    // or given up first.
    if (!form_.detailEditsClosed()) return;
    // Remembers the visible pages after the first, and the current one, for btVoltarClick to
    // restore.
    paginasAntes_.clear();
    for (int i = 1; i < form_.PageControl1->count(); ++i)
        if (form_.PageControl1->isTabVisible(i) && form_.PageControl1->widget(i) != setup_.pagina)
            paginasAntes_ << form_.PageControl1->widget(i);
    paginaAntes_ = form_.PageControl1->currentWidget();
    form_.showPages({setup_.pagina}, setup_.pagina);
    TabServicosTecnicoEnter();
}

void LabourPage::btVoltarClick()
{
    // The document's pages as they were, back on the one "Técnico" was pressed on.
    if (paginaAntes_) form_.showPages(paginasAntes_, paginaAntes_);
    if (setup_.voltar) setup_.voltar();
}

void LabourPage::fecha()
{
    // An open entry is cancelled before its table closes, so an included row does not stay behind.
    if (!ModoOperacao.isEmpty()) btCancelarClick();
    // The detail closes before its master.
    tbOper->close();
    qrServicos->close();
}

void LabourPage::TabServicosTecnicoEnter()
{
    tecnicos_.clear();
    cbTecnico->clear();
    // Blank first choice with null data: an entry without a technician maps to it, and choosing it
    // stores a null CodMecanico.
    cbTecnico->addItem(QString(), QVariant());
    db::Query equipe(db::aliases::kBrixel,
                     QStringLiteral("SELECT Codigo, Nome, Qualificacao FROM Resptec ORDER BY Nome"));
    equipe.open();
    for (equipe.first(); !equipe.eof(); equipe.next()) {
        const int codigo = equipe.field(0).asInteger();
        // The map keeps the bare name for the grid's NomeMec, while the combo shows the name and
        // qualification.
        tecnicos_.insert(codigo, equipe.field(1).asString());
        QString texto = equipe.field(1).asString();
        if (!equipe.field(2).asString().isEmpty()) texto += QStringLiteral(" - ") + equipe.field(2).asString();
        cbTecnico->addItem(texto, codigo);
    }
    // An entry a workstation that died left unsaved is no labour of its item (a document only
    // consulted writes nothing: the next "Incluir" takes it over then).
    if (form_.Editavel()) removeEntradasAbandonadas(tbOper->database(), core::contexto().FilialAtual);
    abreServicos();
}

void LabourPage::abreServicos()
{
    // Both are closed whether or not the document qualifies, so a quote leaves both grids empty.
    tbOper->close();
    qrServicos->close();
    // Labour belongs to service orders: a quote lists no items here.
    if (!setup_.tbOrca->active() || setup_.tbOrca->isEmpty() ||
        setup_.tbOrca->value(QStringLiteral("Tipo")).toString() != kTipoOrdemServico) {
        habilitaBotoes();
        return;
    }
    qrServicos->setSql(kServicos);
    qrServicos->clearBindings();
    qrServicos->addBindValue(core::contexto().FilialAtual);
    qrServicos->addBindValue(kTipoOrdemServico);
    qrServicos->addBindValue(setup_.tbOrca->value(QStringLiteral("Codigo")));
    qrServicos->addBindValue(kTipoItemServico);
    qrServicos->open();
    // Opened after its master so the link filters on the first item.
    tbOper->open();
    habilitaBotoes();
}

void LabourPage::habilitaBotoes()
{
    // Incluir, Alterar and Excluir need an editable document with at least one service item.
    const bool pode = form_.Editavel() && qrServicos->active() && !qrServicos->isEmpty();
    for (QPushButton* b : {btIncluir, btAlterar, btExcluir}) b->setEnabled(pode);
}

ItemKey LabourPage::itemAtual() const
{
    return {qrServicos->fieldByName(QStringLiteral("FILIAL")).asInteger(),
            qrServicos->fieldByName(QStringLiteral("TIPO")).asString(),
            qrServicos->fieldByName(QStringLiteral("NUMORCA")).asInteger(),
            qrServicos->fieldByName(QStringLiteral("TIPOITEM")).asString(),
            qrServicos->fieldByName(QStringLiteral("ITEM")).asInteger()};
}

void LabourPage::btIncluirClick()
{
    // Without a highlighted item there is nothing to hang an entry on.
    if (!qrServicos->active() || qrServicos->isEmpty()) return;
    // Set before posting, so a Cancelar after this point deletes the posted row.
    ModoOperacao = kIncludeMode;
    incluiOperacao(*tbOper, itemAtual());  // held in edit from the unit that posts it
    abrePainel();
}

void LabourPage::btAlterarClick()
{
    if (!tbOper->active() || tbOper->isEmpty()) return;
    // If the record cannot be put in edit, the panel stays closed and the mode is unchanged.
    if (!EditaRegistro(*tbOper)) return;
    ModoOperacao = kAlterMode;
    abrePainel();
}

void LabourPage::abrePainel()
{
    for (QWidget* w : bloqueados_) w->setEnabled(false);
    if (setup_.botoesDoDocumento)
        for (QPushButton* b : setup_.botoesDoDocumento()) b->setEnabled(false);
    carregaPainel();
    pnOperacao->setVisible(true);
    cbTecnico->setFocus();
}

void LabourPage::fechaPainel()
{
    pnOperacao->setVisible(false);
    for (QWidget* w : bloqueados_) w->setEnabled(true);
    if (setup_.botoesDoDocumento)
        for (QPushButton* b : setup_.botoesDoDocumento()) b->setEnabled(true);
    form_.setEditavel(form_.Editavel());  // the save buttons follow the document again
    // Runs after the grids are enabled again, so Incluir, Alterar and Excluir follow the rule of
    // habilitaBotoes instead of staying on.
    habilitaBotoes();
    // Cleared last; fecha and btCancelarClick read it to tell whether an entry is open.
    ModoOperacao.clear();
    DBGridOperacoes->setFocus();
}

void LabourPage::carregaPainel()
{
    // A code not in the list, for which findData gives -1, falls back to the blank first choice.
    cbTecnico->setCurrentIndex(qMax(0, cbTecnico->findData(tbOper->value(QStringLiteral("CodMecanico")))));
    const auto mostraMomento = [this](QLineEdit* e, const char* campo) {
        const QDateTime t = tbOper->fieldByName(QLatin1String(campo)).asDateTime();
        e->setText(t.isValid() ? t.toString(kFormatoMomento) : QString());
    };
    mostraMomento(edInicio, "Inicio");
    mostraMomento(edFim, "Fim");
    edObservacao->setText(tbOper->fieldByName(QStringLiteral("Observacao")).asString());
    const auto hora = [this](const char* campo) {
        const db::Field& f = tbOper->fieldByName(QLatin1String(campo));
        // For decimal hours, null shows as empty and any other value shows with 2 decimals.
        if (setup_.horasDecimais)
            return f.isNull() ? QString() : core::Currency::fromDouble(f.asFloat()).toString(2, false);
        const QTime t = f.asTime();
        return t.isValid() ? t.toString(kFormatoHora) : QString();
    };
    edHorasCobradas->setText(hora(setup_.horasDecimais ? "HorasCobradas" : "HorasCobr"));
    edHorasTrabalhadas->setText(hora(setup_.horasDecimais ? "HorasTrabalhadas" : "HorasTrab"));
    if (setup_.horasDecimais) {
        // The full stored value is kept apart from the 2-decimal text, so a Gravar without a new
        // span writes it back unchanged.
        horasTrabalhadas_ =
            core::Currency::fromDouble(tbOper->fieldByName(QStringLiteral("HorasTrabalhadas")).asFloat());
        // The level editor has no value or work text to load.
        return;
    }
    const db::Field& valor = tbOper->fieldByName(QStringLiteral("ValorServico"));
    edValorServico->setText(valor.isNull() ? QString() : core::Currency::fromDouble(valor.asFloat()).toString(2));
    mmServExec->setPlainText(tbOper->fieldByName(QStringLiteral("ServExec")).asString());
}

bool LabourPage::gravaPainel()
{
    const auto momentoOuNada = [](QLineEdit* e) {
        const QDateTime t = momento(e);
        return t.isValid() ? QVariant(t) : QVariant();
    };
    // These fields are set before the hours are checked. On a refusal they stay set in the open
    // record, and Gravar can be pressed again.
    tbOper->setValue(QStringLiteral("CodMecanico"), cbTecnico->currentData());
    tbOper->setValue(QStringLiteral("Inicio"), momentoOuNada(edInicio));
    tbOper->setValue(QStringLiteral("Fim"), momentoOuNada(edFim));
    tbOper->setValue(QStringLiteral("Observacao"), edObservacao->text());
    if (setup_.horasDecimais) {
        const QString texto = edHorasCobradas->text().trimmed();
        const std::optional<core::Currency> cobradas =
            texto.isEmpty() ? core::Currency() : core::Currency::tryParse(texto);
        if (!cobradas) {
            ui::error(QStringLiteral("'%1' não é um valor numérico válido").arg(texto));
            edHorasCobradas->setFocus();
            return false;
        }
        tbOper->setValue(QStringLiteral("HorasCobradas"), cobradas->toDouble());
        // Comes from horasTrabalhadas_, not from the field's text, to keep 4 decimals.
        tbOper->setValue(QStringLiteral("HorasTrabalhadas"), horasTrabalhadas_.toDouble());
        return true;
    }
    const std::optional<QTime> cobradas = horaDigitada(edHorasCobradas->text());
    if (!cobradas) {
        ui::error(mensagemHoraInvalida(edHorasCobradas->text()));
        edHorasCobradas->setFocus();
        return false;
    }
    // An empty charged text comes back as an invalid QTime and is stored as null.
    tbOper->setValue(QStringLiteral("HorasCobr"), cobradas->isValid() ? QVariant(*cobradas) : QVariant());
    // Worked hours are computed again from the moments rather than read back from the read-only
    // field.
    tbOper->setValue(QStringLiteral("HorasTrab"), horasTrabalhadas(momento(edInicio), momento(edFim)));
    const QString valor = edValorServico->text().trimmed();
    tbOper->setValue(QStringLiteral("ValorServico"),
                     valor.isEmpty() ? QVariant() : core::Currency::parse(valor).toDouble());
    tbOper->setValue(QStringLiteral("ServExec"), mmServExec->toPlainText());
    return true;
}

void LabourPage::InicioFimExit()
{
    if (setup_.horasDecimais) {
        // Without a span the worked hours keep their value.
        if (const auto horas = horasTrabalhadasDecimais(momento(edInicio), momento(edFim))) {
            horasTrabalhadas_ = *horas;
            edHorasTrabalhadas->setText(horas->toString(2, false));
        }
        return;
    }
    // Shows 00:00 when there is no span or when it reaches 24 hours.
    edHorasTrabalhadas->setText(horasTrabalhadas(momento(edInicio), momento(edFim)).toString(kFormatoHora));
}

void LabourPage::btGravarClick()
{
    // The 24-hour limit applies only in the main editor.
    const QString recusa = validaPeriodo(momento(edInicio), momento(edFim), !setup_.horasDecimais);
    if (!recusa.isEmpty()) {
        ui::message(recusa);
        // Both refusals concern the end moment, so the focus goes to Fim.
        edFim->setFocus();
        return;
    }
    // Checked before the transaction opens, so a refused number starts no write.
    if (!gravaPainel()) return;
    // The entry and the item's hours together or not at all: a failure leaves the entry open as
    // typed.
    db::WriteTransaction unidade(tbOper->database());
    {
        const db::Table::RecordSave gravar(*tbOper);  // an entry being included is one from now on
        tbOper->post();
    }
    // The sums are taken after the post and inside the same unit, so they include this entry.
    atualizaHoras();
    unidade.commit();
    // The panel closes only after the commit; an exception above skips this and leaves the entry
    // open.
    fechaPainel();
    mostraHoras();
}

void LabourPage::btExcluirClick()
{
    if (!ui::confirm(QStringLiteral("Confirma exclusão do registro?"))) return;
    db::WriteTransaction unidade(tbOper->database());
    // Deleting and re-summing share one unit, so the item's hours never count a removed entry.
    if (tbOper->active() && !tbOper->isEmpty()) tbOper->deleteRecord();
    atualizaHoras();
    unidade.commit();
    mostraHoras();
}

void LabourPage::btCancelarClick()
{
    // Incluir already posted a new entry, so its edits are undone and the row itself is removed;
    // an entry being changed only loses its edits.
    if (ModoOperacao == kIncludeMode && tbOper->state() != db::DatasetState::Browse) {
        tbOper->cancel();
        tbOper->deleteRecord();
    } else {
        tbOper->cancel();
    }
    fechaPainel();
}

void LabourPage::atualizaHoras()
{
    if (!qrServicos->active() || qrServicos->isEmpty()) return;
    // The highlighted item is the one whose entries tbOper shows.
    const ItemKey item = itemAtual();
    if (setup_.horasDecimais)
        AtualizaHorasItemDecimais(tbOper->database(), item);
    else
        AtualizaHorasItem(tbOper->database(), item);
}

void LabourPage::mostraHoras()
{
    if (!qrServicos->active() || qrServicos->isEmpty()) return;
    // Read before abreServicos reopens the query and moves it to its first row.
    const ItemKey item = itemAtual();
    // Both grids and the items page show the new sums; the highlighted item stays.
    abreServicos();
    // Seeks back to the same ITEM; if that item is gone, the loop ends at eof.
    for (qrServicos->first(); !qrServicos->eof(); qrServicos->next())
        if (qrServicos->fieldByName(QStringLiteral("ITEM")).asInteger() == item.item) break;
    // The editor's items grid reads the new sums as well.
    if (setup_.tbOrcai->active()) setup_.tbOrcai->refresh();
}

}  // namespace plexon::quotes
