// A second workstation for the stock consultations' multi-process tests:
// - "posta <folder> <first invoice> <count>" posts `count` entry invoices of product 101 dated
//   10/03/2026, each header with its item in one write transaction, as invoicing does; prints
//   "postado".
// - "condicional <folder> <first invoice> <count>" delivers `count` times one piece of product 101
//   in colour 1 and size "P" on approval (history 54), each invoice with its item and the lower
//   balance of 03/2026 in one write transaction; prints "postado".
#include "data/DataTables.h"
#include "platform/db/Database.h"
#include "platform/db/WriteTransaction.h"

#include <QCoreApplication>
#include <QDate>
#include <cstdio>

using namespace plexon;

namespace {

// Posts `quantas` invoices of one item of product 101 dated 10/03/2026 under the history, the
// item in the size; each header with its item, and `depois` when given, in one write transaction.
void postaNotas(const QString& pasta, int primeira, int quantas, int historico, const QString& tamanho,
                const QString& depois = {})
{
    data::registerDataTables();
    db::Database& banco = db::Database::at(pasta);
    const QDate dia(2026, 3, 10);
    for (int nota = primeira; nota < primeira + quantas; ++nota) {
        db::WriteTransaction tx(banco);
        banco.exec(QStringLiteral("INSERT INTO Notas (Filial, Num_Nota, Tipo_Nota, Cod_Clifor, DT_ENTRADA, Est_Hist)"
                                  " VALUES (1, ?, 1, 500, ?, ?)"),
                   {nota, dia, historico});
        banco.exec(QStringLiteral("INSERT INTO Notai (Filial, Num_Nota, Tipo_Nota, Cod_Clifor, DT_ENTRADA, Num_Item,"
                                  " Cod_Reduz, ANO_MES, TAMANHO, Cod_Deposi, QUANTIDADE)"
                                  " VALUES (1, ?, 1, 500, ?, 1, 101, '202603', ?, 1, 1)"),
                   {nota, dia, tamanho});
        if (!depois.isEmpty()) banco.exec(depois);
        tx.commit();
    }
    std::printf("postado\n");
}

}  // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() == 4 && args[0] == QLatin1String("posta")) {
        postaNotas(args[1], args[2].toInt(), args[3].toInt(), 1, QStringLiteral(""));
        return 0;
    }
    if (args.size() == 4 && args[0] == QLatin1String("condicional")) {
        postaNotas(args[1], args[2].toInt(), args[3].toInt(), 54, QStringLiteral("P"),
                   QStringLiteral("UPDATE SLDPR SET Fisico = Fisico - 1 WHERE Filial = 1 AND Ano_Mes = '202603'"
                                  " AND Cod_Reduz = 101 AND Tamanho = 'P' AND Cod_Deposi = 1"));
        return 0;
    }
    std::fprintf(stderr, "uso: posta|condicional <pasta> <primeira nota> <quantidade>\n");
    return 2;
}
