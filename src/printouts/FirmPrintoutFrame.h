#pragma once
// What every firm printout form shares: the dialog with "Imprimir" (prints the chosen document,
// then closes the form) and "Fechar", the focus on "Imprimir" when shown, the item query that
// the editor fills (its changes stay in memory), and the editor's datasets read by name while
// the form is shown. A form is made for one print (registered as created each time), so
// nothing chosen or typed carries over to the next.
#include "foundation/PrintoutForms.h"
#include "platform/print/BandedReport.h"

#include <QDialog>

class QPushButton;
class QVBoxLayout;

namespace plexon::db {
class Query;
}

namespace plexon::printouts {

// The layouts were drawn in screen units of 96 to the inch; the reports place in millimetres.
inline constexpr qreal kLayoutUnitsPerInch = 96;
constexpr qreal unitsToMm(qreal units)
{
    return units * print::kMmPerInch / kLayoutUnitsPerInch;
}

class FirmPrintoutFrame : public QDialog, public foundation::PrintoutForm {
    Q_OBJECT
public:
    FirmPrintoutFrame(const QString& formClass, const QString& caption, QWidget* parent = nullptr);

    db::Query* itemQuery() override { return qrImpr; }
    // Shows the form modally over the editor's datasets, the focus on "Imprimir".
    void present(foundation::EditorDatasets& editor) override;

    // The editor's dataset of that name; a closed, empty dataset when the editor has none, so
    // that the report prints empty fields.
    db::Dataset& editorDataset(const QString& name);

    void btImprimirClick();

    db::Query* qrImpr;
    QPushButton* btImprimir;
    QPushButton* btFechar;

protected:
    // Prints the chosen document (runs while the form is shown).
    virtual void imprime() = 0;
    void showEvent(QShowEvent* event) override;
    // The layout above the buttons, for the form's own controls.
    QVBoxLayout* controles() const { return controles_; }

private:
    foundation::EditorDatasets* editor_ = nullptr;
    db::Query* vazio_;
    QVBoxLayout* controles_;
};

}  // namespace plexon::printouts
