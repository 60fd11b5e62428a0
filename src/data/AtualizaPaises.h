#pragma once
// The country table `PAISES` refreshed from the maker's remote database (a Firebird server):
// table "bxl_paises", columns `Cod_pais` and `Nome_pais`.
#include <QList>
#include <QString>
#include <QStringList>

namespace plexon::data {

// Where the remote database is. Kept in the install folder's "BancoRemoto.ini", section
// [BancoRemoto]: Servidor (host), Porta (0: the server's default), Banco (database path or
// alias on the server), Usuario, Senha. The file holds a password, so it must be readable by
// its owner only; the password is never logged nor shown.
struct ConexaoRemota {
    QString servidor;
    int porta = 0;
    QString banco;
    QString usuario;
    QString senha;
};

inline const QString kArquivoBancoRemoto = QStringLiteral("BancoRemoto.ini");
inline const QString kSecaoBancoRemoto = QStringLiteral("BancoRemoto");

// Reads the settings file of the install folder. Permissions wider than the owner's are
// narrowed to the owner (read and write) first. Throws db::DbError when the file is missing,
// names no server or database, or cannot be made private.
ConexaoRemota LeConexaoRemota();

struct PaisRemoto {
    QString codigo;
    QString nome;
};

// The rows a query of the remote database gives, each as its columns' texts trimmed of blanks,
// read through the Qt SQL driver `driver`. Connection and query errors throw db::DbError with
// the server's text, led by `oQue` ("os países", "os municípios").
QList<QStringList> LeLinhasRemotas(const ConexaoRemota& conexao, const QString& sql, const QString& oQue,
                                   const QString& driver = QStringLiteral("QIBASE"));

// The rows of "bxl_paises", read through the Qt SQL driver `driver` ("QIBASE" for Firebird;
// another driver serves tests of the rest). Connection and query errors throw db::DbError with
// the server's text.
QList<PaisRemoto> LePaisesRemotos(const ConexaoRemota& conexao, const QString& driver = QStringLiteral("QIBASE"));

struct ResultadoPaises {
    int adicionados = 0;
    int atualizados = 0;
};

// In one write transaction on the folder: each remote country missing from `PAISES` (by
// `Codigo`) is added, each present one gets the remote name; then every `Nome` of the table is
// upper-cased. Nothing is written when any step fails.
ResultadoPaises GravaPaises(const QList<PaisRemoto>& paises, const QString& databaseName = {});

// The whole refresh for the current company, ending with "Ok, procedimento concluído! Paises
// Adicionados: n Paises Atualizados: m". Errors reach the caller as db::DbError.
void AtualizaPaises();

}  // namespace plexon::data
