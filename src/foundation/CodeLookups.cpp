/*
 * Fills combo boxes from lookup queries and keeps each paired code box and its combo in step.
 * `add` records a Lookup in `lookups_`, the only state the methods share. `pair` stores the box in
 * that record and wires the box's text to the combo's choice, and the user's choice back to the
 * box. `fill` reloads the items with the combo's signals blocked, then restores the choice: from
 * the box when the combo is paired, otherwise from the code chosen before.
 */
#include "foundation/CodeLookups.h"

#include "core/Contexto.h"
#include "platform/db/Query.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>

namespace plexon::foundation {

namespace {

// The widest a dropped list grows for its texts, in pixels.
constexpr int kWidestList = 480;

// Whole-number codes are kept as int, as the bound fields give them.
QVariant codeOf(const QVariant& value)
{
    // Every integer kind becomes int, so a LongLong 7 and an Int 7 are the same item data for
    // `findData`; other types pass unchanged.
    switch (value.typeId()) {
        case QMetaType::Short:
        case QMetaType::Int:
        case QMetaType::Long:
        case QMetaType::LongLong:
        case QMetaType::UInt:
        case QMetaType::ULongLong:
            return value.toInt();
        default:
            return value;
    }
}

// The item whose code is the box's text, or -1.
int itemOfText(QComboBox* combo, const QString& text)
{
    // Both sides are trimmed and compared as text, so a box holding " 7" finds the item whose data
    // is int 7; the first match wins, and the empty item, whose data is invalid, never matches.
    const QString code = text.trimmed();
    if (code.isEmpty()) return -1;
    for (int i = 0; i < combo->count(); ++i) {
        const QVariant data = combo->itemData(i);
        if (data.isValid() && data.toString().trimmed() == code) return i;
    }
    return -1;
}

}  // namespace

QVariantList branchValues(const QString& sql)
{
    return sql.contains(QLatin1Char('?')) ? QVariantList{core::contexto().FilialAtual} : QVariantList{};
}

void fillLookupItems(QComboBox* combo, const QString& sql, const QVariantList& values, const LookupItems& items)
{
    db::Query q(db::aliases::kBrixel, sql);
    for (const QVariant& v : values) q.addBindValue(v);
    q.open();
    QList<int> shown;
    // Column 0 is the code, so shown texts start at column 1; the kept columns are then removed by
    // their index.
    for (int f = 1; f < q.fieldCount(); ++f) shown << f;
    for (const LookupItems::Kept& k : items.kept) shown.removeAll(q.fieldByName(k.field).index());
    combo->clear();
    if (items.emptyItem) combo->addItem(QString(), QVariant());
    for (q.first(); !q.eof(); q.next()) {
        QStringList texts;
        for (int f : shown) {
            if (items.skipNull && q.field(f).isNull()) continue;
            const QString text = q.field(f).asString();
            texts << (items.trimmed ? text.trimmed() : text);
        }
        // With separator " - ", a row (7, "ALFA", "SP") gives the text "ALFA - SP" and the data
        // int 7.
        combo->addItem(texts.join(items.separator), codeOf(q.field(0).value()));
        for (const LookupItems::Kept& k : items.kept)
            combo->setItemData(combo->count() - 1, q.fieldByName(k.field).asString(), k.role);
    }
}

QComboBox* CodeLookups::add(QComboBox* combo, const QString& sql, const QString& separator, bool emptyItem)
{
    lookups_.append({combo, sql, separator, emptyItem});
    // Long texts widen the dropped list, never the combo on its page.
    combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    combo->setMinimumContentsLength(6);
    return combo;
}

void CodeLookups::pair(QComboBox* combo, QLineEdit* box)
{
    for (Lookup& l : lookups_)
        if (l.combo == combo) l.box = box;
    QObject::connect(box, &QLineEdit::textChanged, combo, [combo](const QString& text) {
        const QSignalBlocker blocker(combo);
        combo->setCurrentIndex(itemOfText(combo, text));
    });
    // `activated` comes only from a user's choice, so an index set by code never writes back into
    // the box; choosing the empty item writes empty text.
    QObject::connect(combo, &QComboBox::activated, box, [combo, box](int index) {
        box->setText(combo->itemData(index).toString().trimmed());
    });
}

void CodeLookups::fill(QComboBox* combo)
{
    for (const Lookup& l : lookups_)
        if (l.combo == combo) fill(l);
}

void CodeLookups::fillAll()
{
    for (const Lookup& l : lookups_) fill(l);
}

void CodeLookups::fill(const Lookup& l)
{
    const QVariant chosen = l.combo->currentIndex() >= 0 ? l.combo->currentData() : QVariant();
    const QSignalBlocker blocker(l.combo);
    fillLookupItems(l.combo, l.sql, branchValues(l.sql), {.separator = l.separator, .emptyItem = l.emptyItem});
    QAbstractItemView* view = l.combo->view();
    // The dropped list only ever widens: a hint of 300 gives 324, and one of 600 stops at 480.
    view->setMinimumWidth(qMax(view->minimumWidth(), qMin(view->sizeHintForColumn(0) + 24, kWidestList)));
    // A paired combo follows its box's text; otherwise the earlier code is looked up again (-1
    // when it is gone), or, with no earlier choice, the empty item or nothing is chosen.
    if (l.box)
        l.combo->setCurrentIndex(itemOfText(l.combo, l.box->text()));
    else
        l.combo->setCurrentIndex(chosen.isValid() ? l.combo->findData(chosen) : (l.emptyItem ? 0 : -1));
}

void CodeLookups::setReadOnly(bool readOnly)
{
    for (const Lookup& l : lookups_)
        if (l.box) l.combo->setEnabled(!readOnly);
}

}  // namespace plexon::foundation
