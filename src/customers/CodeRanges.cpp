#include "customers/CodeRanges.h"

#include "customers/CustomerRows.h"
#include "customers/Logging.h"
#include "platform/db/Database.h"
#include "platform/db/Errors.h"
#include "platform/db/ProvisionalRows.h"
#include "platform/db/Statement.h"
#include "platform/db/Table.h"

namespace plexon::customers {

void GaranteLinhaLimitCod(db::Table& limites)
{
    if (!limites.isEmpty()) return;
    limites.insert();
    limites.setValue(QStringLiteral("Filial"), 1);
    try {
        limites.post();
    } catch (const db::DbError& e) {
        if (!e.isKeyViolation()) throw;
        limites.cancel();
        qCInfo(lcCustomers) << "code ranges row made by another workstation";
    }
}

QList<data::CodeRange> rangesOfRow(db::Dataset& limites)
{
    const bool temLinha = limites.active() && !limites.isEmpty();
    return data::codeRangesFromRow(
        [&](const QString& coluna) { return temLinha ? limites.value(coluna) : QVariant(); });
}

namespace {

// Runs the update once per kind of range, its columns named by the kind's suffix in place of %1.
void updateEachCodeRange(db::Database& database, const QString& sql, const QVariantList& params)
{
    for (const data::CodeRange& faixa : data::codeRangesFromRow([](const QString&) { return QVariant(); }))
        database.exec(sql.arg(faixa.suffix), params);
}

}  // namespace

void raiseLastUsedCodes(db::Database& database, int filial, qint64 codigo)
{
    if (codigo == kCodigoSemElevacao) return;
    updateEachCodeRange(database,
                        QStringLiteral("UPDATE LIMITCOD SET UltCod_%1 = ? WHERE Filial = ? AND Cod_Ini%1 <= ? "
                                       "AND Cod_Fim%1 >= ? AND COALESCE(UltCod_%1, 0) < ?"),
                        {codigo, filial, codigo, codigo, codigo});
}

void lowerLastUsedCodes(db::Database& database, int filial, qint64 codigo)
{
    if (codigo == kCodigoSemElevacao) return;
    updateEachCodeRange(database,
                        QStringLiteral("UPDATE LIMITCOD SET UltCod_%1 = ? WHERE Filial = ? AND Cod_Ini%1 <= ? "
                                       "AND Cod_Fim%1 >= ? AND UltCod_%1 = ?"),
                        {codigo - 1, filial, codigo, codigo, codigo});
}

QString sistemaOfCode(const QList<data::CodeRange>& ranges, qint64 codigo, bool diversosSaoClientes)
{
    for (const data::CodeRange& r : ranges)
        if (r.contains(codigo) &&
            (r.tipo == data::Clientes || (diversosSaoClientes && r.tipo == data::CredoresDiversos)))
            return QStringLiteral("0");
    return QStringLiteral("1");
}

namespace {

bool hasRow(db::Database& database, const char* tabela, int filial, qint64 codigo)
{
    db::Statement& st = database.prepare(
        QStringLiteral("SELECT COUNT(*) FROM %1 WHERE Filial = ? AND Cod_Clifor = ?").arg(QLatin1String(tabela)));
    st.bind(1, filial);
    st.bind(2, codigo);
    const bool achou = st.step() && st.value(0).toLongLong() > 0;
    st.reset();
    return achou;
}

// The lowest code from `de` to `ate` whose reservation no workstation holds: its holder died, or
// its session ended with a restart of the server.
std::optional<qint64> lowestAbandonedReservation(db::Database& database, int filial, qint64 de, qint64 ate)
{
    if (de > ate) return std::nullopt;
    const auto chave = db::firstAbandonedRow(database, reservasDeCodigo(),
                                             QStringLiteral("Filial = ? AND Cod_Clifor BETWEEN ? AND ?"), {filial, de, ate});
    if (!chave) return std::nullopt;
    return chave->at(1).toLongLong();
}

}  // namespace

// No list shows a reservation (the customer lists read `Clifor`, where it has no row yet): it is
// left to the "Incluir" that offers its code again, not swept before reading.
const db::ProvisionalRows& reservasDeCodigo()
{
    static const db::ProvisionalRows linhas{
        QStringLiteral("Clifor2"),
        {QStringLiteral("Filial"), QStringLiteral("Cod_Clifor")},
        [](db::Database& banco, const QVariantList& chave) {
            ExcluiLinhasDoCliente(banco, chave[0].toInt(), chave[1].toInt());
        },
        {}};
    return linhas;
}

std::optional<qint64> nextFreeCode(db::Database& database, int filial, const data::CodeRange& faixa)
{
    qint64 candidato = qMax(faixa.lastUsed + 1, faixa.first);
    // A code left reserved by a workstation that is gone comes first, so no code is lost.
    if (const std::optional<qint64> abandonado =
            lowestAbandonedReservation(database, filial, faixa.first, qMin(candidato, faixa.last + 1) - 1))
        return abandonado;
    if (candidato > faixa.last) return std::nullopt;
    // The taken codes from the candidate on, in order: the first gap is the free code.
    db::Statement& st = database.prepare(QStringLiteral(
        "SELECT Cod_Clifor FROM Clifor WHERE Filial = ? AND Cod_Clifor BETWEEN ? AND ?"
        " UNION SELECT Cod_Clifor FROM Clifor2 WHERE Filial = ? AND Cod_Clifor BETWEEN ? AND ? ORDER BY 1"));
    for (int grupo = 0; grupo < 2; ++grupo) {
        st.bind(grupo * 3 + 1, filial);
        st.bind(grupo * 3 + 2, candidato);
        st.bind(grupo * 3 + 3, faixa.last);
    }
    while (st.step() && st.value(0).toLongLong() == candidato) ++candidato;
    st.reset();
    if (candidato > faixa.last) return std::nullopt;
    return candidato;
}

bool codeInUse(db::Database& database, int filial, qint64 codigo)
{
    if (hasRow(database, "Clifor", filial, codigo)) return true;
    if (!hasRow(database, "Clifor2", filial, codigo)) return false;
    return !database.recordsHeldElsewhere({db::RecordLock::recordOf(reservasDeCodigo().lockName(), {filial, codigo})})
                .isEmpty();
}

bool takesCode(db::Database& database, int filial, qint64 codigo)
{
    if (hasRow(database, "Clifor", filial, codigo)) return false;
    // A reservation nobody holds is taken over, in the caller's unit; one a workstation holds, or
    // that its holder saved meanwhile, keeps the code taken.
    if (db::takeOverAbandoned(database, reservasDeCodigo(), {filial, codigo})) return true;
    return !hasRow(database, "Clifor", filial, codigo) && !hasRow(database, "Clifor2", filial, codigo);
}

}  // namespace plexon::customers
