#pragma once
// The shape every register and document editor shares: a page control whose first page is
// the list and whose other pages show one record; a mode letter ("I" including, "A" altering,
// "C" consulting); `Editavel`, which enables the save and edit buttons of the open record;
// Enter moving to the next control (not inside memos and grids); and closing, which hides the
// form so that the next call reuses it, or frees it and clears its form variable. Button
// handlers run behind a boundary that shows an engine error in an error box instead of letting
// it end the program. The detail tables edited inside the register follow its record: see
// DetailEdit.
#include "foundation/FieldBindings.h"

#include <QList>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>

class QPushButton;
class QTabWidget;

namespace plexon::db {
class Dataset;
}
namespace plexon::ui {
class ConsultingWindow;
}

namespace plexon::foundation {

inline const QString kIncludeMode = QStringLiteral("I");
inline const QString kAlterMode = QStringLiteral("A");
inline const QString kConsultMode = QStringLiteral("C");

// A detail table edited inside a register with its own buttons (a contact, a fiscal region, a
// size): its rows belong to the register's record on screen, so its edit lasts no longer than
// that record does. The register's "Gravar" is refused while one is open, naming it; its
// "Cancelar", closing the window and another record cancel it through its own "Cancelar".
// While it lasts nothing else on the form ends it (DetailEditGuard.h).
// A button that opens it ("Incluir", "Alterar") leaves the focus in its first box that takes
// typing (guardedButton).
struct DetailEdit {
    QString caption;               // what the user knows it by: its page or group
    QWidget* box = nullptr;        // the box the user is sent back to when something waits for it
    std::function<bool()> open;    // whether an insert or edit of it lasts
    std::function<void()> cancel;  // its own "Cancelar", which leaves it closed
    QList<QWidget*> area;          // its own widgets (its panel, a grid of its own): they act while it lasts
    // For a window that asks before closing over it (RowEditDialog): whether it is a new row,
    // and whether anything typed would be lost (empty: whenever it is open; for a row that is
    // always open, what was typed since it was shown).
    std::function<bool()> including{};
    std::function<bool()> typed{};
};

class RegisterForm : public QWidget {
    Q_OBJECT
public:
    explicit RegisterForm(QWidget* parent = nullptr);

    QTabWidget* PageControl1;  // list page first, then the record pages
    QWidget* listPage() const { return listPage_; }
    // Adds a record page (hidden while the list shows).
    QWidget* addPage(const QString& name, const QString& caption);

    // Only the list page, active.
    void showList();
    // The record pages given (in page order), the list hidden; `current` becomes current.
    void showPages(const QList<QWidget*>& visible, QWidget* current);
    bool isPageVisible(QWidget* page) const;

    QString ModoDocumento;
    bool Editavel() const { return editavel_; }
    // Enables or disables every control registered with trackEditavel.
    void setEditavel(bool editavel);
    void trackEditavel(QWidget* control);

    // A push button whose click runs the handler behind the error boundary. A handler that
    // puts the record into "I" or "A" (its "Incluir", "Alterar") leaves the focus in a box that
    // takes typing (focusRecordBox).
    QPushButton* makeButton(QWidget* parent, const QString& name, const QString& caption, std::function<void()> handler);
    // Runs a handler; an exception is shown in an error box as ui::showHandlerError tells it, and
    // then what the engine has to tell although the action went through. False when the handler failed.
    static bool runGuarded(const std::function<void()>& handler);
    // For an action that fills fields of the record on screen and then saves it ("Encerrar OS"):
    // runs the save (true when it saved the record) and, when it did not, whether refused or
    // failed, puts back what the action filled (`undo`), so that the boxes show the record as
    // stored and as typed, and a later "Gravar" stores nothing the user did not confirm. A failure
    // is thrown on after that, for the boundary to tell once.
    static bool saveOrUndo(const std::function<bool()>& save, const std::function<void()>& undo);
    // Shows the window's opening (FormShow) run by runGuarded: one that failed closes the window
    // again, so that no window stands half open (an empty list, tables closed); the next opening
    // tries again.
    static void closeUnlessOpened(QWidget* window, bool opened);

    FieldBindings& fields() { return fields_; }

    // For a record just included or taken for altering: the focus stays where the form put it
    // when that is a box that takes typing (its cursor at the end of its text, unless the form
    // selected some) or a list the form has the user choose in first, and goes otherwise to the
    // first box of the page shown that takes typing (ui::focusFirstBox: past a list that shows
    // its choice already), so that what the user types next lands in the record.
    void focusRecordBox();
    // For a detail edit or a pop-up window's row just opened: the focus stays where the form put
    // it when that is one of the edit's boxes, as above, and goes otherwise to the first box of
    // its widgets that takes typing, in Tab order.
    static void focusEditBox(const DetailEdit& edit);

    // The detail tables edited inside the register (see DetailEdit).
    void addDetailEdit(DetailEdit detail);
    const QList<DetailEdit>& detailEdits() const { return detailEdits_; }
    // A button that gives up the record on screen (its "Cancelar"): it cancels the open detail
    // edits with the record, so it acts while they last.
    void cancelsRecord(QWidget* button);
    // For the register's "Gravar": true when no detail edit is open; otherwise says which is,
    // brings its page forward with the focus in it, and returns false.
    bool detailEditsClosed();
    // The open detail edit a click on the widget would leave behind (none when the widget is
    // one of an open edit's own, or gives up the record): the one to name.
    const DetailEdit* openDetailEditOutside(QWidget* widget) const;
    // Says that the detail edit waits to be saved or cancelled, and brings it forward with the
    // focus in its box.
    static void refuse(const DetailEdit& detail);
    // For the register's "Cancelar" (closing runs it by itself): every open detail edit is
    // cancelled through its own path.
    void cancelDetailEdits();
    // The detail edits belong to this dataset's current record, known by these fields: a move
    // to another record cancels them.
    void detailsFollow(db::Dataset* master, const QStringList& keyFields);

    // Called from the form's constructor: a close frees the form and clears the form variable
    // (when it still holds this form) at once, so that the next opening builds a fresh form
    // from its design values. Without it a close only hides the form, kept for the next opening.
    template <class Form>
    void freeOnClose(Form*& formVariable)
    {
        Form* self = static_cast<Form*>(this);
        clearFormVariable_ = [&formVariable, self] {
            if (formVariable == self) formVariable = nullptr;
        };
        setAttribute(Qt::WA_DeleteOnClose);
    }
    ~RegisterForm() override;

signals:
    // The page control's current page changed, by whatever route (a click on its tab, a form's
    // own code, another window's action): what a page does on being shown runs as an event of
    // the form, so that a page shown while a record is consulted writes nothing.
    void pageChanged(int index);

protected:
    // Called at every show and at every close.
    virtual void FormShow() {}
    virtual void FormClose() {}
    // The mode letter of a record consulted: "C" unless the form has its own.
    virtual const QString& consultMode() const { return kConsultMode; }
    void showEvent(QShowEvent* event) override;
    // Every close (the window's close box, "Fechar", the program ending) that would give up the
    // record being included or altered, or an open detail edit, asks first (confirmsClosingEdit);
    // "Não" keeps the window as typed. Then the open detail edits and the record are cancelled.
    void closeEvent(QCloseEvent* event) override;

private:
    bool confirmsClosing() const;
    // Whether the record's boxes are on screen: its pages shown rather than the list, or the list
    // page itself on a form of that one page (a register whose record is typed beside its list).
    bool recordShown() const;
    // Whether a record is consulted (its mode letter, its boxes shown): the form, and every window
    // opened from it, then writes nothing to the company's database (ui/ReadOnlyWindows.h).
    bool consulting() const { return ModoDocumento == consultMode() && recordShown(); }

    QWidget* listPage_;
    QList<QPointer<QWidget>> editavelControls_;
    bool editavel_ = true;
    FieldBindings fields_;
    QList<DetailEdit> detailEdits_;
    QList<QPointer<QWidget>> recordCancels_;
    QVariantList detailsMasterKey_;  // the record the detail edits belong to
    std::function<void()> clearFormVariable_;
    // Last, so that it goes first: while the window lives, consulting() decides what it writes.
    std::unique_ptr<ui::ConsultingWindow> consultingWindow_;
};

// A named push button whose click runs the handler behind the error boundary. When the click
// opens one of its window's detail edits or rows (RowEditDialog), the focus goes to that edit
// (RegisterForm::focusEditBox), wherever the handler left it.
QPushButton* guardedButton(QWidget* parent, const QString& name, const QString& caption, std::function<void()> handler);

}  // namespace plexon::foundation
