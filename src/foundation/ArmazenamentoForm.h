#pragma once
// Window layout kept per workstation in ini\<window name>.ini of the program folder: position,
// size and the maximised state of a window, and the properties of its controls that the form
// lists (panel sizes, last choices, texts, check states); restored when the storage is
// configured and saved each time the window closes or hides.
#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPointer>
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

    // Keeps a writable property of a control of the window under its object name ("ComboBox1",
    // "currentIndex"); the property "sizes" keeps a splitter's panel sizes. Lists restore
    // when the storage is configured, or at once when it is active already, so a control
    // shows its items before it is listed. False (nothing kept) for a control without an
    // object name or a property that cannot be written back.
    bool storeProperty(QObject* control, const QByteArray& property);
    // Applies the stored values of the listed properties; a missing or unreadable value keeps
    // the control as it is.
    void RestoreProperties();
    // Writes the listed properties; false when the file cannot be written.
    bool SaveProperties();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* form_;
    struct StoredProperty {
        QPointer<QObject> control;
        QByteArray property;
    };
    void restore(const StoredProperty& p);

    QString iniFileName_;
    bool active_ = false;
    QList<StoredProperty> properties_;
};

// Points the window's storage (made on first use, object name "FormStorage") at
// IniDir() + NomeForm + ".ini", activates it and restores the saved placement and the listed
// properties. Returns the storage; nothing, and no file, when NomeForm is not a safe file name.
FormStorage* ConfiguraArmazenamentoForm(const QString& NomeForm, QWidget* form);

}  // namespace plexon::foundation
