/*
 * Builds and drives the "Região Fiscal" page of the product register on the form's `TAliqBase`
 * table. The page holds a read-only grid of the product's regions, Incluir/Alterar/Excluir
 * buttons, three lines for the chosen stamp, and an edit panel whose fields and combos are bound
 * through `campos_`. Opening the page asks for a password unless the form is in consult mode or
 * already unlocked. Incluir posts a provisional row at once, OK writes the row together with a
 * system log line, and Cancelar removes a row that Incluir posted. The stamp lines follow
 * `TAliqBase`'s scrolling and changes, deferred while the page is hidden.
 */
#include "products/FiscalRegionPage.h"

#include "core/Contexto.h"
#include "core/DatasetHelpers.h"
#include "foundation/AutorizaSenha.h"
#include "foundation/FieldGrid.h"
#include "foundation/LogSistema.h"
#include "platform/db/Errors.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/ui/DatasetModel.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FormBlocks.h"
#include "products/CadProduto.h"
#include "products/ConsRegiaoFiscal.h"
#include "products/ProductRegisterContext.h"
#include "products/ProductReservation.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace plexon::products {

namespace {

const QString kCampoRegiao = QStringLiteral("REGIAOFISC");
const QString kCampoCarimbo = QStringLiteral("COD_CARIMB");

using ItensRegiao = QList<QPair<QString, QVariant>>;

// Items "value - text" (or "value text") whose data is the stored value.
ItensRegiao itensRegiao(std::initializer_list<std::pair<const char*, const char*>> valores, const QString& separador)
{
    // Example: {"40", "Isenta"} with " - " gives the text "40 - Isenta" with "40" as its data.
    ItensRegiao itens;
    for (const auto& [valor, texto] : valores)
        itens.append({QLatin1String(valor) + separador + QString::fromUtf8(texto), QLatin1String(valor)});
    return itens;
}

// A combo with its " X " button beside it.
QWidget* comboComLimpeza(QComboBox* combo, QPushButton* limpa)
{
    // Made without a parent; Qt reparents it when the layout it joins belongs to a widget.
    auto* linha = new QWidget;
    auto* layout = new QHBoxLayout(linha);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(combo, 1);
    layout->addWidget(limpa);
    return linha;
}

QPlainTextEdit* memoCarimbo(const QString& nome)
{
    auto* m = new QPlainTextEdit;
    m->setObjectName(nome);
    m->setReadOnly(true);
    // One line high with no scroll bar: each memo shows a single description line.
    m->setFixedHeight(26);
    m->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    return m;
}

}  // namespace

FiscalRegionPage::FiscalRegionPage(TFoCadProduto& form) : QObject(&form), form_(form)
{
    // The page is built first, because `mostraEdicao` uses the buttons and panel made there.
    criaPagina();
    mostraEdicao(false);
    // The panel is registered with the form as a detail edit: its focus field, a test that it is
    // editing (ModoRegiao set), its cancel action and its panel.
    form_.addDetailEdit({QStringLiteral("Região Fiscal"), DbeAliquota, [this] { return !ModoRegiao.isEmpty(); },
                         [this] { RegiaoBotaoCancelarClick(); }, {PnlEdicaoRegiao}});
    // Any scroll or change of the regions table refreshes the stamp lines, or marks them pending.
    connect(form_.TAliqBase, &db::Dataset::scrolled, this, [this] { carimboMudou(); });
    connect(form_.TAliqBase, &db::Dataset::dataChanged, this, [this] { carimboMudou(); });
    // Show events of the page reach `eventFilter`, which runs a deferred stamp read.
    form_.TsRegiaoFiscal->installEventFilter(this);
    connect(&form_, &foundation::RegisterForm::pageChanged, this, [this](int i) {
        // Acts only while the form is visible; the password check runs inside `runGuarded`.
        if (form_.PageControl1->widget(i) == form_.TsRegiaoFiscal && form_.isVisible())
            form_.runGuarded([this] { TsRegiaoFiscalShow(); });
    });
}

void FiscalRegionPage::criaPagina()
{
    QWidget* pagina = form_.TsRegiaoFiscal;
    db::Table* t = form_.TAliqBase;
    DBGridRegiao = new QTableView;
    DBGridRegiao->setObjectName(QStringLiteral("DBGridRegiao"));
    // Editing goes only through the panel. Each column gives field, width, caption and, for the
    // rates, two decimals.
    ui::bindTableView(DBGridRegiao, new ui::DatasetModel(t,
                                                         {{QStringLiteral("Cod_Reduz"), 70, QStringLiteral("Produto")},
                                                          {kCampoRegiao, 90, QStringLiteral("Região Fiscal")},
                                                          {QStringLiteral("ALIQUOTA"), 80, QStringLiteral("% Aliquota"), 2},
                                                          {QStringLiteral("BASEICMS"), 80, QStringLiteral("% Base Icms"), 2},
                                                          {QStringLiteral("ALIQCUPOM"), 90, QStringLiteral("% Aliq Cupom"), 2},
                                                          {QStringLiteral("PercSubst"), 70, QStringLiteral("% MVA"), 2}},
                                                         this));
    DBGridRegiao->setEditTriggers(QAbstractItemView::NoEditTriggers);
    RegiaoBotaoIncluir = form_.makeButton(pagina, QStringLiteral("RegiaoBotaoIncluir"), QStringLiteral("Incluir"),
                                          [this] { RegiaoBotaoIncluirClick(); });
    RegiaoBotaoAlterar = form_.makeButton(pagina, QStringLiteral("RegiaoBotaoAlterar"), QStringLiteral("Alterar"),
                                          [this] { RegiaoBotaoAlterarClick(); });
    RegiaoBotaoExcluir = form_.makeButton(pagina, QStringLiteral("RegiaoBotaoExcluir"), QStringLiteral("Excluir"),
                                          [this] { RegiaoBotaoExcluirClick(); });
    auto* botoes = new QHBoxLayout;
    for (QPushButton* b : {RegiaoBotaoIncluir, RegiaoBotaoAlterar, RegiaoBotaoExcluir}) botoes->addWidget(b);
    botoes->addStretch(1);
    MemoCarimbo1 = memoCarimbo(QStringLiteral("MemoCarimbo1"));
    MemoCarimbo2 = memoCarimbo(QStringLiteral("MemoCarimbo2"));
    MemoCarimbo3 = memoCarimbo(QStringLiteral("MemoCarimbo3"));

    PnlEdicaoRegiao = new QWidget(pagina);
    PnlEdicaoRegiao->setObjectName(QStringLiteral("PnlEdicaoRegiao"));
    foundation::FieldGrid g(PnlEdicaoRegiao, campos_, 4);
    DbeAliquota = g.field(QStringLiteral("% Aliquota"), QStringLiteral("DbeAliquota"), t, QStringLiteral("ALIQUOTA"));
    g.field(QStringLiteral("% Base Icms"), QStringLiteral("DbeBaseIcms"), t, QStringLiteral("BASEICMS"));
    g.field(QStringLiteral("% Aliq. Cupom"), QStringLiteral("DbeAliqCupom"), t, QStringLiteral("ALIQCUPOM"));
    g.field(QStringLiteral("% MVA"), QStringLiteral("DbePercSubst"), t, QStringLiteral("PercSubst"));
    g.newRow();
    DbcCstICMS = new QComboBox;
    DbcCstICMS->setObjectName(QStringLiteral("DbcCstICMS"));
    // Each CST item shows its code and text, with the code as data for the bound `CstICMS` field.
    for (const auto& [texto, valor] :
         itensRegiao({{"00", "Trib Integral"},
                      {"10", "Trib c/ cob. ICMS p/ ST"},
                      {"20", "Com redução de base de cálculo"},
                      {"30", "Isenta ou não tributada e c/ cob. ICMS ST"},
                      {"40", "Isenta"},
                      {"41", "Não tributada"},
                      {"50", "Suspensão"},
                      {"51", "Diferimento"},
                      {"60", "ICMS cob. anteriormente p/ ST"},
                      {"70", "C/ red. base de cálc. e cob. ICMS ST"},
                      {"90", "Outras"}},
                     QStringLiteral(" ")))
        DbcCstICMS->addItem(texto, valor);
    campos_.bind(DbcCstICMS, t, QStringLiteral("CstICMS"));
    BtnLimpaCst = form_.makeButton(PnlEdicaoRegiao, QStringLiteral("BtnLimpaCst"), QStringLiteral(" X "),
                                   [this] { BtnLimpaCstClick(); });
    DbcCarimbo = new QComboBox;
    DbcCarimbo->setObjectName(QStringLiteral("DbcCarimbo"));
    // Bound while still empty; `carregaCarimbos` fills it before every edit.
    campos_.bind(DbcCarimbo, t, kCampoCarimbo);
    BtnLimpaCarimbo = form_.makeButton(PnlEdicaoRegiao, QStringLiteral("BtnLimpaCarimbo"), QStringLiteral(" X "),
                                       [this] { BtnLimpaCarimboClick(); });
    g.add(QStringLiteral("Carimbo"), comboComLimpeza(DbcCarimbo, BtnLimpaCarimbo), 2);
    g.choice(QStringLiteral("Mod. Base Calc Icms"), QStringLiteral("DbcModBc"), t, QStringLiteral("ModBc"),
             itensRegiao({{"0", "Margem Valor Agregado (%)"},
                          {"1", "Pauta (Valor)"},
                          {"2", "Preço Tabelado Max. (Valor)"},
                          {"3", "Valor da Operação"}},
                         QStringLiteral(" - ")));
    g.newRow();
    g.add(QStringLiteral("Associar Automaticamente CST Icms"), comboComLimpeza(DbcCstICMS, BtnLimpaCst), 2);
    g.choice(QStringLiteral("Mod. Base Calc Icms ST"), QStringLiteral("DbcModBcST"), t, QStringLiteral("ModBcST"),
             itensRegiao({{"0", "Preço Tabelado ou Máximo Sugerido"},
                          {"1", "Lista Negativa (Valor)"},
                          {"2", "Lista Positiva (Valor)"},
                          {"3", "Lista Neutra (Valor)"},
                          {"4", "Margem Valor Agregado (%)"},
                          {"5", "Pauta (Valor)"}},
                         QStringLiteral(" - ")));
    // A one-column grid for the long question, laid out in the footer beside OK and Cancelar.
    foundation::FieldGrid base(PnlEdicaoRegiao, campos_, 1);
    base.choice(QStringLiteral("Em caso de Base e Aliq. de Icms ZERADOS, a base de icms deve ser:"),
             QStringLiteral("DbcBase_IsentaOutras"), t, QStringLiteral("Base_IsentaOutras"),
             itensRegiao({{"I", "Isenta"}, {"O", "Outras"}}, QStringLiteral(" - ")));
    RegiaoBotaoOK = form_.makeButton(PnlEdicaoRegiao, QStringLiteral("RegiaoBotaoOK"), QStringLiteral("OK"),
                                     [this] { RegiaoBotaoOKClick(); });
    RegiaoBotaoCancelar = form_.makeButton(PnlEdicaoRegiao, QStringLiteral("RegiaoBotaoCancelar"),
                                           QStringLiteral("Cancelar"), [this] { RegiaoBotaoCancelarClick(); });
    auto* edicao = new QVBoxLayout(PnlEdicaoRegiao);
    edicao->setContentsMargins(0, 0, 0, 0);
    edicao->addLayout(g.layout());
    auto* rodape = new QHBoxLayout;
    rodape->addLayout(base.layout());
    rodape->addStretch(1);
    rodape->addWidget(RegiaoBotaoOK);
    rodape->addWidget(RegiaoBotaoCancelar);
    edicao->addLayout(rodape);
    // Combos of long texts keep the panel within the window; their lists show the texts whole.
    for (QComboBox* c : PnlEdicaoRegiao->findChildren<QComboBox*>()) {
        c->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        c->setMinimumContentsLength(16);
    }
    // Keeps the " X " buttons narrow beside their combos.
    for (QPushButton* b : {BtnLimpaCarimbo, BtnLimpaCst}) b->setMaximumWidth(32);

    auto* layout = new QVBoxLayout(pagina);
    layout->addWidget(DBGridRegiao, 1);
    layout->addLayout(botoes);
    auto* carimbos = new QVBoxLayout;
    carimbos->setSpacing(2);
    for (QPlainTextEdit* m : {MemoCarimbo1, MemoCarimbo2, MemoCarimbo3}) carimbos->addWidget(m);
    layout->addWidget(foundation::groupBox(QStringLiteral("Carimbo"), QStringLiteral("GbCarimbo"), carimbos));
    layout->addWidget(PnlEdicaoRegiao);
}

void FiscalRegionPage::carregaCarimbos()
{
    DbcCarimbo->clear();
    // Cleared first so repeated edits do not duplicate items. Each stamp code is added with its
    // first description line as text and the code as data.
    db::Query q(db::aliases::kBrixel, QStringLiteral("SELECT Car_Codigo, CAR_DESC1 FROM Carimbo ORDER BY Car_Codigo"));
    q.open();
    for (q.first(); !q.eof(); q.next()) DbcCarimbo->addItem(q.field(1).asString(), q.field(0).asInteger());
}

void FiscalRegionPage::carimboMudou()
{
    // Browsing the list, the regions of the product passed over are not read for a hidden page.
    if (form_.ModoDocumento.isEmpty() && !form_.TsRegiaoFiscal->isVisible()) {
        carimboPendente_ = true;
        return;
    }
    mostraCarimbo();
}

bool FiscalRegionPage::eventFilter(QObject* watched, QEvent* event)
{
    // The event is always passed on; the filter never consumes it.
    if (event->type() == QEvent::Show && carimboPendente_) form_.runGuarded([this] { mostraCarimbo(); });
    return QObject::eventFilter(watched, event);
}

void FiscalRegionPage::mostraCarimbo()
{
    // Cleared first, so every path that shows the stamp ends the deferral.
    carimboPendente_ = false;
    // Three empty lines. They stay empty when there is no row, the stamp code is null, or the code
    // is not in `Carimbo`.
    QStringList linhas(3);
    db::Table& t = *form_.TAliqBase;
    if (t.active() && !t.isEmpty() && !t.fieldByName(kCampoCarimbo).isNull()) {
        db::Query q(db::aliases::kBrixel,
                    QStringLiteral("SELECT CAR_DESC1, CAR_DESC2, CAR_DESC3 FROM Carimbo WHERE Car_Codigo = ?"));
        q.addBindValue(t.value(kCampoCarimbo));
        q.open();
        if (!q.isEmpty())
            for (int i = 0; i < 3; ++i) linhas[i] = q.field(i).asString();
    }
    MemoCarimbo1->setPlainText(linhas[0]);
    MemoCarimbo2->setPlainText(linhas[1]);
    MemoCarimbo3->setPlainText(linhas[2]);
}

void FiscalRegionPage::mostraEdicao(bool editando)
{
    PnlEdicaoRegiao->setVisible(editando);
    DBGridRegiao->setEnabled(!editando);
    // The buttons work only outside an edit and when `habilitaBotoes` allowed them.
    for (QPushButton* b : {RegiaoBotaoIncluir, RegiaoBotaoAlterar, RegiaoBotaoExcluir})
        b->setEnabled(!editando && habilitados_);
}

void FiscalRegionPage::habilitaBotoes(bool habilitados)
{
    habilitados_ = habilitados;
    // A stamp read deferred while browsing is done now.
    if (carimboPendente_) mostraCarimbo();  // the product now open in a mode
    // The panel stays open only while a region mode is set.
    mostraEdicao(!ModoRegiao.isEmpty());
}

void FiscalRegionPage::TsRegiaoFiscalShow()
{
    // Consult mode or an already unlocked page skips the password. Otherwise the buttons stay off
    // while it is asked, and stay off if it is refused.
    if (form_.ModoDocumento == foundation::kConsultMode || form_.RegiaoLiberada) return;
    habilitaBotoes(false);
    if (!foundation::AutorizaSenha(165)) return;
    // Unlocked until the register is shown again.
    form_.RegiaoLiberada = true;
    // Once unlocked, the buttons follow whether the register may write.
    habilitaBotoes(form_.PermiteGravar);
}

void FiscalRegionPage::RegiaoBotaoIncluirClick()
{
    TfoConsRegiaoFiscal escolha(&form_);
    // `Resultado` is empty when nothing was chosen, and the inclusion then stops quietly.
    ui::execModal(escolha);
    const QString regiao = escolha.Resultado;
    if (regiao.isEmpty()) return;
    // Only codes of exactly one character are taken.
    if (regiao.size() != 1) {
        ui::error(QStringLiteral("Codigo de Região Fiscal Invalida"));
        return;
    }
    db::Table& t = *form_.TAliqBase;
    const int filial = core::contexto().FilialAtual;
    const QVariant produto = form_.TEstProma->value(QStringLiteral("Cod_Reduz"));
    // One a workstation that died left unsaved is free again.
    RemoveDetalhesAbandonados(t.database(), filial, produto.toInt());
    t.append();
    t.setValue(QStringLiteral("Filial"), filial);
    t.setValue(QStringLiteral("Cod_Reduz"), produto);
    t.setValue(kCampoRegiao, regiao);
    // A new region defaults `Base_IsentaOutras` to "O", the "Outras" choice.
    t.setValue(QStringLiteral("Base_IsentaOutras"), QStringLiteral("O"));
    // Posted at once, so a region the product has already is refused before anything is typed;
    // provisional and held in edit until its "OK" or "Cancelar".
    try {
        t.postProvisional(regioesEmInclusao());
    } catch (const db::DbError& e) {
        // Cancelling drops the appended row. A key violation means the product already has this
        // region; any other error shows its message.
        t.cancel();
        if (e.isKeyViolation())
            ui::information(QStringLiteral("Regiao fiscal ja existe"));
        else
            ui::error(e.message());
        return;
    }
    // The stamps are loaded before `campos_.load`, so the bound combo can show the row's stamp.
    carregaCarimbos();
    campos_.load();
    ModoRegiao = foundation::kIncludeMode;
    // The key of the posted row is kept, so Cancelar can find it and delete it.
    incluida_ = {t.value(QStringLiteral("Filial")), t.value(QStringLiteral("Cod_Reduz")), regiao};
    mostraEdicao(true);
    DbeAliquota->setFocus();
}

void FiscalRegionPage::RegiaoBotaoAlterarClick()
{
    db::Table& t = *form_.TAliqBase;
    // Nothing to alter without an open table holding a row.
    if (!t.active() || t.isEmpty()) return;
    carregaCarimbos();
    t.edit();
    campos_.load();
    ModoRegiao = foundation::kAlterMode;
    mostraEdicao(true);
    DbeAliquota->setFocus();
}

QString FiscalRegionPage::descricaoLog() const
{
    db::Table& t = *form_.TAliqBase;
    // Every field goes in as its text; the log line is built from the row currently in the table.
    auto texto = [&t](const char* campo) { return t.fieldByName(QLatin1String(campo)).asString(); };
    return texto("Cod_Reduz") + QStringLiteral("|Região: ") + texto("REGIAOFISC") + QStringLiteral("|Aliq.: ") +
           texto("ALIQUOTA") + QStringLiteral("|Base: ") + texto("BASEICMS") + QStringLiteral("|Aliq. Cup.: ") +
           texto("ALIQCUPOM") + QStringLiteral("|Mva: ") + texto("PercSubst") + QStringLiteral("|Carimbo: ") +
           texto("COD_CARIMB") + QStringLiteral("|Cst: ") + texto("CstICMS");
}

void FiscalRegionPage::RegiaoBotaoOKClick()
{
    db::Table& t = *form_.TAliqBase;
    // OK acts only with a mode set and the row in edit, which includes a row Incluir posted
    // provisionally.
    if (ModoRegiao.isEmpty() || t.state() != db::DatasetState::Edit) return;
    // Refused: the region stays in edit (the password's window said why).
    if (!foundation::AutorizaSenha(58)) return;
    // The panel's values go into the row before it is posted.
    campos_.store(&t);
    const bool inclusao = ModoRegiao == foundation::kIncludeMode;
    const core::Contexto& c = core::contexto();
    // The region and its log line are written together; a failure leaves the region in edit.
    foundation::GravaComLogSistema(
        t.database(),
        [&t] {
            const db::Table::RecordSave ok(t);  // a region being included is one from now on
            t.post();
        },
        c.FilialAtual, kJanelaProduto, inclusao ? QStringLiteral("I") : QStringLiteral("E"), c.CodUsuario,
        (inclusao ? QStringLiteral("Inclusão região fiscal Produto: ")
                  : QStringLiteral("Edição de região fiscal Produto: ")) +
            descricaoLog());
    ModoRegiao.clear();
    // Cleared once saved, so a later Cancelar no longer deletes the region.
    incluida_.clear();
    mostraEdicao(false);
    DBGridRegiao->setFocus();
}

void FiscalRegionPage::RegiaoBotaoCancelarClick()
{
    db::Table& t = *form_.TAliqBase;
    // A pending edit or insert is cancelled before the included row is deleted by its key.
    if (t.active() && (t.state() == db::DatasetState::Edit || t.state() == db::DatasetState::Insert)) t.cancel();
    // A region that "Incluir" posted goes again: without its rates it would reach the invoices
    // as a rate of zero.
    if (!incluida_.isEmpty())
        core::ExcluiLinhaPorChave(t, regioesEmInclusao(), incluida_);
    incluida_.clear();
    ModoRegiao.clear();
    mostraEdicao(false);
}

void FiscalRegionPage::RegiaoBotaoExcluirClick()
{
    db::Table& t = *form_.TAliqBase;
    if (!t.active() || t.isEmpty()) return;
    if (!ui::confirm(QStringLiteral("Confirma eliminação desta regiao fiscal ?"))) return;
    // Taken before the delete, while the row being deleted is still current.
    const QString descricao = descricaoLog();
    const core::Contexto& c = core::contexto();
    foundation::GravaComLogSistema(t.database(), [&t] { t.deleteRecord(); }, c.FilialAtual, kJanelaProduto,
                                   QStringLiteral("X"), c.CodUsuario,
                                   QStringLiteral("Exclusão de região fiscal Produto: ") + descricao);
}

void FiscalRegionPage::BtnLimpaCarimboClick()
{
    if (!ui::confirm(QStringLiteral("Tem certeza que deseja deixar o carimbo desta região fiscal em branco ?"))) return;
    // Index -1 leaves the combo blank, and OK stores that blank into the row through the panel.
    DbcCarimbo->setCurrentIndex(-1);
}

void FiscalRegionPage::BtnLimpaCstClick()
{
    // Unlike the stamp, clearing the CST asks for no confirmation.
    DbcCstICMS->setCurrentIndex(-1);
}

}  // namespace plexon::products
