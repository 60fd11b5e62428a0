#pragma once
// What the product register's handlers ask of the working context: the installation number
// and the branch's company parameters.
#include <QString>
#include <QStringList>
#include <initializer_list>

namespace plexon::products {

// The register's window name, as the action log writes it.
inline const QString kJanelaProduto = QStringLiteral("FoCadProduto");

// The fields `UltimaClassificacao` carries from one saved product to the next new one; the
// last (the NCM) only with `CopiaClassFiscCadNovoProduto`.
inline const QStringList kCamposClassificacao{QStringLiteral("Nivel1"), QStringLiteral("Nivel2"),
                                              QStringLiteral("Nivel3"), QStringLiteral("Nivel4"),
                                              QStringLiteral("Nivel5"), QStringLiteral("MARCA"),
                                              QStringLiteral("NOME1"),  QStringLiteral("CLAS_FISC")};
inline constexpr int kPosicaoNcm = 7;

// Whether the installation number is one of these.
bool instalacaoProduto(std::initializer_list<int> instalacoes);
// A logical company parameter of the current branch.
bool parametroProduto(const char* nome);

}  // namespace plexon::products
