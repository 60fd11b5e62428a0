/*
 * Gives an agenda entry the next sequence of its day. The provisional-row description is built
 * once and registered for sweeping. Each post first sweeps the abandoned entries of the entry's
 * date, then numbers the entry over the rows with that date. The sweep can also run over one day
 * or over all days.
 */
#include "services/AgendaRecords.h"

#include "core/SequenceNumbering.h"
#include "platform/db/ProvisionalRows.h"
#include "platform/db/Table.h"

namespace plexon::services {

const db::ProvisionalRows& agendamentosEmInclusao()
{
    // A function-local static, built on the first call, so the registration below and every caller
    // share one description keyed by branch, date and sequence.
    static const db::ProvisionalRows linhas{
        QStringLiteral("AgendaServicos"),
        {QStringLiteral("Filial"), QStringLiteral("Data"), QStringLiteral("Sequencia")},
        {},
        {}};
    return linhas;
}

namespace {
// Swept before a list of their table is read (db/ProvisionalRows).
[[maybe_unused]] const bool kAgendamentosEmInclusaoKind = db::registerProvisionalKind(&agendamentosEmInclusao);
}  // namespace

int postWithDaySequence(db::Table& agenda)
{
    const QVariant dia = agenda.value(QStringLiteral("Data"));
    removeAgendamentosAbandonados(agenda.database(), dia.toDate());
    return core::postWithNextSequence(agenda, QStringLiteral("Sequencia"), QStringLiteral("Data = ?"), {dia},
                                      &agendamentosEmInclusao());
}

int removeAgendamentosAbandonados(db::Database& banco, const QDate& dia)
{
    // A null date adds no filter, so every day is swept.
    if (dia.isNull()) return db::sweepAbandoned(banco, agendamentosEmInclusao());
    return db::sweepAbandoned(banco, agendamentosEmInclusao(), QStringLiteral("Data = ?"), {dia});
}

}  // namespace plexon::services
