#pragma once
// The firm's letterhead on the printouts: the current branch (`TFilial`) composed in one of the
// manners the firms' layouts use, one text per printed line; and the customer's name and
// contact fields, taken from the document's complement for the walk-in customer.
#include <QImage>
#include <QString>
#include <QStringList>

namespace plexon::db {
class Dataset;
}

namespace plexon::printouts {

enum class Letterhead {
    Letter,           // name; street with district and CEP; town, state and phone; CNPJ; e-mail; site
    LevelStandard,    // name; street - BAIRRO; CEP, town and phone; e-mail; site (always)
    LevelWithFax,     // name; street - Bairro: - CEP; town with phone/fax; e-mail and site when filled
    ThreeLine,        // street; town, state and phone; CNPJ and state registration
    ThreeLineEmail,   // the three lines and the branch's e-mail
    ThreeLineCep,     // the three lines, the CEP before the town
    PhoneAndFax,      // street with town; phone, fax and the firm's e-mail address
};

// The letterhead's lines (an empty text for a line left blank). `firmEmail` is the address
// the phone-and-fax manner prints (a layout setting).
QStringList letterheadLines(Letterhead manner, db::Dataset& branch, const QString& firmEmail = {});

// The branch's logo (`Logomarca`); a null image when it has none.
QImage branchLogo(db::Dataset& branch);

// The CNPJ of 14 digits cut as "12345678/0001-90"; any other text as it stands.
QString cnpjCut(const QString& cnpj);

// The register's name of the walk-in customer.
inline const QString kWalkInCustomer = QStringLiteral("CONSUMIDOR");

// A field of the customer (`tbCli`), or for the walk-in customer the same field of the
// document's complement (`tbOrca2`: Nome_Clifor, End_Clifor, Fone_Clifor, Cidade_Clifor,
// Email_Clifor).
QString customerField(db::Dataset& customer, db::Dataset& complement, const QString& customerName,
                      const QString& complementName);

}  // namespace plexon::printouts
