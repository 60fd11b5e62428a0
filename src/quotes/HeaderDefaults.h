#pragma once
// What a new document header starts with in every editor.
#include <QStringList>

namespace plexon::quotes {

// The logical header fields a new document starts with as false: `Complemento`, `Garantia`,
// `Ativo`, `RegPolicia` and every check-list flag (`CheCapo` ... `AceTriangulo`).
const QStringList& camposLogicosIniciais();

}  // namespace plexon::quotes
