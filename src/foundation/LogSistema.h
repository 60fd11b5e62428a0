#pragma once
// The action log: who did what, one table per month in the company folder
// ("LogSys_" + MM + "_" + YYYY), and the catalogue `LogSys_Tipos` of the windows ("J"),
// actions ("A") and tables ("T") ever logged.
#include <QString>

namespace plexon::foundation {

// Description of an action letter: "L" Login, "A" Acesso, "C" Consulta, "E" Editar,
// "X" Excluir, "I" Inserir, "S" Autentica Senha, "R" Relatorio; empty for any other.
QString DescricaoAcaoLog(const QString& Acao);

// Appends one entry to the month's table of the company folder, creating the table and the
// catalogue on first use, and adds the entry's window, action description and table to the
// catalogue when it lacks them (empty names are not catalogued). An empty `Usuario` is stored
// as "Nenhum"; texts are cut to their field sizes. A failure is shown as
// "Erro ao gravar log de sistema : " with the error's text, and the caller's work goes on; inside
// a unit of work, that unit then rolls back whole (its commit throws), the entry being part of it.
void GravaLogSistema(int Filial, const QString& Janela, const QString& Acao, const QString& Usuario,
                     const QString& Tabela, const QString& Log);

}  // namespace plexon::foundation
