/*
 * Computes two mod-11 check digits over a digit prefix and compares the result with the whole
 * typed text. CNPJ and CPF differ only in prefix length, weight cycle and message.
 */
#include "core/Validation.h"

#include "platform/os/DateText.h"
#include "platform/ui/Dialogs.h"

#include <algorithm>

namespace plexon::core {

namespace {

bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// Mod-11 check digit: weights 2, 3, ... from the rightmost digit, starting again at 2 after
// `maxWeight`; 11 minus the remainder, 0 when that gives 10 or 11.
QChar digitoMod11(const QString& digits, int maxWeight)
{
    int sum = 0, weight = 2;
    for (qsizetype i = digits.size() - 1; i >= 0; --i) {
        // Example: digits "12" with maxWeight 9 give 2×2 + 1×3 = 7, and 11 - 7 = 4, so the digit
        // is '4'.
        sum += (digits[i].unicode() - u'0') * weight;
        weight = weight == maxWeight ? 2 : weight + 1;
    }
    const int d = 11 - sum % 11;
    // Remainders 0 and 1 give 11 and 10, and both map to '0'.
    return QChar(u'0' + (d >= 10 ? 0 : d));
}

bool validaDigitos(const QString& texto, qsizetype base, int maxWeight, const QString& mensagem, bool mostraMensagem)
{
    if (texto.size() < base) return false;
    QString esperado = texto.left(base);
    if (!std::all_of(esperado.begin(), esperado.end(), isDigit)) return false;
    esperado += digitoMod11(esperado, maxWeight);
    // The second digit is taken over the prefix plus the first digit.
    esperado += digitoMod11(esperado, maxWeight);
    // The comparison is exact, so the text must be exactly base + 2 characters long.
    if (texto == esperado) return true;
    if (mostraMensagem) ui::message(mensagem, ui::MsgKind::Error, ui::Ok, QStringLiteral("Atenção"));
    return false;
}

}  // namespace

bool ValidaData(const QString& texto)
{
    if (os::parseDate(texto).isValid()) return true;
    // Shown without the "Atenção" title that the tax number checks use.
    ui::message(QStringLiteral("Data Invalida:") + texto, ui::MsgKind::Error, ui::Ok);
    return false;
}

bool ValidaCnpj(const QString& cnpj, bool mostraMensagem)
{
    return validaDigitos(cnpj, 12, 9, QStringLiteral("C.G.C. Invalido"), mostraMensagem);
}

bool ValidaCpf(const QString& cpf, bool mostraMensagem)
{
    // Here the weights run from 2 to 11 over at most 10 digits, so they never wrap.
    return validaDigitos(cpf, 9, 11, QStringLiteral("CPF Invalido"), mostraMensagem);
}

}  // namespace plexon::core
