#pragma once
// The program's run once its application object is made: the table definitions and printouts
// registered, "--copy-to-server", one program per program folder, its end on the system's
// signals, the parent program's command line (or "--demo[=<installation>]"), the long-lived forms
// and data modules, then the company form until the program ends. The program's main calls it, after installing the CNPJ inquiry's
// browser, which only the program links; so does a test that runs the program.
namespace plexon::ui {
class Application;
}

namespace plexon::shell {

// Returns the program's exit code.
int runProgram(ui::Application& app);

}  // namespace plexon::shell
