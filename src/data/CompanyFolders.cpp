/*
 * Turns a company's Diretorio into a local data folder below the alias drive, or refuses it with a
 * message for the user. pastaAbaixoDoDrive runs the checks in order: a valid child name, a row of
 * Empresa naming it (companyFolder only), an existing folder, and an existing database when one is
 * required. The first failing check decides the message. The company table is read only when the
 * install folder already has a database.
 */
#include "data/CompanyFolders.h"

#include "data/Log.h"
#include "platform/db/Database.h"
#include "platform/db/Errors.h"
#include "platform/db/Query.h"
#include "platform/os/Paths.h"

#include <QFileInfo>
#include <QVariant>
#include <optional>

namespace plexon::data {

namespace {

const QString kEmpresa = QStringLiteral("Empresa");

// A `Diretorio` as compared and joined: trimmed, one kind of separator, none at the end.
QString semSeparadorFinal(const QString& diretorio)
{
    // For example, " dados/Emp1/ " becomes dados\Emp1.
    QString d = diretorio.trimmed();
    d.replace(QLatin1Char('/'), QLatin1Char('\\'));
    while (d.endsWith(QLatin1Char('\\'))) d.chop(1);
    return d;
}

// The first column of a query on the company table; nothing when the install folder has no
// company table (nothing is created to find out).
std::optional<QVariantList> colunaEmpresas(const QString& sql, const QVariantList& valores)
{
    const QString instalacao = os::Paths::installDir();
    // This is checked before opening, since opening would create an empty database in the install
    // folder.
    if (!db::Database::hasDatabase(instalacao)) return std::nullopt;
    try {
        if (!db::Database::at(instalacao).tableExists(kEmpresa)) return std::nullopt;
        db::Query q(instalacao, sql);
        for (const QVariant& v : valores) q.addBindValue(v);
        q.open();
        QVariantList lista;
        for (q.first(); !q.eof(); q.next()) lista << q.field(0).value();
        return lista;
    } catch (const db::DbError& e) {
        qCWarning(lcData).noquote() << "company table unreadable:" << e.message();
        return std::nullopt;
    }
}

bool empresaCadastrada(const QString& diretorio)
{
    const auto pastas = colunaEmpresas(QStringLiteral("SELECT Diretorio FROM Empresa"), {});
    if (!pastas) return false;
    for (const QVariant& p : *pastas)
        if (semSeparadorFinal(p.toString()).compare(diretorio, Qt::CaseInsensitive) == 0) return true;
    return false;
}

// The checks of a folder below the alias drive; `listada`: only one that a company names.
CompanyFolder pastaAbaixoDoDrive(const QString& diretorio, bool listada, CompanyDatabase banco)
{
    const QString nome = semSeparadorFinal(diretorio);
    const QString windows = os::Paths::aliasDrive() + nome;
    const std::optional<QString> pasta = os::Paths::childPath(os::Paths::aliasDrive(), nome);
    // When childPath refuses the name, no further check runs, but the Windows form is still
    // returned for messages.
    if (!pasta) return {{}, windows, QStringLiteral("Pasta da empresa inválida: %1").arg(diretorio.trimmed())};
    if (listada && !empresaCadastrada(nome))
        return {{}, windows, QStringLiteral("Nenhuma empresa cadastrada usa a pasta %1.").arg(windows)};
    if (!QFileInfo(*pasta).isDir())
        return {{}, windows, QStringLiteral("Pasta da empresa não encontrada: %1").arg(windows)};
    if (banco == CompanyDatabase::Required && !db::Database::hasDatabase(*pasta))
        return {{}, windows, QStringLiteral("A pasta %1 não tem o banco de dados da empresa.").arg(windows)};
    return {*pasta, windows, {}};
}

}  // namespace

CompanyFolder companyFolder(const QString& diretorio, CompanyDatabase banco)
{
    return pastaAbaixoDoDrive(diretorio, true, banco);
}

CompanyFolder driveFolder(const QString& diretorio)
{
    return pastaAbaixoDoDrive(diretorio, false, CompanyDatabase::Required);
}

QString companyDirectory(int codigo)
{
    const auto pastas = colunaEmpresas(QStringLiteral("SELECT Diretorio FROM Empresa WHERE Codigo = ?"), {codigo});
    // Returns the first matching row's Diretorio, or empty when there is no such row or no company
    // table.
    return pastas && !pastas->isEmpty() ? pastas->first().toString() : QString();
}

}  // namespace plexon::data
