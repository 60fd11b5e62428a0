/*
 * Thin wrappers over the ini-file reader and writer, and the routine that fills the print-folder
 * fields of `parametros()` from two ini files and a branch parameter.
 */
#include "foundation/ConfigFiles.h"
#include "platform/db/Database.h"

#include "core/Contexto.h"
#include "foundation/Parametros.h"
#include "foundation/ParametrosEmpresa.h"
#include "platform/os/IniFile.h"
#include "platform/os/Paths.h"

using namespace plexon::core;

namespace plexon::foundation {

QString LeIni(const QString& Arquivo, const QString& Secao, const QString& Chave)
{
    return os::IniFile(Arquivo).readString(Secao, Chave);
}

bool GravaIni(const QString& Valor, const QString& Secao, const QString& Chave, const QString& Pasta,
              const QString& Arquivo)
{
    // The file is written only when `childPath` accepts it below `Pasta`; otherwise nothing is
    // written and false is returned.
    const auto caminho = os::Paths::childPath(Pasta, Arquivo);
    return caminho && os::IniFile(*caminho).writeString(Secao, Chave, Valor);
}

void LeDiretorioImpressao()
{
    Parametros& p = parametros();
    p.DirImpTmp = LeIni(os::Paths::installFile(kConfigBrixelIni), QStringLiteral("DirImpTmp"), QStringLiteral("Dir"));
    if (p.DirImpTmp.isEmpty()) p.DirImpTmp = QStringLiteral("c:\\");
    p.DirImpTmpTS =
        LeIni(os::Paths::programFile(kConfigBrixelIni), QStringLiteral("DirImpTmpTS"), QStringLiteral("Dir"));
    // The branch parameter is read first and then replaced by a non-empty `DirImpTmpTS`, so the
    // program folder's ini takes precedence.
    p.PastaImpressaoTS = LeParametroTexto(db::aliases::kBrixel, contexto().FilialAtual, QStringLiteral("DirImpTmp"));
    if (!p.DirImpTmpTS.isEmpty()) p.PastaImpressaoTS = p.DirImpTmpTS;
    if (p.PastaImpressaoTS.isEmpty()) p.PastaImpressaoTS = QStringLiteral("C");
}

}  // namespace plexon::foundation
