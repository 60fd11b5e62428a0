/*
 * Checks pages drawn by the text-report engine for layout faults and gathers them. textPageFaults
 * rebuilds each non-blank line's text from its cells and tests it in several ways: its bottom and
 * last drawn column against the printable area, "…" marks outside declared fixed columns, dashes
 * running into a letter or digit, and tokens that isBrokenAmount rejects. DrawnPageWatch installs
 * a page observer for its lifetime and sets the one it replaced back when it is destroyed.
 */
#include "TextPageCheck.h"

#include <QRegularExpression>

namespace plexon::test {

namespace {

// The smallest type a reader reads on paper.
constexpr qreal kMinPoints = 6;
// Points a character may pass the page by (rounding of the fitted font).
constexpr qreal kPageTolerance = 0.5;

const QString kCutMark = QStringLiteral("\u2026");

// A cell counts as drawn when it is not empty, its first character is not a control character, and
// it is not a single space.
bool isDrawn(const QString& cell)
{
    return !cell.isEmpty() && cell.at(0).unicode() >= 0x20 && cell != QLatin1String(" ");
}

bool inFixedBox(int column, const FixedColumns& fixed)
{
    for (const auto& [first, last] : fixed)
        if (column >= first && column <= last) return true;
    return false;
}

}  // namespace

// Trailing . , ; : are stripped first. "1.234,5612,00" is broken because ",00" is left over after
// 1.234,5612, and "599.999.99" is broken because .99 is no group of three. "12,5" matches and
// passes. "05/03/2024" holds "/", and "3333-4444" has an inner dash, so neither is taken for an
// amount.
bool isBrokenAmount(const QString& token)
{
    static const QRegularExpression separatedDigits(QStringLiteral("\\d[.,]\\d"));
    static const QRegularExpression other(QStringLiteral("[^0-9.,+-]"));
    static const QRegularExpression amount(QStringLiteral("^[-+]?(\\d{1,3}(\\.\\d{3})*|\\d+)(,\\d+)?-?$"));
    QString t = token;
    while (!t.isEmpty() && QStringLiteral(".,;:").contains(t.back())) t.chop(1);
    // Words, dates, codes and phone numbers are no amounts.
    const bool innerDash = t.indexOf(QLatin1Char('-'), 1) > 0 && !t.endsWith(QLatin1Char('-'));
    if (!t.contains(separatedDigits) || t.contains(other) || innerDash) return false;
    return !amount.match(t).hasMatch();
}

QStringList textPageFaults(const print::DrawnPage& page, const QString& where, int pageNumber, const FixedColumns& fixed)
{
    QStringList faults;
    const QString at = QStringLiteral("%1, page %2, line ").arg(where).arg(pageNumber);
    // The 0.05 slack keeps a size that prints as 6.0 at one decimal from being reported as below
    // 6.
    if (page.pointSize < kMinPoints - 0.05)
        faults << QStringLiteral("%1, page %2: type of %3 pt, below %4").arg(where).arg(pageNumber).arg(page.pointSize, 0, 'f', 1).arg(kMinPoints);
    for (int l = 0; l < page.lines.size(); ++l) {
        const QStringList& cells = page.lines[l];
        QString text;
        int lastColumn = 0;
        for (int c = 0; c < cells.size(); ++c) {
            const QString& cell = cells[c];
            // Undrawn cells become one space, so a position in text points back to its cell for
            // the column reported at the cut-mark check.
            text += isDrawn(cell) ? cell : QStringLiteral(" ");
            if (isDrawn(cell)) lastColumn = c + 1;
        }
        // Blank lines are skipped whole, so empty lines past the page never count as faults.
        if (lastColumn == 0) continue;
        const QString line = at + QString::number(l + 1) + QStringLiteral(": ");
        const qreal bottom = (l + 1) * page.lineHeight;
        if (bottom > page.area.height() + kPageTolerance)
            faults << line + QStringLiteral("below the page (%1 of %2 pt)").arg(bottom, 0, 'f', 1).arg(page.area.height(), 0, 'f', 1);
        const qreal right = lastColumn * page.columnWidth;
        if (right > page.area.width() + kPageTolerance)
            faults << line + QStringLiteral("past the page's right edge (%1 of %2 pt)")
                                 .arg(right, 0, 'f', 1)
                                 .arg(page.area.width(), 0, 'f', 1);
        for (int c = text.indexOf(kCutMark); c >= 0; c = text.indexOf(kCutMark, c + 1))
            if (!inFixedBox(c + 1, fixed))
                faults << line + QStringLiteral("cut at column %1: \"%2\"").arg(c + 1).arg(text.trimmed());
        static const QRegularExpression overRule(QStringLiteral("--[\\p{L}\\p{N}]"));
        if (text.contains(overRule)) faults << line + QStringLiteral("text over a rule: \"%1\"").arg(text.trimmed());
        for (const QString& token : text.split(QLatin1Char(' '), Qt::SkipEmptyParts))
            if (isBrokenAmount(token)) faults << line + QStringLiteral("amounts run together or cut: \"%1\"").arg(token);
    }
    return faults;
}

DrawnPageWatch::DrawnPageWatch()
{
    // The page number is the count after appending, so the first page is 1. context and fixed are
    // read at each page, so they may be changed between jobs.
    previous_ = print::setDrawnPageObserver([this](const print::DrawnPage& page) {
        pages << page;
        faults << textPageFaults(page, context, int(pages.size()), fixed);
    });
}

DrawnPageWatch::~DrawnPageWatch()
{
    print::setDrawnPageObserver(previous_);
}

}  // namespace plexon::test
