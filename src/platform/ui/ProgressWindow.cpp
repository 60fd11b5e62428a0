/*
 * Builds the fixed-size, application-modal progress dialog whose caption carries the progress
 * text. The dialog stays open until its owner hides or destroys it, because reject does nothing
 * and close events are ignored. step sets the caption, restarts the timer that due() reads, and
 * runs pending events so the window repaints.
 */
#include "platform/ui/ProgressWindow.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>

namespace plexon::ui {

ProgressWindow::ProgressWindow(const QString& caption, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::CustomizeWindowHint)
{
    setObjectName(QStringLiteral("JanelaAndamento"));
    setWindowTitle(caption);
    setWindowModality(Qt::ApplicationModal);
    setFixedSize(kWidth, kHeight);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void ProgressWindow::step(const QString& caption)
{
    setWindowTitle(caption);
    sinceStep_.restart();
    // Input meant for the other windows is dropped while this modal window is shown.
    QCoreApplication::processEvents();
}

void ProgressWindow::closeEvent(QCloseEvent* event)
{
    event->ignore();
}

}  // namespace plexon::ui
