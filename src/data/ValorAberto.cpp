/*
 * Works out a customer's open receivables in the current branch. It reads the customer's limit
 * start date, loads every settlement at once grouped by receivable, then walks the receivables,
 * skipping those not due after that date and subtracting the settling settlements from each one's
 * value. CalculaValorAberto lets engine errors through; ValorAbertoCliente shows them and returns
 * no value, and it shows the settlements whose history code is missing.
 */
#include "data/ValorAberto.h"

#include "core/Contexto.h"
#include "data/DataTables.h"
#include "data/Log.h"
#include "platform/db/Errors.h"
#include "platform/db/Query.h"
#include "platform/ui/Dialogs.h"

#include <QDate>
#include <QHash>

namespace plexon::data {

namespace {

using core::Currency;

// The key joins the receivable number and its entry date in ISO form, so number 123 becomes "123|"
// followed by the date as yyyy-MM-dd; both queries build it the same way, so settlements line up
// with their receivable.
QString chave(db::Query& q)
{
    return q.value(QStringLiteral("DUPLICATA")).toString() + QLatin1Char('|') +
           q.value(QStringLiteral("DATA_ENT")).toDate().toString(Qt::ISODate);
}

}  // namespace

ValorAberto CalculaValorAberto(int CodClifor, int NotaIgnorada, const QString& databaseName)
{
    // An empty database name falls back to the default alias.
    const QString banco = databaseName.isEmpty() ? db::aliases::kBrixel : databaseName;
    const int filial = core::contexto().FilialAtual;

    db::Query cliente(banco, QStringLiteral("SELECT DTINILIMAT FROM Clifor WHERE Filial = ? AND Cod_Clifor = ?"));
    cliente.addBindValue(filial);
    cliente.addBindValue(CodClifor);
    cliente.open();
    // With no customer row, or an empty date, `inicio` is invalid and every receivable counts.
    const QDate inicio = cliente.isEmpty() ? QDate() : cliente.value(QStringLiteral("DTINILIMAT")).toDate();

    // Settlements of every receivable of the customer, in key order, with their history's kind;
    // a code missing from Histcc comes back with no history row.
    db::Query baixas(banco, QStringLiteral("SELECT B.DUPLICATA, B.DATA_ENT, B.Cod_Histo, B.VALOR,"
                                           "       H.Cod_Histo AS Historico, H.TIPO_HISTO"
                                           "  FROM Baixadpl B"
                                           "  LEFT OUTER JOIN Histcc H ON (H.Cod_Histo = B.Cod_Histo)"
                                           " WHERE B.Filial = ? AND B.SISTEMA = '0' AND B.Cod_Clifor = ?"
                                           " ORDER BY B.DUPLICATA, B.DATA_ENT, B.Num_Seq"));
    baixas.addBindValue(filial);
    baixas.addBindValue(CodClifor);
    baixas.open();
    // `conhecido` is false when the left join found no Histcc row (null `Historico`); `liquida` is
    // true when the history's type is "1".
    struct Baixa {
        Currency valor;
        bool liquida;
        bool conhecido;
        QString codigo;
    };
    // Settlements are grouped once here, so each receivable takes its own list from the hash
    // rather than from a query of its own.
    QHash<QString, QList<Baixa>> porDuplicata;
    for (baixas.first(); !baixas.eof(); baixas.next())
        porDuplicata[chave(baixas)].append({Currency::fromDouble(baixas.value(QStringLiteral("VALOR")).toDouble()),
                                            baixas.value(QStringLiteral("TIPO_HISTO")).toString() == QLatin1String("1"),
                                            !baixas.value(QStringLiteral("Historico")).isNull(),
                                            baixas.value(QStringLiteral("Cod_Histo")).toString()});

    db::Query duplicatas(banco, QStringLiteral("SELECT DUPLICATA, DATA_ENT, DATA_VEN, VALOR, Nota"
                                               "  FROM Duplicat"
                                               " WHERE Filial = ? AND SISTEMA = '0' AND Cod_Clifor = ?"
                                               " ORDER BY DUPLICATA, DATA_ENT"));
    duplicatas.addBindValue(filial);
    duplicatas.addBindValue(CodClifor);
    duplicatas.open();

    ValorAberto resultado;
    for (duplicatas.first(); !duplicatas.eof(); duplicatas.next()) {
        const QDate vencimento = duplicatas.value(QStringLiteral("DATA_VEN")).toDate();
        // With a start date set, a receivable counts only when its due date is valid and later
        // than that date; one due on the start date itself is skipped.
        if (inicio.isValid() && !(vencimento.isValid() && vencimento > inicio)) continue;
        Currency saldo = Currency::fromDouble(duplicatas.value(QStringLiteral("VALOR")).toDouble());
        for (const Baixa& b : porDuplicata.value(chave(duplicatas))) {
            // A settlement with an unknown history is listed and never subtracted; one with a
            // known history that is not type "1" is neither listed nor subtracted.
            if (!b.conhecido)
                resultado.historicosAusentes << QStringLiteral("Duplicata : ") +
                                                    duplicatas.value(QStringLiteral("DUPLICATA")).toString() +
                                                    QStringLiteral(" *** Histórico : ") + b.codigo;
            else if (b.liquida)
                saldo -= b.valor;
        }
        // Worked example: value 100 with settlements of 30 (type "1") and 20 (another type) leaves
        // 70; if its `Nota` equals a nonzero `NotaIgnorada` it counts 0, although its unknown
        // settlements are still listed.
        if (duplicatas.value(QStringLiteral("Nota")).toInt() == NotaIgnorada && NotaIgnorada != 0) saldo = 0;
        resultado.total += saldo;
    }
    return resultado;
}

std::optional<Currency> ValorAbertoCliente(int CodClifor, int NotaIgnorada)
{
    ValorAberto valor;
    try {
        valor = CalculaValorAberto(CodClifor, NotaIgnorada);
    } catch (const db::DbError& e) {
        qCWarning(lcData) << "open amount of customer" << CodClifor << "failed:" << e.message();
        ui::error(QStringLiteral("Erro ao ler saldo limite crédito cliente\\fornecedor!\n\n") + e.message());
        return std::nullopt;
    }
    // Missing history codes are shown, but the total is still returned.
    if (!valor.historicosAusentes.isEmpty())
        ui::error(QStringLiteral("Historico baixa duplicata não cadastrado:\n") +
                  valor.historicosAusentes.join(QLatin1Char('\n')));
    return valor.total;
}

}  // namespace plexon::data
