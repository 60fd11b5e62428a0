// A second workstation for the stock consultations' multi-process tests:
// - "posta <folder> <first invoice> <count>" posts `count` entry invoices of product 101 dated
//   10/03/2026, each header with its item in one write transaction, as invoicing does; prints
//   "postado".
#include "data/DataTables.h"
#include "platform/db/Database.h"
#include "platform/db/WriteTransaction.h"

#include <QCoreApplication>
#include <QDate>
#include <cstdio>

using namespace plexon;

namespace {

int posta(const QString& pasta, int primeira, int quantas)
{
    data::registerDataTables();
    db::Database& banco = db::Database::at(pasta);
    const QDate dia(2026, 3, 10);
    for (int nota = primeira; nota < primeira + quantas; ++nota) {
        db::WriteTransaction tx(banco);
        banco.exec(QStringLiteral("INSERT INTO Notas (Filial, Num_Nota, Tipo_Nota, Cod_Clifor, DT_ENTRADA, Est_Hist)"
                                  " VALUES (1, ?, 1, 500, ?, 1)"),
                   {nota, dia});
        banco.exec(QStringLiteral("INSERT INTO Notai (Filial, Num_Nota, Tipo_Nota, Cod_Clifor, DT_ENTRADA, Num_Item,"
                                  " Cod_Reduz, ANO_MES, TAMANHO, Cod_Deposi, QUANTIDADE)"
                                  " VALUES (1, ?, 1, 500, ?, 1, 101, '202603', '', 1, 1)"),
                   {nota, dia});
        tx.commit();
    }
    std::printf("postado\n");
    return 0;
}

}  // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() == 4 && args[0] == QLatin1String("posta")) return posta(args[1], args[2].toInt(), args[3].toInt());
    std::fprintf(stderr, "uso: posta <pasta> <primeira nota> <quantidade>\n");
    return 2;
}
