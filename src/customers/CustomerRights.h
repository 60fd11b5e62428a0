#pragma once
// The rights that guard the customer register, in one place. Function passwords are asked
// (AutorizaSenha) in every kind of start; named permissions (VerificaPermissaoUsuario) only
// apply in a start by the parent program that controls permissions. A permission whose name
// begins with "Bloqueia(o)" blocks when held.
#include <QString>

namespace plexon::customers::direitos {

// Function passwords, by operation number.
inline constexpr int kSenhaAcesso = 14;            // opening the register; insert and alter at installation 19
inline constexpr int kSenhaAlteracao = 41;         // saving an alteration; saving a new customer at 51
inline constexpr int kSenhaVendedor = 103;         // editing seller 1 at installation 121
inline constexpr int kSenhaCodigoReservado = 131;  // codes above kCodigoReservado
inline constexpr int kSenhaLimiteCredito = 136;    // the credit limit of an existing customer
inline constexpr int kSenhaConceito = 215;         // the rating of an existing customer
inline constexpr int kSenhaPrazoVista = 216;       // a cash payment term at installation 86

// Codes above this one are reserved: altering them (and typing one for a new customer) asks
// kSenhaCodigoReservado.
inline constexpr int kCodigoReservado = 949999;

// Named permissions.
inline const QString kIncluir = QStringLiteral("IncClifor");
inline const QString kEditar = QStringLiteral("EditarCliente");
inline const QString kExcluir = QStringLiteral("ExcluirCliente");
inline const QString kEditarEmail = QStringLiteral("EditarEmailCliforTelaCadastro");
inline const QString kEditarTelefones = QStringLiteral("EditarTelefonesCliforCadastro");
inline const QString kBloqueiaCredito = QStringLiteral("Bloqueia(o)EditCredClifor");
inline const QString kBloqueiaVendedor = QStringLiteral("Bloqueia(o)AltVendedorCliFor");
inline const QString kGuiaCredito = QStringLiteral("AcessoCadCliGuiaCredito");

}  // namespace plexon::customers::direitos
