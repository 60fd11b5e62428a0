/*
 * Computes the worked time of labour entries from their start and end, parses typed charged hours,
 * checks a period before it is saved, and writes each service item's summed hours back to
 * ORCAOFII. Every span goes through minutosTrabalhados, which cuts both ends to the minute, so
 * horasTrabalhadas, horasTrabalhadasDecimais and validaPeriodo count the same minutes. The two
 * Atualiza functions read the item's OPERMECA rows with kFiltroItem and update the matching
 * ORCAOFII row with kOndeItem: one writes hours and minutes, the other decimal sums.
 * incluiOperacao posts a new entry as a provisional row described by entradasEmInclusao, after
 * first sweeping the branch's abandoned entries.
 */
#include "quotes/LabourHours.h"

#include "core/SequenceNumbering.h"
#include "platform/db/Database.h"
#include "platform/db/ProvisionalRows.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/os/Clock.h"

#include <QRegularExpression>

namespace plexon::quotes {

using core::Currency;

namespace {

// A span of 1440 minutes or more does not fit a QTime, and the main editor refuses it.
constexpr qint64 kMinutosPorDia = 24 * 60;

// Drops seconds and milliseconds, so 08:15:59 and 08:15:00 count as the same minute.
QDateTime aoMinuto(const QDateTime& t)
{
    QDateTime minute = t;  // in its own zone: a stored one has none
    minute.setTime(QTime(t.time().hour(), t.time().minute()));
    return minute;
}

// Entries are keyed by the document number in NUMOS and carry no document type; valoresEntradas
// binds the values in this order.
const QString kFiltroItem = QStringLiteral("FILIAL = ? AND NUMOS = ? AND TIPOITEM = ? AND ITEM = ?");

QVariantList valoresEntradas(const ItemKey& i)
{
    return {i.filial, i.numOrca, i.tipoItem, i.item};
}

// The bind order matches kOndeItem, where TIPO sits between FILIAL and NUMORCA.
QVariantList valoresItem(const ItemKey& i)
{
    return {i.filial, i.tipo, i.numOrca, i.tipoItem, i.item};
}

const QString kOndeItem =
    QStringLiteral(" WHERE FILIAL = ? AND TIPO = ? AND NUMORCA = ? AND TIPOITEM = ? AND ITEM = ?");

}  // namespace

std::optional<qint64> minutosTrabalhados(const QDateTime& inicio, const QDateTime& fim)
{
    if (!inicio.isValid() || !fim.isValid()) return std::nullopt;
    // Example: 08:15:40 to 09:45:10 is cut to 08:15 and 09:45, which is 5400 seconds, or 90
    // minutes.
    const qint64 minutos = aoMinuto(inicio).secsTo(aoMinuto(fim)) / 60;
    // An end in the same minute as the start, or before it, gives nothing, and callers treat that
    // as no span.
    if (minutos <= 0) return std::nullopt;
    return minutos;
}

std::optional<QTime> horaDigitada(const QString& texto)
{
    const QString t = texto.trimmed();
    // This differs from nullopt: an invalid QTime means no charged hours, and it is stored as
    // null.
    if (t.isEmpty()) return QTime();
    static const QRegularExpression forma(QStringLiteral("^(\\d{1,2}):(\\d{2})(?::(\\d{2}))?$"));
    const QRegularExpressionMatch m = forma.match(t);
    if (!m.hasMatch()) return std::nullopt;
    const QTime hora(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    // The pattern accepts text such as 25:70; QTime then rejects an hour, minute or second out of
    // range.
    if (!hora.isValid()) return std::nullopt;
    return hora;
}

QString mensagemHoraInvalida(const QString& texto)
{
    return QStringLiteral("'%1' não é uma hora válida").arg(texto.trimmed());
}

QTime horasTrabalhadas(const QDateTime& inicio, const QDateTime& fim)
{
    const std::optional<qint64> m = minutosTrabalhados(inicio, fim);
    // Example: 90 minutes gives 01:30, while no span or 1440 minutes or more gives 00:00.
    if (!m || *m >= kMinutosPorDia) return QTime(0, 0);
    return QTime(int(*m / 60), int(*m % 60));
}

std::optional<Currency> horasTrabalhadasDecimais(const QDateTime& inicio, const QDateTime& fim)
{
    const std::optional<qint64> m = minutosTrabalhados(inicio, fim);
    if (!m) return std::nullopt;
    // Example: 90 minutes is 1.5 hours, and 100 minutes is 100/60, about 1.6667.
    return Currency(*m) / Currency(60);
}

QString validaPeriodo(const QDateTime& inicio, const QDateTime& fim, bool horasComoHora)
{
    if (!fim.isValid() || !inicio.isValid()) return {};
    // The comparison is to the minute, so an end in the start's minute passes here and again
    // below, because minutosTrabalhados gives nothing for it.
    if (aoMinuto(inicio) > aoMinuto(fim)) return kFimAntesDoInicio;
    const std::optional<qint64> m = minutosTrabalhados(inicio, fim);
    if (horasComoHora && m && *m >= kMinutosPorDia) return kPeriodoDeUmDia;
    return {};
}

HorasMinutos somaHorasMinutos(const QList<QTime>& tempos)
{
    HorasMinutos s;
    for (const QTime& t : tempos) {
        // Null times, as from entries without charged hours, add nothing.
        if (!t.isValid()) continue;
        s.horas += t.hour();
        s.minutos += t.minute();
    }
    // Example: 01:45 and 02:30 sum to 3 h 75 min, which carries to 4 h 15 min.
    s.horas += s.minutos / 60;
    s.minutos %= 60;
    return s;
}

void AtualizaHorasItem(db::Database& banco, const ItemKey& item)
{
    db::Query q(banco.folder(), QStringLiteral("SELECT HORASTRAB, HORASCOBR FROM OPERMECA WHERE ") + kFiltroItem);
    for (const QVariant& v : valoresEntradas(item)) q.addBindValue(v);
    q.open();
    QList<QTime> trabalhadas, cobradas;
    for (q.first(); !q.eof(); q.next()) {
        trabalhadas << q.fieldByName(QStringLiteral("HORASTRAB")).asTime();
        cobradas << q.fieldByName(QStringLiteral("HORASCOBR")).asTime();
    }
    const HorasMinutos t = somaHorasMinutos(trabalhadas);
    const HorasMinutos c = somaHorasMinutos(cobradas);
    const QString sql =
        QStringLiteral("UPDATE ORCAOFII SET HRTRAB = ?, MNTRAB = ?, HRCOBR = ?, MNCOBR = ?") + kOndeItem;
    banco.ensureTablesOf(sql);
    // The four sums bind first, then the five key values of kOndeItem.
    banco.exec(sql, QVariantList{t.horas, t.minutos, c.horas, c.minutos} + valoresItem(item));
}

void AtualizaHorasItemDecimais(db::Database& banco, const ItemKey& item)
{
    db::Query q(banco.folder(), QStringLiteral("SELECT SUM(HORASTRABALHADAS) AS HRTRAB, SUM(HORASCOBRADAS) AS HRCOBR"
                                               " FROM OPERMECA WHERE ") +
                                    kFiltroItem);
    for (const QVariant& v : valoresEntradas(item)) q.addBindValue(v);
    q.open();
    const auto soma = [&q](const char* campo) {
        // Each sum is taken through Currency and rounded to 4 decimals before it is written.
        return Currency::fromDouble(q.fieldByName(QLatin1String(campo)).asFloat()).rounded(4).toDouble();
    };
    const QString sql = QStringLiteral("UPDATE ORCAOFII SET HORASTRABALHADAS = ?, HORASCOBRADAS = ?") + kOndeItem;
    banco.ensureTablesOf(sql);
    banco.exec(sql, QVariantList{soma("HRTRAB"), soma("HRCOBR")} + valoresItem(item));
}

int incluiOperacao(db::Table& operacoes, const ItemKey& item)
{
    operacoes.append();
    operacoes.setValue(QStringLiteral("Filial"), item.filial);
    operacoes.setValue(QStringLiteral("NumOS"), item.numOrca);
    operacoes.setValue(QStringLiteral("TipoItem"), item.tipoItem);
    operacoes.setValue(QStringLiteral("Item"), item.item);
    // The start defaults to the clock's current time; the panel can change it before Gravar.
    operacoes.setValue(QStringLiteral("Inicio"), os::Clock::now());
    try {
        // An entry left by a workstation that died gives its number back first.
        removeEntradasAbandonadas(operacoes.database(), item.filial);
        // Posts the row with the next Seq among the rows that match kFiltroItem for this item,
        // passes the provisional-row description along, and returns that Seq.
        return core::postWithNextSequence(operacoes, QStringLiteral("Seq"), kFiltroItem, valoresEntradas(item),
                                          &entradasEmInclusao());
    } catch (...) {
        // A failed sweep or post drops the appended row so the table leaves insert state, and the
        // error then goes on to the caller.
        operacoes.cancel();
        throw;
    }
}

const db::ProvisionalRows& entradasEmInclusao()
{
    // Built once, on the first call; the list names the OperMeca columns that identify an entry.
    static const db::ProvisionalRows linhas{
        QStringLiteral("OperMeca"),
        {QStringLiteral("Filial"), QStringLiteral("NumOS"), QStringLiteral("TipoItem"), QStringLiteral("Item"),
         QStringLiteral("Seq")},
        {},
        {}};
    return linhas;
}

namespace {
// Swept before a list of their table is read (db/ProvisionalRows).
[[maybe_unused]] const bool kEntradasEmInclusaoKind = db::registerProvisionalKind(&entradasEmInclusao);
}  // namespace

int removeEntradasAbandonadas(db::Database& banco, int filial)
{
    // Only the given branch's rows are swept; the count comes from sweepAbandoned.
    return db::sweepAbandoned(banco, entradasEmInclusao(), QStringLiteral("Filial = ?"), {filial});
}

}  // namespace plexon::quotes
