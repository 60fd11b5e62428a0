/*
 * Lays out labelled fields on a QGridLayout where each label and field pair takes two grid
 * columns, moving to a new row when a field would go past the column count, and binds the boxes it
 * creates through the shared FieldBindings; the free functions wrap a layout in a group box or
 * make a page's contents scroll.
 */
#include "foundation/FieldGrid.h"

#include "foundation/FormControls.h"
#include "platform/ui/FormBlocks.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QVBoxLayout>

namespace plexon::foundation {

FieldGrid::FieldGrid(QWidget* parent, FieldBindings& bindings, int columns)
    : parent_(parent), bindings_(bindings), columns_(columns), grid_(new QGridLayout)
{
}

QLabel* FieldGrid::add(const QString& label, QWidget* field, int span)
{
    // A pair that does not fit in what is left of the row starts the next one: with 3 columns, a
    // span-2 field at column 2 goes to column 0 of the next row.
    if (column_ + span > columns_) newRow();
    QLabel* l = label.isEmpty() ? nullptr : ui::fieldLabel(parent_, {}, label, field);
    // The label sits at grid column column_*2 and the field from column_*2+1 over span*2-1
    // columns, so a span-2 field at column 0 covers grid columns 1 to 3.
    if (l) grid_->addWidget(l, row_, column_ * 2);
    grid_->addWidget(field, row_, column_ * 2 + 1, 1, span * 2 - 1);
    column_ += span;
    return l;
}

QLineEdit* FieldGrid::text(const QString& label, const QString& name, int maxLength, int span)
{
    QLineEdit* e = edit(name, maxLength);
    add(label, e, span);
    return e;
}

QLineEdit* FieldGrid::field(const QString& label, const QString& name, db::Dataset* ds, const QString& field,
                            int maxLength, int span)
{
    QLineEdit* e = text(label, name, maxLength, span);
    bindings_.bind(e, ds, field);
    return e;
}

QCheckBox* FieldGrid::logical(const QString& label, const QString& name, db::Dataset* ds, const QString& field)
{
    QCheckBox* c = checkBox(label, name);
    bindings_.bind(c, ds, field);
    return c;
}

QCheckBox* FieldGrid::checkBox(const QString& label, const QString& name)
{
    auto* c = new QCheckBox(label);
    c->setObjectName(name);
    // No label: the check box shows its own text and sits in the field's column.
    add({}, c);
    return c;
}

QComboBox* FieldGrid::choice(const QString& label, const QString& name, db::Dataset* ds, const QString& field,
                             const QList<QPair<QString, QVariant>>& items)
{
    auto* c = new QComboBox;
    c->setObjectName(name);
    // The items' data are the stored values that the bindings look up on load() and write back on
    // store().
    for (const auto& [text, value] : items) c->addItem(text, value);
    bindings_.bind(c, ds, field);
    add(label, c);
    return c;
}

void FieldGrid::newRow()
{
    ++row_;
    column_ = 0;
}

QGroupBox* groupBox(const QString& title, const QString& name, QLayout* content)
{
    auto* g = new QGroupBox(title);
    g->setObjectName(name);
    g->setLayout(content);
    return g;
}

QVBoxLayout* scrollingContent(QWidget* page)
{
    auto* area = new QScrollArea;
    // The inner widget resizes with the area, so it scrolls only when the page is smaller than its
    // contents.
    area->setWidgetResizable(true);
    area->setFrameShape(QFrame::NoFrame);
    auto* inner = new QWidget;
    area->setWidget(inner);
    auto* outer = new QVBoxLayout(page);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(area);
    // The caller's widgets go into the inner widget's layout, not the page's.
    return new QVBoxLayout(inner);
}

}  // namespace plexon::foundation
