#pragma once
// A group row of the level editor's item tree that is a part can name a variant of its
// product's technical sheet (`FICHATEC`, components in `Fichatit`). Saving the group writes one
// subgroup row per component (`Origem` "F"), replacing the rows generated before; rows entered
// by hand under the group stay. Deleting the group removes its generated rows. In a service
// order the generated rows reserve their quantity like any part row, and release it when they
// are replaced or removed, so the product's reservation always matches the stored rows.
#include "core/Currency.h"
#include "quotes/DocumentKey.h"

#include <QString>

namespace plexon::db {
class Database;
}

namespace plexon::quotes {

// The installation whose groups must have a sheet and whose subgroups must not.
inline constexpr int kInstalacaoExigeFicha = 224;
// The installation where saving a group never expands its sheet.
inline constexpr int kInstalacaoSemExpansao = 81;

inline const QString kOrigemFicha = QStringLiteral("F");
inline const QString kGrupoSemFicha = QStringLiteral("Grupo sem Ficha Técnica não pode ser incluído.");
inline const QString kSubgrupoComFicha = QStringLiteral("Subgrupo com Ficha Técnica não pode ser incluído.");

// Whether the branch has a sheet of the product in that variant (empty and NULL alike).
bool temFichaTecnica(db::Database& banco, int filial, int codReduz, const QString& complFicha);

// The check of kInstalacaoExigeFicha before a new row is posted: kGrupoSemFicha for a new group
// ("I1") without a sheet, kSubgrupoComFicha for a new subgroup ("I2") with one; empty when
// the row may be saved (always, at any other installation and for any other mode).
QString recusaPorFicha(db::Database& banco, int instalacao, const QString& modoItem, int filial, int codReduz,
                       const QString& complFicha);

// The group row being expanded.
struct GrupoFicha {
    int nivel1 = 0;
    QString tipoItem;
    int codReduz = 0;
    QString complFicha;
    core::Currency quantidade;
};

// Writes the subgroup rows of the group's sheet after the group was posted, in one write
// transaction: when `alterando`, the rows generated before go first; the new rows are numbered
// after the highest subgroup of the group and the highest item of the document, in the order
// of the components' product group (`Nivel2`) and then `OrdComp`, each priced at its product's
// `Lista2`, the quantity being the component's times the group's. Components whose product is
// missing are skipped. Returns how many rows were written (0 when there is no such sheet).
int ExpandeFichaTecnica(db::Database& banco, const DocumentKey& documento, const GrupoFicha& grupo, bool alterando);

// Deletes the rows generated for the group `nivel1` of that kind, releasing what they reserved
// in a service order; returns how many went.
int RemoveLinhasFicha(db::Database& banco, const DocumentKey& documento, int nivel1, const QString& tipoItem);

}  // namespace plexon::quotes
