// Another program on the same company folder, for the multi-process tests of the data tables:
//   data_worker numera <folder> <table> <worker> <count>
//     inserts <count> rows into `Loteictb` or `Natuoper`, leaving the automatic number to the
//     engine; keys are made distinct by <worker>.
#include "data/DataTables.h"
#include "platform/db/Database.h"
#include "platform/db/Table.h"

#include <QCoreApplication>
#include <cstdio>

using namespace plexon;

namespace {

void numera(const QString& folder, const QString& table, int worker, int count)
{
    db::Table t(folder, table);
    t.open();
    for (int i = 1; i <= count; ++i) {
        t.insert();
        if (table == QLatin1String("Natuoper")) {
            t.setValue("Cod_NatOpe", worker * 1000 + i);
            t.setValue("COMPLNATOP", "A");
        } else {
            t.setValue("Filial", 1);
            t.setValue("Num_Lote", 20260101);
            t.setValue("Tipo_Lote", 2);
            t.setValue("Cod_Clifor", worker);
        }
        t.post();
    }
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 6 || args[1] != QLatin1String("numera")) {
        std::fprintf(stderr, "usage: data_worker numera <folder> <table> <worker> <count>\n");
        return 1;
    }
    try {
        data::registerDataTables();
        numera(args[2], args[3], args[4].toInt(), args[5].toInt());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 2;
    }
    db::Database::closeAll();
    return 0;
}
