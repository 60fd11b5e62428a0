#pragma once
// Text controls of the editor pages, created with their object names.
#include <QString>

class QLineEdit;
class QPlainTextEdit;

namespace plexon::foundation {

// A one-line text box; `maximo` > 0 limits its length.
QLineEdit* edit(const QString& nome, int maximo = 0);
// A memo on which Tab moves to the next control.
QPlainTextEdit* memo(const QString& nome);

}  // namespace plexon::foundation
