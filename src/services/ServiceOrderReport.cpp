/*
 * Builds the service-order report. AbreConsultaRelOS opens the orders query, and RelatorioOS lays
 * out the banded report over it. LinhaRelOS reads every listed order's items in one pass and hands
 * each printed row its amounts. condicoesRelOS and vinculaRelOS are shared by both statements, so
 * the items read covers the same orders under the same parameter names. One shared TotaisRelOS
 * holds the current row's amounts and the running sums: the detail band's beforePrint fills it,
 * the fields and summary read it, and onStart clears it for each run.
 */
#include "services/ServiceOrderReport.h"

#include "core/Arredonda.h"
#include "core/PrintedTotals.h"
#include "platform/db/Collation.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/db/Statement.h"
#include "platform/os/Clock.h"
#include "platform/print/BandedReport.h"
#include "platform/print/ReportFormat.h"
#include "services/ReportWindow.h"

#include <QScopeGuard>

namespace plexon::services {

using core::Currency;
using print::BandKind;
using print::ReportBand;

namespace {

// The orders a selection lists with their customers, and the tables `juncoes` joins to them, under
// the selection's conditions: what the report query and the read of the orders' items share. The
// orders lead the read (the embedded engine keeps the left side of a CROSS JOIN as the outer
// loop): left to itself, it took the customers of the code range first and walked the branch's
// orders again for each one, seconds for a report sorted by a date.
QString condicoesRelOS(const SelecaoRelOS& s, const QString& juncoes)
{
    // The fold function wraps both the name column and the bound names, so a name range compares
    // folded text on both sides.
    const QString fold = QLatin1String(db::kFoldFunction);
    // `juncoes` is placed after Clifor and must end with a newline; its own link terms go in its
    // ON clause or in conditions the caller appends.
    QString w = QStringLiteral("FROM OrcaOfic O\nCROSS JOIN Clifor C\n") + juncoes +
                QStringLiteral("WHERE C.FILIAL = O.FILIAL AND C.COD_CLIFOR = O.COD_CLIFOR\nAND O.FILIAL = :Filial\n");
    // Each condition that names a parameter must be matched by vinculaRelOS binding that name
    // under the same choice.
    if (s.somenteOrdens) w += QStringLiteral("AND O.TIPO = 'Osv'\n");
    if (!s.origem.isEmpty()) w += QStringLiteral("AND O.ORIGEM = :Origem\n");
    w += QStringLiteral("AND O.DATAENTRADA BETWEEN :DatIni AND :DatFim\n");
    // porNome decides whether :CliIni and :CliFim are names or customer codes.
    w += s.porNome ? QStringLiteral("AND %1(C.NOME) BETWEEN %1(:CliIni) AND %1(:CliFim)\n").arg(fold)
                   : QStringLiteral("AND O.COD_CLIFOR BETWEEN :CliIni AND :CliFim\n");
    // Open orders need no closing bounds; Encerradas keeps only those closed in the range; Todas
    // keeps those plus every open order.
    switch (s.situacao) {
        case SituacaoOS::EmAberto:
            w += QStringLiteral("AND O.DATAFIMOS IS NULL\n");
            break;
        case SituacaoOS::Encerradas:
            w += QStringLiteral("AND O.DATAFIMOS BETWEEN :SaiIni AND :SaiFim\n");
            break;
        case SituacaoOS::Todas:
            w += QStringLiteral("AND (O.DATAFIMOS BETWEEN :SaiIni AND :SaiFim OR O.DATAFIMOS IS NULL)\n");
            break;
    }
    return w;
}

// The selection's values under the names the conditions give them, through `vincula(name, value)`.
template <typename Vincula>
void vinculaRelOS(const SelecaoRelOS& s, Vincula vincula)
{
    vincula(QStringLiteral("Filial"), s.filial);
    // :Origem exists in the SQL only for a non-empty origin, so it is bound only then.
    if (!s.origem.isEmpty()) vincula(QStringLiteral("Origem"), s.origem);
    vincula(QStringLiteral("DatIni"), s.entradaInicial);
    vincula(QStringLiteral("DatFim"), s.entradaFinal);
    // The same porNome choice as in the conditions picks a name or a code for the bound.
    vincula(QStringLiteral("CliIni"), s.porNome ? QVariant(s.nomeInicial) : QVariant(s.codigoInicial));
    vincula(QStringLiteral("CliFim"), s.porNome ? QVariant(s.nomeFinal) : QVariant(s.codigoFinal));
    // Open orders have no :SaiIni or :SaiFim in the SQL, so these are bound only for the other two
    // situations.
    if (s.situacao != SituacaoOS::EmAberto) {
        vincula(QStringLiteral("SaiIni"), s.saidaInicial);
        vincula(QStringLiteral("SaiFim"), s.saidaFinal);
    }
}

QString ordemRelOS(const SelecaoRelOS& s)
{
    switch (s.ordem) {
        case OrdemRelOS::Numero:
            return QStringLiteral("ORDER BY O.CODIGO");
        case OrdemRelOS::DataEntrada:
            return QStringLiteral("ORDER BY O.DATAENTRADA");
        case OrdemRelOS::DataSaida:
            // "Data Saída" falls through to the choice below: forecast delivery with the number
            // breaking ties, or the closing date.
            break;
    }
    return s.saidaPorPrevisao ? QStringLiteral("ORDER BY O.DATAPREVSAI, O.CODIGO")
                              : QStringLiteral("ORDER BY O.DATAFIMOS");
}

QString textoRelOS(db::Query& q, const char* campo)
{
    return q.fieldByName(QLatin1String(campo)).asString();
}

// Per-run totals: standard layouts use `geral`; the warranty one all three groups.
struct TotaisRelOS {
    TotaisGrupo garantia, cobrado, geral;
    // Overwritten by each row's beforePrint before that row's fields read it.
    TotaisGrupo linha;  // of the row being printed
};

// A column of the order line: caption, position and width in millimetres, money or not.
struct ColunaRelOS {
    QString nome;
    QString titulo;
    qreal x, w;
    bool valor = false;
};

// Height of every label and field; the detail band itself is kAlturaLinha high.
constexpr qreal kPontosLinha = 8;
constexpr qreal kAlturaLinha = 4.8;  // 18 pixels of the designed layout
// The right edge of both layouts' last column: 243.5 + 15.9 in the warranty one, 239.8 + 19.6 in
// the others.
constexpr qreal kLarguraCarta = 259.4;

void cabecalhoPagina(ReportBand& b, const CabecalhoRelOS& c)
{
    b.label(c.nomeFilial, 0, 0, 150, 10, true);
    // The time is formatted when the band is built, so every page shows when the report was made,
    // not when it printed; the right-hand items span 200 to the edge, 59.4 wide.
    b.label(os::Clock::now().toString(QStringLiteral("dd/MM/yyyy HH:mm")), 200, 0, kLarguraCarta - 200, 10).align =
        Qt::AlignRight;
    b.label(c.titulo, 0, 5.5, kLarguraCarta, 10, true).align = Qt::AlignHCenter;
    b.label(c.linhaSelecao, 0, 11, 150, 10);
    b.pageNumber(QStringLiteral("Pág. %1"), 200, 11, kLarguraCarta - 200, 10).align = Qt::AlignRight;
}

void titulosColunas(ReportBand& b, const std::vector<ColunaRelOS>& colunas, qreal y)
{
    for (const ColunaRelOS& c : colunas) {
        // Each title is named "Titulo" plus its column name, and amount titles are right-aligned
        // to sit over their values.
        print::ReportElement& e = b.label(c.titulo, c.x, y, c.w, kPontosLinha, true);
        e.underline = true;
        e.name = QStringLiteral("Titulo") + c.nome;
        if (c.valor) e.align = Qt::AlignRight;
    }
}

}  // namespace

void TotaisGrupo::soma(const TotaisGrupo& o)
{
    // The total is summed with the rest, so a group still adds up across when each line does.
    mo += o.mo;
    pecas += o.pecas;
    desconto += o.desconto;
    diferenca += o.diferenca;
    total += o.total;
}

// The items that make the orders' totals (an item row under a level editor's subgroup details it
// and does not count), each line at gross prices to the cent under parts or labour (a service, or
// an item typed by hand without a kind by an earlier version, which the papers list among the
// services) and under all. The sums do not depend on the order of the lines.
LinhaRelOS::LinhaRelOS(const QString& banco, const SelecaoRelOS& selecao)
{
    // The CASE gives 1 for parts and 0 for any other kind, a missing kind included, so those items
    // count as labour; a NULL NIVEL3 counts as 0, so an item with no level is kept.
    const QString sql = QStringLiteral(
                            "SELECT O.TIPO, O.CODIGO, CASE WHEN I.TIPOITEM = 'Peca' THEN 1 ELSE 0 END,"
                            " I.QUANTIDADE, I.PRECOUNIBRU, I.PRECOUNILIQ\n") +
                        condicoesRelOS(selecao, QStringLiteral("CROSS JOIN OrcaOfii I\n")) +
                        QStringLiteral(
                            "AND I.FILIAL = O.FILIAL AND I.TIPO = O.TIPO AND I.NUMORCA = O.CODIGO\n"
                            "AND COALESCE(I.NIVEL3, 0) < 1");
    db::Database& database = db::Database::at(banco);
    database.ensureTablesOf(sql);
    db::Statement& st = database.prepare(sql);
    // Resets the database's prepared statement on every exit, an exception from bind or step
    // included.
    const auto libera = qScopeGuard([&] { st.reset(); });
    vinculaRelOS(selecao, [&st](const QString& nome, const QVariant& valor) { st.bind(nome, valor); });
    const auto valor = [&st](int coluna) { return Currency::fromDouble(st.value(coluna).toDouble()); };
    while (st.step()) {
        // The first item of an order creates its empty entry; the key is the type read as text and
        // the number as a 64-bit integer, the same pair daOrdem builds.
        Itens& itens = itens_[{st.value(0, db::FieldType::Text).toString(), st.value(1).toLongLong()}];
        const Currency q = valor(3), bruto = valor(4), liquido = valor(5);
        (st.value(2).toInt() == 1 ? itens.pecas : itens.mo).add(q, bruto, liquido);
        itens.todos.add(q, bruto, liquido);
    }
}

// The discount the papers print, the stored total, and what lies between them (a deductible, a
// total the items no longer make) as the papers' difference line. An order without items has
// none to add.
TotaisGrupo LinhaRelOS::daOrdem(db::Dataset& ordem) const
{
    // An order with no counted items looks up this empty set, so its labour, parts and discount
    // come from empty totals.
    static const Itens semItens;
    const Itens& itens = itens_.value({ordem.fieldByName(QStringLiteral("TIPO")).asString(),
                                       ordem.fieldByName(QStringLiteral("CODIGO")).asLargeInt()},
                                      semItens);
    TotaisGrupo l;
    l.mo = itens.mo.document().gross;
    l.pecas = itens.pecas.document().gross;
    l.desconto = itens.todos.document().discount();
    // The stored total is cut to two decimals before the difference is taken, so the difference
    // lies between cent amounts.
    l.total = core::Arredonda(amountOf(ordem, QStringLiteral("VALORTOTAL")), 2);
    l.diferenca = itens.todos.difference(l.total);
    return l;
}

void AbreConsultaRelOS(db::Query& qrImpr, const SelecaoRelOS& selecao)
{
    // Closing and clearing bindings first keeps values from an earlier selection, such as :Origem
    // or :SaiIni, from staying bound when the new SQL lacks them.
    qrImpr.close();
    qrImpr.clearBindings();
    // The seller is a LEFT JOIN, so an order whose customer has no matching seller still lists,
    // with an empty NOME_VENDE.
    qrImpr.setSql(
        QStringLiteral("SELECT O.FILIAL, O.TIPO, O.CODIGO, O.COD_CLIFOR, O.TIPOSERV, O.ORCAMENTISTA, O.NOMECONDUT,\n"
                       "O.PRIORIDADE, O.DATAENTRADA, O.HORAENTRADA, O.DATAFIMOS, O.DATAPREVSAI, O.VALORPECAS,\n"
                       "O.VALORMO, O.VALORTOTAL, O.DATAORCA, O.GARANTIA, O.SITUACAO, O.ORIGEM, O.SERVSOLIC,\n"
                       "C.NOME, C.COD_VEND1, V.NOME_VENDE\n") +
        condicoesRelOS(selecao,
                       QStringLiteral("LEFT JOIN VENDEDOR V ON V.FILIAL = O.FILIAL AND V.COD_VENDE = C.COD_VEND1\n")) +
        ordemRelOS(selecao));
    // Binding comes after setSql, with the names condicoesRelOS put in the text.
    vinculaRelOS(selecao, [&qrImpr](const QString& nome, const QVariant& valor) { qrImpr.bindValue(nome, valor); });
    qrImpr.open();
}

std::unique_ptr<print::BandedReport> RelatorioOS(LayoutRelOS layout, db::Query& qrImpr, const SelecaoRelOS& selecao,
                                                 const CabecalhoRelOS& cabecalho)
{
    const bool garantia = layout == LayoutRelOS::Garantia;
    auto rel = std::make_unique<print::BandedReport>(cabecalho.titulo);
    // Letter in millimetres, turned to landscape, which gives the 279.4 length the columns span.
    rel->page.width = 215.9;  // Letter
    rel->page.height = 279.4;
    rel->page.landscape = true;
    rel->cursor = print::datasetCursor(qrImpr);
    // Shared because the band and field callbacks outlive this function and must all see the same
    // totals.
    auto totais = std::make_shared<TotaisRelOS>();
    // A report run again starts from zero instead of adding to the previous run's sums.
    rel->onStart = [totais] { *totais = {}; };

    // The column keeps the name PRIORIDADE whatever its caption; valorColuna swaps what it prints.
    const QString segunda = layout == LayoutRelOS::Previsao ? QStringLiteral("Prev.Entrega")
                            : cabecalho.vendedorEOrigem     ? QStringLiteral("Vendedor")
                                                            : QStringLiteral("Prioridade");
    const QString tipoServ = cabecalho.vendedorEOrigem ? QStringLiteral("Origem") : QStringLiteral("Tipo Serv.");
    // Amount columns are 19.6 wide and start 20.1 apart in the warranty layout (128.5 to 148.6)
    // and 20.6 apart in the others (157.4 to 178); Núm.OS is flagged as an amount, so it is
    // right-aligned and never cut.
    const std::vector<ColunaRelOS> colunas =
        garantia ? std::vector<ColunaRelOS>{{"CODIGO", "Núm.OS", 0, 13, true},
                                            {"ENTRADA", "Entrada", 14, 26},
                                            {"DATAFIMOS", "Saída", 41, 16},
                                            {"NOME", "Cliente", 58, 34},
                                            {"NOMECONDUT", "Solicitante", 93, 22},
                                            {"GARANTIA", "Garantia", 116, 12},
                                            {"VALORMO", "M.O.", 128.5, 19.6, true},
                                            {"VALORPECAS", "Peças", 148.6, 19.6, true},
                                            {"DESCONTO", "Desconto", 168.7, 19.6, true},
                                            {"DIFERENCA", "Diferença", 188.8, 19.6, true},
                                            {"TOTAL", "Total", 208.9, 19.6, true},
                                            {"SITUACAO", "Situação", 229.5, 13},
                                            {"DATAORCA", "Data", 243.5, 15.9}}
                 // An amount column holds -9.999.999,99 with a gap before the next one.
                 : std::vector<ColunaRelOS>{{"CODIGO", "Núm.OS", 0, 13, true},
                                            {"ENTRADA", "Entrada", 14, 26},
                                            {"DATAFIMOS", "Saída", 41, 16},
                                            {"NOME", "Cliente", 58, 35},
                                            {"TIPOSERV", tipoServ, 94, 16},
                                            {"PRIORIDADE", segunda, 111, 19},
                                            {"NOMECONDUT", "Solicitante", 131, 25.5},
                                            {"VALORMO", "M.O.", 157.4, 19.6, true},
                                            {"VALORPECAS", "Peças", 178, 19.6, true},
                                            {"DESCONTO", "Desconto", 198.6, 19.6, true},
                                            {"DIFERENCA", "Diferença", 219.2, 19.6, true},
                                            {"TOTAL", "Total", 239.8, 19.6, true}};

    // The other layouts' header is 4 mm taller to fit the "Serviços a Realizar" title at 21, below
    // the column titles at 17.
    ReportBand& topo = rel->band(BandKind::PageHeader, garantia ? 22 : 26);
    cabecalhoPagina(topo, cabecalho);
    titulosColunas(topo, colunas, 17);
    if (!garantia) {
        print::ReportElement& e = topo.label(QStringLiteral("Serviços a Realizar"), 16, 21, 60, kPontosLinha, true);
        e.underline = true;
    }

    // The value of each column on the current row.
    db::Query* q = &qrImpr;
    const auto valorColuna = [q, totais, layout, vendedor = cabecalho.vendedorEOrigem](const QString& nome) -> QString {
        if (nome == QLatin1String("ENTRADA"))
            return dateAndTimeText(*q, QStringLiteral("DATAENTRADA"), QStringLiteral("HORAENTRADA"));
        if (nome == QLatin1String("DATAFIMOS") || nome == QLatin1String("DATAORCA"))
            return print::fieldText(*q, nome, print::kMaskDate);
        // Formatted at width 12 and trimmed, so the grouping stays but the padding goes and the
        // field's own alignment places the text.
        if (nome == QLatin1String("VALORMO")) return amountText(totais->linha.mo, 12).trimmed();
        if (nome == QLatin1String("VALORPECAS")) return amountText(totais->linha.pecas, 12).trimmed();
        if (nome == QLatin1String("DESCONTO")) return amountText(totais->linha.desconto, 12).trimmed();
        if (nome == QLatin1String("DIFERENCA"))  // only where there is one
            return totais->linha.diferenca == Currency() ? QString()
                                                         : amountText(totais->linha.diferenca, 12).trimmed();
        if (nome == QLatin1String("TOTAL")) return amountText(totais->linha.total, 12).trimmed();
        if (nome == QLatin1String("GARANTIA"))
            return q->fieldByName(QStringLiteral("GARANTIA")).asBoolean() ? QStringLiteral("SIM") : QString();
        // "PAGA" only for an order that is not under warranty and whose SITUACAO is "B".
        if (nome == QLatin1String("SITUACAO"))
            return !q->fieldByName(QStringLiteral("GARANTIA")).asBoolean() &&
                           textoRelOS(*q, "SITUACAO") == QLatin1String("B")
                       ? QStringLiteral("PAGA")
                       : QString();
        // In the forecast layout the column shows the forecast date even when seller and origin
        // are asked for; otherwise the seller's name, or else the priority field below.
        if (nome == QLatin1String("PRIORIDADE")) {
            if (layout == LayoutRelOS::Previsao)
                return print::fieldText(*q, QStringLiteral("DATAPREVSAI"), print::kMaskDate);
            if (vendedor) return q->fieldByName(QStringLiteral("NOME_VENDE")).asString();
        }
        if (nome == QLatin1String("TIPOSERV") && vendedor) return textoRelOS(*q, "ORIGEM");
        // Any other column, such as CODIGO, NOME or NOMECONDUT, prints its own field.
        return q->fieldByName(nome).asString();
    };

    ReportBand& linha = rel->band(BandKind::Detail, kAlturaLinha);
    for (const ColunaRelOS& c : colunas) {
        // Each field keeps a copy of valorColuna and its column's name and asks for the text only
        // at print time.
        print::ReportElement& e = linha.field([valorColuna, nome = c.nome] { return valorColuna(nome); }, c.x, 0, c.w,
                                              kPontosLinha, c.valor ? Qt::AlignRight : Qt::AlignLeft);
        e.name = c.nome;
        e.fixedBox = !c.valor;  // a text column keeps its width and marks a cut; an amount prints whole
    }
    if (!garantia) {
        // The requested services go on a second line under the order, from x 16 in line with their
        // title, across to the right edge.
        print::ReportElement& servicos = linha.richText([q] { return textoRelOS(*q, "SERVSOLIC"); }, 16, kAlturaLinha,
                                                        kLarguraCarta - 16, kPontosLinha);
        servicos.name = QStringLiteral("SERVSOLIC");
    }
    // All items are read here, when the report is built, under the same selection, so the query
    // must have been opened by AbreConsultaRelOS on that selection.
    auto linhas = std::make_shared<const LinhaRelOS>(qrImpr.databaseName(), selecao);
    linha.beforePrint = [q, linhas, totais, garantia](ReportBand& b) {
        // Runs before the row's fields read it, so amounts and sums always come from the current
        // order.
        totais->linha = linhas->daOrdem(*q);
        totais->geral.soma(totais->linha);
        if (garantia) {
            TotaisGrupo& grupo =
                q->fieldByName(QStringLiteral("GARANTIA")).asBoolean() ? totais->garantia : totais->cobrado;
            grupo.soma(totais->linha);
        } else {
            // The services line is turned off for an order whose requested-services text is blank.
            b.element(QStringLiteral("SERVSOLIC")).enabled = !textoRelOS(*q, "SERVSOLIC").trimmed().isEmpty();
        }
    };

    // Finds a column by name, falling back to the first; it captures the local columns by
    // reference and is used only while the bands are built.
    const auto valorAt = [&colunas](const char* nome) {
        for (const ColunaRelOS& c : colunas)
            if (c.nome == QLatin1String(nome)) return c;
        return colunas.front();
    };
    // The caption ends 2 mm before the M.O. column; in the standard layout it runs from 117.4 to
    // 155.4.
    const auto linhaTotais = [&](ReportBand& b, qreal y, const QString& rotulo, TotaisGrupo TotaisRelOS::*grupo) {
        b.label(rotulo, valorAt("VALORMO").x - 40, y, 38, kPontosLinha, true).align = Qt::AlignRight;
        const std::pair<const char*, Currency TotaisGrupo::*> valores[] = {{"VALORMO", &TotaisGrupo::mo},
                                                                           {"VALORPECAS", &TotaisGrupo::pecas},
                                                                           {"DESCONTO", &TotaisGrupo::desconto},
                                                                           {"DIFERENCA", &TotaisGrupo::diferenca},
                                                                           {"TOTAL", &TotaisGrupo::total}};
        for (const auto& [nome, membro] : valores) {
            const ColunaRelOS c = valorAt(nome);
            // The group and amount are picked through member pointers when the field prints, so
            // the summary shows the sums after the last row.
            b.field([totais, grupo, membro] { return amountText((totais.get()->*grupo).*membro, 12).trimmed(); }, c.x,
                    y, c.w, kPontosLinha, Qt::AlignRight);
        }
    };
    if (garantia) {
        ReportBand& resumo = rel->band(BandKind::Summary, 16);
        // The rule starts 40 mm left of M.O. and reaches the right edge: in the standard layout
        // from 117.4, 142 long, ending at 259.4.
        resumo.rule(valorAt("VALORMO").x - 40, 0.5, kLarguraCarta - valorAt("VALORMO").x + 40);
        linhaTotais(resumo, 1.5, QStringLiteral("Total Garantia:"), &TotaisRelOS::garantia);
        linhaTotais(resumo, 6, QStringLiteral("Total Cobrado:"), &TotaisRelOS::cobrado);
        linhaTotais(resumo, 10.5, QStringLiteral("Total Geral:"), &TotaisRelOS::geral);
    } else {
        // The other layouts print only the general totals on one line, in an 8 mm band.
        ReportBand& resumo = rel->band(BandKind::Summary, 8);
        resumo.rule(valorAt("VALORMO").x - 40, 0.5, kLarguraCarta - valorAt("VALORMO").x + 40);
        linhaTotais(resumo, 1.5, QStringLiteral("Totais do Relatório"), &TotaisRelOS::geral);
    }
    return rel;
}

}  // namespace plexon::services
