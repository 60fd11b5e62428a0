/*
 * Turns another company's folder name into a local data folder on the current company's drive,
 * logging a warning and giving nothing when the name leaves that drive or the folder has no
 * database.
 */
#include "foundation/CompanyFolders.h"

#include "core/Contexto.h"
#include "foundation/Logging.h"
#include "platform/db/Database.h"
#include "platform/os/Paths.h"

namespace plexon::foundation {

std::optional<QString> PastaDaEmpresa(const QString& diretorio)
{
    const QString nome = diretorio.trimmed();
    if (nome.isEmpty()) return std::nullopt;
    // For D:\Dados\Emp1 this is D:\.
    const QString drive = core::contexto().DirEmpresa.left(3);
    const std::optional<QString> pasta = os::Paths::childPath(os::Paths::localPath(drive), nome);
    if (!pasta) {
        qCWarning(lcFoundation) << "company folder" << nome << "lies outside its drive";
        return std::nullopt;
    }
    if (!db::Database::hasDatabase(*pasta)) {
        qCWarning(lcFoundation) << "company folder" << nome << "holds no data";
        return std::nullopt;
    }
    return pasta;
}

}  // namespace plexon::foundation
