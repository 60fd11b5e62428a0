#pragma once
// The page "Região Fiscal" of the product register: the product's ICMS treatment per fiscal
// region (rate, base, coupon rate, MVA, base modes, CST, stamp), each row saved by its own "OK"
// behind function password 58 and logged after it is written. The page's buttons are unlocked
// by function password 165 once per showing of the register.
#include "foundation/FieldBindings.h"

#include <QObject>
#include <QString>
#include <QVariantList>

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableView;
class QWidget;

namespace plexon::products {

class TFoCadProduto;

class FiscalRegionPage : public QObject {
    Q_OBJECT
public:
    // Fills the form's page TsRegiaoFiscal.
    explicit FiscalRegionPage(TFoCadProduto& form);

    // Handlers, callable directly.
    void TsRegiaoFiscalShow();
    void RegiaoBotaoIncluirClick();
    void RegiaoBotaoAlterarClick();
    void RegiaoBotaoExcluirClick();
    void RegiaoBotaoOKClick();
    void RegiaoBotaoCancelarClick();
    void BtnLimpaCarimboClick();  // " X " beside the stamp
    void BtnLimpaCstClick();      // " X " beside the CST

    void habilitaBotoes(bool habilitados);
    // The boxes of the row being edited.
    foundation::FieldBindings& campos() { return campos_; }

    QString ModoRegiao;  // "I" or "A" while a region is edited
    QTableView* DBGridRegiao;
    QPushButton *RegiaoBotaoIncluir, *RegiaoBotaoAlterar, *RegiaoBotaoExcluir, *RegiaoBotaoOK, *RegiaoBotaoCancelar,
        *BtnLimpaCarimbo, *BtnLimpaCst;
    QPlainTextEdit *MemoCarimbo1, *MemoCarimbo2, *MemoCarimbo3;
    QWidget* PnlEdicaoRegiao;
    QLineEdit* DbeAliquota;
    QComboBox *DbcCarimbo, *DbcCstICMS;

private:
    void criaPagina();
    void carregaCarimbos();
    void mostraCarimbo();  // the three lines of the current region's stamp
    void carimboMudou();   // the region changed: the stamp shown now or when the page shows
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mostraEdicao(bool editando);
    // The row as the action log describes it, after the code.
    QString descricaoLog() const;

    TFoCadProduto& form_;
    foundation::FieldBindings campos_;
    QVariantList incluida_;  // the key of the region "Incluir" posted, until OK or Cancelar
    bool habilitados_ = true;
    bool carimboPendente_ = false;
};

}  // namespace plexon::products
