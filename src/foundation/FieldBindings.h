#pragma once
// Edit controls bound to dataset fields: the register and editor pages show the current record
// in plain widgets and write them back before a post. Line edits (texts, numbers, dates
// "dd/MM/yyyy", times "hh:mm"), plain-text edits (memos), check boxes (logicals) and combo
// boxes whose items carry the stored value as their data.
#include <QList>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <memory>
#include <optional>

class QWidget;

namespace plexon::db {
class Dataset;
}

namespace plexon::foundation {

class FieldBindings {
public:
    // Binds the widget to the field of the dataset. Line edits bound to one field show the same
    // text as it is typed in any of them. A line edit of a date, time or number checks
    // its text as the user leaves it (the message names its caption, the focus stays); one of a
    // text takes no more characters than the field holds. A line edit or memo already read-only
    // stays so in every mode (see keepReadOnly). A box of a table's key takes no typing while its
    // record is altered: the key is what the record's other rows are filed under (a key field the
    // table declares to move its record, db::TableDef::movesRecord, aside).
    void bind(QWidget* control, db::Dataset* dataset, const QString& field);
    // The bound control shows its field and never takes typing, whatever the mode: a key, a
    // computed or display-only figure. A line edit or memo becomes read-only, another control
    // disabled; setReadOnly(false) leaves it so.
    void keepReadOnly(QWidget* control);
    // The bound control takes no input in any mode while `keep` holds, until it is released: a
    // box the user's rights keep as stored (the customer of a document the user may not move to
    // another customer). A button that fills it follows it.
    void keepAsStored(QWidget* control, bool keep);

    // Shows the current records (empty controls for a closed or empty dataset).
    void load();
    // Writes every control whose value differs from its field into the field; datasets that are
    // not in insert or edit are skipped. A box that takes no typing is written too: the forms
    // put there what they compute (a trip's kilometres, a day's sequence); but a key locked while
    // its record is altered is not, so a widget beside it cannot change the key. A combo box still showing what load() gave it leaves its
    // field as stored: a code its list lacks shows no item and is kept.
    // A value the field cannot take (a date that is no date) is refused with DbError, whose
    // message names the control's caption ("Data Nota: 31/02/2026 não é uma data válida.").
    void store();
    // Writes the controls bound to this dataset only.
    void store(db::Dataset* dataset);
    // Whether store() would write anything: a control of a record in insert or edit shows
    // other than its field (one whose text the field cannot take counts). For a window whose
    // row stays in edit, it tells what was typed since the last load() from what was not.
    bool differs(db::Dataset* dataset = nullptr) const;
    // Read-only controls while consulting; editable ones otherwise, but for those kept read-only.
    void setReadOnly(bool readOnly);
    // A button beside a bound box that puts a value into it (a search that picks the customer):
    // it acts only while the box takes input, so that a record consulted keeps showing what is
    // stored.
    void fills(QWidget* helper, QWidget* box);

    // Empties a bound control as the user's own change: a combo box so cleared writes NULL even
    // where its stored code had no item to show.
    void clear(QWidget* control);

    // The control bound to the field, or null.
    QWidget* control(db::Dataset* dataset, const QString& field) const;

    // Every binding, in the order made.
    struct Bound {
        QWidget* control;
        db::Dataset* dataset;
        QString field;
        bool keptReadOnly;
    };
    QList<Bound> bound() const;

private:
    // A box of a key, locked while its record is altered, and whether it was locked before.
    struct KeyLock {
        bool locked = false;
        bool before = false;
    };
    struct Binding {
        QPointer<QWidget> control;
        db::Dataset* dataset;
        QString field;
        bool keptReadOnly = false;
        bool keptAsStored = false;
        std::shared_ptr<KeyLock> keyLock{};  // on a table's field
        // A combo box's item index and text as load() left them (index -2: never loaded).
        int loadedIndex = -2;
        QString loadedText{};
    };
    // What the control holds for its field; nothing when it leaves the field as stored (a combo
    // box still showing what load() gave it, a locked key). DbError for a text the field cannot take.
    static std::optional<QVariant> typedValue(const Binding& binding);
    QList<Binding> bindings_;
    bool readOnly_ = false;  // as setReadOnly() left the controls
    void applyMode(const Binding& binding);
    QList<QPair<QPointer<QWidget>, QPointer<QWidget>>> helpers_;  // a helper and the box it fills
    void followBoxes();
};

}  // namespace plexon::foundation
