// Second process of the single-instance tests: plexon_single_instance_probe <key> [hold].
// Exit code 0: it was the first process; 1: another one runs (and was asked forward).
// With "hold", a first process prints "primary" and runs until it is killed.
#include "platform/os/SingleInstance.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 2) return 2;
    plexon::os::SingleInstance instance;
    if (!instance.start(args[1])) return 1;
    if (args.size() > 2 && args[2] == QLatin1String("hold")) {
        std::puts("primary");
        std::fflush(stdout);
        return app.exec();
    }
    return 0;
}
