#pragma once
// The stock card ("Ficha de Estoque") of one product of the branch and one month, by deposit
// range and typed size: the month's invoice items eleven lines a page with the running physical
// balance, the opening and closing balance and stock value, a price block at some installations
// and the quantities still open in vouchers, sales orders and purchase orders. It is created
// once, shown modeless, and released when it closes.
#include "products/StockCardForm.h"

#include <array>

class QCheckBox;
class QLabel;

namespace plexon::products {

class TFoFichadeEstoque;
// The card while it exists.
inline TFoFichadeEstoque* FoFichadeEstoque = nullptr;

class TFoFichadeEstoque : public StockCardForm {
    Q_OBJECT
public:
    explicit TFoFichadeEstoque(QWidget* parent = nullptr);
    ~TFoFichadeEstoque() override;

    void LimpaCamposFicha() override;

    // Header row.
    QLineEdit *meDepIni, *meDepFim, *edTamanho;
    QCheckBox* CheckBox1;
    // Price block: captions Label20..Label24, values Label15..Label19.
    std::array<QLabel*, 5> LabelsLista, LabelsValor;
    QLineEdit *edVales, *edPedidos, *edOrdCompra;

protected:
    QDate primeiroMesLiberado(int instalacao) const override;
    std::optional<FiltroFicha> filtroFicha() override;
    void mostraProduto() override;
    void concluiExtras() override;
    void liberaGlobal() override;

private:
    QWidget* criaCabecalho();
    QLayout* criaPrecosEAbertos();
    // The integer of a deposit box, 0 when empty; nothing after the conversion message.
    std::optional<int> deposito(QLineEdit* box);
};

// The register's entry: the permission, then the card (made when there is none) on the product
// `codReduz` and the current month, shown modeless.
void AbreFichaEstoque(int codReduz);

}  // namespace plexon::products
