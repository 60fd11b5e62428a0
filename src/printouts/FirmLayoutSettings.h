#pragma once
// What a firm's layout takes from its settings rather than from the data: the town printed as
// the place of issue, for a firm whose letterhead is its own (not the branch's) the picture
// and five text lines, and the fixed pictures and texts a layout prints (invoicing firms,
// signature names, conditions). One ini file per form in the program's "ini" folder, named after the
// form's class ("TfoEmiteOrcamentoGravilona.ini"), section [Layout]:
//   LocalEmissao=BLUMENAU
//   Figura=<picture file>   Linha1= ... Linha5=
// A missing file or key reads as empty.
#include <QImage>
#include <QString>
#include <QStringList>

namespace plexon::db {
class Dataset;
}

namespace plexon::printouts {

struct FirmLayoutSettings {
    QString placeOfIssue;
    QImage picture;
    QStringList lines;  // always five
};

FirmLayoutSettings readFirmLayout(const QString& formClass);

// The settings file of a form (a local path).
QString firmLayoutFile(const QString& formClass);

// One text of a form's layout; `fallback` when the key is missing or empty.
QString firmLayoutText(const QString& formClass, const QString& key, const QString& fallback = {});
// The place of issue the layout sets, or the branch's town in capitals when it sets none.
QString placeOfIssue(const QString& setting, db::Dataset& branch);
// One picture of a form's layout (a null image when none is set or it cannot be read).
QImage firmLayoutPicture(const QString& formClass, const QString& key);

inline constexpr int kFixedLetterheadLines = 5;

}  // namespace plexon::printouts
