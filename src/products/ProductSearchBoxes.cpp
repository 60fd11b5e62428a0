/*
 * Keeps the product list's order and position in step with three search boxes. An entry switches
 * the index and clears boxes while the esvaziando_ flag is set, so the text-change handlers that
 * the clearing fires do not search. After that, typing seeks by code with findKey or by text with
 * findNearest, and both keys start with the current branch. entradaDoUsuario lets a caller tell a
 * user entering a box from focus that is only handed back.
 */
#include "products/ProductSearchBoxes.h"

#include "core/Contexto.h"
#include "core/DatasetHelpers.h"
#include "platform/db/Table.h"
#include "platform/db/Values.h"
#include "platform/ui/Dialogs.h"

#include <QFocusEvent>
#include <QLineEdit>
#include <QScopeGuard>

namespace plexon::products {

namespace productsearchboxes {

// Index names passed to TrocaIndice; the code box passes an empty name instead.
const QString kIndiceNomeProduto = QStringLiteral("Nome");
const QString kIndiceReferenciaProduto = QStringLiteral("Referencia do produto");

}  // namespace productsearchboxes

using namespace productsearchboxes;

ProductSearchBoxes::ProductSearchBoxes(db::Table& produtos, QLineEdit* codigo, QLineEdit* nome, QLineEdit* referencia,
                                       Esvazia esvazia)
    : produtos_(produtos), codigo_(codigo), nome_(nome), referencia_(referencia), esvazia_(esvazia)
{
}

bool ProductSearchBoxes::entradaDoUsuario(const QEvent* event)
{
    if (event->type() != QEvent::FocusIn) return false;
    const Qt::FocusReason motivo = static_cast<const QFocusEvent*>(event)->reason();
    // Focus given back by window activation or by a closed pop-up is not an entry, so the boxes
    // keep their text.
    return motivo != Qt::ActiveWindowFocusReason && motivo != Qt::PopupFocusReason;
}

void ProductSearchBoxes::trocaOrdem(QLineEdit* box, const QString& indice)
{
    core::TrocaIndice(produtos_, indice);
    esvaziando_ = true;
    // The guard clears the flag when the function leaves, even if a clear throws, and only after
    // every clear has emitted its change.
    const auto fim = qScopeGuard([this] { esvaziando_ = false; });
    if (esvazia_ == Esvazia::Todas)
        for (QLineEdit* e : {codigo_, nome_, referencia_}) e->clear();
    else
        box->clear();
}

void ProductSearchBoxes::entraCodigo()
{
    trocaOrdem(codigo_, QString());
}

void ProductSearchBoxes::entraNome()
{
    trocaOrdem(nome_, kIndiceNomeProduto);
}

void ProductSearchBoxes::entraReferencia()
{
    trocaOrdem(referencia_, kIndiceReferenciaProduto);
}

void ProductSearchBoxes::codigoMudou()
{
    const QString texto = codigo_->text().trimmed();
    // Also skips a box the user has emptied, so the list stays where it is.
    if (esvaziando_ || texto.isEmpty()) return;
    bool ok = false;
    const int codigo = texto.toInt(&ok);
    if (!ok) {
        ui::error(db::invalidValueMessage(QStringLiteral("Codigo"), texto, db::FieldType::Long));
        return;
    }
    // The key is (branch, code): typing 42 in branch 3 seeks (3, 42).
    produtos_.findKey({core::contexto().FilialAtual, codigo});
}

void ProductSearchBoxes::procuraTexto(const QLineEdit* box)
{
    if (esvaziando_ || box->text().isEmpty()) return;
    // The text is used untrimmed, unlike the code box, so leading spaces take part in the nearest
    // match.
    produtos_.findNearest({core::contexto().FilialAtual, box->text()});
}

void ProductSearchBoxes::nomeMudou()
{
    procuraTexto(nome_);
}

void ProductSearchBoxes::referenciaMudou()
{
    procuraTexto(referencia_);
}

}  // namespace plexon::products
