/*
 * Turns a trip's odometer and clock readings into quantities and values, and sums an order's
 * stored trips for its header complement. Times pass through minutos and deMinutos as minutes
 * since midnight, so every span stays within one day. A trip crossing midnight gives no span, and
 * an order whose sum reaches a day is refused. somaDeslocamentos reads the trips by the order's
 * key, and TotalizaDeslocamentos copies its result into the complement row.
 */
#include "quotes/TripCalculations.h"

#include "core/SequenceNumbering.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"

namespace plexon::quotes {

using core::Currency;

namespace {

// A day in minutes. deMinutos of this or more would need an hour of 24 or above, which a QTime
// cannot hold.
constexpr int kMinutosPorDiaViagem = 24 * 60;

int minutos(const QTime& t)
{
    return t.hour() * 60 + t.minute();
}

QTime deMinutos(int m)
{
    return QTime(m / 60, m % 60);
}

Currency valorViagem(db::Dataset& d, const QString& campo)
{
    return Currency::fromDouble(d.fieldByName(campo).asFloat());
}

}  // namespace

// A missing leaving reading counts as 0, so nothing and 350 give 350. Readings 1200 and 1350 give
// 150, while equal readings or no return reading give nothing.
std::optional<int> quantidadeKm(const std::optional<int>& kmSaiEmp, const std::optional<int>& kmCheEmp)
{
    if (!kmCheEmp || *kmCheEmp <= kmSaiEmp.value_or(0)) return std::nullopt;
    return *kmCheEmp - kmSaiEmp.value_or(0);
}

// Works within one day only: leaving at 22:00 and returning at 01:00 gives nothing.
std::optional<QTime> horasDeslocamento(const QTime& hrSaiEmp, const QTime& hrCheEmp)
{
    if (!hrSaiEmp.isValid() || !hrCheEmp.isValid() || minutos(hrSaiEmp) >= minutos(hrCheEmp)) return std::nullopt;
    return deMinutos(minutos(hrCheEmp) - minutos(hrSaiEmp));
}

// A lunch break that is untyped or out of order is ignored. Example: 08:00 to 17:30 less lunch
// from 12:00 to 13:00 is 570 − 60 = 510 minutes, shown as 08:30.
std::optional<QTime> horasCliente(const QTime& hrCheCli, const QTime& hrSaiCli, const QTime& hrIniAlmoco,
                                  const QTime& hrFimAlmoco)
{
    const std::optional<QTime> noCliente = horasDeslocamento(hrCheCli, hrSaiCli);
    if (!noCliente) return std::nullopt;
    int resto = minutos(*noCliente);
    if (const std::optional<QTime> almoco = horasDeslocamento(hrIniAlmoco, hrFimAlmoco)) resto -= minutos(*almoco);
    if (resto < 0) return std::nullopt;
    return deMinutos(resto);
}

Currency valorTotalKm(int quantKm, Currency valorUnKm)
{
    return Currency(quantKm) * valorUnKm;
}

Currency valorTotalHoras(const QTime& quantHr, Currency valorUnHr)
{
    if (!quantHr.isValid()) return 0;
    // Minutes are priced pro rata: 02:30 at 60 is 2 × 60 + 30 × 60 / 60 = 150.
    return Currency(quantHr.hour()) * valorUnHr + Currency(quantHr.minute()) * valorUnHr / 60;
}

Currency valorDoParametro(const QString& texto)
{
    return texto.trimmed().isEmpty() ? Currency(0) : Currency::parse(texto.trimmed());
}

// Only QuantHr, the time at the customer, is summed as hours, and a null or unreadable one adds
// nothing. Passing 0 leaves out only a row whose Seq is 0.
TotaisDeslocamento somaDeslocamentos(db::Database& banco, const DocumentKey& ordem, int excetoSeq)
{
    db::Query q(banco.folder(), QStringLiteral("SELECT QuantKm, QuantHr, ValorTotKm, ValorTotHr, ValorDesp"
                                               " FROM OrcaDesloc WHERE Filial = ? AND Tipo = ? AND Codigo = ?"
                                               " AND Seq <> ?"));
    q.addBindValue(ordem.filial);
    q.addBindValue(ordem.tipo);
    q.addBindValue(ordem.codigo);
    q.addBindValue(excetoSeq);
    q.open();
    TotaisDeslocamento t;
    for (q.first(); !q.eof(); q.next()) {
        t.totalKm += q.fieldByName(QStringLiteral("QuantKm")).asInteger();
        const QTime hr = q.fieldByName(QStringLiteral("QuantHr")).asTime();
        if (hr.isValid()) t.totalMinutos += minutos(hr);
        t.valorTotKm += valorViagem(q, QStringLiteral("ValorTotKm"));
        t.valorTotHr += valorViagem(q, QStringLiteral("ValorTotHr"));
        t.valorTotDesp += valorViagem(q, QStringLiteral("ValorDesp"));
    }
    return t;
}

bool TotalizaDeslocamentos(db::Table& complemento, const TotaisDeslocamento& t)
{
    // The check comes before any field is set, so a refused sum leaves the complement's earlier
    // values in place.
    if (t.totalMinutos >= kMinutosPorDiaViagem) return false;
    complemento.setValue(QStringLiteral("TotalKm"), t.totalKm);
    complemento.setValue(QStringLiteral("TotalHr"), deMinutos(t.totalMinutos));
    complemento.setValue(QStringLiteral("ValorTotKm"), t.valorTotKm.toDouble());
    complemento.setValue(QStringLiteral("ValorTotHr"), t.valorTotHr.toDouble());
    complemento.setValue(QStringLiteral("ValorTotDesp"), t.valorTotDesp.toDouble());
    return true;
}

int postTripWithNextSeq(db::Table& viagem)
{
    // The next Seq is counted among the rows sharing this trip's Filial, Tipo and Codigo.
    return core::postWithNextSequence(viagem, QStringLiteral("Seq"),
                                      QStringLiteral("Filial = ? AND Tipo = ? AND Codigo = ?"),
                                      {viagem.value(QStringLiteral("Filial")), viagem.value(QStringLiteral("Tipo")),
                                       viagem.value(QStringLiteral("Codigo"))});
}

}  // namespace plexon::quotes
