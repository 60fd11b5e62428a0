#pragma once
// The action log: who did what, one table per month in the company folder
// ("LogSys_" + MM + "_" + YYYY), and the catalogue `LogSys_Tipos` of the windows ("J"),
// actions ("A") and tables ("T") ever logged.
#include <QString>
#include <functional>

namespace plexon::db {
class Database;
}

namespace plexon::foundation {

// Description of an action letter: "L" Login, "A" Acesso, "C" Consulta, "E" Editar,
// "X" Excluir, "I" Inserir, "S" Autentica Senha, "R" Relatorio; empty for any other.
QString DescricaoAcaoLog(const QString& Acao);

// Appends one entry to the month's table of the company folder, creating the table and the
// catalogue on first use, and adds the entry's window, action description and table to the
// catalogue when it lacks them (empty names are not catalogued). An empty `Usuario` is stored
// as "Nenhum"; texts are cut to their field sizes. The entry and its catalogue names are one unit
// of work. A failure is shown as "Erro ao gravar log de sistema : " with the error's text, and
// false comes back. Inside a unit of work, the entry is part of it: a failure throws DbError with
// that text instead, the unit rolls back whole and its owner shows the one message.
bool GravaLogSistema(int Filial, const QString& Janela, const QString& Acao, const QString& Usuario,
                     const QString& Tabela, const QString& Log);

// A write (a post, a delete) and its log line as one unit of work on `banco`: both are stored or
// neither, and a failure of either throws DbError, for the caller to show.
void GravaComLogSistema(db::Database& banco, const std::function<void()>& grava, int Filial, const QString& Janela,
                        const QString& Acao, const QString& Usuario, const QString& Log);

}  // namespace plexon::foundation
