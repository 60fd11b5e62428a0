/*
 * Edits a product's six supplier observations, held in one ObsFornProd row, through a modal
 * dialog. EditaObsFornProd finds or inserts the row, puts it into edit mode and opens the editable
 * dialog. In read-only mode it uses the second constructor instead, which shows the row when one
 * was found and disables saving. The dialog binds its six boxes to the table's fields, stores them
 * on Gravar, saves with GravaRegistroChave and cancels any pending edit however it closes.
 */
#include "products/RecebeObsFornProd.h"

#include "core/DatasetHelpers.h"
#include "platform/db/Errors.h"
#include "platform/db/ReadOnlyScope.h"
#include "platform/db/Table.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/EnterMovesFocus.h"
#include "platform/ui/FormBlocks.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace plexon::products {

TfoRecebeObsFornProd::TfoRecebeObsFornProd(db::Table* obsFornProd, QWidget* parent)
    : RowEditDialog(parent), tabela_(obsFornProd)
{
    // The boxes must be bound before load, which fills them from the current row.
    criaCampos();
    campos_.load();
    // Registers the row edit with the base dialog, with lambdas that report the edit state, cancel
    // the table and compare the boxes with the row.
    addRowEdit({QStringLiteral("Fornecedores"), DbeObsForn.first(), [this] { return emEdicao(); },
                [this] { tabela_->cancel(); }, {this}, {}, [this] { return campos_.differs(); }});
}

TfoRecebeObsFornProd::TfoRecebeObsFornProd(db::Table* obsFornProd, bool linha, QWidget* parent)
    : RowEditDialog(parent), tabela_(obsFornProd)
{
    criaCampos();
    // Without a row the boxes stay empty.
    if (linha) campos_.load();
    campos_.setReadOnly(true);
    // BtnGravar exists only after criaCampos, so it is disabled after that call.
    BtnGravar->setEnabled(false);
}

void TfoRecebeObsFornProd::criaCampos()
{
    setObjectName(QStringLiteral("foRecebeObsFornProd"));
    setWindowTitle(QStringLiteral("Observações dos Fornecedores do Produto"));
    auto* grade = new QGridLayout;
    for (int n = 1; n <= 6; ++n) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QStringLiteral("DbeObsForn%1").arg(n));
        e->setMinimumWidth(480);
        // The field names ObsForn1 to ObsForn6 must match the table definition.
        campos_.bind(e, tabela_, QStringLiteral("ObsForn%1").arg(n));
        grade->addWidget(ui::fieldLabel(this, {}, QStringLiteral("Fornecedor %1").arg(n), e), n - 1, 0);
        grade->addWidget(e, n - 1, 1);
        // DbeObsForn keeps the boxes in order, so first() is the box of Fornecedor 1.
        DbeObsForn << e;
    }
    BtnGravar = ui::namedButton(this, QStringLiteral("BtnGravar"), QStringLiteral("Gravar"));
    BtnCancelar = ui::namedButton(this, QStringLiteral("BtnCancelar"), QStringLiteral("Cancelar"));
    connect(BtnGravar, &QPushButton::clicked, this, [this] { BtnGravarClick(); });
    connect(BtnCancelar, &QPushButton::clicked, this, [this] { BtnCancelarClick(); });
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grade);
    layout->addLayout(ui::buttonRow({BtnGravar, BtnCancelar}));
    ui::EnterMovesFocus::install(this);
}

bool TfoRecebeObsFornProd::emEdicao() const
{
    const db::DatasetState estado = tabela_->state();
    return estado == db::DatasetState::Edit || estado == db::DatasetState::Insert;
}

void TfoRecebeObsFornProd::BtnGravarClick()
{
    try {
        // A value the field rejects is reported, and the dialog stays open with the row still in
        // edit.
        campos_.store();
    } catch (const db::DbError& e) {
        ui::error(e.message());
        return;
    }
    // Closes only when the save succeeds.
    if (core::GravaRegistroChave(*tabela_)) accept();
}

void TfoRecebeObsFornProd::BtnCancelarClick()
{
    if (emEdicao()) tabela_->cancel();
    reject();
}

void TfoRecebeObsFornProd::done(int resultado)
{
    // Covers every way of closing, not only the buttons, so no edit is left pending on the table.
    if (emEdicao()) tabela_->cancel();
    RowEditDialog::done(resultado);
}

void EditaObsFornProd(db::Table& obsFornProd, int filial, int codigo, QWidget* parent)
{
    const QVariantList chave{filial, codigo};
    // In read-only mode no row is created or edited; the result of findKey tells the dialog
    // whether to load.
    if (db::readOnlyNow(obsFornProd.database())) {
        TfoRecebeObsFornProd dialogo(&obsFornProd, obsFornProd.findKey(chave), parent);
        ui::execModal(dialogo);
        return;
    }
    if (!obsFornProd.findKey(chave)) {
        // A missing row is created with just its key and posted, so it can then be edited like an
        // existing one.
        obsFornProd.append();
        obsFornProd.setValue(QStringLiteral("Filial"), filial);
        obsFornProd.setValue(QStringLiteral("Cod_Reduz"), codigo);
        try {
            obsFornProd.post();
        } catch (const db::DbError& e) {
            obsFornProd.cancel();
            // Another workstation added the row first: that row is the one to edit.
            if (!e.isKeyViolation()) throw;
        }
        // Returns without a dialog if the row still cannot be found after the post or the key
        // violation.
        if (!obsFornProd.findKey(chave)) return;
    }
    // If the row cannot be put into edit, no dialog opens.
    if (!core::EditaRegistro(obsFornProd)) return;
    TfoRecebeObsFornProd dialogo(&obsFornProd, parent);
    ui::execModal(dialogo);
}

}  // namespace plexon::products
