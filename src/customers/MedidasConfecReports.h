#pragma once
// The production tickets of a customer's garment measurement sheets, one page per sheet:
// the jacket ticket (`Rl_RepJaqueta`), the trousers ticket (`Rl_RepCalca`) and the skate ticket
// (`Rl_Skate`). Each carries the sheet's header, the customer and seller lines, a grid of
// workshop stages to be filled by hand, and the garment's measurements and notes.
#include "platform/print/BandedReport.h"

#include <QVariantMap>

#include <memory>
#include <optional>

namespace plexon::customers {

// A sheet being edited on the form, printed as it shows before it is saved: its fields, and the
// number under which it is stored (null for a new sheet).
struct FolhaEmEdicao {
    QVariantMap campos;
    QVariant numeroGuardado;
};

// Whose sheets are printed: the customer's key and name as the register shows them, and the
// sheet the form is editing, if any.
struct ClienteTalao {
    int filial = 0;
    int codigo = 0;
    QString nome;
    std::optional<FolhaEmEdicao> emEdicao{};
};

// Pictures of the tickets in the install folder, shown when the file is there.
inline const QString kImagemJaqueta = QStringLiteral("ImgJqt_Med_Clifor.jpg");
inline const QString kImagemCalca = QStringLiteral("ImgCalca_Med_Clifor.jpg");

std::unique_ptr<print::BandedReport> Rl_RepJaqueta(const ClienteTalao& cliente);
std::unique_ptr<print::BandedReport> Rl_RepCalca(const ClienteTalao& cliente);
std::unique_ptr<print::BandedReport> Rl_Skate(const ClienteTalao& cliente);

}  // namespace plexon::customers
