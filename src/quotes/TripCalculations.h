#pragma once
// The trips of a service order (`OrcaDesloc`): km driven, time away and time at the customer,
// their values, and the order's sums kept in the header complement (`OrcaOfic_2`). Clock
// readings are times of day; a reading not yet typed takes part in no computation, and readings
// out of order leave the computed field as it was. Money in the 4-decimal type.
#include "core/Currency.h"
#include "quotes/DocumentKey.h"

#include <QTime>
#include <optional>

namespace plexon::db {
class Database;
class Table;
}  // namespace plexon::db

namespace plexon::quotes {

inline const QString kDeslocamentoSoEmOrdemServico =
    QStringLiteral("Deslocamentos só podem ser incluídos em Ordem de Serviço.");
// A time of day cannot hold the order's sum of a day or more.
inline const QString kTotalHorasDeUmDia =
    QStringLiteral("A soma das horas no cliente dos deslocamentos desta ordem chegaria a 24 horas ou mais.");

// `KmCheEmp` − `KmSaiEmp` when the return reading is the larger.
std::optional<int> quantidadeKm(const std::optional<int>& kmSaiEmp, const std::optional<int>& kmCheEmp);

// `HrCheEmp` − `HrSaiEmp` when both are typed and leaving is the earlier.
std::optional<QTime> horasDeslocamento(const QTime& hrSaiEmp, const QTime& hrCheEmp);

// Time at the customer (`HrSaiCli` − `HrCheCli`) less the lunch break when both of its ends are
// typed and in order; nothing until both customer times are in order (or lunch exceeds the span).
std::optional<QTime> horasCliente(const QTime& hrCheCli, const QTime& hrSaiCli, const QTime& hrIniAlmoco,
                                  const QTime& hrFimAlmoco);

// `QuantKm` × `ValorUnKm`.
core::Currency valorTotalKm(int quantKm, core::Currency valorUnKm);
// h × `ValorUnHr` + m × `ValorUnHr` / 60, with h and m the hours and minutes of `QuantHr`.
core::Currency valorTotalHoras(const QTime& quantHr, core::Currency valorUnHr);

// A company parameter holding a money amount in the user's locale; 0 when empty. Bad text throws
// std::invalid_argument with the conversion's message.
core::Currency valorDoParametro(const QString& texto);

struct TotaisDeslocamento {
    int totalKm = 0;
    int totalMinutos = 0;  // at the customer
    core::Currency valorTotKm, valorTotHr, valorTotDesp;
};

// Sums over the stored trips of the order, leaving out trip `excetoSeq` (0: none).
TotaisDeslocamento somaDeslocamentos(db::Database& banco, const DocumentKey& ordem, int excetoSeq = 0);

// `TotalizaDeslocamentos`: writes the sums into `complemento`, the order's `OrcaOfic_2` row in
// insert or edit state (stored with the header). False, writing nothing, when the hours reach a day.
bool TotalizaDeslocamentos(db::Table& complemento, const TotaisDeslocamento& totais);

// Posts `viagem` (an `OrcaDesloc` table in insert state, the order's key set) with the order's
// next `Seq`; returns it.
int postTripWithNextSeq(db::Table& viagem);

}  // namespace plexon::quotes
