/*
 * Asks to confirm a delete, then for its reason, and returns the reason only when both steps
 * succeed.
 */
#include "foundation/MotivoExclusao.h"

#include "platform/ui/Dialogs.h"

namespace plexon::foundation {

namespace {
constexpr int kMinimoMotivoExclusao = 10;
}

std::optional<QString> MotivoExclusao(const QString& recusa)
{
    if (!ui::confirm(QStringLiteral("Confirma exclusao do registro?\n\nNa tela a seguir, informe o motivo da exclusão "
                                    "com no mínimo 10 caracteres...")))
        return std::nullopt;
    const ui::InputAnswer motivo =
        ui::inputBox(QStringLiteral("Informe o motivo da exclusão :"), QStringLiteral("Motivo :"));
    // Length is counted after trimming, so "  abc  " counts 3; the returned text keeps its spaces.
    if (!motivo.accepted || motivo.value.trimmed().size() < kMinimoMotivoExclusao) {
        ui::error(recusa);
        return std::nullopt;
    }
    return motivo.value;
}

}  // namespace plexon::foundation
