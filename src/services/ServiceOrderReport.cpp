#include "services/ServiceOrderReport.h"

#include "core/Arredonda.h"
#include "core/PrintedTotals.h"
#include "platform/db/Collation.h"
#include "platform/db/Query.h"
#include "platform/os/Clock.h"
#include "platform/print/BandedReport.h"
#include "platform/print/ReportFormat.h"
#include "services/ReportWindow.h"

namespace plexon::services {

using core::Currency;
using print::BandKind;
using print::ReportBand;

namespace {

// The joins and conditions both queries share, with their parameters bound.
QString condicoesRelOS(const SelecaoRelOS& s)
{
    const QString fold = QLatin1String(db::kFoldFunction);
    QString w = QStringLiteral(
        "FROM OrcaOfic O\n"
        "JOIN Clifor C ON C.FILIAL = O.FILIAL AND C.COD_CLIFOR = O.COD_CLIFOR\n"
        "WHERE O.FILIAL = :Filial\n");
    if (s.somenteOrdens) w += QStringLiteral("AND O.TIPO = 'Osv'\n");
    if (!s.origem.isEmpty()) w += QStringLiteral("AND O.ORIGEM = :Origem\n");
    w += QStringLiteral("AND O.DATAENTRADA BETWEEN :DatIni AND :DatFim\n");
    w += s.porNome ? QStringLiteral("AND %1(C.NOME) BETWEEN %1(:CliIni) AND %1(:CliFim)\n").arg(fold)
                   : QStringLiteral("AND O.COD_CLIFOR BETWEEN :CliIni AND :CliFim\n");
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

void vinculaRelOS(db::Query& q, const SelecaoRelOS& s)
{
    q.bindValue(QStringLiteral("Filial"), s.filial);
    if (!s.origem.isEmpty()) q.bindValue(QStringLiteral("Origem"), s.origem);
    q.bindValue(QStringLiteral("DatIni"), s.entradaInicial);
    q.bindValue(QStringLiteral("DatFim"), s.entradaFinal);
    q.bindValue(QStringLiteral("CliIni"), s.porNome ? QVariant(s.nomeInicial) : QVariant(s.codigoInicial));
    q.bindValue(QStringLiteral("CliFim"), s.porNome ? QVariant(s.nomeFinal) : QVariant(s.codigoFinal));
    if (s.situacao != SituacaoOS::EmAberto) {
        q.bindValue(QStringLiteral("SaiIni"), s.saidaInicial);
        q.bindValue(QStringLiteral("SaiFim"), s.saidaFinal);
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
    TotaisGrupo linha;  // of the row being printed
};

// A column of the order line: caption, position and width in millimetres, money or not.
struct ColunaRelOS {
    QString nome;
    QString titulo;
    qreal x, w;
    bool valor = false;
};

constexpr qreal kPontosLinha = 8;
constexpr qreal kAlturaLinha = 4.8;  // 18 pixels of the designed layout
constexpr qreal kLarguraCarta = 259.4;

void cabecalhoPagina(ReportBand& b, const CabecalhoRelOS& c)
{
    b.label(c.nomeFilial, 0, 0, 150, 10, true);
    b.label(os::Clock::now().toString(QStringLiteral("dd/MM/yyyy HH:mm")), 200, 0, kLarguraCarta - 200, 10).align =
        Qt::AlignRight;
    b.label(c.titulo, 0, 5.5, kLarguraCarta, 10, true).align = Qt::AlignHCenter;
    b.label(c.linhaSelecao, 0, 11, 150, 10);
    b.pageNumber(QStringLiteral("Pág. %1"), 200, 11, kLarguraCarta - 200, 10).align = Qt::AlignRight;
}

void titulosColunas(ReportBand& b, const std::vector<ColunaRelOS>& colunas, qreal y)
{
    for (const ColunaRelOS& c : colunas) {
        print::ReportElement& e = b.label(c.titulo, c.x, y, c.w, kPontosLinha, true);
        e.underline = true;
        e.name = QStringLiteral("Titulo") + c.nome;
        if (c.valor) e.align = Qt::AlignRight;
    }
}

}  // namespace

void TotaisGrupo::soma(const TotaisGrupo& o)
{
    mo += o.mo;
    pecas += o.pecas;
    desconto += o.desconto;
    diferenca += o.diferenca;
    total += o.total;
}

// The items that make an order's total (an item row under a level editor's subgroup details it
// and does not count).
LinhaRelOS::LinhaRelOS(const QString& banco)
    : itens_(std::make_unique<db::Query>(
          banco, QStringLiteral("SELECT TIPOITEM, QUANTIDADE, PRECOUNIBRU, PRECOUNILIQ FROM OrcaOfii\n"
                                "WHERE FILIAL = ? AND TIPO = ? AND NUMORCA = ? AND COALESCE(NIVEL3, 0) < 1")))
{
}

LinhaRelOS::~LinhaRelOS() = default;

// The items' lines at gross prices to the cent (parts under parts, every other item under labour:
// a service, or an item typed by hand without a kind by an earlier version, which the papers list
// among the services), the discount the papers print, the stored total, and what lies between
// them (a deductible, a total the items no longer make) as the papers' difference line.
TotaisGrupo LinhaRelOS::daOrdem(db::Query& ordem)
{
    db::Query& itens = *itens_;
    itens.close();
    itens.clearBindings();
    for (const char* campo : {"FILIAL", "TIPO", "CODIGO"})
        itens.addBindValue(ordem.fieldByName(QLatin1String(campo)).value());
    itens.open();
    core::PrintedTotals mo, pecas, todos;
    for (itens.first(); !itens.eof(); itens.next()) {
        const Currency q = amountOf(itens, QStringLiteral("QUANTIDADE"));
        const Currency bruto = amountOf(itens, QStringLiteral("PRECOUNIBRU"));
        const Currency liquido = amountOf(itens, QStringLiteral("PRECOUNILIQ"));
        (itens.fieldByName(QStringLiteral("TIPOITEM")).asString() == QLatin1String("Peca") ? pecas : mo)
            .add(q, bruto, liquido);
        todos.add(q, bruto, liquido);
    }
    TotaisGrupo l;
    l.mo = mo.document().gross;
    l.pecas = pecas.document().gross;
    l.desconto = todos.document().discount();
    l.total = core::Arredonda(amountOf(ordem, QStringLiteral("VALORTOTAL")), 2);
    l.diferenca = todos.difference(l.total);
    return l;
}

void AbreConsultaRelOS(db::Query& qrImpr, const SelecaoRelOS& selecao)
{
    qrImpr.close();
    qrImpr.clearBindings();
    qrImpr.setSql(
        QStringLiteral("SELECT O.FILIAL, O.TIPO, O.CODIGO, O.COD_CLIFOR, O.TIPOSERV, O.ORCAMENTISTA, O.NOMECONDUT,\n"
                       "O.PRIORIDADE, O.DATAENTRADA, O.HORAENTRADA, O.DATAFIMOS, O.DATAPREVSAI, O.VALORPECAS,\n"
                       "O.VALORMO, O.VALORTOTAL, O.DATAORCA, O.GARANTIA, O.SITUACAO, O.ORIGEM, O.SERVSOLIC,\n"
                       "C.NOME, C.COD_VEND1, V.NOME_VENDE\n") +
        condicoesRelOS(selecao).replace(
            QStringLiteral("WHERE"),
            QStringLiteral("LEFT JOIN VENDEDOR V ON V.FILIAL = O.FILIAL AND V.COD_VENDE = C.COD_VEND1\nWHERE")) +
        ordemRelOS(selecao));
    vinculaRelOS(qrImpr, selecao);
    qrImpr.open();
}

std::unique_ptr<print::BandedReport> RelatorioOS(LayoutRelOS layout, db::Query& qrImpr, const CabecalhoRelOS& cabecalho)
{
    const bool garantia = layout == LayoutRelOS::Garantia;
    auto rel = std::make_unique<print::BandedReport>(cabecalho.titulo);
    rel->page.width = 215.9;  // Letter
    rel->page.height = 279.4;
    rel->page.landscape = true;
    rel->cursor = print::datasetCursor(qrImpr);
    auto totais = std::make_shared<TotaisRelOS>();
    rel->onStart = [totais] { *totais = {}; };

    const QString segunda = layout == LayoutRelOS::Previsao ? QStringLiteral("Prev.Entrega")
                            : cabecalho.vendedorEOrigem     ? QStringLiteral("Vendedor")
                                                            : QStringLiteral("Prioridade");
    const QString tipoServ = cabecalho.vendedorEOrigem ? QStringLiteral("Origem") : QStringLiteral("Tipo Serv.");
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
        if (nome == QLatin1String("VALORMO")) return amountText(totais->linha.mo, 12).trimmed();
        if (nome == QLatin1String("VALORPECAS")) return amountText(totais->linha.pecas, 12).trimmed();
        if (nome == QLatin1String("DESCONTO")) return amountText(totais->linha.desconto, 12).trimmed();
        if (nome == QLatin1String("DIFERENCA"))  // only where there is one
            return totais->linha.diferenca == Currency() ? QString()
                                                         : amountText(totais->linha.diferenca, 12).trimmed();
        if (nome == QLatin1String("TOTAL")) return amountText(totais->linha.total, 12).trimmed();
        if (nome == QLatin1String("GARANTIA"))
            return q->fieldByName(QStringLiteral("GARANTIA")).asBoolean() ? QStringLiteral("SIM") : QString();
        if (nome == QLatin1String("SITUACAO"))
            return !q->fieldByName(QStringLiteral("GARANTIA")).asBoolean() &&
                           textoRelOS(*q, "SITUACAO") == QLatin1String("B")
                       ? QStringLiteral("PAGA")
                       : QString();
        if (nome == QLatin1String("PRIORIDADE")) {
            if (layout == LayoutRelOS::Previsao)
                return print::fieldText(*q, QStringLiteral("DATAPREVSAI"), print::kMaskDate);
            if (vendedor) return q->fieldByName(QStringLiteral("NOME_VENDE")).asString();
        }
        if (nome == QLatin1String("TIPOSERV") && vendedor) return textoRelOS(*q, "ORIGEM");
        return q->fieldByName(nome).asString();
    };

    ReportBand& linha = rel->band(BandKind::Detail, kAlturaLinha);
    for (const ColunaRelOS& c : colunas) {
        print::ReportElement& e = linha.field([valorColuna, nome = c.nome] { return valorColuna(nome); }, c.x, 0, c.w,
                                              kPontosLinha, c.valor ? Qt::AlignRight : Qt::AlignLeft);
        e.name = c.nome;
        e.fixedBox = !c.valor;  // a text column keeps its width and marks a cut; an amount prints whole
    }
    if (!garantia) {
        print::ReportElement& servicos = linha.richText([q] { return textoRelOS(*q, "SERVSOLIC"); }, 16, kAlturaLinha,
                                                        kLarguraCarta - 16, kPontosLinha);
        servicos.name = QStringLiteral("SERVSOLIC");
    }
    auto linhas = std::make_shared<LinhaRelOS>(qrImpr.databaseName());
    linha.beforePrint = [q, linhas, totais, garantia](ReportBand& b) {
        totais->linha = linhas->daOrdem(*q);
        totais->geral.soma(totais->linha);
        if (garantia) {
            TotaisGrupo& grupo =
                q->fieldByName(QStringLiteral("GARANTIA")).asBoolean() ? totais->garantia : totais->cobrado;
            grupo.soma(totais->linha);
        } else {
            b.element(QStringLiteral("SERVSOLIC")).enabled = !textoRelOS(*q, "SERVSOLIC").trimmed().isEmpty();
        }
    };

    const auto valorAt = [&colunas](const char* nome) {
        for (const ColunaRelOS& c : colunas)
            if (c.nome == QLatin1String(nome)) return c;
        return colunas.front();
    };
    const auto linhaTotais = [&](ReportBand& b, qreal y, const QString& rotulo, TotaisGrupo TotaisRelOS::*grupo) {
        b.label(rotulo, valorAt("VALORMO").x - 40, y, 38, kPontosLinha, true).align = Qt::AlignRight;
        const std::pair<const char*, Currency TotaisGrupo::*> valores[] = {{"VALORMO", &TotaisGrupo::mo},
                                                                           {"VALORPECAS", &TotaisGrupo::pecas},
                                                                           {"DESCONTO", &TotaisGrupo::desconto},
                                                                           {"DIFERENCA", &TotaisGrupo::diferenca},
                                                                           {"TOTAL", &TotaisGrupo::total}};
        for (const auto& [nome, membro] : valores) {
            const ColunaRelOS c = valorAt(nome);
            b.field([totais, grupo, membro] { return amountText((totais.get()->*grupo).*membro, 12).trimmed(); }, c.x,
                    y, c.w, kPontosLinha, Qt::AlignRight);
        }
    };
    if (garantia) {
        ReportBand& resumo = rel->band(BandKind::Summary, 16);
        resumo.rule(valorAt("VALORMO").x - 40, 0.5, kLarguraCarta - valorAt("VALORMO").x + 40);
        linhaTotais(resumo, 1.5, QStringLiteral("Total Garantia:"), &TotaisRelOS::garantia);
        linhaTotais(resumo, 6, QStringLiteral("Total Cobrado:"), &TotaisRelOS::cobrado);
        linhaTotais(resumo, 10.5, QStringLiteral("Total Geral:"), &TotaisRelOS::geral);
    } else {
        ReportBand& resumo = rel->band(BandKind::Summary, 8);
        resumo.rule(valorAt("VALORMO").x - 40, 0.5, kLarguraCarta - valorAt("VALORMO").x + 40);
        linhaTotais(resumo, 1.5, QStringLiteral("Totais do Relatório"), &TotaisRelOS::geral);
    }
    return rel;
}

}  // namespace plexon::services
