/*
 * Builds a Qt file dialog parented to the active window and runs it through execModal, so a test
 * handler can answer it. Returns the first selected file, or nothing when the dialog is not
 * accepted or no file name comes back.
 */
#include "platform/ui/FileNameDialog.h"

#include "platform/ui/Dialogs.h"

#include <QApplication>
#include <QFileDialog>

namespace plexon::ui {

std::optional<QString> askSaveFileName(const QString& title, const QString& suggestedFile, const QString& filter,
                                       const QString& defaultSuffix)
{
    QFileDialog dialog(QApplication::activeWindow(), title, QString(), filter);
    dialog.setObjectName(QStringLiteral("SaveFileDialog"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // Example: a typed "relatorio" with suffix "csv" becomes "relatorio.csv"; a name that already
    // has a suffix is left as typed.
    dialog.setDefaultSuffix(defaultSuffix);
    dialog.selectFile(suggestedFile);
    if (execModal(dialog) != QDialog::Accepted) return std::nullopt;
    const QStringList files = dialog.selectedFiles();
    if (files.isEmpty() || files.first().isEmpty()) return std::nullopt;
    return files.first();
}

std::optional<QString> askOpenFileName(const QString& title, const QString& filter)
{
    QFileDialog dialog(QApplication::activeWindow(), title, QString(), filter);
    dialog.setObjectName(QStringLiteral("OpenFileDialog"));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    // Only one file that already exists can be accepted.
    dialog.setFileMode(QFileDialog::ExistingFile);
    if (execModal(dialog) != QDialog::Accepted) return std::nullopt;
    const QStringList files = dialog.selectedFiles();
    if (files.isEmpty() || files.first().isEmpty()) return std::nullopt;
    return files.first();
}

}  // namespace plexon::ui
