#pragma once
// The level editor's "Imprimir": the document on the list row prints only through the printout
// form made for the installation (through the hand-over of foundation/PrintoutForms.h), which
// gets the document's rows in tree order in its item query and reads the editor's header,
// complement, customer, staff, payment term and branch while it is shown. An installation
// without such a form gets nothing from this editor. Nothing is written to any table.
#include "quotes/DocumentKey.h"

#include <QObject>
#include <QVariant>
#include <optional>

namespace plexon::db {
class Table;
}

namespace plexon::quotes {

class DocumentPrintData;

// The printout form of an installation and the item query it expects.
struct FormularioNiveis {
    QString formulario;              // class name of the firm's form
    bool colunasExplicitas = false;  // the column list of installation 224, else every item column
};

// First match wins: 171 and 113, 224, 81, 206; nothing for any other installation.
std::optional<FormularioNiveis> escolheImpressaoNiveis(int instalacao);

// The item query of the document given by the parameters :Filial, :Tipo and :Codigo: its rows
// joined to the header's NUMORC and VALORTOTAL, by group, subgroup and item.
QString sqlImpressaoNiveis(bool colunasExplicitas);

class LevelPrint : public QObject {
public:
    // The datasets are the editor's; the lookups published beside them are made here.
    LevelPrint(db::Table& header, db::Table& complement, db::Table& items, QObject* parent);

    // Positions the datasets on the document (the payment term on the list row's `vctCodigo`)
    // and hands it to the installation's form.
    void btnImpOrcaClick(const DocumentKey& chave, const QVariant& vctCodigo);

    DocumentPrintData& dados() { return *dados_; }

private:
    DocumentPrintData* dados_;
    db::Table* TVencto;
};

}  // namespace plexon::quotes
