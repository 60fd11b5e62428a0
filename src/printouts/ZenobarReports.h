#pragma once
// The eight documents of the workshop's printout form over the editor's datasets and the form's
// item query, trips and technicians. Positions in millimetres.
#include "core/Currency.h"
#include "printouts/ImpressaoZenobar.h"

#include <QImage>
#include <QStringList>
#include <memory>

namespace plexon::db {
class Dataset;
class Query;
class Table;
}  // namespace plexon::db

namespace plexon::printouts {

// What the documents read; every dataset stays open while the report is laid out and shown.
struct ZenobarSources {
    db::Query& qrImpr;
    db::Dataset& tbOrca;
    db::Dataset& tbOrca2;
    db::Dataset& tbCli;
    db::Dataset& tbEquipa;
    db::Dataset& tbEquipe;
    db::Dataset& TFilial;
    db::Table& tbDesloc;
    db::Table& tbTecn;
    QStringList headerLines;  // the branch's three lines
    int installation = 0;
    QString approvedBy;             // "Aprovado por" of the dialog
    core::Currency servicesTotal;   // the filled-in sheet's services total
};

std::unique_ptr<print::BandedReport> zenobarReport(ZenobarDocument document, std::shared_ptr<const ZenobarSources> s);

// The repair sheet's status text of the complement's `Status` (empty outside 1 to 5).
QString repairStatusText(int status);

// Layout settings of the form: the middle picture, the repair sheet's two pictures, the firms
// that invoice labour and parts, the firm's name under the signatures.
inline const QString kZenobarFormClass = QStringLiteral("TfoImpressaoZenobar");

}  // namespace plexon::printouts
