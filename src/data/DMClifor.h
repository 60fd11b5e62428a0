#pragma once
// The customer data module: the customer/supplier master `TClifor` with its details (personal
// data, children, change log), the lookups and queries the customer register binds to by
// name, and the rules attached to them: the children's flags before post, the municipality's
// postal code, and the registry change log for record 0175 of SPED. Created at start-up into
// `DMClifor`, alive until the end; every dataset is closed until a screen opens them.
#include "platform/db/Query.h"
#include "platform/db/Table.h"

#include <QObject>
#include <optional>

namespace plexon::data {

// Municipality postal code as shown: `CoCep`, "-" and `InFaixa` left-padded with "0" to
// three characters (no suffix when `InFaixa` is empty or longer than three).
QString CalcCep(const QString& coCep, const QString& inFaixa);

// Text of the change-log failure, followed by two line breaks and the error's own text.
inline const QString kFalhaLogAlteraClifor =
    QStringLiteral("Falha na gravação do log de alteração de clientes/fornecedores p/ registro 0175 do sped!");

class TDMClifor : public QObject {
    Q_OBJECT
public:
    explicit TDMClifor(QObject* parent = nullptr);

    // Master, on the index "Nome do Cliente/Fornecedo"; calculated field `NomeConc` (the
    // rating's `DESC_CONC` while `TConceito` is open).
    db::Table* TClifor;
    // Details of the current customer.
    db::Table* TCliFor2;            // personal data (Filial;Cod_Clifor)
    db::Query* QFilhos;             // the customer's children, parameters from TClifor
    db::Table* TFilhos;             // the child chosen in QFilhos (Filial;Cod_Clifor;Numero)
    db::Table* tSped_AlteraClifor;  // change-log rows (Filial;Cod_Clifor)
    // Lookups.
    db::Table* TConceito;
    db::Table* TLimitCod;
    db::Table* TVendedor;
    db::Table* TRegiao;
    db::Table* TBanco;
    db::Table* TTranspor;
    db::Table* TVencto;
    db::Table* TCadCon;  // accounting plan (`Contas`)
    db::Table* TPraca;   // index "Nome"
    db::Table* TPaises;  // index "ID_NOME"
    db::Table* tbMunic;  // calculated field `CalcCep`; no screen opens it
    db::Table* Tclprvend;
    db::Query* QClprvend;  // product groups and sellers of the customer (CodFil, CodCli from TClifor)
    db::Query* QNivel2;    // product groups of the branch (CodFil)
    db::Query* QVende;     // sellers of the branch with a code below 100 (CodFil)
    // Names of the eight levels of the accounting plan (Filial): Query2..Query6 are levels 1
    // to 5, Query8..Query10 levels 6 to 8.
    db::Query *Query2, *Query3, *Query4, *Query5, *Query6, *Query8, *Query9, *Query10;
    db::Query* Query1;  // free SQL of the customer register
    db::Query* Query7;  // marks customers without an active flag as active; nothing runs it

    // Set by the caller that wants the next post of TClifor logged; cleared after every post.
    bool RegistraAlteracaoClifor = false;

    // The customer register's datasets: opens the master, its details and the lookups with
    // `filial` as the branch of the queries and of the branch's tables (customers, personal
    // data, sellers, banks, accounts show that branch's rows only).
    void AbreTabelas(int filial);
    // Closes them all and points the customer tables back at the company's folder (a register
    // kept in the head office points them elsewhere while it is open).
    void FechaTabelas();
    // Reopens the master on the branch's customers: all of them, or only the active (true) or
    // inactive (false) ones. Filter values are bound.
    void FiltraClifor(int filial, std::optional<bool> ativo = std::nullopt);

    // Handlers of the datasets (also run by their hooks).
    void TFilhosBeforePost(db::Dataset& filhos);
    void tbMunicCalcFields(db::Dataset& munic);
    void TCliforAfterPost(db::Dataset& clifor);

private:
    db::Table* tabela(const char* nome, const QString& tabela, const QString& indice = {});
    db::Query* consulta(const char* nome, const QStringList& sql);
    void escreveLog(const db::Row& antes);
    void reabreDetalhes();
    void defineFiltroClifor(int filial, std::optional<bool> ativo);
    QString falhaLog_;
};

// The instance created at start-up.
inline TDMClifor* DMClifor = nullptr;

}  // namespace plexon::data
