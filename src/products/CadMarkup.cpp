/*
 * Edits the mark-up models of table Markup in one dialog: a grid over the table, an edit panel
 * whose boxes are bound field by field through campos_, and a search panel. Incluir and Editar put
 * the table in insert or edit, set Modo and switch the panels with editando(true). Gravar stores
 * the boxes, posts and logs inside one write transaction, while Cancelar cancels; both end in
 * editando(false), which clears Modo. While Modo is empty, each scroll of the table reloads the
 * edit panel through mostraModelo. FormShow opens the table and must run before the dialog is
 * shown, and done cancels and closes it.
 */
#include "products/CadMarkup.h"

#include "core/Contexto.h"
#include "core/DatasetHelpers.h"
#include "foundation/FieldGrid.h"
#include "foundation/FormControls.h"
#include "foundation/LogSistema.h"
#include "foundation/RegisterForm.h"
#include "platform/db/Database.h"
#include "platform/db/Errors.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/db/WriteTransaction.h"
#include "platform/os/Clock.h"
#include "platform/ui/DatasetModel.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/EnterMovesFocus.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QVBoxLayout>
#include <functional>

namespace plexon::products {

using core::contexto;

namespace {

// Object name of the dialog and the window name under which gravaLog writes its log lines.
const QString kJanelaMarkup = QStringLiteral("foCadMarkup");

// A button whose click runs the handler behind the error boundary (none: a plain button).
QPushButton* botaoMarkup(QWidget* pai, const char* nome, const char* texto, std::function<void()> acao = {})
{
    // With a handler the button comes from guardedButton, which runs it behind the error boundary.
    // Without one it is a plain button whose clicked signal the caller connects, as BtnFechar is
    // below.
    auto* b = acao ? foundation::guardedButton(pai, QLatin1String(nome), QString::fromUtf8(texto), std::move(acao))
                   : new QPushButton(QString::fromUtf8(texto), pai);
    // The plain branch gets no object name otherwise, so it is set here for both branches.
    b->setObjectName(QLatin1String(nome));
    // A QPushButton in a QDialog is auto-default, so Enter typed in a box would press it;
    // switching that off leaves Enter to eventFilter's focus moves.
    b->setAutoDefault(false);
    return b;
}

}  // namespace

TfoCadMarkup::TfoCadMarkup(QWidget* parent, bool somenteConsulta)
    : RowEditDialog(parent), somenteConsulta_(somenteConsulta)
{
    setObjectName(kJanelaMarkup);
    setWindowTitle(QStringLiteral("Cadastro e Consulta de Markup :"));
    // The dialog frees itself once closed, so the object that AbreCadMarkup creates with new needs
    // no delete.
    setAttribute(Qt::WA_DeleteOnClose);
    // The table must exist before criaTela, since the grid model and each field binding are built
    // on tbMarkup.
    tbMarkup = new db::Table(db::aliases::kBrixel, QStringLiteral("Markup"), this);
    tbMarkup->setObjectName(QStringLiteral("tbMarkup"));
    criaTela();
    ui::EnterMovesFocus::install(this);
    // These hooks read Modo: a non-empty Modo reports editing, "I" reports insertion, and the
    // cancel hook runs BtnCancelarClick.
    addRowEdit({QStringLiteral("Markup"), DbeDescricao, [this] { return !Modo.isEmpty(); },
                [this] { BtnCancelarClick(); }, {PnlEdicao}, [this] { return Modo == QLatin1String("I"); }});
    // Starts in the browse layout: edit panel disabled, Gravar and Cancelar hidden, Modo empty.
    editando(false);
}

void TfoCadMarkup::criaTela()
{
    auto* layout = new QVBoxLayout(this);
    DBGrid1 = new QTableView(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    modelo_ = new ui::DatasetModel(tbMarkup,
                                   {{"Filial", 45, "Filial"},
                                    {"Codigo_Markup", 60, "Codigo"},
                                    {"Descricao", 260, "Descricao"},
                                    {"MargemLucro", 90, "Margem Lucro", 2},
                                    {"DtCadastro", 90, "Dt Cadastro"},
                                    {"DtManutencao", 95, "Dt Manutencao"}},
                                   this);
    ui::bindTableView(DBGrid1, modelo_);
    // The dialog filters the grid's keys so that eventFilter can turn Enter into a column move.
    DBGrid1->installEventFilter(this);
    layout->addWidget(DBGrid1, 1);
    auto* botoesGrade = new QHBoxLayout;
    BtnIncluir = botaoMarkup(this, "BtnIncluir", "Incluir", [this] { BtnIncluirClick(); });
    BtnEditar = botaoMarkup(this, "BtnEditar", "Editar", [this] { BtnEditarClick(); });
    BtnExcluir = botaoMarkup(this, "BtnExcluir", "Excluir", [this] { BtnExcluirClick(); });
    for (QPushButton* b : {BtnIncluir, BtnEditar, BtnExcluir}) botoesGrade->addWidget(b);
    botoesGrade->addStretch(1);
    layout->addLayout(botoesGrade);

    PnlEdicao = new QWidget(this);
    PnlEdicao->setObjectName(QStringLiteral("PnlEdicao"));
    auto* edicao = new QVBoxLayout(PnlEdicao);
    edicao->setContentsMargins(0, 0, 0, 0);
    foundation::FieldGrid g(PnlEdicao, campos_, 4);
    // Each field registers its box in campos_, so campos_.load and campos_.store move all boxes to
    // and from the current row at once.
    DbeCodigo_Markup = g.field(QStringLiteral("Codigo"), QStringLiteral("DbeCodigo_Markup"), tbMarkup, QStringLiteral("Codigo_Markup"));
    DbeDescricao = g.field(QStringLiteral("Descricao"), QStringLiteral("DbeDescricao"), tbMarkup, QStringLiteral("Descricao"), 40, 3);
    // Upper-cases while the user types, keeping the cursor: typing "ab" gives "AB" with the cursor
    // still at 2, not thrown to the end by setText.
    connect(DbeDescricao, &QLineEdit::textEdited, DbeDescricao, [this](const QString& t) {
        if (t != t.toUpper()) {
            const int cursor = DbeDescricao->cursorPosition();
            DbeDescricao->setText(t.toUpper());
            DbeDescricao->setCursorPosition(cursor);
        }
    });
    QList<QLineEdit*> descontos;
    for (int i = 1; i <= 5; ++i)
        descontos << g.field(QStringLiteral("% Desconto %1").arg(i), QStringLiteral("DbePer_Desconto%1").arg(i), tbMarkup,
                             QStringLiteral("Per_Desconto%1").arg(i));
    // Only the first and the last of the five discount boxes are kept, as targets and sources of
    // eventFilter's focus jumps.
    DbePer_Desconto1 = descontos.first();
    DbePer_Desconto5 = descontos.last();
    const struct {
        const char* rotulo;
        const char* campo;
        bool editavel;
    } impostos[] = {{"% Icms Entrada", "IcmsEntrada", false}, {"Ipi", "Ipi", true},
                    {"Subst_Trib", "Subst_Trib", false},      {"Dif. Icms", "Dif_Icms", true},
                    {"Pis", "Pis", false},                    {"Cofins", "Cofins", false},
                    {"Icms Debito", "IcmsDebito", false},     {"Frete", "Frete", true},
                    {"Comissoes", "Comissoes", false},        {"Margem Lucro", "MargemLucro", true},
                    {"Dt Cadastro", "DtCadastro", false},     {"Dt Manutencao", "DtManutencao", false}};
    // A box whose editavel flag is false is shown disabled, so the user can neither focus nor type
    // in it.
    for (const auto& c : impostos) {
        QLineEdit* e = g.field(QString::fromUtf8(c.rotulo), QStringLiteral("Dbe%1").arg(QLatin1String(c.campo)), tbMarkup,
                               QLatin1String(c.campo));
        // Shown, written by no screen.
        if (!c.editavel) e->setEnabled(false);
        // The Ipi and MargemLucro boxes are kept for the focus chain that eventFilter runs.
        if (QLatin1String(c.campo) == QLatin1String("Ipi")) DbeIpi = e;
        if (QLatin1String(c.campo) == QLatin1String("MargemLucro")) DbeMargemLucro = e;
    }
    edicao->addLayout(g.layout());
    // A lone auto-exclusive radio button cannot be unchecked by clicking it again; Gravar writes
    // ModeloCalculo 1 when it is checked and leaves the field as it stands otherwise.
    RbModeloCalculo = new QRadioButton(QStringLiteral("Preco de Entrada - (Descontos) + Ipi + Icms Entr. + Frete + Margem"));
    RbModeloCalculo->setObjectName(QStringLiteral("RbModeloCalculo"));
    auto* modelo = new QVBoxLayout;
    modelo->addWidget(RbModeloCalculo);
    edicao->addWidget(foundation::groupBox(QStringLiteral("Modelo de Calculo"), QStringLiteral("RgModeloCalculo"), modelo));
    auto* botoesEdicao = new QHBoxLayout;
    BtnGravar = botaoMarkup(PnlEdicao, "BtnGravar", "Gravar", [this] { BtnGravarClick(); });
    BtnCancelar = botaoMarkup(PnlEdicao, "BtnCancelar", "Cancelar", [this] { BtnCancelarClick(); });
    botoesEdicao->addStretch(1);
    botoesEdicao->addWidget(BtnGravar);
    botoesEdicao->addWidget(BtnCancelar);
    edicao->addLayout(botoesEdicao);
    layout->addWidget(PnlEdicao);

    PnlPesquisa = new QWidget(this);
    PnlPesquisa->setObjectName(QStringLiteral("PnlPesquisa"));
    auto* pesquisa = new QHBoxLayout(PnlPesquisa);
    pesquisa->setContentsMargins(0, 0, 0, 0);
    EdCodigo = foundation::edit(QStringLiteral("EdCodigo"));
    EdDescricao = foundation::edit(QStringLiteral("EdDescricao"), 40);
    BtnLocaliza = botaoMarkup(PnlPesquisa, "BtnLocaliza", "Localiza", [this] { BtnLocalizaClick(); });
    BtnFechar = botaoMarkup(PnlPesquisa, "BtnFechar", "Fechar");
    pesquisa->addWidget(new QLabel(QStringLiteral("Codigo"), PnlPesquisa));
    pesquisa->addWidget(EdCodigo);
    pesquisa->addWidget(new QLabel(QStringLiteral("Descricao"), PnlPesquisa));
    pesquisa->addWidget(EdDescricao, 1);
    pesquisa->addWidget(BtnLocaliza);
    pesquisa->addWidget(BtnFechar);
    layout->addWidget(PnlPesquisa);
    // Typing in one search box empties the other.
    connect(EdCodigo, &QLineEdit::textEdited, EdDescricao, &QLineEdit::clear);
    connect(EdDescricao, &QLineEdit::textEdited, this, [this](const QString& t) {
        EdCodigo->clear();
        if (t != t.toUpper()) EdDescricao->setText(t.toUpper());
    });

    // reject goes through done, so closing by "Fechar" also cancels any pending edit and closes
    // the table.
    connect(BtnFechar, &QPushButton::clicked, this, &QDialog::reject);
    // Leaving "% Desconto 5" skips the percentages no screen writes; "Margem Lucro" ends at "Gravar".
    DbeDescricao->installEventFilter(this);
    DbePer_Desconto5->installEventFilter(this);
    DbeMargemLucro->installEventFilter(this);
    // While Modo is empty, moving in the grid refreshes the panel; during an edit Modo is set, so
    // the boxes the user is typing in are not reloaded.
    tbMarkup->afterScroll = [this](db::Dataset&) {
        if (Modo.isEmpty()) mostraModelo();
    };
    resize(760, 560);
}

void TfoCadMarkup::FormShow()
{
    tbMarkup->open();
    // The model reloads after the table opens so that the grid sees its rows.
    modelo_->reload();
    mostraModelo();
}

void TfoCadMarkup::mostraModelo()
{
    campos_.load();
    // Checked only when the table is open, has a row and ModeloCalculo is 1; a closed or empty
    // table leaves it unchecked without reading a value.
    RbModeloCalculo->setChecked(tbMarkup->active() && !tbMarkup->isEmpty() &&
                                tbMarkup->value(QStringLiteral("ModeloCalculo")).toInt() == 1);
}

void TfoCadMarkup::editando(bool sim)
{
    PnlPesquisa->setEnabled(!sim);
    PnlEdicao->setEnabled(sim);
    DBGrid1->setEnabled(!sim);
    // Grid buttons hide while editing, and stay disabled throughout in consultation mode.
    for (QPushButton* b : {BtnIncluir, BtnEditar, BtnExcluir}) {
        b->setVisible(!sim);
        b->setEnabled(!somenteConsulta_);
    }
    BtnGravar->setVisible(sim);
    BtnCancelar->setVisible(sim);
    if (sim) {
        DbeDescricao->setFocus();
    } else {
        // Clearing Modo here lets afterScroll refresh the panel again.
        Modo.clear();
        BtnLocaliza->setFocus();
    }
}

void TfoCadMarkup::BtnIncluirClick()
{
    if (somenteConsulta_) return;
    const int filial = contexto().FilialAtual;
    // The new code is the branch's highest plus one: codes 3 and 7 give 8. With no rows MAX
    // returns NULL and the code stays 1.
    int codigo = 1;
    {
        db::Query proximo(db::aliases::kBrixel, QStringLiteral("SELECT MAX(Codigo_Markup) AS cod FROM Markup WHERE Filial = ?"));
        proximo.addBindValue(filial);
        proximo.open();
        if (!proximo.isEmpty() && !proximo.field(0).value().isNull()) codigo = proximo.field(0).value().toInt() + 1;
    }
    const QDate hoje = os::Clock::today();
    // Insert comes before the values are set so that they land in the new row, and campos_.load
    // then shows code and dates in the boxes.
    tbMarkup->insert();
    tbMarkup->setValue(QStringLiteral("Filial"), filial);
    tbMarkup->setValue(QStringLiteral("Codigo_Markup"), codigo);
    tbMarkup->setValue(QStringLiteral("DtCadastro"), hoje);
    tbMarkup->setValue(QStringLiteral("DtManutencao"), hoje);
    campos_.load();
    // A new model starts with the radio unchecked, whatever the previous row had.
    RbModeloCalculo->setChecked(false);
    Modo = QStringLiteral("I");
    editando(true);
}

void TfoCadMarkup::BtnEditarClick()
{
    if (somenteConsulta_ || !tbMarkup->active() || tbMarkup->isEmpty()) return;
    // When EditaRegistro returns false, the table, Modo and panels stay as they were.
    if (!core::EditaRegistro(*tbMarkup)) return;
    // Set before mostraModelo so that the box already shows today's date.
    tbMarkup->setValue(QStringLiteral("DtManutencao"), os::Clock::today());
    mostraModelo();
    Modo = QStringLiteral("A");
    editando(true);
}

void TfoCadMarkup::gravaLog(const QString& acao, const QString& texto)
{
    const core::Contexto& c = contexto();
    // Every line goes under the current branch, this window's name and the current user, with an
    // empty fourth argument.
    foundation::GravaLogSistema(c.FilialAtual, kJanelaMarkup, acao, c.CodUsuario, QString(), texto);
}

void TfoCadMarkup::BtnGravarClick()
{
    // Returns unless a row is pending, so a second click after a successful post does nothing.
    if (tbMarkup->state() != db::DatasetState::Insert && tbMarkup->state() != db::DatasetState::Edit) return;
    campos_.store();
    if (RbModeloCalculo->isChecked()) tbMarkup->setValue(QStringLiteral("ModeloCalculo"), 1);
    // Built from the boxes before the post, for the log text.
    const QString dados = QStringLiteral("  |Codigo ") + DbeCodigo_Markup->text() + QStringLiteral(" |Descrição ") +
                          DbeDescricao->text();
    // Modo "A" logs as action "E" with the text "Edição de Markup".
    const bool inclusao = Modo == QLatin1String("I");
    {
        // The model and its log line are written together; a failed post leaves the row in edit.
        db::WriteTransaction unidade(tbMarkup->database());
        tbMarkup->post();
        gravaLog(inclusao ? QStringLiteral("I") : QStringLiteral("E"),
                 (inclusao ? QStringLiteral("Inclusão de Markup") : QStringLiteral("Edição de Markup")) + dados);
        unidade.commit();
    }
    // An exception from the unit skips these two lines, so the panel stays open for another try.
    modelo_->reload();
    editando(false);
}

void TfoCadMarkup::BtnCancelarClick()
{
    // The row is cancelled before mostraModelo, so the boxes reload the restored values and not
    // the unsaved ones.
    if (tbMarkup->state() != db::DatasetState::Browse) tbMarkup->cancel();
    editando(false);
    mostraModelo();
}

void TfoCadMarkup::BtnExcluirClick()
{
    if (somenteConsulta_ || !tbMarkup->active() || tbMarkup->isEmpty()) return;
    if (!ui::confirm(QStringLiteral("Tem certeza que deseja remover o registro de markup deste produto?"))) return;
    // Built before the delete, while the boxes still show the row that goes.
    const QString texto = QStringLiteral("Exclusão de Markup  |Codigo ") + DbeCodigo_Markup->text() +
                          QStringLiteral(" |Descrição ") + DbeDescricao->text();
    core::RepeteEnquantoBloqueado([&] {
        // The log line follows the delete in its unit: a refused delete leaves no line.
        db::WriteTransaction unidade(tbMarkup->database());
        tbMarkup->deleteRecord();
        gravaLog(QStringLiteral("X"), texto);
        unidade.commit();
    });
    // After the delete the table stands on another row, which the grid and the panel then show.
    modelo_->reload();
    mostraModelo();
}

void TfoCadMarkup::BtnLocalizaClick()
{
    if (!tbMarkup->active()) return;
    const QString codigo = EdCodigo->text().trimmed();
    if (!codigo.isEmpty()) {
        bool ok = false;
        // "12" locates code 12; "1a" fails the conversion and throws a DbError of kind
        // InvalidValue, so no locate runs.
        const int valor = codigo.toInt(&ok);
        if (!ok) throw db::DbError(QStringLiteral("'%1' não é um valor inteiro válido.").arg(codigo),
                                   db::DbError::Kind::InvalidValue);
        tbMarkup->locate(QStringLiteral("Codigo_Markup"), valor);
    }
    // Each box empties the other as it is typed in, so normally only one of the two locates runs;
    // if both have text, the description decides last.
    if (!EdDescricao->text().isEmpty())
        tbMarkup->locate(QStringLiteral("Descricao"), EdDescricao->text(), db::LocateOptions{true, true});
    mostraModelo();
}

void TfoCadMarkup::done(int resultado)
{
    // A pending insert or edit is cancelled so that no half-typed row stays when the table closes.
    if (tbMarkup->active() && tbMarkup->state() != db::DatasetState::Browse) tbMarkup->cancel();
    tbMarkup->close();
    QDialog::done(resultado);
}

bool TfoCadMarkup::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent*>(event)->key();
        const bool enter = tecla == Qt::Key_Return || tecla == Qt::Key_Enter;
        const bool avanca = enter || tecla == Qt::Key_Tab;
        // Enter in the description goes to "% Desconto 1"; Tab there is not intercepted.
        if (watched == DbeDescricao && enter) {
            DbePer_Desconto1->setFocus();
            return true;
        }
        // "% Icms Entrada" after "% Desconto 5" is never open: the next percentage typed here is "Ipi".
        if (watched == DbePer_Desconto5 && avanca) {
            DbeIpi->setFocus();
            return true;
        }
        // Enter or Tab in "Margem Lucro" skips the disabled boxes that follow and lands on
        // "Gravar".
        if (watched == DbeMargemLucro && avanca) {
            BtnGravar->setFocus();
            return true;
        }
        // In the grid Enter goes to the next column, from the last back to the first.
        if (watched == DBGrid1 && enter) {
            const QModelIndex atual = DBGrid1->currentIndex();
            if (atual.isValid())
                DBGrid1->setCurrentIndex(modelo_->index(atual.row(), (atual.column() + 1) % modelo_->columnCount()));
            // Consumed even without a current cell, so Enter never reaches the grid's own
            // handling.
            return true;
        }
    }
    return RowEditDialog::eventFilter(watched, event);
}

void AbreCadMarkup(QWidget* parent, bool somenteConsulta)
{
    auto* f = new TfoCadMarkup(parent, somenteConsulta);
    // FormShow runs before the modal loop because it opens the table the grid reads.
    f->FormShow();
    ui::execModal(*f);
}

}  // namespace plexon::products
