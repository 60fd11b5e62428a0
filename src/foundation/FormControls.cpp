#include "foundation/FormControls.h"

#include "core/Currency.h"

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
    QString texto = core::Currency::fromDouble(valor.toDouble()).toString(4);
    const QChar ponto = QLocale().decimalPoint().at(0);
    const int fim = texto.indexOf(ponto) + 1 + decimais;
    while (texto.size() > fim && texto.endsWith(QLatin1Char('0'))) texto.chop(1);
    if (texto.endsWith(ponto)) texto.chop(1);  // a whole number asked without decimals
    return texto;
}

}  // namespace plexon::foundation
