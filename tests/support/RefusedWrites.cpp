/*
 * Makes a table refuse writes with a trigger. Off the server the trigger uses SQLite syntax with
 * RAISE(ABORT). On the server it is a PostgreSQL row trigger calling a plpgsql function named
 * after the trigger with `_fn`. `allowWrites` drops whatever `refuseWrites` made, matched by
 * `name`.
 */
#include "support/RefusedWrites.h"

#include "platform/db/Database.h"
#include "support/DatabaseServer.h"

namespace plexon::test {

namespace {

QString quotedText(QString text)
{
    // Doubles each quote: it's becomes 'it''s'.
    return QLatin1Char('\'') + text.replace(QLatin1Char('\''), QLatin1String("''")) + QLatin1Char('\'');
}

QString when(const RefusedWrites& r)
{
    // With an empty condition there is no WHEN clause, and the trigger fires for every row.
    return r.condition.isEmpty() ? QString() : QStringLiteral(" WHEN (%1)").arg(r.condition);
}

}  // namespace

void refuseWrites(db::Database& database, const RefusedWrites& r)
{
    database.table(r.table);
    if (!onDatabaseServer()) {
        database.exec(QStringLiteral("CREATE TRIGGER %1 BEFORE %2 ON %3%4 BEGIN SELECT RAISE(ABORT, %5); END")
                          .arg(r.name, r.event, r.table, when(r), quotedText(r.message)));
        return;
    }
    // The body is quoted again below as the function's string literal, so a quote in the message
    // is doubled twice: a'b becomes 'BEGIN RAISE EXCEPTION ''a''''b''; END'.
    const QString body = QStringLiteral("BEGIN RAISE EXCEPTION %1; END").arg(quotedText(r.message));
    database.exec(
        QStringLiteral("CREATE FUNCTION %1_fn() RETURNS trigger LANGUAGE plpgsql AS %2").arg(r.name, quotedText(body)));
    database.exec(QStringLiteral("CREATE TRIGGER %1 BEFORE %2 ON %3 FOR EACH ROW%4 EXECUTE FUNCTION %1_fn()")
                      .arg(r.name, r.event, r.table, when(r)));
}

void allowWrites(db::Database& database, const RefusedWrites& r)
{
    if (!onDatabaseServer()) {
        // SQLite trigger names are not tied to a table, while PostgreSQL needs ON table.
        database.exec(QStringLiteral("DROP TRIGGER %1").arg(r.name));
        return;
    }
    database.exec(QStringLiteral("DROP TRIGGER %1 ON %2").arg(r.name, r.table));
    // The function goes after the trigger that calls it, since the trigger depends on it.
    database.exec(QStringLiteral("DROP FUNCTION %1_fn()").arg(r.name));
}

}  // namespace plexon::test
