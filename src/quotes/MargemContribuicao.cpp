/*
 * Reads a document's items and the tax, commission and payment-term rates from the database, works
 * out cost, sale and a percentage breakdown of the sale, and prints it as a paged text report.
 * LeDadosMargem fills DadosMargem, CalculaMargem turns it into CalculoMargem, and EmiteMargem runs
 * the print dialogue and job around ImprimeMargem. The shared state from impressao() carries the
 * current line and page size between Pagina and the engine's calls, so EmiteMargem sets it before
 * ImprimeMargem runs.
 */
#include "quotes/MargemContribuicao.h"

#include "core/Contexto.h"
#include "data/DataTables.h"
#include "foundation/ImpressaoTexto.h"
#include "platform/db/Query.h"
#include "platform/print/PrintError.h"
#include "platform/ui/Dialogs.h"

#include <QDialog>
#include <QLocale>

namespace plexon::quotes {

namespace {

using core::Currency;
using namespace foundation;

const QString kGrupoServicos = QStringLiteral("90");
constexpr int kParcelas = 10;

// Goes through double, so a null or non-numeric value becomes 0.
Currency moedaMargem(const QVariant& v)
{
    return Currency::fromDouble(v.toDouble());
}

// The first row of a query with its parameters bound (empty when none).
class Registro {
public:
    // Binds the parameters in order to the query's "?" marks and opens it at once; valor reads the
    // row the query is on after opening.
    Registro(const QString& sql, const QVariantList& parametros) : q_(db::aliases::kBrixel, sql)
    {
        for (const QVariant& p : parametros) q_.addBindValue(p);
        q_.open();
    }
    bool achou() const { return !q_.isEmpty(); }
    // A record not found gives an invalid QVariant, which the callers' conversions turn into 0 or
    // an empty string.
    QVariant valor(const QString& campo) { return achou() ? q_.value(campo) : QVariant(); }

private:
    db::Query q_;
};

// "%w.dn": right-aligned in w characters, d decimals, thousands grouped.
QString numeroMargem(Currency v, int largura, int casas)
{
    // Pads on the left to the width; a longer text is not cut, so it pushes the columns printed
    // after it on the same line.
    return v.toString(casas, true, QLocale()).rightJustified(largura, QLatin1Char(' '));
}

QString traco()
{
    return QString(kLarguraMargem, QLatin1Char('-'));
}

// Moves the report's line; past the page's end a new page starts with the header and the
// column titles, and the line goes below them.
class Pagina {
public:
    explicit Pagina(int codigo) : titulo_(QStringLiteral("FORMACAO DE PRECO DE VENDA - ORCAMENTO: %1").arg(codigo)) {}

    // Prints the page header, then the column titles on the next line and a dashed rule below
    // them, leaving LinhaAtual on the rule.
    void cabecalho()
    {
        ImprimeCabecalho(titulo_, QString());
        EstadoImpressao& e = impressao();
        ImprimeTexto(++e.LinhaAtual, 1, QStringLiteral("CODIGO DESCRICAO"));
        ImprimeTexto(e.LinhaAtual, 50, QStringLiteral("QUANTIDADE  UN   CUSTO UN  CUSTO TOT  VENDA UN  VENDA TOT"));
        ImprimeTexto(++e.LinhaAtual, 1, traco());
    }

    // The line `n` lines further, on a new page when it does not fit.
    int avanca(int n)
    {
        EstadoImpressao& e = impressao();
        e.LinhaAtual += n;
        if (e.LinhaAtual > e.TamanhoPagina) {
            cabecalho();
            ++e.LinhaAtual;
        }
        return e.LinhaAtual;
    }

private:
    QString titulo_;
};

}  // namespace

CalculoMargem CalculaMargem(const DadosMargem& d)
{
    CalculoMargem c;
    Currency maoDeObra;
    for (const ItemMargem& i : d.itens) {
        const Currency custo = i.ultimoCusto * i.quantidade;
        // In the level variant only rows with a positive last cost add cost, and only rows with a
        // positive net price add sale; the main variant sums every row. Labour is split out only
        // in the level variant.
        if (!d.porNiveis || i.ultimoCusto > 0) {
            c.custo += custo;
            if (d.porNiveis && i.servico) maoDeObra += custo;
        }
        if (!d.porNiveis || i.precoUniLiq > 0) c.venda += i.precoUniLiq * i.quantidade;
    }

    const Currency venda = c.venda;
    if (venda == 0) return c;  // every share would divide by it
    // Each share is taken from 100 as it is added, so the last line gets what is left.
    Currency restante = 100;
    auto parte = [&](const QString& rotulo, Currency percentual, Currency valor) {
        c.linhas.append({rotulo, percentual, valor});
        restante -= percentual;
    };
    auto sobreVenda = [&](const QString& rotulo, Currency percentual) {
        parte(rotulo, percentual, venda * percentual / 100);
    };
    c.linhas.append({QStringLiteral("Preco de venda"), 100, venda});
    const Currency materia = c.custo - maoDeObra;
    // Material is the cost less labour; in the main variant labour stays 0. Example: cost 600 with
    // 200 of labour on a sale of 1000 gives material 40% (400) and labour 20% (200).
    parte(QStringLiteral("Materia prima"), materia * 100 / venda, materia);
    if (d.porNiveis) parte(QStringLiteral("Mao-de-Obra"), maoDeObra * 100 / venda, maoDeObra);
    // The branch rate, when above zero, replaces the rate of the customer's state.
    sobreVenda(QStringLiteral("Icms sobre preco de venda"), d.icmsSimples > 0 ? d.icmsSimples : d.icmsEstado);
    sobreVenda(QStringLiteral("Impostos federais sobre venda"), d.federais);
    sobreVenda(QStringLiteral("Comissao representante"), d.comissao);
    sobreVenda(QStringLiteral("Lucro desejado"), d.lucro);
    if (d.porNiveis) {
        // Each instalment with positive days adds days × daily rate % of its share of the sale.
        // Example: sale 1000, monthly rate 3 (daily 0.1), 50% at 30 days: 30 × 0.1 × 500 / 100 =
        // 15, a share of 1.5%.
        const Currency juroDia = d.juroMensal / 30;
        Currency juro;
        for (const Parcela& p : d.parcelas) {
            if (p.dias <= 0) continue;
            const Currency parcela = venda * p.percentual / 100;
            juro += Currency(p.dias) * juroDia * parcela / 100;
        }
        parte(QStringLiteral("Juro Prazo Pagamento"), juro * 100 / venda, juro);
    }
    // Example: shares of 40, 20, 7, 5, 3, 10 and 1.5 leave 13.5, so the margin is 135 on a sale of
    // 1000.
    c.linhas.append({QStringLiteral("Margem de contribuicao"), restante, venda * restante / 100});
    return c;
}

DadosMargem LeDadosMargem(const DocumentKey& documento, int codClifor, bool porNiveis, int vctCodigo)
{
    DadosMargem d;
    d.porNiveis = porNiveis;
    d.codigo = documento.codigo;

    // Items are left-joined to products of the same branch, so an item without a product still
    // appears, with its product fields null and thus read as 0 or empty.
    db::Query itens(db::aliases::kBrixel,
                    QStringLiteral("SELECT I.Descr_Prod, I.Quantidade, I.PrecoUniLiq,"
                                   "       P.COD_REDUZ, P.NOME1, P.UNID_PAD, P.ULTIMOCUST, P.Nivel1, P.Margem"
                                   "  FROM OrcaOfii I"
                                   "  LEFT OUTER JOIN Estproma P ON (P.Filial = I.Filial AND P.COD_REDUZ = I.Cod_Reduz)"
                                   " WHERE I.Filial = ? AND I.Tipo = ? AND I.NumOrca = ?") +
                        (porNiveis ? QStringLiteral(" ORDER BY I.Nivel1, I.Nivel2, I.Nivel3, I.Item")
                                   : QStringLiteral(" ORDER BY I.TipoItem, I.Item")));
    itens.addBindValue(documento.filial);
    itens.addBindValue(documento.tipo);
    itens.addBindValue(documento.codigo);
    itens.open();
    for (itens.first(); !itens.eof(); itens.next()) {
        ItemMargem i;
        i.codReduz = itens.value(QStringLiteral("COD_REDUZ")).toInt();
        // The level variant prints the row's own description, the main one the product name; both
        // are cut to 40 characters so they end before the quantity column at 50.
        i.descricao = (porNiveis ? itens.value(QStringLiteral("Descr_Prod")) : itens.value(QStringLiteral("NOME1")))
                          .toString()
                          .left(40);
        i.quantidade = moedaMargem(itens.value(QStringLiteral("Quantidade")));
        i.unidade = itens.value(QStringLiteral("UNID_PAD")).toString();
        i.ultimoCusto = moedaMargem(itens.value(QStringLiteral("ULTIMOCUST")));
        i.precoUniLiq = moedaMargem(itens.value(QStringLiteral("PrecoUniLiq")));
        i.servico = itens.value(QStringLiteral("Nivel1")).toString() == kGrupoServicos;
        i.margemProduto = moedaMargem(itens.value(QStringLiteral("Margem")));
        d.itens.append(i);
    }
    // In the main variant the wanted profit is the margin of the product on the last row in
    // TipoItem, Item order.
    if (!porNiveis && !d.itens.isEmpty()) d.lucro = d.itens.last().margemProduto;

    Registro cliente(QStringLiteral("SELECT ESTADO, Cod_Vend1 FROM Clifor WHERE Filial = ? AND Cod_Clifor = ?"),
                     {documento.filial, codClifor});
    // With no customer found, the state rate and the commission stay 0.
    if (cliente.achou()) {
        Registro estado(QStringLiteral("SELECT Icms_Sai FROM ESTADO WHERE ESTADO = ?"),
                        {cliente.valor(QStringLiteral("ESTADO")).toString()});
        d.icmsEstado = moedaMargem(estado.valor(QStringLiteral("Icms_Sai")));
        // Commission is read only for the main variant; in the level variant it is left at 0 here.
        if (!porNiveis) {
            Registro vendedor(QStringLiteral("SELECT COMISSAO FROM VENDEDOR WHERE Filial = ? AND Cod_Vende = ?"),
                              {documento.filial, cliente.valor(QStringLiteral("Cod_Vend1")).toInt()});
            d.comissao = moedaMargem(vendedor.valor(QStringLiteral("COMISSAO")));
        }
    }
    // These rates come from the session's current branch, not from the document's branch.
    Registro filial(QStringLiteral("SELECT PercIcmsSimples, Perc_MP135 FROM Filial WHERE Filial = ?"),
                    {core::contexto().FilialAtual});
    d.icmsSimples = moedaMargem(filial.valor(QStringLiteral("PercIcmsSimples")));
    d.federais = moedaMargem(filial.valor(QStringLiteral("Perc_MP135")));

    if (porNiveis) {
        Registro prazo(QStringLiteral("SELECT * FROM Vencto WHERE Filial = ? AND Vct_Codigo = ?"),
                       {documento.filial, vctCodigo});
        // The term holds ten numbered pairs of days and percentage columns; pairs without positive
        // days are skipped by CalculaMargem.
        if (prazo.achou())
            for (int k = 1; k <= kParcelas; ++k)
                d.parcelas.append({prazo.valor(QStringLiteral("VCT_VENC%1").arg(k)).toInt(),
                                   moedaMargem(prazo.valor(QStringLiteral("VCT_PERC%1").arg(k)))});
    }
    return d;
}

void ImprimeMargem(const DadosMargem& d, const CalculoMargem& c)
{
    Pagina pagina(d.codigo);
    pagina.cabecalho();
    for (const ItemMargem& i : d.itens) {
        const int l = pagina.avanca(1);
        // Product code padded with zeros to six digits; an item without a product shows 000000.
        ImprimeTexto(l, 1, QStringLiteral("%1").arg(i.codReduz, 6, 10, QLatin1Char('0')));
        ImprimeTexto(l, 8, i.descricao);
        ImprimeTexto(l, 50, numeroMargem(i.quantidade, 10, 3));
        ImprimeTexto(l, 62, i.unidade);
        ImprimeTexto(l, 67, numeroMargem(i.ultimoCusto, 8, 2));
        ImprimeTexto(l, 77, numeroMargem(i.ultimoCusto * i.quantidade, 9, 2));
        ImprimeTexto(l, 88, numeroMargem(i.precoUniLiq, 8, 2));
        ImprimeTexto(l, 98, numeroMargem(i.precoUniLiq * i.quantidade, 9, 2));
    }
    int l = pagina.avanca(1);
    ImprimeTexto(l, 41, QStringLiteral("TOTAIS:"));
    ImprimeTexto(l, 76, numeroMargem(c.custo, 10, 2));
    ImprimeTexto(l, 97, numeroMargem(c.venda, 10, 2));
    ImprimeTexto(pagina.avanca(2), 1, traco());
    ImprimeTexto(pagina.avanca(2), 15, QStringLiteral("FORMACAO DA MARGEM DE CONTRIBUICAO"));
    pagina.avanca(1);
    for (const LinhaFormacao& f : c.linhas) {
        l = pagina.avanca(1);
        ImprimeTexto(l, 1, f.rotulo);
        ImprimeTexto(l, 62, numeroMargem(f.percentual, 6, 2) + QLatin1Char('%'));
        ImprimeTexto(l, 71, numeroMargem(f.valor, 10, 2));
    }
}

bool EmiteMargem(const DadosMargem& dados)
{
    const CalculoMargem calculo = CalculaMargem(dados);
    // An empty breakdown means the sale total was 0.
    if (calculo.linhas.isEmpty()) {
        ui::warning(kMensagemVendaZero);
        return false;
    }
    EstadoImpressao& e = impressao();
    e.ModoImpressao = QLatin1Char('T');
    e.ComandoCompressao.clear();
    // Cancelling the print set-up or the confirmation prints nothing and returns false before the
    // page state is reset.
    if (EscolheTipoImpressao() != QDialog::Accepted || !ui::confirm(QStringLiteral("Confirma Emissao"))) return false;
    e.PaginaAtual = 0;
    e.TamanhoPagina = e.LinhasPorPagina;
    e.LarguraRelatorio = kLarguraMargem;
    e.LinhaAtual = 1;
    // A PrintError anywhere from start to finish is shown and the report counts as not printed.
    try {
        IniciaImpressao();
        LimpaPagina();
        ImprimeMargem(dados, calculo);
        DescarregaPagina();
        FinalizaImpressao();
    } catch (const print::PrintError& erro) {
        ui::error(erro.message());
        return false;
    }
    return true;
}

void MargemContribuicao(const DocumentKey& documento, int codClifor)
{
    // The main variant, with no labour split, no interest and no payment term.
    EmiteMargem(LeDadosMargem(documento, codClifor, false));
}

}  // namespace plexon::quotes
