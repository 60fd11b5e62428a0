#pragma once
// The level editor's quote letter and production sheet, one form for the four firms that print
// a quote kept as a tree of groups, subgroups and items: TfoEmiteOrcamentoOuOP,
// TfoEmiteOrcamentoSelvanor, TfoEmiteOrcamentoGravilona and TfoEmiteOrcamentoMarquel differ only
// in the data of their LevelFamilyMember. The user types the letter's opening text, chooses the
// document ("Orçamento" with the levels to print, with or without values, or "Ficha de
// Produção"), and "Imprimir" removes from the item query (in memory) the rows the document does
// not show, puts into the quote's rows printed with a value the amounts of those left off, and
// previews it.
#include "printouts/FirmLayoutSettings.h"
#include "printouts/FirmPrintoutFrame.h"
#include "printouts/Letterheads.h"
#include "printouts/LevelLetterRows.h"

#include <array>
#include <memory>
#include <optional>

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QPlainTextEdit;
class QRadioButton;

namespace plexon::db {
class Table;
}
namespace plexon::print {
class BandedReport;
}

namespace plexon::printouts {

struct LevelFamilyMember {
    QString formClass;
    std::optional<Letterhead> letterhead;  // none: the firm's own picture and lines (settings)
    bool paymentFromHeader;                // "FORMA DE PAGAMENTO: " + CondPgto, else the payment term
    bool subtotalAndFreight;               // "SUBTOTAL: ", "FRETE: ", "TOTAL DO ORÇAMENTO: "
    bool mergesEqualItems;                 // "Juntar itens iguais"
    bool codeColumn;                       // the product's code beside quantity and description
    QString quantityMask;
};

const std::array<LevelFamilyMember, 4>& levelFamilyMembers();

enum class LevelDocument { None, Quote, ProductionSheet };

inline const QString kLevelFamilyCaption = QStringLiteral("Emissão de Orçamentos / Ficha de Produção");

class TfoEmiteOrcamentoNiveis : public FirmPrintoutFrame {
    Q_OBJECT
public:
    explicit TfoEmiteOrcamentoNiveis(const LevelFamilyMember& member, QWidget* parent = nullptr);
    ~TfoEmiteOrcamentoNiveis() override;

    const LevelFamilyMember& member() const { return member_; }
    LevelDocument document() const;

    // Leaves in the item query the rows of the chosen document (merging equal items first when
    // asked) and returns its report: Rep1, the quote letter, for "Orçamento", Rep2, the
    // production sheet, otherwise.
    std::unique_ptr<print::BandedReport> prepareReport();

    void RadioGroup1Click();
    void CheckBox1Click();
    void CheckBox2Click();
    void CheckBox3Click();
    void CheckBox4Click();

    QPlainTextEdit* Memo1;
    QGroupBox* RadioGroup1;
    QRadioButton* RadioGroup1_0;  // "Orçamento"
    QRadioButton* RadioGroup1_1;  // "Ficha de Produção"
    QGroupBox* GroupBox1;
    QCheckBox* CheckBox1;  // "Grupo com valor"
    QCheckBox* CheckBox2;  // "Grupo sem valor"
    QCheckBox* CheckBox3;  // "Subgrupo com valor"
    QCheckBox* CheckBox4;  // "Subgrupo sem valor"
    QCheckBox* CheckBox5;  // "Juntar itens iguais", this member only
    db::Table* tbTmp270;

protected:
    void imprime() override;

private:
    // Leaves in the item query the rows the document prints (for the quote letter, with the
    // values they hold, LevelLetterRows.h) and returns what the report needs of them.
    LetterRows removeRowsNotPrinted();

    const LevelFamilyMember& member_;
};

}  // namespace plexon::printouts
