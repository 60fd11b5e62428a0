#pragma once
// The secondary pages of the customer register and their small editors: the children with their
// sacraments (page "Civil"), the product groups with their sellers ("Grupo produto"), the
// contact persons ("Pessoas"), and the credit-limit guard of the credit page. Each editor
// switches between browsing and editing with its own buttons; the children's and the contacts'
// numbers are the customer's highest plus 1, read in the unit that posts the row.
#include "core/Currency.h"
#include "foundation/FieldBindings.h"

#include <QObject>
#include <optional>
#include <QString>
#include <QVariantList>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableView;
class QWidget;

namespace plexon::customers {

class TFoCadastroCliFor;

// The credit limit's cap.
inline const core::Currency kLimiteCreditoMaximo = core::Currency::fromDouble(999999999.99);

// The default place and church of a sacrament date ("ConfigBrixel.ini", section
// "CadastroClientes"); empty leaves the boxes empty.
inline const QString kChaveLocalSacramento = QStringLiteral("LocalSacramento");
inline const QString kChaveIgrejaSacramento = QStringLiteral("IgrejaSacramento");

class PaginasSecundarias : public QObject {
    Q_OBJECT
public:
    explicit PaginasSecundarias(TFoCadastroCliFor& cadastro);

    // Children.
    void TabSheet8Show();
    void TabSheet8Exit();
    void TabFilhosShow();
    void btnIncFilhoClick();
    void btnAltFilhoClick();
    void btnExcFilhoClick();
    void btnGravarClick();
    void btnCancelarClick();
    void DataSacramentoEnter(QLineEdit* data);
    // Product groups.
    void btnIncluirClick();
    void btnAlterarClick();
    void btnExcluirClick();
    void btnGravarGrupoClick();
    void btnCancelarGrupoClick();
    void Edit2Change();
    // Contact persons.
    void Button3Click();
    void Button4Click();
    void Button5Click();
    void Button7Click();
    void Button8Click();
    // Credit limit box. Leaving it false: a changed limit not granted, the limit at entry back
    // in the box.
    void DbeValorCreditoEnter();
    bool DbeValorCreditoExit(bool paraCancelar);
    // Payment term of the complementary page.
    void DBLookupCPagClick();
    void DBLookupCPagDropDown();
    void DBLookupCPagEnter();
    // The list page's search box: the quick search dialog for the orders by phone, city,
    // district and street.
    void EdCliforEnter();
    // The register's save, after the boxes went into the record: a limit changed since
    // "Alterar" and not granted on leaving its box (a shortcut skips that) is capped and asked
    // for now; refused, the record keeps the limit it had.
    void LimiteCreditoNaGravacao(const QString& modo);
    // The register's state changed (browse, "I", "A", "C", "E").
    void AplicaEstado(const QString& modo);

    // The boxes of the child's and of the contact's editors.
    foundation::FieldBindings& camposFilho() { return filho_; }
    foundation::FieldBindings& camposPessoa() { return pessoa_; }

    QChar ModoFilho;  // 'I' new child, 'A' altering one
    core::Currency LimiteEntrada;

    QTabWidget* PageControlFilhos;
    QWidget *TabFilhos, *TabCadastroFilho, *TabBatismo, *TabComunhao, *TabCrisma;
    QTableView* DBGridFilhos;
    QPushButton *btnIncFilho, *btnAltFilho, *btnExcFilho, *btnGravar, *btnCancelar;
    QLineEdit *DbeBtData, *DbePcData, *DbeCrData;

    QTableView* DBGridGrupos;
    QWidget* PanelGrupo;
    QComboBox *DBLookupNivel2, *DBLookupVende;
    QLineEdit* Edit2;
    QPushButton *btnIncluir, *btnAlterar, *btnExcluir, *btnGravarGrupo, *btnCancelarGrupo;

    QLabel* STPrazo;

    QWidget* PanelPessoas;
    QLineEdit *DbeNomePessoa, *DbeCargo, *DbeTelefone, *DbeCelular, *DbeEmailPessoa, *DbeAniversario;
    QPushButton *Button3, *Button4, *Button5, *Button7, *Button8;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void criaFilhos();
    void criaGrupos();
    void criaPessoas();
    void mostraAbasFilho(bool edicao);
    void alternaGrupo(bool editando);
    void alternaPessoas(bool editando);
    // Whether the customer on screen is being typed ("I" or "A"): only then do the editors of
    // its pages change rows.
    bool registroEditavel() const;
    void habilitaFilhos();
    void habilitaGrupos();
    void habilitaPessoas();
    void carregaGrupos();
    // Finds the grid's group row in the editor's table.
    bool localizaGrupo();
    bool autorizaLimite(const core::Currency& limite);
    // The box's limit: an empty box is 0, a text that is no value none.
    std::optional<core::Currency> limiteDaCaixa() const;
    void escreveLimite(const core::Currency& limite);
    QPushButton* botao(QWidget* pai, const char* nome, const char* texto, void (PaginasSecundarias::*h)());

    TFoCadastroCliFor& f_;
    foundation::FieldBindings filho_, grupo_, pessoa_;
    QVariantList filhoIncluido_;  // the key of the child "Incluir" posted, until its save or cancel
    core::Currency limiteConcedido_;
    bool guardaLimite_ = false;  // the limit at entry is kept (an alteration)
};

}  // namespace plexon::customers
