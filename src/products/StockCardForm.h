#pragma once
// What the two stock card windows share: eleven line slots with the opening ("Anterior") and
// closing ("Atual") boxes, the branch's product list with its three search boxes, the month box
// and the buttons "Iniciar", "Proximo" and "Fechar". "Iniciar" checks the month, has the month's
// average cost recomputed and reads the card (FichaEstoque) with the filter of the window's own
// header; between pages the card waits for "Proximo" with "Iniciar" and "Fechar" disabled, while
// the product list and the boxes stay usable. Each window adds its header, its columns and what
// it shows beside the list.
#include "products/FichaEstoque.h"
#include "products/ProductSearchBoxes.h"

#include <QWidget>
#include <array>
#include <functional>
#include <memory>
#include <vector>

class QLineEdit;
class QPushButton;
class QTableView;
class QVBoxLayout;

namespace plexon::db {
class Table;
}

namespace plexon::products {

inline constexpr int kLinhasFicha = 11;
inline const QString kAcessoConsultaFichaEstoque = QStringLiteral("AcessoConsultaFichaEstoque");

class StockCardForm : public QWidget {
    Q_OBJECT
public:
    // What a column's boxes show: free text, digits (to the left), or a number (to the right).
    enum class Conteudo { Texto, Digitos, Numero };
    // One column of the line slots: its caption, the prefix of its boxes' names, its width,
    // what it shows, and its text for a line in a slot (1 to 11).
    struct Coluna {
        QString titulo;
        QString prefixo;
        int largura = 0;
        Conteudo conteudo = Conteudo::Texto;
        std::function<QString(const LinhaFicha&, int slot)> texto;
    };
    // The window's own texts and columns; the opening and closing boxes stand under the columns
    // `colunaCusto` (stock value) and `colunaSaldo` (balance).
    struct Layout {
        QString nomeJanela;
        QString proximo;                     // the caption of the next-page button
        std::array<QString, 3> titulosLista; // code, reference and name of the product list
        std::vector<Coluna> colunas;
        int colunaCusto = 0;
        int colunaSaldo = 0;
    };

    // Handlers, callable directly.
    void btnIniciarClick();
    void btnProximoClick();
    void btnFecharClick();
    virtual void LimpaCamposFicha();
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
    // The product the list stands on; 0 when none.
    int codigoAtual() const;

    QLineEdit* meMesAno;
    QLineEdit *sa01, *Edit1, *Edit14, *Edit15;
    QTableView* DBGrid1;
    QLineEdit *edCodReduz, *edReferencia, *edProduto;
    QPushButton *btnIniciar, *btnProximo, *btnFechar;

    // The card's tables: the branch's products (the list), the items and the balances.
    db::Table *TEstproma, *TNotai, *TSLDPR;

protected:
    StockCardForm(Layout layout, QWidget* parent);

    // The window's header goes above the lines, its extras beside the list above the buttons.
    void poeCabecalho(QWidget* cabecalho);
    QVBoxLayout* colunaDireita() const { return direita_; }

    // The first month open to the card at this installation; a null date: every month.
    virtual QDate primeiroMesLiberado(int instalacao) const = 0;
    // The rows and items the card takes, from the header; none after a conversion message.
    virtual std::optional<FiltroFicha> filtroFicha() = 0;
    // After the recompute, before the lines: the product's figures of the window.
    virtual void mostraProduto() {}
    // After the last line: what the window adds to the closing values.
    virtual void concluiExtras() {}
    // Clears the global that holds the window, when it holds this one.
    virtual void liberaGlobal() = 0;

    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    static QLineEdit* caixa(QWidget* pai, const QString& nome, int largura, bool numero, bool somenteLeitura = true);

private:
    QWidget* criaLinhas();
    QWidget* criaRodape();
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

    Layout layout_;
    QVBoxLayout* principal_ = nullptr;
    QVBoxLayout* direita_ = nullptr;
    std::vector<std::array<QLineEdit*, kLinhasFicha>> slots_;  // by column, slot 1 first
    std::unique_ptr<FichaEstoque> ficha_;
    size_t proxima_ = 0;  // the next line to show
    int slot_ = 0;        // the slot last filled
    bool aguardando_ = false;
    std::unique_ptr<ProductSearchBoxes> buscas_;
};

// The texts of the columns both cards show, for a line in a slot.
namespace colunaficha {
QString dia(const LinhaFicha& linha, int slot);            // "%2.2d"
QString nota(const LinhaFicha& linha, int slot);           // the number
QString historico(const LinhaFicha& linha, int slot);      // empty without the invoice header
QString quantidade(const LinhaFicha& linha, int slot);     // "%12.4f"
QString custoMedio(const LinhaFicha& linha, int slot);     // "%12.4f"
QString saldo(const LinhaFicha& linha, int slot);          // "%12.4f", the last slot "%12.3f"
}  // namespace colunaficha

// Whether the user may consult stock cards (the message is shown when not).
bool PermiteFichaEstoque();
// Puts the card on the product `codReduz` and the current month and shows it modeless.
void MostraFichaEstoque(StockCardForm& cartao, int codReduz);

// The register's opening of a card: the permission, then the card that `global` holds (made when
// there is none).
template <class Cartao>
void AbreCartaoEstoque(Cartao*& global, int codReduz)
{
    if (!PermiteFichaEstoque()) return;
    if (!global) global = new Cartao;
    MostraFichaEstoque(*global, codReduz);
}

}  // namespace plexon::products
