#include "foundation/FormControls.h"

#include <QLineEdit>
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

}  // namespace plexon::foundation
