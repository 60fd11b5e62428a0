#pragma once
// Tables of the access checks and of the logs: the parent program's login base (read only
// here), the users of the function-password dialog, the monthly access log of that dialog and
// the monthly action log with its catalogue. `Usuarios` is registered in the process catalogue,
// so that a company without the suite's user register has it empty (a user not found is said as
// such); the login base belongs to the parent program, so a missing one is an error rather than
// an empty table created here, and the logs are created by their writers.
#include "platform/db/TableDef.h"

#include <QDate>

namespace plexon::foundation {

// Login base of the parent program (its own data folder, `DirBaseLogin`).
db::TableDef tabelaGruposPorUsuario();    // CodFilGrupo, CodUsuario, CodGrupo
db::TableDef tabelaPermissoesPorGrupo();  // CodGrupoUsuario, Permissao, NomePermissao, DescPermissao
db::TableDef tabelaGruposUsuarios();      // CodigoGrupo, DescGrupo, Ativo ("S" = active)
db::TableDef tabelaPermissoes();          // `permissoes`: NomePermissao, DescPermissao

// `Usuarios` of the company folder: Codigo (key), Senha, Nivel. The suite's user register
// writes it; the password is kept in the form that register stores it.
db::TableDef tabelaUsuarios();
void registraTabelaUsuarios();
inline const bool kTabelaUsuariosRegistrada = db::registerTableProvider(&registraTabelaUsuarios);

// Access log of the function-password dialog: "Log" + the date as YYMM ("Log2403"), no index.
QString nomeLogAcesso(const QDate& data);
db::TableDef tabelaLogAcesso(const QDate& data);

// Action log: "LogSys_" + MM + "_" + YYYY ("LogSys_03_2024"), and its catalogue `LogSys_Tipos`.
QString nomeLogSistema(const QDate& data);
db::TableDef tabelaLogSistema(const QDate& data);
db::TableDef tabelaLogSysTipos();

}  // namespace plexon::foundation
