// Program start: one instance per user and installation, the table definitions, the long-lived
// forms and data modules, then the company form until it closes.
#include "core/Contexto.h"
#include "data/DMFilial.h"
#include "data/DataTables.h"
#include "foundation/LimiteCodigo.h"
#include "foundation/Parametros.h"
#include "platform/db/Errors.h"
#include "platform/os/SingleInstance.h"
#include "platform/ui/Application.h"
#include "platform/ui/Dialogs.h"
#include "shell/Aplicacao.h"
#include "shell/DemoInstall.h"
#include "shell/MenuEmpresa.h"
#include "shell/MenuFilial.h"
#include "shell/MenuOS.h"

#include <QApplication>
#include <QLocale>

using namespace plexon;

namespace {

// A later start asked this one to come forward: the window in use is the modal one, or the
// company form.
void trazParaFrente()
{
    QWidget* w = QApplication::activeModalWidget();
    if (!w) w = shell::foMenuEmpresa;
    if (!w) return;
    if (w->isMinimized()) w->showNormal();
    w->raise();
    w->activateWindow();
}

}  // namespace

int main(int argc, char* argv[])
{
    ui::Application app(argc, argv);  // errors of handlers are shown, never fatal
    app.setApplicationName(QStringLiteral("Plexon32"));
    app.setApplicationDisplayName(QStringLiteral("Plexon32"));
    app.setQuitOnLastWindowClosed(false);  // the company form's close ends the program
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));

    os::SingleInstance instancia;
    if (!instancia.start(QStringLiteral("Plexon32"))) return 0;
    QObject::connect(&instancia, &os::SingleInstance::activationRequested, &trazParaFrente);

    // "--demo" (the demo script) is this program's own option; the rest is the parent
    // program's command line.
    QStringList argumentos = app.arguments().mid(1);
    const bool demo = argumentos.removeAll(QStringLiteral("--demo")) > 0;
    core::GuardaLinhaComando(argumentos);

    data::registerDataTables();
    foundation::LigaParametrosAoContexto();
    if (demo) {
        try {
            shell::CriaInstalacaoDemo();
        } catch (const db::DbError& e) {
            ui::error(e.message());
            return 1;
        }
    }

    shell::foMenuEmpresa = new shell::TfoMenuEmpresa;
    shell::MenuFilial = new shell::TMenuFilial;
    data::DMFilial = new data::TDMFilial;
    foundation::LimiteCodigo = new foundation::TLimiteCodigo;
    shell::InstalaMenuPrincipal(&shell::AbreMenuOS);  // shown when a branch is accepted

    shell::foMenuEmpresa->show();
    return app.exec();
}
