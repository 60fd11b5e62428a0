#pragma once
// The combo boxes of a form that list the rows of a lookup table: the first column of the
// query is the code the combo keeps as each item's data, the other columns the text it shows,
// joined by the combo's separator; a "?" in the query is the current branch. A combo bound to a
// field shows and writes that field itself; a combo paired with the box that holds the code
// follows the box (a code typed or loaded there chooses its row) and writes the chosen row's
// code into it, so that only the box writes the field.
#include <QList>
#include <QString>
#include <QVariantList>

class QComboBox;
class QLineEdit;

namespace plexon::foundation {

// How the rows of a lookup query become a combo's items: the first column is each item's code
// (whole numbers as int), the other columns its text, joined by `separator`, but for the `kept`
// columns, whose text each item keeps under their role instead.
struct LookupItems {
    struct Kept {
        QString field;
        int role;
    };
    QString separator = QStringLiteral(" - ");
    bool emptyItem = false;  // an empty item without a code first
    bool skipNull = false;   // a null column adds no text (nor its separator)
    bool trimmed = true;     // the texts without the blanks around them
    QList<Kept> kept = {};
};

// What a lookup query's "?" takes: the current branch, where the query has one.
QVariantList branchValues(const QString& sql);
// Empties the combo and adds an item for each row of `sql`, run with `values`.
void fillLookupItems(QComboBox* combo, const QString& sql, const QVariantList& values, const LookupItems& items);

class CodeLookups {
public:
    // Registers the combo; `emptyItem` puts an empty item first (choosing it clears the code).
    QComboBox* add(QComboBox* combo, const QString& sql, const QString& separator = QStringLiteral(" - "),
                   bool emptyItem = false);
    // Pairs a registered combo with the box of its code.
    void pair(QComboBox* combo, QLineEdit* box);
    // Reads the combo's rows again (every combo's: `fillAll`), keeping the code chosen.
    void fill(QComboBox* combo);
    void fillAll();
    // Paired combos choose nothing while their record is only consulted.
    void setReadOnly(bool readOnly);

private:
    struct Lookup {
        QComboBox* combo;
        QString sql;
        QString separator;
        bool emptyItem;
        QLineEdit* box = nullptr;
    };
    void fill(const Lookup& lookup);
    QList<Lookup> lookups_;
};

}  // namespace plexon::foundation
