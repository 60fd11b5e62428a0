#include "foundation/FieldBindings.h"

#include "foundation/FormControls.h"

#include "platform/db/Dataset.h"
#include "platform/db/Errors.h"
#include "platform/db/Table.h"
#include "platform/db/Values.h"
#include "platform/os/DateText.h"
#include "platform/ui/DateBox.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/DigitsBox.h"
#include "platform/ui/FieldBoxes.h"
#include "platform/ui/LeaveCheck.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <optional>

namespace plexon::foundation {

namespace {

const QString kDateFormat = QStringLiteral("dd/MM/yyyy");
const QString kTimeFormat = QStringLiteral("hh:mm");

QString textOfField(db::Field& f)
{
    if (f.isNull()) return {};
    switch (f.type()) {
        case db::FieldType::Time:
            return f.asTime().toString(kTimeFormat);
        case db::FieldType::Number:
            // Every stored decimal shows (up to four), so that writing the boxes back changes nothing.
            return textoNumero(f.value(), 2);
        default:
            return f.asString();
    }
}

QVariant valueOfText(const QString& text, db::Field& f, QWidget* control)
{
    const QString t = text.trimmed();
    if (t.isEmpty()) return f.type() == db::FieldType::Text ? QVariant(QString()) : QVariant();
    bool ok = true;
    QVariant v;
    switch (f.type()) {
        case db::FieldType::Date: {
            const QDate d = QDate::fromString(t, kDateFormat);
            ok = d.isValid();
            v = d;
            break;
        }
        case db::FieldType::Time: {
            const QTime h = os::parseTime(t);
            ok = h.isValid();
            v = h;
            break;
        }
        case db::FieldType::Short:
        case db::FieldType::Long:
            v = QLocale().toInt(t, &ok);
            if (!ok) v = t.toInt(&ok);
            break;
        case db::FieldType::Number:
            v = QLocale().toDouble(t, &ok);
            if (!ok) v = t.toDouble(&ok);
            break;
        default:
            v = text;
    }
    if (!ok)
        throw db::DbError(db::invalidValueMessage(ui::captionOf(control), t, f.type()), db::DbError::Kind::InvalidValue);
    return v;
}

// Whether writing `valor` changes the field: compared as the field's type, a null and an
// empty text being the same.
bool mudouValor(db::Field& f, const QVariant& valor)
{
    const QVariant novo = db::toFieldValue(valor, f.def());
    const QVariant atual = f.value();
    auto vazio = [](const QVariant& v) { return v.isNull() || (v.typeId() == QMetaType::QString && v.toString().isEmpty()); };
    if (vazio(novo) && vazio(atual)) return false;
    return novo != atual || novo.isNull() != atual.isNull();
}

// A line edit or memo that takes no typing.
bool readOnlyBox(const QWidget* control)
{
    if (const auto* e = qobject_cast<const QLineEdit*>(control)) return e->isReadOnly();
    if (const auto* m = qobject_cast<const QPlainTextEdit*>(control)) return m->isReadOnly();
    return false;
}

// Whether the control takes no input of its own: read-only, or disabled by itself.
bool locked(const QWidget* control)
{
    if (qobject_cast<const QLineEdit*>(control) || qobject_cast<const QPlainTextEdit*>(control))
        return readOnlyBox(control);
    return control->testAttribute(Qt::WA_ForceDisabled);
}

bool editing(const db::Dataset& dataset)
{
    return dataset.state() == db::DatasetState::Insert || dataset.state() == db::DatasetState::Edit;
}

void lock(QWidget* control, bool readOnly)
{
    if (auto* e = qobject_cast<QLineEdit*>(control))
        e->setReadOnly(readOnly);
    else if (auto* m = qobject_cast<QPlainTextEdit*>(control))
        m->setReadOnly(readOnly);
    else
        control->setEnabled(!readOnly);
}

// The box of a date field is the program's one date box, which takes the date as digits too
// (a box the form gave a mask of its own keeps it).
void dateBoxOfDateField(QWidget* control, db::FieldType type)
{
    auto* e = qobject_cast<QLineEdit*>(control);
    if (!e || type != db::FieldType::Date || !e->inputMask().isEmpty()) return;
    ui::makeDateBox(e);
}

}  // namespace

void FieldBindings::bind(QWidget* control, db::Dataset* dataset, const QString& field)
{
    // A field shown on two pages: what is typed in one box shows in the other, so that the save
    // writes the value the user typed whichever box it stores last.
    if (auto* e = qobject_cast<QLineEdit*>(control))
        for (const Binding& v : bindings_)
            if (auto* outra = qobject_cast<QLineEdit*>(v.control.data());
                outra && v.dataset == dataset && v.field.compare(field, Qt::CaseInsensitive) == 0) {
                QObject::connect(e, &QLineEdit::textChanged, outra, &QLineEdit::setText);
                QObject::connect(outra, &QLineEdit::textChanged, e, &QLineEdit::setText);
            }
    if (auto* tabela = qobject_cast<db::Table*>(dataset))
        if (const db::TableDef* def = db::findTableDef(tabela->tableName()))
            if (const db::FieldDef* f = def->findField(field)) dateBoxOfDateField(control, f->type);
    auto chave = std::make_shared<KeyLock>();
    bindings_.append({control, dataset, field, readOnlyBox(control), false, chave, -2, {}});
    // The table's key is known once it is open: it is looked up as the state changes.
    if (auto* tabela = qobject_cast<db::Table*>(dataset))
        QObject::connect(tabela, &db::Dataset::stateChanged, control, [control, tabela, field, chave] {
            const bool alterando = tabela->state() == db::DatasetState::Edit && tabela->definition().isKeyField(field) &&
                                   !tabela->definition().keyMovesRecord(field);
            if (alterando == chave->locked) return;
            if (alterando) chave->before = locked(control);
            chave->locked = alterando;
            lock(control, alterando || chave->before);
        });
    ui::showsField(control, dataset, field);
    // A date, time or number is checked as the user leaves its box, not only at the save.
    if (auto* e = qobject_cast<QLineEdit*>(control))
        ui::checkOnLeave(e, [e, dataset = QPointer<db::Dataset>(dataset), field] {
            if (!dataset) return true;
            const db::DatasetState s = dataset->state();
            if (e->isReadOnly() || (s != db::DatasetState::Insert && s != db::DatasetState::Edit)) return true;
            db::Field* f = dataset->findField(field);
            if (!f || f->type() == db::FieldType::Text || f->type() == db::FieldType::Memo) return true;
            try {
                valueOfText(ui::typedText(e), *f, e);
                return true;
            } catch (const db::DbError& error) {
                ui::error(error.message());
                return false;
            }
        });
}

void FieldBindings::load()
{
    for (Binding& v : bindings_) {
        if (!v.control) continue;
        db::Field* f = v.dataset->active() && !v.dataset->isEmpty() ? v.dataset->findField(v.field) : nullptr;
        if (auto* e = qobject_cast<QLineEdit*>(v.control)) {
            // The box takes no more than its field holds.
            if (db::Field* def = v.dataset->active() ? v.dataset->findField(v.field) : nullptr) {
                if (def->type() == db::FieldType::Text && def->size() > 0 && !ui::keepsDigits(e))
                    e->setMaxLength(def->size());
                dateBoxOfDateField(e, def->type());
            }
            e->setText(f ? textOfField(*f) : QString());
            e->setCursorPosition(0);
        } else if (auto* m = qobject_cast<QPlainTextEdit*>(v.control)) {
            m->setPlainText(f ? f->asString() : QString());
        } else if (auto* c = qobject_cast<QCheckBox*>(v.control)) {
            c->setChecked(f && f->asBoolean());
        } else if (auto* c = qobject_cast<QComboBox*>(v.control)) {
            const int i = f && !f->isNull() ? c->findData(f->value()) : -1;
            if (i < 0 && c->isEditable() && f) c->setEditText(f->asString());
            c->setCurrentIndex(i);
            v.loadedIndex = c->currentIndex();
            v.loadedText = c->currentText();
        }
    }
}

void FieldBindings::store()
{
    store(nullptr);
}

void FieldBindings::clear(QWidget* control)
{
    for (Binding& v : bindings_)
        if (v.control == control) {
            if (auto* c = qobject_cast<QComboBox*>(control)) {
                c->setCurrentIndex(-1);
                v.loadedIndex = -2;  // differs from any index: store() writes the empty value
            } else if (auto* e = qobject_cast<QLineEdit*>(control)) {
                e->clear();
            }
        }
}

std::optional<QVariant> FieldBindings::typedValue(const Binding& v)
{
    // A key locked while its record is altered keeps the stored key, whatever a widget beside
    // its box put there.
    if (v.keyLock->locked) return std::nullopt;
    db::Field& f = v.dataset->fieldByName(v.field);
    if (auto* e = qobject_cast<QLineEdit*>(v.control)) return valueOfText(ui::typedText(e), f, e);
    if (auto* m = qobject_cast<QPlainTextEdit*>(v.control)) return m->toPlainText();
    if (auto* c = qobject_cast<QCheckBox*>(v.control)) return c->isChecked();
    if (auto* c = qobject_cast<QComboBox*>(v.control)) {
        if (c->currentIndex() == v.loadedIndex && c->currentText() == v.loadedText) return std::nullopt;
        return c->currentIndex() >= 0 ? c->currentData() : QVariant();
    }
    return std::nullopt;
}

void FieldBindings::store(db::Dataset* dataset)
{
    for (Binding& v : bindings_) {
        if (!v.control || (dataset && v.dataset != dataset) || !editing(*v.dataset)) continue;
        const std::optional<QVariant> valor = typedValue(v);
        if (!valor) continue;
        if (auto* c = qobject_cast<QComboBox*>(v.control)) {
            // The record now holds what the combo shows: that is what "untouched" compares with
            // until the next load (a refused save, then the first choice again, is written).
            v.loadedIndex = c->currentIndex();
            v.loadedText = c->currentText();
        }
        // Only a value the user changed is written: a post writes the changed fields only, so a
        // field that another workstation changes meanwhile (a relative update of a quantity)
        // keeps its change.
        db::Field& f = v.dataset->fieldByName(v.field);
        if (mudouValor(f, *valor)) f.setValue(*valor);
    }
}

bool FieldBindings::differs(db::Dataset* dataset) const
{
    for (const Binding& v : bindings_) {
        if (!v.control || (dataset && v.dataset != dataset) || !editing(*v.dataset)) continue;
        try {
            const std::optional<QVariant> valor = typedValue(v);
            if (valor && mudouValor(v.dataset->fieldByName(v.field), *valor)) return true;
        } catch (const db::DbError&) {
            return true;  // typed, though the field cannot take it
        }
    }
    return false;
}

void FieldBindings::keepReadOnly(QWidget* control)
{
    for (Binding& v : bindings_)
        if (v.control == control) {
            v.keptReadOnly = true;
            v.keyLock->before = true;
        }
    lock(control, true);
}

void FieldBindings::keepAsStored(QWidget* control, bool keep)
{
    for (Binding& v : bindings_)
        if (v.control == control) {
            v.keptAsStored = keep;
            applyMode(v);
        }
    followBoxes();
}

void FieldBindings::applyMode(const Binding& v)
{
    // A box kept read-only is so by what it shows (a key, a computed figure), and one kept as
    // stored by the user's rights, not by the mode; a key locked while its record is altered
    // takes the mode when the alteration ends.
    const bool modo = readOnly_ || v.keptReadOnly || v.keptAsStored;
    if (v.keyLock->locked)
        v.keyLock->before = modo;
    else
        lock(v.control, modo);
}

void FieldBindings::setReadOnly(bool readOnly)
{
    readOnly_ = readOnly;
    for (const Binding& v : bindings_)
        if (v.control) applyMode(v);
    followBoxes();
}

void FieldBindings::fills(QWidget* helper, QWidget* box)
{
    helpers_.append(qMakePair(QPointer<QWidget>(helper), QPointer<QWidget>(box)));
    followBoxes();
}

void FieldBindings::followBoxes()
{
    for (const auto& [helper, box] : std::as_const(helpers_))
        if (helper && box) helper->setEnabled(!locked(box));
}

QWidget* FieldBindings::control(db::Dataset* dataset, const QString& field) const
{
    for (const Binding& v : bindings_)
        if (v.dataset == dataset && v.field.compare(field, Qt::CaseInsensitive) == 0) return v.control;
    return nullptr;
}

QList<FieldBindings::Bound> FieldBindings::bound() const
{
    QList<Bound> todos;
    for (const Binding& v : bindings_)
        if (v.control) todos.append({v.control, v.dataset, v.field, v.keptReadOnly});
    return todos;
}

}  // namespace plexon::foundation
