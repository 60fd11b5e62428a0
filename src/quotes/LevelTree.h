#pragma once
// The item tree of the level editor in `OrcaOfii`: groups (`Nivel2` and `Nivel3` 0), subgroups
// under a group (`Nivel3` 0) and items under a subgroup. Level and item numbers are the
// highest of the document plus one; the document total counts only group and subgroup rows,
// and the header discount is spread over those rows from their gross prices, so spreading it
// again gives the same prices. Money in the 4-decimal type, as the main editor's items.
#include "core/Currency.h"
#include "quotes/DocumentKey.h"
#include "quotes/ItemPricing.h"

#include <QString>
#include <optional>

namespace plexon::db {
class Database;
class Dataset;
}  // namespace plexon::db

namespace plexon::quotes {

// `ModoItem` of the level editor: a new group, subgroup or item row; an existing row changed.
inline const QString kModoNovoGrupo = QStringLiteral("I1");
inline const QString kModoNovoSubgrupo = QStringLiteral("I2");
inline const QString kModoNovoItem = QStringLiteral("I3");
inline const QString kModoAlteraLinha = QStringLiteral("A");

// `Item` for the next new row of the document: its highest `Item` + 1 (1 without rows).
int ProximoItem(db::Database& banco, const DocumentKey& documento);

// Highest `Nivel1` of the document's rows; 0 without rows.
int ultimoNivel1(db::Database& banco, const DocumentKey& documento);
// Highest `Nivel2` of the rows of the group `nivel1`; 0 without rows.
int ultimoNivel2(db::Database& banco, const DocumentKey& documento, int nivel1);
// Highest `Nivel3` of the rows of the subgroup `nivel1`.`nivel2`; 0 without rows.
int ultimoNivel3(db::Database& banco, const DocumentKey& documento, int nivel1, int nivel2);

struct TotaisNiveis {
    core::Currency grupos;                                       // TotalGrupos
    core::Currency subgrupos;                                    // TotalSubgrupos
    core::Currency total() const { return grupos + subgrupos; }  // the header's ValorTotal
};

// Sums `TotalItem` of the stored group and subgroup rows; item rows do not count.
TotaisNiveis TotalizaNiveis(db::Database& banco, const DocumentKey& documento);

// A group or subgroup row with what its price needs, as stored or as typed in the item panel.
struct LinhaComPreco {
    QString tipoItem;
    int item = 0;
    int nivel2 = 0;
    QString descricao;
    core::Currency quantidade, precoUniBru, valDesc, perDesc;
    core::Currency precoUniLiq, totalItem;  // as stored
};

// The row of an `OrcaOfii` record (`TipoItem`, `Item`, `Nivel2`, `Descr_Prod` and the prices).
LinhaComPreco linhaComPreco(db::Dataset& registro);

// What the header's save refuses of its discount, and a row's save of its own discount beside
// the header's: a header percentage above 100, money above the gross sum of the group and
// subgroup rows (`PrecoUniBru` x `Quantidade`), or a row whose own discount and the header's
// together take its net price below zero, named in the message. `aberta`, a row in the item
// panel, counts in place of its stored self (or beside the stored rows when new). The field of
// the refusal is the header's box that carries the discount.
std::optional<RecusaItem> RecusaDescontoCabecalho(db::Database& banco, const DocumentKey& documento,
                                                  core::Currency valDesc, core::Currency perDesc,
                                                  const std::optional<LinhaComPreco>& aberta = std::nullopt);

// Prices the group and subgroup rows again, in one write transaction: each row's net price is
// its gross price less its own discount (as CalculaPrecoLiq) less the header percentage of its
// gross price. The percentage is `perDesc`, or, when `valDesc` is above zero and the gross sum
// of those rows is too, `valDesc` as a percentage of that sum rounded to 3 decimals; with no
// header discount each row gets its own net price back. Item rows are left alone; a row already
// at its price is not written. Returns the new totals.
TotaisNiveis EspalhaDescontoCabecalho(db::Database& banco, const DocumentKey& documento, core::Currency valDesc,
                                      core::Currency perDesc);

// The same by the discounts stored in the document's header, whose `ValorTotal` is corrected to
// the new total where it differs, in one write transaction that writes nothing when the stored
// rows and total already are what those discounts give. Nothing when the header is gone.
void AcertaPrecosNiveis(db::Database& banco, const DocumentKey& documento);

}  // namespace plexon::quotes
