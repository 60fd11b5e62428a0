#include "shell/WritableFolders.h"

#include "platform/db/Errors.h"
#include "platform/db/ServerSettings.h"
#include "platform/os/Paths.h"
#include "platform/ui/Dialogs.h"
#include "shell/Logging.h"

#include <QDir>
#include <QSet>

namespace plexon::shell {

namespace {
// Whether the company data is kept in the folders' own files (not on a database server).
bool dadosEmArquivos()
{
    try {
        return !db::ServerSettings::ofInstallation();
    } catch (const db::DbError&) {
        return true;  // the settings are refused where the data is opened, with their own message
    }
}
}  // namespace

QList<PastaGravada> pastasGravadas(const QString& nomeEmpresa, const QString& pastaEmpresa)
{
    QList<PastaGravada> pastas{{QStringLiteral("pasta do programa"), os::Paths::programDir()}};
    if (!dadosEmArquivos()) return pastas;
    pastas.append({QStringLiteral("pasta de instalação"), os::Paths::installDir()});
    if (!pastaEmpresa.isEmpty())
        pastas.append({QStringLiteral("pasta da empresa %1").arg(nomeEmpresa.trimmed()), pastaEmpresa});
    return pastas;
}

QString mensagemPastasSemGravacao(const QList<PastaGravada>& semGravacao)
{
    if (semGravacao.isEmpty()) return {};
    QStringList linhas{semGravacao.size() == 1
                           ? QStringLiteral("Este usuário não pode gravar na pasta abaixo, e nada do que o programa "
                                            "guarda nela será gravado:")
                           : QStringLiteral("Este usuário não pode gravar nas pastas abaixo, e nada do que o programa "
                                            "guarda nelas será gravado:")};
    for (const PastaGravada& p : semGravacao)
        linhas << QStringLiteral("%1: %2").arg(p.descricao, QDir::toNativeSeparators(p.caminho));
    linhas << (semGravacao.size() == 1 ? QStringLiteral("Peça permissão de gravação nela a quem cuida desta estação "
                                                        "e abra o programa de novo.")
                                       : QStringLiteral("Peça permissão de gravação nelas a quem cuida desta estação "
                                                        "e abra o programa de novo."));
    return linhas.join(QLatin1Char('\n'));
}

QList<PastaGravada> avisaPastasSemGravacao(const QList<PastaGravada>& pastas)
{
    static QSet<QString> avisadas;
    QList<PastaGravada> semGravacao, novas;
    for (const PastaGravada& p : pastas) {
        if (os::Paths::canWriteIn(p.caminho)) continue;
        semGravacao.append(p);
        const QString chave = QDir::cleanPath(p.caminho);
        if (avisadas.contains(chave)) continue;
        avisadas.insert(chave);
        novas.append(p);
        qCWarning(lcShell) << "folder cannot be written by this user:" << p.caminho;
    }
    if (!novas.isEmpty()) ui::warning(mensagemPastasSemGravacao(novas));
    return semGravacao;
}

}  // namespace plexon::shell
