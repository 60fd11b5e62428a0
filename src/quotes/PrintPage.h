#pragma once
// Printing from the quote editor: the list's "Imprimir" (btnImpOrcaClick) positions the
// print datasets on the selected document and chooses its printout (PrintChoice.h): the
// electronics sheet, a firm's printout form through the hand-over, or the editor's own
// "Impressão" page, built here: a grid of the document's items where the user ticks what to
// print, the "Impressão Tipo Texto" box, "Imprimir" (Button19Click) and "Cancelar".
#include "quotes/DocumentKey.h"
#include "quotes/PrintChoice.h"

#include <QObject>

class QCheckBox;
class QPushButton;
class QTableView;
class QWidget;

namespace plexon::foundation {
class RegisterForm;
}
namespace plexon::db {
class Table;
}

namespace plexon::quotes {

class DocumentPrintData;

class PrintPage : public QObject {
    Q_OBJECT
public:
    // Builds the page's controls in `pagina` of the editor; the datasets are the editor's.
    PrintPage(foundation::RegisterForm& editor, QWidget* pagina, db::Table& header, db::Table& complement,
              db::Table& items);

    void btnImpOrcaClick(const DocumentKey& chave);
    void Button19Click();
    void TabSheet9Enter();

    DocumentPrintData& dados() { return *dados_; }

    QTableView* DBGrid3;
    QCheckBox* CheckBox1;
    QPushButton* Button19;
    QPushButton* Button21;

signals:
    void cancelado();  // "Cancelar": back to the list

private:
    void entregaAoFormulario(const EscolhaImpressao& escolha, const DocumentKey& chave);
    void ordemDeProducao(const QString& formulario);
    void mostraPagina(const DocumentKey& chave, const QString& ordem);
    void internaOuMeiaPagina(bool comAlmoxarifado);

    foundation::RegisterForm& editor_;
    QWidget* pagina_;
    DocumentPrintData* dados_;
    QString tipo_;
};

// Said when a quote has no printout of its own at this installation.
inline const QString kSemImpressaoOrcamento =
    QStringLiteral("Não há impressão de orçamento para esta instalação. Marque \"Impressão Tipo Texto\".");
inline const QString kPerguntaMeiaPagina = QStringLiteral("Impressão em Meia Página");

}  // namespace plexon::quotes
