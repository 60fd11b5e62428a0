#pragma once
// The service-order report: the orders of a branch in a period and selection, one line each
// with labour, parts, discount and total, and the report's totals. Three layouts: the
// standard one (Rep1), the one with the forecast delivery date in place of the priority
// (Rep3) and the warranty one (Rep2), whose totals are split into warranty and charged orders.
// An order's line adds up across as its own papers do: labour and parts are its items' lines at
// their gross prices, each quantity times price to the cent; the discount is what the papers
// print between those lines and the items' net value; "Diferença" is what still lies between
// them and the order's stored total (a deductible, a total its items no longer make), printed
// only where there is one; and the total is the stored total. The report's totals add the lines.
#include "core/Currency.h"
#include "core/PrintedTotals.h"

#include <QDate>
#include <QHash>
#include <QString>
#include <memory>

namespace plexon::db {
class Dataset;
class Query;
}  // namespace plexon::db
namespace plexon::print {
class BandedReport;
}

namespace plexon::services {

enum class SituacaoOS { EmAberto, Encerradas, Todas };
enum class OrdemRelOS { Numero, DataEntrada, DataSaida };
enum class LayoutRelOS { Padrao, Previsao, Garantia };

struct SelecaoRelOS {
    int filial = 0;
    bool somenteOrdens = true;  // only service orders ("Osv"); the warranty report lists quotes too
    QString origem;             // empty: any origin
    QDate entradaInicial, entradaFinal;
    bool porNome = false;  // customer bounds by name (folded), else by code
    qint64 codigoInicial = 0, codigoFinal = 0;
    QString nomeInicial, nomeFinal;
    SituacaoOS situacao = SituacaoOS::Todas;
    QDate saidaInicial, saidaFinal;  // closing dates; unused for open orders
    OrdemRelOS ordem = OrdemRelOS::Numero;
    bool saidaPorPrevisao = false;  // "Data Saída" sorts by forecast delivery, then number
};

// Opens the report query on the selection: one row per order with its customer's name and its
// seller's name.
void AbreConsultaRelOS(db::Query& qrImpr, const SelecaoRelOS& selecao);

// The amounts of one order line, or of a group of them: labour and parts at their gross prices,
// the discount, what else lies between them and the total, and the total. A line adds up across:
// mo + pecas - desconto + diferenca = total.
struct TotaisGrupo {
    core::Currency mo, pecas, desconto, diferenca, total;
    void soma(const TotaisGrupo& o);
};

// The lines of the orders a selection lists, as their own papers print them: the items of every
// order are read at once, in one statement under the report query's own conditions, and summed
// by order, so that the report does not read each order's items on its own.
class LinhaRelOS {
public:
    LinhaRelOS(const QString& banco, const SelecaoRelOS& selecao);
    // The line of the order on which the report query stands.
    TotaisGrupo daOrdem(db::Dataset& ordem) const;

private:
    // An order's items added up as its papers add them: parts, labour (every other kind) and all.
    struct Itens {
        core::PrintedTotals mo, pecas, todos;
    };
    QHash<std::pair<QString, qint64>, Itens> itens_;  // by the order's type and number
};

// What a layout prints besides the query's rows.
struct CabecalhoRelOS {
    QString nomeFilial;
    QString titulo;
    QString linhaSelecao;          // situation " de " first " a " last entry date
    bool vendedorEOrigem = false;  // "Vendedor" for "Prioridade", "Origem" for "Tipo Serv."
};

// The layout over the query opened on the selection.
std::unique_ptr<print::BandedReport> RelatorioOS(LayoutRelOS layout, db::Query& qrImpr, const SelecaoRelOS& selecao,
                                                 const CabecalhoRelOS& cabecalho);

// Designed title of the forecast layout.
inline const QString kTituloRelOSPrevisao = QStringLiteral("Relatório de Ordens de Serviço");

}  // namespace plexon::services
