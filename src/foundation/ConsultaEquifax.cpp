/*
 * Checks the user's permission and that the program file exists, then starts the credit-bureau
 * query program without waiting for it, telling the user of each refusal.
 */
#include "foundation/ConsultaEquifax.h"

#include "core/Contexto.h"
#include "foundation/Logging.h"
#include "foundation/Permissoes.h"
#include "platform/os/Paths.h"
#include "platform/os/Processes.h"
#include "platform/ui/Dialogs.h"

#include <QFileInfo>

namespace plexon::foundation {

bool ExecutaConsultaEquifax(int /*Reservado*/, int CodClifor)
{
    if (!VerificaPermissaoUsuario(QStringLiteral("AcessoConsEquifaxAuto"), true)) return false;
    const QString programa = os::Paths::installFile(kProgramaConsultaEquifax);
    if (!QFileInfo(programa).isFile()) {
        ui::error(QStringLiteral("Aplicativo não localizado..."));
        return false;
    }
    const QStringList argumentos{QStringLiteral("0"), QString::number(core::contexto().FilialAtual),
                                 QString::number(CodClifor)};
    // The program runs with the folder that holds it as its working folder; a start that fails is
    // both logged and shown.
    if (os::startProgram(programa, argumentos, QFileInfo(programa).absolutePath())) return true;
    qCWarning(lcFoundation) << "could not start" << programa;
    ui::error(QStringLiteral("Não foi possível executar o aplicativo ") + kProgramaConsultaEquifax);
    return false;
}

}  // namespace plexon::foundation
