#pragma once
// The items of one quote or service order as the editors write them: the next item number, the
// size grid of a part, and saving or deleting an item together with the stock its part holds.
// A part of a service order holds its quantity in `Estproma.Qtd_Emp1`; every save, delete and
// quantity change moves that reservation by the database's relative update inside the same
// write transaction as the item, so the count always equals what the stored items hold, even
// when the item's post fails or another workstation works on the same product.
#include "core/Currency.h"
#include "quotes/DocumentKey.h"

#include <QList>
#include <optional>

namespace plexon::db {
class Database;
class Dataset;
class Table;
}  // namespace plexon::db

namespace plexon::quotes {

// One size of a part and its quantity.
struct LinhaGrade {
    QString tamanho;
    core::Currency quantidade;
};
using GradeItem = QList<LinhaGrade>;

// What a stored item held when its alteration began: its key and, for a part, its product and
// quantity.
struct ItemGuardado {
    QString tipoItem;
    int item = 0;
    int codReduz = 0;
    core::Currency quantidade;
    core::Currency precoUniLiq;
};

// How a save checks the free quantity of a part's product.
enum class VerificacaoSaldo {
    Nenhuma,  // reserves whatever the stock
    Recusa,   // a quantity above the free quantity is refused
    Aviso,    // it is saved and reserved, and the shortfall reported
};

// An item added whole (equipment components, the trip service): net price = gross price.
struct NovoItem {
    QString tipoItem;
    int codReduz = 0;
    core::Currency quantidade;
    core::Currency preco;
    QString unidPad;
    QString descrProd;
};

struct ResultadoGravacao {
    bool gravado = false;
    // The free quantity that was short (refused, or reported with Aviso).
    std::optional<core::Currency> saldoCurto;
};

class DocumentItems {
public:
    DocumentItems(db::Database& banco, DocumentKey documento);

    const DocumentKey& documento() const { return documento_; }
    // Parts of service orders reserve stock; quotes and other types never do.
    bool itemReserva(const QString& tipoItem) const;

    // MAX(Item) + 1 over parts and services; 1 for an empty document.
    int proximoNumero() const;

    // The stored size grid of an item, by size.
    GradeItem grade(const QString& tipoItem, int item) const;
    // The grid adds up when its quantities, fractions included, sum to the item's quantity.
    static bool gradeFecha(const GradeItem& grade, core::Currency quantidade);

    // Saves the item record of `itens` (in insert or edit state, its key set) in one write
    // transaction: the stock `anterior` held is released, the new quantity checked and
    // reserved, the size grid (when given) replaces the stored one, and the item is posted.
    // When the check refuses, or anything fails (the exception is passed on), nothing is
    // written and the record stays in its state.
    ResultadoGravacao grava(db::Table& itens, const std::optional<ItemGuardado>& anterior, VerificacaoSaldo verificacao,
                            const std::optional<GradeItem>& grade = {});

    // `grava`, with the document totals written into the stored header in the same unit: for an
    // editor whose header stays in edit across its items, so that the stored totals follow the
    // stored items whether the header is saved or cancelled later. An error that ends the unit
    // says that nothing was saved.
    ResultadoGravacao gravaETotaliza(db::Table& itens, const std::optional<ItemGuardado>& anterior,
                                     VerificacaoSaldo verificacao, const std::optional<GradeItem>& grade = {});

    // Adds the items, each with the next number and its total (quantity x price), reserving as
    // a save does, with the document totals stored, in one write transaction: all of them or,
    // when the check refuses one, none (`produtoCurto` names it).
    ResultadoGravacao incluiItens(const QList<NovoItem>& novos, VerificacaoSaldo verificacao,
                                  int* produtoCurto = nullptr);

    // Deletes the current item of `itens` with its reservation, size grid and, for a service
    // of a service order, its labour entries, in one write transaction.
    void exclui(db::Table& itens);
    // `exclui`, with the document totals stored in the same unit; an error says nothing was saved.
    void excluiETotaliza(db::Table& itens);

    // Sets the quantity of a stored item and its total (quantity x net price), moving its
    // reservation by the difference; `verificacao` applies to a raise. Nothing is written
    // when refused or when the item is gone (false in `gravado`).
    ResultadoGravacao alteraQuantidade(const QString& tipoItem, int item, core::Currency quantidade,
                                       VerificacaoSaldo verificacao);

    // Deletes a stored item as `exclui` does; false when it is gone.
    bool excluiGuardado(const QString& tipoItem, int item);

    // Writes the document totals into the stored header (for changes made outside the
    // editor's open header).
    void gravaTotais();

private:
    std::optional<ItemGuardado> leItem(const QString& tipoItem, int item) const;
    // Reserves for a part of the document; `saldoCurto` empty when it fitted.
    ResultadoGravacao reservaPeca(int codReduz, core::Currency quantidade, VerificacaoSaldo verificacao);
    void liberaPeca(int codReduz, core::Currency quantidade);
    void removeDependentes(const QString& tipoItem, int item);

    db::Database& banco_;
    DocumentKey documento_;
};

// The header `cabecalho` (in edit) takes the totals just stored for its document by the
// item operations above, as stored: a cancel of the header keeps them.
void assumeTotaisGravados(db::Dataset& cabecalho);

// The check a save makes at this branch and installation: none unless the document is a
// service order whose branch blocks negative stock (`BloqSldNeg` = "S").
VerificacaoSaldo verificacaoSaldo(db::Database& banco, const DocumentKey& documento, VerificacaoSaldo daInstalacao);

// "Saldo insuficiente: " followed by the free quantity, 12 wide with two decimals.
QString mensagemSaldoInsuficiente(core::Currency livre);

// The service item that carries a document's trip totals (installation 302), added when it has
// no services yet and the trips cost something. Runs inside the caller's transaction; true when
// the item was added.
bool incluiServicoDeslocamento(db::Database& banco, const DocumentKey& documento, core::Currency valorMO,
                               core::Currency valorDeslocamentos);

}  // namespace plexon::quotes
