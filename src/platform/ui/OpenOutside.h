#pragma once
// What the program hands to the desktop to open: web addresses, and the files it wrote itself
// for the user to open (the exports of its reports). Anything else (other schemes, any other
// file, a program) is refused with a message, so that text read from data or settings can never
// make the desktop run something.
#include <QString>

namespace plexon::ui {

// Records a file the program has just written for the user to open (a local path).
void registerExportFile(const QString& localPath);

// Opens an http or https address with the browser, or a recorded export file (local or Windows
// path) with the desktop's handler. A recorded file must still be the plain file that was
// written (not replaced by a link). Refused, or taken by no program: a message and false.
bool openOutside(const QString& addressOrFile);

inline const QString kMensagemAberturaRecusada =
    QStringLiteral("\"%1\" não pode ser aberto: só são abertos endereços http ou https e arquivos gerados pelo "
                   "sistema.");
inline const QString kMensagemAberturaFalhou = QStringLiteral("Nenhum programa abriu \"%1\".");

}  // namespace plexon::ui
