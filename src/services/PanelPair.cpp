/*
 * Creates panels that paint their own background and switches a pair of them: one enabled in
 * kCorPainelAtivo, the other disabled in its own button colour.
 */
#include "services/PanelPair.h"

#include <QPalette>
#include <QWidget>

namespace plexon::services {

QWidget* painelAlternado(const QString& nome)
{
    auto* painel = new QWidget;
    painel->setObjectName(nome);
    // Without this, the Window colour set by ativaPainel would not be painted.
    painel->setAutoFillBackground(true);
    return painel;
}

void ativaPainel(QWidget* ativo, QWidget* inativo)
{
    ativo->setEnabled(true);
    inativo->setEnabled(false);
    QPalette p = ativo->palette();
    p.setColor(QPalette::Window, kCorPainelAtivo);
    ativo->setPalette(p);
    QPalette q = inativo->palette();
    q.setColor(QPalette::Window, inativo->palette().color(QPalette::Button));
    inativo->setPalette(q);
}

}  // namespace plexon::services
