/*
 * Runs the garment measurement form for one customer. The constructor opens the seller, colour and
 * sheet tables, ties the sheets to the master's current customer, builds the grid and the header,
 * jacket, trousers and notes panels, and binds their boxes through campos_. The current sheet is
 * kept in insert or edit by editaAtual, which the scrolled handler runs again on every move unless
 * carregando_ is set or an edit is under way. doRegistro and paraRegistro move boxes, "S"/"N"
 * checks and the shipment pair between screen and row; paraRegistro also runs before every post.
 * The print buttons hand a snapshot from talao to the ticket reports.
 */
#include "customers/MedidasConfec.h"

#include "core/Contexto.h"
#include "customers/GarmentMeasurements.h"
#include "customers/MedidasConfecReports.h"
#include "data/DMClifor.h"
#include "foundation/FieldGrid.h"
#include "foundation/FormControls.h"
#include "foundation/RegisterForm.h"
#include "platform/db/Table.h"
#include "platform/print/ReportOutput.h"
#include "platform/ui/DatasetModel.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/EnterMovesFocus.h"
#include "platform/ui/FormBlocks.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QTableView>
#include <QVBoxLayout>

namespace plexon::customers {

namespace {

// Splits on '\n' and strips '\r', so CRLF text compares like LF text, then drops only the trailing
// empty lines; inner blank lines stay. Example: "Azul\r\nPreto\r\n\r\n" splits into "Azul\r",
// "Preto\r", "\r", "", loses the '\r's, and ends as ["Azul", "Preto"]. An empty string gives an
// empty list, not one blank line.
QStringList linhasDeCores(const QString& cores)
{
    QStringList linhas = cores.split(QLatin1Char('\n'));
    for (QString& l : linhas) l.remove(QLatin1Char('\r'));
    while (!linhas.isEmpty() && linhas.last().isEmpty()) linhas.removeLast();
    return linhas;
}

// A measurement's box on the sheet, named after its field.
void caixaDeMedida(foundation::FieldGrid& g, db::Dataset* folha, const GarmentMeasurement& m)
{
    // The box's object name is "Dbe" followed by the field name, and its value comes from and goes
    // to that field of the sheet through the grid; all measurement boxes share the fixed width of
    // 64.
    g.field(QString::fromUtf8(m.caption), QStringLiteral("Dbe") + QLatin1String(m.field), folha, QLatin1String(m.field))
        ->setFixedWidth(64);
}

}  // namespace

// Repeats are not checked, so adding the same colour twice gives two lines. Example: "Azul\n" plus
// " Preto " becomes "Azul\nPreto"; with empty `cores` the result is just "Preto". The result never
// ends in a newline.
QString AdicionaCor(const QString& cores, const QString& cor)
{
    QStringList linhas = linhasDeCores(cores);
    linhas << cor.trimmed();
    return linhas.join(QLatin1Char('\n'));
}

// Both sides are trimmed only for the comparison, so kept lines keep their own blanks. Example:
// "Azul\n Preto\nAzul" without "Azul" gives " Preto". When nothing matches, the text still comes
// back normalised: '\r' removed and trailing blank lines dropped.
QString RemoveCor(const QString& cores, const QString& cor)
{
    QStringList linhas = linhasDeCores(cores);
    linhas.removeIf([alvo = cor.trimmed()](const QString& l) { return l.trimmed() == alvo; });
    return linhas.join(QLatin1Char('\n'));
}

// Branch, code and name are read from the master once, here; the header boxes keep showing these
// values for the form's whole life.
TFoCadastroCliFor_MedidasConfec::TFoCadastroCliFor_MedidasConfec(db::Dataset* master, QWidget* parent)
    : RowEditDialog(parent),
      filial_(master->value(QStringLiteral("Filial")).toInt()),
      cliente_(master->value(QStringLiteral("Cod_Clifor")).toInt()),
      nomeCliente_(master->value(QStringLiteral("Nome")).toString())
{
    // The object names given here and below are what findChild and the other object-name lookups
    // rely on.
    setObjectName(QStringLiteral("FoCadastroCliFor_MedidasConfec"));
    setWindowTitle(QStringLiteral("Brixel - Cadastro de Medidas P/ Confecção :"));
    resize(1100, 760);

    // The tables are made before the panels because every bound box of the panels is tied to
    // TMedidas. The seller list is filtered on the branch of the current context, not on the
    // customer's filial_.
    TVendedor = new db::Table(db::aliases::kBrixel, QStringLiteral("VENDEDOR"), this);
    TVendedor->setObjectName(QStringLiteral("TVendedor"));
    TVendedor->setFilter(QStringLiteral("Filial = ?"), {core::contexto().FilialAtual});
    TVendedor->setFiltered(true);
    TCores = new db::Table(db::aliases::kBrixel, QStringLiteral("Cores"), this);
    TCores->setObjectName(QStringLiteral("TCores"));
    // The sheets follow the master: its Filial and Cod_Clifor are matched to the sheet's Filial
    // and Cod_clifor, so only the master customer's sheets are in this table.
    TMedidas = new db::Table(db::aliases::kBrixel, QStringLiteral("Clifor_MedidasConfec"), this);
    TMedidas->setObjectName(QStringLiteral("TMedidas"));
    TMedidas->setMasterSource(master, QStringLiteral("Filial;Cod_Clifor"), QStringLiteral("Filial;Cod_clifor"));
    // Every post of TMedidas, from deixaFicha, BtnGravarClick or elsewhere, first copies the boxes
    // and checks on screen into the row.
    TMedidas->beforePost = [this](db::Dataset&) { paraRegistro(); };

    DBGrid1 = new QTableView;
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    // The grid shows eight sheet columns, each 90 wide.
    QList<ui::GridColumn> colunas;
    for (const char* c : {"Filial", "Cod_clifor", "Data", "Numero", "Embarque_DtPrev", "EmbarquePago", "Ordem", "Confirma"})
        colunas.append({QLatin1String(c), 90});
    auto* fichas = new ui::DatasetModel(TMedidas, colunas, this);
    // Another sheet clicked: the one being typed is saved first, as "+  Add" does.
    fichas->leavingEdit = [this] {
        bool saiu = false;
        foundation::RegisterForm::runGuarded([&] {
            deixaFicha();
            saiu = true;
        });
        return saiu;
    };
    // The grid is capped at 130 high so the sheet's boxes keep most of the window.
    ui::bindTableView(DBGrid1, fichas);
    DBGrid1->setMaximumHeight(130);

    // Top to bottom: sheet grid, header, jacket and trousers side by side with equal stretch, the
    // three notes memos, then the button row.
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(DBGrid1);
    layout->addWidget(criaCabecalho());
    auto* pecas = new QHBoxLayout;
    pecas->addWidget(criaJaqueta(), 1);
    pecas->addWidget(criaCalca(), 1);
    layout->addLayout(pecas);
    layout->addWidget(criaNotas(), 1);
    // Turns a member handler into a guarded button with the given object name and caption; the
    // handler is called on `this`.
    const auto botao = [this](const char* nome, const char* texto, void (TFoCadastroCliFor_MedidasConfec::*h)()) {
        return foundation::guardedButton(this, QLatin1String(nome), QString::fromUtf8(texto),
                                         [this, h] { (this->*h)(); });
    };
    BtnGravar = botao("BtnGravar", "Gravar", &TFoCadastroCliFor_MedidasConfec::BtnGravarClick);
    BtnCancelar = botao("BtnCancelar", "Cancelar", &TFoCadastroCliFor_MedidasConfec::BtnCancelarClick);
    BtnImprimeCalca = botao("BtnImprimeCalca", "Imprime Calça", &TFoCadastroCliFor_MedidasConfec::BtnImprimeCalcaClick);
    BtnImprimeJaqueta =
        botao("BtnImprimeJaqueta", "Imprime Jaqueta", &TFoCadastroCliFor_MedidasConfec::BtnImprimeJaquetaClick);
    BtnImprimeSkate = botao("BtnImprimeSkate", "Imprime Skate", &TFoCadastroCliFor_MedidasConfec::BtnImprimeSkateClick);
    layout->addLayout(ui::buttonRow({BtnGravar, BtnCancelar, BtnImprimeCalca, BtnImprimeJaqueta, BtnImprimeSkate}));
    // Enter moves the focus to the next box in this form.
    ui::EnterMovesFocus::install(this);

    // DblVendedor and DblCores already exist here: criaCabecalho and criaNotas built them above.
    TVendedor->open();
    {
        // Each item shows the seller's name and carries its Cod_Vende as data, which the header's
        // code box is matched against. Signals are held while the combo fills, so the first item
        // becoming current fires nothing; index -1 then leaves no seller chosen until a code is
        // loaded.
        const QSignalBlocker bloqueio(DblVendedor);
        for (TVendedor->first(); !TVendedor->eof(); TVendedor->next())
            DblVendedor->addItem(TVendedor->value(QStringLiteral("NOME_VENDE")).toString(),
                                 TVendedor->value(QStringLiteral("Cod_Vende")));
        DblVendedor->setCurrentIndex(-1);
    }
    TCores->open();
    // Colour items carry Codigo as data, but only their text is used by the + and - buttons; index
    // -1 leaves the combo blank, and a blank choice makes both buttons do nothing.
    for (TCores->first(); !TCores->eof(); TCores->next())
        DblCores->addItem(TCores->value(QStringLiteral("Descricao")).toString(), TCores->value(QStringLiteral("Codigo")));
    DblCores->setCurrentIndex(-1);
    // Hands the sheet over to RowEditDialog's close checks. The cancel action sets carregando_
    // before cancelling, so the scrolled handler stays idle from then on; the insert test and
    // digitada tell whether there is a new or typed sheet to ask about.
    addRowEdit({QStringLiteral("Medidas"), DbeNumero, [this] { return editando(); },
                [this] {
                    carregando_ = true;
                    TMedidas->cancel();
                },
                {this}, [this] { return TMedidas->state() == db::DatasetState::Insert; }, [this] { return digitada(); }});
    // The form opens with a sheet in edit: the customer's current sheet, or a new one when there
    // is none.
    TMedidas->open();
    editaAtual();
    // A move to another sheet puts that sheet into edit and loads it into the boxes. It is skipped
    // while carregando_ is set (insert, post, delete or cancel under way) and while a sheet is
    // still in edit, which leavingEdit has to end first.
    connect(TMedidas, &db::Dataset::scrolled, this, [this] {
        if (carregando_ || editando()) return;
        foundation::RegisterForm::runGuarded([this] { editaAtual(); });
    });
}

// A sheet still in edit is cancelled, so nothing typed is posted when the form is destroyed; then
// the three tables are closed.
TFoCadastroCliFor_MedidasConfec::~TFoCadastroCliFor_MedidasConfec()
{
    if (editando()) TMedidas->cancel();
    for (db::Table* t : {TVendedor, TMedidas, TCores}) t->close();
}

// Header in a five-column grid: customer code and name, read-only and filled from the
// constructor's values, then the sheet's number, date, seller, order, confirm and fair, with the
// add and delete buttons on the right.
QWidget* TFoCadastroCliFor_MedidasConfec::criaCabecalho()
{
    auto* painel = new QWidget;
    painel->setObjectName(QStringLiteral("PanelCabecalho"));
    foundation::FieldGrid g(painel, campos_, 5);
    EdCodigoCliente = g.text(QStringLiteral("Cliente"), QStringLiteral("EdCodigoCliente"));
    EdNomeCliente = g.text(QString(), QStringLiteral("EdNomeCliente"), 0, 2);
    for (QLineEdit* e : {EdCodigoCliente, EdNomeCliente}) e->setReadOnly(true);
    EdCodigoCliente->setText(QString::number(cliente_));
    EdNomeCliente->setText(nomeCliente_);
    DbeNumero = g.field(QStringLiteral("Numero"), QStringLiteral("DbeNumero"), TMedidas, QStringLiteral("Numero"));
    DbeData = g.field(QStringLiteral("Data"), QStringLiteral("DbeData"), TMedidas, QStringLiteral("Data"));
    DbeVendedor = g.field(QStringLiteral("Codigo / Nome Vendedor"), QStringLiteral("DbeVendedor"), TMedidas,
                          QStringLiteral("Embarque_Vendedor"));
    DblVendedor = new QComboBox;
    DblVendedor->setObjectName(QStringLiteral("DblVendedor"));
    g.add(QString(), DblVendedor);
    // Choosing a seller writes its code into DbeVendedor, the box bound to Embarque_Vendedor. That
    // text change then runs the handler below, which finds the same item again.
    connect(DblVendedor, &QComboBox::activated, this,
            [this] { DbeVendedor->setText(DblVendedor->currentData().toString()); });
    // Typing or loading a code selects the matching seller, with signals held so no further
    // handler runs. An empty box clears the choice; a code with no seller gives findData -1 and a
    // blank combo. Non-numeric text becomes 0 through toInt.
    connect(DbeVendedor, &QLineEdit::textChanged, this, [this](const QString& texto) {
        const QSignalBlocker bloqueio(DblVendedor);
        DblVendedor->setCurrentIndex(texto.isEmpty() ? -1 : DblVendedor->findData(texto.toInt()));
    });
    DbeOrdem = g.field(QStringLiteral("Ordem"), QStringLiteral("DbeOrdem"), TMedidas, QStringLiteral("Ordem"));
    // Confirma is not a bound box: caixasSN_ carries it, so doRegistro, paraRegistro and digitada
    // turn it into "S" or "N".
    DbcConfirma = g.checkBox(QStringLiteral("Confirma"), QStringLiteral("DbcConfirma"));
    caixasSN_.append({DbcConfirma, QStringLiteral("Confirma")});
    DbeFeira = g.field(QStringLiteral("Feira"), QStringLiteral("DbeFeira"), TMedidas, QStringLiteral("Feira"), 40, 2);
    BtnAdd = foundation::guardedButton(painel, QStringLiteral("BtnAdd"), QStringLiteral("+  Add"),
                                       [this] { BtnAddClick(); });
    BtnDel =
        foundation::guardedButton(painel, QStringLiteral("BtnDel"), QStringLiteral("- Del"), [this] { BtnDelClick(); });
    auto* layout = new QHBoxLayout(painel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(g.layout(), 1);
    layout->addWidget(BtnAdd);
    layout->addWidget(BtnDel);
    return painel;
}

// Jacket group in three columns: model, reference, one box per entry of kJacketMeasurements, the
// Gola Strech check, and below it the shipment group.
QWidget* TFoCadastroCliFor_MedidasConfec::criaJaqueta()
{
    auto* grupo = new QGroupBox(QStringLiteral("Jaqueta"));
    grupo->setObjectName(QStringLiteral("GbJaqueta"));
    foundation::FieldGrid g(grupo, campos_, 3);
    g.field(QStringLiteral("Modelo"), QStringLiteral("DbeJqtModelo"), TMedidas, QStringLiteral("Jqt_Modelo"), 6);
    g.field(QStringLiteral("Referência"), QStringLiteral("DbeJqtReferencia"), TMedidas, QStringLiteral("Jqt_Referencia"),
            20, 2);
    for (const GarmentMeasurement& m : kJacketMeasurements) caixaDeMedida(g, TMedidas, m);
    // Gola Strech is stored as "S"/"N" in Jqt_GolaStrech through caixasSN_.
    caixasSN_.append({g.checkBox(QStringLiteral("Gola Strech"), QStringLiteral("DbcGolaStrech")),
                      QStringLiteral("Jqt_GolaStrech")});

    auto* embarque = new QGroupBox(QStringLiteral("Embarque"));
    embarque->setObjectName(QStringLiteral("GbEmbarque"));
    foundation::FieldGrid e(embarque, campos_, 3);
    e.field(QStringLiteral("Data Prevista"), QStringLiteral("DbeEmbarqueDtPrev"), TMedidas,
            QStringLiteral("Embarque_DtPrev"));
    // The two shipment checks store a single field, EmbarquePago: paid is "S", to pay is "N",
    // neither is empty.
    CbxEmbarquePago = e.checkBox(QStringLiteral("Embarque Pago"), QStringLiteral("CbxEmbarquePago"));
    CbxEmbarqueAPagar = e.checkBox(QStringLiteral("Embarque a Pagar"), QStringLiteral("CbxEmbarqueAPagar"));
    // Checking one clears the other, so at most one is on, and both can be off.
    connect(CbxEmbarquePago, &QCheckBox::toggled, this, [this](bool on) {
        if (on) CbxEmbarqueAPagar->setChecked(false);
    });
    connect(CbxEmbarqueAPagar, &QCheckBox::toggled, this, [this](bool on) {
        if (on) CbxEmbarquePago->setChecked(false);
    });
    embarque->setLayout(e.layout());
    auto* layout = new QVBoxLayout(grupo);
    layout->addLayout(g.layout());
    layout->addWidget(embarque);
    layout->addStretch(1);
    return grupo;
}

// Trousers group: model, reference, the trousers measurements followed by the wearer's in the same
// grid, four "S"/"N" checks, then the accessories group.
QWidget* TFoCadastroCliFor_MedidasConfec::criaCalca()
{
    auto* grupo = new QGroupBox(QStringLiteral("Calça"));
    grupo->setObjectName(QStringLiteral("GbCalca"));
    foundation::FieldGrid g(grupo, campos_, 3);
    g.field(QStringLiteral("Modelo"), QStringLiteral("DbeCalcaModelo"), TMedidas, QStringLiteral("Calca_Modelo"), 20);
    g.field(QStringLiteral("Referência"), QStringLiteral("DbeCalcaReferencia"), TMedidas,
            QStringLiteral("Calca_Referencia"), 20, 2);
    for (const GarmentMeasurement& m : kTrousersMeasurements) caixaDeMedida(g, TMedidas, m);
    for (const GarmentMeasurement& m : kWearerMeasurements) caixaDeMedida(g, TMedidas, m);
    const std::pair<const char*, const char*> opcoes[] = {{"Strech Virilha", "Calca_StrechVirilha"},
                                                          {"Cos Elastico", "Calca_CosElastico"},
                                                          {"Forro", "Calca_Forro"},
                                                          {"Sanf. Joelho", "Calca_SanfJoelho"}};
    // Each check is named "Dbc" plus its field, for example "DbcCalca_Forro", and stored as
    // "S"/"N" through caixasSN_.
    for (const auto& [rotulo, campo] : opcoes)
        caixasSN_.append({g.checkBox(QString::fromUtf8(rotulo), QStringLiteral("Dbc") + QLatin1String(campo)),
                          QLatin1String(campo)});

    auto* acessorios = new QGroupBox(QStringLiteral("Acessórios"));
    acessorios->setObjectName(QStringLiteral("GbAcessorios"));
    foundation::FieldGrid a(acessorios, campos_, 3);
    a.field(QStringLiteral("Bota Nº"), QStringLiteral("DbeAcesBotaNro"), TMedidas, QStringLiteral("Aces_BotaNro"), 10);
    a.field(QStringLiteral("Luva"), QStringLiteral("DbeAcesLuva"), TMedidas, QStringLiteral("Aces_Luva"), 20);
    a.field(QStringLiteral("Protetor"), QStringLiteral("DbeAcesProtetor"), TMedidas, QStringLiteral("Aces_Protetor"), 20);
    a.field(QStringLiteral("Mala Tanque"), QStringLiteral("DbeAcesMalaTanque"), TMedidas,
            QStringLiteral("Aces_MalaTanque"), 20);
    a.field(QStringLiteral("Alforge"), QStringLiteral("DbeAcesAlforge"), TMedidas, QStringLiteral("Aces_Alforge"), 20);
    acessorios->setLayout(a.layout());
    auto* layout = new QVBoxLayout(grupo);
    layout->addLayout(g.layout());
    layout->addWidget(acessorios);
    layout->addStretch(1);
    return grupo;
}

// Three memos side by side, each bound through campos_; the colour column also gets the colour
// combo with its + and - buttons.
QWidget* TFoCadastroCliFor_MedidasConfec::criaNotas()
{
    auto* painel = new QWidget;
    auto* layout = new QHBoxLayout(painel);
    layout->setContentsMargins(0, 0, 0, 0);
    // Returns the column layout, not the memo, so the caller can add more under it; that is why
    // the memos are fetched by object name below.
    const auto memo = [&](const char* titulo, const char* nome, const char* campo) {
        QPlainTextEdit* m = foundation::memo(QLatin1String(nome));
        campos_.bind(m, TMedidas, QLatin1String(campo));
        auto* coluna = new QVBoxLayout;
        coluna->addWidget(new QLabel(QString::fromUtf8(titulo)));
        coluna->addWidget(m, 1);
        layout->addLayout(coluna, 1);
        return coluna;
    };
    memo("Obs Calça", "DBMemoObsCalca", "ObsCalca");
    memo("Obs Jaqueta", "DBMemoObsJaqueta", "ObsJaqueta");
    // Only this column's layout is kept, to hold the colour combo row beneath the memo.
    QVBoxLayout* cores = memo("Cores", "DBMemoCores", "Cores");
    DBMemoObsCalca = painel->findChild<QPlainTextEdit*>(QStringLiteral("DBMemoObsCalca"));
    DBMemoObsJaqueta = painel->findChild<QPlainTextEdit*>(QStringLiteral("DBMemoObsJaqueta"));
    DBMemoCores = painel->findChild<QPlainTextEdit*>(QStringLiteral("DBMemoCores"));
    DblCores = new QComboBox;
    DblCores->setObjectName(QStringLiteral("DblCores"));
    BtnCorMais = foundation::guardedButton(painel, QStringLiteral("BtnCorMais"), QStringLiteral("+"),
                                           [this] { BtnCorMaisClick(); });
    BtnCorMenos = foundation::guardedButton(painel, QStringLiteral("BtnCorMenos"), QStringLiteral("-"),
                                            [this] { BtnCorMenosClick(); });
    auto* linha = new QHBoxLayout;
    linha->addWidget(DblCores, 1);
    linha->addWidget(BtnCorMais);
    linha->addWidget(BtnCorMenos);
    cores->addLayout(linha);
    return painel;
}

// True while the sheet is in insert or edit.
bool TFoCadastroCliFor_MedidasConfec::editando() const
{
    return TMedidas->state() == db::DatasetState::Insert || TMedidas->state() == db::DatasetState::Edit;
}

// A sheet counts as typed when a bound box differs from its row, when any "S"/"N" check differs
// from its field being "S", or when the shipment pair differs from EmbarquePago. Example: an empty
// EmbarquePago matches only with both checks off; any value other than "S" or "N" matches the same
// way.
bool TFoCadastroCliFor_MedidasConfec::digitada() const
{
    if (campos_.differs(TMedidas)) return true;
    for (const CaixaSN& c : caixasSN_)
        if (c.caixa->isChecked() != (TMedidas->value(c.campo).toString() == QLatin1String("S"))) return true;
    const QString pago = TMedidas->value(QStringLiteral("EmbarquePago")).toString();
    return CbxEmbarquePago->isChecked() != (pago == QLatin1String("S")) ||
           CbxEmbarqueAPagar->isChecked() != (pago == QLatin1String("N"));
}

// An empty set gets a new sheet, so there is always a sheet to type into; then the boxes are
// loaded from the row.
void TFoCadastroCliFor_MedidasConfec::editaAtual()
{
    if (TMedidas->isEmpty())
        TMedidas->insert();
    else
        TMedidas->edit();
    doRegistro();
}

// carregando_ is set while the boxes fill, so the scrolled handler ignores any move meanwhile. It
// is cleared at the end whatever it was before.
void TFoCadastroCliFor_MedidasConfec::doRegistro()
{
    carregando_ = true;
    campos_.load();
    // Only "S" checks a box; any other value, an empty one included, leaves it off, and a later
    // post stores it as "N".
    for (const CaixaSN& c : caixasSN_) c.caixa->setChecked(TMedidas->value(c.campo).toString() == QLatin1String("S"));
    const QString pago = TMedidas->value(QStringLiteral("EmbarquePago")).toString();
    CbxEmbarquePago->setChecked(pago == QLatin1String("S"));
    CbxEmbarqueAPagar->setChecked(pago == QLatin1String("N"));
    carregando_ = false;
}

// Runs before each post and in talao. The value is empty when neither shipment check is on; the
// "N" line comes last, so it would win if both were on.
void TFoCadastroCliFor_MedidasConfec::paraRegistro()
{
    campos_.store(TMedidas);
    for (const CaixaSN& c : caixasSN_)
        TMedidas->setValue(c.campo, c.caixa->isChecked() ? QStringLiteral("S") : QStringLiteral("N"));
    QVariant pago;
    if (CbxEmbarquePago->isChecked()) pago = QStringLiteral("S");
    if (CbxEmbarqueAPagar->isChecked()) pago = QStringLiteral("N");
    TMedidas->setValue(QStringLiteral("EmbarquePago"), pago);
}

// After a confirmation, the current sheet is saved or dropped first, and a failed save throws
// before anything is inserted. The insert runs under carregando_ so the scrolled handler leaves it
// alone, and carregando_ is cleared before the exception goes on. The blank row is then loaded and
// the cursor goes to the number box.
void TFoCadastroCliFor_MedidasConfec::BtnAddClick()
{
    if (!ui::confirm(QStringLiteral("Confirma INCLUSÃO de registro?"))) return;
    deixaFicha();
    carregando_ = true;
    try {
        TMedidas->insert();
    } catch (...) {
        carregando_ = false;
        throw;
    }
    carregando_ = false;
    doRegistro();
    DbeNumero->setFocus();
}

// Called before another sheet is added or chosen.
void TFoCadastroCliFor_MedidasConfec::deixaFicha()
{
    // A new sheet nothing was typed into gives way; an edited one is saved.
    if (TMedidas->state() == db::DatasetState::Insert && DbeNumero->text().isEmpty()) TMedidas->cancel();
    // carregando_ stays set until this scope ends, even if the post throws, so the move the post
    // may cause does not start an edit; the post runs paraRegistro through beforePost.
    const QScopedValueRollback<bool> carregando(carregando_, true);
    if (editando()) TMedidas->post();
}

// A new unsaved sheet and an empty set have nothing to delete.
void TFoCadastroCliFor_MedidasConfec::BtnDelClick()
{
    if (TMedidas->state() == db::DatasetState::Insert || TMedidas->isEmpty()) return;
    if (!ui::confirm(QStringLiteral("Confirma EXCLUSÃO do registro?"))) return;
    // The pending edit is cancelled before the delete, so anything typed into this sheet is lost.
    // Afterwards, and also when the delete throws, editaAtual puts the sheet now current, or a new
    // one if none is left, into edit.
    carregando_ = true;
    TMedidas->cancel();
    try {
        TMedidas->deleteRecord();
    } catch (...) {
        carregando_ = false;
        editaAtual();
        throw;
    }
    carregando_ = false;
    editaAtual();
}

// carregando_ is left set after a successful post, so the move the post may cause does not start a
// new edit before accept closes the form; a failed post clears it and throws, and the form stays
// open.
void TFoCadastroCliFor_MedidasConfec::BtnGravarClick()
{
    // The form closes: the sheet it lands on is not put into edit.
    carregando_ = true;
    try {
        if (editando()) TMedidas->post();
    } catch (...) {
        carregando_ = false;
        throw;
    }
    accept();
}

// Drops any typed changes and closes with reject; carregando_ stays set, so the cancel's move
// starts no edit.
void TFoCadastroCliFor_MedidasConfec::BtnCancelarClick()
{
    carregando_ = true;
    if (editando()) TMedidas->cancel();
    reject();
}

// Uses the combo's text, trimmed; with no colour chosen nothing happens. Only the memo changes
// here: the row receives it when the sheet is posted.
void TFoCadastroCliFor_MedidasConfec::BtnCorMaisClick()
{
    const QString cor = DblCores->currentText().trimmed();
    if (cor.isEmpty()) return;
    // A sheet not in edit is first put into edit and reloaded, so the memo text changed below is
    // the row's own.
    if (!editando()) editaAtual();
    DBMemoCores->setPlainText(AdicionaCor(DBMemoCores->toPlainText(), cor));
}

// Same as BtnCorMaisClick, but removes every line equal to the chosen colour.
void TFoCadastroCliFor_MedidasConfec::BtnCorMenosClick()
{
    const QString cor = DblCores->currentText().trimmed();
    if (cor.isEmpty()) return;
    if (!editando()) editaAtual();
    DBMemoCores->setPlainText(RemoveCor(DBMemoCores->toPlainText(), cor));
}

// With no sheet in edit, emEdicao stays empty and the tickets show only what is stored. Otherwise
// the boxes are copied into the row, without a post, and every field's name and value is copied
// into folha.
ClienteTalao TFoCadastroCliFor_MedidasConfec::talao()
{
    // The tickets print the sheets as the form shows them, the one in edit included.
    ClienteTalao c{filial_, cliente_, nomeCliente_, std::nullopt};
    if (!editando()) return c;
    paraRegistro();
    FolhaEmEdicao folha;
    for (int i = 0; i < TMedidas->fieldCount(); ++i) {
        db::Field& campo = TMedidas->field(i);
        folha.campos.insert(campo.name(), campo.value());
    }
    // For an edited sheet a second table is opened on the same bookmark to read the number that is
    // stored, since the number on screen may have been changed. A new sheet, or a bookmark not
    // found, leaves numeroGuardado empty, and the reports add the sheet as a new one.
    if (TMedidas->state() == db::DatasetState::Edit) {
        db::Table guardada(db::aliases::kBrixel, QStringLiteral("Clifor_MedidasConfec"));
        guardada.open();
        if (guardada.gotoBookmark(TMedidas->bookmark())) folha.numeroGuardado = guardada.value(QStringLiteral("Numero"));
    }
    c.emEdicao = std::move(folha);
    return c;
}

// The report is a temporary that lives only to the end of this statement, so the preview must
// finish inside the call.
void TFoCadastroCliFor_MedidasConfec::BtnImprimeJaquetaClick()
{
    print::previewReport(*Rl_RepJaqueta(talao()));
}

void TFoCadastroCliFor_MedidasConfec::BtnImprimeCalcaClick()
{
    print::previewReport(*Rl_RepCalca(talao()));
}

void TFoCadastroCliFor_MedidasConfec::BtnImprimeSkateClick()
{
    print::previewReport(*Rl_Skate(talao()));
}

// Does nothing when the register's table is closed or empty. The form lives on this stack frame
// and is destroyed when the function returns.
void AbreMedidasConfec()
{
    db::Table* cli = data::DMClifor->TClifor;
    if (!cli->active() || cli->isEmpty()) return;
    TFoCadastroCliFor_MedidasConfec janela(cli);
    ui::execModal(janela);
}

}  // namespace plexon::customers
