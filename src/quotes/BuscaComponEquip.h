#pragma once
// "Itens do Equipamento": offers the components of the document's equipment that are not part
// items of it yet, each with a quantity and "Incluir", and adds the chosen ones as part items
// of the document, reserving their stock as the item editor's save does.
#include "quotes/DocumentItems.h"
#include "quotes/InstallationProfile.h"

#include <QDialog>

class QTableWidget;

namespace plexon::quotes {

class TfoBuscaComponEquip : public QDialog {
    Q_OBJECT
public:
    TfoBuscaComponEquip(db::Database& banco, DocumentKey documento, int codEquipto, const QString& origem,
                        const InstallationProfile& perfil, VerificacaoSaldo verificacao, QWidget* parent = nullptr);

    void FormShow();      // reads the candidates
    void BitBtn1Click();  // "OK": adds the chosen rows and closes
    bool adicionou() const { return adicionou_; }

    QTableWidget* DBGrid1;

private:
    db::Database& banco_;
    DocumentKey documento_;
    int codEquipto_;
    QString origem_;
    const InstallationProfile& perfil_;
    VerificacaoSaldo verificacao_;
    bool adicionou_ = false;
};

// Shows the dialog modally; true when items were added.
bool mostraBuscaComponEquip(db::Database& banco, const DocumentKey& documento, int codEquipto, const QString& origem,
                            const InstallationProfile& perfil, VerificacaoSaldo verificacao);

}  // namespace plexon::quotes
