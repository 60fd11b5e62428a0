#pragma once
// The page "Observações" of the product register: the product's numbered observation lines,
// one by one or several at once from a typed text, each line saved as it is written (not by the
// product's "Gravar") and numbered inside the write, so that two workstations adding lines to
// one product both succeed.
#include "foundation/FieldBindings.h"

#include <QObject>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableView;
class QWidget;

namespace plexon::products {

class TFoCadProduto;

// Heights of the page's lower panel: its buttons, and its buttons with the line's box.
inline constexpr int kPainelObsFechado = 45;
inline constexpr int kPainelObsAberto = 74;

class ObservationsPage : public QObject {
    Q_OBJECT
public:
    // Fills the form's page TsObservacoes.
    explicit ObservationsPage(TFoCadProduto& form);

    // Handlers, callable directly.
    void TsObservacoesShow();
    void ObsBotaoIncluirClick();
    void ObsBotaoAlterarClick();
    void ObsBotaoExcluirClick();
    void ObsBotaoGravarClick();
    void ObsBotaoCancelarClick();
    void ObsBotaoDigitarTextoClick();
    void BtnGravarTextoClick();
    void BtnLimparTextoClick();
    void BtnVoltarClick();

    void habilitaBotoes(bool habilitados);
    // The boxes of the row being edited.
    foundation::FieldBindings& campos() { return campos_; }

    QTableView* DBGridObs;
    QWidget* PnlBotoesObs;
    QPushButton *ObsBotaoIncluir, *ObsBotaoAlterar, *ObsBotaoExcluir, *ObsBotaoGravar, *ObsBotaoCancelar,
        *ObsBotaoDigitarTexto;
    QLineEdit* DbeObservacao;
    QWidget* PnlTexto;
    QPlainTextEdit* MemoTexto;
    QPushButton *BtnGravarTexto, *BtnLimparTexto, *BtnVoltar;

private:
    void criaPagina();
    // The list state (`editando` false) or the line state of the page.
    void mostraEdicao(bool editando);
    bool temLinhas() const;

    TFoCadProduto& form_;
    foundation::FieldBindings campos_;
    bool editando_ = false;
    bool habilitados_ = true;
};

}  // namespace plexon::products
