#pragma once
// Hours of the labour entries (`OperMeca`) of a service item and their sums on the item
// (`OrcaOfii`). The main editor keeps an entry's hours as a time of day ("hh:mm") and the item's
// as whole hours and minutes; the level editor keeps both as decimal hours with 4 decimals.
// Worked time is counted in whole minutes from the start and end as the entry panel shows them.
#include "core/Currency.h"
#include "quotes/DocumentKey.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

namespace plexon::db {
class Database;
class Table;
struct ProvisionalRows;
}  // namespace plexon::db

namespace plexon::quotes {

// The service item the entries hang on; entries carry the document number without its type.
struct ItemKey {
    int filial = 0;
    QString tipo;
    int numOrca = 0;
    QString tipoItem;
    int item = 0;
};

inline const QString kFimAntesDoInicio = QStringLiteral("Data e hora de fim menor que início");
// A time of day cannot hold a day or more, and a span is never cut to its part below 24 hours.
inline const QString kPeriodoDeUmDia = QStringLiteral("O período entre início e fim deve ser menor que 24 horas.");

// Minutes from start to end, both taken to the minute; nothing unless the start is set and
// lies before the end.
std::optional<qint64> minutosTrabalhados(const QDateTime& inicio, const QDateTime& fim);

// Main editor, on leaving "Início" or "Fim": the worked time as a time of day; 00:00 when there
// is no span and when it reaches 24 hours (Gravar refuses that one).
QTime horasTrabalhadas(const QDateTime& inicio, const QDateTime& fim);

// Level editor: the span in decimal hours with 4 decimals (1 h 30 min is 1.5); nothing when
// there is no span, so the field keeps its value.
std::optional<core::Currency> horasTrabalhadasDecimais(const QDateTime& inicio, const QDateTime& fim);

// What Gravar refuses, or an empty text: an end before the start (an entry without end passes)
// and, in the main editor (`horasComoHora`), a span of 24 hours or more.
QString validaPeriodo(const QDateTime& inicio, const QDateTime& fim, bool horasComoHora);

// The charged hours as typed in the main editor: a time of day, "h:mm" or "hh:mm" (seconds
// may follow). An empty text is no hours (an invalid QTime); anything else gives nothing.
std::optional<QTime> horaDigitada(const QString& texto);
// What the main editor shows for a text that is not a time of day.
QString mensagemHoraInvalida(const QString& texto);

struct HorasMinutos {
    int horas = 0;
    int minutos = 0;
};

// Hours and minutes of the times added up separately, whole hours carried out of the minutes.
HorasMinutos somaHorasMinutos(const QList<QTime>& tempos);

// Main editor: writes `HrTrab`, `MnTrab`, `HrCobr`, `MnCobr` of the item from its entries'
// `HorasTrab` and `HorasCobr` (0 without entries).
void AtualizaHorasItem(db::Database& banco, const ItemKey& item);

// Level editor: writes `HorasTrabalhadas`, `HorasCobradas` of the item, the sums of its
// entries' decimal hours to 4 decimals (0 without entries).
void AtualizaHorasItemDecimais(db::Database& banco, const ItemKey& item);

// Incluir: posts a new entry of the item on `operacoes` (an `OperMeca` table) with the next
// `Seq` of the item and `Inicio` now, a provisional row held in edit until its "Gravar" or
// "Cancelar"; returns its `Seq`.
int incluiOperacao(db::Table& operacoes, const ItemKey& item);

// The entries "Incluir" posted and their "Gravar" has not saved yet; one nobody holds goes.
const db::ProvisionalRows& entradasEmInclusao();

// Takes over the entries of the branch whose workstation died; returns how many went.
int removeEntradasAbandonadas(db::Database& banco, int filial);

}  // namespace plexon::quotes
