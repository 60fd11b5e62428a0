#pragma once
// Every box a form binds to a field, typed as a user types it and read back from the stored row
// after the form's own save: a line edit takes a text, number, date or time of its field's type
// (digits alone in a box that keeps digits, and in a date box), a memo a line of text, a check box a click, a combo
// box the next item (an arrow key). Boxes bound to one field are typed one per round, each round
// an edit and a save of its own, so that every box of a field reaches the row by itself.
// Boxes the user cannot type into (disabled, read-only, on a page or panel not shown) and the
// boxes of the record's key are left alone. A record whose key is completed by its save (a detail
// row numbered as it is posted) is found by the key its table holds after the save.
// In the first round a stray key goes into each box of the record's key and each box kept read-only
// (a computed or display-only figure) of a record being altered: the save leaves its stored value
// and what the box shows as they were.
#include "foundation/FieldBindings.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/ui/DigitsBox.h"
#include "platform/ui/FieldBoxes.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QLineEdit>
#include <QLocale>
#include <QMap>
#include <QPlainTextEdit>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>
#include <QTime>
#include <algorithm>
#include <functional>

namespace plexon::test {

struct BoundBoxesForm {
    QWidget* form = nullptr;
    foundation::FieldBindings* fields = nullptr;
    std::function<void()> edit;      // the record open for typing ("Alterar")
    std::function<void()> save;      // "Gravar"
    QMap<QString, QString> typed{};  // what to type into a box whose field takes some texts only
    QStringList skipped{};           // boxes left alone, by object name
};

namespace bound_boxes_detail {

struct Typed {
    QString box;
    db::Table* table;
    QString field;
    QVariantList key;
    QVariant value;
};

inline bool takesTyping(QWidget* w)
{
    if (!w->isEnabled() || !w->isVisible()) return false;
    if (auto* e = qobject_cast<QLineEdit*>(w)) return !e->isReadOnly();
    if (auto* m = qobject_cast<QPlainTextEdit*>(w)) return !m->isReadOnly();
    return qobject_cast<QCheckBox*>(w) || qobject_cast<QComboBox*>(w);
}

// A text of the field's type, distinct for each round and box, that the box takes whole.
inline QString textFor(QLineEdit* e, const db::Field& f, int round, int n)
{
    const QLocale local;
    const int seed = 11 + n + 37 * round;
    switch (f.type()) {
        case db::FieldType::Short:
        case db::FieldType::Long:
            return QString::number(seed);
        case db::FieldType::Number:
            return local.toString(seed + 0.25, 'f', 2);
        case db::FieldType::Date:  // as digits, as every date box takes it
            return QDate(2024, 1 + n % 12, 1 + round).toString(QStringLiteral("ddMMyyyy"));
        case db::FieldType::Time: {
            const QString t = QTime(8 + round, n % 60).toString(QStringLiteral("hh:mm"));
            return e->inputMask().isEmpty() ? t : QString(t).remove(u':');
        }
        default:
            break;
    }
    int room = f.size() > 0 ? f.size() : 30;
    if (e->maxLength() > 0 && !ui::keepsDigits(e)) room = qMin(room, e->maxLength());
    if (ui::keepsDigits(e)) return QString::number(10000000 + seed * 7919).left(room);
    const QString text = QStringLiteral("R%1 CAIXA %2 ABCDEFGHIJKLMNOPQRSTUVWXYZ").arg(round).arg(n);
    if (room >= 8) return text.left(room);
    QString curto;
    for (int i = 0; i < room; ++i) curto += QChar(u'A' + (seed + i) % 26);
    return curto;
}

inline QVariant storedValue(const Typed& t)
{
    const db::TableDef& def = t.table->definition();
    // A table without a key holds one row.
    QStringList where;
    for (const QString& k : def.primaryKey) where << k + QStringLiteral(" = ?");
    const QString filtro = where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where.join(QStringLiteral(" AND "));
    db::Query q(t.table->databaseName(), QStringLiteral("SELECT %1 FROM %2%3").arg(t.field, def.name, filtro));
    for (const QVariant& v : t.key) q.addBindValue(v);
    q.open();
    return q.isEmpty() ? QVariant() : q.field(0).value();
}

inline bool sameValue(const db::FieldDef& def, const QVariant& stored, const QVariant& typed)
{
    switch (def.type) {
        case db::FieldType::Number:
            return !stored.isNull() && qAbs(stored.toDouble() - typed.toDouble()) < 0.005;
        case db::FieldType::Short:
        case db::FieldType::Long:
            return !stored.isNull() && stored.toLongLong() == typed.toLongLong();
        case db::FieldType::Logical:
            return stored.toBool() == typed.toBool();
        case db::FieldType::Date:
            return stored.toDate() == typed.toDate();
        case db::FieldType::Time:
            return stored.toTime().toString(QStringLiteral("hh:mm")) == typed.toTime().toString(QStringLiteral("hh:mm"));
        default:
            return stored.toString() == typed.toString();
    }
}

// Types the box as the user does and gives the value the record is to hold; null when the box
// offers nothing else to choose.
inline QVariant type(QWidget* box, const db::Field& f, const QString& given, int round, int n)
{
    ui::focusBox(box);
    if (auto* e = qobject_cast<QLineEdit*>(box)) {
        const QString text = given.isEmpty() ? textFor(e, f, round, n) : given;
        QTest::keyClick(e, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(e, Qt::Key_Delete);
        QTest::keyClicks(e, text);
        switch (f.type()) {
            case db::FieldType::Number:
                return QLocale().toDouble(text);
            case db::FieldType::Short:
            case db::FieldType::Long:
                return text.toLongLong();
            case db::FieldType::Date:
                return QDate::fromString(e->text(), QStringLiteral("dd/MM/yyyy"));
            case db::FieldType::Time:
                return QTime::fromString(e->text(), QStringLiteral("hh:mm"));
            default:
                return e->text();
        }
    }
    if (auto* m = qobject_cast<QPlainTextEdit*>(box)) {
        const QString text = given.isEmpty() ? QStringLiteral("Memo da rodada %1, caixa %2").arg(round).arg(n) : given;
        QTest::keyClick(m, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(m, Qt::Key_Delete);
        QTest::keyClicks(m, text);
        return m->toPlainText();
    }
    if (auto* c = qobject_cast<QCheckBox*>(box)) {
        // On its square: a check box stretched over its row takes no click beyond its caption.
        QStyleOptionButton opcao;
        opcao.initFrom(c);
        const QRect quadrado = c->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &opcao, c);
        QTest::mouseClick(c, Qt::LeftButton, {}, quadrado.center());
        return c->isChecked();
    }
    if (auto* c = qobject_cast<QComboBox*>(box)) {
        if (c->count() == 0 || (c->count() == 1 && c->currentIndex() == 0)) return {};
        QTest::keyClick(c, c->currentIndex() + 1 < c->count() ? Qt::Key_Down : Qt::Key_Up);
        return c->currentData();
    }
    return {};
}

// What a box shows, to compare before and after keys typed into it.
inline QString shown(QWidget* box)
{
    if (auto* e = qobject_cast<QLineEdit*>(box)) return e->text();
    if (auto* m = qobject_cast<QPlainTextEdit*>(box)) return m->toPlainText();
    if (auto* c = qobject_cast<QCheckBox*>(box)) return c->isChecked() ? QStringLiteral("[x]") : QStringLiteral("[ ]");
    if (auto* c = qobject_cast<QComboBox*>(box)) return c->currentText();
    return {};
}

// A key typed into the box by mistake, as a user whose focus is there types it.
inline void typeStray(QWidget* box)
{
    ui::focusBox(box);
    if (auto* e = qobject_cast<QLineEdit*>(box)) {
        QTest::keyClick(e, Qt::Key_End);
        QTest::keyClicks(e, "5");
    } else if (auto* m = qobject_cast<QPlainTextEdit*>(box)) {
        QTest::keyClicks(m, "5");
    } else if (auto* c = qobject_cast<QComboBox*>(box)) {
        QTest::keyClick(c, c->currentIndex() + 1 < c->count() ? Qt::Key_Down : Qt::Key_Up);
    } else if (qobject_cast<QCheckBox*>(box)) {
        QTest::keyClick(box, Qt::Key_Space);
    }
}

// A box that must not change, what it showed and what its field held.
struct Kept {
    Typed stored;
    QWidget* box;
    QString text;
};

// Types a stray key into every box of the key of a record being altered and every box kept
// read-only (a new record may still take its key).
inline QList<Kept> typeIntoKeptBoxes(const foundation::FieldBindings& fields)
{
    QList<Kept> guardadas;
    for (const foundation::FieldBindings::Bound& b : fields.bound()) {
        auto* tabela = qobject_cast<db::Table*>(b.dataset);
        if (!tabela || tabela->state() != db::DatasetState::Edit) continue;
        if (!b.keptReadOnly &&
            (!tabela->definition().isKeyField(b.field) || tabela->definition().keyMovesRecord(b.field)))
            continue;
        QVariantList chave;
        for (const QString& k : tabela->definition().primaryKey) chave << tabela->value(k);
        Typed t{b.control->objectName(), tabela, b.field, chave, {}};
        t.value = storedValue(t);
        guardadas.append({t, b.control, shown(b.control)});
        typeStray(b.control);
    }
    return guardadas;
}

// After the save: each box shows what it showed, and its field holds what it held under the key
// the record had. Gives the boxes, by object name.
inline QStringList expectKeptUnchanged(const QList<Kept>& guardadas)
{
    QStringList digitadas;
    for (const Kept& k : guardadas) {
        const db::FieldDef* def = k.stored.table->definition().findField(k.stored.field);
        const QVariant agora = storedValue(k.stored);
        const bool mesmo = k.stored.value.isNull() ? agora.isNull() : def && sameValue(*def, agora, k.stored.value);
        EXPECT_TRUE(mesmo) << k.stored.box.toStdString() << " (" << k.stored.field.toStdString() << "): stored "
                           << k.stored.value.toString().toStdString() << ", now "
                           << agora.toString().toStdString();
        EXPECT_EQ(shown(k.box), k.text) << k.stored.box.toStdString();
        digitadas << k.stored.box;
    }
    return digitadas;
}

}  // namespace bound_boxes_detail

// After the form's edit ("Alterar"), types a stray key into every box of the record's key and
// every box kept read-only; after the save each shows what it showed and the stored row holds what
// it held, found by the key it had. Gives the boxes typed into, by object name.
inline QStringList checkKeptBoxesUnchanged(const BoundBoxesForm& f)
{
    using namespace bound_boxes_detail;
    f.edit();
    const QList<Kept> guardadas = typeIntoKeptBoxes(*f.fields);
    f.save();
    return expectKeptUnchanged(guardadas);
}

// Types every bound box of the form and checks its value in the stored row after the save; a box
// whose value does not arrive fails the test, naming it. Gives the boxes checked, by object name.
inline QStringList checkBoundBoxesRoundTrip(const BoundBoxesForm& f)
{
    using namespace bound_boxes_detail;
    // The boxes of each field, in the order bound.
    QList<QList<foundation::FieldBindings::Bound>> porCampo;
    for (const foundation::FieldBindings::Bound& b : f.fields->bound()) {
        // The record's key is what the stored row is found by: it is not typed over.
        auto* tabela = qobject_cast<db::Table*>(b.dataset);
        if (!tabela || f.skipped.contains(b.control->objectName()) || tabela->definition().isKeyField(b.field)) continue;
        auto mesmo = std::find_if(porCampo.begin(), porCampo.end(), [&](const auto& g) {
            return g.first().dataset == b.dataset && g.first().field.compare(b.field, Qt::CaseInsensitive) == 0;
        });
        if (mesmo == porCampo.end())
            porCampo.append({b});
        else
            mesmo->append(b);
    }
    QStringList conferidas;
    for (int rodada = 0;; ++rodada) {
        f.edit();
        const QList<Kept> guardadas = rodada == 0 ? typeIntoKeptBoxes(*f.fields) : QList<Kept>();
        QList<Typed> digitados;
        bool haMais = false;
        int n = 0;
        for (const auto& grupo : porCampo) {
            // The round's box of the field: the first one the user can type into, past those of
            // earlier rounds.
            int vez = 0;
            for (const foundation::FieldBindings::Bound& b : grupo) {
                ui::focusBox(b.control);
                if (!takesTyping(b.control)) continue;
                if (vez++ < rodada) continue;
                haMais = true;
                auto* tabela = static_cast<db::Table*>(b.dataset);
                QVariantList chave;
                for (const QString& k : tabela->definition().primaryKey) chave << tabela->value(k);
                if (std::any_of(chave.begin(), chave.end(), [](const QVariant& v) { return v.isNull(); })) chave.clear();
                const db::Field& campo = tabela->fieldByName(b.field);
                const QVariant valor = type(b.control, campo, f.typed.value(b.control->objectName()), rodada, ++n);
                if (!valor.isNull()) digitados.append({b.control->objectName(), tabela, b.field, chave, valor});
                break;
            }
        }
        f.save();
        expectKeptUnchanged(guardadas);
        if (!haMais) break;
        for (Typed& t : digitados) {
            if (t.key.isEmpty())
                for (const QString& k : t.table->definition().primaryKey) t.key << t.table->value(k);
            const db::FieldDef* def = t.table->definition().findField(t.field);
            const QVariant guardado = storedValue(t);
            EXPECT_TRUE(def && sameValue(*def, guardado, t.value))
                << t.box.toStdString() << " (" << t.field.toStdString() << "): typed "
                << t.value.toString().toStdString() << ", stored " << guardado.toString().toStdString();
            conferidas << t.box;
        }
    }
    return conferidas;
}

// The window shown and active, so that the keys typed reach its boxes.
inline void showActive(QWidget* window)
{
    window->show();
    QApplication::setActiveWindow(window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
}

// Each of the boxes named was among those checked.
inline void expectBoxesChecked(const QStringList& checked, const QStringList& boxes)
{
    for (const QString& box : boxes) EXPECT_TRUE(checked.contains(box)) << box.toStdString();
}

// After a record became editable ("Alterar"): the focus is in a box of the form that is shown and
// takes typing, and the keys typed add to what it holds (nothing selected for them to replace, none
// lost).
inline void expectFocusTakesTyping(QWidget* form)
{
    QWidget* foco = QApplication::focusWidget();
    ASSERT_NE(foco, nullptr) << "no box has the focus";
    ASSERT_TRUE(form->isAncestorOf(foco)) << foco->objectName().toStdString();
    ASSERT_TRUE(foco->isVisible()) << foco->objectName().toStdString() << " is not shown";
    if (auto* combo = qobject_cast<QComboBox*>(foco); combo && combo->isEditable()) foco = combo->lineEdit();
    if (auto* e = qobject_cast<QLineEdit*>(foco)) {
        ASSERT_FALSE(e->isReadOnly()) << e->objectName().toStdString();
        const QString antes = e->text();
        QTest::keyClicks(e, "7");
        EXPECT_EQ(e->text(), antes + "7") << e->objectName().toStdString();
    } else if (auto* m = qobject_cast<QPlainTextEdit*>(foco)) {
        ASSERT_FALSE(m->isReadOnly());
        const QString antes = m->toPlainText();
        QTest::keyClicks(m, "7");
        EXPECT_EQ(m->toPlainText(), antes + "7");
    } else {
        EXPECT_NE(qobject_cast<QComboBox*>(foco), nullptr) << foco->metaObject()->className();
    }
}

}  // namespace plexon::test
