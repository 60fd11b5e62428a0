/*
 * Rewrites an ORDER BY clause so that every text term sorts with the folding collation. The
 * clause's list is split into terms at the top-level commas. Each term then gets COLLATE inserted
 * before its ASC or DESC suffix.
 */
#include "platform/db/OrderBy.h"

#include "platform/db/Collation.h"

#include <QRegularExpression>
#include <QStringList>

namespace plexon::db {

QStringList splitSqlList(const QString& list)
{
    QStringList terms;
    int depth = 0;
    QChar quote;
    qsizetype start = 0;
    for (qsizetype i = 0; i < list.size(); ++i) {
        const QChar c = list[i];
        // Inside quotes, characters are skipped until the same mark appears again, so commas and
        // brackets there are ignored. A doubled quote closes and reopens the quote, which leaves
        // the state unchanged.
        if (!quote.isNull()) {
            if (c == quote) quote = QChar();
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            quote = c;
        } else if (c == QLatin1Char('(')) {
            ++depth;
        } else if (c == QLatin1Char(')')) {
            --depth;
        } else if (c == QLatin1Char(',') && depth == 0) {
            terms << list.mid(start, i - start).trimmed();
            start = i + 1;
        }
    }
    // The text after the last comma is always added, so an empty list yields one empty term.
    terms << list.mid(start).trimmed();
    return terms;
}

QString foldedOrderBy(const QString& clause)
{
    static const QRegularExpression orderBy(
        QStringLiteral("^\\s*order\\s+by\\s+(.+?)\\s*$"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression direction(
        QStringLiteral("^(.+?)(\\s+(?:asc|desc))?$"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression collate(QStringLiteral("\\bcollate\\b"), QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = orderBy.match(clause);
    if (!m.hasMatch()) return clause;

    QStringList terms;
    for (const QString& term : splitSqlList(m.captured(1))) {
        const QRegularExpressionMatch t = direction.match(term);
        if (term.isEmpty() || term.contains(collate) || !t.hasMatch()) {
            terms << term;
            continue;
        }
        // For example, "Codigo DESC" becomes "Codigo COLLATE", then kFoldCollation, then " DESC".
        // The lazy first group leaves the direction suffix for the second group.
        terms << t.captured(1) + QLatin1String(" COLLATE ") + QLatin1String(kFoldCollation) + t.captured(2);
    }
    // The result always starts with "ORDER BY" and joins the terms with a comma and a space,
    // whatever spacing the input had.
    return QStringLiteral("ORDER BY ") + terms.join(QStringLiteral(", "));
}

}  // namespace plexon::db
