// A second workstation for the multi-process tests:
// - "include <folder> <count> <type> [limit]" includes that many documents of branch 1 in the
//   company folder, numbered below the limit when one is given, and prints the numbers it got;
// - "reserve <folder> <count> <product>" reserves one unit of the product of branch 1 that many
//   times, each only when the free quantity covers it, and prints how many it got;
// - "expand <folder> <count> <product>" expands the plain technical sheet of the product that
//   many times into group 1 of quote 1 of branch 1 and prints how many rows it wrote.
#include "core/Currency.h"
#include "data/DataTables.h"
#include "platform/db/Database.h"
#include "platform/db/Table.h"
#include "quotes/DocumentNumbering.h"
#include "quotes/StockReservation.h"
#include "quotes/TechnicalSheet.h"

#include <QCoreApplication>
#include <QStringList>
#include <cstdio>

namespace {

void inclui(const QString& pasta, int vezes, const QString& tipo, int limite)
{
    plexon::db::Table header(pasta, QStringLiteral("OrcaOfic"));
    header.open();
    for (int i = 0; i < vezes; ++i) {
        header.append();
        header.setValue(QStringLiteral("Filial"), 1);
        header.setValue(QStringLiteral("Tipo"), tipo);
        std::printf("%d\n", plexon::quotes::postWithNewNumber(header, limite));
    }
}

void reserva(const QString& pasta, int vezes, int produto)
{
    int obtidas = 0;
    for (int i = 0; i < vezes; ++i)
        if (!plexon::quotes::reservaSeHouverSaldo(plexon::db::Database::at(pasta), 1, produto, 1)) ++obtidas;
    std::printf("%d\n", obtidas);
}

void expande(const QString& pasta, int vezes, int produto)
{
    int linhas = 0;
    for (int i = 0; i < vezes; ++i)
        linhas +=
            plexon::quotes::ExpandeFichaTecnica(plexon::db::Database::at(pasta), {1, plexon::quotes::kTipoOrcamento, 1},
                                                {1, QStringLiteral("Peca"), produto, QString(), 1}, false);
    std::printf("%d\n", linhas);
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 5) return 2;
    plexon::data::registerDataTables();
    try {
        if (args[1] == QLatin1String("include"))
            inclui(args[2], args[3].toInt(), args[4], args.value(5).toInt());
        else if (args[1] == QLatin1String("expand"))
            expande(args[2], args[3].toInt(), args[4].toInt());
        else if (args[1] == QLatin1String("reserve"))
            reserva(args[2], args[3].toInt(), args[4].toInt());
        else
            return 2;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
