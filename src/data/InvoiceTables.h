#pragma once
// Invoices: headers, items, their complements and side tables, and the tables the movement
// data modules declare beside them.
#include <QString>
#include <QStringList>

namespace plexon::data {

// Index of `Notai` by branch, month, product, size and deposit, then the item key: the items
// of one product, size and deposit in one month are one range of it.
inline const QString kIndiceAnoMes = QStringLiteral("AnoMes");
// Index of `Notai` by branch, product and entry date, then the item key: a product's entries in
// date order.
inline const QString kIndiceReduzido = QStringLiteral("Reduzido");

// The invoice key, and the item key that adds `Num_Item`: the keys side rows hang on.
extern const QStringList kChaveNota;      // Filial, Num_Nota, Tipo_Nota, Cod_Clifor, DT_ENTRADA
extern const QStringList kChaveItemNota;  // the invoice key and Num_Item

// Registers `Notas`, `Notai`, `NOTAS3`, `NOTAS4`, `NOTAI3`, `OBSERFAT`, the electronic-invoice
// side tables, `Natuoper`, `FormaPgt`, `Clifor3`, `ConfigCfopAutomaticaItensMov`,
// `Ecf_Equipamentos` and `estproma_IBPT` (also done by registerDataTables).
void registerInvoiceTables();

}  // namespace plexon::data
