#pragma once
// Small text filters used by registers, reports and the print set-up.
// Comparisons are exact and case-sensitive.
#include <QChar>
#include <QList>
#include <QString>

#include <optional>

namespace plexon::core {

// `texto` without every occurrence of `caractere`.
QString RetiraCaractere(const QString& texto, QChar caractere);

// 1-based position of the first occurrence of `procurado` in `texto`; 0 when there is none
// or `procurado` is longer. An empty `procurado` is found at position 1.
int PosicaoTexto(const QString& texto, const QString& procurado);

// The characters "0" to "9" of `texto`, in their order.
QString SomenteDigitos(const QString& texto);

// Accented letters (ç and Ç included) to their plain letter, ª to a, ° to o; comma, "<",
// ">" and apostrophe to a blank; then leading and trailing blanks and control characters
// removed.
QString RetiraAcentos(const QString& texto);

// Removes / ( ) * # $ & § ~ ^ ´ ` º and the apostrophe, then applies RetiraAcentos.
QString RetiraCaracteresEspeciais(const QString& texto);

// A CNPJ of 14 characters as "11.444.777/0001-61", a CPF of 11 as "123.456.789-01"; any other
// text as it stands.
QString CnpjCpfFormatado(const QString& documento);

// A CEP of 8 characters as "13010-000"; any other text as it stands.
QString CepFormatado(const QString& cep);

// `texto` with every "/" replaced by "." (a date "25/12/2024" becomes "25.12.2024").
QString TrocaBarraPorPonto(const QString& texto);

// A comma-separated list of whole numbers ("1, 5,12"), blanks around each allowed; nothing when
// a piece is empty or not a whole number. A blank text is the empty list.
std::optional<QList<int>> parseIntegerList(const QString& texto);

}  // namespace plexon::core
