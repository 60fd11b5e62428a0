/*
 * Asks for commission, profit and monthly interest in a modal dialog bound to a fresh insert-mode
 * row of the scratch table, then feeds those three values into the contribution-margin report. The
 * dialog's field bindings copy the row's values into the edits when it is built and store them
 * back in done(). MargemContribuicaoPorNiveis opens the table if needed, inserts the row, runs the
 * dialog, reads the three fields and leaves cancelling the row to a scope guard.
 */
#include "quotes/RecebeDadosMargem.h"

#include "data/QuoteTables.h"
#include "platform/db/Errors.h"
#include "platform/db/Table.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/EnterMovesFocus.h"
#include "platform/ui/FormBlocks.h"
#include "quotes/MargemContribuicao.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace plexon::quotes {

namespace {

// The edit is parented to the dialog, which deletes it; its object name is the one the bindings
// and focus handling see.
QLineEdit* editNumerico(QWidget* pai, const QString& nome)
{
    auto* e = new QLineEdit(pai);
    e->setObjectName(nome);
    e->setAlignment(Qt::AlignRight);
    return e;
}

}  // namespace

TfoRecebeDadosMargem::TfoRecebeDadosMargem(db::Table* dsVal, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("foRecebeDadosMargem"));
    setWindowTitle(QStringLiteral("Recebe dados para cálculo da margem de contribuição"));
    DBEdit1 = editNumerico(this, QStringLiteral("DBEdit1"));
    DBEdit2 = editNumerico(this, QStringLiteral("DBEdit2"));
    DBEdit3 = editNumerico(this, QStringLiteral("DBEdit3"));
    btFechar = ui::namedButton(this, QStringLiteral("btFechar"), QStringLiteral("Fechar"));
    connect(btFechar, &QPushButton::clicked, this, [this] { btFecharClick(); });

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(
        ui::labelledGrid({{ui::fieldLabel(this, {}, QStringLiteral("% Comissão"), DBEdit1), DBEdit1},
                          {ui::fieldLabel(this, {}, QStringLiteral("% Lucro"), DBEdit2), DBEdit2},
                          {ui::fieldLabel(this, {}, QStringLiteral("% Juro Mensal"), DBEdit3), DBEdit3}}));
    layout->addLayout(ui::buttonRow({btFechar}));

    // load() copies the row's current values into the edits, so dsVal must already be on the
    // insert-mode row when the dialog is built.
    campos_.bind(DBEdit1, dsVal, QStringLiteral("Valor1"));
    campos_.bind(DBEdit2, dsVal, QStringLiteral("Valor2"));
    campos_.bind(DBEdit3, dsVal, QStringLiteral("Valor3"));
    campos_.load();
    ui::EnterMovesFocus::install(this);
}

TfoRecebeDadosMargem::~TfoRecebeDadosMargem()
{
    // Clears the global only while it still points here, so a pointer to a newer dialog is left
    // alone.
    if (foRecebeDadosMargem == this) foRecebeDadosMargem = nullptr;
}

void TfoRecebeDadosMargem::FormShow()
{
    DBEdit1->setFocus();
}

void TfoRecebeDadosMargem::btFecharClick()
{
    close();
}

void TfoRecebeDadosMargem::done(int resultado)
{
    // A store failure returns before QDialog::done, so the dialog stays open with the typed text
    // for correction.
    try {
        campos_.store();
    } catch (const db::DbError& e) {
        ui::error(e.message());
        return;
    }
    QDialog::done(resultado);
}

void TfoRecebeDadosMargem::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Only show events the application requests, not those the window system sends, move focus to
    // the first edit.
    if (!event->spontaneous()) FormShow();
}

void MargemContribuicaoPorNiveis(db::Table& TMPVALORES, const DocumentKey& documento, int codClifor, int vctCodigo,
                                 QWidget* parent)
{
    if (!TMPVALORES.active()) {
        TMPVALORES.database().ensureTable(data::tabelaTmpValores());
        TMPVALORES.open();
    }
    // The guard below cancels this row on any exit, by return or exception, whenever it is still
    // in insert mode.
    TMPVALORES.insert();
    struct Descarta {
        db::Table& tabela;
        ~Descarta()
        {
            if (tabela.state() == db::DatasetState::Insert) tabela.cancel();
        }
    } descarta{TMPVALORES};

    foRecebeDadosMargem = new TfoRecebeDadosMargem(&TMPVALORES, parent);
    ui::execModal(*foRecebeDadosMargem);
    // Deleting the dialog before the report clears foRecebeDadosMargem through the destructor; the
    // typed values stay in the row.
    delete foRecebeDadosMargem;

    DadosMargem dados = LeDadosMargem(documento, codClifor, true, vctCodigo);
    dados.comissao = core::Currency::fromDouble(TMPVALORES.value(QStringLiteral("Valor1")).toDouble());
    dados.lucro = core::Currency::fromDouble(TMPVALORES.value(QStringLiteral("Valor2")).toDouble());
    dados.juroMensal = core::Currency::fromDouble(TMPVALORES.value(QStringLiteral("Valor3")).toDouble());
    EmiteMargem(dados);
}

}  // namespace plexon::quotes
