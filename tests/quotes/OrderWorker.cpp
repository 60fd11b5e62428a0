// A second workstation for the multi-process order tests: "order <folder> <first> <count>"
// generates the sales orders of the service orders numbered first .. first + count - 1 of
// branch 1 in the company folder, answering every question with Yes or OK, and prints the order
// numbers it got. "levelorder <folder> <number>" generates the level editor's order of quote
// <number> (no receivables) and prints its number.
#include "core/Contexto.h"
#include "data/DataTables.h"
#include "platform/db/Database.h"
#include "platform/ui/Dialogs.h"
#include "quotes/LevelSalesOrder.h"
#include "quotes/SalesOrder.h"

#include <QCoreApplication>
#include <QStringList>
#include <cstdio>

int main(int argc, char** argv)
{
    using namespace plexon;
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const bool niveis = args.size() == 4 && args[1] == QLatin1String("levelorder");
    if (!niveis && (args.size() < 5 || args[1] != QLatin1String("order"))) return 2;
    data::registerDataTables();
    db::aliases::set(db::aliases::kBrixel, args[2]);
    core::contexto().FilialAtual = 1;
    ui::DialogHandler h;
    h.message = [](const ui::MessageRequest& r) {
        if (!r.text.startsWith(QLatin1String("GEROU PEDIDO")) && !(r.buttons & ui::Yes) &&
            r.text != QLatin1String("Existe outro usuário alterando este registro"))
            std::fprintf(stderr, "%s\n", qPrintable(r.text));
        if (r.text == QLatin1String("Gerar Duplicatas?")) return ui::No;
        return ui::Button(r.buttons & ui::Yes ? ui::Yes : ui::Ok);
    };
    ui::setDialogHandler(h);
    if (niveis) {
        if (!quotes::GeraPedidoNiveis({1, QStringLiteral("Orc"), args[3].toInt()})) return 1;
        std::printf("%d\n", quotes::NumeroPedidoGerado);
        return 0;
    }
    quotes::GeracaoPedido geracao;
    const int primeiro = args[3].toInt();
    for (int i = 0; i < args[4].toInt(); ++i) {
        if (!geracao.GeraPedido({1, QStringLiteral("Osv"), primeiro + i})) return 1;
        std::printf("%d\n", geracao.NumeroPedido);
    }
    return 0;
}
