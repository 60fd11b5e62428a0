#pragma once
// The data folder of a company of the company list, from the `Diretorio` the data keep (a row
// of `Empresa`, the offered companies, `DirMatriz`): the alias drive followed by it. Only a
// folder of safe names that a listed company names is taken, and, where another company's
// tables are to be read or written, only one that holds a database already: opening one would
// create an empty database in any folder.
#include <QString>

namespace plexon::data {

// A resolved company folder, or why it was refused in the user's words.
struct CompanyFolder {
    QString folder;         // the local data folder; empty when refused
    QString windowsFolder;  // alias drive + `Diretorio`, Windows form, no trailing separator
    QString refusal;        // the message to show when refused
    explicit operator bool() const { return !folder.isEmpty(); }
};

enum class CompanyDatabase {
    Required,  // another company's tables are used: its database must exist
    Optional,  // the company is being chosen: its database is opened (or made) by the choice
};

// The folder of the company whose `Diretorio` is `diretorio` (letter case, "/" or "\" and a
// trailing separator do not matter). Refused: an unsafe or empty name, a name no row of
// `Empresa` holds, a folder that does not exist, and with CompanyDatabase::Required a folder
// without a database.
CompanyFolder companyFolder(const QString& diretorio, CompanyDatabase banco = CompanyDatabase::Required);

// A data folder that the program itself names below the alias drive ("Brixel\Filial", where an
// installation keeps a copy of its customers): the same checks but the company list, and its
// database must exist.
CompanyFolder driveFolder(const QString& diretorio);

// The `Diretorio` of the company `codigo` of `Empresa`; empty when no row has that code.
QString companyDirectory(int codigo);

}  // namespace plexon::data
