#include "foundation/FormControls.h"

#include "core/Arredonda.h"
#include "core/Currency.h"
#include "core/PrintedTotals.h"
#include "platform/ui/DatasetModel.h"

#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>

namespace plexon::foundation {

QLineEdit* edit(const QString& nome, int maximo)
{
    auto* e = new QLineEdit;
    e->setObjectName(nome);
    if (maximo > 0) e->setMaxLength(maximo);
    return e;
}

QPlainTextEdit* memo(const QString& nome)
{
    auto* m = new QPlainTextEdit;
    m->setObjectName(nome);
    m->setTabChangesFocus(true);
    m->setMinimumHeight(60);
    return m;
}

QString textoNumero(const QVariant& valor, int decimais)
{
    if (valor.isNull()) return {};
    // The text starts with four decimals, and the loop drops trailing zeros down to `decimais`:
    // 12.5 with 2 gives "12,5000" in a comma locale, fim = 2+1+2 = 5, so "12,50"; 12 with 0 gives
    // "12," and then "12".
    QString texto = core::Currency::fromDouble(valor.toDouble()).toString(4);
    const QChar ponto = QLocale().decimalPoint().at(0);
    const int fim = texto.indexOf(ponto) + 1 + decimais;
    while (texto.size() > fim && texto.endsWith(QLatin1Char('0'))) texto.chop(1);
    if (texto.endsWith(ponto)) texto.chop(1);  // a whole number asked without decimals
    return texto;
}

namespace {

// A column of a number field whose stored value shows through `texto`.
ui::GridColumn colunaDeNumero(const QString& campo, int largura, const QString& titulo, int casas,
                              QString (*texto)(core::Currency, int))
{
    ui::GridColumn c{campo, largura, titulo, casas};
    // Each cell's stored value is turned into a Currency and formatted with the column's decimals.
    c.text = [casas, texto](const QVariant& valor) {
        return texto(core::Currency::fromDouble(valor.toDouble()), casas);
    };
    return c;
}

}  // namespace

ui::GridColumn colunaValor(const QString& campo, int largura, const QString& titulo)
{
    // Amounts take the fixed core::CasasValor decimals, whatever the caller shows elsewhere.
    return colunaDeNumero(campo, largura, titulo, core::CasasValor,
                          [](core::Currency v, int casas) { return core::printedAmount(v).toString(casas); });
}

ui::GridColumn colunaPreco(const QString& campo, int largura, const QString& titulo, int casas)
{
    return colunaDeNumero(campo, largura, titulo, casas,
                          [](core::Currency v, int casas) { return core::textWithItsDecimals(v, casas); });
}

}  // namespace plexon::foundation
