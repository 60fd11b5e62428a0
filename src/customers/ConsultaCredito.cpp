/*
 * Builds a customer's credit summary from two reads of one database: first the receivable titles
 * of the period with their counted payments, then the outgoing invoices. Payments are fetched once
 * and grouped by title number. Each title then applies its list through contaPagamento, which
 * updates the counts, the delays and the last payment. Invoices then set the first purchase and
 * the largest invoice with receivables, reporting progress per row. Every helper writes into the
 * same InformacoesCredito, which starts with aVista true and all counts zero.
 */
#include "customers/ConsultaCredito.h"

#include "platform/db/Database.h"
#include "platform/db/Query.h"

#include <QHash>

namespace plexon::customers {

using core::Currency;

int InformacoesCredito::mediaAtraso() const
{
    // Integer division cuts toward zero: 17 days over 4 payments gives 4, and -7 over 2 gives -3.
    // With no payment the sum is still 0, so 0 comes back.
    if (somaAtrasos != 0 && pagamentosContados != 0) return somaAtrasos / pagamentosContados;
    return somaAtrasos;
}

QString InformacoesCredito::pagamento() const
{
    // Cash takes precedence over any delay.
    if (aVista) return QStringLiteral("A VISTA");
    // Only an average above 5 is reported. An average of 5 or less, negative ones included, reads
    // "Pontual".
    if (mediaAtraso() > 5) return QStringLiteral("Média de %1 dias de atraso").arg(mediaAtraso());
    return QStringLiteral("Pontual");
}

QStringList InformacoesCredito::linhasAtraso() const
{
    QStringList linhas;
    for (const AtrasoPagamento& a : atrasos)
        linhas << QStringLiteral("%1 dia(s) - %2 título(s)").arg(a.dias).arg(a.titulos);
    return linhas;
}

namespace {

// The counted payments of the customer's titles, by title number, in key order: a payment whose
// history is in Histcc with a kind other than "1" does not count; one with an unknown history does.
struct PagamentoCredito {
    QDate data;
    Currency valor;
};

QHash<QString, QList<PagamentoCredito>> pagamentosContados(const PeriodoCredito& p, const QString& banco)
{
    // Payments are not limited to the period. Only those whose DUPLICATA matches a title read by
    // leTitulos are ever used, and each title's list follows entry date and then sequence.
    db::Query q(banco, QStringLiteral("SELECT B.DUPLICATA, B.DATA_PAG, B.VALOR"
                                      "  FROM Baixadpl B"
                                      "  LEFT OUTER JOIN Histcc H ON (H.Cod_Histo = B.Cod_Histo)"
                                      " WHERE B.Filial = ? AND B.SISTEMA = '0' AND B.Cod_Clifor = ?"
                                      "   AND (H.Cod_Histo IS NULL OR H.TIPO_HISTO = '1')"
                                      " ORDER BY B.DUPLICATA, B.DATA_ENT, B.Num_Seq"));
    q.addBindValue(p.filial);
    q.addBindValue(p.codClifor);
    q.open();
    QHash<QString, QList<PagamentoCredito>> porTitulo;
    // Rows group under their title number. The first row of a number creates its list through
    // operator[].
    for (q.first(); !q.eof(); q.next())
        porTitulo[q.value(QStringLiteral("DUPLICATA")).toString()].append(
            {q.value(QStringLiteral("DATA_PAG")).toDate(), Currency::fromDouble(q.value(QStringLiteral("VALOR")).toDouble())});
    return porTitulo;
}

void contaPagamento(InformacoesCredito& r, const QDate& vencimento, const PagamentoCredito& pg)
{
    ++r.pagamentosContados;
    // Days from due date to payment: due on the 10th and paid on the 13th gives 3, paid on the 8th
    // gives -2. A missing date on either side counts as 0, that is, on time.
    const int atraso = (vencimento.isValid() && pg.data.isValid()) ? int(vencimento.daysTo(pg.data)) : 0;
    r.somaAtrasos += atraso;
    if (atraso < 0) ++r.antecipados;
    if (atraso == 0) ++r.emDia;
    // A linear search keeps atrasos in first-occurrence order. A new delay is appended with one
    // payment, and a repeated one only raises its count.
    auto it = std::find_if(r.atrasos.begin(), r.atrasos.end(), [&](const AtrasoPagamento& a) { return a.dias == atraso; });
    if (it != r.atrasos.end())
        ++it->titulos;
    else
        r.atrasos.append({atraso, 1});
    // A strictly later date replaces the last payment, so among equal dates the first payment seen
    // keeps its value. Payments without a date never become the last payment.
    if (pg.data.isValid() && (!r.ultimoPagamento.isValid() || pg.data > r.ultimoPagamento)) {
        r.ultimoPagamento = pg.data;
        r.valorUltimoPagamento = pg.valor;
    }
}

void leTitulos(InformacoesCredito& r, const PeriodoCredito& p, const QString& banco)
{
    // The payments are read before the titles, so each title below needs only a hash lookup.
    const QHash<QString, QList<PagamentoCredito>> pagamentos = pagamentosContados(p, banco);
    db::Query q(banco, QStringLiteral("SELECT DUPLICATA, DATA_VEN, VALOR, TIPO_VCTO FROM Duplicat"
                                      " WHERE Filial = ? AND SISTEMA = '0' AND Cod_Clifor = ?"
                                      "   AND DATA_ENT >= ? AND DATA_ENT <= ?"
                                      " ORDER BY DUPLICATA, DATA_ENT"));
    q.addBindValue(p.filial);
    q.addBindValue(p.codClifor);
    q.addBindValue(p.inicio);
    q.addBindValue(p.fim);
    q.open();
    for (q.first(); !q.eof(); q.next()) {
        // aVista is only ever cleared here, so a period without titles stays cash.
        if (q.value(QStringLiteral("TIPO_VCTO")).toString() != QLatin1String("A")) r.aVista = false;
        Currency aberto = Currency::fromDouble(q.value(QStringLiteral("VALOR")).toDouble());
        const QDate vencimento = q.value(QStringLiteral("DATA_VEN")).toDate();
        // A title with no counted payment gets an empty list from value(), so it adds no delay and
        // keeps its full value open.
        for (const PagamentoCredito& pg : pagamentos.value(q.value(QStringLiteral("DUPLICATA")).toString())) {
            contaPagamento(r, vencimento, pg);
            aberto -= pg.valor;
        }
        // Open means the value minus the payments is still positive. For example, 100 with
        // payments of 60 and 30 leaves 10 and counts as open, while an exact or overpaid title
        // does not.
        if (aberto > 0) ++r.titulosAbertos;
    }
}

// The outgoing invoices of the range, each with whether a receivable of the customer carries it.
void leNotas(InformacoesCredito& r, const PeriodoCredito& p, const QString& banco, const ProgressoCredito& progresso)
{
    QString historicos;
    // Builds one placeholder per history: three histories give " AND N.Est_Hist IN (?,?,?)". An
    // empty list adds no filter, so every history counts.
    if (!p.historicosNotas.isEmpty()) {
        QStringList marcas;
        for (qsizetype i = 0; i < p.historicosNotas.size(); ++i) marcas << QStringLiteral("?");
        historicos = QStringLiteral(" AND N.Est_Hist IN (") + marcas.join(QLatin1Char(',')) + QLatin1Char(')');
    }
    // NAT_OPER above 499 selects the outgoing invoices. The subquery counts the customer's
    // receivables of the same branch that carry the invoice number.
    db::Query q(banco, QStringLiteral("SELECT N.NUM_NOTA, N.VLR_NOTA, N.DT_ENTRADA,"
                                      "       (SELECT COUNT(*) FROM Duplicat D"
                                      "         WHERE D.Filial = N.FILIAL AND D.SISTEMA = '0'"
                                      "           AND D.Cod_Clifor = N.COD_CLIFOR AND D.Nota = N.NUM_NOTA) AS Titulos"
                                      "  FROM Notas N"
                                      " WHERE N.FILIAL = ? AND N.COD_CLIFOR = ? AND N.NAT_OPER > 499"
                                      "   AND N.DT_ENTRADA >= ? AND N.DT_ENTRADA <= ?") +
                           historicos + QStringLiteral(" ORDER BY N.VLR_NOTA, N.DT_ENTRADA, N.NUM_NOTA"));
    q.addBindValue(p.filial);
    q.addBindValue(p.codClifor);
    q.addBindValue(p.inicio);
    q.addBindValue(p.fim);
    // The bindings must follow the placeholders' order: branch, customer, start, end, then each
    // history.
    for (int h : p.historicosNotas) q.addBindValue(h);
    q.open();
    // The row count is taken once, as the total for every progress call.
    const int total = q.recordCount();
    int feitas = 0;
    for (q.first(); !q.eof(); q.next()) {
        const QDate data = q.value(QStringLiteral("DT_ENTRADA")).toDate();
        const Currency valor = Currency::fromDouble(q.value(QStringLiteral("VLR_NOTA")).toDouble());
        // The first purchase is the earliest invoice; of one day, the first in value order.
        if (data.isValid() && (!r.primeiraCompra.isValid() || data < r.primeiraCompra)) {
            r.primeiraCompra = data;
            r.valorPrimeiraCompra = valor;
        }
        // Rows arrive in ascending value, so the last invoice with receivables assigned here is
        // the largest. Among equal values, the latest date and then the highest number win.
        if (q.value(QStringLiteral("Titulos")).toInt() > 0) {
            ++r.notasFiscais;
            r.maiorFatura = valor;
            r.dataMaiorFatura = data;
        }
        // Called after each row with the rows done so far, so the last call has feitas equal to
        // total.
        if (progresso) progresso(++feitas, total);
    }
}

}  // namespace

InformacoesCredito ConsultaCredito(const PeriodoCredito& periodo, const ProgressoCredito& progresso)
{
    // An empty banco falls back to the company alias.
    const QString banco = periodo.banco.isEmpty() ? db::aliases::kBrixel : periodo.banco;
    InformacoesCredito r;
    // Titles come first, then invoices. Progress covers only the invoice pass.
    leTitulos(r, periodo, banco);
    leNotas(r, periodo, banco, progresso);
    return r;
}

}  // namespace plexon::customers
