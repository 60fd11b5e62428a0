#pragma once
// Chooses whether a new document is a quote or a service order. Created on first use and kept
// alive, so the choice made last stays selected.
#include <QDialog>

class QRadioButton;

namespace plexon::quotes {

class TfoEscolheDocumento : public QDialog {
    Q_OBJECT
public:
    explicit TfoEscolheDocumento(QWidget* parent = nullptr);

    void FormShow();      // the captions of the installation
    void BitBtn1Click();  // "OK": TipoDocumentoEscolhido and close with OK

    QRadioButton* rbOrcamento;
    QRadioButton* rbOrdemServico;

protected:
    void showEvent(QShowEvent* event) override;
};

inline TfoEscolheDocumento* foEscolheDocumento = nullptr;

// The type chosen at the last OK ("Orc" or "Osv").
inline QString TipoDocumentoEscolhido;

// Shows the chooser modally (created on first use); the type chosen, or empty when cancelled.
QString EscolheTipoDocumento();

}  // namespace plexon::quotes
