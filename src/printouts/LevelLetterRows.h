#pragma once
// Which rows of a level quote its letter prints, and with what value. The ticks choose the levels
// that print and whether with their values; whatever the choice, the rows printed with a value
// hold every amount of the tree, so that the letter adds up to the document's total: the amount
// of a subgroup the letter leaves off or prints without value goes into the value of its group
// when the group prints with one; an amount no such group takes (a group's own amount when only
// the subgroups show values, a subgroup without its group) prints on its own row, with its value.
// A letter ticked without any value prints the total alone. Items (the third level) never print.
#include "core/Currency.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <optional>

namespace plexon::printouts {

// The ticks of " Imprimir ": groups and subgroups printed, and with their values.
struct LetterChoice {
    bool groups = false, groupValues = false;
    bool subgroups = false, subgroupValues = false;
};

// A row of the tree with what it is worth: its quantity times its net price.
struct TreeAmount {
    int item = 0;
    int nivel1 = 0, nivel2 = 0, nivel3 = 0;
    core::Currency quantity, netPrice;
};

struct LetterRow {
    bool printed = false;
    bool withValue = false;
    // A row whose value takes other rows' amounts prints this quantity (its own, or 1 for a row of
    // none) and this unit price: their product is the value it holds.
    std::optional<core::Currency> quantity;
    core::Currency unitPrice;
};

// By `TreeAmount::item`.
QHash<int, LetterRow> quoteLetterRows(const QList<TreeAmount>& rows, const LetterChoice& choice);

// What the report needs of the rows left in the item query: those printed without value (by
// `Item`), and whether the letter prints any value at all.
struct LetterRows {
    QSet<int> withoutValue;
    bool values = true;
};

}  // namespace plexon::printouts
