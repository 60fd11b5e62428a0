/*
 * Builds the progress window: a dialog with a title bar that shows only the hints given, since
 * CustomizeWindowHint is set. It is fixed at kProgressWidth by kProgressHeight and moved to the
 * centre of the primary screen's available area.
 */
#include "platform/print/PrintProgress.h"

#include <QGuiApplication>
#include <QScreen>

namespace plexon::print {

PrintProgress::PrintProgress(const QString& caption, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::CustomizeWindowHint)
{
    setObjectName(QStringLiteral("JanelaProgressoImpressao"));
    setWindowTitle(caption);
    setFixedSize(kProgressWidth, kProgressHeight);
    // With no primary screen, the window stays where Qt places it.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

}  // namespace plexon::print
