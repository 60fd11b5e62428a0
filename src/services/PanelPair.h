#pragma once
// The two panels of a detail page of which only one is enabled at a time (the list of the
// record's items and the editing of one of them): the one in use painted light yellow, the
// other in the button face colour.
#include <QColor>
#include <QString>

class QWidget;

namespace plexon::services {

// Colour of the panel in use.
inline const QColor kCorPainelAtivo{0xFF, 0xFF, 0xAA};

// A panel that paints its background.
QWidget* painelAlternado(const QString& nome);

// Enables `ativo`, disables `inativo`, and paints them.
void ativaPainel(QWidget* ativo, QWidget* inativo);

}  // namespace plexon::services
