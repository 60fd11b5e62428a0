/*
 * Builds and runs the product register's observations page over the form's table tbObs. The page
 * has a grid of lines, a lower panel with the row buttons and a one-line box, and a hidden panel
 * for typing a multi-line text. mostraEdicao switches between the list state and the line state,
 * using the editando_ and habilitados_ flags to enable buttons, while the text panel's visibility
 * marks a third state. A single line goes through campos_: load on Incluir or Alterar, store on
 * Gravar. A typed text is split into lines and posted inside one write transaction, and new rows
 * take their Sequencia from postWithNextSequence, keyed by branch and product.
 */
#include "products/ObservationsPage.h"

#include "core/Contexto.h"
#include "core/SequenceNumbering.h"
#include "foundation/FormControls.h"
#include "platform/db/Errors.h"
#include "platform/db/Table.h"
#include "platform/db/WriteTransaction.h"
#include "platform/ui/DatasetModel.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FormBlocks.h"
#include "products/CadProduto.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace plexon::products {

namespace {

const QString kCampoObservacao = QStringLiteral("Observacao");
// Used both as the size of the line box and as the cut applied to each line of a typed text in
// BtnGravarTextoClick.
constexpr int kTamanhoObservacao = 70;

// True only while the table is open and holds an unposted row, in edit or insert; callers use it
// to decide whether a cancel is needed.
bool editandoLinha(const db::Dataset& t)
{
    return t.active() && (t.state() == db::DatasetState::Edit || t.state() == db::DatasetState::Insert);
}

}  // namespace

// The page is a child of the form and starts in the list state.
ObservationsPage::ObservationsPage(TFoCadProduto& form) : QObject(&form), form_(form)
{
    criaPagina();
    mostraEdicao(false);
    // A line or a text being written.
    form_.addDetailEdit({QStringLiteral("Observações"), DbeObservacao,
                         [this] { return editando_ || !PnlTexto->isHidden(); }, [this] { BtnVoltarClick(); },
                         {DbeObservacao, ObsBotaoGravar, ObsBotaoCancelar, PnlTexto}});
    // Runs the show handler only when the newly selected tab is TsObservacoes and the form itself
    // is visible.
    connect(&form_, &foundation::RegisterForm::pageChanged, this, [this](int i) {
        if (form_.PageControl1->widget(i) == form_.TsObservacoes && form_.isVisible())
            form_.runGuarded([this] { TsObservacoesShow(); });
    });
}

// Stacks three parts on the page in layout order: the grid and the text panel, which both stretch,
// then the button panel at the bottom.
void ObservationsPage::criaPagina()
{
    QWidget* pagina = form_.TsObservacoes;
    db::Table* t = form_.tbObs;
    DBGridObs = new QTableView;
    DBGridObs->setObjectName(QStringLiteral("DBGridObs"));
    // The grid shows tbObs through two columns, Sequencia at width 70 and Observacao at width 520.
    ui::bindTableView(DBGridObs, new ui::DatasetModel(t,
                                                      {{QStringLiteral("Sequencia"), 70, QStringLiteral("Sequência")},
                                                       {kCampoObservacao, 520, QStringLiteral("Observação")}},
                                                      this));
    // The grid is read-only; rows change only through the box and the buttons.
    DBGridObs->setEditTriggers(QAbstractItemView::NoEditTriggers);

    PnlBotoesObs = new QWidget(pagina);
    PnlBotoesObs->setObjectName(QStringLiteral("PnlBotoesObs"));
    // Makes a button on PnlBotoesObs that calls the given member handler. The text panel's three
    // buttons come from the same helper and are placed by PnlTexto's layout.
    auto botao = [this](const char* nome, const char* texto, void (ObservationsPage::*handler)()) {
        return form_.makeButton(PnlBotoesObs, QLatin1String(nome), QString::fromUtf8(texto),
                                [this, handler] { (this->*handler)(); });
    };
    ObsBotaoIncluir = botao("ObsBotaoIncluir", "Incluir", &ObservationsPage::ObsBotaoIncluirClick);
    ObsBotaoAlterar = botao("ObsBotaoAlterar", "Alterar", &ObservationsPage::ObsBotaoAlterarClick);
    ObsBotaoExcluir = botao("ObsBotaoExcluir", "Excluir", &ObservationsPage::ObsBotaoExcluirClick);
    ObsBotaoGravar = botao("ObsBotaoGravar", "Gravar", &ObservationsPage::ObsBotaoGravarClick);
    ObsBotaoCancelar = botao("ObsBotaoCancelar", "Cancelar", &ObservationsPage::ObsBotaoCancelarClick);
    ObsBotaoDigitarTexto = botao("ObsBotaoDigitarTexto", "Digitar Texto", &ObservationsPage::ObsBotaoDigitarTextoClick);
    DbeObservacao = foundation::edit(QStringLiteral("DbeObservacao"), kTamanhoObservacao);
    // campos_ carries the value between this box and the Observacao field of the current row.
    campos_.bind(DbeObservacao, t, kCampoObservacao);
    auto* botoes = new QHBoxLayout;
    for (QPushButton* b : {ObsBotaoIncluir, ObsBotaoAlterar, ObsBotaoExcluir, ObsBotaoGravar, ObsBotaoCancelar,
                           ObsBotaoDigitarTexto})
        botoes->addWidget(b);
    botoes->addStretch(1);
    auto* inferior = new QVBoxLayout(PnlBotoesObs);
    inferior->setContentsMargins(4, 4, 4, 4);
    inferior->addLayout(botoes);
    inferior->addWidget(DbeObservacao);
    inferior->addStretch(1);

    PnlTexto = new QWidget(pagina);
    PnlTexto->setObjectName(QStringLiteral("PnlTexto"));
    MemoTexto = foundation::memo(QStringLiteral("MemoTexto"));
    BtnGravarTexto = botao("BtnGravarTexto", "Gravar Texto", &ObservationsPage::BtnGravarTextoClick);
    BtnLimparTexto = botao("BtnLimparTexto", "Limpar Texto", &ObservationsPage::BtnLimparTextoClick);
    BtnVoltar = botao("BtnVoltar", "Voltar...", &ObservationsPage::BtnVoltarClick);
    auto* texto = new QVBoxLayout(PnlTexto);
    texto->setContentsMargins(0, 0, 0, 0);
    texto->addWidget(ui::fieldLabel(PnlTexto, QStringLiteral("LblTexto"),
                                    QStringLiteral("Informe o texto abaixo para inserir nas observações :"), MemoTexto));
    texto->addWidget(MemoTexto, 1);
    texto->addLayout(ui::buttonRow({BtnGravarTexto, BtnLimparTexto, BtnVoltar}));
    // The text panel stays hidden until Digitar Texto shows it.
    PnlTexto->hide();

    auto* layout = new QVBoxLayout(pagina);
    layout->addWidget(DBGridObs, 1);
    layout->addWidget(PnlTexto, 1);
    layout->addWidget(PnlBotoesObs);
}

// Alterar and Excluir do nothing on a closed or empty table.
bool ObservationsPage::temLinhas() const
{
    return form_.tbObs->active() && !form_.tbObs->isEmpty();
}

// In the line state, the product's edit panel and the grid are disabled, so no other row can be
// picked while one is unposted. The list buttons also need habilitados_. The box appears only
// while editing, and the panel grows from 45 to 74 to make room for it.
void ObservationsPage::mostraEdicao(bool editando)
{
    editando_ = editando;
    form_.PEdicaoProduto->setEnabled(!editando);
    DBGridObs->setEnabled(!editando);
    for (QPushButton* b : {ObsBotaoIncluir, ObsBotaoAlterar, ObsBotaoExcluir, ObsBotaoDigitarTexto})
        b->setEnabled(!editando && habilitados_);
    ObsBotaoGravar->setEnabled(editando);
    ObsBotaoCancelar->setEnabled(editando);
    DbeObservacao->setEnabled(editando);
    DbeObservacao->setVisible(editando);
    PnlBotoesObs->setFixedHeight(editando ? kPainelObsAberto : kPainelObsFechado);
}

// The flag is always stored but applied only while the text panel is hidden. Otherwise the text
// panel's own disabling stays, and the flag takes effect when BtnVoltarClick calls mostraEdicao.
void ObservationsPage::habilitaBotoes(bool habilitados)
{
    habilitados_ = habilitados;
    if (PnlTexto->isHidden()) mostraEdicao(editando_);
}

void ObservationsPage::TsObservacoesShow()
{
    // Back on the page while a line or a text is being written: it stays as typed.
    if (editando_ || !PnlTexto->isHidden()) return;
    // With no line open on this page, any unposted row still on the table is dropped before the
    // list state returns.
    if (editandoLinha(*form_.tbObs)) form_.tbObs->cancel();
    PnlTexto->hide();
    mostraEdicao(false);
    DBGridObs->setFocus();
}

void ObservationsPage::ObsBotaoIncluirClick()
{
    db::Table& t = *form_.tbObs;
    // The new row gets the current branch and the product's Cod_Reduz; Sequencia is left for
    // Gravar.
    t.append();
    t.setValue(QStringLiteral("Filial"), core::contexto().FilialAtual);
    t.setValue(QStringLiteral("Cod_Reduz"), form_.TEstProma->value(QStringLiteral("Cod_Reduz")));
    campos_.load();
    mostraEdicao(true);
    DbeObservacao->setFocus();
}

void ObservationsPage::ObsBotaoAlterarClick()
{
    if (!temLinhas()) return;
    form_.tbObs->edit();
    campos_.load();
    mostraEdicao(true);
    DbeObservacao->setFocus();
}

void ObservationsPage::ObsBotaoExcluirClick()
{
    if (!temLinhas()) return;
    // The row is deleted only after confirmation; focus returns to the grid either way.
    if (ui::confirm(QStringLiteral("Confirma exclusão do registro?"))) form_.tbObs->deleteRecord();
    DBGridObs->setFocus();
}

void ObservationsPage::ObsBotaoGravarClick()
{
    db::Table& t = *form_.tbObs;
    // Gravar with no open row does nothing.
    if (!editandoLinha(t)) return;
    campos_.store(&t);
    // An insert takes its Sequencia from postWithNextSequence, filtered by the row's own Filial
    // and Cod_Reduz, so numbering counts only this product's lines in this branch. An edit keeps
    // its number and is posted plainly.
    if (t.state() == db::DatasetState::Insert)
        core::postWithNextSequence(t, QStringLiteral("Sequencia"), QStringLiteral("Filial = ? AND Cod_Reduz = ?"),
                                   {t.value(QStringLiteral("Filial")), t.value(QStringLiteral("Cod_Reduz"))});
    else
        t.post();
    mostraEdicao(false);
    DBGridObs->setFocus();
}

void ObservationsPage::ObsBotaoCancelarClick()
{
    if (editandoLinha(*form_.tbObs)) form_.tbObs->cancel();
    mostraEdicao(false);
    DBGridObs->setFocus();
}

void ObservationsPage::ObsBotaoDigitarTextoClick()
{
    // Everything is disabled directly instead of through mostraEdicao, so editando_ stays false.
    // The visible panel alone marks this state for TsObservacoesShow, habilitaBotoes and the
    // detail-edit check.
    form_.PEdicaoProduto->setEnabled(false);
    for (QWidget* w : std::initializer_list<QWidget*>{DBGridObs, ObsBotaoIncluir, ObsBotaoAlterar, ObsBotaoExcluir,
                                                      ObsBotaoGravar, ObsBotaoCancelar, ObsBotaoDigitarTexto,
                                                      DbeObservacao})
        w->setEnabled(false);
    PnlTexto->show();
    MemoTexto->setFocus();
}

void ObservationsPage::BtnGravarTextoClick()
{
    QString texto = MemoTexto->toPlainText();
    // An empty text saves nothing. The chop turns "a\nb\n" into "a\nb", giving two lines instead
    // of a third, empty one.
    if (texto.isEmpty()) return;
    if (texto.endsWith(u'\n')) texto.chop(1);  // a text ending in a line break has no line after it
    db::Table& t = *form_.tbObs;
    // The key is read once, so every line of the text gets the same branch and product.
    const QVariant filial = core::contexto().FilialAtual;
    const QVariant codigo = form_.TEstProma->value(QStringLiteral("Cod_Reduz"));
    try {
        // One unit of work: every line of the text, or none.
        db::WriteTransaction unidade(t.database());
        // Each part becomes one row, including blank parts in the middle. A 100-character line
        // keeps only its first 70 characters.
        for (const QString& linha : texto.split(u'\n')) {
            t.append();
            t.setValue(QStringLiteral("Filial"), filial);
            t.setValue(QStringLiteral("Cod_Reduz"), codigo);
            t.setValue(kCampoObservacao, linha.left(kTamanhoObservacao));
            core::postWithNextSequence(t, QStringLiteral("Sequencia"), QStringLiteral("Filial = ? AND Cod_Reduz = ?"),
                                       {filial, codigo});
        }
        unidade.commit();
    } catch (const db::DbError&) {
        // On a database error, the unposted insert is dropped and the table reread. The error is
        // rethrown, which skips BtnVoltarClick, so the typed text stays in the memo.
        if (t.state() == db::DatasetState::Insert) t.cancel();
        t.refresh();  // the lines the failed unit had posted are gone again
        throw;
    }
    BtnVoltarClick();
}

void ObservationsPage::BtnLimparTextoClick()
{
    // Clears only the memo; the text panel stays open.
    MemoTexto->clear();
}

// Also the cancel action registered with the form's detail edit. It drops any unposted row, hides
// the text panel, restores the list state with the current habilitados_ and empties the memo.
void ObservationsPage::BtnVoltarClick()
{
    if (editandoLinha(*form_.tbObs)) form_.tbObs->cancel();
    PnlTexto->hide();
    mostraEdicao(false);
    DBGridObs->setFocus();
    MemoTexto->clear();
}


}  // namespace plexon::products
