#pragma once
// The code ranges (`LIMITCOD`, one row per branch) as the customer register uses them: the
// row it needs before it can include, the ranges of the branch's row, the raise of the last
// used codes when a code is taken, and whether a code is taken already.
#include "data/LimitCod.h"

#include <optional>

namespace plexon::db {
class Database;
class Dataset;
class Table;
struct ProvisionalRows;
}  // namespace plexon::db

namespace plexon::customers {

// Makes sure the open code ranges table has a row: an empty table gets one for branch 1.
// Another workstation making that row at the same moment is no error: the row is there.
void GaranteLinhaLimitCod(db::Table& limites);

// The six typed ranges of the code ranges dataset's current row (all zero when it has none).
QList<data::CodeRange> rangesOfRow(db::Dataset& limites);

// Raises, in the branch's row, the last used code of every range that holds `codigo` and
// whose last used code is lower. The update compares with what is stored, not with a row read
// before, so workstations raising at once never lower a range. The code 30000 raises nothing.
void raiseLastUsedCodes(db::Database& database, int filial, qint64 codigo);

// Gives a cancelled new customer's code back: in the branch's row, lowers by one the last used
// code of every range that holds `codigo` while it still equals it. A range another workstation
// has raised meanwhile keeps its value, so a code taken since is never offered again. The code
// 30000 raised nothing and lowers nothing.
void lowerLastUsedCodes(db::Database& database, int filial, qint64 codigo);

// A new customer's code is reserved by its personal-data row (`Clifor2`), provisional until the
// customer is saved; what a dead workstation wrote under the code meanwhile (a contact, an
// e-mail, a child...) goes with it.
const db::ProvisionalRows& reservasDeCodigo();

// Whether the branch's customers (`Clifor`) hold the code, or a workstation typing a new
// customer holds it: its personal-data row (`Clifor2`) is written when the code is taken, before
// the customer is saved, and held under its record lock while the customer is typed. A look
// that writes nothing: a reservation whose holder is gone (its workstation killed, crashed or
// cut from the server) leaves the code free for `takesCode`.
bool codeInUse(db::Database& database, int filial, qint64 codigo);

// Inside the unit of work that reserves the code for a new customer: whether the code is free
// to take, an abandoned reservation of it taken over (removed with every row written under the
// code, in that unit, so that a reservation that fails leaves it offered as it was).
bool takesCode(db::Database& database, int filial, qint64 codigo);

// The code a new customer of the range is offered: the lowest code of the range below the next
// one whose reservation was abandoned (`takesCode` takes it over), else the first after the
// range's last used code (from the range's first code when none is used yet) that no customer or
// reservation holds; none when the range holds no free code after it.
std::optional<qint64> nextFreeCode(db::Database& database, int filial, const data::CodeRange& faixa);

// `Sistema` of a customer or supplier by its code: "0" (customer) when the customer range
// holds it, or the sundry creditors' range where those count as customers; else "1".
QString sistemaOfCode(const QList<data::CodeRange>& ranges, qint64 codigo, bool diversosSaoClientes);

// The code that never raises a range.
inline constexpr qint64 kCodigoSemElevacao = 30000;

}  // namespace plexon::customers
