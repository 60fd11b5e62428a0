#pragma once
// The small ini-file helpers and the print folders read from the configuration files.
// Ini files are never required: a missing file, section or key reads as empty text.
#include <QString>

namespace plexon::foundation {

// Value of `Chave` in section `Secao` of the ini file `Arquivo` (a full Windows or local
// path); empty text when the file, section or key is missing.
QString LeIni(const QString& Arquivo, const QString& Secao, const QString& Chave);

// Writes `Valor` under `Secao` / `Chave` into the file named `Arquivo` inside the folder
// `Pasta`, creating file and section when missing. False when `Arquivo` is not a file
// name or relative path below `Pasta` (no drive, no "..") or the file cannot be written.
bool GravaIni(const QString& Valor, const QString& Secao, const QString& Chave, const QString& Pasta,
              const QString& Arquivo);

// Sets the print folders of parametros(): `DirImpTmp` from "ConfigBrixel.ini" of the install
// folder (default "c:\"), `DirImpTmpTS` from "ConfigBrixel.ini" of the program folder, and
// `PastaImpressaoTS`: `DirImpTmpTS` when set, else the branch's parameter "DirImpTmp", else "C".
void LeDiretorioImpressao();

inline const QString kConfigBrixelIni = QStringLiteral("ConfigBrixel.ini");

}  // namespace plexon::foundation
