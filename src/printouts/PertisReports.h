#pragma once
// The documents of the equipment-service firm's printout form (installation 8): the workshop and
// customer copies of the service order, the service sheet, the repair intake label, and the
// quote in three parts (cover letter, defect and observations, items), simple or detailed.
// Positions in millimetres.
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

namespace plexon::db {
class Dataset;
class Query;
class Table;
}  // namespace plexon::db
namespace plexon::print {
class BandedReport;
}

namespace plexon::printouts {

struct PertisSources {
    db::Query& qrImpr;
    db::Dataset& tbOrca;
    db::Dataset& tbOrca2;
    db::Dataset& tbCli;
    db::Dataset& tbEquipa;
    db::Dataset& tbEquipe;  // the technician who received the equipment
    db::Dataset& TFilial;
    db::Table& tbDesloc;
    db::Table& tbTecn;
    QStringList headerLines;  // the branch's two lines (phone and fax)
};
using PertisSourcesPtr = std::shared_ptr<const PertisSources>;

std::unique_ptr<print::BandedReport> pertisWorkshopCopy(PertisSourcesPtr s);   // "Ordem Serviço Oficina"
std::unique_ptr<print::BandedReport> pertisCustomerCopy(PertisSourcesPtr s);   // "Ordem Serviço Cliente"
std::unique_ptr<print::BandedReport> pertisServiceSheet(PertisSourcesPtr s);   // "Ficha de Serviço"
std::unique_ptr<print::BandedReport> pertisIntakeLabel(PertisSourcesPtr s);    // "Entrada para Conserto"
// The quote's three parts, to be chained into one document; the simple quote hides the
// quantity, unit price and discount and the per-kind totals.
std::vector<std::unique_ptr<print::BandedReport>> pertisQuote(PertisSourcesPtr s, bool simple);

// The text of the header's `Origem` ("ORC", "GAR", "REV", "CTT"); empty for any other code.
// The intake label calls the maintenance contract just "CONTRATO".
QString pertisOrigin(const QString& code, bool label = false);

// The customer's lines: "code - name", phone, address, town and e-mail, from the complement
// for the walk-in customer.
struct PertisCustomer {
    QString customer, phone, address, town, email;
};
PertisCustomer pertisCustomer(db::Dataset& tbCli, db::Dataset& tbOrca2, const QString& townSeparator = QStringLiteral("/"));

// The simple quote's items: on the query's cache (rows ordered by kind), one row per kind,
// quantity 1, "MATERIAIS" and "SERVIÇOS" each priced with what its rows come to (quantity times
// net price, to the cent, as the header's ValorPecas and ValorMO are kept), so that an item
// typed by hand, which neither of those holds, is charged among the services it prints with.
void collapsePertisItems(db::Query& items);

}  // namespace plexon::printouts
