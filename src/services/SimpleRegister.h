#pragma once
// The small code registers of the service workshop (technicians, qualifications, brands,
// service types) share one form: a list of the table's records, the fields of the current
// record and the buttons Incluir, Alterar, Excluir, Gravar, Cancelar and Fechar. What differs
// between them (layout, how a new code is taken, questions, search) is data of the register.
#include "foundation/RegisterForm.h"
#include "platform/ui/DatasetModel.h"

#include <QVariantMap>

class QComboBox;
class QLineEdit;
class QPushButton;
class QTableView;

namespace plexon::db {
class Dataset;
class Table;
struct ProvisionalRows;
}

namespace plexon::services {

// How a new record gets its code.
enum class NewCode {
    PostedAtInclude,  // the next code, posted with the empty record at Incluir and held until Gravar
    TakenAtSave,      // the next code shown at Incluir, taken again when Gravar posts the record
    Typed,            // typed by the user
};

struct RegisterField {
    enum Kind { Text, Money, QualificationChoice };
    QString field;
    QString caption;
    QString objectName;
    Kind kind = Text;
    bool required = false;  // Gravar refuses the record while the box is empty
};

struct SimpleRegisterShape {
    QString caption;
    QString table;
    bool paged = false;  // pages "Lista" and "Cadastro"; otherwise list and fields on one screen
    QList<ui::GridColumn> columns;
    QList<RegisterField> fields;  // shown after the code
    NewCode newCode = NewCode::TakenAtSave;
    // NewCode::PostedAtInclude: the kind of the records "Incluir" posts, provisional until their
    // "Gravar" (registered with db/ProvisionalRows by the register that has them).
    const db::ProvisionalRows& (*provisional)() = nullptr;
    bool editWaitsForLock = false;  // Alterar offers to retry while another user holds the record
    QString deleteQuestion;
    bool searchByCodeAndDescription = false;
    bool editableGrid = false;  // the list edits the table in place
    QVariantMap insertValues;   // stored fields a new record starts with
};

class SimpleRegisterForm : public foundation::RegisterForm {
    Q_OBJECT
public:
    explicit SimpleRegisterForm(SimpleRegisterShape shape, QWidget* parent = nullptr);

    void BotaoIncluirClick();
    void BotaoAlterarClick();
    void BotaoExcluirClick();
    void BotaoGravarClick();
    void BotaoCancelarClick();
    void BotaoFecharClick();
    // Search boxes of the registers searched by code and description.
    void EdPesqCodigoEnter();
    void EdPesqCodigoChange();
    void EdPesqDescricaoEnter();
    void EdPesqDescricaoChange();

    // While a record is being included or altered.
    bool editing() const { return !ModoDocumento.isEmpty(); }
    // The list order: 1 by code, 2 by description.
    int ordem() const { return ordem_; }

    db::Table* tabela;
    QTableView* DBGrid1;
    QLineEdit* EdCodigo;
    QWidget* PanelCadastro;
    QPushButton *BotaoIncluir, *BotaoAlterar, *BotaoExcluir, *BotaoGravar, *BotaoCancelar, *BotaoFechar;
    QLineEdit* EdPesqCodigo = nullptr;
    QLineEdit* EdPesqDescricao = nullptr;

signals:
    void closed();

protected:
    void FormShow() override;
    void FormClose() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildList();
    void buildRecord(QWidget* page);
    void setEditing(const QString& modo);
    void setOrder(int ordem);
    void fillQualifications();
    // Takes over the records Incluir posted at workstations that died before their Gravar.
    void removeAbandonados();
    // The records "Incluir" posts (NewCode::PostedAtInclude), provisional until their "Gravar".
    const db::ProvisionalRows& novos() const { return shape_.provisional(); }
    int nextCodePreview() const;
    bool camposPreenchidos();
    // The same for a record typed in the list grid, read from the record.
    bool registroPreenchido(db::Dataset& registro) const;

    SimpleRegisterShape shape_;
    ui::DatasetModel* modelo_;
    QWidget* cadastro_ = nullptr;
    QList<QComboBox*> qualificacoes_;
    int ordem_ = 1;
};

}  // namespace plexon::services
