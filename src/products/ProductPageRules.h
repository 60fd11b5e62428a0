#pragma once
// Which record pages of the product register show while a product is included, altered or
// consulted, and what the pages change on "Principal".
#include "core/InstallationRules.h"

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

// Object names of what the register shows otherwise at some installations.
inline const QString kBotaoPrecos = QStringLiteral("BtnPrecos");
inline const QString kMenuFichaEstoque = QStringLiteral("MnConsultaFichaEstoque");
inline const QString kGrupoFornecedores = QStringLiteral("GbFornecedores");

// What the register shows only at some installations: the price worksheet's page, "Lista de
// Preço" left out of an alteration (opened by its own button), the stock card by colour and
// size in place of the standard one, the suppliers' observations a double-click on a supplier's
// code opens, and the panels of boxes of some firms' own fields (commission, second grade,
// second mark-up, the costs of 121, the EANCOM unit).
struct RegrasInstalacaoProduto {
    core::InstallationRule precos{kPaginaPrecos, {86, 132, 239, 277}};
    core::InstallationRule listaForaDaAlteracao{kPaginaListaPreco, {177, 193}, {}, true};
    core::InstallationRule botaoPrecos{kBotaoPrecos, {193}};
    core::InstallationRule fichaPorCor{kMenuFichaEstoque, {51, 132, 148, 277}, QStringLiteral("TfoConsFichaEstoque2")};
    core::InstallationRule obsFornecedores{kGrupoFornecedores, {95}, QStringLiteral("TfoRecebeObsFornProd")};
    core::InstallationRule comissao{QStringLiteral("PnlComissao"), {7}};
    core::InstallationRule gradeSecundaria{QStringLiteral("PnlGradeSecundaria"), {130}};
    core::InstallationRule markUp2{QStringLiteral("PnlMarkUp2"), {160}};
    core::InstallationRule custo121{QStringLiteral("PnlCusto121"), {121}};
    core::InstallationRule eancom{QStringLiteral("CbxUnidadeEancom"), {90}};
    QList<core::InstallationRule> todas() const
    {
        return {precos, listaForaDaAlteracao, botaoPrecos, fichaPorCor, obsFornecedores,
                comissao, gradeSecundaria, markUp2, custo121, eancom};
    }
};
const RegrasInstalacaoProduto& RegrasDeInstalacaoProduto();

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
