#pragma once
// The layout check of pages drawn by the text-report engine (character cells in a fixed-pitch
// font): what a reader would reject on the drawn page, from the page's own cells.
//  - type below 6 points;
//  - a line below the printable area, or a character past its right edge;
//  - a text cut with "…", unless its column lies in a box declared fixed (a column of a list
//    whose narrowing the user was told about);
//  - a row of "-" that a text was written over (dashes running straight into a letter or digit);
//  - a figure that does not read as one whole amount: two amounts run together ("1.234,5612,00"),
//    an amount cut short ("599.999.99") or overwritten ("9.999.9999.999.999,").
#include "platform/print/GraphicJob.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

namespace plexon::test {

// Columns (1-based, both included) where a cut marked "…" is declared.
using FixedColumns = QList<QPair<int, int>>;

// One line per fault: "<where>, page n, line m: ...".
QStringList textPageFaults(const print::DrawnPage& page, const QString& where, int pageNumber,
                           const FixedColumns& fixed = {});

// True when `token` holds digits with "." or "," between them and does not read as one
// amount written as this program writes them ("1.234.567,89", "12,5", "-3,00").
bool isBrokenAmount(const QString& token);

// While it lives, every page a drawn job draws is checked and its faults gathered.
class DrawnPageWatch {
public:
    DrawnPageWatch();
    ~DrawnPageWatch();
    DrawnPageWatch(const DrawnPageWatch&) = delete;
    DrawnPageWatch& operator=(const DrawnPageWatch&) = delete;

    QString context;  // put before the page number in the faults (the document, the choice)
    FixedColumns fixed;
    QStringList faults;
    QList<print::DrawnPage> pages;  // every page drawn, in order

private:
    print::DrawnPageObserver previous_;
};

}  // namespace plexon::test
