#pragma once
// The quote letters of the construction-material firm and of its sister firm: letterhead, the
// customer block, the opening text (first letter), the priced items (by product group), the
// payment terms, observations, the advantages text and the closing. Positions in millimetres
// (the layout's units converted); rich-text blocks take the height their text needs and what
// follows them moves down.
#include <QImage>
#include <QString>
#include <QStringList>
#include <memory>

namespace plexon::db {
class Dataset;
class Query;
class Table;
}  // namespace plexon::db
namespace plexon::print {
class BandedReport;
}

namespace plexon::printouts {

struct LetterSources {
    db::Query& qrImpress;
    db::Dataset& tbOrca;
    db::Dataset& tbOrca2;
    db::Dataset& tbCli;
    db::Dataset& tbObra;
    db::Dataset& TFilial;
    db::Table& tbNivel2;   // the current item's product group
    QString formClass;     // whose layout settings (pictures, place, footers) apply
    QString prezados;      // the opening text (HTML), first letter only
    QString vantagens;     // the advantages text (HTML)
    bool grupos = true;    // group headings (first letter)
    QString material{};    // the title over the item columns (second letter)
    QImage foto{};         // the picture chosen with "Buscar Foto" (second letter)
};

std::unique_ptr<print::BandedReport> dalvoLetter(std::shared_ptr<const LetterSources> s);
std::unique_ptr<print::BandedReport> dalvoTecLetter(std::shared_ptr<const LetterSources> s);

// The customer's lines of the first letter (empty ones dropped) and of the second (five, kept
// where they are even when empty).
QStringList dalvoCustomerLines(const LetterSources& s);
QStringList dalvoTecCustomerLines(const LetterSources& s);

// The place of issue and the date: "<place>, " and the header's DataEntrada as
// " dd 'de' mmmm 'de' yyyy" in capitals.
QString dalvoPlaceAndDate(const QString& place, db::Dataset& tbOrca);

}  // namespace plexon::printouts
