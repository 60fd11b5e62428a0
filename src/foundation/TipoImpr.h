#pragma once
// The print set-up dialog "Tipo de Impressão": where a character report goes (a printer or
// port of the list, the preview, the browser or a spreadsheet), raw text or drawn on a
// printer, the pitch, the orientation and the lines per page. It only fills the engine's
// print state (ImpressaoTexto.h). Created once and reused: the chosen entry and the buttons
// carry over from one report to the next. "Cancelar", Esc and the window's close leave it
// without touching the print state; the report is then not printed.
#include <QDialog>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace plexon::foundation {

class TfoTipoImpr : public QDialog {
    Q_OBJECT
public:
    explicit TfoTipoImpr(QWidget* parent = nullptr);

    // What the dialog does each time it is shown: folders and labels, the printer list, the
    // buttons preset from the print state. EscolheTipoImpressao calls it before showing.
    void FormShow();

public slots:
    void rbGraficoClick();
    void rbTextoClick();
    void rbRetratoClick();
    void rbPaisagemClick();
    void rbCompactaClick();
    void rbNormalClick();
    void ComboBox1Change();
    void ComboBox1Enter();
    void LblMostraTsClick();
    void Button1Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Steps of the constructor.
    void montaGrupos();
    void montaImpressora();
    void dispoe();
    void liga();

    void sugereLinhas();
    void mostraOrientacao();
    void abreDialogoImpressora();

    QGroupBox* GroupBox1;
    QRadioButton* rbCompacta;
    QRadioButton* rbNormal;
    QGroupBox* GroupBox2;
    QRadioButton* rbGrafico;
    QRadioButton* rbTexto;
    QLineEdit* MaskEdit1;
    QComboBox* ComboBox1;
    QComboBox* ComboBox2;
    QGroupBox* GroupBox3;
    QRadioButton* rbRetrato;
    QRadioButton* rbPaisagem;
    QListWidget* ListBox1;
    QPushButton* Button1;
    QPushButton* BtnCancelar;
    QLabel* LblMostraTs;
    QLabel* lDirImpress;
    // The system print dialog was answered with a printer or a PDF file in this showing: a
    // drawn job goes there, whatever entry the (then disabled) list shows.
    bool impressoraDoDialogo_ = false;
};

// The dialog of the process, created at the first call; deleted with the application.
TfoTipoImpr& foTipoImpr();

// Fixed entries at the end of the printer list.
inline const QString kEntradaBrowser = QStringLiteral("BROWSER");
inline const QString kEntradaExcel = QStringLiteral("EXCEL");
inline const QString kEntradaVisualizar = QStringLiteral("VISUALIZAR");

// Lines per page suggested for a drawn job.
QString LinhasSugeridas(bool compactada, bool paisagem);

// The message shown when "OK" finds no usable line count.
inline const QString kMensagemLinhasInvalidas = QStringLiteral("Informe o número de linhas por página (de 1 a 999).");

}  // namespace plexon::foundation
