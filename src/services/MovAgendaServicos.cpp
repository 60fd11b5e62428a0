/*
 * The service agenda form keeps a list page over every entry of the AgendaServicos table and a
 * detail page whose edits are bound to that table. The list is a query that joins each entry with
 * its customer, seller and service names. Including appends a row for the current branch. Leaving
 * its date posts the row through postWithDaySequence, which gives it its sequence in the day and
 * keeps it in edit, so Gravar posts it for good and Cancelar deletes it again. Altering and
 * consulting first find the list row's record by branch, date and sequence. ModoDocumento holds
 * the current mode, and Gravar and Cancelar clear it.
 */
#include "services/MovAgendaServicos.h"

#include "core/Contexto.h"
#include "core/ListSearch.h"
#include "foundation/AutorizaSenha.h"
#include "foundation/FormControls.h"
#include "foundation/SelecaoMultipla.h"
#include "platform/db/Errors.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/ui/DatasetModel.h"
#include "platform/ui/DateBox.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/EnterMovesFocus.h"
#include "platform/ui/FormBlocks.h"
#include "platform/ui/LeaveCheck.h"
#include "services/AgendaRecords.h"

#include <QApplication>
#include <QDate>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace plexon::services {

using core::contexto;

namespace {

// Database alias used by the table, the name lookups and the multi-selection dialogs.
const QString kAgendaBanco = QStringLiteral("Brixel");
// Qt input mask for the time fields: digits on either side of a colon, with blanks shown as '_'.
const QString kMascaraHora = QStringLiteral("99:99;_");

// True while the current record is being inserted or edited. An included entry whose date was
// already left counts here through its Edit state.
bool agendaEmEdicao(const db::Table& t)
{
    return t.state() == db::DatasetState::Insert || t.state() == db::DatasetState::Edit;
}

// The name of a code in its register of the branch; empty when there is none.
QString nomeDoCodigo(const QString& sql, const QVariant& codigo)
{
    // A null code, which is what an edit that holds no integer gives, skips the query. `sql` must
    // take the branch and then the code as its two positional parameters, in that order.
    if (codigo.isNull()) return {};
    db::Query q(kAgendaBanco, sql);
    q.addBindValue(contexto().FilialAtual);
    q.addBindValue(codigo);
    q.open();
    // Only the first column of the first row is read, so the query should select the name alone.
    return q.isEmpty() ? QString() : q.field(0).asString();
}

}  // namespace

TfoMovAgendaServicos::TfoMovAgendaServicos(QWidget* parent) : RegisterForm(parent)
{
    setObjectName(QStringLiteral("foMovAgendaServicos"));
    setWindowTitle(QStringLiteral("Movimentação da Agenda de Serviços"));
    // The query feeds the grid, and the table is what the detail page edits and writes. The form
    // owns both.
    qrAgenda = new db::Query(this);
    qrAgenda->setObjectName(QStringLiteral("qrAgenda"));
    tbAgenda = new db::Table(kAgendaBanco, QStringLiteral("AgendaServicos"), this);
    tbAgenda->setObjectName(QStringLiteral("tbAgenda"));
    criaLista();
    criaAgendamento();
    freeOnClose(foMovAgendaServicos);
    resize(900, 520);
}

void TfoMovAgendaServicos::criaLista()
{
    QWidget* pagina = listPage();
    EdPesquisaData = foundation::edit(QStringLiteral("EdPesquisaData"));
    ui::makeDateBox(EdPesquisaData);
    // Lets eventFilter see the box's focus-in, which clears it before a new search.
    EdPesquisaData->installEventFilter(this);
    // Each typed change moves the grid to the first matching date, as the text stands so far.
    connect(EdPesquisaData, &QLineEdit::textEdited, this, [this] { runGuarded([this] { EdPesquisaDataChange(); }); });
    DBGrid1 = new QTableView;
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    // Each column gives a field name, a width and a heading. NOME, NOME_VENDE and NOME1 come from
    // the joins in AbreLista.
    modelo_ = new ui::DatasetModel(qrAgenda,
                                   {{QStringLiteral("Data"), 80, QStringLiteral("Data")},
                                    {QStringLiteral("Sequencia"), 40, QStringLiteral("Seq.")},
                                    {QStringLiteral("Cod_Clifor"), 60, QStringLiteral("Cliente")},
                                    {QStringLiteral("NOME"), 200, QStringLiteral("Nome")},
                                    {QStringLiteral("Cod_Vende"), 60, QStringLiteral("Vendedor")},
                                    {QStringLiteral("NOME_VENDE"), 150, QStringLiteral("Nome")},
                                    {QStringLiteral("Cod_Reduz"), 60, QStringLiteral("Serviço")},
                                    {QStringLiteral("NOME1"), 200, QStringLiteral("Descrição")},
                                    {QStringLiteral("TempoAprox"), 70, QStringLiteral("Tempo Aprox.")},
                                    {QStringLiteral("PlacaVeiculo"), 80, QStringLiteral("Placa Veículo")},
                                    {QStringLiteral("DataSaida"), 80, QStringLiteral("Data Saída")},
                                    {QStringLiteral("HoraSaida"), 60, QStringLiteral("Hora Saída")},
                                    {QStringLiteral("DataRetorno"), 80, QStringLiteral("Data Retorno")},
                                    {QStringLiteral("HoraRetorno"), 60, QStringLiteral("Hora Retorno")},
                                    {QStringLiteral("Observacoes"), 250, QStringLiteral("Observações")}},
                                   this);
    ui::bindTableView(DBGrid1, modelo_);
    // The grid is read-only. Every change goes through the detail page.
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    BotaoIncluir = makeButton(pagina, QStringLiteral("BotaoIncluir"), QStringLiteral("Incluir"), [this] { BotaoIncluirClick(); });
    BotaoAlterar = makeButton(pagina, QStringLiteral("BotaoAlterar"), QStringLiteral("Alterar"), [this] { BotaoAlterarClick(); });
    BotaoConsultar =
        makeButton(pagina, QStringLiteral("BotaoConsultar"), QStringLiteral("Consultar"), [this] { BotaoConsultarClick(); });
    BotaoExcluir = makeButton(pagina, QStringLiteral("BotaoExcluir"), QStringLiteral("Excluir"), [this] { BotaoExcluirClick(); });
    BotaoFechar = makeButton(pagina, QStringLiteral("BotaoFechar"), QStringLiteral("Fechar"), [this] { BotaoFecharClick(); });
    auto* layout = new QVBoxLayout(pagina);
    auto* busca = new QHBoxLayout;
    busca->addWidget(ui::fieldLabel(pagina, QStringLiteral("LabelPesquisaData"), QStringLiteral("Pesquisar data:"), EdPesquisaData));
    busca->addWidget(EdPesquisaData);
    busca->addStretch(1);
    layout->addLayout(busca);
    layout->addWidget(DBGrid1, 1);
    layout->addLayout(ui::buttonRow({BotaoIncluir, BotaoAlterar, BotaoConsultar, BotaoExcluir, BotaoFechar}));
}

void TfoMovAgendaServicos::criaAgendamento()
{
    TabSheet2 = addPage(QStringLiteral("TabSheet2"), QStringLiteral("Agendamento"));
    PanelAgendamento = new QWidget(TabSheet2);
    PanelAgendamento->setObjectName(QStringLiteral("PanelAgendamento"));
    auto* grade = new QGridLayout(PanelAgendamento);
    // Row counter of the grid layout. Each call to campo takes the next row.
    int linha = 0;
    // Creates an edit bound to the table field, with its label in column 0. The edit goes in
    // column 1, or spans columns 1 to 3 when `largo` is set. Then the row advances.
    const auto campo = [&](const char* nome, const char* campoTabela, const char* legenda, bool largo = false) {
        QLineEdit* e = foundation::edit(QLatin1String(nome));
        fields().bind(e, tbAgenda, QLatin1String(campoTabela));
        grade->addWidget(ui::fieldLabel(PanelAgendamento, QString(), QString::fromUtf8(legenda), e), linha, 0);
        grade->addWidget(e, linha, 1, 1, largo ? 3 : 1);
        ++linha;
        return e;
    };
    // Adds the lookup button and the read-only name to columns 2 and 3 of the row that campo has
    // just used, which is why it places them at linha - 1.
    const auto codigo = [&](const char* nome, const char* campoTabela, const char* legenda, const char* botao,
                            const char* nomeLeitura, QPushButton*& pesquisa, QLineEdit*& nomeEdit,
                            void (TfoMovAgendaServicos::*handler)()) {
        QLineEdit* e = campo(nome, campoTabela, legenda);
        // The captured member pointer lets one lambda serve all three lookup buttons.
        pesquisa = makeButton(PanelAgendamento, QLatin1String(botao), QStringLiteral("..."), [this, handler] { (this->*handler)(); });
        pesquisa->setFixedWidth(30);
        ui::skippedByEnter(pesquisa);
        nomeEdit = foundation::edit(QLatin1String(nomeLeitura));
        nomeEdit->setReadOnly(true);
        // The name edit cannot take focus, so moving through the fields passes over it.
        nomeEdit->setFocusPolicy(Qt::NoFocus);
        grade->addWidget(pesquisa, linha - 1, 2);
        grade->addWidget(nomeEdit, linha - 1, 3);
        return e;
    };
    DBEditData = campo("DBEditData", "Data", "Data:");
    // A new entry is written under its day as the date is left and moved by a new date typed
    // there (the table's date moves its record); "Alterar" turns the date off.
    // Leaving the date (not for "Cancelar") places the entry in its day; a message box or
    // another window taking the focus is no leaving.
    ui::checkOnLeave(DBEditData, [this] {
        if (QApplication::focusWidget() != BotaoCancelar && isVisible()) runGuarded([this] { DBEditDataExit(); });
        return true;
    });
    DBEditSequencia = campo("DBEditSequencia", "Sequencia", "Sequência:");
    // The sequence is assigned by postWithDaySequence and is never typed.
    DBEditSequencia->setEnabled(false);
    DBEditCliente = codigo("DBEditCliente", "Cod_Clifor", "Cliente:", "BtPesqCliente", "EdNomeCliente", BtPesqCliente,
                           EdNomeCliente, &TfoMovAgendaServicos::BtPesqClienteClick);
    DBEditVendedor = codigo("DBEditVendedor", "Cod_Vende", "Vendedor:", "BtPesqVendedor", "EdNomeVendedor", BtPesqVendedor,
                            EdNomeVendedor, &TfoMovAgendaServicos::BtPesqVendedorClick);
    DBEditServico = codigo("DBEditServico", "Cod_Reduz", "Serviço:", "BtPesqServico", "EdNomeServico", BtPesqServico,
                           EdNomeServico, &TfoMovAgendaServicos::BtPesqServicoClick);
    // Finishing any code edit re-reads all three names from the edits' texts, not from the table.
    for (QLineEdit* e : {DBEditCliente, DBEditVendedor, DBEditServico})
        connect(e, &QLineEdit::editingFinished, this, [this] { mostraNomes(); });
    QLineEdit* tempo = campo("DBEditTempoAprox", "TempoAprox", "Tempo Aproximado:");
    campo("DBEditPlaca", "PlacaVeiculo", "Placa Veículo:");
    QLineEdit* dataSaida = campo("DBEditDataSaida", "DataSaida", "Data Saída:");
    QLineEdit* horaSaida = campo("DBEditHoraSaida", "HoraSaida", "Hora Saída:");
    QLineEdit* dataRetorno = campo("DBEditDataRetorno", "DataRetorno", "Data Retorno:");
    QLineEdit* horaRetorno = campo("DBEditHoraRetorno", "HoraRetorno", "Hora Retorno:");
    // The entry's date and the departure and return dates get date boxes. The approximate time and
    // the two hours get the time mask.
    for (QLineEdit* data : {DBEditData, dataSaida, dataRetorno}) ui::makeDateBox(data);
    for (QLineEdit* hora : {tempo, horaSaida, horaRetorno}) hora->setInputMask(kMascaraHora);
    campo("DBEditObservacoes", "Observacoes", "Observações:", true);
    // Column 3, which holds the names and the wide observations field, takes the spare width.
    grade->setColumnStretch(3, 1);
    BotaoGravar = makeButton(PanelAgendamento, QStringLiteral("BotaoGravar"), QStringLiteral("Gravar"),
                             [this] { BotaoGravarClick(); });
    grade->addWidget(BotaoGravar, linha, 3, Qt::AlignRight);
    // Cancelar sits on the tab page outside the panel, so it stays usable when consulting disables
    // the panel and with it Gravar.
    BotaoCancelar =
        makeButton(TabSheet2, QStringLiteral("BotaoCancelar"), QStringLiteral("Cancelar"), [this] { BotaoCancelarClick(); });
    auto* layout = new QVBoxLayout(TabSheet2);
    layout->addWidget(PanelAgendamento);
    layout->addStretch(1);
    layout->addLayout(ui::buttonRow({BotaoCancelar}));
}

void TfoMovAgendaServicos::FormShow()
{
    // An entry a workstation that died left unsaved holds no place in its day.
    removeAgendamentosAbandonados(tbAgenda->database());
    // The list opens after the cleanup, so abandoned entries are not listed.
    AbreLista();
    // The table is opened on the first show and reused on later ones.
    if (!tbAgenda->active()) tbAgenda->open();
    voltaLista();
}

void TfoMovAgendaServicos::FormClose()
{
    // An unfinished include or alter is undone as Cancelar would undo it. In include mode this
    // deletes an entry already posted into its day, before the table closes.
    if (!ModoDocumento.isEmpty()) BotaoCancelarClick();
    tbAgenda->close();
    qrAgenda->close();
}

void TfoMovAgendaServicos::AbreLista()
{
    // Every branch's entries with the names of their customer, seller and service; an entry whose
    // code names none (left empty, or gone) is listed with an empty name, so that it can be
    // altered or deleted.
    qrAgenda->close();
    // The SQL is rebuilt line by line in the order given.
    qrAgenda->clearSql();
    for (const char* linha : {"SELECT A.*, B.NOME, C.NOME_VENDE, D.NOME1", "FROM AGENDASERVICOS A",
                              "LEFT JOIN CLIFOR B ON B.FILIAL = A.FILIAL AND B.COD_CLIFOR = A.COD_CLIFOR",
                              "LEFT JOIN VENDEDOR C ON C.FILIAL = A.FILIAL AND C.COD_VENDE = A.COD_VENDE",
                              "LEFT JOIN ESTPROMA D ON D.FILIAL = A.FILIAL AND D.COD_REDUZ = A.COD_REDUZ"})
        qrAgenda->addSql(QLatin1String(linha));
    qrAgenda->open();
}

void TfoMovAgendaServicos::voltaLista()
{
    // Undoes the disabling done by Consultar.
    PanelAgendamento->setEnabled(true);
    showList();
    DBGrid1->setFocus();
}

void TfoMovAgendaServicos::mostraAgendamento(QWidget* foco)
{
    // The edits are loaded from the table before the names are read, because mostraNomes looks up
    // the codes from the edit texts.
    fields().load();
    mostraNomes();
    showPages({TabSheet2}, TabSheet2);
    foco->setFocus();
}

void TfoMovAgendaServicos::mostraNomes()
{
    // When the table is closed, or empty and not being edited, the names are cleared instead of
    // looked up.
    const bool temRegistro = tbAgenda->active() && (agendaEmEdicao(*tbAgenda) || !tbAgenda->isEmpty());
    // Turns the edit text into a code. For example, " 12 " gives 12, while empty or non-numeric
    // text gives null, which nomeDoCodigo turns into an empty name.
    const auto numero = [](QLineEdit* e) {
        bool ok = false;
        const int n = e->text().trimmed().toInt(&ok);
        return ok ? QVariant(n) : QVariant();
    };
    EdNomeCliente->setText(temRegistro ? nomeDoCodigo(QStringLiteral("SELECT NOME FROM Clifor WHERE Filial = ? AND Cod_Clifor = ?"),
                                                      numero(DBEditCliente))
                                       : QString());
    EdNomeVendedor->setText(temRegistro ? nomeDoCodigo(QStringLiteral("SELECT NOME_VENDE FROM VENDEDOR WHERE Filial = ? AND Cod_Vende = ?"),
                                                       numero(DBEditVendedor))
                                        : QString());
    EdNomeServico->setText(temRegistro ? nomeDoCodigo(QStringLiteral("SELECT NOME1 FROM Estproma WHERE Filial = ? AND Cod_Reduz = ?"),
                                                      numero(DBEditServico))
                                       : QString());
}

void TfoMovAgendaServicos::EdPesquisaDataEnter()
{
    // Runs on focus-in, so each search starts from an empty box.
    EdPesquisaData->clear();
}

void TfoMovAgendaServicos::EdPesquisaDataChange()
{
    // Positions the grid on the "Data" column by date comparison with the text typed so far.
    core::PosicionaLista(*modelo_, QStringLiteral("Data"), core::BuscaLista::Data, EdPesquisaData->text());
}

void TfoMovAgendaServicos::BotaoIncluirClick()
{
    // Nothing happens unless function password 224 is given.
    if (!foundation::AutorizaSenha(kSenhaAgenda)) return;
    ModoDocumento = foundation::kIncludeMode;
    tbAgenda->append();
    // The branch has no edit of its own, so it is set on the appended row directly.
    tbAgenda->setValue(QStringLiteral("Filial"), contexto().FilialAtual);
    // Re-enabled here because Alterar turns the date off.
    DBEditData->setEnabled(true);
    mostraAgendamento(DBEditData);
}

void TfoMovAgendaServicos::DBEditDataExit()
{
    // Placing an entry in its day applies only to an include whose row is still being inserted or
    // edited.
    if (ModoDocumento != foundation::kIncludeMode || !agendaEmEdicao(*tbAgenda)) return;
    // A text that is no date is reported by the box itself as the cursor leaves it.
    // (The mask's separators alone are an empty box.)
    const QString texto = DBEditData->text().trimmed();
    // Text that does not parse as dd/MM/yyyy (a day 32, say) returns without storing anything.
    // "//" passes on to the store, which writes null, so the message below is shown.
    if (texto != QLatin1String("//") && !QDate::fromString(texto, QStringLiteral("dd/MM/yyyy")).isValid()) return;
    // In Edit the entry is already posted, and its posted date is kept for comparison. In Insert
    // there is nothing to compare with.
    const QVariant anterior = tbAgenda->state() == db::DatasetState::Edit ? tbAgenda->value(QStringLiteral("Data")) : QVariant();
    // Copies the edits into the table, so the next line reads the date as typed.
    fields().store(tbAgenda);
    const QVariant data = tbAgenda->value(QStringLiteral("Data"));
    if (data.isNull()) {
        ui::error(QStringLiteral("Informe a data do agendamento."));
        DBEditData->setFocus();
        return;
    }
    // An entry already in its day stays where it is; a new date moves it, in the one post
    // that takes its sequence there.
    if (tbAgenda->state() == db::DatasetState::Edit && data == anterior) return;
    postWithDaySequence(*tbAgenda);  // held in edit, provisional until its Gravar
    // Brings the assigned sequence into DBEditSequencia.
    fields().load();
}

void TfoMovAgendaServicos::BotaoGravarClick()
{
    if (!agendaEmEdicao(*tbAgenda)) return;
    // An include whose date was never left is placed first. If the row is still not in Edit
    // afterwards (its date is empty or invalid), the store is repeated only to raise the refusal,
    // and nothing is saved.
    if (tbAgenda->state() == db::DatasetState::Insert) {
        DBEditDataExit();
        if (tbAgenda->state() != db::DatasetState::Edit) {
            fields().store(tbAgenda);  // a date that is no date is refused with its message
            return;
        }
    }
    fields().store(tbAgenda);
    const db::Table::RecordSave gravar(*tbAgenda);  // an entry being included is one from now on
    tbAgenda->post();
    ModoDocumento.clear();
    // The list is reopened so the saved entry shows with its names.
    AbreLista();
    voltaLista();
}

bool TfoMovAgendaServicos::localizaEntrada()
{
    if (!qrAgenda->active() || qrAgenda->isEmpty()) return false;
    // The key is branch, date and sequence, taken from the list's current row.
    if (tbAgenda->findKey({qrAgenda->value(QStringLiteral("Filial")), qrAgenda->value(QStringLiteral("Data")),
                           qrAgenda->value(QStringLiteral("Sequencia"))}))
        return true;
    AbreLista();
    return false;
}

void TfoMovAgendaServicos::BotaoAlterarClick()
{
    if (!foundation::AutorizaSenha(kSenhaAgenda)) return;
    if (!localizaEntrada()) return;
    tbAgenda->edit();
    ModoDocumento = foundation::kAlterMode;
    // Only includes move an entry between days. DBEditDataExit ignores the other modes in any
    // case.
    DBEditData->setEnabled(false);
    mostraAgendamento(DBEditCliente);
}

void TfoMovAgendaServicos::BotaoConsultarClick()
{
    if (!localizaEntrada()) return;
    ModoDocumento = foundation::kConsultMode;
    // Makes the page read-only. Cancelar, outside the panel, still returns to the list.
    PanelAgendamento->setEnabled(false);
    mostraAgendamento(BotaoCancelar);
}

void TfoMovAgendaServicos::BotaoCancelarClick()
{
    if (ModoDocumento == foundation::kIncludeMode) {
        // The entry may already hold its place in the day: it goes again.
        const bool postada = tbAgenda->state() == db::DatasetState::Edit;
        tbAgenda->cancel();
        if (postada) tbAgenda->deleteRecord();
    } else if (ModoDocumento == foundation::kAlterMode && agendaEmEdicao(*tbAgenda)) {
        tbAgenda->cancel();
    }
    ModoDocumento.clear();
    // Restores the date for the next include, after Alterar turned it off.
    DBEditData->setEnabled(true);
    AbreLista();
    voltaLista();
}

void TfoMovAgendaServicos::BotaoExcluirClick()
{
    if (!foundation::AutorizaSenha(kSenhaAgenda)) return;
    // The confirmation is asked first, and the entry is looked up only after it is accepted.
    if (ui::confirm(QStringLiteral("Confirma exclusão deste agendamento?")) && localizaEntrada())
        tbAgenda->deleteRecord();
    // The list is reopened whether or not anything was deleted.
    AbreLista();
}

void TfoMovAgendaServicos::BotaoFecharClick()
{
    close();
}

void TfoMovAgendaServicos::pesquisa(QLineEdit* destino, const QString& sql, const QString& filtro,
                                     const QString& campoCodigo, const QString& campoDescricao, const QString& campoEntrada)
{
    // The selection dialog writes the chosen code into `destino`.
    foundation::SelecaoMultipla(kAgendaBanco, sql, filtro, QString(), campoCodigo, campoDescricao, QStringLiteral("Codigo"),
                                QString(), destino, 1);
    bool numero = false;
    const int codigo = destino->text().trimmed().toInt(&numero);
    // Text that is not an integer raises DbError with its message, and the table is left
    // unchanged.
    if (!numero) throw db::DbError(QStringLiteral("'%1' não é um número inteiro válido.").arg(destino->text()));
    // The code reaches the table only while an entry is being edited. Otherwise it is only shown.
    if (agendaEmEdicao(*tbAgenda)) tbAgenda->setValue(campoEntrada, codigo);
    mostraNomes();
    destino->setFocus();
}

void TfoMovAgendaServicos::BtPesqClienteClick()
{
    // The filter carries the current branch number inline, for example " WHERE Filial = 3".
    pesquisa(DBEditCliente, QStringLiteral("SELECT Cod_Clifor AS Codigo, Nome AS Descricao FROM Clifor"),
             QStringLiteral(" WHERE Filial = %1").arg(contexto().FilialAtual), QStringLiteral("Cod_Clifor"),
             QStringLiteral("Nome"), QStringLiteral("Cod_Clifor"));
}

void TfoMovAgendaServicos::BtPesqVendedorClick()
{
    pesquisa(DBEditVendedor, QStringLiteral("SELECT Cod_Vende AS Codigo, NOME_VENDE AS Descricao FROM VENDEDOR"),
             QStringLiteral(" WHERE Filial = %1").arg(contexto().FilialAtual), QStringLiteral("Cod_Vende"),
             QStringLiteral("NOME_VENDE"), QStringLiteral("Cod_Vende"));
}

void TfoMovAgendaServicos::BtPesqServicoClick()
{
    // Only products whose Nivel1 is '90' are offered as services.
    pesquisa(DBEditServico, QStringLiteral("SELECT Cod_Reduz AS Codigo, Nome1 AS Descricao FROM Estproma"),
             QStringLiteral(" WHERE Filial = %1 AND Nivel1 = '90'").arg(contexto().FilialAtual), QStringLiteral("Cod_Reduz"),
             QStringLiteral("Nome1"), QStringLiteral("Cod_Reduz"));
}

bool TfoMovAgendaServicos::eventFilter(QObject* watched, QEvent* event)
{
    // Only the search box's focus-in is handled. Every event still goes on to the base class.
    if (watched == EdPesquisaData && event->type() == QEvent::FocusIn) runGuarded([this] { EdPesquisaDataEnter(); });
    return RegisterForm::eventFilter(watched, event);
}

}  // namespace plexon::services
