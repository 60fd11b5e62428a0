#pragma once
// Company parameters: named values per branch in the table `ParametrosEmpresa` of the company
// folder. Readers work on an in-memory copy of one branch's rows, filled by one query at the
// first read and kept until dropped (at each company choice and before a branch's parameters
// are loaded), so the many reads of a branch acceptance cost one query in all.
#include "platform/db/TableDef.h"

#include <QString>

namespace plexon::foundation {

// Definition of `ParametrosEmpresa`; registered on first use of this module (or explicitly).
db::TableDef tabelaParametrosEmpresa();
void registerParametrosEmpresaTable();

// Fills the copy of the branch's rows unless it holds them already (a read for another branch
// or company folder than the copy's fills it anew). Rows are taken in
// `CodParametro` order; of two rows with one name the first wins. A failure shows
// "Erro na abertura da sessão de parametros : " with the error and leaves no copy, so the
// next read tries again.
void AbreParametros(const QString& Banco, int Filial);

// `ValorBoolean` / `ValorStr` of the row named exactly `NomeParametro` (letter case counts);
// false / empty text when there is none or the rows could not be read.
bool LeParametroLogico(const QString& Banco, int Filial, const QString& NomeParametro);
QString LeParametroTexto(const QString& Banco, int Filial, const QString& NomeParametro);

// Inserts the branch's parameter, or updates every row of the branch with that name, in one
// write transaction; the table is created when the company folder has none. `DescParametro`
// takes the name. Values are bound, never pasted. On failure shows
// "Erro na atualização da tabela de parametros " with the error, a line break and the
// statement (with its placeholders) and returns false; with OnFailure::LogOnly the same text
// goes to the log instead (a retry of a failure the user has already been shown).
enum class OnFailure { Show, LogOnly };
bool GravaParametro(const QString& Banco, int Filial, const QString& NomeParametro, int CodParametro, bool ValorBoolean,
                    int ValorNumerico, const QString& ValorStr, OnFailure falha = OnFailure::Show);

// Drops the copy; the next read fills it again.
void FechaCacheParametros();

// Number of fill queries issued since the program started (tests observe the cache with it).
int ConsultasCacheParametros();

}  // namespace plexon::foundation
