#pragma once
// The two datasets an item editor hands to the product and service picker, built the same way by
// every editor: the parts table `tbPec` (`Estproma` of the current branch with the calculated
// free quantity `SaldoFisico`) and the service query `qrServ` (the branch's products of group
// "90", by code or by name).
#include <QString>

class QObject;

namespace plexon::db {
class Query;
class Table;
}  // namespace plexon::db

namespace plexon::quotes {

// Which editor an item is entered in.
enum class EditorServido { Principal, PorNiveis, Firma };

// Group `Nivel1` that marks a product as a service.
inline const QString kNivelServico = QStringLiteral("90");

// Order lines of the service query.
inline const QString kServicosPorCodigo = QStringLiteral("ORDER BY COD_REDUZ");
inline const QString kServicosPorNome = QStringLiteral("ORDER BY NOME1");

struct ProductSources {
    db::Table* tbPec;
    db::Query* qrServ;
};

// Creates both datasets, closed, as children of `dono`, named "tbPec" and "qrServ". The parts
// table of the main and the firm editor leaves the services out; the level editor's lists
// every product.
ProductSources criaFontesProdutos(QObject* dono, EditorServido editor);

// Closes and opens both again on the current branch, the parts on their primary index and the
// services by code.
void reabreFontesProdutos(db::Table& tbPec, db::Query& qrServ);

// Runs the service query again with another order line (kServicosPorCodigo, kServicosPorNome).
void ordenaServicos(db::Query& qrServ, const QString& ordem);

}  // namespace plexon::quotes
