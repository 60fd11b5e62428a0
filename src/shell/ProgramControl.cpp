/*
 * Holds the shell's program-wide state in function-local statics and file globals: the quit action
 * and its flag, the installed main-menu opener, and the window last activated by the user.
 * followWindowInUse installs an application event filter that records each activated ordinary
 * window. startAsOnlyProgram installs that filter and registers bringToFront as the
 * single-instance activation handler. bringToFront picks a window through janelaEmUso in a fixed
 * order of preference. closeOtherForms and the main-menu opener are used by the forms that own the
 * module windows.
 */
#include "shell/ProgramControl.h"

#include "platform/os/Paths.h"
#include "platform/os/SingleInstance.h"
#include "platform/ui/Dialogs.h"

#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QWidget>

namespace plexon::shell {

namespace {
std::function<void()>& encerramento()
{
    // A function-local static, so it is built on first use, whatever the order in which globals
    // are initialised.
    static std::function<void()> acao;
    return acao;
}
// Set by quitProgram and cleared only by setQuitAction.
bool encerrando = false;

MainMenuOpener& menuPrincipal()
{
    static MainMenuOpener abre;
    return abre;
}
}  // namespace

void quitProgram()
{
    // The flag is set before the action runs, so code running during the shutdown already sees
    // isQuitting as true.
    encerrando = true;
    if (encerramento())
        encerramento()();
    else
        QCoreApplication::exit(0);
}

bool isQuitting()
{
    return encerrando;
}

std::function<void()> setQuitAction(std::function<void()> acao)
{
    encerrando = false;
    // An empty action makes quitProgram fall back to QCoreApplication::exit(0).
    return std::exchange(encerramento(), std::move(acao));
}

namespace {
bool mostravel(const QWidget* w)
{
    // A window whose centre lies on no screen counts as not showable.
    return w && w->isVisible() && QGuiApplication::screenAt(w->frameGeometry().center()) != nullptr;
}

bool janelaComum(const QWidget* w)
{
    // Popups and tooltips are never taken as the window in use.
    return w && w->isWindow() && w->windowType() != Qt::Popup && w->windowType() != Qt::ToolTip;
}

// The window the user activated last (an editor, a dialog), followed from the moment
// followWindowInUse ran.
QPointer<QWidget>& ultimaAtivada()
{
    // A QPointer becomes null when its widget is destroyed, so a released window is never
    // returned.
    static QPointer<QWidget> janela;
    return janela;
}

class SeguidorDeJanelas : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::WindowActivate && watched->isWidgetType()) {
            auto* w = static_cast<QWidget*>(watched);
            if (janelaComum(w)) ultimaAtivada() = w;
        }
        // Returning false lets every event go on to its target unchanged.
        return false;
    }
};

QWidget* janelaEmUso()
{
    // The order is: a showable modal window, then the last activated window, then the main menu,
    // then the first other showable top-level window.
    if (QWidget* modal = QApplication::activeModalWidget(); mostravel(modal)) return modal;
    // Where the user was working, while it is still open; minimised, it comes back too.
    if (QWidget* ultima = ultimaAtivada(); janelaComum(ultima) && ultima->isVisible() &&
                                           (ultima->isMinimized() || mostravel(ultima)))
        return ultima;
    QWidget* outra = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (!janelaComum(w) || !mostravel(w)) continue;
        // Matches the object name set in the TfoMenuOS constructor.
        if (w->objectName() == QLatin1String("foMenuOS")) return w;
        if (!outra) outra = w;
    }
    return outra;
}
}  // namespace

void followWindowInUse()
{
    static QPointer<SeguidorDeJanelas> seguidor;
    // Installed at most once; without an application object nothing is installed.
    if (seguidor || !qApp) return;
    seguidor = new SeguidorDeJanelas(qApp);
    qApp->installEventFilter(seguidor);
    // Starts from the window that is active now, since earlier activations were not seen.
    ultimaAtivada() = QApplication::activeWindow();
}

bool bringToFront()
{
    // Nothing is brought forward once the program is ending.
    if (isQuitting()) return false;
    QWidget* w = janelaEmUso();
    if (!w) return false;
    // A dialog comes back with the minimised window it belongs to.
    for (QWidget* janela = w; janela; janela = janela->parentWidget() ? janela->parentWidget()->window() : nullptr)
        if (janela->isMinimized())
            janela->setWindowState((janela->windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    w->show();
    w->raise();
    w->activateWindow();
    return true;
}

bool startAsOnlyProgram(os::SingleInstance& instancia)
{
    followWindowInUse();
    instancia.setActivationHandler(&bringToFront);
    if (instancia.start(QStringLiteral("Plexon32"))) return true;
    const QString pasta = QDir::toNativeSeparators(os::Paths::programDir());
    // The three messages cover the other instance still ending, having come forward, or being
    // busy.
    if (instancia.firstStillEnding())
        ui::message(QStringLiteral("O programa aberto nesta estação com a pasta de programa %1 está sendo encerrado "
                                   "e não terminou a tempo. Abra o programa de novo em instantes.")
                        .arg(pasta));
    else if (instancia.firstCameForward())
        ui::message(QStringLiteral("O programa já está aberto nesta estação com a pasta de programa %1: "
                                   "use a janela já aberta, que foi chamada à frente.")
                        .arg(pasta));
    else
        ui::message(QStringLiteral("O programa já está aberto nesta estação com a pasta de programa %1 e está "
                                   "ocupado: use a janela já aberta, que vem à frente assim que ele terminar o que "
                                   "está fazendo.")
                        .arg(pasta));
    return false;
}

bool closeOtherForms(const QStringList& excecoes)
{
    // Hidden forms kept for reuse count as open once they have been shown: their close handlers
    // release what they hold on the company's data. Forms never shown are left alone.
    bool todas = true;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        const bool aberto = w->isVisible() || w->testAttribute(Qt::WA_WState_ExplicitShowHide);
        // close() returns false when a form refuses to close; the loop still tries the remaining
        // forms.
        if (aberto && w->isWindow() && !excecoes.contains(w->objectName()) && !w->close()) todas = false;
    }
    return todas;
}

void installMainMenu(MainMenuOpener abre)
{
    menuPrincipal() = std::move(abre);
}

QWidget* openMainMenu()
{
    // With no opener installed, nullptr comes back.
    return menuPrincipal() ? menuPrincipal()() : nullptr;
}

}  // namespace plexon::shell
