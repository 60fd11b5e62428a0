#pragma once
// The three documents of the site-service firm's printout form. Positions in millimetres.
#include "printouts/ImpressaoSolvatric.h"

#include <QStringList>
#include <memory>

namespace plexon::db {
class Dataset;
class Query;
class Table;
}  // namespace plexon::db

namespace plexon::printouts {

struct SolvatricSources {
    db::Query& qrImpr;
    db::Dataset& tbOrca;
    db::Dataset& tbOrca2;
    db::Dataset& tbCli;
    db::Dataset& tbEquipa;
    db::Dataset& tbVend;
    db::Dataset& TFilial;
    db::Table& tbDesloc;
    db::Table& tbTecn;
    QStringList headerLines;  // the branch's four lines
};

std::unique_ptr<print::BandedReport> solvatricReport(SolvatricDocument document,
                                                     std::shared_ptr<const SolvatricSources> s);

// The quote's description of an item: a part's reference follows between brackets.
QString solvatricItemDescription(db::Dataset& items);

// The conditions of supply 4 to 7 (layout settings Condicao4 ... Condicao7).
QStringList solvatricFixedConditions();

}  // namespace plexon::printouts
