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

// What shellOpen opens: an address with a scheme ("https://...", "mailto:...") as it is, any
// other text as a file path mapped with Paths::localPath ("C:\x\a.pdf").
QUrl shellUrl(const QString& fileOrUrl);

// Opens a file or address with the desktop's handler; false when none took it.
bool shellOpen(const QString& fileOrUrl);

}  // namespace plexon::os
