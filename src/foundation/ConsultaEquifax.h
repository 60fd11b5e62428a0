#pragma once
// Starting the credit-bureau query program for a customer; nothing of its work is read back.
#include <QString>

namespace plexon::foundation {

inline const QString kProgramaConsultaEquifax = QStringLiteral("ConsEquifax.exe");

// Starts "ConsEquifax.exe" of the install folder, without waiting, with the arguments "0", the
// current branch and `CodClifor`. In a start by the parent program the user needs the
// permission "AcessoConsEquifaxAuto". A missing program is reported. True when it started.
bool ExecutaConsultaEquifax(int Reservado, int CodClifor);

}  // namespace plexon::foundation
