/*
 * Small constructors for form pieces. Each creates its widgets or layouts with new and hands them
 * to the caller, parented where a parent is passed. A layout returned without a parent belongs to
 * whatever it is set on.
 */
#include "platform/ui/FormBlocks.h"

#include "platform/db/Query.h"

#include <QFont>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSizePolicy>
#include <QTableView>
#include <QTableWidget>

namespace plexon::ui {

QPushButton* namedButton(QWidget* parent, const QString& objectName, const QString& text)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(objectName);
    return b;
}

void keepPlaceWhenHidden(QWidget* control, bool keep)
{
    QSizePolicy policy = control->sizePolicy();
    policy.setRetainSizeWhenHidden(keep);
    control->setSizePolicy(policy);
}

void showsDigitsOnly(QWidget* box)
{
    QFont font = box->font();
    // The flag is added to the font's existing strategy, so the other strategy flags it carries
    // are kept.
    font.setStyleStrategy(QFont::StyleStrategy(font.styleStrategy() | QFont::PreferNoShaping));
    box->setFont(font);
}

QHBoxLayout* buttonRow(std::initializer_list<QAbstractButton*> buttons)
{
    auto* row = new QHBoxLayout;
    // The stretch goes in before the buttons, so the buttons sit at the right edge.
    row->addStretch(1);
    for (QAbstractButton* b : buttons) row->addWidget(b);
    return row;
}

QTableWidget* editGrid(QWidget* parent, const QString& objectName, const QStringList& titles, int stretchColumn)
{
    auto* grid = new QTableWidget(0, int(titles.size()), parent);
    grid->setObjectName(objectName);
    grid->setHorizontalHeaderLabels(titles);
    // Before any row sizes them, the columns are wide enough for their whole titles.
    QHeaderView* header = grid->horizontalHeader();
    for (int c = 0; c < grid->columnCount(); ++c)
        header->resizeSection(c, qMax(header->defaultSectionSize(), header->sectionSizeHint(c)));
    // A negative stretchColumn leaves every column at the width set above.
    if (stretchColumn >= 0) header->setSectionResizeMode(stretchColumn, QHeaderView::Stretch);
    grid->verticalHeader()->hide();
    return grid;
}

QLabel* fieldLabel(QWidget* parent, const QString& objectName, const QString& text, QWidget* field)
{
    auto* l = new QLabel(text, parent);
    if (!objectName.isEmpty()) l->setObjectName(objectName);
    l->setBuddy(field);
    return l;
}

QGridLayout* labelledGrid(std::initializer_list<LabelledField> rows)
{
    auto* grid = new QGridLayout;
    int r = 0;
    for (const LabelledField& f : rows) {
        grid->addWidget(f.label, r, 0);
        // r advances only after the field is placed, so each label and its field share one row.
        grid->addWidget(f.field, r++, 1);
    }
    return grid;
}

SearchList searchList(QWidget* dialog, const QString& database, QList<GridColumn> columns)
{
    SearchList list;
    // The grid is a child of the dialog; the query and the model are also given the dialog at
    // construction. The model reads the query through the given columns, and bindTableView ties it
    // to the grid.
    list.query = new db::Query(dialog);
    list.query->setObjectName(QStringLiteral("qrPesq"));
    list.query->setDatabaseName(database);
    list.grid = new QTableView(dialog);
    list.grid->setObjectName(QStringLiteral("DBGrid1"));
    list.model = new DatasetModel(list.query, std::move(columns), dialog);
    bindTableView(list.grid, list.model);
    return list;
}

}  // namespace plexon::ui
