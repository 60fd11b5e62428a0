/*
 * Declares three kinds of provisional rows: new product rows in Estproma, and fiscal regions and
 * sizes still being typed. Each kind is a function-local static, registered during static
 * initialisation so that it is swept before a list of its table is read. Only the new-product kind
 * carries a cleanup callback, which deletes the product's detail rows and drops the marks of
 * regions or sizes typed under it. The remaining functions wrap the generic sweep, lookup and
 * take-over calls with the branch and product code.
 */
#include "products/ProductReservation.h"

#include "platform/db/Database.h"
#include "platform/db/ProvisionalRows.h"

namespace plexon::products {

namespace {

// Each table is deleted by Filial and Cod_Reduz, so every table listed here must have both
// columns.
constexpr const char* kDetalhesDoProduto[] = {"ALIQBASE",    "Tamanho", "ObseProd",   "ComissaoProduto",
                                              "estproma_FCI", "Precos",  "ObsFornProd", "ALIQBASE_Importacao"};

}  // namespace

const db::ProvisionalRows& novosProdutos()
{
    static const db::ProvisionalRows linhas{
        QStringLiteral("Estproma"),
        {QStringLiteral("Filial"), QStringLiteral("Cod_Reduz")},
        [](db::Database& banco, const QVariantList& chave) {
            // The key arrives as (Filial, Cod_Reduz) in the order the kind declares, hence indexes
            // 0 and 1.
            ExcluiDetalhesProduto(banco, chave[0].toInt(), chave[1].toInt());
        },
        {}};
    return linhas;
}

const db::ProvisionalRows& regioesEmInclusao()
{
    // The key is the product plus REGIAOFISC, and unmarkUnder is given only its first two values,
    // branch and code.
    static const db::ProvisionalRows linhas{
        QStringLiteral("ALIQBASE"),
        {QStringLiteral("Filial"), QStringLiteral("Cod_Reduz"), QStringLiteral("REGIAOFISC")},
        {},
        {}};
    return linhas;
}

const db::ProvisionalRows& tamanhosEmInclusao()
{
    static const db::ProvisionalRows linhas{
        QStringLiteral("Tamanho"),
        {QStringLiteral("Filial"), QStringLiteral("Cod_Reduz"), QStringLiteral("TAMANHO")},
        {},
        {}};
    return linhas;
}

namespace {
// Swept before a list of their table is read (db/ProvisionalRows).
[[maybe_unused]] const bool kNovosProdutosKind = db::registerProvisionalKind(&novosProdutos);
[[maybe_unused]] const bool kRegioesEmInclusaoKind = db::registerProvisionalKind(&regioesEmInclusao);
[[maybe_unused]] const bool kTamanhosEmInclusaoKind = db::registerProvisionalKind(&tamanhosEmInclusao);
}  // namespace

void ExcluiDetalhesProduto(db::Database& banco, int filial, int codigo)
{
    // A table that does not exist in this database is skipped, and the rest are still deleted.
    for (const char* tabela : kDetalhesDoProduto)
        if (banco.tableExists(QLatin1String(tabela)))
            banco.exec(QStringLiteral("DELETE FROM %1 WHERE Filial = ? AND Cod_Reduz = ?").arg(QLatin1String(tabela)),
                       {filial, codigo});
    // A region or size being typed under the product goes with it, its mark too.
    for (const db::ProvisionalRows* linhas : {&regioesEmInclusao(), &tamanhosEmInclusao()})
        db::unmarkUnder(banco, *linhas, {filial, codigo});
}

int RemoveDetalhesAbandonados(db::Database& banco, int filial, int codigo)
{
    // A code of zero means the whole branch: for example (3, 0) filters on Filial = ? and binds
    // only 3.
    const QString escopo = codigo ? QStringLiteral("Filial = ? AND Cod_Reduz = ?") : QStringLiteral("Filial = ?");
    const QVariantList valores = codigo ? QVariantList{filial, codigo} : QVariantList{filial};
    int removidos = 0;
    // Returns the sum of the rows removed by both sweeps.
    for (const db::ProvisionalRows* linhas : {&regioesEmInclusao(), &tamanhosEmInclusao()})
        removidos += db::sweepAbandoned(banco, *linhas, escopo, valores);
    return removidos;
}

std::optional<int> MenorReservaAbandonada(db::Database& banco, int filial, int abaixoDe)
{
    std::optional<int> menor;
    // Keeps Cod_Reduz, the second key value, of the abandoned row the helper returns below the
    // limit.
    if (const auto chave = db::firstAbandonedRow(banco, novosProdutos(), QStringLiteral("Filial = ? AND Cod_Reduz < ?"),
                                                 {filial, abaixoDe}))
        menor = chave->at(1).toInt();
    // Or one this program took over already, as it read the products since: its row held the code
    // until then.
    for (const QVariantList& chave : db::freedRows(banco, novosProdutos()))
        if (chave.at(0).toInt() == filial) {
            // Keeps the smaller of the two codes: an abandoned 120 and a freed 95 give 95.
            if (!menor || chave.at(1).toInt() < *menor) menor = chave.at(1).toInt();
            // Only the first freed row of this branch is compared, and later freed rows of the
            // same branch are not looked at.
            break;
        }
    return menor;
}

bool RetomaReservaAbandonada(db::Database& banco, int filial, int codigo)
{
    // Passes the work to the generic take-over with the novosProdutos kind and the (branch, code)
    // key.
    return db::takeOverAbandoned(banco, novosProdutos(), {filial, codigo});
}

}  // namespace plexon::products
