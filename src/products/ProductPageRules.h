#pragma once
// Which record pages of the product register show while a product is included, altered or
// consulted, and what the pages change on "Principal".
#include <QString>
#include <QStringList>

namespace plexon::products {

// Object names of the record pages, in page order.
inline const QString kPaginaPrincipal = QStringLiteral("TsPrincipal");
inline const QString kPaginaSecundario = QStringLiteral("TsSecundario");
inline const QString kPaginaEstatisticos = QStringLiteral("TsEstatisticos");
inline const QString kPaginaListaPreco = QStringLiteral("TsListaPreco");
inline const QString kPaginaPrecos = QStringLiteral("TsPrecos");
inline const QString kPaginaRegiaoFiscal = QStringLiteral("TsRegiaoFiscal");
inline const QString kPaginaTamanho = QStringLiteral("TsTamanho");
inline const QString kPaginaObservacoes = QStringLiteral("TsObservacoes");

// What decides the pages besides the mode letter. The two permissions are the answers of the
// quiet checks (allowed and not blocked when permissions do not apply).
struct ContextoPaginasProduto {
    int instalacao = 0;
    int loja = 0;
    QString nivelUsuario{};
    bool acessoAltPreco = true;         // "AcessoAltPrecoCadProd"
    bool bloqueiaEstatisticos = false;  // "Bloqueia(o)AbaEsttistcProd"
};

struct PaginasProduto {
    QStringList paginas;      // shown, in page order; "Principal" becomes current
    bool lista1Varejo = false;  // the caption of "Lista 1" on "Principal" becomes "Varejo"
    bool lista1Bloqueada = false;  // the `LISTA1` edit of "Principal" is disabled
};

// The pages of mode `modo` ("I", "A" or "C"); nothing for any other mode.
PaginasProduto PaginasDoModoProduto(const QString& modo, const ContextoPaginasProduto& c);

}  // namespace plexon::products
