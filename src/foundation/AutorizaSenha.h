#pragma once
// Function passwords: the company's `Acesso` holds, per operation number, a password and
// whether a user must identify as well. Checked in every kind of start.
namespace plexon::foundation {

// True when the operation `CodigoFuncao` may go on. An operation without a row in `Acesso`,
// or whose password is blank, is free. Otherwise the dialog FormSenha asks for the password
// (compared upper-cased and trimmed; "Senha invalida" when it differs) and, when the row's
// `Inf_Usuario` is "S", for a user of `Usuarios` ("Usuário não cadastrado!",
// "A senha do usuário é inválida!"; the user's password is compared upper-cased, untrimmed).
// An identified user gets one row in the month's access log and becomes the current user
// (`CodUsuario`, `NivelUsuario`); the user changes only once that row is stored. Cancel
// refuses without a message. A database error is shown with its text and refuses.
// `TabelaAcesso`, `RegistroAcesso` and `OperacaoAcesso` are empty on return, whatever the outcome.
bool AutorizaSenha(int CodigoFuncao);

}  // namespace plexon::foundation
