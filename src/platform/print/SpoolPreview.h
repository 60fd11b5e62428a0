#pragma once
// The preview of a spool file: its text in a fixed-pitch font, in a window of its own that
// stays open while the program goes on ("Imprimir" sends the text to a printer chosen in the
// system print dialog, "Fechar" closes).
#include <QWidget>

class QPlainTextEdit;

namespace plexon::print {

class SpoolPreview : public QWidget {
    Q_OBJECT
public:
    // Reads the spool file (a local path) now; the window is titled with `title`.
    SpoolPreview(const QString& localPath, const QString& title, QWidget* parent = nullptr);

    QString text() const;

public slots:
    void BotaoImprimirClick();

private:
    QPlainTextEdit* texto_;
};

// Opens the preview window of a spool file; it deletes itself when closed.
SpoolPreview* showSpoolPreview(const QString& localPath, const QString& title);

}  // namespace plexon::print
