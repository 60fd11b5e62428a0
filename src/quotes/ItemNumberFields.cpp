#include "quotes/ItemNumberFields.h"

#include "core/Currency.h"
#include "foundation/FormControls.h"
#include "platform/db/Dataset.h"
#include "platform/ui/Dialogs.h"

#include <QLineEdit>

namespace plexon::quotes {

using core::Currency;

void ItemNumberFields::liga(QLineEdit* edit, const QString& campo, int decimais)
{
    campos_.append({edit, campo, decimais});
}

void ItemNumberFields::ligaPrecos(QLineEdit* quantidade, QLineEdit* precoUniBru, QLineEdit* valDesc, QLineEdit* perDesc,
                                  QLineEdit* precoUniLiq, QLineEdit* totalItem)
{
    liga(quantidade, QStringLiteral("Quantidade"), 3);
    liga(precoUniBru, QStringLiteral("PrecoUniBru"), 2);
    liga(valDesc, QStringLiteral("ValDesc"), 2);
    liga(perDesc, QStringLiteral("PerDesc"), 2);
    liga(precoUniLiq, QStringLiteral("PrecoUniLiq"), 2);
    liga(totalItem, QStringLiteral("TotalItem"), 2);
    for (QLineEdit* e : {quantidade, precoUniBru, valDesc, perDesc, precoUniLiq, totalItem})
        e->setAlignment(Qt::AlignRight);
}

void ItemNumberFields::carrega(db::Dataset& item)
{
    for (const Campo& c : campos_) {
        c.edit->setText(foundation::textoNumero(item.value(c.campo), c.decimais));
        carregados_.insert(c.edit, c.edit->text());
    }
}

void ItemNumberFields::mostra(db::Dataset& item, const QStringList& campos)
{
    for (const Campo& c : campos_)
        if (campos.contains(c.campo)) {
            c.edit->setText(foundation::textoNumero(item.value(c.campo), c.decimais));
            carregados_.insert(c.edit, c.edit->text());
        }
}

bool ItemNumberFields::grava(db::Dataset& item)
{
    for (const Campo& c : campos_) {
        if (c.edit->isReadOnly() || c.edit->text() == carregados_.value(c.edit)) continue;
        const QString texto = c.edit->text().trimmed();
        const std::optional<Currency> v = texto.isEmpty() ? Currency() : Currency::tryParse(texto);
        if (!v) {
            ui::error(QStringLiteral("'%1' não é um valor numérico válido").arg(texto));
            c.edit->setFocus();
            return false;
        }
        item.setValue(c.campo, v->toDouble());
        c.edit->setText(foundation::textoNumero(item.value(c.campo), c.decimais));  // "20" shown as "20,00"
        carregados_.insert(c.edit, c.edit->text());
    }
    return true;
}

}  // namespace plexon::quotes
