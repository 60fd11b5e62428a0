// The data engine against plain SQL through the sqlite3 C library, on the same customer table
// and file (or, when PLEXON_SERVER_SETTINGS names a database server, against the same
// statements through libpq on the server): a walk of the whole table on the case-insensitive name index, find-nearest
// probes and range walks on that index, and durable single-row posts. Prints the query plans of the engine's window
// queries and, at the end, the engine/plain time ratio of each pair.
#include "CustomerFixture.h"
#include "RatioReporter.h"
#include "ServerPlain.h"
#include "Sizes.h"

#include "platform/db/Database.h"
#include "platform/db/SqliteEngine.h"
#include "platform/db/Table.h"

#include <benchmark/benchmark.h>
#include <libpq-fe.h>
#include <sqlite3.h>
#include <QCoreApplication>
#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <set>

using namespace plexon;
using namespace plexon::bench;

namespace {

// Rows of the customer table; PLEXON_BENCH_ROWS sets fewer for a run under a profiler. A smoke
// run posts one batch of a hundred rows.
const int kRows = sizeOf("PLEXON_BENCH_ROWS", 100000, 3000);
constexpr int kProbes = 2000;
constexpr int kPrefixRanges = 40;
const int kPostBatches = sizeOf(nullptr, 10, 1);  // of 1,000 posts, engine and plain alternating, added up
const int kPostsPerBatch = sizeOf(nullptr, 1000, 100);
const int kRepetitions = runsOf(5);

// Plain SQL in the shape that walks the same index without sorting. The engine's index leads
// with IFNULL(Filial, ...) (nullable numbers sort first through a sentinel), so the plainer
// "ORDER BY Filial, NOME COLLATE PTBR_CI" would sort every row instead.
struct PlainSql {
    std::string walk, nearestSameFilial, nearestLaterFilial, lastRow, filial, prefix;
};

PlainSql plainSql(const std::string& columns)
{
    const std::string select = "SELECT " + columns + " FROM Cliente ";
    const std::string filial = "IFNULL(Filial,-9.0e307)";
    const std::string order = " ORDER BY " + filial + ", NOME COLLATE PTBR_CI";
    return {
        select + order,
        // Find-nearest in two seeks: the first name at or after the probe within its filial,
        // else the first row of a later filial. One row value "(IFNULL(Filial, ...), NOME) >=
        // (?, ?)" would scan the index from its start, its first item being an expression.
        select + "WHERE " + filial + " = ? AND NOME >= ? COLLATE PTBR_CI ORDER BY NOME COLLATE PTBR_CI LIMIT 1",
        select + "WHERE " + filial + " > ?" + order + " LIMIT 1",
        select + "ORDER BY " + filial + " DESC, NOME COLLATE PTBR_CI DESC LIMIT 1",  // none after: the last
        select + "WHERE " + filial + " = ? ORDER BY NOME COLLATE PTBR_CI",
        select + "WHERE " + filial + " = ? AND NOME COLLATE PTBR_CI BETWEEN ? AND ? ORDER BY NOME COLLATE PTBR_CI",
    };
}

struct Fixture {
    db::TableDef def = customerDef();
    std::unique_ptr<CustomerFolder> folder;
    std::unique_ptr<PlainDb> plain;
    PlainSql sql;
    std::vector<std::pair<int, QString>> probes;
    std::vector<std::pair<int, QString>> prefixes;
    std::vector<QVariantList> postRows;
    std::vector<PlainRow> postPlainRows;
    int nextEngineCode = 1;
    int nextPlainCode = 1;
    std::unique_ptr<ServerPlain> server;  // the plain side on a database server
};
Fixture* fx = nullptr;

// Filiais the posts write to, apart from the filled ones so that both sides add new keys.
constexpr int kEnginePostFilial = 9;
constexpr int kPlainPostFilial = 8;

// End of a prefix range as a user of either side writes it.
QString prefixEnd(const QString& prefix)
{
    return prefix + QStringLiteral("zzzz");
}

void readEngineRow(db::Table& t)
{
    for (int i = 0; i < t.fieldCount(); ++i) {
        QVariant v = t.field(i).value();
        benchmark::DoNotOptimize(v);
    }
}

void readPlainRow(sqlite3_stmt* st)
{
    const int n = sqlite3_column_count(st);
    for (int c = 0; c < n; ++c) {
        switch (sqlite3_column_type(st, c)) {
            case SQLITE_INTEGER:
                benchmark::DoNotOptimize(sqlite3_column_int64(st, c));
                break;
            case SQLITE_FLOAT:
                benchmark::DoNotOptimize(sqlite3_column_double(st, c));
                break;
            case SQLITE_TEXT: {
                const unsigned char* text = sqlite3_column_text(st, c);
                benchmark::DoNotOptimize(text);
                benchmark::DoNotOptimize(sqlite3_column_bytes(st, c));
                break;
            }
            default:
                break;
        }
    }
}

void bindText(sqlite3_stmt* st, int position, const QString& text)
{
    const QByteArray utf8 = text.toUtf8();
    sqlite3_bind_text(st, position, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
}

// Steps a plain statement to its end reading every row; returns the number of rows.
int walkPlain(sqlite3_stmt* st)
{
    int rows = 0;
    while (sqlite3_step(st) == SQLITE_ROW) {
        readPlainRow(st);
        ++rows;
    }
    sqlite3_reset(st);
    return rows;
}

int walkEngine(db::Table& t)
{
    int rows = 0;
    for (; !t.eof(); t.next()) {
        readEngineRow(t);
        ++rows;
    }
    return rows;
}

std::unique_ptr<db::Table> openOnNames()
{
    auto t = std::make_unique<db::Table>(fx->folder->path(), QString::fromLatin1(kCustomerTable));
    t->setIndexName(QString::fromLatin1(kNameIndex));
    t->open();
    return t;
}

// 1. Open on the name index and walk every row reading every field.
void walkEngineBench(benchmark::State& state)
{
    for (auto _ : state) {
        auto t = openOnNames();
        if (walkEngine(*t) != kRows) state.SkipWithError("engine walk did not see every row");
    }
}

void walkPlainBench(benchmark::State& state)
{
    sqlite3_stmt* st = fx->plain->prepare(fx->sql.walk);
    for (auto _ : state)
        if (walkPlain(st) != kRows) state.SkipWithError("plain walk did not see every row");
}

// 2a. Find-nearest probes on the name index, reading the record found.
void nearestEngineBench(benchmark::State& state)
{
    auto t = openOnNames();
    for (auto _ : state)
        for (const auto& [filial, name] : fx->probes) {
            t->findNearest({filial, name});
            readEngineRow(*t);
        }
}

void nearestPlainBench(benchmark::State& state)
{
    sqlite3_stmt* same = fx->plain->prepare(fx->sql.nearestSameFilial);
    sqlite3_stmt* later = fx->plain->prepare(fx->sql.nearestLaterFilial);
    sqlite3_stmt* last = fx->plain->prepare(fx->sql.lastRow);
    for (auto _ : state)
        for (const auto& [filial, name] : fx->probes) {
            sqlite3_bind_int(same, 1, filial);
            bindText(same, 2, name);
            sqlite3_bind_int(later, 1, filial);
            for (sqlite3_stmt* st : {same, later, last}) {
                const bool found = sqlite3_step(st) == SQLITE_ROW;
                if (found) readPlainRow(st);
                sqlite3_reset(st);
                if (found) break;
            }
        }
}

// 2b. A range on one filial (a quarter of the table), walked whole.
void filialRangeEngineBench(benchmark::State& state)
{
    auto t = openOnNames();
    for (auto _ : state) {
        t->setRange({2});
        if (walkEngine(*t) != kRows / 4) state.SkipWithError("engine range walk miscounted");
    }
}

void filialRangePlainBench(benchmark::State& state)
{
    sqlite3_stmt* st = fx->plain->prepare(fx->sql.filial);
    for (auto _ : state) {
        sqlite3_bind_int(st, 1, 2);
        if (walkPlain(st) != kRows / 4) state.SkipWithError("plain range walk miscounted");
    }
}

// 2c. Name-prefix ranges within a filial, each walked whole.
void prefixRangeEngineBench(benchmark::State& state)
{
    auto t = openOnNames();
    for (auto _ : state)
        for (const auto& [filial, prefix] : fx->prefixes) {
            t->setRange({filial, prefix}, {filial, prefixEnd(prefix)});
            walkEngine(*t);
        }
}

void prefixRangePlainBench(benchmark::State& state)
{
    sqlite3_stmt* st = fx->plain->prepare(fx->sql.prefix);
    for (auto _ : state)
        for (const auto& [filial, prefix] : fx->prefixes) {
            sqlite3_bind_int(st, 1, filial);
            bindText(st, 2, prefix);
            bindText(st, 3, prefixEnd(prefix));
            walkPlain(st);
        }
}

// 3. Single-row posts, each its own durable transaction.
void postsEngineBench(benchmark::State& state)
{
    db::Table t(fx->folder->path(), QString::fromLatin1(kCustomerTable));
    t.open();
    for (auto _ : state)
        for (const QVariantList& row : fx->postRows) {
            t.insert();
            t.field(0).setValue(kEnginePostFilial);
            t.field(1).setValue(fx->nextEngineCode++);
            for (int i = 2; i < row.size(); ++i) t.field(i).setValue(row[i]);
            t.post();
        }
}

void postsPlainBench(benchmark::State& state)
{
    sqlite3_stmt* begin = fx->plain->prepare("BEGIN IMMEDIATE");
    sqlite3_stmt* insert = fx->plain->prepare(insertSql(fx->def));
    sqlite3_stmt* commit = fx->plain->prepare("COMMIT");
    for (auto _ : state)
        for (PlainRow& row : fx->postPlainRows) {
            row[0].i = kPlainPostFilial;
            row[1].i = fx->nextPlainCode++;
            sqlite3_step(begin);
            sqlite3_reset(begin);
            bindRow(insert, row);
            const int rc = sqlite3_step(insert);
            sqlite3_reset(insert);
            if (rc != SQLITE_DONE) {
                fx->plain->exec("ROLLBACK");
                state.SkipWithError(sqlite3_errmsg(fx->plain->handle()));
                return;
            }
            if (sqlite3_step(commit) != SQLITE_DONE) state.SkipWithError("commit failed");
            sqlite3_reset(commit);
        }
}

// ---- the plain side on a database server -------------------------------------------------

// Runs a prepared statement reading every row; returns the number of rows, -1 on failure.
int walkServer(const std::string& name, const std::vector<const char*>& values)
{
    PGresult* r = fx->server->run(name, values);
    int rows = -1;
    if (PQresultStatus(r) == PGRES_TUPLES_OK) {
        rows = PQntuples(r);
        const int columns = PQnfields(r);
        for (int i = 0; i < rows; ++i)
            for (int c = 0; c < columns; ++c) benchmark::DoNotOptimize(PQgetvalue(r, i, c));
    }
    PQclear(r);
    return rows;
}

void walkServerBench(benchmark::State& state)
{
    const std::string st = fx->server->prepare(fx->sql.walk);
    for (auto _ : state)
        if (walkServer(st, {}) != kRows) state.SkipWithError("plain walk did not see every row");
}

void nearestServerBench(benchmark::State& state)
{
    const std::string same = fx->server->prepare(fx->sql.nearestSameFilial);
    const std::string later = fx->server->prepare(fx->sql.nearestLaterFilial);
    const std::string last = fx->server->prepare(fx->sql.lastRow);
    for (auto _ : state)
        for (const auto& [filial, name] : fx->probes) {
            const std::string f = std::to_string(filial), n = name.toStdString();
            if (walkServer(same, {f.c_str(), n.c_str()}) > 0) continue;
            if (walkServer(later, {f.c_str()}) > 0) continue;
            walkServer(last, {});
        }
}

void filialRangeServerBench(benchmark::State& state)
{
    const std::string st = fx->server->prepare(fx->sql.filial);
    for (auto _ : state)
        if (walkServer(st, {"2"}) != kRows / 4) state.SkipWithError("plain range walk miscounted");
}

void prefixRangeServerBench(benchmark::State& state)
{
    const std::string st = fx->server->prepare(fx->sql.prefix);
    for (auto _ : state)
        for (const auto& [filial, prefix] : fx->prefixes) {
            const std::string f = std::to_string(filial), low = prefix.toStdString(),
                              high = prefixEnd(prefix).toStdString();
            walkServer(st, {f.c_str(), low.c_str(), high.c_str()});
        }
}

void postsServerBench(benchmark::State& state)
{
    const std::string insert = fx->server->prepare(insertSql(fx->def));
    for (auto _ : state)
        for (PlainRow& row : fx->postPlainRows) {
            row[0].i = kPlainPostFilial;
            row[1].i = fx->nextPlainCode++;
            const std::vector<std::string> text = serverText(row);
            fx->server->exec("BEGIN");
            PGresult* r = fx->server->run(insert, serverValues(row, text));
            const bool ok = PQresultStatus(r) == PGRES_COMMAND_OK;
            if (!ok) state.SkipWithError(PQresultErrorMessage(r));
            PQclear(r);
            fx->server->exec(ok ? "COMMIT" : "ROLLBACK");
            if (!ok) return;
        }
}

// ---- query plans -------------------------------------------------------------------------

std::string shortSql(std::string sql)
{
    const size_t select = sql.find("SELECT ");
    const size_t from = sql.find(" FROM ");
    if (select != std::string::npos && from != std::string::npos && from - select > 60)
        sql.replace(select + 7, from - select - 7, "<columns>");
    return sql;
}

// Prints the plan of a statement; returns false when it sorts, or scans an index from its start
// although it has a WHERE clause to seek with.
bool printPlan(sqlite3* db, const std::string& sql)
{
    sqlite3_stmt* st = nullptr;
    const std::string eqp = "EXPLAIN QUERY PLAN " + sql;
    if (sqlite3_prepare_v2(db, eqp.c_str(), -1, &st, nullptr) != SQLITE_OK) {
        std::printf("  %s\n    cannot explain: %s\n", shortSql(sql).c_str(), sqlite3_errmsg(db));
        return false;
    }
    bool ok = true;
    std::printf("  %s\n", shortSql(sql).c_str());
    while (sqlite3_step(st) == SQLITE_ROW) {
        const std::string detail = reinterpret_cast<const char*>(sqlite3_column_text(st, 3));
        const bool sorts = detail.find("TEMP B-TREE") != std::string::npos;
        const bool scans = detail.rfind("SCAN", 0) == 0 && sql.find(" WHERE ") != std::string::npos;
        if (sorts || scans) ok = false;
        std::printf("    %s%s\n", detail.c_str(), sorts ? "   <-- sorts" : scans ? "   <-- scans, no seek" : "");
    }
    sqlite3_finalize(st);
    return ok;
}

int collectSql(unsigned type, void* context, void* statement, void*)
{
    if (type == SQLITE_TRACE_STMT)
        if (const char* sql = sqlite3_sql(static_cast<sqlite3_stmt*>(statement)))
            static_cast<std::set<std::string>*>(context)->insert(sql);
    return 0;
}

// Runs the engine's moves on the name index while recording its SQL, then explains each query.
bool checkEnginePlans()
{
    std::set<std::string> seen;
    sqlite3* handle = static_cast<db::SqliteEngine&>(db::Database::at(fx->folder->path()).engine()).handle();
    sqlite3_trace_v2(handle, SQLITE_TRACE_STMT, collectSql, &seen);
    {
        auto t = openOnNames();
        for (int i = 0; i < 3000 && !t->eof(); ++i) t->next();
        for (int i = 0; i < 100 && !t->bof(); ++i) t->prior();
        t->last();
        for (int i = 0; i < 20; ++i) t->prior();
        t->findNearest({3, QStringLiteral("Conceição")});
        t->findKey({4, QStringLiteral("JOSE DA SILVA")});
        t->setRange({2});
        for (int i = 0; i < 100; ++i) t->next();
        t->setRange({1, QStringLiteral("mar")}, {1, prefixEnd(QStringLiteral("mar"))});
        for (int i = 0; i < 100; ++i) t->next();
    }
    sqlite3_trace_v2(handle, 0, nullptr, nullptr);
    std::printf("Engine queries on the name index (EXPLAIN QUERY PLAN):\n");
    bool ok = true;
    for (const std::string& sql : seen)
        if (sql.rfind("SELECT", 0) == 0 && sql.find("ORDER BY") != std::string::npos) ok = printPlan(handle, sql) && ok;
    std::printf("Plain queries:\n");
    const PlainSql& p = fx->sql;
    for (const std::string* sql :
         {&p.walk, &p.nearestSameFilial, &p.nearestLaterFilial, &p.lastRow, &p.filial, &p.prefix})
        printPlan(fx->plain->handle(), *sql);
    std::printf("Engine window queries %s\n\n", ok ? "seek the index and do not sort." : "SORT OR SCAN: see above.");
    return ok;
}

// Both sides must see the same rows in the same order for the comparison to mean anything.
bool checkSameOrder()
{
    auto t = openOnNames();
    sqlite3_stmt* st = fx->plain->prepare(fx->sql.walk);
    int n = 0;
    for (; !t->eof(); t->next(), ++n) {
        if (sqlite3_step(st) != SQLITE_ROW || sqlite3_column_int64(st, 0) != t->bookmark()) {
            std::printf("Order check: the engine and plain SQL differ at row %d\n\n", n);
            sqlite3_reset(st);
            return false;
        }
    }
    const bool plainDone = sqlite3_step(st) != SQLITE_ROW;
    sqlite3_reset(st);
    std::printf("Order check: %s (%d rows)\n\n", plainDone ? "same rows in the same order" : "plain SQL has more rows",
                n);
    return plainDone;
}

// ---- ratios ------------------------------------------------------------------------------

void buildFixture()
{
    fx = new Fixture;
    std::printf("Filling %d customers...\n", kRows);
    std::fflush(stdout);
    const bool onServer = qEnvironmentVariableIsSet("PLEXON_SERVER_SETTINGS");
    fx->folder = std::make_unique<CustomerFolder>(onServer ? 0 : kRows);
    std::string columns = selectColumns(fx->def);
    if (onServer) {
        fillCustomersOnServer(fx->folder->path(), kRows);
        fx->server = std::make_unique<ServerPlain>(fx->folder->path());
        columns.replace(0, columns.find(','),
                        db::Database::at(fx->folder->path()).engine().rowIdentity().toStdString());
    } else {
        fx->plain = std::make_unique<PlainDb>(fx->folder->databaseFile());
    }
    fx->sql = plainSql(columns);
    CustomerGenerator gen(77);
    for (int i = 0; i < kProbes; ++i) fx->probes.emplace_back(1 + gen.pick(4), gen.namePrefix());
    for (int i = 0; i < kPrefixRanges; ++i) fx->prefixes.emplace_back(1 + gen.pick(4), gen.namePrefix());
    for (int i = 0; i < kPostsPerBatch; ++i) {
        fx->postRows.push_back(gen.row(0, 0));
        fx->postPlainRows.push_back(toPlain(fx->def, fx->postRows.back()));
    }
}

void registerBenchmarks()
{
    // Reads: five repetitions each, engine and plain alternating, the fastest counted.
    const bool server = fx->server != nullptr;
    const std::pair<const char*, void (*)(benchmark::State&)> reads[] = {
        {"walk_name_index/engine", walkEngineBench},
        {"walk_name_index/plain", server ? walkServerBench : walkPlainBench},
        {"find_nearest_2000/engine", nearestEngineBench},
        {"find_nearest_2000/plain", server ? nearestServerBench : nearestPlainBench},
        {"range_filial/engine", filialRangeEngineBench},
        {"range_filial/plain", server ? filialRangeServerBench : filialRangePlainBench},
        {"range_prefix_40/engine", prefixRangeEngineBench},
        {"range_prefix_40/plain", server ? prefixRangeServerBench : prefixRangePlainBench},
    };
    for (int rep = 0; rep < kRepetitions; ++rep)
        for (const auto& [name, fn] : reads) {
            benchmark::internal::Benchmark* b =
                benchmark::RegisterBenchmark(name, fn)->Unit(benchmark::kMillisecond)->UseRealTime();
            if (smokeRun())
                b->Iterations(1);
            else
                b->MinTime(0.2);
        }
    // Posts add rows, after the reads; batches alternate so that both sides meet the same disk.
    for (int batch = 0; batch < kPostBatches; ++batch) {
        benchmark::RegisterBenchmark("posts_10000/engine", postsEngineBench)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime()
            ->Iterations(1);
        benchmark::RegisterBenchmark("posts_10000/plain", server ? postsServerBench : postsPlainBench)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime()
            ->Iterations(1);
    }
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    buildFixture();
    // The plans and the order are checked on the embedded engine, where both sides share a file.
    const bool plansOk = fx->server || checkEnginePlans();
    if (!fx->server && !checkSameOrder()) return 1;
    registerBenchmarks();
    // Reads count their fastest repetition, posts the sum of their batches.
    RatioReporter reporter("engine", "reads: fastest of " + std::to_string(kRepetitions) + "; posts: all batches",
                           [](const std::string& caso) { return caso.rfind("posts", 0) == 0; });
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatios();
    benchmark::Shutdown();
    fx->plain.reset();
    fx->server.reset();
    db::Database::closeAll();
    delete fx;
    if (reporter.failed()) return 1;
    return plansOk ? 0 : 2;
}
