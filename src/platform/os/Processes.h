#pragma once
// Starting other programs and opening files or addresses with the desktop's handler.
#include <QString>
#include <QStringList>
#include <QUrl>

namespace plexon::os {

// Starts a program and returns at once; false when it could not be started.
bool startProgram(const QString& program, const QStringList& arguments = {}, const QString& workingDir = {});

// Runs a program to its end and returns its exit code; -1 when it could not start, crashed
// or did not end within timeoutMs (then it is killed). A negative timeout waits forever.
int runProgram(const QString& program, const QStringList& arguments = {}, const QString& workingDir = {},
               int timeoutMs = -1);

// What a text names for the desktop to open: an address with a scheme ("https://...",
// "mailto:...") as it is, any other text as a file path mapped with Paths::localPath
// ("C:\x\a.pdf"). What may be opened is decided by ui::openOutside.
QUrl shellUrl(const QString& fileOrUrl);

// Replaces the running program with a fresh start of itself, with the same arguments and the
// current environment (for settings the libraries read as they load, before main). Returns only
// when the start failed.
void restartProgram(char* argv[]);

}  // namespace plexon::os
