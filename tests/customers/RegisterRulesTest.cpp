// Rules of the customer register that need no form: the search orders, the record pages of each
// mode and the texts shown beside the fields.
#include "customers/DisplayTexts.h"
#include "customers/PageRules.h"
#include "customers/SearchOrders.h"
#include "platform/os/QtPrint.h"

#include <gtest/gtest.h>

namespace plexon::test {
namespace {

using namespace customers;

// There are ten items. Items 6-9 (Fone, Cidade, Bairro, Endereço) fall back to the "Código" label
// and an empty index, like item 0.
TEST(SearchOrdersTest, EachItemHasItsLabelAndIndex)
{
    struct Caso {
        int item;
        const char* texto;
        const char* rotulo;
        const char* indice;
    };
    const QList<Caso> casos{
        {0, "Codigo", "Código", ""},
        {1, "Nome", "Nome", "Nome do Cliente/Fornecedo"},
        {2, "Fantasia", "Fantasia", "Fantasia/Cidade"},
        {3, "Cgc", "Cgc", "Tipo/Cgc"},
        {4, "Vendedor / Cidade", "Vendedor", "Vendedor/Cidade/Nome"},
        {5, "Vendedor / Nome", "Vendedor", "Vendedor/Nome"},
        {6, "Fone", "Código", ""},
        {7, "Cidade", "Código", ""},
        {8, "Bairro", "Código", ""},
        {9, "Endereço", "Código", ""},
    };
    ASSERT_EQ(OrdensPesquisaClifor().size(), casos.size());
    for (const Caso& c : casos) {
        const OrdemPesquisa& o = OrdemDoItem(c.item);
        EXPECT_EQ(o.item, QString::fromUtf8(c.texto));
        EXPECT_EQ(o.rotulo, QString::fromUtf8(c.rotulo)) << c.item;
        EXPECT_EQ(o.indice, QString::fromUtf8(c.indice)) << c.item;
    }
    // Index -1 means nothing is chosen, and it resolves to the "Nome" order.
    EXPECT_EQ(OrdemDoItem(-1).item, "Nome");  // nothing chosen
}

// The branch passed as the last argument (4 here) is always the first key value. Code and phone
// orders need digits only, so "12x" and "" give no key. For Cgc the first character is the kind:
// "21122" gives kind 2 and the rest "1122". A city is upper-cased under seller 0 in the
// seller/city/name index.
TEST(SearchOrdersTest, TypedTextBecomesTheKeyAfterTheBranch)
{
    struct Caso {
        int item;
        QString texto;
        std::optional<ChaveBusca> chave;
    };
    const QList<Caso> casos{
        {kOrdemCodigo, "120", ChaveBusca{"", {4, 120}}},
        {kOrdemCodigo, "12x", std::nullopt},
        {kOrdemCodigo, "", std::nullopt},
        {kOrdemNome, "car", ChaveBusca{"Nome do Cliente/Fornecedo", {4, "car"}}},
        {kOrdemNome, "", ChaveBusca{"Nome do Cliente/Fornecedo", {4, ""}}},
        {kOrdemFantasia, "GP", ChaveBusca{"Fantasia/Cidade", {4, "GP"}}},
        {kOrdemCgc, "21122", ChaveBusca{"Tipo/Cgc", {4, 2, "1122"}}},
        {kOrdemCgc, "2", ChaveBusca{"Tipo/Cgc", {4, 2, ""}}},
        {kOrdemCgc, "X1122", std::nullopt},
        {kOrdemVendedorCidade, "3", ChaveBusca{"Vendedor/Cidade/Nome", {4, 3}}},
        {kOrdemVendedorNome, "abc", std::nullopt},
        {kOrdemFone, "58", ChaveBusca{"", {4, 58}}},
        {kOrdemFone, "(51) 3333", std::nullopt},
        {kOrdemCidade, "canoas", ChaveBusca{"Vendedor/Cidade/Nome", {4, 0, "CANOAS"}}},
        {kOrdemBairro, "Centro", std::nullopt},
        {kOrdemEndereco, "Rua A", std::nullopt},
    };
    for (const Caso& c : casos) {
        // Every case uses branch 4, so each expected key starts with 4.
        const std::optional<ChaveBusca> chave = ChaveDaBusca(c.item, c.texto, 4);
        // If the presence of a key differs, the loop stops here. That avoids dereferencing an
        // empty optional below.
        ASSERT_EQ(chave.has_value(), c.chave.has_value()) << c.item << " " << c.texto.toStdString();
        if (!chave) continue;
        EXPECT_EQ(chave->indice, c.chave->indice) << c.item;
        EXPECT_EQ(chave->valores, c.chave->valores) << c.item << " " << c.texto.toStdString();
    }
    // "2" followed by 25 nines gives kind 2 and a rest cut to 20 characters.
    EXPECT_EQ(ChaveDaBusca(kOrdemCgc, "2" + QString(25, u'9'), 4)->valores.value(2).toString().size(), 20);
}

// The digits are taken up to the first non-digit. A leading letter gives the empty string.
TEST(SearchOrdersTest, TheNumberBeforeTheFirstWrongCharacterIsKept)
{
    EXPECT_EQ(DigitosIniciais("12x"), "12");
    EXPECT_EQ(DigitosIniciais("x12"), "");
    EXPECT_EQ(DigitosIniciais("450"), "450");
}

// The three base pages appear in every insert, alter or consult case. The other pages depend on
// the mode, the branch's personal data, the installation number, the start kind and the credit
// permission. Mode "E" and an empty mode give no pages.
TEST(PageRulesTest, PagesOfEachModeFollowBranchInstallationStartAndPermission)
{
    const QStringList base{"TabSheet2", "TabSheet3", "TabSheet15"};
    struct Caso {
        const char* modo;
        bool dadosPessoais;
        int instalacao;
        bool osExec, controla, credito;
        QStringList paginas;
    };
    const QList<Caso> casos{
        // Insert: "Crédito" only in a parent-program start not controlling, or with the permission.
        {"I", false, 0, false, false, false, base + QStringList{"TabSheet16"}},
        {"I", false, 0, true, false, false, base + QStringList{"TabSheet4", "TabSheet16"}},
        {"I", false, 0, true, true, false, base + QStringList{"TabSheet16"}},
        {"I", false, 0, true, true, true, base + QStringList{"TabSheet4", "TabSheet16"}},
        // Alter: always, except a controlled start without the permission.
        {"A", false, 0, false, false, false, base + QStringList{"TabSheet4", "TabSheet16"}},
        {"A", false, 0, true, true, false, base + QStringList{"TabSheet16"}},
        {"A", false, 0, true, true, true, base + QStringList{"TabSheet4", "TabSheet16"}},
        // Consult: only a controlled start with the permission.
        {"C", false, 0, false, false, false, base + QStringList{"TabSheet16"}},
        {"C", false, 0, true, false, false, base + QStringList{"TabSheet16"}},
        {"C", false, 0, true, true, true, base + QStringList{"TabSheet4", "TabSheet16"}},
        // Personal data by the branch; "Civil" at 39, "Grupo produto" at 121.
        {"C", true, 0, false, false, false, base + QStringList{"TabSheet6", "TabSheet7", "TabSheet16"}},
        {"A", true, 39, false, false, false,
         base + QStringList{"TabSheet4", "TabSheet6", "TabSheet7", "TabSheet8", "TabSheet16"}},
        {"C", false, 121, false, false, false, base + QStringList{"TabSheet14", "TabSheet16"}},
        {"E", true, 39, false, false, false, {}},
        {"", false, 0, false, false, false, {}},
    };
    for (const Caso& c : casos) {
        // The fields follow ContextoPaginas' order: personal data, installation, parent-program
        // start, controlling, credit permission.
        ContextoPaginas ctx{c.dadosPessoais, c.instalacao, c.osExec, c.controla, c.credito};
        const QStringList paginas = PaginasDoModo(QString::fromLatin1(c.modo), ctx);
        EXPECT_EQ(paginas, c.paginas) << c.modo << " inst " << c.instalacao << " osExec " << c.osExec << " controla "
                                      << c.controla << " credito " << c.credito;
        EXPECT_FALSE(paginas.contains("TabSheet5"));  // "Contabilidade" never
    }
}

// 14 digits get the CNPJ mask and 11 the CPF mask. Any other length, empty included, gives an
// empty text.
TEST(DisplayTextsTest, CpfAndCnpjAreFormattedByTheirLength)
{
    const QList<QPair<QString, QString>> casos{{"11222333000181", "11.222.333/0001-81"},
                                               {"12345678901", "123.456.789-01"},
                                               {"1234567890", ""},
                                               {"123456789012", ""},
                                               {"", ""}};
    for (const auto& [cgc, esperado] : casos) EXPECT_EQ(CgcFormatado(cgc), esperado) << cgc.toStdString();
}

TEST(DisplayTextsTest, TermDaysAreWholeNumbersJoinedBySlashes)
{
    EXPECT_EQ(DiasDoPrazo({30, 60, 90, 0, 0, 0, 0, 0, 0, 0}), "30/60/90/0/0/0/0/0/0/0");
    // A null day shows as 0, and 28.0 shows as "28" without decimals.
    EXPECT_EQ(DiasDoPrazo({QVariant(), 28.0, 0}), "0/28/0");
}

}  // namespace
}  // namespace plexon::test
