#include "products/ProductReservation.h"

#include "platform/db/Database.h"
#include "platform/db/ProvisionalRows.h"

namespace plexon::products {

namespace {

constexpr const char* kDetalhesDoProduto[] = {"ALIQBASE",    "Tamanho", "ObseProd",   "ComissaoProduto",
                                              "estproma_FCI", "Precos",  "ObsFornProd", "ALIQBASE_Importacao"};

// A product row "Incluir" posted has no name until the product is saved.
const db::ProvisionalRows& novosProdutos()
{
    static const db::ProvisionalRows linhas{
        QStringLiteral("Estproma"),
        {QStringLiteral("Filial"), QStringLiteral("Cod_Reduz")},
        QStringLiteral("NOME1 IS NULL OR TRIM(NOME1) = ''"),
        [](db::Database& banco, const QVariantList& chave) {
            ExcluiDetalhesProduto(banco, chave[0].toInt(), chave[1].toInt());
        },
        {}};
    return linhas;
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
    const auto chave =
        db::firstAbandonedRow(banco, novosProdutos(), QStringLiteral("Filial = ? AND Cod_Reduz < ?"), {filial, abaixoDe});
    if (!chave) return std::nullopt;
    return chave->at(1).toInt();
}

bool RetomaReservaAbandonada(db::Database& banco, int filial, int codigo)
{
    return db::takeOverAbandoned(banco, novosProdutos(), {filial, codigo});
}

}  // namespace plexon::products
