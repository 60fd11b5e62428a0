#pragma once
// What a firm's layout takes from its settings rather than from the data: the town printed as
// the place of issue, and for a firm whose letterhead is its own (not the branch's) the picture
// and five text lines. One ini file per form in the program's "ini" folder, named after the
// form's class ("TfoEmiteOrcamentoGravilona.ini"), section [Layout]:
//   LocalEmissao=BLUMENAU
//   Figura=<picture file>   Linha1= ... Linha5=
// A missing file or key reads as empty.
#include <QImage>
#include <QString>
#include <QStringList>

namespace plexon::printouts {

struct FirmLayoutSettings {
    QString placeOfIssue;
    QImage picture;
    QStringList lines;  // always five
};

FirmLayoutSettings readFirmLayout(const QString& formClass);

// The settings file of a form (a local path).
QString firmLayoutFile(const QString& formClass);

inline constexpr int kFixedLetterheadLines = 5;

}  // namespace plexon::printouts
