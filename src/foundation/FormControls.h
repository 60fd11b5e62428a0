#pragma once
// Text controls of the editor pages, created with their object names.
#include <QString>
#include <QVariant>

class QLineEdit;
class QPlainTextEdit;

namespace plexon::foundation {

// A one-line text box; `maximo` > 0 limits its length.
QLineEdit* edit(const QString& nome, int maximo = 0);
// A memo on which Tab moves to the next control.
QPlainTextEdit* memo(const QString& nome);

// A stored number as an edit box shows it: up to four decimals, at least `decimais`, in the
// user's locale (a whole number without its decimal point when `decimais` is 0); empty for NULL.
QString textoNumero(const QVariant& valor, int decimais);

}  // namespace plexon::foundation
