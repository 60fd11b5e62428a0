// A second workstation for the balance consultation's multi-process tests:
// - "consulta <folder> <program folder> <product> <runs>" consults the product's balances of
//   03/2026 in branch 1 `runs` times, each time into this program's work table, and prints each
//   result read back from it on one line: the rows as "colour|store|size 1|on approval 1",
//   separated by ";".
#include "core/Contexto.h"
#include "data/DataTables.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/os/Paths.h"
#include "products/ProductRegisterTables.h"
#include "products/SaldosPorProduto.h"

#include <QCoreApplication>
#include <cstdio>

using namespace plexon;

namespace {

int consulta(const QString& pasta, const QString& programa, int produto, int vezes)
{
    os::Paths::configure({QString(), QString(), QString(), programa, QString()});
    data::registerDataTables();
    products::registerProductRegisterTables();
    db::aliases::set(db::aliases::kBrixel, pasta);
    core::contexto().FilialAtual = 1;
    products::ResultadoSaldos resultado;
    for (int i = 0; i < vezes; ++i) {
        const QStringList tamanhos = products::TamanhosDoProduto(1, produto);
        const products::TextosCores cores;
        resultado.limpa();
        resultado.acrescenta(
            products::LeSaldosLoja({1, {}, db::aliases::kBrixel, {}}, true, 1, "202603", produto, tamanhos, cores)
                .linhas);
        resultado.grava();
        db::Query q(resultado.pasta(),
                    QStringLiteral("SELECT Cor, Loja, Tamanho1, T1Condic FROM %1 ORDER BY Cor").arg(products::kTmp019));
        q.open();
        QStringList linhas;
        for (q.first(); !q.eof(); q.next())
            linhas << QStringLiteral("%1|%2|%3|%4")
                          .arg(q.field(0).asString())
                          .arg(q.field(1).asInteger())
                          .arg(q.field(2).value().toDouble())
                          .arg(q.field(3).value().toDouble());
        std::printf("%s\n", linhas.join(QLatin1Char(';')).toUtf8().constData());
    }
    return 0;
}

}  // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() == 5 && args[0] == QLatin1String("consulta"))
        return consulta(args[1], args[2], args[3].toInt(), args[4].toInt());
    std::fprintf(stderr, "uso: consulta <pasta> <pasta do programa> <produto> <vezes>\n");
    return 2;
}
