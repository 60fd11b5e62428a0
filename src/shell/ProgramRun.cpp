#include "shell/ProgramRun.h"

#include "core/Contexto.h"
#include "data/DMFilial.h"
#include "data/DataTables.h"
#include "foundation/Parametros.h"
#include "platform/db/Database.h"
#include "platform/db/Errors.h"
#include "platform/db/ServerCopy.h"
#include "platform/os/SingleInstance.h"
#include "platform/os/TerminationSignals.h"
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

#include <QLocale>
#include <QTextStream>

namespace plexon::shell {

int runProgram(ui::Application& app)
{
    app.setApplicationName(QStringLiteral("Plexon32"));
    app.setApplicationDisplayName(QStringLiteral("Plexon32"));
    app.setQuitOnLastWindowClosed(false);  // the company form's close ends the program
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    ui::installQtTranslations(QLocale());  // "Sim", "Não", "Cancelar" and the print dialog in Portuguese

    data::registerDataTables();
    printouts::registerFirmPrintouts();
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
    if (!startAsOnlyProgram(instancia)) return 0;
    // Asked to end by the system (a shutdown, the session gone): every connection closes after
    // the last write, and the signal ends the program; a record being typed is given up unsaved.
    os::endOnTerminationSignals([] { db::Database::closeAll(); });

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
            CriaInstalacaoDemo(instalacaoDemo);
        } catch (const db::DbError& e) {
            ui::error(e.message());
            return 1;
        }
    }

    foMenuEmpresa = new TfoMenuEmpresa;
    MenuFilial = new TMenuFilial;
    data::DMFilial = new data::TDMFilial;
    CriaModulosPrograma();
    installMainMenu(&openMenuOS);  // shown when a branch is accepted

    foMenuEmpresa->show();
    return app.exec();
}

}  // namespace plexon::shell
