// A second workstation for the customer register's multi-process tests:
// - "limitcod <folder>" makes sure the folder's code ranges table has its row, as the register
//   does when it is shown, and prints the number of rows it then reads.
#include "customers/CodeRanges.h"
#include "data/DataTables.h"
#include "platform/db/Errors.h"
#include "platform/db/Table.h"

#include <QCoreApplication>
#include <cstdio>

using namespace plexon;

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() != 2 || args[0] != QLatin1String("limitcod")) {
        std::fprintf(stderr, "uso: limitcod <pasta>\n");
        return 2;
    }
    try {
        db::Table limites(args[1], QStringLiteral("LIMITCOD"));
        limites.open();
        customers::GaranteLinhaLimitCod(limites);
        limites.close();
        limites.open();
        std::printf("%d\n", limites.recordCount());
    } catch (const db::DbError& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.message()));
        return 1;
    }
    return 0;
}
