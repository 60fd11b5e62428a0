#pragma once
// The branch data module: the branch record of the chosen company and the per-branch settings
// of the suite's modules, all on the alias "Brixel", so they reach the folder of the company
// chosen last once reopened. Created at start-up into `DMFilial`, alive until the end.
//
// Posts need no flush after them here: every post of the engine is on disk and visible to the
// other workstations when it returns.
#include "platform/db/Table.h"

#include <QObject>

namespace plexon::data {

class TDMFilial : public QObject {
    Q_OBJECT
public:
    explicit TDMFilial(QObject* parent = nullptr);

    // Branch record (master); printouts read their header fields from it.
    db::Table* TFilial;
    // Details of the branch on `Filial`: the settings row of the branch on which TFilial stands.
    db::Table* TEscriCfg;
    db::Table* TEstoqCfg;
    db::Table* TCreCfg;
    db::Table* TFaturCfg;
    db::Table* TPedidCfp;
    db::Table* TFil;  // the same branch record, for the processing-date check
    db::Table* TDadosFilialCompl;
    // Not linked to the branch.
    db::Table* TAcesso;
    db::Table* TLimitCod;
    db::Table* TContCfg;
    db::Table* TCodListaServIss;
    db::Table* TFaturCfgNumeracoes;

    // Closes every dataset (the company changes: they must reopen on the new folder).
    void FechaTabelas();

private:
    db::Table* tabela(const char* nome, const QString& tabela, db::Table* mestre = nullptr);
};

// The instance created at start-up.
inline TDMFilial* DMFilial = nullptr;

}  // namespace plexon::data
