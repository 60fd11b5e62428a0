#pragma once
// Text controls of the editor pages, created with their object names, and the grid columns of
// their figures.
#include <QString>
#include <QVariant>

class QLineEdit;
class QPlainTextEdit;

namespace plexon::ui {
struct GridColumn;
}

namespace plexon::foundation {

// A one-line text box; `maximo` > 0 limits its length.
QLineEdit* edit(const QString& nome, int maximo = 0);
// A memo on which Tab moves to the next control.
QPlainTextEdit* memo(const QString& nome);

// A stored number as an edit box shows it: up to four decimals, at least `decimais`, in the
// user's locale (a whole number without its decimal point when `decimais` is 0); empty for NULL.
QString textoNumero(const QVariant& valor, int decimais);

// Grid columns of stored figures shown as the papers print them: an amount (a line's value, a
// total) to the cent, core::printedAmount; a price, a discount or a quantity with every decimal it
// has and at least `casas`, core::textWithItsDecimals.
ui::GridColumn colunaValor(const QString& campo, int largura, const QString& titulo);
ui::GridColumn colunaPreco(const QString& campo, int largura, const QString& titulo, int casas = 2);

}  // namespace plexon::foundation
