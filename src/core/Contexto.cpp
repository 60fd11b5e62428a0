/*
 * Holds the single Contexto and the stored command line as function-local statics built on first
 * use. commandLineArgument reads arguments by 1-based position, and startedByOsExec checks
 * argument 1.
 */
#include "core/Contexto.h"

namespace plexon::core {

namespace {
QStringList& linhaComando()
{
    static QStringList argumentos;
    return argumentos;
}
}  // namespace

Contexto& contexto()
{
    static Contexto c;
    return c;
}

void storeCommandLine(const QStringList& argumentos)
{
    linhaComando() = argumentos;
}

QString commandLineArgument(int n)
{
    const QStringList& a = linhaComando();
    // n = 0, or n past the last argument, gives an empty string.
    return n >= 1 && n <= a.size() ? a[n - 1].trimmed() : QString();
}

bool startedByOsExec()
{
    // The trimmed argument must match kOsExec exactly, case included.
    return commandLineArgument(1) == kOsExec;
}

}  // namespace plexon::core
