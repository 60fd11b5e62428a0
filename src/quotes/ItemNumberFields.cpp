/*
 * Binds the line edits of an item panel to fields of an item record and moves numbers between
 * them. It also holds the on-screen side of an item's save checks. Each binding keeps its edit,
 * field name and decimals in campos_, while carregados_ holds the text each edit last showed.
 * carrega, mostra and limpa set both the edit and that text, and grava compares against it so that
 * an untouched edit never writes its displayed text back. Edits must be bound with liga or
 * ligaPrecos first, since the other methods act only on bound edits.
 */
#include "quotes/ItemNumberFields.h"

#include "core/Currency.h"
#include "foundation/FormControls.h"
#include "platform/db/Dataset.h"
#include "platform/ui/DatasetModel.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FieldBoxes.h"
#include "quotes/ItemPricing.h"

#include <QLineEdit>

namespace plexon::quotes {

using core::Currency;

QList<ui::GridColumn> colunasPrecos(int casasQuantidade)
{
    return {foundation::colunaPreco(QStringLiteral("Quantidade"), 80, {}, casasQuantidade),
            foundation::colunaPreco(QStringLiteral("PrecoUniBru"), 80, QStringLiteral("Preço Un.Br.")),
            foundation::colunaPreco(QStringLiteral("ValDesc"), 70, QStringLiteral("Desc. R$")),
            foundation::colunaPreco(QStringLiteral("PerDesc"), 60, QStringLiteral("Desc. %")),
            foundation::colunaPreco(QStringLiteral("PrecoUniLiq"), 80, QStringLiteral("Preco Un.Liq")),
            foundation::colunaValor(QStringLiteral("TotalItem"), 90, QStringLiteral("Total"))};
}

void ItemNumberFields::liga(QLineEdit* edit, const QString& campo, int decimais)
{
    // Bindings are kept in call order, which is the order in which carrega and grava visit the
    // edits.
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
        // Records the text as shown, so that grava can tell a user's change from the loaded value.
        carregados_.insert(c.edit, c.edit->text());
    }
}

void ItemNumberFields::mostra(db::Dataset& item, const QStringList& campos)
{
    // Names with no bound edit are ignored. Bound edits that are not named keep both their text
    // and their recorded text.
    for (const Campo& c : campos_)
        if (campos.contains(c.campo)) {
            c.edit->setText(foundation::textoNumero(item.value(c.campo), c.decimais));
            carregados_.insert(c.edit, c.edit->text());
        }
}

void ItemNumberFields::limpa()
{
    for (const Campo& c : campos_) {
        c.edit->clear();
        // Recording empty text means an edit that is still empty when grava runs counts as
        // unchanged and is not written.
        carregados_.insert(c.edit, QString());
    }
}

bool ItemNumberFields::grava(db::Dataset& item)
{
    for (const Campo& c : campos_) {
        // An edit left as loaded is skipped, so a stored value with more decimals than the edit
        // displays keeps all of them.
        if (c.edit->isReadOnly() || c.edit->text() == carregados_.value(c.edit)) continue;
        const QString texto = c.edit->text().trimmed();
        // Empty text stands for a valid zero here so that it passes the check. The field itself is
        // then stored as null.
        const std::optional<Currency> v = texto.isEmpty() ? Currency() : Currency::tryParse(texto);
        if (!v) {
            ui::error(QStringLiteral("%1: '%2' não é um valor numérico válido").arg(ui::captionOf(c.edit), texto));
            c.edit->setFocus();
            // Stops at the first bad edit. Edits earlier in binding order have already been
            // written to the record by then.
            return false;
        }
        // An emptied box leaves its field empty, as the box shows it; a value is shown in its own
        // format ("20" as "20,00").
        item.setValue(c.campo, texto.isEmpty() ? QVariant() : QVariant(v->toDouble()));
        if (!texto.isEmpty()) c.edit->setText(foundation::textoNumero(item.value(c.campo), c.decimais));
        // Records the reformatted text, so a second grava with no further typing skips this edit.
        carregados_.insert(c.edit, c.edit->text());
    }
    return true;
}

QLineEdit* ItemNumberFields::caixa(const QString& campo) const
{
    for (const Campo& c : campos_)
        if (c.campo == campo) return c.edit;
    // Returns the first binding whose field name matches.
    return nullptr;
}

bool confereItemNaTela(db::Dataset& item, const std::function<QWidget*(const QString&)>& caixa)
{
    const auto foca = [&caixa](const QString& campo) {
        if (QWidget* w = caixa(campo)) w->setFocus();
    };
    // The refusals come before the zero-price question, so the user is never asked about an item
    // that would be refused anyway.
    if (const std::optional<RecusaItem> r = RecusaDoItem(item)) {
        ui::warning(r->mensagem);
        foca(r->campo);
        return false;
    }
    if (PrecoZerado(item) && !ui::confirm(kConfirmaPrecoZero)) {
        foca(QStringLiteral("PrecoUniBru"));
        return false;
    }
    return true;
}

bool confereEscolhaNaTela(db::Dataset& item, QWidget* escolha)
{
    // A kind made only of spaces counts as no kind.
    if (!item.fieldByName(QStringLiteral("TipoItem")).asString().trimmed().isEmpty()) return true;
    ui::warning(kEscolhaProduto);
    escolha->setFocus();
    return false;
}

}  // namespace plexon::quotes
