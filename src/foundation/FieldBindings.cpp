#include "foundation/FieldBindings.h"

#include "platform/db/Dataset.h"
#include "platform/db/Errors.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>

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
            return QLocale().toString(f.asFloat(), 'f', 2);
        default:
            return f.asString();
    }
}

QVariant valueOfText(const QString& text, db::Field& f)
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
            QTime h = QTime::fromString(t, kTimeFormat);
            if (!h.isValid()) h = QTime::fromString(t, QStringLiteral("hh:mm:ss"));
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
    if (!ok) throw db::DbError(QStringLiteral("'%1' is not a valid value for field '%2'.").arg(t, f.name()));
    return v;
}

}  // namespace

void FieldBindings::bind(QWidget* control, db::Dataset* dataset, const QString& field)
{
    bindings_.append({control, dataset, field});
}

void FieldBindings::load()
{
    for (const Binding& v : bindings_) {
        if (!v.control) continue;
        db::Field* f = v.dataset->active() && !v.dataset->isEmpty() ? v.dataset->findField(v.field) : nullptr;
        if (auto* e = qobject_cast<QLineEdit*>(v.control)) {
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
        }
    }
}

void FieldBindings::store()
{
    store(nullptr);
}

void FieldBindings::store(db::Dataset* dataset)
{
    for (const Binding& v : bindings_) {
        if (!v.control || (dataset && v.dataset != dataset)) continue;
        const db::DatasetState s = v.dataset->state();
        if (s != db::DatasetState::Insert && s != db::DatasetState::Edit) continue;
        db::Field& f = v.dataset->fieldByName(v.field);
        if (auto* e = qobject_cast<QLineEdit*>(v.control))
            f.setValue(valueOfText(e->text(), f));
        else if (auto* m = qobject_cast<QPlainTextEdit*>(v.control))
            f.setValue(m->toPlainText());
        else if (auto* c = qobject_cast<QCheckBox*>(v.control))
            f.setValue(c->isChecked());
        else if (auto* c = qobject_cast<QComboBox*>(v.control))
            f.setValue(c->currentIndex() >= 0 ? c->currentData() : QVariant());
    }
}

void FieldBindings::setReadOnly(bool readOnly)
{
    for (const Binding& v : bindings_) {
        if (!v.control) continue;
        if (auto* e = qobject_cast<QLineEdit*>(v.control))
            e->setReadOnly(readOnly);
        else if (auto* m = qobject_cast<QPlainTextEdit*>(v.control))
            m->setReadOnly(readOnly);
        else
            v.control->setEnabled(!readOnly);
    }
}

QWidget* FieldBindings::control(db::Dataset* dataset, const QString& field) const
{
    for (const Binding& v : bindings_)
        if (v.dataset == dataset && v.field.compare(field, Qt::CaseInsensitive) == 0) return v.control;
    return nullptr;
}

}  // namespace plexon::foundation
