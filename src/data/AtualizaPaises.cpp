/*
 * Refreshes the local PAISES table from a remote database. LeConexaoRemota reads the connection
 * settings from an ini file in the install folder, narrowing that file's permissions first.
 * LeLinhasRemotas then opens a uniquely named temporary Qt SQL connection, reads every row as
 * trimmed texts and drops the connection. Finally GravaPaises updates or inserts each country and
 * upper-cases all names inside one write transaction. AtualizaPaises chains the three steps and
 * reports the counts.
 */
#include "data/AtualizaPaises.h"

#include "data/DataTables.h"
#include "data/Log.h"
#include "platform/db/Errors.h"
#include "platform/db/Query.h"
#include "platform/db/WriteTransaction.h"
#include "platform/os/IniFile.h"
#include "platform/os/Paths.h"
#include "platform/ui/Dialogs.h"

#include <QAtomicInt>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariant>

namespace plexon::data {

namespace {

constexpr QFileDevice::Permissions kSomenteDono = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
// Any group or other bit, whether read, write or execute, makes the file too open.
constexpr QFileDevice::Permissions kDeOutros = QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                                               QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                               QFileDevice::WriteOther | QFileDevice::ExeOther;

[[noreturn]] void falha(const QString& texto)
{
    throw db::DbError(texto, db::DbError::Kind::General);
}

// The connection lives only inside this scope; Qt wants it removed once no handle is left.
class ConexaoTemporaria {
public:
    ConexaoTemporaria(const ConexaoRemota& c, const QString& driver)
    {
        // The counter gives each connection its own name (plexon-paises-0, plexon-paises-1, and so
        // on), so two reads never share or remove each other's connection.
        static QAtomicInt serie;
        nome_ = QStringLiteral("plexon-paises-%1").arg(serie.fetchAndAddRelaxed(1));
        QSqlDatabase banco = QSqlDatabase::addDatabase(driver, nome_);
        // A failed addDatabase still registers the name, so it is removed here before throwing,
        // because no destructor runs for a constructor that throws.
        if (!banco.isValid()) {
            QSqlDatabase::removeDatabase(nome_);
            falha(QStringLiteral("Driver de banco remoto não disponível: ") + driver);
        }
        banco.setHostName(c.servidor);
        // A port of 0 or below leaves the driver's default.
        if (c.porta > 0) banco.setPort(c.porta);
        banco.setDatabaseName(c.banco);
        banco.setUserName(c.usuario);
        banco.setPassword(c.senha);
    }
    ~ConexaoTemporaria()
    {
        // The connection is closed before its name is removed.
        QSqlDatabase::database(nome_, false).close();
        QSqlDatabase::removeDatabase(nome_);
    }
    QSqlDatabase banco() const { return QSqlDatabase::database(nome_, false); }

private:
    QString nome_;
};

}  // namespace

ConexaoRemota LeConexaoRemota()
{
    const QString caminho = os::Paths::installFile(kArquivoBancoRemoto);
    QFile arquivo(caminho);
    if (!arquivo.exists()) falha(QStringLiteral("Configuração do banco remoto não encontrada: ") + kArquivoBancoRemoto);
    if (arquivo.permissions() & kDeOutros) {
        qCWarning(lcData) << "narrowing the permissions of" << caminho << "to its owner";
        if (!arquivo.setPermissions(kSomenteDono))
            falha(QStringLiteral("Não foi possível proteger o arquivo ") + kArquivoBancoRemoto +
                  QStringLiteral(": ele deve ser legível somente pelo seu dono."));
    }
    const os::IniFile ini(caminho);
    ConexaoRemota c;
    c.servidor = ini.readString(kSecaoBancoRemoto, QStringLiteral("Servidor"));
    c.porta = ini.readInteger(kSecaoBancoRemoto, QStringLiteral("Porta"));
    c.banco = ini.readString(kSecaoBancoRemoto, QStringLiteral("Banco"));
    c.usuario = ini.readString(kSecaoBancoRemoto, QStringLiteral("Usuario"));
    c.senha = ini.readString(kSecaoBancoRemoto, QStringLiteral("Senha"));
    // Only the database name is required; the server, user and password may be empty.
    if (c.banco.isEmpty()) falha(QStringLiteral("Configuração do banco remoto incompleta em ") + kArquivoBancoRemoto);
    return c;
}

QList<QStringList> LeLinhasRemotas(const ConexaoRemota& conexao, const QString& sql, const QString& oQue,
                                   const QString& driver)
{
    qCInfo(lcData) << "reading" << oQue << "from the remote database" << conexao.servidor << conexao.banco << "as"
                   << conexao.usuario;
    QList<QStringList> linhas;
    // This is declared before banco and q, so it is destroyed after them. Its destructor therefore
    // removes the connection only once no handle to it remains.
    ConexaoTemporaria temporaria(conexao, driver);
    QSqlDatabase banco = temporaria.banco();
    if (!banco.open())
        falha(db::withDetail(QStringLiteral("Não foi possível conectar ao banco remoto. Verifique a conexão com a "
                                            "internet e a configuração em %1 e tente de novo.")
                                 .arg(kArquivoBancoRemoto),
                             banco.lastError().text()));
    QSqlQuery q(banco);
    // Forward-only, because the rows are read once, in order.
    q.setForwardOnly(true);
    if (!q.exec(sql))
        falha(db::withDetail(QStringLiteral("Não foi possível ler %1 do banco remoto. Tente de novo mais tarde.").arg(oQue),
                             q.lastError().text()));
    while (q.next()) {
        QStringList colunas;
        // Each row becomes its column values as trimmed strings; a NULL value becomes an empty
        // string.
        for (int i = 0; i < q.record().count(); ++i) colunas << q.value(i).toString().trimmed();
        linhas.append(colunas);
    }
    return linhas;
}

QList<PaisRemoto> LePaisesRemotos(const ConexaoRemota& conexao, const QString& driver)
{
    QList<PaisRemoto> paises;
    for (const QStringList& l : LeLinhasRemotas(conexao, QStringLiteral("SELECT Cod_pais, Nome_pais FROM bxl_paises"),
                                                QStringLiteral("os países"), driver))
        paises.append({l.value(0), l.value(1)});
    return paises;
}

ResultadoPaises GravaPaises(const QList<PaisRemoto>& paises, const QString& databaseName)
{
    // An empty database name means the kBrixel alias.
    const QString banco = databaseName.isEmpty() ? db::aliases::kBrixel : databaseName;
    db::WriteTransaction transacao(banco);
    db::Database& d = transacao.database();
    d.table(QStringLiteral("PAISES"));
    ResultadoPaises r;
    for (const PaisRemoto& p : paises) {
        // The UPDATE's affected-row count decides the branch. A code already present counts as
        // updated even when its name is unchanged; otherwise the row is inserted.
        if (d.exec(QStringLiteral("UPDATE PAISES SET NOME = ? WHERE CODIGO = ?"), {p.nome, p.codigo}) > 0) {
            ++r.atualizados;
        } else {
            d.exec(QStringLiteral("INSERT INTO PAISES (CODIGO, NOME) VALUES (?, ?)"), {p.codigo, p.nome});
            ++r.adicionados;
        }
    }
    // Upper case with accents ("Índia"), which the engine's UPPER leaves alone.
    db::Query nomes(banco, QStringLiteral("SELECT CODIGO, NOME FROM PAISES"));
    nomes.open();
    // Every row of the table is checked, not only the fetched countries, and only names that
    // change under toUpper are rewritten.
    for (nomes.first(); !nomes.eof(); nomes.next()) {
        const QString nome = nomes.value(QStringLiteral("NOME")).toString();
        if (nome != nome.toUpper())
            d.exec(QStringLiteral("UPDATE PAISES SET NOME = ? WHERE CODIGO = ?"),
                   {nome.toUpper(), nomes.value(QStringLiteral("CODIGO"))});
    }
    // An exception from any earlier step means this commit is never reached.
    transacao.commit();
    return r;
}

void AtualizaPaises()
{
    const ResultadoPaises r = GravaPaises(LePaisesRemotos(LeConexaoRemota()));
    ui::information(QStringLiteral("Ok, procedimento concluído! Paises Adicionados: %1 Paises Atualizados: %2")
                        .arg(r.adicionados)
                        .arg(r.atualizados));
}

}  // namespace plexon::data
