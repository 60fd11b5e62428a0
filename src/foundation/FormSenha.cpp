/*
 * Builds the function-password dialog: a function-password edit, a framed panel with a user code
 * and a user password, and OK and Cancel buttons wired to accept and reject. FormShow opens the
 * users table and, only when the operation asks for a user, the dated access-log table, then
 * empties the edits. Encerra closes both tables again. PedeUsuario reads the panel's visibility,
 * which FormShow sets, so its answer follows the last FormShow. An event filter on the three edits
 * turns Enter into moving the focus or clicking OK.
 */
#include "foundation/FormSenha.h"

#include "core/Contexto.h"
#include "foundation/TabelasAcesso.h"
#include "platform/db/Database.h"
#include "platform/db/Table.h"
#include "platform/os/Clock.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FormBlocks.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace plexon::core;

namespace plexon::foundation {

namespace {

// Creates a line edit owned by parent; a tamanho of 0 or less keeps Qt's default maximum length,
// and senha masks what is typed.
QLineEdit* edicao(QWidget* parent, const char* nome, int tamanho, bool senha)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(nome));
    if (tamanho > 0) e->setMaxLength(tamanho);
    if (senha) e->setEchoMode(QLineEdit::Password);
    return e;
}

QLabel* rotulo(QWidget* parent, const char* nome, const QString& texto)
{
    auto* l = new QLabel(texto, parent);
    l->setObjectName(QLatin1String(nome));
    return l;
}

}  // namespace

TFormSenha::TFormSenha(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FormSenha"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    Label1 = rotulo(this, "Label1", QStringLiteral("Senha"));
    EdSenha = edicao(this, "EdSenha", 0, true);

    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFrameShape(QFrame::StyledPanel);
    Label2 = rotulo(Panel1, "Label2", QStringLiteral("Usuário"));
    Label3 = rotulo(Panel1, "Label3", QStringLiteral("Senha"));
    // The user code takes at most 6 characters and its password at most 8, while the function
    // password above was given no limit (0).
    edUsuario = edicao(Panel1, "edUsuario", 6, false);
    edSenhaUsu = edicao(Panel1, "edSenhaUsu", 8, true);
    Panel1->setLayout(ui::labelledGrid({{Label2, edUsuario}, {Label3, edSenhaUsu}}));

    btnOK = ui::namedButton(this, QStringLiteral("btnOK"), QStringLiteral("OK"));
    btnCancelar = ui::namedButton(this, QStringLiteral("btnCancelar"), QStringLiteral("Cancelar"));
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancelar, &QPushButton::clicked, this, &QDialog::reject);

    auto* senha = new QHBoxLayout;
    senha->addWidget(Label1);
    senha->addWidget(EdSenha);
    auto* botoes = ui::buttonRow({btnOK, btnCancelar});
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(senha);
    layout->addWidget(Panel1);
    layout->addLayout(botoes);
    // SetFixedSize makes the dialog follow its contents, so it shrinks and grows as FormShow hides
    // or shows Panel1.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // tbUsu is bound to its table here, while tbLog gets only its database; its table name depends
    // on the date and is set in FormShow.
    tbUsu = new db::Table(db::aliases::kBrixel, QStringLiteral("Usuarios"), this);
    tbUsu->setObjectName(QStringLiteral("tbUsu"));
    tbLog = new db::Table(this);
    tbLog->setObjectName(QStringLiteral("tbLog"));
    tbLog->setDatabaseName(db::aliases::kBrixel);

    // The filter sees each key press before the edit does, so Enter can be consumed there.
    for (QLineEdit* e : {EdSenha, edUsuario, edSenhaUsu}) e->installEventFilter(this);
}

bool TFormSenha::PedeUsuario() const
{
    // isVisibleTo(this) rather than isVisible, so the answer is right while the dialog itself is
    // still hidden, as it is when FormShow runs.
    return Panel1->isVisibleTo(this);
}

void TFormSenha::FormShow(const QString& infUsuario)
{
    const QDate hoje = os::Clock::today();
    // Closes what a previous use left open before opening the tables again.
    Encerra();
    tbUsu->open();
    Panel1->hide();
    if (contexto().NumeroClienteInstalacao == 164) ui::message(infUsuario);
    // Trimmed and upper-cased, so " s " also counts; any other value, empty included, leaves the
    // panel hidden and tbLog closed.
    if (infUsuario.trimmed().toUpper() == QLatin1String("S")) {
        Panel1->show();
        const db::TableDef log = tabelaLogAcesso(hoje);
        // The month's log table is made when missing before tbLog opens it; an error here leaves
        // the edits uncleared.
        db::Database::at(db::aliases::kBrixel).ensureTable(log);
        tbLog->setTableName(log.name);
        tbLog->open();
    }
    EdSenha->clear();
    edUsuario->clear();
    edSenhaUsu->clear();
    EdSenha->setFocus();
}

void TFormSenha::Encerra()
{
    tbUsu->close();
    tbLog->close();
    EdSenha->clear();
    edSenhaUsu->clear();
}

bool TFormSenha::eventFilter(QObject* watched, QEvent* event)
{
    // Events other than Return or Enter key presses go to the base filter unchanged.
    if (event->type() != QEvent::KeyPress) return QDialog::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key != Qt::Key_Return && key != Qt::Key_Enter) return QDialog::eventFilter(watched, event);
    if (watched == EdSenha) {
        if (PedeUsuario())
            edUsuario->setFocus();
        else
            btnOK->click();
    } else if (watched == edUsuario) {
        edSenhaUsu->setFocus();
    } else if (watched == edSenhaUsu) {
        btnOK->click();
    } else {
        return QDialog::eventFilter(watched, event);
    }
    // A handled Enter is consumed, so the edit never processes it; clicking OK emits clicked,
    // which accepts the dialog.
    return true;
}

}  // namespace plexon::foundation
