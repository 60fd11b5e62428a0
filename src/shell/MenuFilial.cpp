/*
 * Runs the branch form that the company form shows modally. It lists the branches of DMFilial's
 * TFilial, or only the branch of argument 3 when the parent program started the run. When a branch
 * is accepted, it fills the branch context, names the place used in unsaved-data messages, opens
 * the main menu and hides itself until that menu is destroyed. The form deletes itself on close,
 * and the destructor clears the global MenuFilial. It then either brings back the company form,
 * which creates a new branch form on the next choice, or ends the program when the parent program
 * started it.
 */
#include "shell/MenuFilial.h"

#include "core/ContextEvents.h"
#include "core/Contexto.h"
#include "data/DMFilial.h"
#include "data/DataTables.h"
#include "platform/db/Database.h"
#include "platform/db/Errors.h"
#include "platform/os/Paths.h"
#include "platform/ui/Dialogs.h"
#include "shell/MenuEmpresa.h"
#include "shell/ProgramControl.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QStyle>

namespace plexon::shell {

using core::contexto;
using core::startedByOsExec;

// Pads the code to four digits: (7, "Centro") gives "0007 - Centro", the prefix that
// CodigoItemFilial reads back.
QString branchItemText(int filial, const QString& nome)
{
    return QStringLiteral("%1 - %2").arg(filial, 4, 10, QLatin1Char('0')).arg(nome);
}

std::optional<int> CodigoItemFilial(const QString& item)
{
    bool ok = false;
    // "0007 - Centro" gives 7. An empty combo text or a non-numeric prefix gives nullopt.
    const int codigo = item.left(4).trimmed().toInt(&ok);
    return ok ? std::optional<int>(codigo) : std::nullopt;
}

TMenuFilial::TMenuFilial(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("MenuFilial"));
    setWindowTitle(QStringLiteral("Menu Empresa"));
    // Closing destroys the form, so its destructor runs on every close that is accepted.
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(460, 170);

    Label1 = new QLabel(QStringLiteral("Filial"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    ComboBox1 = new QComboBox(this);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->setMinimumWidth(400);
    Label1->setBuddy(ComboBox1);
    LabelFilialAtual = new QLabel(this);
    LabelFilialAtual->setObjectName(QStringLiteral("LabelFilialAtual"));

    BotaoOK = new QPushButton(style()->standardIcon(QStyle::SP_DialogApplyButton), QStringLiteral("   Acessar Sistema"),
                              this);
    BotaoOK->setObjectName(QStringLiteral("BotaoOK"));
    BotaoOK->setDefault(true);
    BotaoSair = new QPushButton(style()->standardIcon(QStyle::SP_DialogCloseButton), QStringLiteral("   Sair"), this);
    BotaoSair->setObjectName(QStringLiteral("BotaoSair"));
    BotaoSair->setAutoDefault(false);
    BotaoOK->setMinimumWidth(160);
    BotaoSair->setMinimumWidth(110);
    connect(BotaoOK, &QPushButton::clicked, this, &TMenuFilial::BotaoOKClick);
    connect(BotaoSair, &QPushButton::clicked, this, &TMenuFilial::BotaoSairClick);

    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(20, 16, 20, 16);
    layout->addWidget(Label1, 0, 0, 1, 3);
    layout->addWidget(ComboBox1, 1, 0, 1, 3);
    layout->addWidget(LabelFilialAtual, 2, 0, 1, 3);
    layout->setRowStretch(3, 1);
    layout->addWidget(BotaoOK, 4, 1);
    layout->addWidget(BotaoSair, 4, 2);
    layout->setColumnStretch(0, 1);
}

TMenuFilial::~TMenuFilial()
{
    if (MenuFilial == this) MenuFilial = nullptr;
    // While the program is quitting, no form is shown again.
    if (isQuitting()) return;
    // Started by the parent program, leaving the branch form ends the program; otherwise the
    // company form comes back.
    if (startedByOsExec())
        quitProgram();
    else if (foMenuEmpresa)
        foMenuEmpresa->show();
}

void TMenuFilial::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Runs on every show, including the one after the main menu closes.
    FormShow();
}

void TMenuFilial::FormShow()
{
    if (!data::DMFilial) return;
    try {
        data::DMFilial->TFilial->open();
        data::DMFilial->TAcesso->open();
    } catch (const db::DbError& e) {
        ui::error(e.message());
        return;
    }
    // The list is filled only while nothing is selected, so later shows keep the items and the
    // selection. A list that stayed empty is tried again on the next show.
    if (ComboBox1->currentIndex() < 0) preencheLista();
}

// One item per branch; started by the parent program, only the branch of argument 3.
void TMenuFilial::preencheLista()
{
    db::Table& filial = *data::DMFilial->TFilial;
    const bool soUma = startedByOsExec();
    bool numero = false;
    // If argument 3 is not a number, no branch matches when the parent program started the run, so
    // the list stays empty and OK only warns.
    const int escolhida = core::commandLineArgument(3).toInt(&numero);
    if (soUma) ComboBox1->setEnabled(false);
    for (filial.first(); !filial.eof(); filial.next()) {
        const int codigo = filial.fieldByName(QStringLiteral("Filial")).asInteger();
        if (soUma && !(numero && codigo == escolhida)) continue;
        ComboBox1->addItem(branchItemText(codigo, filial.fieldByName(QStringLiteral("NOME")).asString()));
    }
    if (ComboBox1->count() > 0) ComboBox1->setCurrentIndex(0);
}

void TMenuFilial::BotaoOKClick()
{
    // The code is read back from the item text, not from the combo index.
    const std::optional<int> codigo = CodigoItemFilial(ComboBox1->currentText());
    if (!codigo || !data::DMFilial) {
        ui::warning(QStringLiteral("Nenhuma filial para acessar."));
        return;
    }
    db::Table& filial = *data::DMFilial->TFilial;
    bool achou = false;
    try {
        if (!filial.active()) filial.open();
        // findKey positions TFilial on the branch, and the fieldByName reads below depend on that
        // position.
        achou = filial.findKey({*codigo});
    } catch (const db::DbError& e) {
        ui::error(e.message());
    }
    if (achou) {
        // From now on this instance can only accept the same branch again.
        ComboBox1->setEnabled(false);
        auto& c = contexto();
        c.FilialAtual = filial.fieldByName(QStringLiteral("Filial")).asInteger();
        c.CodSistema = QStringLiteral("OS");
        c.CodSistemaModulo = c.CodSistema;
        c.NumeroClienteInstalacao = filial.fieldByName(QStringLiteral("FATMODNF")).asInteger();
        c.NomeFilial = filial.fieldByName(QStringLiteral("NOME")).asString();
        c.DirCobol = filial.fieldByName(QStringLiteral("DIRCOBOL")).asString();
        c.TerminalServer = filial.fieldByName(QStringLiteral("TermServ")).asBoolean();
        c.SistemaClifor = QStringLiteral("0");
        // A server marker in the program folder: never terminal-server printing here.
        if (QFileInfo::exists(os::Paths::programFile(QStringLiteral("Servidor.txt")))) c.TerminalServer = false;
        if (c.terminalServerOffForRun) c.TerminalServer = false;  // switched off in the print set-up

        LabelFilialAtual->setText(QStringLiteral("Filial em uso: %1").arg(branchItemText(c.FilialAtual, c.NomeFilial)));
        // What was not saved is said of the company and branch the user chose, not of a folder.
        db::Database::namePlace(db::aliases::kBrixel,
                                QStringLiteral(" na empresa %1, filial %2")
                                    .arg(c.NomeEmpresa.trimmed(), branchItemText(c.FilialAtual, c.NomeFilial.trimmed())));
        // If no menu is opened, this form stays visible for another try.
        if (QWidget* menu = openMainMenu()) {
            // The menu releases itself on close; this form then comes back.
            QPointer<TMenuFilial> eu(this);
            connect(menu, &QObject::destroyed, this, [eu] {
                if (eu && !isQuitting()) eu->show();
            });
            QWidget::setVisible(false);  // hidden: QDialog::hide would end the modal loop
        }
    }
    // The parameters of the current branch, also when its record had vanished meanwhile.
    core::notifyContext(core::ContextEvent::BranchAccepted);
}

void TMenuFilial::BotaoSairClick()
{
    // Started by the parent program, this ends the program directly instead of going through
    // closeEvent.
    if (startedByOsExec())
        quitProgram();
    else
        close();
}

void TMenuFilial::reject()
{
    // Esc goes through closeEvent, with its confirmation, instead of only ending the dialog.
    close();
}

void TMenuFilial::closeEvent(QCloseEvent* event)
{
    // Runs started by the parent program close without asking.
    if (!startedByOsExec() && !ui::confirm(QStringLiteral("Deseja encerrar do programa?"))) {
        event->ignore();
        return;
    }
    // A window where the user chose to keep a record being typed keeps the program open.
    if (!closeOtherForms({QStringLiteral("foMenuEmpresa"), objectName()})) {
        event->ignore();
        return;
    }
    // Closes TAcesso and TFilial, which FormShow opened.
    FormClose();
    event->accept();
}

void TMenuFilial::FormClose()
{
    closeOtherForms({QStringLiteral("foMenuEmpresa"), objectName()});
    if (data::DMFilial) {
        data::DMFilial->TAcesso->close();
        data::DMFilial->TFilial->close();
    }
}

}  // namespace plexon::shell
