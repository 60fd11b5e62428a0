#pragma once
// Codes the document editors share: the document situations they test and set, and the numbers
// of the function passwords that guard their commands.
#include <QString>

namespace plexon::quotes {

inline const QString kSituacaoEncerrada = QStringLiteral("E");  // service order closed
inline const QString kSituacaoBaixada = QStringLiteral("B");    // settled

inline constexpr int kSenhaExclusao = 153;           // deleting a document
inline constexpr int kSenhaAlteraOsEncerrada = 154;  // changing a closed service order

}  // namespace plexon::quotes
