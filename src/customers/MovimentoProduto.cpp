/*
 * Builds the parameterised statement of the invoice-item movement consultation from the window's
 * typed boxes. MontaConsultaMovimento starts from the fixed join of items, invoices, customers,
 * products and stock histories. A Montagem then appends each condition's text together with its
 * values, so the "?" marks and ConsultaMovimento::valores grow in the same order. Empty boxes add
 * nothing, and a box that does not convert throws FiltroMovimentoInvalido before any statement is
 * returned. The order column is checked against ColunasMovimento and qualified with its table by
 * colunaQualificada.
 */
#include "customers/MovimentoProduto.h"

#include "core/Text.h"
#include "platform/os/DateText.h"
#include "platform/db/Values.h"

#include <QDate>

namespace plexon::customers {

// The list is built once, on the first call, and shared by reference. Each field matches a select
// column by name, except kCampoTotalItem.
const QList<ColunaMovimento>& ColunasMovimento()
{
    static const QList<ColunaMovimento> colunas{
        {QStringLiteral("Filial"), QStringLiteral("Filial"), 45},
        {QStringLiteral("Num_Nota"), QStringLiteral("Nota"), 60},
        {QStringLiteral("Tipo_Nota"), QStringLiteral("Tipo Nf"), 50},
        {QStringLiteral("Cod_Clifor"), QStringLiteral("Cliente"), 60},
        {QStringLiteral("NOME"), QStringLiteral("Nome"), 220},
        {QStringLiteral("DT_ENTRADA"), QStringLiteral("Data"), 80},
        {QStringLiteral("Cod_Reduz"), QStringLiteral("Produto"), 60},
        {QStringLiteral("DESCR_PROD"), QStringLiteral("Descrição"), 240},
        {QStringLiteral("TAMANHO"), QStringLiteral("Tamanho"), 60},
        {QStringLiteral("QUANTIDADE"), QStringLiteral("Qtd"), 70},
        {QStringLiteral("PRECO_UNIT"), QStringLiteral("Preco Unit"), 80, 2},
        {QStringLiteral("Est_Hist"), QStringLiteral("Historico"), 65},
        {QStringLiteral("DESCR_HIST"), QStringLiteral("Desc. Historico"), 150},
        {kCampoTotalItem, QStringLiteral("Total Item"), 80, 2},
        {QStringLiteral("Num_Item"), QStringLiteral("Num Item"), 65},
        {QStringLiteral("BT_ICMS"), QStringLiteral("BT Icms"), 75, 2},
        {QStringLiteral("BI_ICMS"), QStringLiteral("BI Icms"), 75, 2},
        {QStringLiteral("BO_ICMS"), QStringLiteral("BO Icms"), 75, 2},
        {QStringLiteral("REFERENCIA"), QStringLiteral("Referência"), 120},
        {QStringLiteral("RefFornec"), QStringLiteral("Ref. Fornecedor"), 110},
        {QStringLiteral("MARCA"), QStringLiteral("Marca"), 110},
        {QStringLiteral("DT_EMISSAO"), QStringLiteral("Dt Emissão"), 80},
        {QStringLiteral("AliquotaIPI"), QStringLiteral("% Ipi"), 50},
        {QStringLiteral("Nivel1"), QStringLiteral("Nivel 1"), 50},
        {QStringLiteral("Nivel2"), QStringLiteral("Nivel 2"), 50},
        {QStringLiteral("Nivel3"), QStringLiteral("Nivel 3"), 55},
        {QStringLiteral("Nivel4"), QStringLiteral("Nivel 4"), 50},
        {QStringLiteral("Nivel5"), QStringLiteral("Nivel 5"), 65},
        {QStringLiteral("Nivel6"), QStringLiteral("Nivel 6"), 65},
        {QStringLiteral("Nat_Oper"), QStringLiteral("Cfop"), 50},
        {QStringLiteral("Unid_Pad"), QStringLiteral("Un"), 40},
        {QStringLiteral("Parametro"), QStringLiteral("Parametro"), 70},
        {QStringLiteral("Aliq_Icms"), QStringLiteral("Aliq_Icms"), 70},
    };
    return colunas;
}

namespace {

// Its one "?" is the branch, which MontaConsultaMovimento binds first. Every later condition is
// appended after this WHERE with AND.
const QString kSelectMovimento = QStringLiteral(
    "SELECT Notai.Filial, Notai.Num_Nota, Notai.Tipo_Nota, Notai.Cod_Clifor, Clifor.NOME, Notai.DT_ENTRADA,"
    "       Notai.Cod_Reduz, Notai.DESCR_PROD, Notai.TAMANHO, Notai.QUANTIDADE, Notai.PRECO_UNIT, Notas.Est_Hist,"
    "       HISTEST.DESCR_HIST, Notai.Num_Item, Notai.BT_ICMS, Notai.BI_ICMS, Notai.BO_ICMS, Estproma.REFERENCIA,"
    "       Estproma.RefFornec, Estproma.MARCA, Notas.DT_EMISSAO, Notai.AliquotaIPI, Estproma.Nivel1,"
    "       Estproma.Nivel2, Estproma.Nivel3, Estproma.Nivel4, Estproma.Nivel5, Estproma.Nivel6, Notai.Nat_Oper,"
    "       Notai.Unid_Pad, Notai.Parametro, Notai.Aliq_Icms"
    "  FROM Notai"
    " INNER JOIN Notas ON (Notas.Filial = Notai.Filial AND Notas.Num_Nota = Notai.Num_Nota"
    "       AND Notas.Tipo_Nota = Notai.Tipo_Nota AND Notas.Cod_Clifor = Notai.Cod_Clifor"
    "       AND Notas.DT_ENTRADA = Notai.DT_ENTRADA)"
    " INNER JOIN Clifor ON (Clifor.Filial = Notai.Filial AND Clifor.Cod_Clifor = Notai.Cod_Clifor)"
    " INNER JOIN Estproma ON (Estproma.Filial = Notai.Filial AND Estproma.Cod_Reduz = Notai.Cod_Reduz)"
    " INNER JOIN HISTEST ON (HISTEST.Est_Hist = Notas.Est_Hist)"
    " WHERE Notai.Filial = ?");

// The table each result column is read from, for the order clause.
QString colunaQualificada(const QString& campo)
{
    static const QStringList deNotas{QStringLiteral("Est_Hist"), QStringLiteral("DT_EMISSAO")};
    static const QStringList deEstproma{QStringLiteral("REFERENCIA"), QStringLiteral("RefFornec"),
                                        QStringLiteral("MARCA"),      QStringLiteral("Nivel1"),
                                        QStringLiteral("Nivel2"),     QStringLiteral("Nivel3"),
                                        QStringLiteral("Nivel4"),     QStringLiteral("Nivel5"),
                                        QStringLiteral("Nivel6")};
    // Columns such as Filial, Num_Nota and DT_ENTRADA exist in more than one joined table, so a
    // bare name could be ambiguous in the ORDER BY. For example, "MARCA" becomes "Estproma.MARCA",
    // and "Filial" falls through to "Notai.Filial".
    if (campo == QLatin1String("NOME")) return QStringLiteral("Clifor.NOME");
    if (campo == QLatin1String("DESCR_HIST")) return QStringLiteral("HISTEST.DESCR_HIST");
    if (deNotas.contains(campo)) return QStringLiteral("Notas.") + campo;
    if (deEstproma.contains(campo)) return QStringLiteral("Estproma.") + campo;
    return QStringLiteral("Notai.") + campo;
}

// Holds the statement under construction. Each member appends SQL and its bound values together,
// so the values stay in the order of their "?" marks.
class Montagem {
public:
    ConsultaMovimento c;

    void condicao(const QString& texto, const QVariant& valor)
    {
        c.sql += texto;
        c.valores << valor;
    }
    void lista(const QString& coluna, const QString& rotulo, const QString& caixa)
    {
        // A blank box adds no condition. Otherwise the whole text must parse as a list of whole
        // numbers, or the box is rejected by its label.
        if (caixa.trimmed().isEmpty()) return;
        const std::optional<QList<int>> numeros = core::parseIntegerList(caixa);
        if (!numeros)
            throw FiltroMovimentoInvalido(
                QStringLiteral("%1: \"%2\" não é uma lista de números separados por vírgula.").arg(rotulo, caixa));
        QStringList marcas;
        // Each number gets its own "?": "3,7" in the history box yields " AND Notas.Est_Hist IN
        // (?,?)", with 3 and 7 appended to the values.
        for (int n : *numeros) {
            marcas << QStringLiteral("?");
            c.valores << n;
        }
        c.sql += QStringLiteral(" AND ") + coluna + QStringLiteral(" IN (") + marcas.join(QLatin1Char(',')) + QLatin1Char(')');
    }
    void texto(const QString& coluna, const QString& caixa)
    {
        // Only an empty box is skipped; the text is bound as typed and compared by equality.
        if (!caixa.isEmpty()) condicao(QStringLiteral(" AND ") + coluna + QStringLiteral(" = ?"), caixa);
    }
};

QDate dataDaCaixa(const QString& rotulo, const QString& texto)
{
    // An unparsable date throws with the box's label and the trimmed text.
    const QDate data = os::parseDate(texto);
    if (!data.isValid())
        throw FiltroMovimentoInvalido(QStringLiteral("%1: %2 não é uma data válida.").arg(rotulo, texto.trimmed()));
    return data;
}

bool caixaDeDataVazia(const QString& texto)
{
    // Slashes are removed first, so a date box holding only its separators, such as " / / ",
    // counts as empty.
    return QString(texto).remove(QLatin1Char('/')).trimmed().isEmpty();
}

}  // namespace

QList<int> NiveisFiltrados(const std::array<QString, 5>& niveis)
{
    QString juntos;
    for (const QString& n : niveis) juntos += n;
    QList<int> filtrados;
    // Removing every '0' from the joined text leaves nothing when all five boxes hold only zeros
    // or are empty, and then no level filters. Otherwise each box that differs from its default is
    // listed by index: with "01" in the first box and the others at their defaults, the result is
    // {0}.
    if (juntos.remove(QLatin1Char('0')).isEmpty()) return filtrados;
    for (int i = 0; i < 5; ++i)
        if (niveis[i] != kNiveisPadrao[i]) filtrados << i;
    return filtrados;
}

ConsultaMovimento MontaConsultaMovimento(const FiltrosMovimento& f)
{
    Montagem m;
    m.condicao(kSelectMovimento, f.filial);
    // The dates bound the entry date only when both boxes are filled. With either one empty, no
    // date condition is added and the other box is not checked.
    if (!caixaDeDataVazia(f.dataInicial) && !caixaDeDataVazia(f.dataFinal)) {
        m.condicao(QStringLiteral(" AND Notai.DT_ENTRADA >= ?"), dataDaCaixa(QStringLiteral("Dt Emissão Inicial"), f.dataInicial));
        m.condicao(QStringLiteral(" AND Notai.DT_ENTRADA <= ?"), dataDaCaixa(QStringLiteral("Dt Emissão Final"), f.dataFinal));
    }
    if (!f.descricao.isEmpty())
        m.condicao(QStringLiteral(" AND Notai.DESCR_PROD LIKE ?") + QLatin1String(db::kLikeEscape),
                   db::containsPattern(f.descricao));
    m.lista(QStringLiteral("Notas.Est_Hist"), QStringLiteral("Historicos"), f.historicos);
    m.lista(QStringLiteral("Notai.Cod_Reduz"), QStringLiteral("Produto"), f.produtos);
    m.lista(QStringLiteral("Notai.Cod_Clifor"), QStringLiteral("Cliente"), f.clientes);
    m.texto(QStringLiteral("Estproma.REFERENCIA"), f.referencia);
    m.texto(QStringLiteral("Estproma.RefFornec"), f.referenciaFornecedor);
    m.texto(QStringLiteral("Estproma.MARCA"), f.marca);
    if (!f.cfop.trimmed().isEmpty()) {
        bool ok = false;
        // The cfop must be a single whole number after trimming, and it is bound as an int.
        const int cfop = f.cfop.trimmed().toInt(&ok);
        if (!ok) throw FiltroMovimentoInvalido(QStringLiteral("Cfop: \"%1\" não é um código de operação.").arg(f.cfop));
        m.condicao(QStringLiteral(" AND Notai.Nat_Oper = ?"), cfop);
    }
    // Indexes are zero-based, so index 0 filters column Nivel1. Only levels 1 to 5 can filter,
    // since there are five boxes.
    for (int nivel : NiveisFiltrados(f.niveis))
        m.condicao(QStringLiteral(" AND Estproma.Nivel%1 = ?").arg(nivel + 1), f.niveis[nivel]);
    m.texto(QStringLiteral("Notai.Unid_Pad"), f.unidade);
    m.lista(QStringLiteral("Notai.Parametro"), QStringLiteral("Parametro"), f.parametros);

    bool coluna = false;
    // The order must be one of the grid's fields. The computed total is excluded because no query
    // column holds it. This also means f.ordem reaches the statement text only when it names a
    // listed column.
    for (const ColunaMovimento& c : ColunasMovimento()) coluna = coluna || (c.campo == f.ordem && c.campo != kCampoTotalItem);
    if (!coluna) throw FiltroMovimentoInvalido(QStringLiteral("A lista não pode ser ordenada por \"%1\".").arg(f.ordem));
    // Items of one order value keep a fixed sequence: invoice and item.
    m.c.sql += QStringLiteral(" ORDER BY ") + colunaQualificada(f.ordem) +
               QStringLiteral(", Notai.Num_Nota, Notai.Num_Item");
    return m.c;
}

}  // namespace plexon::customers
