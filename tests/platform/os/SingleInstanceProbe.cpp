// Second process of the single-instance tests: plexon_single_instance_probe <key> [hold].
// Exit code 0: it was the first process; 1: another one runs (and was asked forward).
// With "hold", a first process prints "primary", then "forward" for each later start that asks it
// forward, and runs until it is killed; with "ending", it
// answers the first request that it is ending and quits half a second later.
#include "platform/os/SingleInstance.h"

#include <QCoreApplication>
#include <QTimer>
#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 2) return 2;
    plexon::os::SingleInstance instance;
    const QString mode = args.value(2);
    if (mode == QLatin1String("ending"))
        instance.setActivationHandler([] {
            QTimer::singleShot(500, qApp, &QCoreApplication::quit);
            return false;
        });
    if (!instance.start(args[1])) return 1;
    if (mode == QLatin1String("hold"))
        QObject::connect(&instance, &plexon::os::SingleInstance::activationRequested, [] {
            std::puts("forward");
            std::fflush(stdout);
        });
    if (mode == QLatin1String("hold") || mode == QLatin1String("ending")) {
        std::puts("primary");
        std::fflush(stdout);
        return app.exec();
    }
    return 0;
}
