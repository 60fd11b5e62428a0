#pragma once
// Running an external program (a registry lookup that leaves an answer file) and waiting for it.
#include <QString>
#include <QStringList>

class QDialog;

namespace plexon::core {

// Starts `Programa` (a Windows or local path) with `Parametros` as its argument list, in the
// program's own folder, and waits until it ends. While it runs, a small window "Aguardando ..."
// keeps the program's windows painted and offers "Interromper", which ends the external
// program. True when the program ran to its end (whatever its exit code); false when it could
// not be started or was interrupted.
bool ExecutaEAguarda(const QString& Programa, const QStringList& Parametros);

// How long a program may take before the wait window shows (a quick program shows none).
inline constexpr int kEsperaSemJanelaMs = 300;
// How long an interrupted program has to end before it is killed.
inline constexpr int kPrazoTerminoMs = 3000;

}  // namespace plexon::core
