#include "products/ProductReservation.h"

#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/db/Reservations.h"
#include "products/Logging.h"

namespace plexon::products {

namespace {

constexpr const char* kDetalhesDoProduto[] = {"ALIQBASE",    "Tamanho", "ObseProd",   "ComissaoProduto",
                                              "estproma_FCI", "Precos",  "ObsFornProd", "ALIQBASE_Importacao"};

bool semNome(db::Database& banco, int filial, int codigo)
{
    db::Query q(banco.folder(), QStringLiteral("SELECT NOME1 FROM Estproma WHERE Filial = ? AND Cod_Reduz = ?"));
    q.addBindValue(filial);
    q.addBindValue(codigo);
    q.open();
    return !q.isEmpty() && q.field(0).asString().trimmed().isEmpty();
}

}  // namespace

void ExcluiDetalhesProduto(db::Database& banco, int filial, int codigo)
{
    for (const char* tabela : kDetalhesDoProduto)
        if (banco.tableExists(QLatin1String(tabela)))
            banco.exec(QStringLiteral("DELETE FROM %1 WHERE Filial = ? AND Cod_Reduz = ?").arg(QLatin1String(tabela)),
                       {filial, codigo});
}

std::optional<int> MenorReservaAbandonada(db::Database& banco, int filial, int abaixoDe)
{
    db::Query q(banco.folder(), QStringLiteral("SELECT Cod_Reduz FROM Estproma WHERE Filial = ? AND Cod_Reduz < ? "
                                               "AND (NOME1 IS NULL OR TRIM(NOME1) = '') ORDER BY Cod_Reduz"));
    q.addBindValue(filial);
    q.addBindValue(abaixoDe);
    q.open();
    QList<QVariantList> semNome;
    for (q.first(); !q.eof(); q.next()) semNome << QVariantList{filial, q.field(0).value().toInt()};
    // A product saved meanwhile by the workstation that held it has its name now.
    const int livre = banco.firstNotHeldElsewhere(QStringLiteral("Estproma"), semNome, [&](const QVariantList& chave) {
        return products::semNome(banco, filial, chave[1].toInt());
    });
    if (livre < 0) return std::nullopt;
    return semNome[livre][1].toInt();
}

bool RetomaReservaAbandonada(db::Database& banco, int filial, int codigo)
{
    return db::takeOverAbandoned(
               banco, QStringLiteral("Estproma"), {filial, codigo}, [&] { return semNome(banco, filial, codigo); },
               [&] {
                   ExcluiDetalhesProduto(banco, filial, codigo);
                   banco.exec(QStringLiteral("DELETE FROM Estproma WHERE Filial = ? AND Cod_Reduz = ?"),
                              {filial, codigo});
                   qCInfo(lcProducts) << "abandoned new product" << codigo << "taken over";
               }) == db::Reservation::TakenOver;
}

}  // namespace plexon::products
