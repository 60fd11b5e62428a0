#pragma once
// The two quote letters of installation 191: TfoEmiteOrcamentoDalvo (opening text, advantages,
// group headings) and TfoEmiteOrcamentoDalvoTec (the sister firm's: material title, a picture
// of its own, advantages). Their letter texts live in RTF files of the program folder
// ("RtfPrezados.rtf", "RtfVantagens.rtf"), shared by everyone who prints there: loaded when
// the form is made (a missing file keeps the layout's default text), saved whenever the form
// closes, and edited through the "N" buttons in TfoMicroEditorTxt. "Imprimir" shows the
// letter's preview, then asks "Desejas Imprimir?" and on Yes prints on the default printer.
#include "printouts/FirmPrintoutFrame.h"

#include <QImage>
#include <memory>

class QCheckBox;
class QLineEdit;
class QTextEdit;
class QToolButton;

namespace plexon::db {
class Table;
}

namespace plexon::printouts {

struct LetterSources;

inline const QString kRtfPrezados = QStringLiteral("RtfPrezados.rtf");
inline const QString kRtfVantagens = QStringLiteral("RtfVantagens.rtf");

class LetterPrintoutFrame : public FirmPrintoutFrame {
    Q_OBJECT
public:
    LetterPrintoutFrame(const QString& formClass, QWidget* parent = nullptr);

    std::unique_ptr<print::BandedReport> prepareReport();
    void done(int result) override;

    QTextEdit* RtfPrezados = nullptr;  // the first letter only
    QTextEdit* RtfVantagens;
    QToolButton* btEditaPrezados = nullptr;
    QToolButton* btEditaVantagens;
    db::Table* tbNivel2;

protected:
    void imprime() override;
    virtual std::unique_ptr<print::BandedReport> report(std::shared_ptr<LetterSources> sources) = 0;
    // A caption over a letter-text box with its "N" button; returns the box.
    QTextEdit* letterTextBox(const QString& caption, const QString& boxName, const QString& buttonName,
                             const QString& file, QToolButton*& button);

private:
    void editaTexto(QTextEdit* box, const QString& file);
    QString formClass_;
};

class TfoEmiteOrcamentoDalvo : public LetterPrintoutFrame {
    Q_OBJECT
public:
    explicit TfoEmiteOrcamentoDalvo(QWidget* parent = nullptr);
    QCheckBox* CheckBox1;  // "Imprimir Grupos de Produtos e Serviços"

protected:
    std::unique_ptr<print::BandedReport> report(std::shared_ptr<LetterSources> sources) override;
};

class TfoEmiteOrcamentoDalvoTec : public LetterPrintoutFrame {
    Q_OBJECT
public:
    explicit TfoEmiteOrcamentoDalvoTec(QWidget* parent = nullptr);
    QLineEdit* Edit1;  // the material's title
    QPushButton* btBuscarFoto;
    QImage foto;

    void btBuscarFotoClick();

protected:
    std::unique_ptr<print::BandedReport> report(std::shared_ptr<LetterSources> sources) override;
};

// The file of a letter text in the program folder.
QString letterTextFile(const QString& name);

}  // namespace plexon::printouts
