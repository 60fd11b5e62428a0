/*
 * Starts a program and waits for it in two stages. First comes a blocking wait of
 * kEsperaSemJanelaMs. Then a modal window opens, closed either by the process's finished signal or
 * by the user's "Interromper". An interrupted process is asked to terminate and is killed if it
 * does not end in time.
 */
#include "core/ExecutaEAguarda.h"

#include "core/Log.h"
#include "platform/os/Paths.h"
#include "platform/ui/Dialogs.h"

#include <QDialog>
#include <QFileInfo>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QVBoxLayout>

namespace plexon::core {

bool ExecutaEAguarda(const QString& Programa, const QStringList& Parametros)
{
    const QString caminho = os::Paths::localPath(Programa);
    QProcess processo;
    // The program runs in its own folder, so relative paths in it, such as an answer file, resolve
    // there.
    processo.setWorkingDirectory(QFileInfo(caminho).absolutePath());
    // The child's output goes straight to this process's output instead of being buffered here.
    processo.setProcessChannelMode(QProcess::ForwardedChannels);
    processo.start(caminho, Parametros);
    if (!processo.waitForStarted()) {
        qCWarning(lcCore) << "could not start" << caminho << processo.errorString();
        return false;
    }
    // False from this wait means the timeout ran out, not that the program failed, so the window
    // is shown.
    if (processo.waitForFinished(kEsperaSemJanelaMs)) return true;

    QDialog espera;
    espera.setObjectName(QStringLiteral("AguardaPrograma"));
    espera.setWindowTitle(QStringLiteral("Aguarde"));
    auto* texto = new QLabel(QStringLiteral("Aguardando o término de %1...").arg(QFileInfo(caminho).fileName()));
    auto* interromper = new QPushButton(QStringLiteral("Interromper"));
    interromper->setObjectName(QStringLiteral("btInterromper"));
    auto* layout = new QVBoxLayout(&espera);
    layout->addWidget(texto);
    layout->addWidget(interromper);
    QObject::connect(interromper, &QPushButton::clicked, &espera, &QDialog::reject);
    QObject::connect(&processo, &QProcess::finished, &espera, &QDialog::accept);
    // The finished signal only arrives through the event loop, so a program that ended just now
    // still closes the window as soon as it runs.
    const bool terminou = ui::execModal(espera) == QDialog::Accepted && processo.state() == QProcess::NotRunning;
    if (!terminou) {
        qCInfo(lcCore) << "the user stopped waiting for" << caminho;
        processo.terminate();
        // Gives the program kPrazoTerminoMs to end after terminate. Then kill, and a wait of Qt's
        // default timeout for the process to be reaped.
        if (!processo.waitForFinished(kPrazoTerminoMs)) {
            processo.kill();
            processo.waitForFinished();
        }
        return false;
    }
    return true;
}

}  // namespace plexon::core
