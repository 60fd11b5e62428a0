#include "platform/db/PgOrderBy.h"

#include "platform/db/OrderBy.h"

#include <QList>
#include <QRegularExpression>
#include <algorithm>

namespace plexon::db {

namespace {

constexpr auto kNoCase = QRegularExpression::CaseInsensitiveOption;
constexpr auto kNoCaseMultiLine =
    QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption;

// A name without its quotes, in lower case, as the server matches it.
QString bareName(const QString& name)
{
    const bool quoted = name.size() > 1 && name.startsWith(QLatin1Char('"')) && name.endsWith(QLatin1Char('"'));
    return (quoted ? name.mid(1, name.size() - 2) : name).toLower();
}

// An item of a select list: its expression and the bare name of its result column, empty when
// the server makes one up ("COUNT(*)") or the item stands for several ("*").
struct SelectItem {
    QString expression;
    QString name;
};
using SelectList = QList<SelectItem>;

SelectList selectItems(const QString& list)
{
    static const QRegularExpression quantifier(QStringLiteral("^\\s*(?:DISTINCT|ALL)\\b"), kNoCase);
    static const QRegularExpression aliased(
        QStringLiteral("^(.*?[^\\s])\\s+(AS\\s+)?(\"[^\"]+\"|[A-Za-z_][A-Za-z0-9_]*)$"), kNoCaseMultiLine);
    // "a - b", "x COLLATE PTBR_CI" and "CASE ... END" end in a word that is no alias.
    static const QRegularExpression openEnd(QStringLiteral("(?:[-+*/%|=<>]|\\bCOLLATE)$"), kNoCase);
    static const QRegularExpression keyword(QStringLiteral("^(?:END|NULL|TRUE|FALSE)$"), kNoCase);
    static const QRegularExpression column(
        QStringLiteral("^(?:(?:\"[^\"]+\"|[A-Za-z_][A-Za-z0-9_]*)\\.)*(\"[^\"]+\"|[A-Za-z_][A-Za-z0-9_]*)$"));
    QString items = list;
    items.remove(quantifier);
    SelectList out;
    for (const QString& item : splitSqlList(items)) {
        const QRegularExpressionMatch a = aliased.match(item);
        if (a.hasMatch() && !a.captured(1).contains(openEnd) &&
            (!a.captured(2).isEmpty() || !a.captured(3).contains(keyword)))
            out.append({a.captured(1), bareName(a.captured(3))});
        else if (const QRegularExpressionMatch c = column.match(item); c.hasMatch())
            out.append({item, bareName(c.captured(1))});
        else
            out.append({item, QString()});
    }
    return out;
}

bool hasStar(const SelectList& list)
{
    return std::any_of(list.begin(), list.end(),
                       [](const SelectItem& item) { return item.expression.endsWith(QLatin1Char('*')); });
}

// The position a term gives ("2"), 0 when it gives none.
int positionOf(const QString& term)
{
    bool number = false;
    const int position = term.toInt(&number);
    return number ? position : 0;
}

// The result column of a set operation that an order term names, by position, by the name of a
// result column, or by an item of any of its selects; empty when none.
QString resultColumn(const QString& term, const QList<SelectList>& branches)
{
    if (branches.isEmpty()) return {};
    const SelectList& first = branches.first();
    if (const int position = positionOf(term); position > 0)
        return hasStar(first) || position > first.size() ? QString() : first[position - 1].name;
    const QString name = bareName(term);
    for (const SelectItem& item : first)
        if (item.name == name) return name;
    if (hasStar(first)) return {};
    const QString expression = term.simplified();
    for (const SelectList& branch : branches) {
        if (hasStar(branch)) continue;
        for (qsizetype k = 0; k < branch.size() && k < first.size(); ++k)
            if (branch[k].name == name ||
                branch[k].expression.simplified().compare(expression, Qt::CaseInsensitive) == 0)
                return first[k].name;
    }
    return {};
}

// The expression a term of a select's order stands for: the item at its position, or the one
// its name is given to (the server takes a result column's name for itself only when it stands
// alone); empty for a position that gives no expression.
QString selectExpression(const QString& term, const SelectList& list)
{
    static const QRegularExpression bare(QStringLiteral("^(?:\"[^\"]+\"|[A-Za-z_][A-Za-z0-9_]*)$"));
    if (const int position = positionOf(term); position > 0)
        return hasStar(list) || position > list.size() ? QString() : list[position - 1].expression;
    if (term.contains(bare)) {
        const QString name = bareName(term);
        for (const SelectItem& item : list)
            if (item.name == name) return item.expression;
    }
    return term;
}

struct OrderTerm {
    QString text;  // as given
    QString body;  // what is ordered
    bool folded = false;
    QString direction;
    QString nulls;
};

OrderTerm orderTerm(const QString& text)
{
    static const QRegularExpression parts(
        QStringLiteral("^(.*?)(\\s+COLLATE\\s+PTBR_CI)?(\\s+(?:ASC|DESC))?(\\s+NULLS\\s+(?:FIRST|LAST))?$"),
        kNoCaseMultiLine);
    const QRegularExpressionMatch m = parts.match(text);
    OrderTerm t{text, m.captured(1), !m.captured(2).isEmpty(), m.captured(3), m.captured(4)};
    if (t.nulls.isEmpty())
        t.nulls = t.direction.trimmed().compare(QLatin1String("DESC"), Qt::CaseInsensitive) == 0
                      ? QStringLiteral(" NULLS LAST")
                      : QStringLiteral(" NULLS FIRST");
    return t;
}

// What one bracket level of the statement holds so far.
struct Level {
    qsizetype selectStart = -1;    // in the statement: the select list being read
    qsizetype compoundStart = -1;  // in the output: the first SELECT
    bool setOperation = false;
    bool distinct = false;
    bool bracketedFirst = false;  // the first select of a set operation is in brackets
    QList<SelectList> branches;   // the select lists read
    qsizetype orderStart = -1;    // in the output: "ORDER BY" being read, and its list
    qsizetype listStart = -1;
};

// Writes the order list of a level that ends here in the server's terms.
void closeOrder(QString& out, Level& level)
{
    if (level.listStart < 0) return;
    const QString list = out.mid(level.listStart);
    qsizetype end = list.size();
    while (end > 0 && list[end - 1].isSpace()) --end;
    QList<OrderTerm> terms;
    bool folded = false;
    for (const QString& text : splitSqlList(list.left(end))) {
        terms << orderTerm(text);
        folded = folded || terms.last().folded;
    }
    const bool wrap =
        folded && (level.setOperation || level.distinct) && !level.bracketedFirst && level.compoundStart >= 0;
    const SelectList select = level.branches.isEmpty() ? SelectList() : level.branches.last();
    QStringList written;
    for (const OrderTerm& t : terms) {
        QString body = t.body;
        if (wrap && (t.folded || positionOf(body) == 0)) {
            if (const QString name = resultColumn(body, level.branches); !name.isEmpty()) body = name;
        } else if (!wrap && t.folded) {
            body = selectExpression(body, select);
        }
        // A position that names no column is left as it is, for the server to refuse.
        if (t.body.isEmpty() || (t.folded && positionOf(body) > 0) || body.isEmpty())
            written << t.text;
        else
            written << (t.folded ? QStringLiteral("plx_ci(%1)").arg(body) : body) + t.direction + t.nulls;
    }
    const QString clause = out.mid(level.orderStart, level.listStart - level.orderStart) + QLatin1Char(' ') +
                           written.join(QStringLiteral(", ")) + list.mid(end);
    if (wrap)
        out = out.left(level.compoundStart) + QLatin1String("SELECT * FROM (") +
              out.mid(level.compoundStart, level.orderStart - level.compoundStart) + QLatin1String(") plx_u ") + clause;
    else
        out = out.left(level.orderStart) + clause;
    level.orderStart = level.listStart = -1;
}

}  // namespace

QString serverOrderBy(const QString& sql)
{
    static const QRegularExpression orderBy(QStringLiteral("ORDER\\s+BY\\b"), kNoCase);
    static const QRegularExpression distinct(QStringLiteral("\\s+DISTINCT\\b(?!\\s+ON\\b)"), kNoCase);
    QString out;
    out.reserve(sql.size() + 64);
    QList<Level> levels(1);
    auto closeSelect = [&](qsizetype end) {
        Level& level = levels.last();
        if (level.selectStart < 0) return;
        level.branches << selectItems(sql.mid(level.selectStart, end - level.selectStart));
        level.selectStart = -1;
    };
    const qsizetype n = sql.size();
    for (qsizetype i = 0; i < n;) {
        const QChar c = sql[i];
        qsizetype next = i + 1;
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            const qsizetype end = sql.indexOf(c, i + 1);
            next = end < 0 ? n : end + 1;
        } else if (c == QLatin1Char('-') && i + 1 < n && sql[i + 1] == QLatin1Char('-')) {
            const qsizetype end = sql.indexOf(QLatin1Char('\n'), i);
            next = end < 0 ? n : end;
        } else if (c.isLetterOrNumber() || c == QLatin1Char('_')) {
            while (next < n && (sql[next].isLetterOrNumber() || sql[next] == QLatin1Char('_'))) ++next;
            const QStringView word = QStringView(sql).mid(i, next - i);
            auto is = [&word](const char* keyword) {
                return word.compare(QLatin1String(keyword), Qt::CaseInsensitive) == 0;
            };
            Level& level = levels.last();
            if (is("ORDER")) {
                const QRegularExpressionMatch m = orderBy.match(sql, i, QRegularExpression::NormalMatch,
                                                                QRegularExpression::AnchorAtOffsetMatchOption);
                if (m.hasMatch()) {
                    closeSelect(i);
                    closeOrder(out, level);
                    level.orderStart = out.size();
                    out += m.captured(0);
                    level.listStart = out.size();
                    i = m.capturedEnd(0);
                    continue;
                }
            }
            if (is("UNION") || is("EXCEPT") || is("INTERSECT")) {
                closeSelect(i);
                closeOrder(out, level);
                level.bracketedFirst = level.bracketedFirst || level.compoundStart < 0;
                level.setOperation = true;
            } else if (is("LIMIT") || is("OFFSET") || is("FETCH") || is("FOR")) {
                closeSelect(i);
                closeOrder(out, level);
            } else if (is("SELECT")) {
                if (level.compoundStart < 0) level.compoundStart = out.size();
                level.selectStart = next;
                level.distinct = level.distinct || distinct
                                                       .match(sql, next, QRegularExpression::NormalMatch,
                                                              QRegularExpression::AnchorAtOffsetMatchOption)
                                                       .hasMatch();
            } else if (is("FROM")) {
                closeSelect(i);
            }
        } else if (c == QLatin1Char('(')) {
            levels.append(Level());
        } else if (c == QLatin1Char(')') || c == QLatin1Char(';')) {
            closeSelect(i);
            closeOrder(out, levels.last());
            if (c == QLatin1Char(';'))
                levels.last() = Level();
            else if (levels.size() > 1)
                levels.removeLast();
        }
        out += QStringView(sql).mid(i, next - i);
        i = next;
    }
    for (qsizetype k = levels.size() - 1; k >= 0; --k) closeOrder(out, levels[k]);
    return out;
}

}  // namespace plexon::db
