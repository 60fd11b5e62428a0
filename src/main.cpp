// Program start: one instance per user and installation, the table definitions, the long-lived
// forms and data modules, then the company form until it closes.
#include "core/ContextEvents.h"
#include "core/Contexto.h"
#include "data/DMAS.h"
#include "data/DMClifor.h"
#include "data/DMFilial.h"
#include "data/DMMovEst.h"
#include "data/DMMovPed.h"
#include "data/DataTables.h"
#include "foundation/LimiteCodigo.h"
#include "foundation/Parametros.h"
#include "foundation/ParametrosEmpresa.h"
#include "platform/db/Errors.h"
#include "platform/os/SingleInstance.h"
#include "platform/ui/Application.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/QtTranslations.h"
#include "quotes/EscolheListaPreco.h"
#include "shell/DemoInstall.h"
#include "shell/MenuEmpresa.h"
#include "shell/MenuFilial.h"
#include "shell/MenuOS.h"
#include "shell/ProgramControl.h"

#include <QApplication>
#include <QLocale>

using namespace plexon;

int main(int argc, char* argv[])
{
    ui::Application app(argc, argv);  // errors of handlers are shown, never fatal
    app.setApplicationName(QStringLiteral("Plexon32"));
    app.setApplicationDisplayName(QStringLiteral("Plexon32"));
    app.setQuitOnLastWindowClosed(false);  // the company form's close ends the program
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    ui::installQtTranslations(QLocale());  // "Sim", "Não", "Cancelar" and the print dialog in Portuguese

    os::SingleInstance instancia;
    instancia.setActivationHandler(&shell::bringToFront);
    if (!instancia.start(QStringLiteral("Plexon32"))) return 0;

    // "--demo" (the demo script) is this program's own option; the rest is the parent
    // program's command line.
    QStringList argumentos = app.arguments().mid(1);
    const bool demo = argumentos.removeAll(QStringLiteral("--demo")) > 0;
    core::storeCommandLine(argumentos);

    data::registerDataTables();
    foundation::hookParametersToContext();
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
    data::DMClifor = new data::TDMClifor;
    foundation::LimiteCodigo = new foundation::TLimiteCodigo;
    data::DMMovEst = new data::TDMMovEst;
    data::DMMovPed = new data::TDMMovPed;
    data::DMMovPed->LeParametroLogico = [](const QString& nome) {
        return foundation::LeParametroLogico(db::aliases::kBrixel, core::contexto().FilialAtual, nome);
    };
    data::DMFilial = new data::TDMFilial;
    data::DMAS = new data::TDMAS;
    quotes::foEscolheListaPreco = new quotes::TfoEscolheListaPreco;
    // The modules' datasets reopen on the folder of the company chosen next.
    core::onContextChange(core::ContextEvent::CompanyChosen, [] {
        data::DMClifor->FechaTabelas();
        data::DMMovEst->FechaTabelas();
        data::DMMovPed->FechaTabelas();
    });
    shell::installMainMenu(&shell::openMenuOS);  // shown when a branch is accepted

    shell::foMenuEmpresa->show();
    return app.exec();
}
