#include "foundation/RegisterForm.h"

#include "foundation/DetailEditGuard.h"
#include "foundation/Logging.h"
#include "foundation/RowEditDialog.h"
#include "platform/db/Database.h"
#include "platform/db/Dataset.h"
#include "platform/db/Errors.h"
#include "platform/db/Notices.h"
#include "platform/db/WriteWait.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FieldBoxes.h"
#include "platform/ui/EnterMovesFocus.h"
#include "platform/ui/HandlerErrors.h"
#include "platform/ui/ReadOnlyWindows.h"

#include <QCloseEvent>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <exception>

namespace plexon::foundation {

RegisterForm::RegisterForm(QWidget* parent) : QWidget(parent, Qt::Window)
{
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    listPage_ = new QWidget;
    listPage_->setObjectName(QStringLiteral("TabSheet1"));
    PageControl1->addTab(listPage_, QStringLiteral("Lista"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(PageControl1);
    ui::EnterMovesFocus::install(this);
    connect(PageControl1, &QTabWidget::currentChanged, this,
            [this](int i) { ui::runAsEventOf(this, [&] { emit pageChanged(i); }); });
    consultingWindow_ = std::make_unique<ui::ConsultingWindow>(this, [this] { return consulting(); });
}

RegisterForm::~RegisterForm()
{
    if (clearFormVariable_) clearFormVariable_();
}

QWidget* RegisterForm::addPage(const QString& name, const QString& caption)
{
    auto* page = new QWidget;
    page->setObjectName(name);
    const int i = PageControl1->addTab(page, caption);
    PageControl1->setTabVisible(i, false);
    return page;
}

void RegisterForm::showList()
{
    PageControl1->setTabVisible(0, true);
    PageControl1->setCurrentIndex(0);
    for (int i = 1; i < PageControl1->count(); ++i) PageControl1->setTabVisible(i, false);
}

void RegisterForm::showPages(const QList<QWidget*>& visible, QWidget* current)
{
    for (int i = 1; i < PageControl1->count(); ++i)
        PageControl1->setTabVisible(i, visible.contains(PageControl1->widget(i)));
    PageControl1->setCurrentWidget(current);
    PageControl1->setTabVisible(0, false);
}

bool RegisterForm::isPageVisible(QWidget* page) const
{
    const int i = PageControl1->indexOf(page);
    return i >= 0 && PageControl1->isTabVisible(i);
}

void RegisterForm::setEditavel(bool editavel)
{
    editavel_ = editavel;
    for (const QPointer<QWidget>& c : editavelControls_)
        if (c) c->setEnabled(editavel);
}

void RegisterForm::trackEditavel(QWidget* control)
{
    editavelControls_.append(control);
    control->setEnabled(editavel_);
}

QPushButton* RegisterForm::makeButton(QWidget* parent, const QString& name, const QString& caption,
                                 std::function<void()> handler)
{
    QPushButton* b = guardedButton(parent, name, caption, [this, h = std::move(handler)] {
        const QString modeBefore = ModoDocumento;
        QWidget* pageBefore = PageControl1->currentWidget();
        h();
        const bool editing = ModoDocumento == kIncludeMode || ModoDocumento == kAlterMode;
        if (editing && (ModoDocumento != modeBefore || pageBefore == listPage_)) focusRecordBox();
    });
    b->setAutoDefault(false);
    return b;
}

namespace {

// A box a handler put the focus in, which keeps it: one that takes typing, or a list the form
// chose to have the user choose in first.
bool chosenByTheForm(const QWidget* box)
{
    return ui::takesTyping(box) || ui::takesChoice(box);
}

}  // namespace

void RegisterForm::focusRecordBox()
{
    QWidget* current = focusWidget();
    if (current && current->isVisible() && chosenByTheForm(current)) return ui::cursorToEndUnlessSelected(current);
    ui::focusFirstBox(PageControl1->currentWidget());
}

void RegisterForm::focusEditBox(const DetailEdit& edit)
{
    const auto ofTheEdit = [&edit](const QWidget* w) {
        for (const QWidget* a : edit.area)
            if (a && (a == w || a->isAncestorOf(w))) return true;
        return false;
    };
    const QWidget* own = edit.box ? edit.box : edit.area.value(0);
    QWidget* current = own ? own->window()->focusWidget() : nullptr;
    if (current && current->isVisible() && chosenByTheForm(current) && ofTheEdit(current))
        return ui::cursorToEndUnlessSelected(current);
    for (QWidget* a : edit.area)
        if (a && a->isVisible() && ui::focusFirstBox(a)) return;
    if (edit.box && edit.box->isVisible()) ui::focusFirstBox(edit.box);
}

namespace {

// The edits a window declares: a register's detail edits, a pop-up window's rows.
const QList<DetailEdit>* editsOf(const QWidget* window)
{
    if (const auto* form = qobject_cast<const RegisterForm*>(window)) return &form->detailEdits();
    if (const auto* dialog = qobject_cast<const RowEditDialog*>(window)) return &dialog->rowEdits();
    return nullptr;
}

// Which of a window's edits are open before an action, so that the one it opens is known after.
class OpenEdits {
public:
    explicit OpenEdits(QWidget* window) : window_(window)
    {
        if (const QList<DetailEdit>* edits = editsOf(window))
            for (const DetailEdit& d : *edits) before_ << d.open();
    }
    // The focus goes to the first edit the action opened. In a pop-up window whose row is always
    // open (a garment sheet), an action that leaves the focus on its button (a print) gives it
    // back to the row, so that what the user types next goes into it.
    void focusOpened(const QWidget* button) const
    {
        const QList<DetailEdit>* edits = window_ ? editsOf(window_) : nullptr;
        if (!edits) return;
        for (qsizetype i = 0; i < edits->size(); ++i)
            if (!before_.value(i) && edits->at(i).open()) return RegisterForm::focusEditBox(edits->at(i));
        if (!qobject_cast<RowEditDialog*>(window_.data()) || window_->focusWidget() != button) return;
        for (const DetailEdit& d : *edits)
            if (d.typed && d.open()) return RegisterForm::focusEditBox(d);
    }

private:
    QPointer<QWidget> window_;
    QList<bool> before_;
};

}  // namespace

QPushButton* guardedButton(QWidget* parent, const QString& name, const QString& caption, std::function<void()> handler)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    QObject::connect(b, &QPushButton::clicked, b, [b, h = std::move(handler)] {
        const OpenEdits before(b->window());
        const QPointer<QPushButton> pressed(b);
        RegisterForm::runGuarded(h);
        before.focusOpened(pressed.data());
    });
    return b;
}

void RegisterForm::addDetailEdit(DetailEdit detail)
{
    if (detailEdits_.isEmpty()) new DetailEditGuard(*this);
    detailEdits_.append(std::move(detail));
}

void RegisterForm::cancelsRecord(QWidget* button)
{
    recordCancels_.append(button);
}

void RegisterForm::refuse(const DetailEdit& detail)
{
    ui::warning(QStringLiteral("Grave ou cancele antes a edição aberta em \"%1\".").arg(detail.caption));
    ui::focusBox(detail.box);
}

bool RegisterForm::detailEditsClosed()
{
    for (const DetailEdit& d : std::as_const(detailEdits_)) {
        if (!d.open()) continue;
        refuse(d);
        return false;
    }
    return true;
}

const DetailEdit* RegisterForm::openDetailEditOutside(QWidget* widget) const
{
    if (recordCancels_.contains(widget)) return nullptr;
    const DetailEdit* outside = nullptr;
    for (const DetailEdit& d : detailEdits_) {
        if (!d.open()) continue;
        for (QWidget* own : d.area)
            if (own && (own == widget || own->isAncestorOf(widget))) return nullptr;
        if (!outside) outside = &d;
    }
    return outside;
}

void RegisterForm::cancelDetailEdits()
{
    for (const DetailEdit& d : std::as_const(detailEdits_))
        if (d.open()) d.cancel();
}

void RegisterForm::detailsFollow(db::Dataset* master, const QStringList& keyFields)
{
    const auto key = [master, keyFields] {
        QVariantList k;
        if (!master->active() || master->isEmpty()) return k;
        for (const QString& f : keyFields) k << master->value(f);
        return k;
    };
    connect(master, &db::Dataset::scrolled, this, [this, key] {
        QVariantList now = key();
        if (now == detailsMasterKey_) return;
        detailsMasterKey_ = std::move(now);
        runGuarded([this] { cancelDetailEdits(); });
    });
}

bool RegisterForm::runGuarded(const std::function<void()>& handler)
{
    // One action of the user: its writes wait for another workstation's, all told, the limit once.
    const db::WriteWaitScope acao;
    bool feito = false;
    try {
        handler();
        feito = true;
    } catch (const std::exception& e) {
        qCWarning(lcFoundation) << "handler failed:" << e.what();
        ui::showHandlerError(e);
    }
    // What went through though the connection did not say so (a save confirmed on a new one).
    for (const QString& aviso : db::takeNotices()) ui::information(aviso);
    return feito;
}

bool RegisterForm::saveOrUndo(const std::function<bool()>& save, const std::function<void()>& undo)
{
    bool saved = false;
    try {
        saved = save();
    } catch (...) {
        undo();
        throw;
    }
    if (!saved) undo();
    return saved;
}

void RegisterForm::closeUnlessOpened(QWidget* window, bool opened)
{
    // Closed once the showing is over: a window hidden while it is being shown would stay on the
    // screen all the same.
    if (!opened) QMetaObject::invokeMethod(window, &QWidget::close, Qt::QueuedConnection);
}

void RegisterForm::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!event->spontaneous()) closeUnlessOpened(this, runGuarded([this] { FormShow(); }));
}

bool RegisterForm::recordShown() const
{
    return PageControl1->count() == 1 || !isPageVisible(listPage_);
}

bool RegisterForm::confirmsClosing() const
{
    // The record being included or altered on screen, else the first open detail edit.
    const bool record = (ModoDocumento == kIncludeMode || ModoDocumento == kAlterMode) && recordShown();
    if (record) return confirmsClosingEdit(ModoDocumento == kIncludeMode);
    for (const DetailEdit& d : detailEdits_)
        if (d.open() && (!d.typed || d.typed())) return confirmsClosingEdit(d.including && d.including());
    return true;
}

void RegisterForm::closeEvent(QCloseEvent* event)
{
    if (!confirmsClosing()) {
        event->ignore();
        return;
    }
    runGuarded([this] { cancelDetailEdits(); });
    runGuarded([this] { FormClose(); });
    event->accept();  // hidden; deleted later as well when it is freed on close
    // Cleared now rather than on deletion, so that an opening before then makes a new form.
    if (clearFormVariable_) clearFormVariable_();
}

}  // namespace plexon::foundation
