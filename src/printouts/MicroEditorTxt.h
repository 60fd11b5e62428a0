#pragma once
// The small rich-text editor of the letter texts: a text area under two tool bars (file, clipboard,
// bold/italic/underline, alignment, close; colour, font and size of the selection). The buttons
// follow the selection (AtualizaBotoesEditor); the window keeps its placement in its ini file.
// Files are RTF (platform/print/Rtf.h).
#include <QDialog>

class QAction;
class QComboBox;
class QFontComboBox;
class QSpinBox;
class QTextCharFormat;
class QTextEdit;

namespace plexon::printouts {

class TfoMicroEditorTxt : public QDialog {
    Q_OBJECT
public:
    explicit TfoMicroEditorTxt(QWidget* parent = nullptr);

    // The file's text into the editor, and the editor's text to the file; false (the error
    // shown) when the file cannot be read or written.
    bool carrega(const QString& path);
    bool grava(const QString& path);

    void AtualizaBotoesEditor();

    QTextEdit* RichEdit1;
    QAction *btNovo, *btAbrir, *btSalvar, *btColar, *btCopiar, *btRecortar;
    QAction *btNegrito, *btItalico, *btSublinhado, *btEsquerda, *btCentro, *btDireita, *btFechar;
    QComboBox* cbCor;
    QFontComboBox* cbFonte;
    QSpinBox* seTamanho;

    // The colours the colour box offers, with their names.
    static const QList<std::pair<QColor, QString>>& cores();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void abre();
    void salva();
    void aplica(const QTextCharFormat& format);
    void alinha(Qt::Alignment alignment);
    bool atualizando_ = false;
};

}  // namespace plexon::printouts
