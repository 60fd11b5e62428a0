#pragma once
// The stock card by colour and size ("Ficha de Estoque") of the installations that keep their
// stock by colour, where the deposit code of balances and items holds the colour's number: the
// card of one product and month as the plain card shows it, with a colour from the colour
// register and a size of the product chosen from lists, and without price block, open order
// quantities, second unit, order reference and unit price. It is created once, shown modeless,
// and released when it closes.
#include "products/StockCardForm.h"

class QComboBox;

namespace plexon::products {

class TfoConsFichaEstoque2;
// The card while it exists.
inline TfoConsFichaEstoque2* foConsFichaEstoque2 = nullptr;

inline const QString kTodasCores = QStringLiteral("000 - TODAS");
inline const QString kTodosTamanhos = QStringLiteral("TODOS");

class TfoConsFichaEstoque2 : public StockCardForm {
    Q_OBJECT
public:
    explicit TfoConsFichaEstoque2(QWidget* parent = nullptr);
    ~TfoConsFichaEstoque2() override;

    // Entering the size list: its entries become "TODOS" and the current product's sizes, none
    // selected.
    void cbTamEnter();
    // The current product of the list changed: the size list is "TODOS" alone, and both lists
    // select their first entry.
    void ProdutoMudou();

    QComboBox *cbCor, *cbTam;
    // The colour register and the current product's sizes.
    db::Table *TCores, *TTamanho;

protected:
    QDate primeiroMesLiberado(int instalacao) const override;
    std::optional<FiltroFicha> filtroFicha() override;
    void liberaGlobal() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* criaCabecalho();
    void preencheCores();

    int produtoListas_ = 0;  // the product the lists were last reset for
};

// The register's entry at the installations that keep colours: the permission, then the card
// (made when there is none) on the product `codReduz` and the current month, shown modeless.
void AbreFichaEstoque2(int codReduz);

}  // namespace plexon::products
