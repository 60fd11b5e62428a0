// A second workstation for the multi-process tests: "include <folder> <count> <type>" includes
// that many documents of branch 1 in the company folder and prints the numbers it got.
#include "data/DataTables.h"
#include "platform/db/Database.h"
#include "platform/db/Table.h"
#include "quotes/DocumentNumbering.h"

#include <QCoreApplication>
#include <QStringList>
#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 5 || args[1] != QLatin1String("include")) return 2;
    plexon::data::registerDataTables();
    plexon::db::Table header(args[2], QStringLiteral("OrcaOfic"));
    try {
        header.open();
        for (int i = 0; i < args[3].toInt(); ++i) {
            header.append();
            header.setValue(QStringLiteral("Filial"), 1);
            header.setValue(QStringLiteral("Tipo"), args[4]);
            std::printf("%d\n", plexon::quotes::postWithNewNumber(header));
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
