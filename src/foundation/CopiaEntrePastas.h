#pragma once
// Copying rows of a registered table from one data folder into another: the folder of a company
// of the company list or a fixed folder under the current company's drive (a store's), checked
// before use, and the rows written through a table cursor on that folder (never a path in SQL,
// so a folder may as well be a schema on a database server).
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <optional>

namespace plexon::db {
class Dataset;
class Table;
}  // namespace plexon::db

namespace plexon::foundation {

// The data folder of the company whose `Diretorio` (relative to the alias drive) is `diretorio`;
// a refused one (unsafe name, no such company, no database there) shows why and gives nothing.
std::optional<QString> PastaEmpresaCopia(const QString& diretorio);

// The folder `relativo` ("Brixel\Loja01") under the drive of the current company (the first
// three characters of `DirEmpresa`); nothing when a component is unsafe or the folder holds no
// database.
std::optional<QString> PastaSobUnidade(const QString& relativo);

// Copies into the current (inserted or edited) record of `destino` every field it has from the
// current record of `origem`; auto-increment fields are left to the target folder.
void CopiaCampos(db::Dataset& origem, db::Table& destino);

// Deletes from `pasta` the rows of the registered table `tabela` whose `campos` equal `valores`,
// each under its record lock (a row that another workstation edits stops it with that error).
// The writes join the caller's unit of work on `pasta`.
void ApagaLinhas(const QString& pasta, const QString& tabela, const QStringList& campos, const QVariantList& valores);

// Inserts into `destino` the rows of `origem`'s registered table `tabela` whose `campos` equal
// `valores`; returns how many. The writes join the caller's unit of work on `destino`.
int CopiaLinhas(const QString& origem, const QString& destino, const QString& tabela, const QStringList& campos,
                const QVariantList& valores);

}  // namespace plexon::foundation
