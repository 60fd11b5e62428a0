#pragma once
// Chooses whether a new document is a quote or a service order.
#include <QDialog>

class QRadioButton;

namespace plexon::quotes {

class TfoEscolheDocumento : public QDialog {
    Q_OBJECT
public:
    explicit TfoEscolheDocumento(QWidget* parent = nullptr);

    void BitBtn1Click();  // "OK": TipoDocumentoEscolhido and close with OK

    QRadioButton* rbOrcamento;
    QRadioButton* rbOrdemServico;
};

// The type chosen at the last OK ("Orc" or "Osv").
inline QString TipoDocumentoEscolhido;

// Shows the chooser modally; the type chosen, or empty when cancelled.
QString EscolheTipoDocumento(QWidget* parent = nullptr);

}  // namespace plexon::quotes
