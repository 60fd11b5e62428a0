// Program start: the program's own locale for the system's dates, its application object, the
// CNPJ inquiry's browser, then its run (shell::runProgram) until the company form closes.
#include "customers/web/ConsultaCnpjWeb.h"
#include "platform/os/Processes.h"
#include "platform/ui/Application.h"
#include "platform/ui/QtTranslations.h"
#include "shell/ProgramRun.h"

#include <QLocale>

using namespace plexon;

int main(int argc, char* argv[])
{
    // Qt reads the system's time locale as its libraries load, before main: the program starts
    // again once with its own.
    if (ui::useLocaleForSystemDates(QLocale(QLocale::Portuguese, QLocale::Brazil))) os::restartProgram(argv);
    ui::Application app(argc, argv);  // errors of handlers are shown, never fatal
    customers::instalaConsultaCnpjWeb();
    return shell::runProgram(app);
}
