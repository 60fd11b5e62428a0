// Program start: one instance per user and installation, the table definitions, the long-lived
// forms and data modules, then the company form until it closes.
#include "core/Contexto.h"
#include "customers/web/ConsultaCnpjWeb.h"
#include "data/DMFilial.h"
#include "data/DataTables.h"
#include "foundation/Parametros.h"
#include "platform/db/Errors.h"
#include "platform/db/ServerCopy.h"
#include "platform/os/Processes.h"
#include "platform/os/SingleInstance.h"
#include "platform/ui/Application.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/QtTranslations.h"
#include "printouts/FirmPrintouts.h"
#include "shell/DemoInstall.h"
#include "shell/MenuEmpresa.h"
#include "shell/MenuFilial.h"
#include "shell/MenuOS.h"
#include "shell/ProgramControl.h"
#include "shell/ProgramModules.h"

#include <QApplication>
#include <QLocale>
#include <QTextStream>

using namespace plexon;

int main(int argc, char* argv[])
{
    const QLocale brasil(QLocale::Portuguese, QLocale::Brazil);
    // Qt reads the system's time locale as its libraries load, before main: the program starts
    // again once with its own.
    if (ui::useLocaleForSystemDates(brasil)) os::restartProgram(argv);
    ui::Application app(argc, argv);      // errors of handlers are shown, never fatal
    app.setApplicationName(QStringLiteral("Plexon32"));
    app.setApplicationDisplayName(QStringLiteral("Plexon32"));
    app.setQuitOnLastWindowClosed(false);  // the company form's close ends the program
    QLocale::setDefault(brasil);
    ui::installQtTranslations(QLocale());  // "Sim", "Não", "Cancelar" and the print dialog in Portuguese

    data::registerDataTables();
    printouts::registerFirmPrintouts();
    customers::instalaConsultaCnpjWeb();
    // "--copy-to-server <company folder>": the folder's data copied to the installation's server.
    if (const qsizetype i = app.arguments().indexOf(QStringLiteral("--copy-to-server")); i >= 0) {
        QTextStream out(stdout), err(stderr);
        if (i + 1 >= app.arguments().size()) {
            err << "uso: --copy-to-server <pasta da empresa>" << Qt::endl;
            return 2;
        }
        try {
            db::copyFolderToServer(app.arguments()[i + 1], [&out](const QString& linha) { out << linha << Qt::endl; });
        } catch (const db::DbError& e) {
            err << e.message() << Qt::endl;
            return 1;
        }
        return 0;
    }

    os::SingleInstance instancia;
    if (!shell::startAsOnlyProgram(instancia)) return 0;

    // "--demo" or "--demo=<installation number>" (the demo script) is this program's own
    // option; the rest is the parent program's command line.
    QStringList argumentos = app.arguments().mid(1);
    bool demo = false;
    int instalacaoDemo = 0;
    for (auto it = argumentos.begin(); it != argumentos.end();) {
        if (*it == QLatin1String("--demo") || it->startsWith(QLatin1String("--demo="))) {
            demo = true;
            instalacaoDemo = it->section(QLatin1Char('='), 1).toInt();
            it = argumentos.erase(it);
        } else {
            ++it;
        }
    }
    core::storeCommandLine(argumentos);

    foundation::hookParametersToContext();
    if (demo) {
        try {
            shell::CriaInstalacaoDemo(instalacaoDemo);
        } catch (const db::DbError& e) {
            ui::error(e.message());
            return 1;
        }
    }

    shell::foMenuEmpresa = new shell::TfoMenuEmpresa;
    shell::MenuFilial = new shell::TMenuFilial;
    data::DMFilial = new data::TDMFilial;
    shell::CriaModulosPrograma();
    shell::installMainMenu(&shell::openMenuOS);  // shown when a branch is accepted

    shell::foMenuEmpresa->show();
    return app.exec();
}
