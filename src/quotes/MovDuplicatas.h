#pragma once
// "Desdobramento das Duplicatas": splits the total of an order just generated into receivables,
// one at a time, each lowering the balance left, until nothing is left; then, when the branch
// keeps its books here, writes the accounting batch of the receivables. The receivable being
// edited belongs to the caller's `Duplicat` table, which the caller has put in insert mode.
// "Cancelar" gives it up and closes; Esc does so too, asking first when something was typed in
// it (RowEditDialog).
#include "core/Currency.h"
#include "foundation/FieldBindings.h"
#include "foundation/RowEditDialog.h"

#include <QDate>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace plexon::db {
class Database;
class Table;
}  // namespace plexon::db

namespace plexon::quotes {

// Amount of the order still to be split; set by the caller before the dialog is shown.
inline core::Currency SaldoDuplicatas;

// The order the receivables belong to.
struct PedidoDuplicatas {
    int NumeroPedidoGerado = 0;
    int codCliforDocumento = 0;  // customer of the editor's current document
    int codCliforPedido = 0;     // customer of the order header
    QDate dtEmissao;             // emission date of the order header
};

// Inserts the installment `parcela` of the order's receivables, numbered as NumeroDuplicata
// numbers it and valued `valor`.
void IncluiDuplicata(db::Table& duplicatas, int numeroPedido, core::Currency valor, int parcela = 1);

class TFoMovDuplicatas : public foundation::RowEditDialog {
    Q_OBJECT
public:
    TFoMovDuplicatas(db::Table& duplicatas, const PedidoDuplicatas& pedido, QWidget* parent = nullptr);

    void FormShow();
    bool DBEdit41Exit();  // false: the value is below zero or above the balance
    void Edit2Change();
    bool Edit2Exit();
    void Edit3Change();
    bool Edit3Exit();
    void BotaoGravarClick();
    void BotaoCancelarClick();

    int ContadorGravacoes = 0;
    core::Currency TotalAVista;
    core::Currency TotalAPrazo;
    int ContaAVista = 0;
    int ContaAPrazo = 0;

    QLineEdit* Edit1;     // balance
    QLineEdit* DBEdit40;  // number
    QLineEdit* DBEdit41;  // value
    QLineEdit* DBEdit42;  // due date
    QLineEdit* DBEdit43;
    QLineEdit* DBEdit44;
    QComboBox* DBLookupComboBox1;  // cost centre
    QComboBox* DBLookupComboBox2;  // cash-flow account
    QComboBox* DBLookupComboBox3;  // history
    QComboBox* DBLookupComboBox4;  // bank
    QComboBox* DBLookupComboBox5;  // document type
    QLineEdit* Edit2;              // cash account
    QLineEdit* Edit3;              // credit account
    QLabel* Label2;                // name of the cash account
    QLabel* Label3;                // name of the credit account
    QPushButton* BotaoGravar;
    QPushButton* BotaoCancelar;

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool emEdicao() const;  // a receivable is being typed
    void mostraSaldo(int largura);
    // A value below zero or above the balance: the message, the focus on the value; true then.
    bool recusaValor(core::Currency valor);
    void contaMudou(QLineEdit* caixa, QLabel* rotulo);
    bool saiDaConta(QLineEdit* caixa, QLabel* rotulo);
    bool contasValidas();

    db::Table& duplicatas_;
    PedidoDuplicatas pedido_;
    foundation::FieldBindings campos_;
    bool contabil_ = false;
    int gravadas_ = 0;  // receivables saved in this showing
};

// Makes the tables the dialog reads as it opens (and `Duplicat`) when they are missing, so that
// its opening writes nothing: a caller that must tell a failure its own way prepares first.
void PreparaDuplicatas(db::Database& banco);

// Creates the dialog, shows it modally and frees it.
void MostraDuplicatas(db::Table& duplicatas, const PedidoDuplicatas& pedido, QWidget* parent = nullptr);

}  // namespace plexon::quotes
