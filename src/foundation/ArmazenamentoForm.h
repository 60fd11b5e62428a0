#pragma once
// Window placement kept per workstation: position, size and the maximised state of a window in
// ini\<window name>.ini of the program folder, restored when the storage is configured and
// saved each time the window closes or hides.
#include <QObject>
#include <QString>

class QWidget;

namespace plexon::foundation {

class FormStorage : public QObject {
    Q_OBJECT
public:
    explicit FormStorage(QWidget* form);

    void setIniFileName(const QString& path) { iniFileName_ = path; }
    const QString& iniFileName() const { return iniFileName_; }
    // An active storage saves the placement whenever the window closes or hides.
    void setActive(bool on) { active_ = on; }
    bool active() const { return active_; }

    // Applies the saved placement; a position that no screen shows keeps only the size.
    void RestorePlacement();
    // Writes the placement; false when the file cannot be written.
    bool SavePlacement();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* form_;
    QString iniFileName_;
    bool active_ = false;
};

// Points the window's storage (made on first use, object name "FormStorage") at
// IniDir() + NomeForm + ".ini", activates it and restores the saved placement. Returns the
// storage; nothing, and no file, when NomeForm is not a safe file name.
FormStorage* ConfiguraArmazenamentoForm(const QString& NomeForm, QWidget* form);

}  // namespace plexon::foundation
