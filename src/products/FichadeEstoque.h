#pragma once
// The stock card ("Ficha de Estoque") of one product of the branch and one month: the month's
// invoice items eleven lines a page with the running physical balance, the opening and closing
// balance and stock value, a price block at some installations and the quantities still open in
// vouchers, sales orders and purchase orders. "Iniciar" has the month's average cost recomputed
// first. Between pages the card waits for "Proximo" with "Iniciar" and "Fechar" disabled, while
// the product list and the boxes stay usable. It is created once, shown modeless, and released
// when it closes.
#include "products/FichaEstoque.h"

#include <QList>
#include <QWidget>
#include <array>
#include <memory>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

namespace plexon::db {
class Table;
}

namespace plexon::products {

class TFoFichadeEstoque;
// The card while it exists.
inline TFoFichadeEstoque* FoFichadeEstoque = nullptr;

inline constexpr int kLinhasFicha = 11;
inline const QString kAcessoConsultaFichaEstoque = QStringLiteral("AcessoConsultaFichaEstoque");

class TFoFichadeEstoque : public QWidget {
    Q_OBJECT
public:
    explicit TFoFichadeEstoque(QWidget* parent = nullptr);
    ~TFoFichadeEstoque() override;

    // Handlers, callable directly.
    void btnIniciarClick();
    void btnProximoClick();
    void btnFecharClick();
    void LimpaCamposFicha();
    void edCodReduzEnter();
    void edCodReduzChange();
    void edProdutoEnter();
    void edProdutoChange();
    void edReferenciaEnter();
    void edReferenciaChange();

    // The month box's value, six digits MMYYYY, and the way to set it.
    QString MesAno() const;
    void setMesAno(const QString& mmyyyy);
    // Whether a card waits at a full page for "Proximo".
    bool Aguardando() const { return aguardando_; }

    // Header row.
    QLineEdit *meDepIni, *meDepFim, *meMesAno, *edTamanho;
    QCheckBox* CheckBox1;
    QLineEdit *sa01, *Edit1, *Edit14, *Edit15;
    // The line slots, by column, slot 1 first.
    std::array<QLineEdit*, kLinhasFicha> d, dc, c, h, op, q, pu, cm, sf;
    // Price block: captions Label20..Label24, values Label15..Label19.
    std::array<QLabel*, 5> LabelsLista, LabelsValor;
    QLineEdit *edVales, *edPedidos, *edOrdCompra;
    QTableView* DBGrid1;
    QLineEdit *edCodReduz, *edReferencia, *edProduto;
    QPushButton *btnIniciar, *btnProximo, *btnFechar;

    // The card's tables: the branch's products (the list), the items and the balances.
    db::Table *TEstproma, *TNotai, *TSLDPR;

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* criaCabecalho();
    QWidget* criaLinhas();
    QWidget* criaRodape();
    void abreTabelas();
    // Mounts the card of the product and month; false when a box does not convert or the month
    // is refused.
    bool monta();
    // Shows lines until the page is full (then waits) or the card ends.
    void continua();
    void mostraLinha(const LinhaFicha& linha, int slot);
    // Empties the line slots after slot `ultimo` (0: all).
    void limpaSlotsApos(int ultimo);
    void conclui();
    void aguarda(bool esperando);
    int codigoAtual() const;
    // The integer of a deposit box, 0 when empty; nothing after the conversion message.
    std::optional<int> deposito(QLineEdit* box);
    void trocaOrdem(QLineEdit* box, const QString& indice);

    std::unique_ptr<FichaEstoque> ficha_;
    size_t proxima_ = 0;  // the next line to show
    int slot_ = 0;        // the slot last filled
    bool aguardando_ = false;
    bool buscando_ = false;  // a search box being emptied by its on-entry action
};

// The register's entry: the permission, then the card (made when there is none) on the product
// `codReduz` and the current month, shown modeless.
void AbreFichaEstoque(int codReduz);

}  // namespace plexon::products
