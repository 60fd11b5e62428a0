/*
 * Builds the table definitions of the access checks and logs as chained TableDef calls, one
 * function per table: fields with their sizes, required flags and key. The two log tables take a
 * date and derive a monthly name from it, so every date of one month maps to the same table.
 * registraTabelaUsuarios hands the Usuarios definition to db::registerTable.
 */
#include "foundation/TabelasAcesso.h"

namespace plexon::foundation {

using db::TableDef;

TableDef tabelaGruposPorUsuario()
{
    return TableDef("GruposPorUsuario")
        .longInt("CodFilGrupo")
        .text("CodUsuario", 20)
        .longInt("CodGrupo")
        .key({"CodFilGrupo", "CodUsuario", "CodGrupo"});
}

TableDef tabelaPermissoesPorGrupo()
{
    return TableDef("PermissoesPorGrupo")
        .longInt("CodGrupoUsuario")
        .longInt("Permissao")
        .text("NomePermissao", 60)
        .text("DescPermissao", 100)
        .key({"CodGrupoUsuario", "Permissao"});
}

TableDef tabelaGruposUsuarios()
{
    return TableDef("GruposUsuarios")
        .longInt("CodigoGrupo")
        .text("DescGrupo", 40)
        .text("Ativo", 1)
        .key({"CodigoGrupo"});
}

TableDef tabelaPermissoes()
{
    // Keyed by NomePermissao alone, so each permission name can appear once.
    return TableDef("permissoes").text("NomePermissao", 60).text("DescPermissao", 100).key({"NomePermissao"});
}

TableDef tabelaUsuarios()
{
    return TableDef("Usuarios").text("Codigo", 6).text("Senha", 8).text("Nivel", 3).key({"Codigo"});
}

void registraTabelaUsuarios()
{
    db::registerTable(tabelaUsuarios());
}

QString nomeLogAcesso(const QDate& data)
{
    // The day is dropped, so all dates of one month give the same name, and the two-digit year
    // repeats every century.
    return QStringLiteral("Log") + data.toString(QStringLiteral("yyMM"));
}

TableDef tabelaLogAcesso(const QDate& data)
{
    // No key is declared, so rows with identical values are all kept.
    return TableDef(nomeLogAcesso(data))
        .dateTime("DataHora")
        .text("Tabela", 20)
        .text("Acesso", 30)
        .text("Registro", 100)
        .text("Operacao", 1)
        .text("Usuario", 6);
}

QString nomeLogSistema(const QDate& data)
{
    // Month first and then the four-digit year, the reverse of nomeLogAcesso's order.
    return QStringLiteral("LogSys_") + data.toString(QStringLiteral("MM")) + QLatin1Char('_') +
           data.toString(QStringLiteral("yyyy"));
}

TableDef tabelaLogSistema(const QDate& data)
{
    // The key is every required field plus AutoInc, so two actions with equal Filial, Data, Hora,
    // Janela, Acao and Usuario still differ by their AutoInc number.
    return TableDef(nomeLogSistema(data))
        .longInt("Filial")
        .required("Filial")
        .date("Data")
        .required("Data")
        .time("Hora")
        .required("Hora")
        .text("Janela", 60)
        .required("Janela")
        .text("Acao", 1)
        .required("Acao")
        .text("Usuario", 6)
        .required("Usuario")
        .autoInc("AutoInc")  // numbered by the engine, so not checked as required before the post
        .text("Tabela", 30)
        .text("Log", 250)
        .key({"Filial", "Data", "Hora", "Janela", "Acao", "Usuario", "AutoInc"});
}

TableDef tabelaLogSysTipos()
{
    // No key is declared; each row pairs a one-character Tipo with a Campo name.
    return TableDef("LogSys_Tipos").text("Tipo", 1).text("Campo", 60);
}

}  // namespace plexon::foundation
