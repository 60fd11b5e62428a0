/*
 * Lists the target folders for copying a product and copies rows into one of them inside a single
 * write transaction. Both destination lists build folder names on the current company's drive,
 * taken as the first three characters of DirEmpresa, and drop any folder whose resolver returns
 * nothing. CopiaLinhasParaPasta records the current table and phase in a FalhaCopia as it goes, so
 * a database error reports where it stopped. CopiaProdutoParaPasta is the same copy keyed by
 * Filial and Cod_Reduz.
 */
#include "products/ProductStoreCopies.h"

#include "core/Contexto.h"
#include "foundation/CopiaEntrePastas.h"
#include "platform/db/Database.h"
#include "platform/db/Errors.h"
#include "platform/db/WriteTransaction.h"
#include "products/Logging.h"

namespace plexon::products {

namespace {

QList<LojaDestino> lojasNumeradas(const QString& prefixo, const QList<int>& numeros)
{
    const QString unidade = core::contexto().DirEmpresa.left(3);
    QList<LojaDestino> lojas;
    for (int n : numeros) {
        const QString relativo = prefixo + QString::number(n);
        const std::optional<QString> pasta = foundation::PastaSobUnidade(relativo);
        if (!pasta) {
            // A missing store is logged at info level and skipped, not reported as an error.
            qCInfo(lcProducts).noquote() << "no store database in" << unidade + relativo;
            continue;
        }
        // The number is the store number itself: prefix Loja0 and number 3 give Loja03 with number
        // "3".
        lojas << LojaDestino{QString::number(n), *pasta, unidade + relativo};
    }
    return lojas;
}

}  // namespace

QList<LojaDestino> LojasDaCopiaDireta(int instalacao, int lojaAtual)
{
    if (instalacao == 51 || instalacao == 124)
        return lojasNumeradas(QStringLiteral("Brixel\\Loja0"), {1, 2, 3, 4, 5, 6, 7});
    if (instalacao == 65 || instalacao == 111) {
        QList<int> lojas;
        // Stores 0 and 1 without the current one: current store 1 leaves only 0, and a current
        // store outside 0 to 1 leaves both.
        for (int n : {0, 1})
            if (n != lojaAtual) lojas << n;
        return lojasNumeradas(QStringLiteral("Brixel\\Tolmo0"), lojas);
    }
    // Other installations make no direct copy.
    return {};
}

QList<LojaDestino> EmpresasDaReplica()
{
    const core::Contexto& c = core::contexto();
    QList<LojaDestino> empresas;
    // Bounded by both the stated count and kMaxEmpresas, whichever is smaller.
    for (int i = 0; i < c.QtdEmpresas && i < core::kMaxEmpresas; ++i) {
        const core::EmpresaDaTabela& e = c.TabelaEmpresas[i];
        // Skips the entry whose trimmed code equals the current store.
        if (e.Codigo.trimmed().toInt() == c.LojaAtual) continue;
        const std::optional<QString> pasta = foundation::PastaEmpresaCopia(e.Diretorio);
        if (!pasta) continue;
        // Here the number is the position in the company list counted from 1, not the company's
        // code.
        empresas << LojaDestino{QString::number(i + 1), *pasta, c.DirEmpresa.left(3) + e.Diretorio.trimmed()};
    }
    return empresas;
}

std::optional<FalhaCopia> CopiaLinhasParaPasta(const QString& pasta, const QStringList& tabelas,
                                               const QStringList& campos, const QVariantList& valores,
                                               bool substitui)
{
    // The source is always the folder of the kBrixel alias.
    const QString origem = db::Database::at(db::aliases::kBrixel).folder();
    FalhaCopia falha;
    try {
        // A throw before commit skips the commit, so the target keeps its rows.
        db::WriteTransaction unidade(pasta);
        if (substitui) {
            falha.apagando = true;
            for (const QString& t : tabelas) {
                falha.tabela = t;
                foundation::ApagaLinhas(pasta, t, campos, valores);
            }
        }
        // Reset before copying so that a copy error is not reported as a delete.
        falha.apagando = false;
        for (const QString& t : tabelas) {
            falha.tabela = t;
            foundation::CopiaLinhas(origem, pasta, t, campos, valores);
        }
        unidade.commit();
    } catch (const db::DbError& e) {
        falha.erro = e.message();
        qCWarning(lcProducts).noquote() << tabelas.join(u',') << "rows not copied to" << pasta << ":" << e.message();
        return falha;
    }
    return std::nullopt;
}

std::optional<FalhaCopia> CopiaProdutoParaPasta(const QString& pasta, const QStringList& tabelas, int filial,
                                                int codigo, bool substitui)
{
    return CopiaLinhasParaPasta(pasta, tabelas, {QStringLiteral("Filial"), QStringLiteral("Cod_Reduz")},
                                {filial, codigo}, substitui);
}

}  // namespace plexon::products
