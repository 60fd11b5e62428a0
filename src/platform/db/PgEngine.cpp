#include "platform/db/PgEngine.h"

#include "platform/db/AmountFunctions.h"
#include "platform/db/Errors.h"
#include "platform/db/Log.h"
#include "platform/db/Notices.h"
#include "platform/db/PgRecordLocks.h"
#include "platform/db/PgStatement.h"
#include "platform/db/Schema.h"
#include "platform/db/Values.h"

#include <libpq-fe.h>
#include <sys/socket.h>
#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QThread>
#include <QUuid>
#include <algorithm>
#include <array>
#include <mutex>

namespace plexon::db {

namespace {

// Classes of the advisory locks taken in pairs (class, object): the set-up of the shared objects
// and a data folder's write lock. Record locks take the single 64-bit form, which never meets
// these.
constexpr int kSetupLock = 0x504C5801;
constexpr int kFolderWriteLock = 0x504C5802;
// The objects of kSetupLock: the shared objects of a database, the making of databases, and the
// record of the installation's settings.
constexpr int kSharedObjects = 0;
constexpr int kNewDatabases = 1;
constexpr int kSettingsRecord = 2;

// The field types that plain server types do not tell apart, as domains in the public schema.
struct Domain {
    const char* name;
    const char* base;
    const char* declared;  // as declaredTypeName() writes it
};
constexpr Domain kDomains[] = {
    {"plx_date", "text COLLATE \"C\"", "TEXT DATE"},
    {"plx_time", "text COLLATE \"C\"", "TEXT TIME"},
    {"plx_timestamp", "text COLLATE \"C\"", "TEXT TIMESTAMP"},
    {"plx_memo", "text COLLATE \"C\"", "TEXT MEMO"},
    {"plx_logical", "integer", "INTEGER LOGICAL"},
    {"plx_autoinc", "integer", "INTEGER AUTOINC"},
};

// Case and accents folded as foldText() does, with an ICU lower case.
constexpr const char* kFoldFunctionSql =
    "CREATE OR REPLACE FUNCTION public.plx_fold(text) RETURNS text LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS "
    "$$SELECT lower(translate(regexp_replace(normalize($1, NFD), '[\\u0300-\\u036f]', '', 'g'), "
    "'\u00F8\u00D8\u0153\u0152\u0161\u0160\u017E\u017D\u00FF\u0178', 'oooosszzyy') COLLATE \"und-x-icu\")$$";

// The order of any value in an ORDER BY that asks for the folding collation: texts folded,
// numbers as they are.
constexpr const char* kOrderFunctionsSql[] = {
    "CREATE OR REPLACE FUNCTION public.plx_ci(text) RETURNS text LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS "
    "'SELECT public.plx_fold($1)'",
    "CREATE OR REPLACE FUNCTION public.plx_ci(double precision) RETURNS double precision LANGUAGE sql IMMUTABLE "
    "STRICT PARALLEL SAFE AS 'SELECT $1'",
    "CREATE OR REPLACE FUNCTION public.plx_ci(numeric) RETURNS numeric LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE "
    "AS 'SELECT $1'",
    "CREATE OR REPLACE FUNCTION public.plx_ci(bigint) RETURNS bigint LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS "
    "'SELECT $1'",
};

// The marks of units of work: each writes one with its rows, under a token of its own, so that
// whether a unit whose COMMIT's answer was lost is stored can be asked of its rows themselves
// (a transaction id can be handed out again after the server restarts).
constexpr const char* kUnitMarksSql =
    "CREATE TABLE IF NOT EXISTS public.plx_unit_marks (token uuid PRIMARY KEY, written timestamptz NOT NULL "
    "DEFAULT now())";
// Marks older than this are of units settled long ago (the last of a program that ended).
constexpr const char* kStaleMarksSql =
    "DELETE FROM public.plx_unit_marks WHERE token IN (SELECT token FROM public.plx_unit_marks WHERE written < "
    "now() - interval '30 days' LIMIT 100 FOR UPDATE SKIP LOCKED)";

// The null sentinel of the index expressions, under the embedded engine's name.
constexpr const char* kIfNullSql =
    "CREATE OR REPLACE FUNCTION public.ifnull(anycompatible, anycompatible) RETURNS anycompatible LANGUAGE sql "
    "IMMUTABLE PARALLEL SAFE AS 'SELECT COALESCE($1, $2)'";

// Accent- and case-insensitive order and equality at the primary level.
constexpr const char* kCollationSql =
    "CREATE COLLATION IF NOT EXISTS public.ptbr_ci "
    "(provider = icu, locale = 'und-u-ks-level1', deterministic = false)";

QByteArray quoted(const QString& identifier)
{
    return quoteName(identifier).toUtf8();
}


// A short connection of its own, for questions asked before or besides a folder's connection:
// made within `opening`, and its exchanges awaited until then too (the questions of an opening
// share its deadline), or each for at most `exchangeMs` (set-up work with waits of its own).
class Probe {
public:
    Probe(const ServerSettings& settings, const QDeadlineTimer& opening)
        : limitMs_(pg::answerLimitMs(settings)), answers_(opening), conn_(pg::connect(settings, opening))
    {
    }
    Probe(const ServerSettings& settings, const QDeadlineTimer& opening, int exchangeMs)
        : limitMs_(exchangeMs), conn_(pg::connect(settings, opening))
    {
    }
    ~Probe() { pg::disconnect(conn_); }
    Probe(const Probe&) = delete;
    Probe& operator=(const Probe&) = delete;
    PGconn* conn() const { return conn_; }
    PGresult* run(const QByteArray& sql) const { return pg::exec(conn_, sql, waitMs()); }
    PGresult* run(const char* sql, const QList<QByteArray>& params) const
    {
        return pg::execParams(conn_, sql, params, waitMs());
    }

private:
    int waitMs() const { return std::min(limitMs_, pg::remainingMs(answers_)); }
    int limitMs_;
    QDeadlineTimer answers_{QDeadlineTimer::Forever};
    PGconn* conn_ = nullptr;
};

bool databaseExists(const Probe& probe, const QString& name)
{
    return PgResult(probe.conn(), probe.run("SELECT 1 FROM pg_database WHERE datname = $1", {name.toUtf8()})).rows() >
           0;
}

// A company's schema or database that the workstation's server user may not make: the
// administrator makes it, owned by that user, and the company opens from then on.
DbError notMadeForUser(const ServerSettings& s, const QString& what, const QString& name, const QString& statement)
{
    return DbError(QStringLiteral("A empresa desta pasta ainda não tem %1 (%2) no servidor de dados %3, e o usuário "
                                  "%4 da linha User= do arquivo %5 não pode criá-lo. Peça ao responsável pelo "
                                  "servidor que o crie para esse usuário (%6) e abra a empresa de novo.")
                       .arg(what, name, s.host.isEmpty() ? QStringLiteral("localhost") : s.host, s.user, s.file,
                            statement.arg(quoteName(name), quoteName(s.user))),
                   DbError::Kind::ReadOnly);
}

// Makes a folder's database unless it is there: asked on the settings' own database, one
// program at a time (several opening a new company at once take turns, and the later ones find
// it made). The turn is awaited without a lock wait on the server, so a program that cannot get
// it gives up with a message instead of hanging. A server that stops answering ends it within the
// limit of an opening, at any of its exchanges.
void ensureDatabase(const ServerSettings& settings, const QString& name)
{
    Probe probe(settings, QDeadlineTimer(pg::connectLimitMs(settings)), pg::connectLimitMs(settings));
    PGconn* conn = probe.conn();
    constexpr int kWaitMs = 60000, kStepMs = 50;
    int waited = 0;
    auto waitMore = [&waited] {
        if (waited >= kWaitMs) return false;
        QThread::msleep(kStepMs);
        waited += kStepMs;
        return true;
    };
    const QByteArray turn = "SELECT pg_try_advisory_lock(" + QByteArray::number(kSetupLock) + ", " +
                            QByteArray::number(kNewDatabases) + ")";
    // The turn is a lock of the probe's session: it goes with the probe's connection.
    while (PgResult(conn, probe.run(turn)).text(0, 0) != QLatin1String("t"))
        if (!waitMore())
            throw DbError(QStringLiteral("Outra estação está criando o banco de dados %1 há mais de um minuto, e a "
                                         "empresa não foi aberta. Espere que ela termine e abra a empresa de novo.")
                              .arg(name),
                          DbError::Kind::Busy);
    if (databaseExists(probe, name)) return;
    const QByteArray create = "CREATE DATABASE " + quoted(name);
    for (;;) {
        PGresult* r = probe.run(create);
        const QByteArray state = PQresultErrorField(r, PG_DIAG_SQLSTATE);
        // Made, or made meanwhile by a program that does not take turns.
        if (PQresultStatus(r) == PGRES_COMMAND_OK || state == "42P04") {
            PQclear(r);
            return;
        }
        // Someone else is on the template database (making a database of their own): again.
        if (state == "55006" && waitMore()) {
            PQclear(r);
            continue;
        }
        if (state == "42501") {
            PQclear(r);
            throw notMadeForUser(settings, QStringLiteral("o seu banco de dados"), name,
                                 QStringLiteral("CREATE DATABASE %1 OWNER %2"));
        }
        requireOk(conn, r);
    }
}

// A table every workstation's server user works on, besides its folders' schemas: the rights
// it needs there, and what it is used for.
struct SharedTable {
    const char* name;
    QList<const char*> rights;
    const char* useAndConsequence;
};
const SharedTable kSettingsTable = {
    "public.plx_settings", {"SELECT"}, "ao abrir uma empresa, e a empresa não foi aberta"};
const SharedTable kUnitMarksTable = {
    "public.plx_unit_marks", {"SELECT", "INSERT", "UPDATE", "DELETE"}, "ao gravar, e nada foi gravado"};

const SharedTable kLeasesTable = {
    "public.plx_leases", {"SELECT", "INSERT", "UPDATE", "DELETE"},
    "ao alterar ou incluir um registro, e o registro não foi reservado"};

// The refusal of a user who lacks `lacking` of the rights a shared table needs, in words and as
// the server's keeper grants them, naming the database they are needed in.
DbError missingRights(const ServerSettings& s, const SharedTable& table, const QList<QByteArray>& lacking,
                      const QString& database)
{
    static const QHash<QByteArray, QString> words = {{"SELECT", QStringLiteral("consultar")},
                                                     {"INSERT", QStringLiteral("incluir")},
                                                     {"UPDATE", QStringLiteral("alterar")},
                                                     {"DELETE", QStringLiteral("excluir")}};
    QStringList missing, granted;
    for (const QByteArray& right : lacking) {
        missing << QStringLiteral("%1 (%2)").arg(words.value(right), QString::fromLatin1(right));
        granted << QString::fromLatin1(right);
    }
    const QString listed = missing.size() == 1
                               ? missing.first()
                               : QStringList(missing.mid(0, missing.size() - 1)).join(QLatin1String(", ")) +
                                     QStringLiteral(" e ") + missing.last();
    return DbError(QStringLiteral("O servidor de dados %1 não dá ao usuário %2 %3 de %4 na tabela %5 do banco de "
                                  "dados %11, que toda estação usa %6. Peça ao responsável pelo servidor que dê ao "
                                  "usuário da linha User= do arquivo %7 %8, nesse banco de dados (GRANT %9 ON %5 TO "
                                  "%10).")
                       .arg(s.host.isEmpty() ? QStringLiteral("localhost") : s.host, s.user,
                            missing.size() == 1 ? QStringLiteral("o direito") : QStringLiteral("os direitos"), listed,
                            QLatin1String(table.name), QString::fromUtf8(table.useAndConsequence), s.file,
                            missing.size() == 1 ? QStringLiteral("esse direito") : QStringLiteral("esses direitos"),
                            granted.join(QLatin1String(", ")))
                       .arg(quoteName(s.user), database),
                   DbError::Kind::ReadOnly);
}

// A refusal of the server (`refused`) told, when the user lacks rights on a shared table, by the
// rights it lacks; otherwise as it is. Asked on `conn`, whose transaction the refusal ended.
DbError withMissingRights(PGconn* conn, const ServerSettings& s, const SharedTable& table, const DbError& refused)
{
    if (refused.kind() != DbError::Kind::ReadOnly || pg::isLost(conn)) return refused;
    QList<QByteArray> lacking;
    try {
        if (PQtransactionStatus(conn) != PQTRANS_IDLE) PQclear(pg::exec(conn, "ROLLBACK", pg::answerLimitMs(s)));
        for (const char* right : table.rights) {
            const PgResult has(conn, pg::execParams(conn, "SELECT has_table_privilege($1, $2)", {table.name, right},
                                                    pg::answerLimitMs(s)));
            if (has.text(0, 0) != QLatin1String("t")) lacking << right;
        }
    } catch (const DbError& e) {
        qCWarning(lcDb) << "the rights of the user on" << table.name << "could not be asked:" << e.message();
        return refused;
    }
    if (lacking.isEmpty()) return refused;
    return missingRights(s, table, lacking, QString::fromUtf8(PQdb(conn)));
}

// The settings every workstation must share, recorded in the settings' database by the first
// program that has made a folder's schema there (`record`: this program just did; a workstation
// refused before that records nothing), and compared once per process and database with the
// workstation's own.
void checkRecordedSettings(const ServerSettings& settings, bool record, const QDeadlineTimer& opening)
{
    static std::mutex mutex;
    static QSet<QString> checked;
    // Another user may lack the right to read the record.
    const QString server = QStringLiteral("%1:%2/%3 %4 %5 %6")
                               .arg(settings.host)
                               .arg(settings.port)
                               .arg(settings.database, settings.layoutName(), settings.prefix, settings.user);
    std::lock_guard guard(mutex);
    if (checked.contains(server)) return;
    const QList<QPair<QString, QString>> own = {{QStringLiteral("Layout"), settings.layoutName()},
                                                {QStringLiteral("Prefix"), settings.prefix}};
    Probe probe(settings, opening);
    auto ask = [&](const QByteArray& sql) {
        try {
            return PgResult(probe.conn(), probe.run(sql));
        } catch (const DbError& e) {
            throw withMissingRights(probe.conn(), settings, kSettingsTable, e);
        }
    };
    if (record) {
        QByteArray sql = "BEGIN; SELECT pg_advisory_xact_lock(" + QByteArray::number(kSetupLock) + ", " +
                         QByteArray::number(kSettingsRecord) +
                         "); CREATE TABLE IF NOT EXISTS public.plx_settings (name text PRIMARY KEY, value text NOT "
                         "NULL); INSERT INTO public.plx_settings VALUES ";
        for (const auto& [name, value] : own) {
            char* literal = PQescapeLiteral(probe.conn(), value.toUtf8().constData(), size_t(value.toUtf8().size()));
            sql += "('" + name.toUtf8() + "', " + literal + "),";
            PQfreemem(literal);
        }
        sql.chop(1);
        ask(sql + " ON CONFLICT (name) DO NOTHING; COMMIT");
    } else if (ask("SELECT to_regclass('public.plx_settings') IS NULL").text(0, 0) == QLatin1String("t")) {
        return;  // nothing recorded yet
    }
    const PgResult stored = ask("SELECT name, value FROM public.plx_settings");
    int agreeing = 0;
    for (int i = 0; i < stored.rows(); ++i)
        for (const auto& [name, value] : own) {
            if (stored.text(i, 0) != name) continue;
            if (stored.text(i, 1) == value) {
                ++agreeing;
                continue;
            }
            const QString written = name == QLatin1String("Prefix") ? settings.prefixAsWritten : value;
            throw DbError(QStringLiteral("O servidor de dados guarda as empresas com %1=%2, e o arquivo %3 desta "
                                         "estação diz %1=%4. Todas as estações devem usar os mesmos valores: "
                                         "corrija essa linha do arquivo.")
                              .arg(name, stored.text(i, 1), settings.file, written.isEmpty() ? value : written),
                          DbError::Kind::InvalidValue);
        }
    if (agreeing == own.size()) checked.insert(server);
}

}  // namespace

PgEngine::PgEngine(const ServerSettings& settings, const QString& folder, bool processPrivate)
    : settings_(settings),
      schema_(processPrivate ? QStringLiteral("pg_temp") : settings.schemaOf(folder)),
      private_(processPrivate),
      limitMs_(pg::answerLimitMs(settings))
{
    // A process's own tables are temporary tables, on a connection to the settings' database.
    if (!private_) settings_.database = settings.databaseOf(folder);
    // The whole opening, questions included, within the limit of a connection.
    const Opening opening(*this);
    try {
        checkRecordedSettings(settings, false, opening_);
        conn_ = connectToFolder(settings);
        configure();
        if (!private_) checkRecordedSettings(settings, true, opening_);  // the folder's schema is there
    } catch (const DbError& e) {
        release();  // a failed open leaves no connection behind
        if (e.kind() == DbError::Kind::ConnectionLost && opening_.hasExpired()) throw pg::notAnswering(settings_);
        throw;
    } catch (...) {
        release();
        throw;
    }
}

PgEngine::Opening::Opening(PgEngine& engine) : engine_(engine)
{
    engine_.restartOpening();
}

PgEngine::Opening::~Opening()
{
    engine_.opening_ = QDeadlineTimer(QDeadlineTimer::Forever);
}

int PgEngine::waitMs() const
{
    return std::min(limitMs_, pg::remainingMs(opening_));
}

PgEngine::~PgEngine()
{
    release();
}

PGconn* PgEngine::connectToFolder(const ServerSettings& settings)
{
    if (settings_.database == settings.database) return pg::connect(settings_, opening_);
    try {
        return pg::connect(settings_, opening_);
    } catch (const DbError&) {
        // A company's first use makes its database (or finds it just made by another program);
        // any other failure comes again below. A server that let the time run out is no missing
        // database.
        if (opening_.hasExpired()) throw;
    }
    ensureDatabase(settings, settings_.database);
    restartOpening();  // making the database was work of its own
    return pg::connect(settings_, opening_);
}

void PgEngine::restartOpening()
{
    opening_ = QDeadlineTimer(pg::connectLimitMs(settings_));
}

bool PgEngine::hasSchema(const ServerSettings& settings, const QString& folder)
{
    ServerSettings own = settings;
    own.database = settings.databaseOf(folder);
    if (own.database != settings.database &&
        !databaseExists(Probe(settings, QDeadlineTimer(pg::connectLimitMs(settings))), own.database))
        return false;
    Probe probe(own, QDeadlineTimer(pg::connectLimitMs(own)));
    return PgResult(probe.conn(),
                    probe.run("SELECT 1 FROM pg_namespace WHERE nspname = $1", {settings.schemaOf(folder).toUtf8()}))
               .rows() > 0;
}

void PgEngine::release()
{
    if (locks_) {
        locks_->letGo();
        locks_->detach();
    }
    locks_.reset();
    pg::disconnect(conn_);
    conn_ = nullptr;
}

PGconn* PgEngine::live()
{
    // A unit of work lives and dies with its connection: never continued on another one.
    if (transaction_) return conn_;
    if (!pg::endedByServer(conn_)) return conn_;
    reconnect();
    return conn_;
}

void PgEngine::reconnect()
{
    qCWarning(lcDb) << "the connection to" << location() << "was lost; connecting again";
    pg::disconnect(conn_);
    conn_ = nullptr;
    temporarySchema_.clear();
    declared_.clear();
    catalogStatements_.clear();
    ++session_;
    sweptMarks_ = false;
    const Opening opening(*this);
    try {
        conn_ = pg::connect(settings_, opening_);
        configure();
        // Before anything else, the record locks the old session held.
        if (locks_) locks_->takeAgain();
    } catch (...) {
        pg::disconnect(conn_);  // tried again at the next action
        conn_ = nullptr;
        throw;
    }
}

QDateTime PgEngine::serverNow() const
{
    return QDateTime::fromMSecsSinceEpoch(serverMsAtConnect_ + sinceConnect_.elapsed(), Qt::UTC);
}

bool PgEngine::isOpen() const
{
    return !pg::isLost(conn_);
}

PGresult* PgEngine::run(const QByteArray& sql)
{
    return pg::exec(conn_, sql, waitMs());
}

PgResult PgEngine::query(const char* sql, const QList<QByteArray>& params)
{
    PGconn* conn = live();
    try {
        return PgResult(conn, pg::execParams(conn, sql, params, waitMs()));
    } catch (const DbError& e) {
        throw toldOutsideUnit(e, true);
    }
}

// The questions about the stored tables come at every table's first opening: each is prepared
// on the connection the first time, so that the server plans it once a connection, not at
// every asking.
PgResult PgEngine::catalogQuery(const QByteArray& sql, const QList<QByteArray>& params)
{
    PGconn* conn = live();
    try {
        QByteArray& name = catalogStatements_[sql];
        if (name.isEmpty()) {
            const QByteArray fresh = nextStatementName();
            PQclear(requireOk(
                conn,
                pg::awaitResult(conn, PQsendPrepare(conn, fresh.constData(), sql.constData(), 0, nullptr), waitMs())));
            name = fresh;
        }
        std::vector<const char*> values;
        for (const QByteArray& p : params) values.push_back(p.constData());
        return PgResult(conn, pg::awaitResult(conn,
                                              PQsendQueryPrepared(conn, name.constData(), int(values.size()),
                                                                  values.data(), nullptr, nullptr, 0),
                                              waitMs()));
    } catch (const DbError& e) {
        throw toldOutsideUnit(e, true);
    }
}

DbError PgEngine::toldOutsideUnit(const DbError& e, bool reading) const
{
    if (transaction_) return e;
    return e.withConsequence(reading ? pg::kLostWhileReading : pg::kLostWhileWriting);
}

void PgEngine::configure()
{
    ensureSharedObjects();
    // With the search path, in one round trip: when this session started (with its process
    // number, it tells this session from a later one that got the same number), the server's
    // clock, and whether the user may take record locks (it has the rights on their leases).
    // The session's own activity row alone: the view of every session would read them all, and
    // join their databases and users, at every connection.
    const PgResult r(conn_, run("SET search_path TO " + quoted(schema_) +
                                ", public; SELECT backend_start, (extract(epoch FROM clock_timestamp()) * 1000)::bigint, "
                                "has_table_privilege('public.plx_leases', 'SELECT'), has_table_privilege("
                                "'public.plx_leases', 'INSERT'), has_table_privilege('public.plx_leases', 'UPDATE'), "
                                "has_table_privilege('public.plx_leases', 'DELETE') FROM "
                                "pg_stat_get_activity(pg_backend_pid())"));
    sessionStart_ = r.text(0, 0).toUtf8();
    serverMsAtConnect_ = r.text(0, 1).toLongLong();
    sinceConnect_.start();
    QList<QByteArray> lacking;
    for (int i = 0; i < kLeasesTable.rights.size(); ++i)
        if (r.text(0, 2 + i) != QLatin1String("t")) lacking << kLeasesTable.rights[i];
    leaseRefusal_.reset();
    if (!private_ && !lacking.isEmpty()) leaseRefusal_ = missingRights(settings_, kLeasesTable, lacking, settings_.database);
}

// The collation, the fold and cut functions, the domains and the folder's schema, made by the first
// program that needs them; several programs starting at once take turns.
void PgEngine::ensureSharedObjects()
{
    QByteArray domains;
    for (const Domain& d : kDomains) domains += (domains.isEmpty() ? "'" : ",'") + QByteArray(d.name) + "'";
    const QByteArray check =
        "SELECT (SELECT count(*) FROM pg_type WHERE typnamespace = 'public'::regnamespace AND typname IN (" + domains +
        ")) = " + QByteArray::number(std::size(kDomains)) +
        " AND EXISTS (SELECT 1 FROM pg_collation WHERE collname = 'ptbr_ci' AND collnamespace = "
        "'public'::regnamespace) AND (SELECT count(*) FROM pg_proc WHERE proname IN ('plx_fold', 'plx_ci', 'ifnull', "
        "'plx_cut') AND pronamespace = 'public'::regnamespace) = 7 AND EXISTS (SELECT 1 FROM pg_proc WHERE proname = "
        "'plx_cut' AND pronamespace = 'public'::regnamespace AND prosrc = $2) AND "
        "to_regclass('public.plx_unit_marks') IS NOT NULL AND to_regclass('public.plx_leases') IS NOT NULL, $1 = '' "
        "OR EXISTS (SELECT 1 FROM pg_namespace WHERE nspname = $1)";
    const QByteArray ownSchema = private_ ? QByteArray() : schema_.toUtf8();  // temporary tables have theirs
    PgResult found(conn_, pg::execParams(conn_, check.constData(), {ownSchema, kCutFunctionServerBody}, waitMs()));
    // A new folder on a server whose shared objects are made needs its schema only.
    const bool sharedMade = found.text(0, 0) == QLatin1String("t");
    if (sharedMade && found.text(0, 1) == QLatin1String("t")) return;
    // Set-up work is part of the opening: a server that stops answering meanwhile ends it by the
    // opening's deadline, as at any other exchange.
    auto exec = [this](const QByteArray& sql) { PgResult(conn_, run(sql)); };
    exec("BEGIN");
    try {
        exec("SELECT pg_advisory_xact_lock(" + QByteArray::number(kSetupLock) + ", " +
             QByteArray::number(kSharedObjects) + ")");
        if (!sharedMade) makeSharedObjects();
        if (!private_) try {
                exec("CREATE SCHEMA IF NOT EXISTS " + quoted(schema_));
            } catch (const DbError& e) {
                if (e.kind() != DbError::Kind::ReadOnly || pg::isLost(conn_)) throw;
                throw notMadeForUser(settings_, QStringLiteral("o seu esquema"), schema_,
                                     QStringLiteral("CREATE SCHEMA %1 AUTHORIZATION %2"));
            }
        exec("COMMIT");
        restartOpening();  // the rest of the opening has its own time
    } catch (...) {
        if (!pg::isLost(conn_)) PQclear(run("ROLLBACK"));
        throw;
    }
}

// Inside ensureSharedObjects' transaction, under its lock, within the opening's deadline.
void PgEngine::makeSharedObjects()
{
    auto exec = [this](const QByteArray& sql) { PgResult(conn_, run(sql)); };
    exec(kCollationSql);
    for (const Domain& d : kDomains)
        if (PgResult(conn_, pg::execParams(conn_,
                                           "SELECT 1 FROM pg_type WHERE typnamespace = 'public'::regnamespace AND "
                                           "typname = $1",
                                           {d.name}, waitMs()))
                .rows() == 0)
            exec("CREATE DOMAIN public." + QByteArray(d.name) + " AS " + d.base);
    exec(kFoldFunctionSql);
    for (const char* sql : kOrderFunctionsSql) exec(sql);
    exec(kIfNullSql);
    exec(QByteArray("CREATE OR REPLACE FUNCTION public.plx_cut(double precision, integer) RETURNS double "
                    "precision LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS '") +
         kCutFunctionServerBody + "'");
    exec(kUnitMarksSql);
    for (const char* sql : kLeasesTableSql) exec(sql);
}

QString PgEngine::location() const
{
    return QStringLiteral("%1/%2 (schema %3)")
        .arg(settings_.host.isEmpty() ? QStringLiteral("localhost") : settings_.host, settings_.database, schema_);
}

std::unique_ptr<Statement> PgEngine::prepare(const QString& sql)
{
    return std::make_unique<PgStatement>(*this, sql);
}

void PgEngine::beginWrite()
{
    live();
    transaction_ = true;
    try {
        if (private_) {  // no other program writes these tables
            PgResult(conn_, run("BEGIN"));
        } else {
            // The transaction, its lock and its mark in one round trip; the mark of this
            // program's previous unit, settled, goes with it.
            const QByteArray mark = QUuid::createUuid().toByteArray(QUuid::WithoutBraces);
            QByteArray sql = "BEGIN; SELECT pg_advisory_xact_lock(" + QByteArray::number(kFolderWriteLock) + ", " +
                             QByteArray::number(hash32(schema_)) +
                             "); INSERT INTO public.plx_unit_marks (token) VALUES ('" + mark + "')";
            if (!settledMark_.isEmpty())
                sql += "; DELETE FROM public.plx_unit_marks WHERE token = '" + settledMark_ + "'";
            if (!sweptMarks_) sql += QByteArray("; ") + kStaleMarksSql;
            PgResult(conn_, run(sql));
            mark_ = mark;
            settledMark_.clear();
            sweptMarks_ = true;
        }
    } catch (const DbError& e) {
        rollbackQuietly();
        if (private_) throw;
        throw withMissingRights(conn_, settings_, kUnitMarksTable, e);
    } catch (...) {
        rollbackQuietly();
        throw;
    }
}

void PgEngine::commit()
{
    const QByteArray mark = std::exchange(mark_, {});
    const int backend = PQbackendPID(conn_);
    const QByteArray started = sessionStart_;
    try {
        if (commitCut_ && !mark.isEmpty() &&
            query("SELECT 1 FROM pg_locks WHERE pid = pg_backend_pid() AND locktype = 'relation' AND mode = "
                  "'RowExclusiveLock' AND relation = to_regclass($1)",
                  {quoted(storedTableName(commitCut_->first))})
                    .rows() > 0) {
            if (std::exchange(commitCut_, std::nullopt)->second == CommitCut::After) PQclear(run("COMMIT"));
            ::shutdown(PQsocket(conn_), SHUT_RDWR);
        }
        PgResult r(conn_, run("COMMIT"));
        transaction_ = false;
        // A transaction that an error ended answers COMMIT with a rollback: not a success.
        if (qstrcmp(PQcmdStatus(r.r), "COMMIT") != 0) {
            if (locks_) locks_->unitEnded(true);
            throw DbError(rolledBackMessage(), DbError::Kind::RolledBack);
        }
        if (locks_) locks_->unitEnded(false);
        settledMark_ = mark;
    } catch (const DbError& e) {
        if (e.kind() != DbError::Kind::ConnectionLost || mark.isEmpty()) throw;
        transaction_ = false;
        settleLostCommit(mark, backend, started, e);  // its new connection took the locks again
        settledMark_ = mark;
    }
}

// The connection went while a COMMIT was on its way: the server may have committed before. On a
// new connection, the unit's session is ended if the server still runs it (it has not seen the
// connection go); then the unit's mark is stored exactly when the unit is. A commit is done and
// the user told so; a rollback, or an answer not to be had, is raised as a message that says
// which.
void PgEngine::settleLostCommit(const QByteArray& mark, int backend, const QByteArray& started, const DbError& lost)
{
    qCWarning(lcDb) << "the answer to a commit in" << location() << "was lost:" << lost.message();
    const QString server = settings_.host.isEmpty() ? QStringLiteral("localhost") : settings_.host;
    enum class Outcome { Unknown, Committed, Aborted } outcome = Outcome::Unknown;
    // The server may be starting again: asked for as long as a connection may take to open.
    const QDeadlineTimer deadline(pg::connectLimitMs(settings_));
    for (;;) {
        try {
            reconnect();
            if (!endSession(backend, started)) {
                qCWarning(lcDb) << "the session of the commit did not end in time";
                break;
            }
            outcome = query("SELECT EXISTS (SELECT 1 FROM public.plx_unit_marks WHERE token = $1::uuid)", {mark})
                                  .text(0, 0) == QLatin1String("t")
                          ? Outcome::Committed
                          : Outcome::Aborted;
            break;
        } catch (const DbError& e) {
            if (deadline.hasExpired()) {
                qCWarning(lcDb) << "the outcome of the commit could not be asked for:" << e.message();
                break;
            }
            QThread::msleep(200);
        }
    }
    if (outcome == Outcome::Committed) {
        qCWarning(lcDb) << "the server had committed it";
        addNotice(QStringLiteral("A conexão com o servidor de dados %1 caiu no fim da gravação. O programa se "
                                 "conectou de novo e o servidor confirmou: a operação foi gravada por inteiro. Não "
                                 "é preciso repeti-la.")
                      .arg(server));
        return;
    }
    if (outcome == Outcome::Aborted)
        throw DbError(QStringLiteral("A conexão com o servidor de dados %1 caiu no fim da gravação. O programa se "
                                     "conectou de novo e o servidor confirmou: a operação não foi gravada, nada dela "
                                     "ficou no servidor. Repita a operação (num cadastro, clique em Gravar de novo).")
                          .arg(server),
                      DbError::Kind::ConnectionLost);
    throw DbError(QStringLiteral("A conexão com o servidor de dados %1 caiu no fim da gravação, e não foi possível "
                                 "saber do servidor se a operação foi gravada. Quando o servidor voltar, confira os "
                                 "dados antes de repetir a operação.")
                      .arg(server),
                  DbError::Kind::ConnectionLost);
}

// Ends the session of that process number and start if the server still runs it, and waits until
// it is gone: its transaction has then committed or rolled back. The wait is asked in steps, with
// calls every supported server version has (the terminating call waits by itself only from
// version 14 on).
bool PgEngine::endSession(int backend, const QByteArray& started)
{
    const QList<QByteArray> session = {QByteArray::number(backend), started};
    constexpr const char* kRunning =
        "SELECT 1 FROM pg_stat_activity WHERE pid = $1::int AND backend_start = $2::timestamptz";
    if (query("SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE pid = $1::int AND backend_start = "
              "$2::timestamptz",
              session)
            .rows() == 0)
        return true;
    const QDeadlineTimer ending(pg::lockWaitMs(settings_));
    while (query(kRunning, session).rows() > 0) {
        if (ending.hasExpired()) return false;
        QThread::msleep(20);
    }
    return true;
}

void PgEngine::rollbackQuietly() noexcept
{
    const bool open = transaction_;
    transaction_ = false;
    mark_.clear();
    // None open (its commit ended it), or the server ended it with the connection.
    if (!open || pg::isLost(conn_)) return;
    try {
        PgResult(conn_, run("ROLLBACK"));
    } catch (const DbError& e) {
        qCWarning(lcDb) << "rollback in" << location() << "failed:" << e.message();
        return;
    }
    if (locks_) locks_->unitEnded(true);
}

std::shared_ptr<RecordLocks> PgEngine::recordLocks()
{
    if (private_) {
        if (!privateLocks_) privateLocks_ = std::make_shared<ProcessLocks>();
        return privateLocks_;
    }
    if (!locks_)
        locks_ =
            std::make_shared<SessionLocks>(this, quint64(hash32(schema_)) << 32 | quint32(hash32(settings_.database)));
    return locks_;
}

QString PgEngine::rowIdentity() const
{
    return QStringLiteral("plx_rowid");
}

QString PgEngine::rowIdentityDefinition() const
{
    return QStringLiteral("plx_rowid BIGINT GENERATED BY DEFAULT AS IDENTITY UNIQUE");
}

QString PgEngine::columnType(const FieldDef& f) const
{
    switch (f.type) {
        case FieldType::Text:
            return QStringLiteral("VARCHAR(%1) COLLATE ucs_basic").arg(f.size);
        case FieldType::Short:
            return QStringLiteral("SMALLINT");
        case FieldType::Long:
            return QStringLiteral("INTEGER");
        case FieldType::Number:
            return QStringLiteral("DOUBLE PRECISION");
        case FieldType::Blob:
            return QStringLiteral("BYTEA");
        default:
            break;
    }
    const QString declared = declaredTypeName(f);
    for (const Domain& d : kDomains)
        if (declared == QLatin1String(d.declared)) return QStringLiteral("public.") + QLatin1String(d.name);
    return QStringLiteral("TEXT");
}

QString PgEngine::nullsFirst(const QString& sql) const
{
    return PgStatement::nullsFirst(sql);
}

QByteArray PgEngine::catalogSchema()
{
    if (!private_) return schema_.toUtf8();
    if (temporarySchema_.isEmpty()) {  // made with the session's first temporary table
        PgResult r(conn_, run("SELECT nspname FROM pg_namespace WHERE oid = pg_my_temp_schema()"));
        if (r.rows()) temporarySchema_ = r.text(0, 0).toUtf8();
    }
    return temporarySchema_;
}

QString PgEngine::storedTableName(const QString& table)
{
    live();
    PgResult r = catalogQuery(
        "SELECT c.relname FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace "
        "WHERE n.nspname = $1 AND c.relkind IN ('r', 'p') AND lower(c.relname) = lower($2)",
        {catalogSchema(), table.toUtf8()});
    return r.rows() ? r.text(0, 0) : QString();
}

QList<QPair<int, StoredColumn>> PgEngine::columnsOf(const char* relation, const QList<QByteArray>& params)
{
    const QByteArray sql =
        "SELECT a.attname, t.typname, format_type(a.atttypid, a.atttypmod), a.attnum, "
        "COALESCE(array_position(k.conkey, a.attnum), 0) FROM pg_attribute a "
        "JOIN pg_type t ON t.oid = a.atttypid "
        "LEFT JOIN pg_constraint k ON k.conrelid = a.attrelid AND k.contype = 'p' "
        "WHERE a.attrelid = " +
        QByteArray(relation) + " AND a.attnum > 0 AND NOT a.attisdropped " + "ORDER BY a.attnum";
    PgResult r = catalogQuery(sql, params);
    QList<QPair<int, StoredColumn>> columns;
    for (int i = 0; i < r.rows(); ++i)
        columns.append(
            {r.text(i, 3).toInt(), storedColumn(r.text(i, 0), r.text(i, 1), r.text(i, 2), r.text(i, 4).toInt())});
    return columns;
}

// A column as the server describes it (its type's name and its formatted type), with the type
// declared as the embedded engine would have it.
StoredColumn PgEngine::storedColumn(const QString& name, const QString& typeName, const QString& formatted,
                                    int keyPosition)
{
    QString declared = formatted.toUpper();
    for (const Domain& d : kDomains)
        if (typeName == QLatin1String(d.name)) declared = QLatin1String(d.declared);
    declared.replace(QLatin1String("CHARACTER VARYING"), QLatin1String("VARCHAR"));
    declared.replace(QLatin1String("CHARACTER"), QLatin1String("CHAR"));
    if (declared == QLatin1String("DOUBLE PRECISION")) declared = QStringLiteral("DOUBLE");
    if (declared == QLatin1String("BYTEA")) declared = QStringLiteral("BLOB");
    return {name, declared, keyPosition};
}

// The table's name, its columns and its indexes in one statement: a row for the table, then one
// per column in order, then one per index.
StoredTable PgEngine::storedTable(const QString& table)
{
    live();
    PgResult r = catalogQuery(
        "WITH r AS (SELECT c.oid, c.relname FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace "
        "WHERE n.nspname = $1 AND c.relkind IN ('r', 'p') AND lower(c.relname) = lower($2) ORDER BY c.relname "
        "LIMIT 1) "
        "SELECT 0 AS part, 0 AS place, r.relname::text, NULL::text, NULL::text, NULL::text, 0 FROM r "
        "UNION ALL SELECT 1, a.attnum, a.attname::text, t.typname::text, format_type(a.atttypid, a.atttypmod), "
        "NULL, COALESCE(array_position(k.conkey, a.attnum), 0) FROM r JOIN pg_attribute a ON a.attrelid = r.oid "
        "AND a.attnum > 0 AND NOT a.attisdropped JOIN pg_type t ON t.oid = a.atttypid "
        "LEFT JOIN pg_constraint k ON k.conrelid = r.oid AND k.contype = 'p' "
        "UNION ALL SELECT 2, 0, upper(i.relname::text), NULL, NULL, obj_description(i.oid, 'pg_class'), 0 "
        "FROM r JOIN pg_index x ON x.indrelid = r.oid JOIN pg_class i ON i.oid = x.indexrelid "
        "ORDER BY 1, 2",
        {catalogSchema(), table.toUtf8()});
    StoredTable stored;
    for (int i = 0; i < r.rows(); ++i) {
        switch (r.text(i, 0).toInt()) {
            case 0:
                stored.name = r.text(i, 2);
                break;
            case 1:
                stored.columns.append(storedColumn(r.text(i, 2), r.text(i, 3), r.text(i, 4), r.text(i, 6).toInt()));
                break;
            default:
                stored.indexes.insert(r.text(i, 2), r.text(i, 5));
        }
    }
    return stored;
}

QList<StoredColumn> PgEngine::storedColumns(const QString& table)
{
    QList<StoredColumn> columns;
    live();
    const auto numbered = columnsOf(
        "(SELECT c.oid FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace "
        "WHERE n.nspname = $1 AND c.relkind IN ('r', 'p') AND lower(c.relname) = lower($2))",
        {catalogSchema(), table.toUtf8()});
    for (const auto& c : numbered) columns.append(c.second);
    return columns;
}

QString PgEngine::declaredType(unsigned tableOid, int column)
{
    auto it = declared_.find(tableOid);
    if (it == declared_.end() || !it->contains(column)) {  // new, or a column added since
        QHash<int, QString> types;
        for (const auto& c : columnsOf("$1", {QByteArray::number(tableOid)}))
            types.insert(c.first, c.second.declaredType);
        it = declared_.insert(tableOid, types);
    }
    return it->value(column);
}

// The server writes an index's definition back in a shape of its own: the statement that made it
// is kept as the index's comment. An index made before that has none, and is made again once.
const char* const PgEngine::kStoredIndexesSql =
    "SELECT upper(i.relname), obj_description(i.oid, 'pg_class') FROM pg_index x "
    "JOIN pg_class i ON i.oid = x.indexrelid "
    "JOIN pg_class t ON t.oid = x.indrelid JOIN pg_namespace n ON n.oid = t.relnamespace "
    "WHERE n.nspname = $1 AND lower(t.relname) = lower($2)";

QHash<QString, QString> PgEngine::storedIndexes(const QString& table)
{
    live();
    PgResult r = catalogQuery(kStoredIndexesSql, {catalogSchema(), table.toUtf8()});
    QHash<QString, QString> indexes;
    for (int i = 0; i < r.rows(); ++i) indexes.insert(r.text(i, 0), r.text(i, 1));
    return indexes;
}

qint32 PgEngine::hash32(const QString& text)
{
    const QByteArray d = QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha1);
    return qint32(quint32(quint8(d[0])) << 24 | quint32(quint8(d[1])) << 16 | quint32(quint8(d[2])) << 8 |
                  quint32(quint8(d[3])));
}

QString PgEngine::commentOnIndex(const QString& index, const QString& note)
{
    QString text = note;
    text.replace(QLatin1Char('\''), QLatin1String("''"));
    return QStringLiteral("COMMENT ON INDEX %1 IS '%2'").arg(quoteName(index), text);
}

void PgEngine::noteIndexDefinition(const QString& index, const QString& statement)
{
    prepare(commentOnIndex(index, statement))->step();
}

}  // namespace plexon::db
