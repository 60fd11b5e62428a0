// The rules of the product register that need no table: the keys of the search orders and the
// record pages of each mode.
#include "foundation/RegisterForm.h"
#include "products/ProductPageRules.h"
#include "products/ProductSearchOrders.h"

#include <gtest/gtest.h>

namespace plexon::products {
namespace {

TEST(ProductSearchOrdersTest, EachOrderSeeksTheKeyOfItsIndex)
{
    struct Caso {
        int ordem;
        QString texto;
        QVariantList chave;
    };
    // Classification keys split the digits into pieces of 2, 3, 4, 3 and 5; Nivel Alfa keys split
    // into pieces of 2, 3, 4, 3 and 6, with the rest kept as text; every key starts with the
    // branch passed, 1 here.
    const QList<Caso> casos{
        {kOrdemCodigo, "102", {1, 102}},
        {kOrdemCodigo, "ABC", {1}},  // letters: the branch's first product
        {kOrdemClassificacao, "0102", {1, "01", "02"}},
        {kOrdemClassificacao, "01020003004000005", {1, "01", "020", "0030", "040", "00005"}},
        {kOrdemClassificacaoFiscal, "8413", {1, "8413"}},
        {kOrdemMarca, "WEG", {1, "WEG"}},
        {kOrdemNivelAlfa, "01", {1, "01"}},
        {kOrdemNivelAlfa, "010200030040000050FILTRO", {1, "01", "020", "0030", "040", "000050", "FILTRO"}},
        {kOrdemNome, "filtro", {1, "filtro"}},
        {kOrdemReferencia, "O'BRIEN", {1, "O'BRIEN"}},
        {kOrdemRefFornecedor, "X-1", {1, "X-1"}},
    };
    for (const Caso& c : casos) {
        // The third argument is the branch that heads each key.
        const std::optional<QVariantList> chave = ChaveProduto(c.ordem, c.texto, 1);
        ASSERT_TRUE(chave) << c.ordem;
        EXPECT_EQ(*chave, c.chave) << c.ordem << " " << c.texto.toStdString();
    }
    // The formula order has no key to seek, so no key is returned.
    EXPECT_FALSE(ChaveProduto(kOrdemFormula, "abc", 1));
    // Nine orders are offered, and the reference order maps to its index by that index's name.
    EXPECT_EQ(OrdensPesquisaProduto().size(), 9);
    EXPECT_EQ(OrdemProdutoDoItem(kOrdemReferencia).indice, "referencia do produto");
}

TEST(ProductPageRulesTest, PagesOfEachModeFollowInstallationLevelAndRights)
{
    // These are the pages a standard mode shows; the prices page is not among them and appears
    // only where a case lists it, as at 86.
    const QStringList todas{kPaginaPrincipal,   kPaginaSecundario, kPaginaEstatisticos, kPaginaListaPreco,
                            kPaginaRegiaoFiscal, kPaginaTamanho,    kPaginaObservacoes};
    // Copies all pages and removes the named ones, keeping the rest in their order.
    auto sem = [&todas](std::initializer_list<QString> fora) {
        QStringList r = todas;
        for (const QString& p : fora) r.removeAll(p);
        return r;
    };
    struct Caso {
        const char* nome;
        QString modo;
        ContextoPaginasProduto contexto;
        QStringList paginas;
        bool varejo = false;
        bool lista1Bloqueada = false;
    };
    // The price-list page is refused in alter and consult without price access, but not at 7 or in
    // include; 97 in store 4 shows only the main page, with list 1 as retail; 170 USU loses
    // statistics in every mode and the price list except in consult, with list 1 blocked in alter;
    // 160 blocks list 1 only in alter; a delete shows no page.
    const QList<Caso> casos{
        {"standard include", "I", {}, todas},
        {"standard consult", "C", {}, todas},
        {"prices page at 86", "A", {.instalacao = 86},
         {kPaginaPrincipal, kPaginaSecundario, kPaginaEstatisticos, kPaginaListaPreco, kPaginaPrecos,
          kPaginaRegiaoFiscal, kPaginaTamanho, kPaginaObservacoes}},
        {"price access refused in alter", "A", {.acessoAltPreco = false}, sem({kPaginaListaPreco})},
        {"price access refused in consult", "C", {.acessoAltPreco = false}, sem({kPaginaListaPreco})},
        {"price access refused in consult at 7", "C", {.instalacao = 7, .acessoAltPreco = false}, todas},
        {"price access refused in include", "I", {.acessoAltPreco = false}, todas},
        {"193 alters without price lists", "A", {.instalacao = 193}, sem({kPaginaListaPreco})},
        {"193 consults with them", "C", {.instalacao = 193}, todas},
        {"97 in store 4", "A", {.instalacao = 97, .loja = 4}, {kPaginaPrincipal}, true},
        {"97 in store 3", "A", {.instalacao = 97, .loja = 3}, todas},
        {"170 USU include", "I", {.instalacao = 170, .nivelUsuario = "USU"},
         sem({kPaginaEstatisticos, kPaginaListaPreco})},
        {"170 USU alter", "A", {.instalacao = 170, .nivelUsuario = "USU"},
         sem({kPaginaEstatisticos, kPaginaListaPreco}), false, true},
        {"170 USU consult", "C", {.instalacao = 170, .nivelUsuario = "USU"}, sem({kPaginaEstatisticos})},
        {"170 SUP alter", "A", {.instalacao = 170, .nivelUsuario = "SUP"}, todas},
        {"160 alter", "A", {.instalacao = 160}, todas, false, true},
        {"160 include", "I", {.instalacao = 160}, todas},
        {"statistics blocked", "C", {.bloqueiaEstatisticos = true}, sem({kPaginaEstatisticos})},
        {"both blocks", "A", {.acessoAltPreco = false, .bloqueiaEstatisticos = true},
         sem({kPaginaEstatisticos, kPaginaListaPreco})},
        {"a delete shows no page", "E", {}, {}},
    };
    for (const Caso& c : casos) {
        // Each case checks the pages in their order as well as both flags of list 1.
        const PaginasProduto p = PaginasDoModoProduto(c.modo, c.contexto);
        EXPECT_EQ(p.paginas, c.paginas) << c.nome;
        EXPECT_EQ(p.lista1Varejo, c.varejo) << c.nome;
        EXPECT_EQ(p.lista1Bloqueada, c.lista1Bloqueada) << c.nome;
    }
}

}  // namespace
}  // namespace plexon::products
