/*
 * Implements the register form the shape drives: a list of the table's rows, and a record panel
 * whose boxes are bound to the current row. The panel sits under the list or on its own page when
 * the shape is paged. setEditing is the single switch between browsing and editing: it sets
 * ModoDocumento, enables either the list and its buttons or the panel, and reloads the boxes.
 * Incluir and Alterar enter editing; Gravar and Cancelar leave it. The shape's newCode decides
 * whether a new code is posted at once under a provisional mark, previewed as MAX+1 and taken
 * again at save, or typed.
 */
#include "services/SimpleRegister.h"

#include "core/DatasetHelpers.h"
#include "core/SequenceNumbering.h"
#include "foundation/FormControls.h"
#include "platform/db/Errors.h"
#include "platform/db/ProvisionalRows.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FieldBoxes.h"
#include "platform/ui/FormBlocks.h"
#include "services/EditableGridModel.h"
#include "services/SearchBox.h"

#include <QComboBox>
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

namespace {

// Descricao also names the search column and the index used for description order.
const QString kCodigo = QStringLiteral("Codigo");
const QString kDescricao = QStringLiteral("Descricao");

// The message of a box the record needs left empty, from its caption ("Descrição:").
QString campoVazio(const QString& rotulo)
{
    // chopped(1) drops the caption's final character, the colon, for example "Descrição:" becomes
    // "O campo DESCRIÇÃO deve ser preenchido!".
    return QStringLiteral("O campo %1 deve ser preenchido!").arg(rotulo.chopped(1).toUpper());
}

}  // namespace

SimpleRegisterForm::SimpleRegisterForm(SimpleRegisterShape shape, QWidget* parent)
    : RegisterForm(parent), shape_(std::move(shape))
{
    setWindowTitle(shape_.caption);
    tabela = new db::Table(QStringLiteral("Brixel"), shape_.table, this);
    tabela->setObjectName(QStringLiteral("tb") + shape_.table);
    buildList();
    // When paged, the record panel gets its own page; otherwise buildRecord adds it below the grid
    // on the list page.
    if (shape_.paged) {
        cadastro_ = addPage(QStringLiteral("TabSheet2"), QStringLiteral("Cadastro"));
        buildRecord(cadastro_);
    } else {
        buildRecord(listPage());
    }
    // While browsing, moving to another row reloads the boxes. While editing they are left alone,
    // so typed values are not overwritten.
    connect(tabela, &db::Dataset::scrolled, this, [this] {
        if (!editing()) fields().load();
    });
    resize(shape_.paged ? 560 : 620, 420);
}

void SimpleRegisterForm::buildList()
{
    auto* layout = new QVBoxLayout(listPage());
    if (shape_.searchByCodeAndDescription) {
        EdPesqCodigo = foundation::edit(QStringLiteral("EdPesqCodigo"));
        EdPesqDescricao = foundation::edit(QStringLiteral("EdPesqDescricao"));
        connect(EdPesqCodigo, &QLineEdit::textEdited, this, [this] { runGuarded([this] { EdPesqCodigoChange(); }); });
        connect(EdPesqDescricao, &QLineEdit::textEdited, this,
                [this] { runGuarded([this] { EdPesqDescricaoChange(); }); });
        // Focus entering either search box goes through eventFilter, which clears both boxes and
        // switches the list order.
        EdPesqCodigo->installEventFilter(this);
        EdPesqDescricao->installEventFilter(this);
        auto* busca = new QHBoxLayout;
        busca->addWidget(ui::fieldLabel(listPage(), QString(), QStringLiteral("Código:"), EdPesqCodigo));
        busca->addWidget(EdPesqCodigo, 1);
        busca->addWidget(ui::fieldLabel(listPage(), QString(), QStringLiteral("Descrição:"), EdPesqDescricao));
        busca->addWidget(EdPesqDescricao, 3);
        layout->addLayout(busca);
    }
    DBGrid1 = new QTableView;
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    if (shape_.editableGrid) {
        auto* grade = new EditableGridModel(tabela, shape_.columns, this);
        // A record typed in the list passes the checks of the form's own save.
        grade->checks = [this](db::Dataset& registro) { return registroPreenchido(registro); };
        modelo_ = grade;
    } else {
        modelo_ = new ui::DatasetModel(tabela, shape_.columns, this);
    }
    ui::bindTableView(DBGrid1, modelo_);
    layout->addWidget(DBGrid1, 1);

    BotaoIncluir = makeButton(listPage(), QStringLiteral("BotaoIncluir"), QStringLiteral("Incluir"),
                              [this] { BotaoIncluirClick(); });
    BotaoAlterar = makeButton(listPage(), QStringLiteral("BotaoAlterar"), QStringLiteral("Alterar"),
                              [this] { BotaoAlterarClick(); });
    BotaoExcluir = makeButton(listPage(), QStringLiteral("BotaoExcluir"), QStringLiteral("Excluir"),
                              [this] { BotaoExcluirClick(); });
    BotaoFechar =
        makeButton(listPage(), QStringLiteral("BotaoFechar"), QStringLiteral("Fechar"), [this] { BotaoFecharClick(); });
    // An unpaged form gets its buttons later from buildRecord, in one row under the record panel.
    if (shape_.paged) layout->addLayout(ui::buttonRow({BotaoIncluir, BotaoAlterar, BotaoExcluir, BotaoFechar}));
}

void SimpleRegisterForm::buildRecord(QWidget* page)
{
    PanelCadastro = new QWidget(page);
    PanelCadastro->setObjectName(QStringLiteral("PanelCadastro"));
    auto* grade = new QGridLayout(PanelCadastro);
    EdCodigo = foundation::edit(QStringLiteral("EdCodigo"));
    // The code box starts disabled; setEditing enables it only while including with a typed code.
    EdCodigo->setEnabled(false);
    fields().bind(EdCodigo, tabela, kCodigo);
    grade->addWidget(ui::fieldLabel(PanelCadastro, QStringLiteral("LabelCodigo"), QStringLiteral("Código:"), EdCodigo), 0, 0);
    grade->addWidget(EdCodigo, 0, 1);
    int linha = 1;
    for (const RegisterField& f : shape_.fields) {
        QWidget* controle;
        // A qualification field becomes a combo, remembered so fillQualifications can fill it;
        // every other kind becomes a line edit.
        if (f.kind == RegisterField::QualificationChoice) {
            auto* combo = new QComboBox;
            combo->setObjectName(f.objectName);
            qualificacoes_ << combo;
            controle = combo;
        } else {
            auto* e = foundation::edit(f.objectName);
            if (f.kind == RegisterField::Money) e->setAlignment(Qt::AlignRight);
            controle = e;
        }
        fields().bind(controle, tabela, f.field);
        grade->addWidget(ui::fieldLabel(PanelCadastro, QString(), f.caption, controle), linha, 0);
        grade->addWidget(controle, linha, 1);
        ++linha;
    }
    grade->setColumnStretch(1, 1);

    BotaoGravar =
        makeButton(page, QStringLiteral("BotaoGravar"), QStringLiteral("Gravar"), [this] { BotaoGravarClick(); });
    BotaoCancelar =
        makeButton(page, QStringLiteral("BotaoCancelar"), QStringLiteral("Cancelar"), [this] { BotaoCancelarClick(); });
    // On an unpaged form the list page already has buildList's QVBoxLayout, so the panel goes
    // under the grid; a paged record page has no layout yet and gets one here.
    auto* layout = qobject_cast<QVBoxLayout*>(page->layout());
    if (!layout) layout = new QVBoxLayout(page);
    layout->addWidget(PanelCadastro);
    if (shape_.paged) {
        layout->addStretch(1);
        layout->addLayout(ui::buttonRow({BotaoGravar, BotaoCancelar}));
    } else {
        layout->addLayout(ui::buttonRow({BotaoIncluir, BotaoAlterar, BotaoExcluir, BotaoGravar, BotaoCancelar, BotaoFechar}));
    }
}

void SimpleRegisterForm::FormShow()
{
    // Back to code order: ordem_ 1 and no index field names, matching setOrder(1).
    ordem_ = 1;
    // Abandoned provisional rows are swept before the table opens; removeAbandonados refreshes
    // only an open table.
    removeAbandonados();
    tabela->setIndexFieldNames(QString());
    if (!tabela->active()) tabela->open();
    fillQualifications();
    setEditing(QString());
    DBGrid1->setFocus();
}

void SimpleRegisterForm::FormClose()
{
    // Cancelling first means a record posted at Incluir is deleted rather than left in the table.
    if (editing()) BotaoCancelarClick();
    tabela->close();
    emit closed();
}

void SimpleRegisterForm::fillQualifications()
{
    // Only forms with a qualification combo run the query.
    if (qualificacoes_.isEmpty()) return;
    db::Query q(QStringLiteral("Brixel"), QStringLiteral("SELECT Descricao FROM Qualific ORDER BY Descricao"));
    q.open();
    QStringList descricoes;
    for (q.first(); !q.eof(); q.next()) descricoes << q.fieldByName(kDescricao).asString();
    for (QComboBox* c : qualificacoes_) {
        c->clear();
        // Each item's text and data are the same description.
        for (const QString& d : descricoes) c->addItem(d, d);
    }
    // Clearing the combos lost the shown value, so the boxes are reloaded from the current row.
    fields().load();
}

void SimpleRegisterForm::setEditing(const QString& modo)
{
    ModoDocumento = modo;
    const bool editando = !modo.isEmpty();
    // Grid, Incluir, Alterar, Excluir and Fechar are enabled exactly when not editing; the panel,
    // Gravar and Cancelar are enabled the other way round.
    for (QWidget* w : {static_cast<QWidget*>(DBGrid1), static_cast<QWidget*>(BotaoIncluir),
                       static_cast<QWidget*>(BotaoAlterar), static_cast<QWidget*>(BotaoExcluir),
                       static_cast<QWidget*>(BotaoFechar)})
        w->setEnabled(!editando);
    for (QWidget* w : {PanelCadastro, static_cast<QWidget*>(BotaoGravar), static_cast<QWidget*>(BotaoCancelar)})
        w->setEnabled(editando);
    EdCodigo->setEnabled(modo == foundation::kIncludeMode && shape_.newCode == NewCode::Typed);
    // A paged form shows the record page while editing and returns to the list afterwards.
    if (shape_.paged) {
        if (editando)
            showPages({cadastro_}, cadastro_);
        else
            showList();
    }
    fields().load();
    if (!editando) DBGrid1->setFocus();
}

void SimpleRegisterForm::removeAbandonados()
{
    if (shape_.newCode != NewCode::PostedAtInclude) return;
    // The table is refreshed only when the sweep removed something and the table is open.
    if (db::sweepAbandoned(tabela->database(), novos()) > 0 && tabela->active()) tabela->refresh();
}

int SimpleRegisterForm::nextCodePreview() const
{
    // Only a preview; BotaoGravarClick reads the code again when it posts.
    db::Query q(QStringLiteral("Brixel"), QStringLiteral("SELECT MAX(Codigo) AS ULTIMO FROM %1").arg(shape_.table));
    q.open();
    return q.fieldByName(QStringLiteral("ULTIMO")).asInteger() + 1;
}

void SimpleRegisterForm::BotaoIncluirClick()
{
    removeAbandonados();  // a code left by a workstation that died is free again
    tabela->append();
    // The shape's fixed values go into the new row before any code is set.
    for (auto it = shape_.insertValues.cbegin(); it != shape_.insertValues.cend(); ++it)
        tabela->setValue(it.key(), it.value());
    switch (shape_.newCode) {
        case NewCode::PostedAtInclude:
            // The empty record takes its code at once; the code is read in the transaction that
            // posts it, so two workstations including together get distinct codes, and the record
            // is marked provisional and held from there until its Gravar or Cancelar.
            try {
                // Passing novos() registers the posted row as provisional, so a later sweep can
                // find it if Gravar never comes.
                core::postWithNextSequence(*tabela, kCodigo, QString(), {}, &novos());
            } catch (const db::DbError&) {
                // On failure, the appended row is dropped and the error is rethrown, so the form
                // never enters editing.
                tabela->cancel();
                throw;
            }
            break;
        case NewCode::TakenAtSave:
            tabela->setValue(kCodigo, nextCodePreview());
            break;
        case NewCode::Typed:
            break;
    }
    setEditing(foundation::kIncludeMode);
    // The focus goes to the code box when the code is typed, otherwise to the first field's box,
    // if the shape has fields.
    if (shape_.newCode == NewCode::Typed)
        EdCodigo->setFocus();
    else if (!shape_.fields.isEmpty())
        fields().control(tabela, shape_.fields.first().field)->setFocus();
}

void SimpleRegisterForm::BotaoAlterarClick()
{
    // Nothing to edit on a closed or empty table, and nothing changes.
    if (!tabela->active() || tabela->isEmpty()) return;
    if (shape_.editWaitsForLock) {
        // When EditaRegistro returns false, the form stays browsing.
        if (!core::EditaRegistro(*tabela)) return;
    } else {
        tabela->edit();
    }
    setEditing(foundation::kAlterMode);
    if (!shape_.fields.isEmpty()) fields().control(tabela, shape_.fields.first().field)->setFocus();
}

// "O campo NOME deve ser preenchido!" and the focus in the box, for an empty box the record
// needs; false then.
bool SimpleRegisterForm::camposPreenchidos()
{
    QList<QPair<QWidget*, QString>> exigidos;
    // The code box is checked only while enabled, that is when including with a typed code.
    if (EdCodigo->isEnabled()) exigidos.append({EdCodigo, QStringLiteral("Código:")});
    for (const RegisterField& f : shape_.fields)
        if (f.required) exigidos.append({fields().control(tabela, f.field), f.caption});
    for (const auto& [caixa, rotulo] : exigidos) {
        auto* e = qobject_cast<QLineEdit*>(caixa);
        // Combos are skipped, and a box holding only spaces counts as empty. The first empty box
        // wins, code first and then fields in shape order.
        if (!e || !e->text().trimmed().isEmpty()) continue;
        ui::message(campoVazio(rotulo));
        ui::focusBox(e);
        return false;
    }
    return true;
}

bool SimpleRegisterForm::registroPreenchido(db::Dataset& registro) const
{
    for (const RegisterField& f : shape_.fields)
        if (f.required && registro.value(f.field).toString().trimmed().isEmpty()) {
            ui::message(campoVazio(f.caption));
            return false;
        }
    return true;
}

void SimpleRegisterForm::BotaoGravarClick()
{
    if (!camposPreenchidos()) return;
    // The boxes are copied into the record before anything is posted.
    fields().store(tabela);
    // When including under TakenAtSave, the code shown at Incluir is only a preview, so the posted
    // code can differ if another workstation saved in between.
    if (ModoDocumento == foundation::kIncludeMode && shape_.newCode == NewCode::TakenAtSave) {
        // The code shown at Incluir is read again in the transaction that posts the record.
        core::postWithNextSequence(*tabela, kCodigo, QString(), {});
    } else {
        const db::Table::RecordSave gravar(*tabela);  // a record Incluir posted is one from now on
        // When GravaRegistroChave returns false, the form stays in editing with the boxes as
        // typed.
        if (!core::GravaRegistroChave(*tabela)) return;
    }
    setEditing(QString());
}

void SimpleRegisterForm::BotaoCancelarClick()
{
    // Read before setEditing clears ModoDocumento.
    const bool postedAtInclude = ModoDocumento == foundation::kIncludeMode && shape_.newCode == NewCode::PostedAtInclude;
    if (tabela->state() == db::DatasetState::Insert || tabela->state() == db::DatasetState::Edit) tabela->cancel();
    setEditing(QString());
    // The row Incluir posted is the current one, so it is deleted to release its code, and the
    // boxes are reloaded.
    if (postedAtInclude && !tabela->isEmpty()) {
        tabela->deleteRecord();
        fields().load();  // the boxes show the row the list is on now
    }
}

void SimpleRegisterForm::BotaoExcluirClick()
{
    if (!tabela->active() || tabela->isEmpty()) return;
    // The question comes from the shape; when it is declined, nothing is deleted.
    if (ui::confirm(shape_.deleteQuestion)) tabela->deleteRecord();
    DBGrid1->setFocus();
}

void SimpleRegisterForm::BotaoFecharClick()
{
    close();
}

// Order 1 clears the index field names, and order 2 sorts by Descricao; the same order again
// changes nothing.
void SimpleRegisterForm::setOrder(int ordem)
{
    if (ordem_ == ordem) return;
    ordem_ = ordem;
    tabela->setIndexFieldNames(ordem == 2 ? kDescricao : QString());
}

void SimpleRegisterForm::EdPesqCodigoEnter()
{
    // Entering either search box clears both and sets that box's order; typing then searches
    // through EdPesq…Change.
    EdPesqCodigo->clear();
    EdPesqDescricao->clear();
    setOrder(1);
}

void SimpleRegisterForm::EdPesqDescricaoEnter()
{
    EdPesqCodigo->clear();
    EdPesqDescricao->clear();
    setOrder(2);
}

void SimpleRegisterForm::EdPesqCodigoChange()
{
    // Searches the list model in the Codigo column; the description search below passes false as
    // the third argument.
    PesquisaNaLista(*modelo_, kCodigo, true, EdPesqCodigo->text());
}

void SimpleRegisterForm::EdPesqDescricaoChange()
{
    PesquisaNaLista(*modelo_, kDescricao, false, EdPesqDescricao->text());
}

bool SimpleRegisterForm::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn) {
        if (watched == EdPesqCodigo) runGuarded([this] { EdPesqCodigoEnter(); });
        if (watched == EdPesqDescricao) runGuarded([this] { EdPesqDescricaoEnter(); });
    }
    // The base filter always runs afterwards, so the focus event is never consumed here.
    return RegisterForm::eventFilter(watched, event);
}

}  // namespace plexon::services
