/*
 * Builds the register's secondary pages (a civil page with sub-tabs for children, a product-group
 * page with sellers, and a contact-persons page) and runs their list-and-edit cycles.
 * TFoCadastroCliFor::criaPaginasSecundarias adds the pages and then creates PaginasSecundarias.
 * That object builds each page's widgets, registers each page editor with the form so it follows
 * the customer, and connects dataset signals to the habilita* methods that enable Incluir, Alterar
 * and Excluir. On every page, Incluir or Alterar puts a table in insert or edit and shows its
 * editor, Gravar saves and Cancelar cancels. The same object also handles the payment-term combo,
 * the quick customer search box and the credit-limit box, whose changes in alter mode ask for a
 * password unless the installation is exempt.
 */
#include "customers/CadastroCliForSecundarias.h"

#include "core/Contexto.h"
#include "core/DatasetHelpers.h"
#include "core/SequenceNumbering.h"
#include "customers/CadastroCliFor.h"
#include "customers/CustomerRights.h"
#include "customers/CustomerRows.h"
#include "customers/SearchOrders.h"
#include "foundation/PesquisaCliFor.h"
#include "platform/db/Query.h"
#include "data/DMClifor.h"
#include "foundation/AutorizaSenha.h"
#include "foundation/ConfigFiles.h"
#include "foundation/FieldGrid.h"
#include "foundation/FormControls.h"
#include "platform/db/Table.h"
#include "platform/os/Paths.h"
#include "platform/ui/DatasetModel.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FieldBoxes.h"
#include "platform/ui/FormBlocks.h"
#include "platform/ui/LeaveCheck.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QAbstractItemView>
#include <QEvent>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace plexon::customers {

using core::contexto;
using core::Currency;

namespace {

// True only in insert or edit state, so browse, a closed dataset and every other state count as
// not editing. The Gravar and Cancelar handlers and the enable rules here all use this test.
bool datasetEditando(const db::Dataset& ds)
{
    return ds.state() == db::DatasetState::Insert || ds.state() == db::DatasetState::Edit;
}

bool comLinhas(const db::Dataset& ds)
{
    // A closed dataset counts as having no rows, so Alterar and Excluir stay off until the list
    // has been opened and holds a row.
    return ds.active() && !ds.isEmpty();
}

// Whether a page's list buttons may look at its rows now. A list that follows the customer is
// read as its grid shows it, not at each move of the customer list: while its rows are still to
// be read and its grid is hidden, the buttons wait for that read, which tells `scrolled`.
bool listaLida(const db::Dataset& ds, const QWidget* grade)
{
    // Example: rows still pending with the grid hidden give false, and the caller returns and
    // leaves the buttons as they were; a shown grid, or nothing pending, gives true.
    return !ds.pending() || grade->isVisible();
}

// The list buttons of a page's editor: "Incluir" while the customer is being typed (never while
// it is consulted), "Alterar" and "Excluir" besides only on a row of the list; none while the
// editor's own edit lasts.
void habilitaLista(bool editavel, bool editando, bool linhas, QPushButton* incluir, QPushButton* alterar,
                   QPushButton* excluir)
{
    // editavel comes from registroEditavel(), the include or alter mode of the register, so in
    // consult mode all three buttons are off.
    incluir->setEnabled(editavel && !editando);
    for (QPushButton* b : {alterar, excluir}) b->setEnabled(editavel && !editando && linhas);
}

// The box takes the setting's text; one longer than the box holds is said and left out.
void preencheComConfiguracao(QLineEdit* caixa, const QString& chave)
{
    // The setting is read from the program's ini file on each call, so a change to the file shows
    // at the next empty sacrament date that is entered.
    const QString arquivo = os::Paths::programFile(foundation::kConfigBrixelIni);
    ui::fillBox(caixa, foundation::LeIni(arquivo, kSecaoCadastroClientes, chave).trimmed(),
                QStringLiteral("a linha %1= da seção [%2] do arquivo %3").arg(chave, kSecaoCadastroClientes, arquivo));
}

}  // namespace

// Must run before PaginasSecundarias is built: its constructor uses TabSheet8's layout,
// TabSheet14, TabSheet16 and DBGridPessoas, which are all created here.
void TFoCadastroCliFor::criaPaginasSecundarias()
{
    data::TDMClifor& dm = *data::DMClifor;
    TabSheet8 = addPage(QStringLiteral("TabSheet8"), QStringLiteral("Civil"));
    auto* civil = new QVBoxLayout(TabSheet8);
    // Two columns. The two yes/no boxes are kept in caixasSN_ with their table TCliFor2 and field,
    // apart from the grid's own binding.
    foundation::FieldGrid g(TabSheet8, fields(), 2);
    caixasSN_.append({g.checkBox(QStringLiteral("Casamento Civil"), QStringLiteral("DbcCasCivil")), dm.TCliFor2,
                      QStringLiteral("CAS_CIVIL")});
    caixasSN_.append({g.checkBox(QStringLiteral("Casamento Religioso"), QStringLiteral("DbcCasRelig")), dm.TCliFor2,
                      QStringLiteral("CAS_RELIG")});
    g.field(QStringLiteral("Últ. Pagamento"), QStringLiteral("DbeDtaUltPag"), dm.TCliFor2, QStringLiteral("DTAULTPAG"));
    g.field(QStringLiteral("Valor"), QStringLiteral("DbeVlrUltPag"), dm.TCliFor2, QStringLiteral("VLRULTPAG"));
    civil->addLayout(g.layout());
    // TabSheet14 and TabSheet16 are left empty here; criaGrupos and criaPessoas give them their
    // layouts and widgets.
    TabSheet14 = addPage(QStringLiteral("TabSheet14"), QStringLiteral("Grupo produto"));
    TabSheet16 = addPage(QStringLiteral("TabSheet16"), QStringLiteral("Pessoas"));
    DBGridPessoas = new QTableView;
    DBGridPessoas->setObjectName(QStringLiteral("DBGridPessoas"));
    // Each column entry gives the field, a width and, where the header differs from the field
    // name, its caption.
    ui::bindTableView(DBGridPessoas, new ui::DatasetModel(tbPess,
                                                          {{QStringLiteral("Sequencia"), 50, QStringLiteral("Seq")},
                                                           {QStringLiteral("Nome"), 220},
                                                           {QStringLiteral("Cargo"), 120},
                                                           {QStringLiteral("Telefone"), 100},
                                                           {QStringLiteral("Celular"), 100},
                                                           {QStringLiteral("Email"), 200},
                                                           {QStringLiteral("Aniversario"), 70}},
                                                          this));
    // Created with the form as its QObject parent, so it is destroyed with the form.
    Secundarias = new PaginasSecundarias(*this);
}

// The order matters: the three cria* calls create the widgets that the detail edits, the
// connections and the event filters below refer to.
PaginasSecundarias::PaginasSecundarias(TFoCadastroCliFor& cadastro) : QObject(&cadastro), f_(cadastro)
{
    setObjectName(QStringLiteral("PaginasSecundarias"));
    criaFilhos();
    criaGrupos();
    criaPessoas();
    // The editors of the pages follow the customer on screen.
    data::TDMClifor& dm = *data::DMClifor;
    // Each detail edit gives the form a page name, the box to focus, a test for an edit in
    // progress, a cancel action and the editor's widgets. For children, the test also counts
    // ModoFilho, which stays set from Incluir or Alterar until Gravar or Cancelar.
    f_.addDetailEdit({QStringLiteral("Filhos"), TabCadastroFilho->findChild<QWidget*>(QStringLiteral("DbeNomeFilho")),
                      [this, &dm] { return !ModoFilho.isNull() || datasetEditando(*dm.TFilhos); },
                      [this] { btnCancelarClick(); }, {TabCadastroFilho, TabBatismo, TabComunhao, TabCrisma}});
    f_.addDetailEdit({QStringLiteral("Grupo produto"), DBLookupNivel2, [&dm] { return datasetEditando(*dm.Tclprvend); },
                      [this] { btnCancelarGrupoClick(); }, {PanelGrupo, btnGravarGrupo, btnCancelarGrupo}});
    f_.addDetailEdit({QStringLiteral("Pessoas"), DbeNomePessoa, [this] { return datasetEditando(*f_.tbPess); },
                      [this] { Button8Click(); }, {PanelPessoas, Button7, Button8}});
    // The pages' lists are tied to the customer table through its Filial and Cod_Clifor fields.
    f_.detailsFollow(dm.TClifor, {QStringLiteral("Filial"), QStringLiteral("Cod_Clifor")});
    // The list buttons follow what the lists hold.
    for (auto sinal : {&db::Dataset::dataChanged, &db::Dataset::scrolled}) {
        connect(dm.QFilhos, sinal, this, &PaginasSecundarias::habilitaFilhos);
        connect(dm.QClprvend, sinal, this, &PaginasSecundarias::habilitaGrupos);
    }
    for (auto sinal : {&db::Dataset::dataChanged, &db::Dataset::stateChanged, &db::Dataset::scrolled})
        connect(f_.tbPess, sinal, this, &PaginasSecundarias::habilitaPessoas);
    // Entering the credit box records the limit it starts with in alter mode. Leaving it compares
    // the new value with that one.
    ui::onEnter(f_.DbeValorCredito, [this] { foundation::RegisterForm::runGuarded([this] { DbeValorCreditoEnter(); }); });
    ui::checkOnLeave(f_.DbeValorCredito, [this] {
        // A hidden box never blocks leaving. A move onto BotaoCancelar sets paraCancelar, so no
        // password is asked for a limit that is about to be discarded.
        if (!f_.DbeValorCredito->isVisible()) return true;
        const bool paraCancelar = QApplication::focusWidget() == f_.BotaoCancelar;
        bool aceito = true;
        foundation::RegisterForm::runGuarded([&] { aceito = DbeValorCreditoExit(paraCancelar); });
        return aceito;
    });
    // Focus and mouse-press events of these two widgets reach eventFilter below, which turns them
    // into the Enter and DropDown handlers.
    f_.EdClifor->installEventFilter(this);
    f_.DBLookupCPag->installEventFilter(this);
    // Looked up by object name on TabSheet3. DBLookupCPagClick writes the chosen term's text into
    // it.
    STPrazo = f_.TabSheet3->findChild<QLabel*>(QStringLiteral("STPrazo"));
    connect(f_.DBLookupCPag, &QComboBox::activated, this,
            [this] { foundation::RegisterForm::runGuarded([this] { DBLookupCPagClick(); }); });
    // Entering and leaving the pages.
    connect(&f_, &foundation::RegisterForm::pageChanged, this, [this, anterior = static_cast<QWidget*>(nullptr)](int i) mutable {
        QWidget* pagina = f_.PageControl1->widget(i);
        QWidget* saiu = std::exchange(anterior, pagina);
        if (!f_.isVisible()) return;
        foundation::RegisterForm::runGuarded([this, pagina, saiu] {
            // Leaving the civil page runs before entering a page. Leaving closes the children
            // tables, and entering reopens them and shows the list.
            if (saiu == f_.TabSheet8 && pagina != f_.TabSheet8) TabSheet8Exit();
            if (pagina == f_.TabSheet8) TabSheet8Show();
            if (pagina == f_.TabSheet4) f_.DBLCBoxVencClick();
        });
    });
    // DbeNumOnLine, and every label on TabSheet3 whose buddy it is, are shown only on installation
    // number 123 and hidden on all others.
    if (QWidget* numOnLine = f_.TabSheet3->findChild<QWidget*>(QStringLiteral("DbeNumOnLine"))) {
        const bool visivel = contexto().NumeroClienteInstalacao == 123;
        numOnLine->setVisible(visivel);
        for (QLabel* l : f_.TabSheet3->findChildren<QLabel*>())
            if (l->buddy() == numOnLine) l->setVisible(visivel);
    }
}

// Creates a button named nome on pai whose click calls member h on this object through
// guardedButton. texto is read as UTF-8 so that accented captions keep their letters.
QPushButton* PaginasSecundarias::botao(QWidget* pai, const char* nome, const char* texto, void (PaginasSecundarias::*h)())
{
    return foundation::guardedButton(pai, QLatin1String(nome), QString::fromUtf8(texto), [this, h] { (this->*h)(); });
}

// ---- Children ----

void PaginasSecundarias::criaFilhos()
{
    // Builds the civil page's inner tabs: the list tab and four editor tabs, which mostraAbasFilho
    // shows only while a child is edited.
    data::TDMClifor& dm = *data::DMClifor;
    db::Table* t = dm.TFilhos;
    PageControlFilhos = new QTabWidget;
    PageControlFilhos->setObjectName(QStringLiteral("PageControlFilhos"));
    // Relies on TabSheet8's layout being the QVBoxLayout created in criaPaginasSecundarias;
    // stretch 1 gives the tabs the free height.
    static_cast<QVBoxLayout*>(f_.TabSheet8->layout())->addWidget(PageControlFilhos, 1);
    const auto aba = [this](const char* nome, const char* titulo) {
        auto* w = new QWidget;
        w->setObjectName(QLatin1String(nome));
        PageControlFilhos->addTab(w, QString::fromUtf8(titulo));
        return w;
    };
    TabFilhos = aba("TabFilhos", "Filhos");
    TabCadastroFilho = aba("TabCadastroFilho", "Cadastro");
    TabBatismo = aba("TabBatismo", "Batismo");
    TabComunhao = aba("TabComunhao", "Comunhão");
    TabCrisma = aba("TabCrisma", "Crisma");

    DBGridFilhos = new QTableView;
    DBGridFilhos->setObjectName(QStringLiteral("DBGridFilhos"));
    ui::bindTableView(DBGridFilhos, new ui::DatasetModel(dm.QFilhos,
                                                         {{QStringLiteral("Numero"), 50, QStringLiteral("Nº")},
                                                          {QStringLiteral("NOME"), 240, QStringLiteral("Nome")},
                                                          {QStringLiteral("DATA_NASC"), 90, QStringLiteral("Nascimento")},
                                                          {QStringLiteral("BATISMO"), 60, QStringLiteral("Batismo")},
                                                          {QStringLiteral("PRIM_COMUN"), 80, QStringLiteral("1ª Comunhão")},
                                                          {QStringLiteral("CRISMA"), 60, QStringLiteral("Crisma")}},
                                                         this));
    btnIncFilho = botao(TabFilhos, "btnIncFilho", "Incluir", &PaginasSecundarias::btnIncFilhoClick);
    btnAltFilho = botao(TabFilhos, "btnAltFilho", "Alterar", &PaginasSecundarias::btnAltFilhoClick);
    btnExcFilho = botao(TabFilhos, "btnExcFilho", "Excluir", &PaginasSecundarias::btnExcFilhoClick);
    auto* lista = new QVBoxLayout(TabFilhos);
    lista->addWidget(DBGridFilhos, 1);
    lista->addLayout(ui::buttonRow({btnIncFilho, btnAltFilho, btnExcFilho}));

    // The editor boxes bind to the TFilhos table through filho_, which load() fills from the row
    // and store() writes back. The grid shows QFilhos, a separate query that has to be reread to
    // show changes.
    foundation::FieldGrid cadastro(TabCadastroFilho, filho_, 2);
    cadastro.field(QStringLiteral("Nome"), QStringLiteral("DbeNomeFilho"), t, QStringLiteral("NOME"), 0, 2);
    cadastro.field(QStringLiteral("Nascimento"), QStringLiteral("DbeDataNascFilho"), t, QStringLiteral("DATA_NASC"));
    cadastro.field(QStringLiteral("Local Nasc."), QStringLiteral("DbeLocalNascFilho"), t, QStringLiteral("LOCALNASC"));
    cadastro.choice(QStringLiteral("Sexo"), QStringLiteral("DbrgSexoFilho"), t, QStringLiteral("Sexo"),
                    {{QStringLiteral("Masculino"), QStringLiteral("M")}, {QStringLiteral("Feminino"), QStringLiteral("F")}});
    btnGravar = botao(TabCadastroFilho, "btnGravar", "Gravar", &PaginasSecundarias::btnGravarClick);
    btnCancelar = botao(TabCadastroFilho, "btnCancelar", "Cancelar", &PaginasSecundarias::btnCancelarClick);
    auto* edicao = new QVBoxLayout(TabCadastroFilho);
    edicao->addLayout(cadastro.layout());
    edicao->addStretch(1);
    edicao->addLayout(ui::buttonRow({btnGravar, btnCancelar}));

    struct CampoSacramento {
        const char *rotulo, *nome, *campo;
    };
    // Lays out one sacrament tab and returns the first box whose field ends in "_DATA". That box
    // gets the event filter, so focusing it can prefill place and church. Example: on Comunhão,
    // PC_ANO is skipped and DbePcData is returned.
    const auto sacramento = [&](QWidget* aba, std::initializer_list<CampoSacramento> campos) {
        foundation::FieldGrid g(aba, filho_, 2);
        QLineEdit* data = nullptr;
        for (const CampoSacramento& c : campos) {
            QLineEdit* e = g.field(QString::fromUtf8(c.rotulo), QLatin1String(c.nome), t, QLatin1String(c.campo));
            if (!data && QByteArray(c.campo).endsWith("_DATA")) data = e;
        }
        auto* v = new QVBoxLayout(aba);
        v->addLayout(g.layout());
        v->addStretch(1);
        data->installEventFilter(this);
        return data;
    };
    DbeBtData = sacramento(TabBatismo, {{"Data", "DbeBtData", "BT_DATA"},
                                        {"Local", "DbeBtLocal", "BT_LOCAL"},
                                        {"Igreja", "DbeBtIgreja", "BT_IGREJA"},
                                        {"Celebrante", "DbeBtCelebra", "BT_CELEBRA"},
                                        {"Padrinho 1", "DbeBtPadrin1", "BT_PADRIN1"},
                                        {"Padrinho 2", "DbeBtPadrin2", "BT_PADRIN2"},
                                        {"Padrinho 3", "DbeBtPadrin3", "BT_PADRIN3"},
                                        {"Padrinho 4", "DbeBtPadrin4", "BT_PADRIN4"},
                                        {"Padrinho 5", "DbeBtPadrin5", "BT_PADRIN5"},
                                        {"Padrinho 6", "DbeBtPadrin6", "BT_PADRIN6"},
                                        {"Padrinho 7", "DbeBtPadrin7", "BT_PADRIN7"},
                                        {"Padrinho 8", "DbeBtPadrin8", "BT_PADRIN8"}});
    DbePcData = sacramento(TabComunhao, {{"Ano Escolar", "DbePcAno", "PC_ANO"},
                                         {"Data", "DbePcData", "PC_DATA"},
                                         {"Local", "DbePcLocal", "PC_LOCAL"},
                                         {"Igreja", "DbePcIgreja", "PC_IGREJA"},
                                         {"Celebrante", "DbePcCelebra", "PC_CELEBRA"},
                                         {"Catequista", "DbePcCatequi", "PC_CATEQUI"}});
    DbeCrData = sacramento(TabCrisma, {{"Data", "DbeCrData", "CR_DATA"},
                                       {"Local", "DbeCrLocal", "CR_LOCAL"},
                                       {"Igreja", "DbeCrIgreja", "CR_IGREJA"},
                                       {"Celebrante", "DbeCrCelebra", "CR_CELEBRA"},
                                       {"Catequista", "DbeCrCatequi", "CR_CATEQUI"},
                                       {"Padrinho", "DbeCrPadrin1", "CR_PADRIN1"}});
    // Starts on the list tab with the four editor tabs hidden.
    mostraAbasFilho(false);
}

// Editing shows the four editor tabs and hides the list tab; otherwise the reverse. Going back to
// the list also rereads QFilhos and enables the list buttons again.
void PaginasSecundarias::mostraAbasFilho(bool edicao)
{
    for (QWidget* aba : {TabCadastroFilho, TabBatismo, TabComunhao, TabCrisma})
        PageControlFilhos->setTabVisible(PageControlFilhos->indexOf(aba), edicao);
    PageControlFilhos->setTabVisible(PageControlFilhos->indexOf(TabFilhos), !edicao);
    PageControlFilhos->setCurrentWidget(edicao ? TabCadastroFilho : TabFilhos);
    if (!edicao) TabFilhosShow();
    habilitaFilhos();
}

bool PaginasSecundarias::registroEditavel() const
{
    // The lists may be changed only while the customer is being included or altered. In consult
    // mode every list button stays off.
    return f_.ModoDocumento == foundation::kIncludeMode || f_.ModoDocumento == foundation::kAlterMode;
}

void PaginasSecundarias::habilitaFilhos()
{
    if (!listaLida(*data::DMClifor->QFilhos, DBGridFilhos)) return;
    // A set ModoFilho means a child is open in its editor, so all three list buttons go off until
    // it is saved or cancelled.
    habilitaLista(registroEditavel(), !ModoFilho.isNull(), comLinhas(*data::DMClifor->QFilhos), btnIncFilho, btnAltFilho,
                  btnExcFilho);
}

void PaginasSecundarias::habilitaGrupos()
{
    data::TDMClifor& dm = *data::DMClifor;
    if (!listaLida(*dm.QClprvend, DBGridGrupos)) return;
    habilitaLista(registroEditavel(), datasetEditando(*dm.Tclprvend), comLinhas(*dm.QClprvend), btnIncluir, btnAlterar,
                  btnExcluir);
}

void PaginasSecundarias::habilitaPessoas()
{
    if (!listaLida(*f_.tbPess, f_.DBGridPessoas)) return;
    const bool editando = datasetEditando(*f_.tbPess);
    // Button3, Button4 and Button5 are Incluir, Alterar and Excluir.
    habilitaLista(registroEditavel(), editando, comLinhas(*f_.tbPess), Button3, Button4, Button5);
    // Outside an edit the boxes show the contact the list stands on, none on an empty list.
    if (!editando) pessoa_.load();
}

void PaginasSecundarias::TabSheet8Show()
{
    data::TDMClifor& dm = *data::DMClifor;
    // Back on the page while a child is being typed: its pages stay as they are.
    if (!ModoFilho.isNull() || datasetEditando(*dm.TFilhos)) return;
    // QFilhos feeds the grid, and TFilhos is the table through which rows are inserted, edited and
    // deleted.
    dm.QFilhos->open();
    dm.TFilhos->open();
    mostraAbasFilho(false);
}

void PaginasSecundarias::TabSheet8Exit()
{
    data::TDMClifor& dm = *data::DMClifor;
    if (datasetEditando(*dm.TFilhos)) return;  // a child being typed keeps its tables
    // Closing on exit means both are opened again, and so reread, each time the civil page is
    // shown.
    dm.TFilhos->close();
    dm.QFilhos->close();
}

void PaginasSecundarias::TabFilhosShow()
{
    db::Query& q = *data::DMClifor->QFilhos;
    // A closed query (the page has not been shown since it was left) stays closed. Otherwise it is
    // reread and the grid is put on its last row.
    if (!q.active()) return;
    q.reopen();
    q.last();
}

// Incluir on the children list needs a customer row. The new TFilhos row takes the current branch
// and the customer's code. ModoFilho 'I' is set before the insert, so the detail-edit test already
// sees an edit in progress.
void PaginasSecundarias::btnIncFilhoClick()
{
    data::TDMClifor& dm = *data::DMClifor;
    db::Table& cli = *dm.TClifor;
    if (!cli.active() || cli.isEmpty()) return;
    const QVariant filial = contexto().FilialAtual;
    const QVariant cliente = cli.value(QStringLiteral("Cod_Clifor"));
    db::Table& t = *dm.TFilhos;
    // A child a workstation that died left unsaved gives its number back first.
    RemoveFilhosAbandonados(t.database(), filial.toInt());
    ModoFilho = u'I';
    t.insert();
    t.setValue(QStringLiteral("Filial"), filial);
    t.setValue(QStringLiteral("Cod_Clifor"), cliente);
    int numero = 0;
    // If numbering or posting throws, the insert is cancelled and ModoFilho cleared before
    // rethrowing, so the page is not left in an editor without a row.
    try {
        // Numbered, marked provisional and held in edit in one unit, until its "Gravar" or
        // "Cancelar".
        numero = core::postWithNextSequence(t, QStringLiteral("Numero"), QStringLiteral("Filial = ? AND Cod_Clifor = ?"),
                                            {filial, cliente}, &filhosEmInclusao());
    } catch (...) {
        t.cancel();
        ModoFilho = QChar();
        throw;
    }
    // Kept so that Cancelar can delete exactly this row by its key, wherever TFilhos stands by
    // then.
    filhoIncluido_ = {filial, cliente, numero};
    // Another workstation may have added a child meanwhile: the list goes to this one.
    db::Query& lista = *dm.QFilhos;
    lista.reopen();
    // Walks back from the last row until Numero matches; if no row matches, the loop stops at bof.
    for (lista.last(); !lista.bof() && lista.value(QStringLiteral("Numero")).toInt() != numero; lista.prior()) {}
    filho_.load();
    mostraAbasFilho(true);
}

void PaginasSecundarias::btnAltFilhoClick()
{
    // Alterar opens the TFilhos row the table stands on in the editor. An empty or closed table
    // does nothing.
    db::Table& t = *data::DMClifor->TFilhos;
    if (!t.active() || t.isEmpty()) return;
    ModoFilho = u'A';
    if (!core::EditaRegistro(t)) return;
    filho_.load();
    mostraAbasFilho(true);
}

void PaginasSecundarias::btnGravarClick()
{
    db::Table& t = *data::DMClifor->TFilhos;
    // Only a row in insert or edit can be saved. In consult mode AplicaEstado also disables
    // btnGravar.
    if (!datasetEditando(t)) return;
    filho_.store();
    {
        const db::Table::RecordSave gravar(t);  // a child being included is one from now on
        t.post();
    }
    // After a save, Cancelar has no provisional row left to remove.
    filhoIncluido_.clear();
    ModoFilho = QChar();
    mostraAbasFilho(false);
}

void PaginasSecundarias::btnCancelarClick()
{
    db::Table& t = *data::DMClifor->TFilhos;
    // Any open edit is cancelled first. For an Incluir, the row was already posted by
    // postWithNextSequence, so cancelling the edit does not remove it; the delete by key below
    // does.
    if (datasetEditando(t)) t.cancel();
    // The row "Incluir" posted goes again, by its key: the list may stand on another customer by now.
    if (ModoFilho == u'I' && !filhoIncluido_.isEmpty())
        core::ExcluiLinhaPorChave(t, filhosEmInclusao(), filhoIncluido_);
    filhoIncluido_.clear();
    ModoFilho = QChar();
    mostraAbasFilho(false);
}

void PaginasSecundarias::btnExcFilhoClick()
{
    data::TDMClifor& dm = *data::DMClifor;
    db::Table& t = *dm.TFilhos;
    if (!t.active() || t.isEmpty()) return;
    // The delete needs confirmation. Afterwards the list query is reread so that the grid drops
    // the row.
    if (!ui::confirm(QStringLiteral("Confirma exclusao do registro"))) return;
    t.deleteRecord();
    dm.QFilhos->reopen();
}

void PaginasSecundarias::DataSacramentoEnter(QLineEdit* data)
{
    // Runs only for an empty date box while a child is in insert or edit. A date already typed
    // leaves the place and church boxes alone.
    if (!ui::typedText(data).trimmed().isEmpty() || !datasetEditando(*data::DMClifor->TFilhos)) return;
    // "DbeBtData" beside "DbeBtLocal" and "DbeBtIgreja", and so on.
    const QString prefixo = data->objectName().chopped(4);
    QWidget* aba = data->parentWidget();
    auto* local = aba->findChild<QLineEdit*>(prefixo + QStringLiteral("Local"));
    auto* igreja = aba->findChild<QLineEdit*>(prefixo + QStringLiteral("Igreja"));
    if (local) preencheComConfiguracao(local, kChaveLocalSacramento);
    if (igreja) preencheComConfiguracao(igreja, kChaveIgrejaSacramento);
}

// ---- Product groups ----

void PaginasSecundarias::criaGrupos()
{
    // Builds the product-group page: a grid on QClprvend, an editor panel bound to Tclprvend
    // (group combo, seller code box and seller combo), and five buttons.
    data::TDMClifor& dm = *data::DMClifor;
    QWidget* pagina = f_.TabSheet14;
    DBGridGrupos = new QTableView;
    DBGridGrupos->setObjectName(QStringLiteral("DBGridGrupos"));
    ui::bindTableView(DBGridGrupos, new ui::DatasetModel(dm.QClprvend,
                                                         {{QStringLiteral("Nivel2"), 60, QStringLiteral("Grupo")},
                                                          {QStringLiteral("Descric2"), 220, QStringLiteral("Descrição")},
                                                          {QStringLiteral("Cod_Vende"), 70, QStringLiteral("Vendedor")},
                                                          {QStringLiteral("Nome_Vende"), 220, QStringLiteral("Nome")}},
                                                         this));
    PanelGrupo = new QWidget;
    PanelGrupo->setObjectName(QStringLiteral("PanelGrupo"));
    DBLookupNivel2 = new QComboBox;
    DBLookupNivel2->setObjectName(QStringLiteral("DBLookupNivel2"));
    DBLookupVende = new QComboBox;
    DBLookupVende->setObjectName(QStringLiteral("DBLookupVende"));
    // grupo_ ties both combos to Tclprvend's Nivel2 and Cod_Vende. load() shows the row in them
    // and store() writes them back.
    grupo_.bind(DBLookupNivel2, dm.Tclprvend, QStringLiteral("Nivel2"));
    grupo_.bind(DBLookupVende, dm.Tclprvend, QStringLiteral("Cod_Vende"));
    Edit2 = new QLineEdit;
    Edit2->setObjectName(QStringLiteral("Edit2"));
    Edit2->setMaximumWidth(80);
    // textEdited fires only on typing, so setText from the seller combo or from Alterar does not
    // run Edit2Change.
    connect(Edit2, &QLineEdit::textEdited, this, [this] { foundation::RegisterForm::runGuarded([this] { Edit2Change(); }); });
    // A seller chosen in the list shows its code in the box, which the save reads.
    connect(DBLookupVende, &QComboBox::activated, this, [this](int i) {
        // itemData holds the seller code that carregaGrupos stored with each item.
        if (i >= 0) Edit2->setText(DBLookupVende->itemData(i).toString());
    });
    auto* painel = new QHBoxLayout(PanelGrupo);
    painel->addWidget(ui::fieldLabel(PanelGrupo, {}, QStringLiteral("Grupo"), DBLookupNivel2));
    painel->addWidget(DBLookupNivel2, 1);
    painel->addWidget(ui::fieldLabel(PanelGrupo, {}, QStringLiteral("Vendedor"), Edit2));
    ui::showsField(Edit2, dm.Tclprvend, QStringLiteral("Cod_Vende"));  // where the seller's code is typed
    painel->addWidget(Edit2);
    painel->addWidget(DBLookupVende, 1);
    btnIncluir = botao(pagina, "btnIncluir", "Incluir", &PaginasSecundarias::btnIncluirClick);
    btnAlterar = botao(pagina, "btnAlterar", "Alterar", &PaginasSecundarias::btnAlterarClick);
    btnExcluir = botao(pagina, "btnExcluir", "Excluir", &PaginasSecundarias::btnExcluirClick);
    btnGravarGrupo = botao(pagina, "btnGravarGrupo", "Gravar", &PaginasSecundarias::btnGravarGrupoClick);
    btnCancelarGrupo = botao(pagina, "btnCancelarGrupo", "Cancelar", &PaginasSecundarias::btnCancelarGrupoClick);
    auto* layout = new QVBoxLayout(pagina);
    layout->addWidget(DBGridGrupos, 1);
    layout->addWidget(PanelGrupo);
    layout->addLayout(ui::buttonRow({btnIncluir, btnAlterar, btnExcluir, btnGravarGrupo, btnCancelarGrupo}));
    // Starts with the panel hidden, the grid enabled and Gravar and Cancelar off.
    alternaGrupo(false);
}

void PaginasSecundarias::carregaGrupos()
{
    // Refills both combos each time an editor opens, opening the queries if needed. Each item
    // shows the description and carries the code as its data.
    data::TDMClifor& dm = *data::DMClifor;
    const auto enche = [](QComboBox* combo, db::Query& q, const char* codigo, const char* nome) {
        // With signals blocked, clearing and refilling the combo fires no change signals for the
        // items added.
        const QSignalBlocker bloqueio(combo);
        combo->clear();
        if (!q.active()) q.open();
        for (q.first(); !q.eof(); q.next())
            combo->addItem(q.value(QLatin1String(nome)).toString(), q.value(QLatin1String(codigo)));
    };
    enche(DBLookupNivel2, *dm.QNivel2, "Nivel2", "Descric2");
    enche(DBLookupVende, *dm.QVende, "Cod_Vende", "Nome_Vende");
}

void PaginasSecundarias::alternaGrupo(bool editando)
{
    // Editing disables the grid, enables Gravar and Cancelar and shows the panel. habilitaGrupos
    // then turns the list buttons off because Tclprvend is in edit.
    DBGridGrupos->setEnabled(!editando);
    for (QWidget* w : QList<QWidget*>{btnGravarGrupo, btnCancelarGrupo}) w->setEnabled(editando);
    PanelGrupo->setVisible(editando);
    habilitaGrupos();
}

void PaginasSecundarias::btnIncluirClick()
{
    data::TDMClifor& dm = *data::DMClifor;
    // Incluir needs a customer row. The new Tclprvend row takes the current branch and the
    // customer's code, and the seller box starts empty.
    if (!dm.TClifor->active() || dm.TClifor->isEmpty()) return;
    carregaGrupos();
    db::Table& t = *dm.Tclprvend;
    if (!t.active()) t.open();
    t.insert();
    t.setValue(QStringLiteral("Filial"), contexto().FilialAtual);
    t.setValue(QStringLiteral("Cod_Clifor"), dm.TClifor->value(QStringLiteral("Cod_Clifor")));
    grupo_.load();
    Edit2->clear();
    alternaGrupo(true);
}

void PaginasSecundarias::Edit2Change()
{
    // Typing a whole number sets Cod_Vende and moves the seller combo to it; other text is
    // ignored. Example: "12" sets Cod_Vende to 12 and selects the item whose data is 12, or clears
    // the combo (findData gives -1) if none has it.
    db::Table& t = *data::DMClifor->Tclprvend;
    const QString texto = Edit2->text().trimmed();
    if (texto.isEmpty() || !datasetEditando(t)) return;
    bool numero = false;
    const int codigo = texto.toInt(&numero);
    if (!numero) return;
    t.setValue(QStringLiteral("Cod_Vende"), codigo);
    DBLookupVende->setCurrentIndex(DBLookupVende->findData(codigo));
}

bool PaginasSecundarias::localizaGrupo()
{
    // The grid's row by its whole key: one group may have several sellers.
    data::TDMClifor& dm = *data::DMClifor;
    db::Query& lista = *dm.QClprvend;
    db::Table& t = *dm.Tclprvend;
    if (!t.active()) t.open();
    // Returns false when no Tclprvend row has the grid row's key. Filial is taken from the current
    // branch, and the other three key fields from the grid row.
    return t.locate({QStringLiteral("Filial"), QStringLiteral("Cod_Clifor"), QStringLiteral("Nivel2"), QStringLiteral("Cod_Vende")},
                    {contexto().FilialAtual, lista.value(QStringLiteral("Cod_Clifor")), lista.value(QStringLiteral("Nivel2")),
                     lista.value(QStringLiteral("Cod_Vende"))});
}

void PaginasSecundarias::btnAlterarClick()
{
    data::TDMClifor& dm = *data::DMClifor;
    db::Query& lista = *dm.QClprvend;
    if (!lista.active() || lista.isEmpty()) return;
    db::Table& t = *dm.Tclprvend;
    // When the row is missing, the list is reread so the grid stops showing it.
    if (!localizaGrupo()) {
        ui::message(QStringLiteral("Registro não cadastrado"));
        lista.reopen();
        return;
    }
    // The combos are refilled before the edit so grupo_.load() can select the row's group and
    // seller.
    carregaGrupos();
    if (!core::EditaRegistro(t)) return;
    grupo_.load();
    Edit2->setText(t.value(QStringLiteral("Cod_Vende")).toString());
    alternaGrupo(true);
}

void PaginasSecundarias::btnExcluirClick()
{
    data::TDMClifor& dm = *data::DMClifor;
    db::Query& lista = *dm.QClprvend;
    if (!lista.active() || lista.isEmpty()) return;
    db::Table& t = *dm.Tclprvend;
    if (!localizaGrupo())
        ui::message(QStringLiteral("Registro não cadastrado"));
    else if (ui::confirm(QStringLiteral("Confirma eliminação deste registro ?")))
        t.deleteRecord();
    // The list is reread whatever the outcome: deleted, missing or kept.
    lista.reopen();
}

void PaginasSecundarias::btnGravarGrupoClick()
{
    data::TDMClifor& dm = *data::DMClifor;
    db::Table& t = *dm.Tclprvend;
    if (!datasetEditando(t)) return;
    // An empty seller box leaves the seller the lookup chose.
    const QString vendedor = Edit2->text();
    // store() writes the combos' seller first. A non-empty box then overrides it through
    // Edit2Change. Example: combo on seller 5 and box "7" give Cod_Vende 7.
    grupo_.store();
    if (!vendedor.trimmed().isEmpty()) Edit2Change();
    // If GravaRegistroChave fails, the editor stays open with the row still in edit, so it can be
    // corrected.
    if (!core::GravaRegistroChave(t)) return;
    dm.QClprvend->reopen();
    alternaGrupo(false);
}

void PaginasSecundarias::btnCancelarGrupoClick()
{
    db::Table& t = *data::DMClifor->Tclprvend;
    // Cancelling puts back the grid and list buttons; the reread list is left as it was.
    if (datasetEditando(t)) t.cancel();
    alternaGrupo(false);
}

// ---- Contact persons ----

void PaginasSecundarias::criaPessoas()
{
    // Builds the contact page: the form's DBGridPessoas on tbPess, an always-visible panel of six
    // boxes in three columns, and five buttons. alternaPessoas decides which boxes take input.
    db::Table* t = f_.tbPess;
    QWidget* pagina = f_.TabSheet16;
    PanelPessoas = new QWidget;
    PanelPessoas->setObjectName(QStringLiteral("PanelPessoas"));
    foundation::FieldGrid g(PanelPessoas, pessoa_, 3);
    DbeNomePessoa = g.field(QStringLiteral("Nome"), QStringLiteral("DbeNomePessoa"), t, QStringLiteral("Nome"), 40);
    DbeCargo = g.field(QStringLiteral("Cargo"), QStringLiteral("DbeCargo"), t, QStringLiteral("Cargo"), 20);
    DbeTelefone = g.field(QStringLiteral("Telefone"), QStringLiteral("DbeTelefone"), t, QStringLiteral("Telefone"), 15);
    DbeCelular = g.field(QStringLiteral("Celular"), QStringLiteral("DbeCelular"), t, QStringLiteral("Celular"), 15);
    DbeEmailPessoa = g.field(QStringLiteral("E-mail"), QStringLiteral("DbeEmailPessoa"), t, QStringLiteral("Email"), 50);
    DbeAniversario = g.field(QStringLiteral("Aniversário (ddmm)"), QStringLiteral("DbeAniversario"), t,
                             QStringLiteral("Aniversario"), 4);
    (new QVBoxLayout(PanelPessoas))->addLayout(g.layout());
    PanelPessoas->layout()->setContentsMargins(0, 0, 0, 0);
    Button3 = botao(pagina, "Button3", "Incluir", &PaginasSecundarias::Button3Click);
    Button4 = botao(pagina, "Button4", "Alterar", &PaginasSecundarias::Button4Click);
    Button5 = botao(pagina, "Button5", "Excluir", &PaginasSecundarias::Button5Click);
    Button7 = botao(pagina, "Button7", "Gravar", &PaginasSecundarias::Button7Click);
    Button8 = botao(pagina, "Button8", "Cancelar", &PaginasSecundarias::Button8Click);
    auto* layout = new QVBoxLayout(pagina);
    layout->addWidget(f_.DBGridPessoas, 1);
    layout->addWidget(PanelPessoas);
    layout->addLayout(ui::buttonRow({Button3, Button4, Button5, Button7, Button8}));
    alternaPessoas(false);
}

void PaginasSecundarias::alternaPessoas(bool editando)
{
    // Outside an edit the e-mail box is read-only rather than disabled, while the other five boxes
    // are disabled. Focus goes to the name box when editing and back to the grid otherwise.
    for (QLineEdit* e : {DbeNomePessoa, DbeCargo, DbeTelefone, DbeCelular, DbeAniversario}) e->setEnabled(editando);
    DbeEmailPessoa->setReadOnly(!editando);
    for (QWidget* w : QList<QWidget*>{Button7, Button8}) w->setEnabled(editando);
    f_.DBGridPessoas->setEnabled(!editando);
    habilitaPessoas();
    if (editando)
        DbeNomePessoa->setFocus();
    else
        f_.DBGridPessoas->setFocus();
}

void PaginasSecundarias::Button3Click()
{
    // Incluir needs a customer row. Filial and Cod_CliFor are copied from that row (for groups,
    // Filial comes from the current branch). Sequencia is assigned only when Gravar posts.
    db::Table& cli = *data::DMClifor->TClifor;
    if (!cli.active() || cli.isEmpty()) return;
    db::Table& t = *f_.tbPess;
    if (!t.active()) t.open();
    t.insert();
    t.setValue(QStringLiteral("Filial"), cli.value(QStringLiteral("Filial")));
    t.setValue(QStringLiteral("Cod_CliFor"), cli.value(QStringLiteral("Cod_Clifor")));
    pessoa_.load();
    alternaPessoas(true);
}

void PaginasSecundarias::Button4Click()
{
    db::Table& t = *f_.tbPess;
    // Alterar edits the contact the grid stands on; an empty or closed table does nothing.
    if (!t.active() || t.isEmpty()) return;
    if (!core::EditaRegistro(t)) return;
    pessoa_.load();
    alternaPessoas(true);
}

void PaginasSecundarias::Button5Click()
{
    db::Table& t = *f_.tbPess;
    if (!t.active() || t.isEmpty()) return;
    // Any answer other than No goes on to delete.
    if (ui::message(QStringLiteral("Confirma exclusão do registro"), ui::MsgKind::Confirmation, ui::Yes | ui::No) ==
        ui::No)
        return;
    t.deleteRecord();
}

void PaginasSecundarias::Button7Click()
{
    db::Table& t = *f_.tbPess;
    if (!datasetEditando(t)) return;
    pessoa_.store();
    // A new contact gets the next Sequencia for its branch and customer as it is posted; an edited
    // one keeps its number.
    if (t.state() == db::DatasetState::Insert)
        core::postWithNextSequence(t, QStringLiteral("Sequencia"), QStringLiteral("Filial = ? AND Cod_CliFor = ?"),
                                   {t.value(QStringLiteral("Filial")), t.value(QStringLiteral("Cod_CliFor"))});
    else
        t.post();
    alternaPessoas(false);
}

void PaginasSecundarias::Button8Click()
{
    db::Table& t = *f_.tbPess;
    if (datasetEditando(t)) t.cancel();
    // Reloading after the cancel puts the boxes back on the row the grid stands on.
    pessoa_.load();
    alternaPessoas(false);
}

// ---- Payment term and quick search ----

void PaginasSecundarias::DBLookupCPagClick()
{
    // After a pick the list width goes back to 80, after DBLookupCPagDropDown widened it to 280.
    // STPrazo shows the chosen term's text, and is blank when nothing is chosen.
    f_.DBLookupCPag->view()->setMinimumWidth(80);
    STPrazo->setText(f_.DBLookupCPag->currentIndex() < 0 ? QString()
                                                        : PrazoDoVencimento(f_.DBLookupCPag->currentData()));
}

void PaginasSecundarias::DBLookupCPagDropDown()
{
    // Widened on each mouse press so the term descriptions fit while the list is open.
    f_.DBLookupCPag->view()->setMinimumWidth(280);
}

void PaginasSecundarias::DBLookupCPagEnter()
{
    // The combo is enabled on each entry. Only on installation number 86 in alter mode is it
    // checked further.
    QComboBox* prazo = f_.DBLookupCPag;
    prazo->setEnabled(true);
    if (f_.ModoDocumento != foundation::kAlterMode || contexto().NumeroClienteInstalacao != 86) return;
    if (prazo->currentIndex() < 0) return;
    db::Query q(db::aliases::kBrixel,
                QStringLiteral("SELECT Vct_Venc1, Vct_Perc1 FROM Vencto WHERE Filial = ? AND Vct_Codigo = ?"));
    q.addBindValue(contexto().FilialAtual);
    q.addBindValue(prazo->currentData());
    q.open();
    // A term whose first due value is 0 with 100% counts as cash. Leaving it then needs the
    // kSenhaPrazoVista password; without it the combo is disabled. An unknown term counts as not
    // cash.
    const bool aVista = !q.isEmpty() && q.field(0).asInteger() == 0 && q.field(1).value().toDouble() == 100.0;
    if (aVista && !foundation::AutorizaSenha(direitos::kSenhaPrazoVista)) prazo->setEnabled(false);
}

void PaginasSecundarias::EdCliforEnter()
{
    // The code box is cleared on entry except on installation number 7.
    if (contexto().NumeroClienteInstalacao != 7) f_.EdClifor->clear();
    const int ordem = f_.ComboBox1->currentIndex();
    // Only the phone, city, district and address search orders open the quick search. After it,
    // the order goes back to code, and a chosen code greater than 0 is put in the box.
    if (ordem != kOrdemFone && ordem != kOrdemCidade && ordem != kOrdemBairro && ordem != kOrdemEndereco) return;
    foundation::PesquisaRapidaCliFor();
    f_.ComboBox1->setCurrentIndex(kOrdemCodigo);
    if (foundation::CodCliforPesquisaRapida > 0) f_.EdClifor->setText(QString::number(foundation::CodCliforPesquisaRapida));
}

// ---- Credit limit ----

std::optional<Currency> PaginasSecundarias::limiteDaCaixa() const
{
    // An empty box reads as 0. Text that cannot be parsed gives no value, which the callers take
    // as "leave the limit alone".
    const QString texto = f_.DbeValorCredito->text().trimmed();
    if (texto.isEmpty()) return Currency(0);
    return Currency::tryParse(texto);
}

void PaginasSecundarias::escreveLimite(const Currency& limite)
{
    // Written with two decimals.
    f_.DbeValorCredito->setText(foundation::textoNumero(limite.toDouble(), 2));
}

bool PaginasSecundarias::autorizaLimite(const Currency& limite)
{
    // Fills the context's access fields with table CLIFOR and the customer code before asking for
    // the credit-limit password. Installations 78, 212, 260 and 330 skip the password. A granted
    // limit becomes limiteConcedido_, the value the save compares against.
    core::Contexto& c = contexto();
    c.OperacaoAcesso.clear();
    c.TabelaAcesso = QStringLiteral("CLIFOR");
    c.RegistroAcesso = QStringLiteral("Cliente: ") + data::DMClifor->TClifor->value(QStringLiteral("Cod_Clifor")).toString();
    const bool isento = c.NumeroClienteInstalacao == 78 || c.NumeroClienteInstalacao == 212 ||
                        c.NumeroClienteInstalacao == 260 || c.NumeroClienteInstalacao == 330;
    if (!isento && !foundation::AutorizaSenha(direitos::kSenhaLimiteCredito)) return false;
    limiteConcedido_ = limite;
    return true;
}

void PaginasSecundarias::DbeValorCreditoEnter()
{
    const core::Contexto& c = contexto();
    const QString& modo = f_.ModoDocumento;
    // On installation number 51 while including, a customer code inside TLimitCod's Cod_IniDiv to
    // Cod_FimDiv range gets the cash-customer warning and nothing else. Example: range 1000 to
    // 1999 and code 1500 give the message.
    if (c.NumeroClienteInstalacao == 51 && modo == foundation::kIncludeMode) {
        db::Table& faixas = *data::DMClifor->TLimitCod;
        const int codigo = data::DMClifor->TClifor->value(QStringLiteral("Cod_Clifor")).toInt();
        if (faixas.active() && !faixas.isEmpty() && codigo >= faixas.value(QStringLiteral("Cod_IniDiv")).toInt() &&
            codigo <= faixas.value(QStringLiteral("Cod_FimDiv")).toInt()) {
            ui::message(QStringLiteral("ESTE CADASTRO É DE CLIENTE À VISTA."));
            return;
        }
    }
    if (modo != foundation::kAlterMode) return;
    // In alter mode, a readable value on entry becomes LimiteEntrada; an unreadable one keeps the
    // previous value.
    if (const std::optional<Currency> limite = limiteDaCaixa()) LimiteEntrada = *limite;
}

bool PaginasSecundarias::DbeValorCreditoExit(bool paraCancelar)
{
    // A text that is no value is reported by the box's own check, once, and kept for the user
    // to correct; an empty box is no limit.
    std::optional<Currency> lido = limiteDaCaixa();
    if (!lido) return true;
    Currency limite = *lido;
    // A limit above kLimiteCreditoMaximo is cut to the maximum and written back into the box
    // before any other check.
    if (limite > kLimiteCreditoMaximo) {
        limite = kLimiteCreditoMaximo;
        escreveLimite(limite);
    }
    // A password is asked only in alter mode, when the move is not to Cancelar, and when the value
    // differs from the one on entry. A refusal puts back the entry value and returns false.
    if (f_.ModoDocumento != foundation::kAlterMode || paraCancelar || limite == LimiteEntrada) return true;
    if (autorizaLimite(limite)) return true;
    escreveLimite(LimiteEntrada);
    return false;
}

void PaginasSecundarias::LimiteCreditoNaGravacao(const QString& modo)
{
    db::Table& cli = *data::DMClifor->TClifor;
    const QString campo = QStringLiteral("LIMITCRED");
    // Applies the cap again at save time, and checks against limiteConcedido_ (the loaded or last
    // authorized value) rather than LimiteEntrada. Example: loaded 500 and 800 authorized on
    // leaving the box: a save of 800 asks nothing.
    Currency limite = Currency::fromDouble(cli.value(campo).toDouble());
    if (limite > kLimiteCreditoMaximo) {
        limite = kLimiteCreditoMaximo;
        cli.setValue(campo, limite.toDouble());
    }
    if (modo != foundation::kAlterMode || limite == limiteConcedido_) return;
    if (autorizaLimite(limite)) return;
    // On refusal, the granted value goes back into both the field and the box, and the save goes
    // on with it.
    cli.setValue(campo, limiteConcedido_.toDouble());
    escreveLimite(limiteConcedido_);
}

void PaginasSecundarias::AplicaEstado(const QString& modo)
{
    // Consulting shows the children without letting a child be saved; the list enables it again.
    btnGravar->setEnabled(modo != foundation::kConsultMode);
    // Every list's buttons are worked out again for the new mode.
    habilitaFilhos();
    habilitaGrupos();
    habilitaPessoas();
    // Alter mode starts both the granted limit and the entry limit at the stored LIMITCRED.
    if (modo == foundation::kAlterMode) {
        limiteConcedido_ = Currency::fromDouble(data::DMClifor->TClifor->value(QStringLiteral("LIMITCRED")).toDouble());
        LimiteEntrada = limiteConcedido_;
    }
}

// Turns focus and mouse events of the watched widgets into the Enter and DropDown handlers. It
// always returns the base class result, which lets each event go on.
bool PaginasSecundarias::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type tipo = event->type();
    if (watched == f_.EdClifor && tipo == QEvent::FocusIn) {
        // Coming back from another window (the quick search itself) is no entry.
        const Qt::FocusReason motivo = static_cast<QFocusEvent*>(event)->reason();
        if (motivo != Qt::ActiveWindowFocusReason && motivo != Qt::PopupFocusReason)
            foundation::RegisterForm::runGuarded([this] { EdCliforEnter(); });
    } else if (watched == f_.DBLookupCPag && tipo == QEvent::FocusIn) {
        foundation::RegisterForm::runGuarded([this] { DBLookupCPagEnter(); });
    } else if (watched == f_.DBLookupCPag && tipo == QEvent::MouseButtonPress) {
        foundation::RegisterForm::runGuarded([this] { DBLookupCPagDropDown(); });
    } else if (tipo == QEvent::FocusIn) {
        // Any other watched object that takes focus is compared with the three sacrament date
        // boxes.
        for (QLineEdit* data : {DbeBtData, DbePcData, DbeCrData})
            if (watched == data) foundation::RegisterForm::runGuarded([this, data] { DataSacramentoEnter(data); });
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace plexon::customers
