#pragma once
// Tables of the product register: the description change log, the lookups its combos list,
// the supplier observations and the details that open with the product.
#include "platform/db/TableDef.h"

namespace plexon::products {

// Registers `Sped_AlteraProduto`, `CST_Origem`, `EstpromaANP`, `EstpromaAliqZeroContrib`,
// `CTDubla`, `Ferramentas`, `EstpromaNCM`, `ObsFornProd`, `ALIQBASE`, `Tamanho`, `Tamanhos`,
// `ComissaoProduto` and `Markup`.
void registerProductRegisterTables();
inline const bool kProductRegisterTablesRegistered = db::registerTableProvider(&registerProductRegisterTables);

}  // namespace plexon::products
