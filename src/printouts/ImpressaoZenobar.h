#pragma once
// The service workshop's printout form: eight documents for the quote or service order on the
// editor's screen, chosen in " Formulário " (the receipt with the repair authorisation, the
// blank and the filled-in technical-assistance sheets, two repair sheets, the quote, the service
// order and the material requisition). "Aprovado por" is asked only for the filled-in sheet,
// which lists the parts alone (the services count through their total) and the trips.
#include "core/Currency.h"
#include "printouts/FirmPrintoutFrame.h"

#include <QList>
#include <memory>

class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;

namespace plexon::db {
class Table;
}
namespace plexon::print {
class BandedReport;
}

namespace plexon::printouts {

enum class ZenobarDocument {
    Comprovante,        // "Comprovante de Entrega"
    FichaAssist,        // "Ficha de Assistência Técnica"
    FichaAssistCompleta,  // "Ficha Ass. Técnica Completa"
    Ficha,              // "Ficha de Conserto"
    FichaCompleta,      // "Ficha de Conserto Completa"
    Orcamento,          // "Orçamento"
    OrdemServico,       // "Ordem de Serviço"
    Requisicao,         // "Requisição de Materiais"
};

inline const QString kImpressaoCaption = QStringLiteral("Impressão");

class TfoImpressaoZenobar : public FirmPrintoutFrame {
    Q_OBJECT
public:
    explicit TfoImpressaoZenobar(QWidget* parent = nullptr);
    ~TfoImpressaoZenobar() override;

    ZenobarDocument document() const;
    // Prepares the chosen document's data and returns its report.
    std::unique_ptr<print::BandedReport> prepareReport();

    void RadioGroup1Click();
    void done(int result) override;

    QGroupBox* RadioGroup1;
    QList<QRadioButton*> itens;  // RadioGroup1_0 ... RadioGroup1_7
    QLabel* Label1;              // "Aprovado por"
    QLineEdit* Edit1;
    db::Table* tbTecn;
    db::Table* tbDesloc;
    db::Query* qrAux;

protected:
    void imprime() override;
    void showEvent(QShowEvent* event) override;

private:
    core::Currency servicesTotal();
    void keepPartsOnly();

    QStringList headerLines_;
};

}  // namespace plexon::printouts
