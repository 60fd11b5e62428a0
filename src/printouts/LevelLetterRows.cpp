/*
 * Decides, for each row of a level quote's tree, whether the letter prints it and with what value,
 * in three passes. The first pass sets the printed and valued flags from the ticks. The second
 * folds each uncovered amount into its valued group, or otherwise prints that amount on its own
 * row. The third gives every group that took amounts a quantity and unit price whose product holds
 * them all.
 */
#include "printouts/LevelLetterRows.h"

namespace plexon::printouts {

using core::Currency;

QHash<int, LetterRow> quoteLetterRows(const QList<TreeAmount>& rows, const LetterChoice& choice)
{
    QHash<int, LetterRow> letter;
    QHash<int, int> groupRow;  // Nivel1 -> the group row's item
    for (const TreeAmount& r : rows) {
        LetterRow l;
        if (r.nivel3 <= 0) {
            const bool group = r.nivel2 == 0;
            l.printed = group ? choice.groups : choice.subgroups;
            l.withValue = l.printed && (group ? choice.groupValues : choice.subgroupValues);
            if (group) groupRow.insert(r.nivel1, r.item);
        }
        letter.insert(r.item, l);
    }
    if (!choice.groupValues && !choice.subgroupValues) return letter;  // the total alone

    QHash<int, Currency> taken;  // by the group row's item: the amounts its value holds besides its own
    for (const TreeAmount& r : rows) {
        LetterRow& l = letter[r.item];
        const Currency amount = r.quantity * r.netPrice;
        // Items, rows already printed with a value and rows worth zero need nothing more.
        if (r.nivel3 > 0 || l.withValue || amount == Currency()) continue;
        if (r.nivel2 != 0) {
            const auto group = groupRow.constFind(r.nivel1);
            if (group != groupRow.cend() && letter.value(*group).withValue) {
                taken[*group] += amount;
                continue;
            }
        }
        l.printed = l.withValue = true;
    }
    for (const TreeAmount& r : rows) {
        const auto extra = taken.constFind(r.item);
        if (extra == taken.cend()) continue;
        LetterRow& l = letter[r.item];
        const Currency value = r.quantity * r.netPrice + *extra;
        // A row of quantity zero prints 1. For example, own 0 plus 150.00 taken prints 1 at
        // 150.00, while 2 worth 100.00 plus 50.00 taken prints 2 at 75.00.
        l.quantity = r.quantity != Currency() ? r.quantity : Currency(1);
        l.unitPrice = value / *l.quantity;
    }
    return letter;
}

}  // namespace plexon::printouts
