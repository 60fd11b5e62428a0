/*
 * Decides which record pages of the product register show for a mode, from the installation,
 * store, user level and two permissions. The installation rules are built once and shared.
 * PaginasDoModoProduto starts from the full page list in page order, then removes pages and sets
 * the two flags of Principal case by case.
 */
#include "products/ProductPageRules.h"

#include "foundation/Permissoes.h"
#include "foundation/RegisterForm.h"

namespace plexon::products {

const RegrasInstalacaoProduto& RegrasDeInstalacaoProduto()
{
    static const RegrasInstalacaoProduto regras;
    return regras;
}

PaginasProduto PaginasDoModoProduto(const QString& modo, const ContextoPaginasProduto& c)
{
    PaginasProduto r;
    const bool inclui = modo == foundation::kIncludeMode;
    const bool altera = modo == foundation::kAlterMode;
    const bool consulta = modo == foundation::kConsultMode;
    // Any mode other than include, alter or consult gives an empty page list with both flags
    // false.
    if (!inclui && !altera && !consulta) return r;

    r.paginas = QStringList{kPaginaPrincipal, kPaginaSecundario, kPaginaEstatisticos, kPaginaListaPreco};
    const RegrasInstalacaoProduto& regras = RegrasDeInstalacaoProduto();
    if (regras.precos.holdsAt(c.instalacao)) r.paginas << kPaginaPrecos;
    r.paginas << kPaginaRegiaoFiscal << kPaginaTamanho << kPaginaObservacoes;
    auto esconde = [&r](std::initializer_list<QString> paginas) {
        for (const QString& p : paginas) r.paginas.removeAll(p);
    };

    // Lista de Preço needs the price permission when altering, and when consulting at any
    // installation but 7.
    if ((altera || (consulta && c.instalacao != 7)) && !c.acessoAltPreco) esconde({kPaginaListaPreco});
    if (altera && regras.listaForaDaAlteracao.holdsAt(c.instalacao)) esconde({kPaginaListaPreco});
    if (c.instalacao == 97 && c.loja == 4) {
        esconde({kPaginaSecundario, kPaginaEstatisticos, kPaginaListaPreco, kPaginaRegiaoFiscal, kPaginaTamanho,
                 kPaginaObservacoes});
        r.lista1Varejo = true;
    }
    if (c.instalacao == 170 && c.nivelUsuario == foundation::kNivelUsu) {
        esconde({kPaginaEstatisticos});
        if (!consulta) esconde({kPaginaListaPreco});
        if (altera) r.lista1Bloqueada = true;
    }
    if (c.instalacao == 160 && altera) r.lista1Bloqueada = true;
    if (c.bloqueiaEstatisticos) esconde({kPaginaEstatisticos});
    return r;
}

}  // namespace plexon::products
