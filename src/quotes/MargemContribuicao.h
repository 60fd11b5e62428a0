#pragma once
// The contribution-margin report of a quote or service order ("Margem Contribuição"): every
// item with its unit cost and net unit price, the totals, and how the sale total splits into
// material, labour, ICMS, federal taxes, commission, wanted profit, payment-term interest and
// what is left, each as a share of the sale and as money. Printed through the text-report
// engine, 106 columns. The main editor takes commission and profit from the records; the
// level editor asks for them (RecebeDadosMargem.h) and also splits labour and adds interest.
#include "core/Currency.h"
#include "quotes/DocumentKey.h"

#include <QList>
#include <QString>

namespace plexon::quotes {

struct ItemMargem {
    int codReduz = 0;  // of the product found (0 when none)
    QString descricao;
    core::Currency quantidade;
    QString unidade;
    core::Currency ultimoCusto;
    core::Currency precoUniLiq;
    bool servico = false;  // product group `Nivel1` "90"
    core::Currency margemProduto;
};

struct Parcela {
    int dias = 0;
    core::Currency percentual;
};

// What the report reads; records not found leave their values at 0.
struct DadosMargem {
    bool porNiveis = false;  // the level editor's variant
    int codigo = 0;          // document number in the title
    QList<ItemMargem> itens;
    core::Currency icmsSimples;  // branch `PercIcmsSimples`
    core::Currency icmsEstado;   // the customer's state `Icms_Sai`
    core::Currency federais;     // branch `Perc_MP135`
    core::Currency comissao;     // typed, or the customer's seller's `Comissao`
    core::Currency lucro;        // typed, or the last product's `Margem`
    core::Currency juroMensal;   // typed (level editor)
    QList<Parcela> parcelas;     // payment term (level editor)
};

struct LinhaFormacao {
    QString rotulo;
    core::Currency percentual;
    core::Currency valor;
};

struct CalculoMargem {
    core::Currency custo;
    core::Currency venda;
    QList<LinhaFormacao> linhas;  // "Preco de venda" ... "Margem de contribuicao"
};

// The totals and the margin block; with a sale total of 0 there is no block (every share
// would divide by it) and `linhas` stays empty.
CalculoMargem CalculaMargem(const DadosMargem& dados);

// Reads the document's items (key order), their products, the customer, its state and seller,
// and the current branch; for the level editor the payment term `vctCodigo` too, in tree order.
DadosMargem LeDadosMargem(const DocumentKey& documento, int codClifor, bool porNiveis, int vctCodigo = 0);

// Writes the report into the engine's page buffer, on further pages with the header repeated
// when the items need them. The job must have been started (IniciaImpressao, LimpaPagina).
void ImprimeMargem(const DadosMargem& dados, const CalculoMargem& calculo);

// The report's dialogue after the data is read: a document without sale value is refused with
// kMensagemVendaZero; otherwise the print set-up, "Confirma Emissao", and the report. True when
// printed. Print errors are shown.
bool EmiteMargem(const DadosMargem& dados);

// The main editor's button: the report of the list row's document.
void MargemContribuicao(const DocumentKey& documento, int codClifor);

inline const QString kMensagemVendaZero =
    QStringLiteral("O documento não tem valor de venda: não há margem de contribuição a calcular.");
inline constexpr int kLarguraMargem = 106;

}  // namespace plexon::quotes
