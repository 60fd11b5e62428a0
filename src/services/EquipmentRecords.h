#pragma once
// How equipment and its components are written, apart from the form: new codes are read in the
// write transaction that posts them, so two workstations including at once get distinct codes;
// the components of an equipment still being included are kept under a provisional code of
// their own (below zero, reserved when the first one is posted, and held under a record lock
// until the equipment is saved or given up, and marked provisional until then) until the
// equipment gets its code, so no workstation can take or move another's components; those of a
// workstation that died meanwhile are removed by the next reservation.
#include <QString>

namespace plexon::db {
class RecordLock;
class Table;
}

namespace plexon::services {

// The record lock that holds a provisional code: its key is the branch and the code.
inline const QString kReservaComponentes = QStringLiteral("CompreIt.Provisorio");

// Highest product code a component can keep (its field holds 16 bits).
inline constexpr int kMaiorCodigoComponente = 32767;

// The branch's next equipment code as it stands (shown at Incluir; taken again at Gravar).
int nextEquipmentCode(const QString& banco, int filial);

// Posts the component in insert state (its own fields set) of the equipment whose components
// are kept under `codigo` in branch `filial`, numbered after the equipment's highest item. A
// `codigo` of 0 stands for an equipment being included that has none yet: the component then
// reserves a provisional code, returned in `codigo` and held by `reserva` (the caller keeps it
// until the equipment is saved or given up), in the unit that removes the components of
// provisional codes nobody holds any more. Returns the item number.
int postComponent(db::Table& compon, int filial, int& codigo, db::RecordLock& reserva);

// Posts the equipment in insert state with the next code of its branch and, in the same
// transaction, moves the components kept under `codigoComponentes` (0: none) to that code.
// Returns the code.
int postNewEquipment(db::Table& compr, int codigoComponentes);

// Deletes the components kept under `codigo` in the branch (with their mark, under a provisional
// code), in one transaction.
void removeComponents(const QString& banco, int filial, int codigo);

// Deletes the current equipment of `compr` with its components, in one transaction.
void deleteEquipment(db::Table& compr);

}  // namespace plexon::services
