/*
 * Builds and runs the trips tab of the quote form. The list panel holds the order's trips, buttons
 * and the sums from form_.tbOrca2, and the entry panel has one box per trip field. tbDesloc
 * follows form_.tbOrca on the order's key, viagem_ binds the entry boxes to it, and totais_ binds
 * the sum boxes to the complement. Incluir or Alterar opens a trip for entry, and leaving a
 * reading box recomputes values in the boxes only. Gravar then stores the boxes, checks the
 * order's hours, posts the trip and re-sums an editable complement.
 */
#include "quotes/TripsPage.h"

#include "core/Contexto.h"
#include "core/Currency.h"
#include "core/DatasetHelpers.h"
#include "foundation/ParametrosEmpresa.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/os/DateText.h"
#include "platform/ui/DatasetModel.h"
#include "platform/ui/DateBox.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FormBlocks.h"
#include "quotes/CadOrcamentos.h"
#include "quotes/TripCalculations.h"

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

namespace plexon::quotes {

using core::EditaRegistro;

using core::Currency;

namespace {

const QString kFormatoHoraViagem = QStringLiteral("hh:mm");

// One entry box: its label, the OrcaDesloc field it edits (also its object name after "ed"), and
// whether the user may type in it.
struct CampoViagem {
    const char* rotulo;
    const char* campo;
    bool somenteLeitura = false;
};

// Order matters here. Indexes 2 to 11, KmSaiEmp through HrFimAlmoco, become grid columns, and a
// name's prefix (Km, Hr, ValorUn) picks the handler that runs when its box is left. The three
// read-only quantities are filled by KmExit and HoraExit.
const QList<CampoViagem>& camposViagem()
{
    static const QList<CampoViagem> c{
        {"Data", "Data"},
        {"Veículo", "Veiculo"},
        {"Saída Empresa (km)", "KmSaiEmp"},
        {"Cheg. Cliente (km)", "KmCheCli"},
        {"Saída Cliente (km)", "KmSaiCli"},
        {"Cheg. Empresa (km)", "KmCheEmp"},
        {"Saída Empresa", "HrSaiEmp"},
        {"Chegada Cliente", "HrCheCli"},
        {"Saída Cliente", "HrSaiCli"},
        {"Chegada Empresa", "HrCheEmp"},
        {"Início Almoço", "HrIniAlmoco"},
        {"Fim Almoço", "HrFimAlmoco"},
        {"Unitário KM", "ValorUnKm"},
        {"Unitário Hora", "ValorUnHr"},
        {"Despesas", "Despesas"},
        {"Valor Despesas", "ValorDesp"},
        {"Qtd. KM", "QuantKm", true},
        {"Horas Cliente", "QuantHr", true},
        {"Horas Desloc.", "QuantHrDesloc", true},
        {"Total KM", "ValorTotKm"},
        {"Total Horas", "ValorTotHr"},
    };
    return c;
}

// Tries the user's locale first, then plain digits. An empty or non-numeric box gives nothing,
// which quantidadeKm treats as a missing reading.
std::optional<int> inteiroViagem(const QLineEdit* e)
{
    bool ok = false;
    const int v = QLocale().toInt(e->text().trimmed(), &ok);
    if (ok) return v;
    const int w = e->text().trimmed().toInt(&ok);
    return ok ? std::optional<int>(w) : std::nullopt;
}

// A clock reading as the save reads it: "08:30", "8:30" or the digits "0830".
QTime horaViagem(const QLineEdit* e)
{
    return os::parseTime(e->text());
}

// Text that is not an amount prices as 0, so a half-typed unit value gives a total of 0 rather
// than an error.
Currency dinheiroViagem(const QLineEdit* e)
{
    return Currency::tryParse(e->text().trimmed()).value_or(Currency(0));
}

}  // namespace

// tbDesloc lists only the trips of the row form_.tbOrca is on, and is owned by this page.
TripsPage::TripsPage(TfoCadOrcamentos& form) : QObject(&form), form_(form)
{
    tbDesloc = new db::Table(db::aliases::kBrixel, QStringLiteral("OrcaDesloc"), this);
    tbDesloc->setObjectName(QStringLiteral("tbDesloc"));
    tbDesloc->setMasterSource(form_.tbOrca, QStringLiteral("Filial;Tipo;Codigo"), QStringLiteral("Filial;Tipo;Codigo"));
    criaPagina();
}

// criaPagina names every trip entry box "ed" plus its field, so any field in camposViagem can be
// reached through this lookup.
QLineEdit* TripsPage::campo(const QString& nome) const
{
    return form_.TabDeslocamentos->findChild<QLineEdit*>(QStringLiteral("ed") + nome);
}

void TripsPage::criaPagina()
{
    QWidget* pagina = form_.TabDeslocamentos;
    pnLista = new QWidget;
    pnLista->setObjectName(QStringLiteral("pnLista"));
    DBGridDesloc = new QTableView;
    DBGridDesloc->setObjectName(QStringLiteral("DBGridDesloc"));
    QList<ui::GridColumn> colunas{{QStringLiteral("Seq"), 40},
                                  {QStringLiteral("Data"), 80},
                                  {QStringLiteral("Veiculo"), 120, QStringLiteral("Veículo")}};
    // The readings, titled as their boxes are.
    for (const CampoViagem& c : camposViagem().mid(2, 10))
        colunas.append({QLatin1String(c.campo), 110, QString::fromUtf8(c.rotulo)});
    modelo_ = new ui::DatasetModel(tbDesloc, colunas, this);
    ui::bindTableView(DBGridDesloc, modelo_);
    btIncluir =
        form_.makeButton(pnLista, QStringLiteral("btIncluirDesl"), QStringLiteral("Incluir"), [this] { btIncluirClick(); });
    btAlterar =
        form_.makeButton(pnLista, QStringLiteral("btAlterarDesl"), QStringLiteral("Alterar"), [this] { btAlterarClick(); });
    btExcluir =
        form_.makeButton(pnLista, QStringLiteral("btExcluirDesl"), QStringLiteral("Excluir"), [this] { btExcluirClick(); });
    btEncerrar = form_.makeButton(pnLista, QStringLiteral("btEncerrarDesl"), QStringLiteral("Encerrar"),
                             [this] { btEncerrarClick(); });
    // Only the buttons that change trips follow the form's editable state; Encerrar is left out.
    for (QPushButton* b : {btIncluir, btAlterar, btExcluir}) form_.trackEditavel(b);

    auto* totais = new QGridLayout;
    const QList<std::pair<const char*, const char*>> camposTotais{{"Quantidade Total KM", "TotalKm"},
                                                                  {"Quantidade Total Horas", "TotalHr"},
                                                                  {"Valor Tot. KM", "ValorTotKm"},
                                                                  {"Valor Tot. Horas", "ValorTotHr"},
                                                                  {"Valor Tot. Desp.", "ValorTotDesp"}};
    int linha = 0;
    // Boxes fill the grid three to a row. The fifth one, linha 4, goes to row 1, with its label in
    // column 2 and its box in column 3.
    for (const auto& [rotulo, nome] : camposTotais) {
        auto* e = new QLineEdit;
        e->setObjectName(QStringLiteral("edTot") + QLatin1String(nome));
        e->setReadOnly(true);
        totais_.bind(e, form_.tbOrca2, QLatin1String(nome));
        // Only the three value sums can be typed over, while TotalKm and TotalHr stay read-only.
        // Whether the value sums are editable is set from the profile in TabDeslocamentosShow.
        if (QByteArray(nome).startsWith("ValorTot")) {
            totaisEmValor_ << e;
            connect(e, &QLineEdit::editingFinished, this, [this, e, campo = QString::fromLatin1(nome)] {
                form_.runGuarded([this, e, campo] { gravaTotal(e, campo); });
            });
        }
        totais->addWidget(ui::fieldLabel(pnLista, {}, QString::fromUtf8(rotulo), e), linha / 3, 2 * (linha % 3));
        totais->addWidget(e, linha / 3, 2 * (linha % 3) + 1);
        ++linha;
    }
    cbCodigoMO = new QComboBox;
    cbCodigoMO->setObjectName(QStringLiteral("cbCodigoMO"));
    totais_.bind(cbCodigoMO, form_.tbOrca2, QStringLiteral("CodigoMO"));
    // The service chosen goes into the open complement and is stored with the header.
    connect(cbCodigoMO, &QComboBox::activated, this, [this] {
        // Outside insert or edit, the choice is not written to the complement.
        const db::DatasetState estado = form_.tbOrca2->state();
        if (estado == db::DatasetState::Insert || estado == db::DatasetState::Edit)
            form_.tbOrca2->setValue(QStringLiteral("CodigoMO"), cbCodigoMO->currentData());
    });
    totais->addWidget(ui::fieldLabel(pnLista, {}, QStringLiteral("Item para lançamento"), cbCodigoMO), linha / 3,
                      2 * (linha % 3));
    totais->addWidget(cbCodigoMO, linha / 3, 2 * (linha % 3) + 1);
    auto* botoes = new QHBoxLayout;
    for (QWidget* b : QList<QWidget*>{btIncluir, btAlterar, btExcluir}) botoes->addWidget(b);
    botoes->addStretch(1);
    botoes->addWidget(btEncerrar);
    auto* lista = new QVBoxLayout(pnLista);
    lista->setContentsMargins(0, 0, 0, 0);
    lista->addWidget(DBGridDesloc, 1);
    lista->addLayout(botoes);
    lista->addLayout(totais);

    pnDesloc = new QGroupBox;
    pnDesloc->setObjectName(QStringLiteral("pnDesloc"));
    auto* grade = new QGridLayout;
    linha = 0;
    // Places each entry control the same way as the sum boxes, three label-and-box pairs per row,
    // with linha continuing across both loops below.
    const auto adiciona = [&](const QString& rotulo, QWidget* controle) {
        grade->addWidget(ui::fieldLabel(pnDesloc, {}, rotulo, controle), linha / 3, 2 * (linha % 3));
        grade->addWidget(controle, linha / 3, 2 * (linha % 3) + 1);
        ++linha;
    };
    for (const CampoViagem& c : camposViagem()) {
        auto* e = new QLineEdit;
        const QString nome = QLatin1String(c.campo);
        e->setObjectName(QStringLiteral("ed") + nome);
        e->setReadOnly(c.somenteLeitura);
        if (nome == QLatin1String("Data")) ui::makeDateBox(e);
        viagem_.bind(e, tbDesloc, nome);
        adiciona(QString::fromUtf8(c.rotulo), e);
        // A box's prefix picks what leaving it recomputes. Data, Veiculo, Despesas, ValorDesp, the
        // quantities and the totals trigger nothing.
        if (nome.startsWith(QLatin1String("Km")))
            connect(e, &QLineEdit::editingFinished, this, [this] { form_.runGuarded([this] { KmExit(); }); });
        else if (nome.startsWith(QLatin1String("Hr")))
            connect(e, &QLineEdit::editingFinished, this, [this] { form_.runGuarded([this] { HoraExit(); }); });
        else if (nome.startsWith(QLatin1String("ValorUn")))
            connect(e, &QLineEdit::editingFinished, this, [this] { form_.runGuarded([this] { ValorExit(); }); });
    }
    // Three technician slots, filled from Resptec each time the tab is shown.
    for (int n = 1; n <= 3; ++n) {
        auto* c = new QComboBox;
        c->setObjectName(QStringLiteral("cbTecnico%1").arg(n));
        viagem_.bind(c, tbDesloc, QStringLiteral("Tecnico%1").arg(n));
        tecnicos_ << c;
        adiciona(QStringLiteral("Técnico %1").arg(n), c);
    }
    auto* servExec = new QPlainTextEdit;
    servExec->setObjectName(QStringLiteral("mmServExecDesl"));
    servExec->setTabChangesFocus(true);
    viagem_.bind(servExec, tbDesloc, QStringLiteral("ServExec"));
    btGravar =
        form_.makeButton(pnDesloc, QStringLiteral("btGravarDesl"), QStringLiteral("Gravar"), [this] { btGravarClick(); });
    btCancelar = form_.makeButton(pnDesloc, QStringLiteral("btCancelarDesl"), QStringLiteral("Cancelar"),
                             [this] { btCancelarClick(); });
    auto* entrada = new QVBoxLayout(pnDesloc);
    entrada->addLayout(grade);
    entrada->addWidget(new QLabel(QStringLiteral("Serv.Exec.")));
    entrada->addWidget(servExec);
    entrada->addLayout(ui::buttonRow({btGravar, btCancelar}));

    auto* layout = new QVBoxLayout(pagina);
    layout->addWidget(pnLista, 1);
    layout->addWidget(pnDesloc);
    // The entry panel stays disabled until Incluir or Alterar opens a trip.
    pnDesloc->setEnabled(false);

    // Only a switch to the trips tab refreshes its lists and sums.
    connect(&form_, &foundation::RegisterForm::pageChanged, this, [this](int i) {
        if (form_.PageControl1->widget(i) == form_.TabDeslocamentos) form_.runGuarded([this] { TabDeslocamentosShow(); });
    });
}

void TripsPage::abre()
{
    // Opens only what is closed, so current rows and any pending edit are kept.
    if (!tbDesloc->active()) tbDesloc->open();
    if (!form_.tbOrca2->active()) form_.tbOrca2->open();
}

void TripsPage::fecha()
{
    // An open entry is given up first, so the hidden tabs come back and the panels return to list
    // mode.
    if (pnDesloc->isEnabled()) btCancelarClick();
    tbDesloc->close();
}

bool TripsPage::entradaAberta() const
{
    return tbDesloc->active() &&
           (tbDesloc->state() == db::DatasetState::Insert || tbDesloc->state() == db::DatasetState::Edit);
}

void TripsPage::TabDeslocamentosShow()
{
    if (entradaAberta()) return;  // back to a trip still being entered: as typed
    abre();
    // The technician boxes and the service box are rebuilt with a leading empty item holding a
    // null value, so a trip may have no technician and the complement no service. This rebuild
    // would clear a selection, which is why an open entry returns early.
    for (QComboBox* c : tecnicos_) {
        c->clear();
        c->addItem(QString(), QVariant());
    }
    // One query fills all three technician boxes in name order, with each item holding its Codigo.
    db::Query equipe(db::aliases::kBrixel, QStringLiteral("SELECT Codigo, Nome FROM Resptec ORDER BY Nome"));
    equipe.open();
    for (equipe.first(); !equipe.eof(); equipe.next())
        for (QComboBox* c : tecnicos_) c->addItem(equipe.field(1).asString(), equipe.field(0).asInteger());
    cbCodigoMO->clear();
    cbCodigoMO->addItem(QString(), QVariant());
    // Services are the ESTPROMA rows of the current branch with the NIVEL1 value bound below, and
    // each item holds its COD_REDUZ.
    db::Query servicos(db::aliases::kBrixel, QStringLiteral("SELECT COD_REDUZ, NOME1 FROM ESTPROMA WHERE FILIAL = ?"
                                                            " AND NIVEL1 = ? ORDER BY COD_REDUZ"));
    servicos.addBindValue(core::contexto().FilialAtual);
    servicos.addBindValue(QStringLiteral("90"));
    servicos.open();
    for (servicos.first(); !servicos.eof(); servicos.next())
        cbCodigoMO->addItem(servicos.field(1).asString(), servicos.field(0).asInteger());
    pnLista->setEnabled(true);
    pnDesloc->setEnabled(false);
    // The value sums take the profile's setting on every show; TotalKm and TotalHr are not
    // affected.
    for (QLineEdit* e : totaisEmValor_) e->setReadOnly(!form_.perfil().totaisDeslocamentoEditaveis);
    carregaTotais();
}

void TripsPage::carregaTotais()
{
    totais_.load();
}

void TripsPage::gravaTotal(QLineEdit* e, const QString& campo)
{
    const db::DatasetState estado = form_.tbOrca2->state();
    // A value is written only when the box is typeable and the complement is open for insert or
    // edit. Otherwise the text stays in the box without being stored until the totals are
    // reloaded.
    if (e->isReadOnly() || (estado != db::DatasetState::Insert && estado != db::DatasetState::Edit)) return;
    const QString texto = e->text().trimmed();
    // An empty box stores Currency's default value. Bad text such as "12x" is reported, focus
    // returns to the box, and nothing is written.
    const std::optional<core::Currency> valor = texto.isEmpty() ? core::Currency() : core::Currency::tryParse(texto);
    if (!valor) {
        ui::error(QStringLiteral("'%1' não é um valor numérico válido").arg(texto));
        e->setFocus();
        return;
    }
    form_.tbOrca2->setValue(campo, valor->toDouble());  // stored with the header
}

void TripsPage::mostraEntrada(bool entrada)
{
    QTabWidget* paginas = form_.PageControl1;
    if (entrada) {
        // Only tabs that were visible are remembered, so leaving entry shows exactly those again
        // and keeps already hidden ones hidden.
        paginasEscondidas_.clear();
        for (QWidget* p : {form_.TabSheet2, form_.TabComplemento, form_.TabItens})
            if (form_.isPageVisible(p)) {
                paginasEscondidas_ << p;
                paginas->setTabVisible(paginas->indexOf(p), false);
            }
    } else {
        for (QWidget* p : paginasEscondidas_) paginas->setTabVisible(paginas->indexOf(p), true);
        paginasEscondidas_.clear();
    }
    pnLista->setEnabled(!entrada);
    pnDesloc->setEnabled(entrada);
    // The panel shows the trip as stored: the one opened, or once closed the one saved or given up.
    viagem_.load();
    if (entrada) {
        atualizaValores(true);  // the stored totals stand until their parts change
        campo(QStringLiteral("Data"))->setFocus();
    } else {
        DBGridDesloc->setFocus();
    }
}

void TripsPage::btIncluirClick()
{
    // Trips belong only to service orders, and other document types stop here before tbDesloc
    // changes.
    if (form_.tbOrca->value(QStringLiteral("Tipo")).toString() != kTipoOrdemServico) {
        ui::message(kDeslocamentoSoEmOrdemServico);
        return;
    }
    abre();
    tbDesloc->append();
    // The branch comes from the current context, while Tipo and Codigo come from the header row.
    tbDesloc->setValue(QStringLiteral("Filial"), core::contexto().FilialAtual);
    tbDesloc->setValue(QStringLiteral("Tipo"), form_.tbOrca->value(QStringLiteral("Tipo")));
    tbDesloc->setValue(QStringLiteral("Codigo"), form_.tbOrca->value(QStringLiteral("Codigo")));
    // Zero unit values are stored first, and mostraEntrada loads them into the boxes. The
    // parameter values below replace only the box text and reach the row when Gravar stores the
    // boxes.
    tbDesloc->setValue(QStringLiteral("ValorUnHr"), 0);
    tbDesloc->setValue(QStringLiteral("ValorUnKm"), 0);
    mostraEntrada(true);
    // A parameter that is no amount is shown; the trip stays open with what was set so far.
    const int filial = core::contexto().FilialAtual;
    const auto parametro = [filial](const char* nome) {
        return valorDoParametro(foundation::LeParametroTexto(db::aliases::kBrixel, filial, QLatin1String(nome)));
    };
    const auto poe = [this](const char* nome, const Currency& valor) {
        campo(QLatin1String(nome))->setText(valor.toString(2, false));
    };
    poe("ValorUnHr", parametro("VlrHoraMobPlexon"));
    poe("ValorUnKm", parametro("VlrHoraKmPlexon"));
    // Text set from code does not emit editingFinished, so the totals are recomputed here. The
    // unit boxes' new text differs from the origin marked in mostraEntrada, so both totals are
    // rewritten.
    atualizaValores();
}

void TripsPage::btAlterarClick()
{
    // With no trip selected, or when EditaRegistro refuses the row, the list stays as it was.
    if (!tbDesloc->active() || tbDesloc->isEmpty()) return;
    if (!EditaRegistro(*tbDesloc)) return;
    mostraEntrada(true);
}

void TripsPage::KmExit()
{
    // Example: readings 1200 and 1350 write 150. A missing or smaller return reading leaves
    // QuantKm as it was.
    if (const std::optional<int> km =
            quantidadeKm(inteiroViagem(campo(QStringLiteral("KmSaiEmp"))), inteiroViagem(campo(QStringLiteral("KmCheEmp")))))
        campo(QStringLiteral("QuantKm"))->setText(QString::number(*km));
    atualizaValores();
}

void TripsPage::HoraExit()
{
    const auto h = [this](const char* nome) { return horaViagem(campo(QLatin1String(nome))); };
    // Leaving any Hr box recomputes both spans. Each one is written only when its readings are in
    // order, so a half-typed set keeps the previous value.
    if (const std::optional<QTime> fora = horasDeslocamento(h("HrSaiEmp"), h("HrCheEmp")))
        campo(QStringLiteral("QuantHrDesloc"))->setText(fora->toString(kFormatoHoraViagem));
    if (const std::optional<QTime> cliente =
            horasCliente(h("HrCheCli"), h("HrSaiCli"), h("HrIniAlmoco"), h("HrFimAlmoco")))
        campo(QStringLiteral("QuantHr"))->setText(cliente->toString(kFormatoHoraViagem));
    // Runs after QuantHr may have changed, so the hour total follows it.
    atualizaValores();
}

void TripsPage::ValorExit()
{
    // Only the totals depend on the unit values.
    atualizaValores();
}

void TripsPage::atualizaValores(bool soMarca)
{
    // Each total is written again only when what it is made of changed, so a total the user
    // typed stays until its km, time or unit value changes.
    const auto escreve = [soMarca](QLineEdit* total, const QString& origem, const auto& valor) {
        // The origin is the two source texts joined by "|", such as "150|2". An unchanged origin
        // skips the write, and soMarca records the origin without touching the text, so a loaded
        // total is kept.
        if (total->property("origem").toString() == origem) return;
        total->setProperty("origem", origem);
        if (!soMarca) total->setText(valor().toString(2, false));
    };
    QLineEdit* km = campo(QStringLiteral("QuantKm"));
    QLineEdit* unKm = campo(QStringLiteral("ValorUnKm"));
    escreve(campo(QStringLiteral("ValorTotKm")), km->text() + QLatin1Char('|') + unKm->text(),
            [&] { return valorTotalKm(inteiroViagem(km).value_or(0), dinheiroViagem(unKm)); });
    QLineEdit* hr = campo(QStringLiteral("QuantHr"));
    QLineEdit* unHr = campo(QStringLiteral("ValorUnHr"));
    escreve(campo(QStringLiteral("ValorTotHr")), hr->text() + QLatin1Char('|') + unHr->text(),
            [&] { return valorTotalHoras(horaViagem(hr), dinheiroViagem(unHr)); });
}

void TripsPage::btGravarClick()
{
    // The boxes go into the row first, so the check below and the post see what the user typed,
    // including the computed QuantHr.
    viagem_.store();
    // The order's key is read from the trip row, which matches the header through the master link.
    const DocumentKey ordem{tbDesloc->value(QStringLiteral("Filial")).toInt(),
                            tbDesloc->value(QStringLiteral("Tipo")).toString(),
                            tbDesloc->value(QStringLiteral("Codigo")).toInt()};
    const bool nova = tbDesloc->state() == db::DatasetState::Insert;
    // The order's hours at the customer must still fit a time field with this trip.
    TotaisDeslocamento semEsta =
        somaDeslocamentos(tbDesloc->database(), ordem, nova ? 0 : tbDesloc->value(QStringLiteral("Seq")).toInt());
    const QTime estaHr = tbDesloc->fieldByName(QStringLiteral("QuantHr")).asTime();
    if (estaHr.isValid()) semEsta.totalMinutos += estaHr.hour() * 60 + estaHr.minute();
    // Example: other trips totalling 20:00 plus this trip's 04:30 make 1470 minutes, which is over
    // 1440. The message shows, and the trip stays open and unposted.
    if (semEsta.totalMinutos >= 24 * 60) {
        ui::message(kTotalHorasDeUmDia);
        return;
    }
    // A new trip gets the order's next Seq as it is posted, while an edited one keeps its Seq.
    if (nova)
        postTripWithNextSeq(*tbDesloc);
    else
        tbDesloc->post();
    const db::DatasetState estado = form_.tbOrca2->state();
    // Sums are written only while the complement is open for insert or edit, and they count every
    // stored trip, this one included. Otherwise the stored sums stay as they were.
    if (estado == db::DatasetState::Insert || estado == db::DatasetState::Edit)
        TotalizaDeslocamentos(*form_.tbOrca2, somaDeslocamentos(tbDesloc->database(), ordem));
    // The sum boxes reload from the complement whether or not it was rewritten.
    carregaTotais();
    mostraEntrada(false);
}

void TripsPage::btCancelarClick()
{
    // Cancelling drops the typed values. The entry panel then reloads the trip as stored, or the
    // current row once an insert is dropped.
    tbDesloc->cancel();
    mostraEntrada(false);
}

void TripsPage::btExcluirClick()
{
    if (!ui::confirm(QStringLiteral("Confirma exclusão do deslocamento?"))) return;
    if (!tbDesloc->active() || tbDesloc->isEmpty()) return;
    // The key is read before the delete because afterwards the current row is another trip or
    // none.
    const DocumentKey ordem{tbDesloc->value(QStringLiteral("Filial")).toInt(),
                            tbDesloc->value(QStringLiteral("Tipo")).toString(),
                            tbDesloc->value(QStringLiteral("Codigo")).toInt()};
    tbDesloc->deleteRecord();
    const db::DatasetState estado = form_.tbOrca2->state();
    if (estado == db::DatasetState::Insert || estado == db::DatasetState::Edit)
        TotalizaDeslocamentos(*form_.tbOrca2, somaDeslocamentos(tbDesloc->database(), ordem));
    carregaTotais();
}

void TripsPage::btEncerrarClick()
{
    // Closing the trips list moves to TabSheet2; nothing is saved or cancelled here.
    form_.PageControl1->setCurrentWidget(form_.TabSheet2);
}

}  // namespace plexon::quotes
