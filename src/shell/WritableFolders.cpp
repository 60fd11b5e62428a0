/*
 * Lists the places a workstation writes to and warns, once in the run, about those this user
 * cannot write. lugaresGravados builds the list with each folder ahead of its data files.
 * avisaLugaresSemGravacao checks the list in that order and leaves out a file whose folder has
 * already failed. It passes only places not warned before to mensagemLugaresSemGravacao, which
 * words the single dialog. The set of warned paths is a function-local static, so it lasts for the
 * whole program.
 */
#include "shell/WritableFolders.h"

#include "platform/db/Database.h"
#include "platform/db/Errors.h"
#include "platform/db/ServerSettings.h"
#include "platform/os/Paths.h"
#include "platform/ui/Dialogs.h"
#include "shell/Logging.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <tuple>
#include <utility>

namespace plexon::shell {

namespace {
// Whether the company data is kept in the folders' own files (not on a database server).
bool dadosEmArquivos()
{
    try {
        // A result that tests false is taken as data kept in files. A DbError also counts as file
        // data, so the folder checks still run and the settings' own error appears later.
        return !db::ServerSettings::ofInstallation();
    } catch (const db::DbError&) {
        return true;  // the settings are refused where the data is opened, with their own message
    }
}

void acrescentaPastaDeDados(QList<LugarGravado>& lugares, const QString& descricao, const QString& pasta)
{
    lugares.append({descricao, pasta});
    // Each file comes right after its folder and is flagged arquivo; avisaLugaresSemGravacao
    // relies on this order to drop the files of a folder it has already refused.
    for (const QString& arquivo : db::Database::filesOf(pasta))
        lugares.append({QStringLiteral("arquivo de dados da %1").arg(descricao), arquivo, true});
}
}  // namespace

QList<LugarGravado> lugaresGravados(const QString& nomeEmpresa, const QString& pastaEmpresa)
{
    QList<LugarGravado> lugares{{QStringLiteral("pasta do programa"), os::Paths::programDir()}};
    // With the data on a server, only the program folder is checked.
    if (!dadosEmArquivos()) return lugares;
    acrescentaPastaDeDados(lugares, QStringLiteral("pasta de instalação"), os::Paths::installDir());
    if (!pastaEmpresa.isEmpty())
        acrescentaPastaDeDados(lugares, QStringLiteral("pasta da empresa %1").arg(nomeEmpresa.trimmed()), pastaEmpresa);
    // Each program makes its work tables' database in a folder of its own inside this one.
    if (const QString trabalho = os::Paths::programFile(QStringLiteral("TmpDb")); QFileInfo(trabalho).isDir())
        lugares.append({QStringLiteral("pasta das tabelas de trabalho"), trabalho});
    return lugares;
}

QString mensagemLugaresSemGravacao(const QList<LugarGravado>& semGravacao)
{
    if (semGravacao.isEmpty()) return {};
    qsizetype arquivos = 0;
    // arquivo is a bool, so this counts the files, and the rest are folders. Two folders and one
    // file give 1 of 3, which takes the mixed wording "nas pastas e nos arquivos abaixo" with
    // "neles".
    for (const LugarGravado& l : semGravacao) arquivos += l.arquivo;
    // Where, and the word that points back to it: "na pasta abaixo" ... "nela".
    QString onde, nele;
    if (semGravacao.size() == 1)
        std::tie(onde, nele) = arquivos ? std::pair(QStringLiteral("no arquivo abaixo"), QStringLiteral("nele"))
                                        : std::pair(QStringLiteral("na pasta abaixo"), QStringLiteral("nela"));
    else if (arquivos == 0)
        std::tie(onde, nele) = std::pair(QStringLiteral("nas pastas abaixo"), QStringLiteral("nelas"));
    else if (arquivos == semGravacao.size())
        std::tie(onde, nele) = std::pair(QStringLiteral("nos arquivos abaixo"), QStringLiteral("neles"));
    else
        std::tie(onde, nele) = std::pair(QStringLiteral("nas pastas e nos arquivos abaixo"), QStringLiteral("neles"));
    QStringList linhas{
        QStringLiteral("Este usuário não pode gravar %1, e nada do que o programa guarda %2 será gravado:")
            .arg(onde, nele)};
    for (const LugarGravado& l : semGravacao)
        linhas << QStringLiteral("%1: %2").arg(l.descricao, QDir::toNativeSeparators(l.caminho));
    linhas << QStringLiteral("Peça permissão de gravação %1 a quem cuida desta estação e abra o programa de novo.")
                  .arg(nele);
    return linhas.join(QLatin1Char('\n'));
}

QList<LugarGravado> avisaLugaresSemGravacao(const QList<LugarGravado>& lugares)
{
    static QSet<QString> avisados;
    QList<LugarGravado> semGravacao, novos;
    QSet<QString> pastasSemGravacao;
    for (const LugarGravado& l : lugares) {
        // Paths are compared after cleanPath, so one place spelled two ways is checked and warned
        // once.
        const QString chave = QDir::cleanPath(l.caminho);
        if (l.arquivo) {
            // QFileInfo(chave).path() is the file's folder. If that folder was refused earlier in
            // this list, the file is skipped, because the folder's line already covers it.
            if (pastasSemGravacao.contains(QFileInfo(chave).path()) || os::Paths::canWriteFile(l.caminho)) continue;
        } else {
            if (os::Paths::canWriteIn(l.caminho)) continue;
            pastasSemGravacao.insert(chave);
        }
        // Places warned in an earlier call still go into the result; only the message and the log
        // leave them out.
        semGravacao.append(l);
        if (avisados.contains(chave)) continue;
        avisados.insert(chave);
        novos.append(l);
        qCWarning(lcShell) << (l.arquivo ? "file" : "folder") << "cannot be written by this user:" << l.caminho;
    }
    if (!novos.isEmpty()) ui::warning(mensagemLugaresSemGravacao(novos));
    return semGravacao;
}

}  // namespace plexon::shell
