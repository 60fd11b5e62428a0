// The first program of the single-start tests, in a process of its own, started as the program
// starts (shell::startAsOnlyProgram) with its one window minimized. It prints "primary" once it
// runs; after each later start's request, "forward" and the state of its window: shown,
// minimised, active (1 or 0 each). With "ocupado" its event loop is busy for three seconds after
// it printed "primary", as a program is while it works. With "editor" the user works in an editor
// opened beside the menu, activated after it, and both are minimised: after a request it prints
// "forward", the window active then and whether the editor is still minimised (1 or 0).
#include "platform/os/SingleInstance.h"
#include "shell/ProgramControl.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QThread>
#include <QTimer>
#include <QWidget>
#include <cstdio>

using namespace plexon;

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    os::SingleInstance instancia;
    if (!shell::startAsOnlyProgram(instancia)) return 1;
    QWidget janela;
    janela.setObjectName(QStringLiteral("foMenuOS"));
    janela.setWindowTitle(QStringLiteral("Plexon"));
    janela.resize(320, 200);
    QWidget editor;
    editor.setObjectName(QStringLiteral("foCadOrcamentos"));
    editor.resize(320, 200);
    const bool comEditor = app.arguments().contains(QStringLiteral("editor"));
    if (comEditor) {
        // The menu, then the editor opened from it and activated by the user.
        for (QWidget* w : {&janela, &editor}) {
            w->show();
            w->activateWindow();
            QDeadlineTimer ativa(5000);
            while (QApplication::activeWindow() != w && !ativa.hasExpired()) {
                QCoreApplication::processEvents();
                QThread::msleep(10);
            }
        }
        editor.showMinimized();
    }
    janela.showMinimized();
    QObject::connect(&instancia, &os::SingleInstance::activationRequested, &janela, [&janela, &editor, comEditor] {
        // The window system's answer to the activation comes as an event of its own.
        QTimer::singleShot(100, &janela, [&janela, &editor, comEditor] {
            if (comEditor) {
                const QWidget* ativa = QApplication::activeWindow();
                std::printf("forward %s %d\n", ativa ? qPrintable(ativa->objectName()) : "nenhuma",
                            editor.isMinimized());
            } else {
                std::printf("forward %d %d %d\n", janela.isVisible(), janela.isMinimized(), janela.isActiveWindow());
            }
            std::fflush(stdout);
        });
    });
    std::puts("primary");
    std::fflush(stdout);
    if (app.arguments().contains(QStringLiteral("ocupado"))) QTimer::singleShot(0, [] { QThread::sleep(3); });
    return app.exec();
}
