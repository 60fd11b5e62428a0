#include "products/ProductReservation.h"

#include "platform/db/Database.h"
#include "platform/db/Errors.h"
#include "platform/db/Query.h"
#include "platform/db/WriteTransaction.h"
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

// The row's record lock when nobody holds it; none while a workstation types the product.
db::RecordLock bloqueioLivre(db::Database& banco, int filial, int codigo)
{
    try {
        return banco.lockRecord(QStringLiteral("Estproma"), {filial, codigo});
    } catch (const db::DbError& e) {
        if (!e.isRecordLocked()) throw;
        return {};
    }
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
    if (!semNome(banco, filial, codigo)) return false;
    db::RecordLock bloqueio = bloqueioLivre(banco, filial, codigo);
    if (!bloqueio.held()) return false;
    db::WriteTransaction unidade(banco);
    // Read again under the write lock: its holder may have saved it meanwhile.
    const bool abandonada = semNome(banco, filial, codigo);
    if (abandonada) {
        ExcluiDetalhesProduto(banco, filial, codigo);
        banco.exec(QStringLiteral("DELETE FROM Estproma WHERE Filial = ? AND Cod_Reduz = ?"), {filial, codigo});
        qCInfo(lcProducts) << "abandoned new product" << codigo << "taken over";
    }
    unidade.commit();
    banco.releaseRecord(bloqueio);
    return abandonada;
}

}  // namespace plexon::products
