#include "foundation/FieldBindings.h"

#include "platform/db/Dataset.h"
#include "platform/db/Errors.h"
#include "platform/db/Values.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/LeaveCheck.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>

namespace plexon::foundation {

namespace {

const QString kFormatoData = QStringLiteral("dd/MM/yyyy");
const QString kFormatoHora = QStringLiteral("hh:mm");

QString textoDoCampo(db::Field& f)
{
    if (f.isNull()) return {};
    switch (f.type()) {
        case db::FieldType::Time:
            return f.asTime().toString(kFormatoHora);
        case db::FieldType::Number:
            return QLocale().toString(f.asFloat(), 'f', 2);
        default:
            return f.asString();
    }
}

// The caption of the control as the user reads it: its label's text without the accelerator
// and the closing colon.
QString rotuloDe(QWidget* controle)
{
    for (QLabel* l : controle->window()->findChildren<QLabel*>())
        if (l->buddy() == controle) {
            QString t = l->text().remove(QLatin1Char('&')).trimmed();
            while (t.endsWith(QLatin1Char(':'))) t = t.chopped(1).trimmed();
            if (!t.isEmpty()) return t;
        }
    if (!controle->accessibleName().isEmpty()) return controle->accessibleName();
    return QStringLiteral("Campo");
}

QVariant valorDoTexto(const QString& texto, db::Field& f, QWidget* controle)
{
    const QString t = texto.trimmed();
    if (t.isEmpty()) return f.type() == db::FieldType::Text ? QVariant(QString()) : QVariant();
    bool ok = true;
    QVariant v;
    switch (f.type()) {
        case db::FieldType::Date: {
            const QDate d = QDate::fromString(t, kFormatoData);
            ok = d.isValid();
            v = d;
            break;
        }
        case db::FieldType::Time: {
            QTime h = QTime::fromString(t, kFormatoHora);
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
            v = texto;
    }
    if (!ok)
        throw db::DbError(db::invalidValueMessage(rotuloDe(controle), t, f.type()), db::DbError::Kind::InvalidValue);
    return v;
}

}  // namespace

void FieldBindings::liga(QWidget* controle, db::Dataset* dataset, const QString& campo)
{
    vinculos_.append({controle, dataset, campo});
    // A date, time or number is checked as the user leaves its box, not only at the save.
    if (auto* e = qobject_cast<QLineEdit*>(controle))
        ui::checkOnLeave(e, [e, dataset = QPointer<db::Dataset>(dataset), campo] {
            if (!dataset) return true;
            const db::DatasetState s = dataset->state();
            if (e->isReadOnly() || (s != db::DatasetState::Insert && s != db::DatasetState::Edit)) return true;
            db::Field* f = dataset->findField(campo);
            if (!f || f->type() == db::FieldType::Text || f->type() == db::FieldType::Memo) return true;
            try {
                valorDoTexto(e->text(), *f, e);
                return true;
            } catch (const db::DbError& erro) {
                ui::error(erro.message());
                return false;
            }
        });
}

void FieldBindings::carrega()
{
    for (const Vinculo& v : vinculos_) {
        if (!v.controle) continue;
        db::Field* f = v.dataset->active() && !v.dataset->isEmpty() ? v.dataset->findField(v.campo) : nullptr;
        if (auto* e = qobject_cast<QLineEdit*>(v.controle)) {
            // The box takes no more than its field holds.
            if (db::Field* def = v.dataset->active() ? v.dataset->findField(v.campo) : nullptr;
                def && def->type() == db::FieldType::Text && def->size() > 0)
                e->setMaxLength(def->size());
            e->setText(f ? textoDoCampo(*f) : QString());
            e->setCursorPosition(0);
        } else if (auto* m = qobject_cast<QPlainTextEdit*>(v.controle)) {
            m->setPlainText(f ? f->asString() : QString());
        } else if (auto* c = qobject_cast<QCheckBox*>(v.controle)) {
            c->setChecked(f && f->asBoolean());
        } else if (auto* c = qobject_cast<QComboBox*>(v.controle)) {
            const int i = f && !f->isNull() ? c->findData(f->value()) : -1;
            if (i < 0 && c->isEditable() && f) c->setEditText(f->asString());
            c->setCurrentIndex(i);
        }
    }
}

void FieldBindings::grava()
{
    grava(nullptr);
}

void FieldBindings::grava(db::Dataset* dataset)
{
    for (const Vinculo& v : vinculos_) {
        if (!v.controle || (dataset && v.dataset != dataset)) continue;
        const db::DatasetState s = v.dataset->state();
        if (s != db::DatasetState::Insert && s != db::DatasetState::Edit) continue;
        db::Field& f = v.dataset->fieldByName(v.campo);
        if (auto* e = qobject_cast<QLineEdit*>(v.controle))
            f.setValue(valorDoTexto(e->text(), f, e));
        else if (auto* m = qobject_cast<QPlainTextEdit*>(v.controle))
            f.setValue(m->toPlainText());
        else if (auto* c = qobject_cast<QCheckBox*>(v.controle))
            f.setValue(c->isChecked());
        else if (auto* c = qobject_cast<QComboBox*>(v.controle))
            f.setValue(c->currentIndex() >= 0 ? c->currentData() : QVariant());
    }
}

void FieldBindings::setSomenteLeitura(bool somenteLeitura)
{
    for (const Vinculo& v : vinculos_) {
        if (!v.controle) continue;
        if (auto* e = qobject_cast<QLineEdit*>(v.controle))
            e->setReadOnly(somenteLeitura);
        else if (auto* m = qobject_cast<QPlainTextEdit*>(v.controle))
            m->setReadOnly(somenteLeitura);
        else
            v.controle->setEnabled(!somenteLeitura);
    }
}

QWidget* FieldBindings::controle(db::Dataset* dataset, const QString& campo) const
{
    for (const Vinculo& v : vinculos_)
        if (v.dataset == dataset && v.campo.compare(campo, Qt::CaseInsensitive) == 0) return v.controle;
    return nullptr;
}

}  // namespace plexon::foundation
