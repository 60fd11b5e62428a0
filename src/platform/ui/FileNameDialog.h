#pragma once
// The file name a user gives for something the program saves (or opens), asked in the system's file
// dialog (object name "SaveFileDialog") through the modal seam, so that a test answers it by
// selecting a file and accepting.
#include <QString>
#include <optional>

namespace plexon::ui {

// `suggestedFile` is the name (or path) offered; `defaultSuffix` is added to a name typed
// without one. Nothing when the user cancels.
std::optional<QString> askSaveFileName(const QString& title, const QString& suggestedFile, const QString& filter,
                                       const QString& defaultSuffix);

// An existing file the user chooses to open, in the system's file dialog (object name
// "OpenFileDialog") through the modal seam. Nothing when the user cancels.
std::optional<QString> askOpenFileName(const QString& title, const QString& filter);

}  // namespace plexon::ui
