#pragma once
// Writing a sales order (`Pdcps` with its items in `Pdcpi`), for every kind of document that
// makes one (quotes and service orders, material sheets): the number from the branch's
// `PEDIDCFG` row, the seller's `VENDEDOR` row or typed; the header with the customer's terms and
// the operation code; the items. The caller runs the writing inside its own write transaction
// with whatever must go with the order (the link back to its document), so that a failure leaves
// neither part of an order nor a number used up without one.
#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

namespace plexon::db {
class Database;
class Table;
}  // namespace plexon::db

namespace plexon::data {

// `Sistema` of the orders these documents make.
inline const QString kSistemaPedido = QStringLiteral("0");
inline const QString kNaoGerouPedido = QStringLiteral("Não Gerou Pedido.");
inline const QString kConfirmaPedido = QStringLiteral("Confirma Geração do Pedido?");
// Shown with the branch's `FatNatOper` when it makes no operation code.
inline const QString kNaturezaInvalida = QStringLiteral("Natureza de operação inválida: %1");

// The first row of a query with bound values, by upper-case field name; empty when none.
QVariantMap primeiraLinha(db::Database& banco, const QString& sql, const QVariantList& valores);

// A whole number typed in an input box; nothing for anything else.
std::optional<int> inteiroDigitado(const QString& texto);

// The operation code of an order: "5" (customer in the branch's state) or "6", followed by the
// branch's `FatNatOper`; for a labour order the first digit followed by `MOCfop`. The customers
// 30000, 30001 and 40000 then get 5403 for 5102 and 6403 for 6102. Nothing when the digits do
// not make a number.
std::optional<int> naturezaOperacao(bool mesmoEstado, const QString& fatNatOper, const QString& moCfop, bool maoDeObra,
                                    int codClifor);

// One order item: its number (`Num_Item` and `Sequencia`) and what it takes from the document.
struct ItemPedido {
    int numero = 0;
    int codReduz = 0;
    double quantidade = 0, preco = 0;
    QString descricao, descricao2, unidade;
    QVariant aplicacao;  // application code (level editor); null when the source has none
    QVariant ficha{};    // `Ficha`: the material sheet's number or mark; null for other documents
};

// How an order is numbered: a counter row put in edit mode (its lock held), or a typed number.
struct NumeracaoPedido {
    NumeracaoPedido();
    ~NumeracaoPedido();  // gives the counter row's lock up when no order took it
    std::unique_ptr<db::Table> contador;
    QString campo;
    QString sqlUltimo;  // reads the counter again inside the order's transaction
    QVariantList chave;
    int digitado = 0;
};

// Holds the `filial`'s `PEDIDCFG` row (`porFilial`) or the seller's `VENDEDOR` row, or asks for
// the number when the seller has none. False, with the reason shown, when there is none.
bool numeraPedido(db::Database& destino, int filial, int codVend1, bool porFilial, NumeracaoPedido& numeracao);

// The due days (`PRZ_VENC1` to `PRZ_VEN10`) of a payment term of `Vencto`; empty when none.
QVariantList prazosDoVencimento(db::Database& banco, int filial, const QVariant& vctCodigo);

// What the order header takes besides its number, dates and state.
struct CabecalhoPedido {
    int filial = 0;
    int codClifor = 0;
    QVariant comissao;  // `COMIS1`
    int codVend1 = 0, codVend2 = 0;
    QVariant transportadora, vctCodigo, vendedor;  // `Tr_Codigo`, `Vct_Codigo`, `Vendedor` (the contact)
    int natOper = 0;
    QVariant estHist;
    double valor = 0;
    QVariantList prazos;                         // as prazosDoVencimento gives them
    QList<std::pair<QString, QVariant>> extras;  // fields of the caller's kind of order
};

// Why an order of these figures is never written: an item priced below zero, or a value below
// zero (a document whose discounts took it there). Empty when the order may be written.
std::optional<QString> recusaValorNegativo(const CabecalhoPedido& cabecalho, const QList<ItemPedido>& itens);

// Inside the caller's write transaction on `destino`: refuses what recusaValorNegativo refuses
// (DbError of kind InvalidValue with its message, nothing written); takes the order's number (the counter
// read again and raised, passing over numbers this customer's orders have, or the typed one),
// writes the header and the items in the `deposito` (each with the header's operation code when
// `natOperNosItens`), then runs `junto` with the number, and returns it. Errors are thrown.
int gravaPedido(db::Database& destino, NumeracaoPedido& numeracao, const CabecalhoPedido& cabecalho,
                const QList<ItemPedido>& itens, int deposito, bool natOperNosItens,
                const std::function<void(int numero)>& junto);

}  // namespace plexon::data
