// The stock-balance engine against hand-written SQL through the sqlite3 C library, on the same
// generated invoice history and file: `AtualizaSaldoProduto` against an aggregate select and an
// upsert, `AtualizaCustoMedio` against an ordered select, an in-process loop and prepared
// updates. Both sides are first checked against a small reference model of the rules. Then:
// one call on a 60-month history against the same call on a 6-month one (a call reads only its
// month), and a full rebuild of every product and month in items per second. Ends with a
// summary table of times and ratios.
#include "CustomerFixture.h"
#include "Sizes.h"
#include "StockFixture.h"

#include "core/Arredonda.h"
#include "core/Contexto.h"
#include "data/DMAS.h"
#include "data/SaldoEstoque.h"
#include "platform/db/Database.h"
#include "platform/db/Table.h"
#include "platform/db/WriteTransaction.h"
#include "platform/ui/Dialogs.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <set>

using namespace plexon;
using namespace plexon::bench;

namespace {

// A smoke run takes half a year against two months (the "60_vs_6" cases keep their names).
const int kMonths = sizeOf(nullptr, 60, 6);
// The short history for the 60_vs_6 pairs: 6 months, or 2 in a smoke run.
const int kShortMonths = sizeOf(nullptr, 6, 2);
// Both histories are generated with this seed.
constexpr unsigned kSeed = 12;
// Calls per timed saldo run. pickCalls tops the picks up to at least this many.
const int kSaldoCalls = sizeOf(nullptr, 1000, 50);
const int kCustoCalls = sizeOf(nullptr, 150, 15);
const int kRepetitions = runsOf(5);

// The caller's tables, open, as the stock screens pass them.
struct EngineTables {
    // Opens Notai, Estproma and SLDPR once, and every timed call reuses them.
    explicit EngineTables(const QString& folder)
        : itens(folder, "Notai"), produtos(folder, "Estproma"), saldos(folder, "SLDPR")
    {
        for (db::Table* t : {&itens, &produtos, &saldos}) t->open();
    }
    bool saldo(const StockHistory& h, int month, const Combo& c)
    {
        return data::AtualizaSaldoProduto(h.anoMes(month), c.produto, c.tamanho, c.deposito, saldos, produtos, false);
    }
    bool custo(const StockHistory& h, int month, int first, int last)
    {
        // Takes a product range first..last. The timed pairs pass p, p for one product, and
        // rebuildAll passes 1..kProducts.
        return data::AtualizaCustoMedio(h.mesAno(month), first, last, itens, produtos, saldos);
    }
    db::Table itens, produtos, saldos;
};

// The same work in plain SQL, knowing the shape of the "AnoMes" index (nullable numbers sort
// through IFNULL, as the engine indexes them).
class PlainStock {
public:
    explicit PlainStock(PlainDb& db) : db_(db)
    {
        // The shared tail of sum_ and items_: the month's items (?1 month, ?2 product, ?3 size, ?4
        // deposit) with their invoice, history and optional NOTAI3 row. IFNULL uses the sentinel
        // the index uses. Items whose history has Param_Hist 50, or that are flagged
        // NaoAtualizaSaldos 'S', are left out.
        const std::string range =
            " FROM Notai i JOIN Notas n ON n.Filial = i.Filial AND n.Num_Nota = i.Num_Nota AND n.Tipo_Nota = "
            "i.Tipo_Nota"
            " AND n.Cod_Clifor = i.Cod_Clifor AND n.DT_ENTRADA = i.DT_ENTRADA"
            " JOIN HISTEST h ON h.Est_Hist = n.Est_Hist"
            " LEFT JOIN NOTAI3 c ON c.Filial = i.Filial AND c.Num_Nota = i.Num_Nota AND c.Tipo_Nota = i.Tipo_Nota"
            " AND c.Cod_Clifor = i.Cod_Clifor AND c.DT_ENTRADA = i.DT_ENTRADA AND c.Num_Item = i.Num_Item"
            " WHERE IFNULL(i.Filial,-9.0e307) = 1 AND i.ANO_MES = ?1 AND IFNULL(i.Cod_Reduz,-9.0e307) = ?2"
            " AND i.TAMANHO = ?3 AND IFNULL(i.Cod_Deposi,-9.0e307) = ?4 AND h.Param_Hist <> 50"
            " AND IFNULL(c.NaoAtualizaSaldos,'') <> 'S'";
        // BEGIN IMMEDIATE takes the write lock at the start, so the writes later in a call do not
        // have to upgrade a read lock.
        begin_ = db.prepare("BEGIN IMMEDIATE");
        commit_ = db.prepare("COMMIT");
        // Reads this month's and the previous month's rows in one statement, and saldo keeps only
        // the previous month's values.
        rows_ = db.prepare(
            "SELECT Ano_Mes, Fisico, Fisico2 FROM SLDPR WHERE Filial = 1 AND Ano_Mes IN (?1, ?2)"
            " AND Cod_Reduz = ?3 AND Tamanho = ?4 AND Cod_Deposi = ?5");
        // TOTAL gives 0.0 when no item matches. Items whose history has Param_Hist below 50 add,
        // and the rest subtract.
        sum_ = db.prepare(
            "SELECT TOTAL(CASE WHEN h.Param_Hist < 50 THEN i.QUANTIDADE ELSE -i.QUANTIDADE END),"
            " TOTAL(CASE WHEN h.Param_Hist < 50 THEN i.Quantidade2 ELSE -i.Quantidade2 END)" +
            range);
        // A new row starts with Medio, Financeiro and Dolar at 0. An existing row keeps its Medio
        // unless the new Fisico is 0.
        upsert_ = db.prepare(
            "INSERT INTO SLDPR (Filial, Ano_Mes, Cod_Reduz, Tamanho, Cod_Deposi, Fisico, Fisico2, Medio, Financeiro,"
            " Dolar) VALUES (1, ?1, ?2, ?3, ?4, ?5, ?6, 0, 0, 0) ON CONFLICT (Filial, Ano_Mes, Cod_Reduz, Tamanho,"
            " Cod_Deposi) DO UPDATE SET Fisico = excluded.Fisico, Fisico2 = excluded.Fisico2,"
            " Medio = CASE WHEN excluded.Fisico = 0 THEN 0 ELSE Medio END");
        // Each of the product's rows this month, joined to the previous month's row of the same
        // size and deposit. A combo new this month gets NULLs there, which are read as 0.
        monthRows_ = db.prepare(
            "SELECT s.Tamanho, s.Cod_Deposi, a.Fisico, a.Fisico2, a.Medio FROM SLDPR s LEFT JOIN SLDPR a"
            " ON a.Filial = s.Filial AND a.Ano_Mes = ?1 AND a.Cod_Reduz = s.Cod_Reduz AND a.Tamanho = s.Tamanho"
            " AND a.Cod_Deposi = s.Cod_Deposi WHERE s.Filial = 1 AND s.Ano_Mes = ?2 AND s.Cod_Reduz = ?3"
            " ORDER BY s.Tamanho, s.Cod_Deposi");
        product_ = db.prepare("SELECT ULTIMOCUST, CustoMedio FROM Estproma WHERE Filial = 1 AND Cod_Reduz = ?1");
        // Items come in invoice-key order, with each NULL key sorted by its sentinel, so the
        // running cost sees them in a fixed sequence.
        items_ = db.prepare(
            "SELECT i.rowid, i.QUANTIDADE, i.Quantidade2, i.CUSTO_INF, i.VLR_CUSTO, i.VLR_MEDIO, h.Est_Hist" + range +
            " ORDER BY IFNULL(i.Num_Nota,-9.0e307), IFNULL(i.Tipo_Nota,-9.0e307), IFNULL(i.Cod_Clifor,-9.0e307),"
            " IFNULL(i.DT_ENTRADA,''), IFNULL(i.Num_Item,-9.0e307)");
        // Updates an item by rowid, taken from column 0 of items_.
        itemCost_ = db.prepare("UPDATE Notai SET VLR_CUSTO = ?1, VLR_MEDIO = ?2 WHERE rowid = ?3");
        rowCost_ = db.prepare(
            "UPDATE SLDPR SET Fisico = ?1, Fisico2 = ?2, Medio = ?3 WHERE Filial = 1 AND Ano_Mes = ?4 AND Cod_Reduz = "
            "?5"
            " AND Tamanho = ?6 AND Cod_Deposi = ?7");
        productCost_ = db.prepare("UPDATE Estproma SET CustoMedio = ?1 WHERE Filial = 1 AND Cod_Reduz = ?2");
    }

    void saldo(const StockHistory& h, int month, const Combo& c)
    {
        // Each saldo call is its own transaction.
        run(begin_);
        const std::string mes = h.anoMes(month).toStdString(), prev = previous(h, month);
        const std::string size = c.tamanho.toStdString();
        bindText(rows_, 1, mes);
        bindText(rows_, 2, prev);
        sqlite3_bind_int(rows_, 3, c.produto);
        bindText(rows_, 4, size);
        sqlite3_bind_int(rows_, 5, c.deposito);
        double f = 0, f2 = 0;
        while (sqlite3_step(rows_) == SQLITE_ROW)
            if (reinterpret_cast<const char*>(sqlite3_column_text(rows_, 0)) == prev) {
                f = sqlite3_column_double(rows_, 1);
                f2 = sqlite3_column_double(rows_, 2);
            }
        // Each statement is reset after use, so it can be bound again on the next call.
        sqlite3_reset(rows_);
        bindRange(sum_, mes, c);
        sqlite3_step(sum_);
        // Rounded to four decimals. For example, 3 + 1.23456 gives 4.2346.
        f = std::round((f + sqlite3_column_double(sum_, 0)) * 10000) / 10000;
        // Fisico2 is forced to zero whenever Fisico rounds to zero.
        f2 = f == 0 ? 0 : std::round((f2 + sqlite3_column_double(sum_, 1)) * 10000) / 10000;
        sqlite3_reset(sum_);
        bindText(upsert_, 1, mes);
        sqlite3_bind_int(upsert_, 2, c.produto);
        bindText(upsert_, 3, size);
        sqlite3_bind_int(upsert_, 4, c.deposito);
        sqlite3_bind_double(upsert_, 5, f);
        sqlite3_bind_double(upsert_, 6, f2);
        run(upsert_);
        run(commit_);
    }

    void custo(const StockHistory& h, int month, int produto)
    {
        // Each custo call is its own transaction: every item, row and product update commits
        // together.
        run(begin_);
        const std::string mes = h.anoMes(month).toStdString();
        bindText(monthRows_, 1, previous(h, month));
        bindText(monthRows_, 2, mes);
        sqlite3_bind_int(monthRows_, 3, produto);
        struct Row {
            Combo combo;
            CostState state;
        };
        std::vector<Row> rows;
        while (sqlite3_step(monthRows_) == SQLITE_ROW) {
            Row r{{produto, QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(monthRows_, 0))),
                   sqlite3_column_int(monthRows_, 1)},
                  {}};
            // Quantities are kept as whole ten-thousandths (for example, 2.5 becomes 25000). Medio
            // stays a double.
            r.state.fisico = std::llround(sqlite3_column_double(monthRows_, 2) * 10000);
            r.state.fisico2 = std::llround(sqlite3_column_double(monthRows_, 3) * 10000);
            r.state.valor = sqlite3_column_double(monthRows_, 4);
            rows.push_back(r);
        }
        sqlite3_reset(monthRows_);
        sqlite3_bind_int(product_, 1, produto);
        double ultimo = 0, medioProduto = 0;
        // A product without an Estproma row leaves both costs at 0.
        if (sqlite3_step(product_) == SQLITE_ROW) {
            ultimo = sqlite3_column_double(product_, 0);
            medioProduto = sqlite3_column_double(product_, 1);
        }
        sqlite3_reset(product_);
        for (Row& r : rows) {
            bindRange(items_, mes, r.combo);
            while (sqlite3_step(items_) == SQLITE_ROW) {
                StockItem it;
                it.q = std::llround(sqlite3_column_double(items_, 1) * 10000);
                it.q2 = std::llround(sqlite3_column_double(items_, 2) * 10000);
                it.custoInf = sqlite3_column_double(items_, 3);
                it.vlrCusto = sqlite3_column_double(items_, 4);
                it.hist = sqlite3_column_int(items_, 6);
                // Entries (Param_Hist below 50) go through the entry rule with the last and
                // average costs, and other items through the exit rule, both on the row's running
                // state.
                const auto [custo, medio] = StockHistory::paramHist(it.hist) < 50
                                                ? r.state.entrada(it, ultimo, medioProduto)
                                                : r.state.saida(it);
                // An item whose stored cost and average already match is not written again.
                if (custo == it.vlrCusto && medio == sqlite3_column_double(items_, 5)) continue;
                sqlite3_bind_double(itemCost_, 1, custo);
                sqlite3_bind_double(itemCost_, 2, medio);
                sqlite3_bind_int64(itemCost_, 3, sqlite3_column_int64(items_, 0));
                run(itemCost_);
            }
            sqlite3_reset(items_);
            // fechamento gives the closing quantity, second quantity and average written to the
            // month's row.
            const auto [fisico, fisico2, medio] = r.state.fechamento();
            sqlite3_bind_double(rowCost_, 1, fisico);
            sqlite3_bind_double(rowCost_, 2, fisico2);
            sqlite3_bind_double(rowCost_, 3, medio);
            bindText(rowCost_, 4, mes);
            sqlite3_bind_int(rowCost_, 5, produto);
            bindText(rowCost_, 6, r.combo.tamanho.toStdString());
            sqlite3_bind_int(rowCost_, 7, r.combo.deposito);
            run(rowCost_);
            // A deposit-1 row with positive quantity and average sets the product's average, medio
            // / fisico rounded to CasasQuantidade. Later rows in the same call take it as
            // medioProduto.
            if (r.combo.deposito == 1 && fisico > 0 && medio > 0) {
                medioProduto = core::Arredonda(medio / fisico, core::CasasQuantidade);
                sqlite3_bind_double(productCost_, 1, medioProduto);
                sqlite3_bind_int(productCost_, 2, produto);
                run(productCost_);
            }
        }
        run(commit_);
    }

private:
    // Month 0's previous month is a fixed text, and any other month's is the history's month
    // before.
    static std::string previous(const StockHistory& h, int month)
    {
        if (month > 0) return h.anoMes(month - 1).toStdString();
        return "202012";
    }
    static void bindText(sqlite3_stmt* st, int pos, const std::string& s)
    {
        // SQLITE_TRANSIENT makes SQLite copy the text, since callers pass temporaries such as
        // toStdString() in bindRange.
        sqlite3_bind_text(st, pos, s.c_str(), int(s.size()), SQLITE_TRANSIENT);
    }
    static void bindRange(sqlite3_stmt* st, const std::string& mes, const Combo& c)
    {
        bindText(st, 1, mes);
        sqlite3_bind_int(st, 2, c.produto);
        bindText(st, 3, c.tamanho.toStdString());
        sqlite3_bind_int(st, 4, c.deposito);
    }
    // The statement is reset before the check, so it stays usable after a throw. The error text
    // comes from the connection.
    void run(sqlite3_stmt* st)
    {
        const int rc = sqlite3_step(st);
        sqlite3_reset(st);
        if (rc != SQLITE_DONE && rc != SQLITE_ROW) throw std::runtime_error(sqlite3_errmsg(db_.handle()));
    }

    PlainDb& db_;
    sqlite3_stmt *begin_, *commit_, *rows_, *sum_, *upsert_, *monthRows_, *product_, *items_, *itemCost_, *rowCost_,
        *productCost_;
};

// Members are built in declaration order, and each one needs those before it: the history, the
// folder written from it, the plain connection on its file, PlainStock on that connection, then
// the engine tables on the folder.
struct Folder {
    Folder(int months)
        : history(months, kSeed), folder(history), plain(folder.databaseFile()), sql(plain), engine(folder.path())
    {
    }
    StockHistory history;
    StockFolder folder;
    PlainDb plain;
    PlainStock sql;
    EngineTables engine;
};

struct Fixture {
    // full holds kMonths months and brief holds kShortMonths.
    std::unique_ptr<Folder> full, brief;
    // (month, combo) calls. The flat ones stay within the first kShortMonths months, which both
    // folders have.
    std::vector<std::pair<int, Combo>> saldoPicks, flatSaldoPicks;
    std::vector<std::pair<int, int>> custoPicks, flatCustoPicks;  // (month, product)
    // Counted by the dialog handler set in main.
    int missingInvoiceMessages = 0;
};
Fixture* fx = nullptr;

// ---- checks ------------------------------------------------------------------------------

// Every product and month, one month a transaction: returns the items per second.
double rebuildAll(Folder& f)
{
    QElapsedTimer clock;
    clock.start();
    // Each month gets one WriteTransaction around saldo for every combo and then one custo over
    // products 1..kProducts.
    for (int m = 0; m < f.history.months(); ++m) {
        db::WriteTransaction tx(f.folder.path());
        for (const Combo& c : f.history.combos())
            if (!f.engine.saldo(f.history, m, c)) throw std::runtime_error("rebuild failed");
        if (!f.engine.custo(f.history, m, 1, kProducts)) throw std::runtime_error("rebuild failed");
        tx.commit();
    }
    // Items per second: every item of the history over the elapsed seconds. For example, 300,000
    // items in 2 s gives 150,000.
    return f.history.items().size() / (clock.nsecsElapsed() / 1e9);
}

// Compares the stored rows, item costs and average costs of `products` with the model; prints
// and returns the number of differences.
int compareWithModel(Folder& f, const std::vector<int>& products, const char* side)
{
    // runModel works out the rows, item costs and product averages that `products` should have.
    const ModelResult model = runModel(f.history, products);
    int differences = 0;
    auto differs = [&](double a, double b, const std::string& what) {
        // Gaps up to 1e-9 are ignored. Only the first five differences are printed, but all are
        // counted.
        if (std::fabs(a - b) <= 1e-9) return;
        if (++differences <= 5) std::printf("  %s: %s stored %.6f, model %.6f\n", side, what.c_str(), a, b);
    };
    sqlite3_stmt* row = f.plain.prepare(
        "SELECT Fisico, Fisico2, Medio FROM SLDPR WHERE Filial = 1 AND Ano_Mes = ?1"
        " AND Cod_Reduz = ?2 AND Tamanho = ?3 AND Cod_Deposi = ?4");
    for (const auto& [key, values] : model.rows) {
        const std::string mes = f.history.anoMes(key.first).toStdString(), size = key.second.tamanho.toStdString();
        sqlite3_bind_text(row, 1, mes.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int(row, 2, key.second.produto);
        sqlite3_bind_text(row, 3, size.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int(row, 4, key.second.deposito);
        const std::string what = "row " + mes + "/" + std::to_string(key.second.produto) + "/" + size + "/" +
                                 std::to_string(key.second.deposito);
        // A model row that SLDPR does not hold counts as one difference.
        if (sqlite3_step(row) != SQLITE_ROW) {
            differs(1, 0, what + " missing");
        } else {
            differs(sqlite3_column_double(row, 0), std::get<0>(values), what + " Fisico");
            differs(sqlite3_column_double(row, 1), std::get<1>(values), what + " Fisico2");
            differs(sqlite3_column_double(row, 2), std::get<2>(values), what + " Medio");
        }
        sqlite3_reset(row);
    }
    sqlite3_stmt* item =
        f.plain.prepare("SELECT VLR_CUSTO, VLR_MEDIO FROM Notai WHERE Filial = 1 AND Num_Nota = ?1 AND Num_Item = ?2");
    for (const auto& [key, costs] : model.itemCosts) {
        sqlite3_bind_int(item, 1, key.first);
        sqlite3_bind_int(item, 2, key.second);
        sqlite3_step(item);
        const std::string what = "item " + std::to_string(key.first) + "/" + std::to_string(key.second);
        differs(sqlite3_column_double(item, 0), costs.first, what + " VLR_CUSTO");
        differs(sqlite3_column_double(item, 1), costs.second, what + " VLR_MEDIO");
        sqlite3_reset(item);
    }
    sqlite3_stmt* prod = f.plain.prepare("SELECT CustoMedio FROM Estproma WHERE Filial = 1 AND Cod_Reduz = ?1");
    for (const auto& [p, custo] : model.custoMedio) {
        sqlite3_bind_int(prod, 1, p);
        sqlite3_step(prod);
        differs(sqlite3_column_double(prod, 0), custo, "product " + std::to_string(p) + " CustoMedio");
        sqlite3_reset(prod);
    }
    std::printf("  %-9s %zu rows, %zu item costs, %zu products: %s\n", side, model.rows.size(), model.itemCosts.size(),
                model.custoMedio.size(), differences ? "DIFFERENT" : "match the model");
    return differences;
}

// Puts the rows of `products` back as generated, then runs the plain-SQL rebuild over them.
void rebuildPlain(Folder& f, const std::vector<int>& products)
{
    // The set lets the item and combo filters below look up products quickly.
    const std::set<int> wanted(products.begin(), products.end());
    // In one transaction, the products' balances are deleted, CustoMedio is reset to the generated
    // price, and each item's VLR_CUSTO is reset to its generated cost with VLR_MEDIO 0. The plain
    // side then starts from the generated state, not from the engine's results.
    f.plain.exec("BEGIN IMMEDIATE");
    sqlite3_stmt* del = f.plain.prepare("DELETE FROM SLDPR WHERE Filial = 1 AND Cod_Reduz = ?1");
    sqlite3_stmt* prod = f.plain.prepare("UPDATE Estproma SET CustoMedio = ?1 WHERE Filial = 1 AND Cod_Reduz = ?2");
    for (int p : products) {
        sqlite3_bind_int(del, 1, p);
        sqlite3_step(del);
        sqlite3_reset(del);
        sqlite3_bind_double(prod, 1, f.history.price(p));
        sqlite3_bind_int(prod, 2, p);
        sqlite3_step(prod);
        sqlite3_reset(prod);
    }
    sqlite3_stmt* item = f.plain.prepare(
        "UPDATE Notai SET VLR_CUSTO = ?1, VLR_MEDIO = 0 WHERE Filial = 1 AND Num_Nota = ?2 AND Num_Item = ?3");
    for (const StockItem& it : f.history.items())
        if (wanted.count(it.combo.produto)) {
            sqlite3_bind_double(item, 1, it.vlrCusto);
            sqlite3_bind_int(item, 2, it.nota);
            sqlite3_bind_int(item, 3, it.numItem);
            sqlite3_step(item);
            sqlite3_reset(item);
        }
    f.plain.exec("COMMIT");
    // Month by month: saldo for each wanted combo, then custo for each product, in rebuildAll's
    // order. Each call commits on its own.
    for (int m = 0; m < f.history.months(); ++m) {
        for (const Combo& c : f.history.combos())
            if (wanted.count(c.produto)) f.sql.saldo(f.history, m, c);
        for (int p : products) f.sql.custo(f.history, m, p);
    }
}

void printItemPlan(Folder& f)
{
    std::printf("Engine's item range (EXPLAIN QUERY PLAN):\n");
    // Prints SQLite's plan for the engine's item query. Column 3 holds each plan line's text.
    const std::string eqp = "EXPLAIN QUERY PLAN " + data::dmas().sqlItens().toStdString();
    sqlite3_stmt* st = f.plain.prepare(eqp);
    while (sqlite3_step(st) == SQLITE_ROW) std::printf("    %s\n", sqlite3_column_text(st, 3));
    sqlite3_reset(st);
}

// ---- timed pairs -------------------------------------------------------------------------

void saldoEngine(benchmark::State& state)
{
    // Each iteration runs every pick, and with Iterations(1) a run times the whole list once.
    for (auto _ : state)
        for (const auto& [m, c] : fx->saldoPicks) fx->full->engine.saldo(fx->full->history, m, c);
}
void saldoPlain(benchmark::State& state)
{
    for (auto _ : state)
        for (const auto& [m, c] : fx->saldoPicks) fx->full->sql.saldo(fx->full->history, m, c);
}
void custoEngine(benchmark::State& state)
{
    for (auto _ : state)
        for (const auto& [m, p] : fx->custoPicks) fx->full->engine.custo(fx->full->history, m, p, p);
}
void custoPlain(benchmark::State& state)
{
    for (auto _ : state)
        for (const auto& [m, p] : fx->custoPicks) fx->full->sql.custo(fx->full->history, m, p);
}
// The same calls on the first six months of the long and of the short history.
void flatSaldo(benchmark::State& state, Folder* f)
{
    // Both folders get the same picks, so only the length of their history differs.
    for (auto _ : state)
        for (const auto& [m, c] : fx->flatSaldoPicks) f->engine.saldo(f->history, m, c);
}
void flatCusto(benchmark::State& state, Folder* f)
{
    for (auto _ : state)
        for (const auto& [m, p] : fx->flatCustoPicks) f->engine.custo(f->history, m, p, p);
}

// Keeps the fastest repetition of each side of each pair.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        // An error in any run marks the whole program as failed.
        for (const Run& r : runs) failed_ = failed_ || r.error_occurred;
        for (const Run& r : runs)
            if (!r.error_occurred && r.run_type == Run::RT_Iteration)
                keep(r.run_name.function_name, {r.real_accumulated_time * 1e3 / double(r.iterations),
                                                r.cpu_accumulated_time * 1e3 / double(r.iterations)});
    }
    bool failed() const { return failed_; }
    void printSummary(double itemsPerSecond) const
    {
        std::printf("\n%-26s %10s %12s %7s %11s   (fastest of %d; goal 1.5x, 60_vs_6 rows 1.3x)\n", "name", "engine ms",
                    "baseline ms", "ratio", "cpu ratio", kRepetitions);
        for (const auto& [name, base] : baseline_) {
            auto it = engine_.find(name);
            if (it == engine_.end()) continue;
            // Only the wall-time ratio is judged against the goal. The CPU ratio is printed beside
            // it.
            const double ratio = it->second.real / base.real;
            // The 60_vs_6 pairs are held to 1.3x, and every other pair to 1.5x.
            const double goal = name.find("60_vs_6") != std::string::npos ? 1.3 : 1.5;
            std::printf("%-26s %10.2f %12.2f %6.2fx %10.2fx%s\n", name.c_str(), it->second.real, base.real, ratio,
                        it->second.cpu / base.cpu, ratio > goal ? "  (above the goal)" : "");
        }
        std::printf("%-26s %10.0f items/s\n", "full_rebuild", itemsPerSecond);
        std::printf("(60_vs_6 rows: the engine on 60 months as \"engine\", on 6 months as \"baseline\".)\n");
    }

private:
    struct Time {
        double real, cpu;  // ms
    };
    // "pair/engine" or "pair/baseline": the fastest time of that side of the pair.
    void keep(const std::string& name, Time t)
    {
        const size_t cut = name.rfind('/');
        // Any side other than "engine" counts as baseline.
        auto& side = name.compare(cut + 1, std::string::npos, "engine") == 0 ? engine_ : baseline_;
        const auto [it, added] = side.emplace(name.substr(0, cut), t);
        // Real and CPU minimums are kept apart, so they may come from different repetitions.
        if (!added) it->second = {std::min(it->second.real, t.real), std::min(it->second.cpu, t.cpu)};
    }

    std::map<std::string, Time> engine_, baseline_;
    bool failed_ = false;
};

void registerBenchmarks()
{
    auto add = [](const std::string& name, auto fn) {
        benchmark::RegisterBenchmark(name.c_str(), fn)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
    };
    // Names carry the call count, for example saldo_produto_1000_calls on a full run or
    // saldo_produto_50_calls in a smoke run.
    const std::string saldo = "saldo_produto_" + std::to_string(kSaldoCalls) + "_calls";
    const std::string custo = "custo_medio_" + std::to_string(kCustoCalls) + "_calls";
    // Each pair is registered kRepetitions times, and the reporter keeps the fastest of each side.
    for (int rep = 0; rep < kRepetitions; ++rep) {
        add(saldo + "/engine", saldoEngine);
        add(saldo + "/baseline", saldoPlain);
        add(custo + "/engine", custoEngine);
        add(custo + "/baseline", custoPlain);
        // These lambdas capture nothing and read fx only when run, after main has built both
        // folders.
        add("saldo_60_vs_6_months/engine", [](benchmark::State& s) { flatSaldo(s, fx->full.get()); });
        add("saldo_60_vs_6_months/baseline", [](benchmark::State& s) { flatSaldo(s, fx->brief.get()); });
        add("custo_60_vs_6_months/engine", [](benchmark::State& s) { flatCusto(s, fx->full.get()); });
        add("custo_60_vs_6_months/baseline", [](benchmark::State& s) { flatCusto(s, fx->brief.get()); });
    }
}

void pickCalls()
{
    const StockHistory& h = fx->full->history;
    // Seed 99 and a fixed linear congruential step give the same picks on every run. The low 8
    // bits are dropped before the modulo.
    unsigned s = 99;
    auto next = [&s](int n) {
        s = s * 1103515245u + 12345u;
        return int((s >> 8) % unsigned(n));
    };
    // The heavy (month, combo) pairs come first in both the saldo and the custo lists.
    for (const auto& heavy : h.heavy()) {
        fx->saldoPicks.push_back(heavy);
        fx->custoPicks.push_back({heavy.first, heavy.second.produto});
    }
    // Random months and combos are then added until kSaldoCalls is reached. Products for custo are
    // drawn from 1 to kProducts.
    while (int(fx->saldoPicks.size()) < kSaldoCalls)
        fx->saldoPicks.push_back({next(kMonths), h.combos()[next(int(h.combos().size()))]});
    while (int(fx->custoPicks.size()) < kCustoCalls) fx->custoPicks.push_back({next(kMonths), 1 + next(kProducts)});
    // Flat picks draw months below kShortMonths, so the short folder has them too.
    for (int i = 0; i < kSaldoCalls; ++i)
        fx->flatSaldoPicks.push_back({next(kShortMonths), h.combos()[next(int(h.combos().size()))]});
    for (int i = 0; i < kCustoCalls; ++i) fx->flatCustoPicks.push_back({next(kShortMonths), 1 + next(kProducts)});
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    core::contexto().FilialAtual = 1;
    core::contexto().NumeroClienteInstalacao = 135;  // the data work only: no progress window
    fx = new Fixture;
    // Messages that start with "Nota nao cadastrada:" are counted, and all others are printed.
    // Every message is answered Ok, so no call waits on a user.
    ui::setDialogHandler({.message = [](const ui::MessageRequest& r) {
        if (r.text.startsWith(QLatin1String("Nota nao cadastrada:")))
            ++fx->missingInvoiceMessages;
        else
            std::printf("message: %s\n", qPrintable(r.text));
        return ui::Ok;
    }});

    std::printf("Generating %d and %d months of history...\n", kMonths, kShortMonths);
    std::fflush(stdout);
    // Both histories are generated and written before any timing.
    fx->full = std::make_unique<Folder>(kMonths);
    fx->brief = std::make_unique<Folder>(kShortMonths);
    std::printf("%zu items in %d months, %zu balance rows a month\n", fx->full->history.items().size(), kMonths,
                fx->full->history.combos().size());
    printItemPlan(*fx->full);

    std::printf("Full rebuild of every product and month (engine)...\n");
    std::fflush(stdout);
    const double itemsPerSecond = rebuildAll(*fx->full);
    // The short folder is rebuilt too, so the 60_vs_6 baseline runs on rebuilt balances. Its rate
    // is not reported.
    rebuildAll(*fx->brief);
    std::printf("  %.0f items/s; %d calls reported invoices without header\n", itemsPerSecond,
                fx->missingInvoiceMessages);

    // The products checked: 1, 2, 3, 500, 777 and 998, plus every heavy product.
    std::vector<int> sample{1, 2, 3, 500, 777, 998};
    for (const auto& heavy : fx->full->history.heavy()) sample.push_back(heavy.second.produto);
    std::printf("Reference model of the rules, %zu products over %d months:\n", sample.size(), kMonths);
    // The engine's rows from rebuildAll are checked first. rebuildPlain then rewrites the same
    // products, and the plain side's rows are checked.
    int differences = compareWithModel(*fx->full, sample, "engine");
    rebuildPlain(*fx->full, sample);
    differences += compareWithModel(*fx->full, sample, "baseline");
    std::printf("\n");

    // Picks are made only after the checks, on the full folder as the plain rebuild left it.
    pickCalls();
    registerBenchmarks();
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printSummary(itemsPerSecond);
    benchmark::Shutdown();
    // The folders are destroyed before closeAll.
    fx->full.reset();
    fx->brief.reset();
    db::Database::closeAll();
    delete fx;
    // Exits with 1 for a failed run, 2 when either side differed from the model, and 0 otherwise.
    if (reporter.failed()) return 1;
    return differences == 0 ? 0 : 2;
}
