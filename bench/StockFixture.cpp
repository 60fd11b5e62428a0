/*
 * Builds a deterministic invoice history, writes it into a company folder and replays the balance
 * and average-cost rules over it as a reference. The StockHistory constructor fixes the months,
 * prices, product-size-deposit combos and every item in one pass. write lets the engine create the
 * tables, then inserts all rows with plain SQLite inside one transaction. runModel groups the
 * items by month and combo and feeds them through one CostState per combo, month by month,
 * carrying each stored row and the product's average cost into the next month. StockFolder ties a
 * temporary folder to one written history.
 */
#include "StockFixture.h"

#include "CustomerFixture.h"
#include "core/Arredonda.h"
#include "data/DataTables.h"
#include "platform/db/Database.h"
#include "platform/db/Values.h"

#include <sqlite3.h>
#include <QDate>
#include <QDir>
#include <algorithm>
#include <set>
#include <stdexcept>

namespace plexon::bench {

namespace {

// Each invoice holds eight items, and the ninth item opens a new nota, so one invoice can span
// several combos.
constexpr int kItemsPerInvoice = 8;
// Replaces the random count of zero to three items for the heavy (month, combo) pairs.
constexpr int kHeavyItems = 1200;

double round4(double v)
{
    return core::Arredonda(v, core::CasasQuantidade);
}

// A small deterministic generator (the same numbers on every machine).
class Rng {
public:
    // The product wraps in 32-bit unsigned arithmetic before widening, and the added 1 keeps seed
    // 0 from giving a zero state.
    explicit Rng(unsigned seed) : state_(seed * 2654435761u + 1) {}
    unsigned next()
    {
        // A 64-bit linear congruential step that wraps modulo 2^64; shifting by 33 keeps the top
        // 31 bits, so next() stays below 2^31.
        state_ = state_ * 6364136223846793005ull + 1442695040888963407ull;
        return unsigned(state_ >> 33);
    }
    // n must be positive; the result lies in [0, n).
    int pick(int n) { return int(next() % unsigned(n)); }

private:
    unsigned long long state_;
};

// Products divisible by 3 get the single empty size, remainder 1 gets two sizes, and remainder 2
// gets three; product 4 gives {"M", "P"}.
const QStringList& sizesOf(int produto)
{
    static const QStringList none{""}, two{"M", "P"}, three{"G", "M", "P"};  // in key order
    return produto % 3 == 0 ? none : produto % 3 == 1 ? two : three;
}

}  // namespace

const std::vector<std::pair<int, int>>& StockHistory::historicos()
{
    static const std::vector<std::pair<int, int>> h{{1, 10}, {2, 2}, {50, 50}, {60, 60}};
    return h;
}

// A linear search; an unknown code gives 0, which the callers treat as an entry because it is
// below 50.
int StockHistory::paramHist(int hist)
{
    for (const auto& [code, param] : historicos())
        if (code == hist) return param;
    return 0;
}

StockHistory::StockHistory(int months, unsigned seed)
{
    // Labels run from January 2021, so m = 13 gives "202202".
    for (int m = 0; m < months; ++m)
        anoMes_.push_back(QStringLiteral("%1%2").arg(2021 + m / 12).arg(m % 12 + 1, 2, 10, QLatin1Char('0')));
    // Indexed by product number; slot 0 is unused.
    price_.assign(kProducts + 1, 0);
    for (int p = 1; p <= kProducts; ++p) {
        // p * 37 % 9900 lies in 0..9899, so prices run from 1 to 99.99; p = 1 gives 1.37 and p =
        // 300 gives 13.
        price_[p] = 1 + (p * 37 % 9900) / 100.0;
        // Combos are product-major, then size, then deposit, which matches Combo's ordering. The
        // total is 4000: 2000 product-size pairs times two deposits.
        for (const QString& size : sizesOf(p))
            for (int d = 1; d <= kDeposits; ++d) combos_.push_back({p, size, d});
    }
    // Combo indices 10, 2001 and 3999 all fall within the 4000 combos. Months past the history's
    // length are dropped.
    const std::pair<int, int> heavy[] = {{5, 10}, {30, 2001}, {59, 3999}};  // (month, combo index)
    for (const auto& [m, c] : heavy)
        if (m < months) heavy_.push_back({m, combos_[c]});

    for (int m = 0; m < months; ++m) {
        // Each month's generator depends only on the seed and the month, so a month's items do not
        // depend on how many months are built. Reordering any pick call below changes every
        // generated value.
        Rng rng(seed + unsigned(m) * 7919u);
        // Invoice numbers restart at m * 1000000, which keeps them distinct across months while a
        // month stays under a million invoices.
        int nota = m * 1000000;
        // Starting full makes the first item open an invoice.
        int inInvoice = kItemsPerInvoice;
        int hist = 0;
        bool semNota = false;
        for (size_t c = 0; c < combos_.size(); ++c) {
            int count = rng.pick(4);
            for (const auto& [hm, hc] : heavy)
                if (hm == m && size_t(hc) == c) count = kHeavyItems;
            for (int k = 0; k < count; ++k) {
                if (inInvoice == kItemsPerInvoice) {  // a new invoice
                    ++nota;
                    inInvoice = 0;
                    const int r = rng.pick(100);
                    // Roughly 55% of invoices get code 1, 5% code 2, 5% code 50 and 35% code 60.
                    hist = r < 55 ? 1 : r < 60 ? 2 : r < 65 ? 50 : 60;
                    // About one invoice in 500 has no header row.
                    semNota = rng.pick(500) == 0;
                }
                StockItem it;
                it.nota = nota;
                it.numItem = ++inInvoice;
                it.month = m;
                it.combo = combos_[c];
                it.hist = hist;
                // Codes 1 and 2, and any unknown code, have a parameter below 50, so they count as
                // entries.
                const bool entrada = paramHist(hist) < 50;
                // Quantities are in ten-thousandths: entries run from 0.0001 to 20, exits up to
                // 12.
                it.q = 1 + rng.pick(entrada ? 200000 : 120000);
                // Odd products carry a second quantity of twice q; even products carry none.
                it.q2 = it.combo.produto % 2 ? it.q * 2 : 0;
                // Quantity times price, so 25000 (2.5) at price 1.37 gives 3.425. Exits keep a
                // zero cost.
                if (entrada) it.vlrCusto = round4(it.q / 10000.0 * price_[it.combo.produto]);
                if (entrada && rng.pick(20) == 0) it.custoInf = round4(it.vlrCusto * 1.1);
                it.flagged = rng.pick(50) == 0;
                it.semNota = semNota;
                items_.push_back(it);
            }
        }
    }
}

QString StockHistory::mesAno(int month) const
{
    return anoMes_[month].mid(4) + anoMes_[month].left(4);
}

void StockHistory::write(const QString& folder) const
{
    data::registerDataTables();
    db::Database& engine = db::Database::at(folder);
    for (const char* t : {"Notas", "Notai", "NOTAI3", "HISTEST", "Estproma", "SLDPR"}) engine.table(QLatin1String(t));
    // The stored form of this date field is applied to every invoice date below.
    const db::FieldDef* dateField = db::findTableDef(QStringLiteral("Notai"))->findField(QStringLiteral("DT_ENTRADA"));

    // A second connection to the same database file, holding every insert in one write
    // transaction.
    PlainDb plain(QDir(folder).filePath(QLatin1String(db::Database::kFileName)));
    plain.exec("BEGIN IMMEDIATE");
    sqlite3_stmt* hist = plain.prepare("INSERT INTO HISTEST (Est_Hist, Param_Hist) VALUES (?, ?)");
    for (const auto& [code, param] : historicos()) {
        sqlite3_bind_int(hist, 1, code);
        sqlite3_bind_int(hist, 2, param);
        sqlite3_step(hist);
        sqlite3_reset(hist);
    }
    // Each product starts with its price as both last and average cost, and a zero physical stock.
    sqlite3_stmt* prod = plain.prepare(
        "INSERT INTO Estproma (Filial, Cod_Reduz, ULTIMOCUST, CustoMedio, QTD_FIS) VALUES (1, ?, ?, ?, 0)");
    for (int p = 1; p <= kProducts; ++p) {
        sqlite3_bind_int(prod, 1, p);
        sqlite3_bind_double(prod, 2, price_[p]);
        sqlite3_bind_double(prod, 3, price_[p]);
        sqlite3_step(prod);
        sqlite3_reset(prod);
    }
    sqlite3_stmt* nota = plain.prepare(
        "INSERT INTO Notas (Filial, Num_Nota, Tipo_Nota, Cod_Clifor, DT_ENTRADA, Est_Hist) VALUES (1, ?, 1, ?, ?, ?)");
    sqlite3_stmt* item = plain.prepare(
        "INSERT INTO Notai (Filial, Num_Nota, Tipo_Nota, Cod_Clifor, DT_ENTRADA, Num_Item, ANO_MES, Cod_Reduz, TAMANHO,"
        " Cod_Deposi, QUANTIDADE, Quantidade2, CUSTO_INF, VLR_CUSTO, VLR_MEDIO) VALUES (1, ?, 1, ?, ?, ?, ?, ?, ?, ?, "
        "?,"
        " ?, ?, ?, 0)");
    sqlite3_stmt* flag = plain.prepare(
        "INSERT INTO NOTAI3 (Filial, Num_Nota, Tipo_Nota, Cod_Clifor, DT_ENTRADA, Num_Item, NaoAtualizaSaldos)"
        " VALUES (1, ?, 1, ?, ?, ?, 'S')");
    // SQLITE_TRANSIENT makes SQLite copy the bytes, which is needed because u is destroyed when
    // the lambda returns.
    auto text = [](sqlite3_stmt* st, int pos, const QString& s) {
        const QByteArray u = s.toUtf8();
        sqlite3_bind_text(st, pos, u.constData(), int(u.size()), SQLITE_TRANSIENT);
    };
    // An invoice's items are consecutive in items_, so the header values are computed once per
    // nota.
    int lastNota = -1;
    QString date;
    int cliente = 0;
    for (const StockItem& it : items_) {
        if (it.nota != lastNota) {
            lastNota = it.nota;
            // A day between 1 and 28 is valid in every month; nota 1000005 in month 1 gives 14
            // February 2021.
            const QDate d(2021 + it.month / 12, it.month % 12 + 1, 1 + it.nota % 28);
            date = db::toStored(d, *dateField).toString();
            cliente = 1 + it.nota % 50;
            // A header-less invoice still writes its items, using the same date and customer.
            if (!it.semNota) {
                sqlite3_bind_int(nota, 1, it.nota);
                sqlite3_bind_int(nota, 2, cliente);
                text(nota, 3, date);
                sqlite3_bind_int(nota, 4, it.hist);
                if (sqlite3_step(nota) != SQLITE_DONE) throw std::runtime_error(sqlite3_errmsg(plain.handle()));
                sqlite3_reset(nota);
            }
        }
        sqlite3_bind_int(item, 1, it.nota);
        sqlite3_bind_int(item, 2, cliente);
        text(item, 3, date);
        sqlite3_bind_int(item, 4, it.numItem);
        text(item, 5, anoMes_[it.month]);
        sqlite3_bind_int(item, 6, it.combo.produto);
        text(item, 7, it.combo.tamanho);
        sqlite3_bind_int(item, 8, it.combo.deposito);
        sqlite3_bind_double(item, 9, it.q / 10000.0);
        sqlite3_bind_double(item, 10, it.q2 / 10000.0);
        sqlite3_bind_double(item, 11, it.custoInf);
        sqlite3_bind_double(item, 12, it.vlrCusto);
        if (sqlite3_step(item) != SQLITE_DONE) throw std::runtime_error(sqlite3_errmsg(plain.handle()));
        sqlite3_reset(item);
        // Flagged items also get a NOTAI3 row marked 'S'.
        if (it.flagged) {
            sqlite3_bind_int(flag, 1, it.nota);
            sqlite3_bind_int(flag, 2, cliente);
            text(flag, 3, date);
            sqlite3_bind_int(flag, 4, it.numItem);
            sqlite3_step(flag);
            sqlite3_reset(flag);
        }
    }
    plain.exec("COMMIT");
    plain.exec("ANALYZE");
}

// A normal entry adds its cost to valor; on an empty row, quantity 2.5 at cost 3.425 gives an
// average of 1.37. With parameter 2 the entry is costed at the current average: stock 2.0 worth
// 3.0 plus 1.0 costs 1.5, which leaves valor 4.5 and the average at 1.5. An empty value is first
// seeded from the last cost, or from the average cost if the last is zero. Negative stock resets
// valor to zero.
std::pair<double, double> CostState::entrada(const StockItem& item, double ultimoCusto, double custoMedio)
{
    const double q = item.q / 10000.0;
    const double f = fisico / 10000.0;
    const int param = StockHistory::paramHist(item.hist);
    double custo = item.custoInf != 0 ? item.custoInf : item.vlrCusto;
    if (param == 2) {
        if (valor == 0) {
            custo = round4(ultimoCusto * q);
            if (custo == 0) custo = round4(custoMedio * q);
            valor = custo;
        }
        if (f > 0) custo = round4(q * valor / f);
        if (f < 0) valor = 0;
    }
    if (param != 2 || f > 0) valor += custo;
    fisico += item.q;
    fisico2 += item.q2;
    const double medio = fisico != 0 && valor > 0 ? std::max(0.0, round4(valor / (fisico / 10000.0))) : 0;
    return {custo, medio};
}

// An exit takes a share of valor proportional to its quantity: stock 3.0 worth 4.5 minus 1.0 costs
// 1.5. An exit of the whole stock or more takes all of valor. Without positive stock and value it
// costs 0 and still lowers the stock, which may go negative.
std::pair<double, double> CostState::saida(const StockItem& item)
{
    const double q = item.q / 10000.0;
    const double f = fisico / 10000.0;
    double custo = 0, medio = 0;
    if (fisico > 0 && valor > 0) {
        medio = round4(valor / f);
        if (item.q >= fisico) {
            custo = round4(valor);
            valor = 0;
        } else {
            custo = std::clamp(round4(q * valor / f), 0.0, valor);
            valor -= custo;
        }
    }
    fisico -= item.q;
    fisico2 -= item.q2;
    return {custo, medio};
}

std::tuple<double, double, double> CostState::fechamento() const
{
    // A zero balance drops the second quantity and the value along with it. Otherwise the third
    // value is the rounded valor.
    if (fisico == 0) return {0, 0, 0};
    return {fisico / 10000.0, fisico2 / 10000.0, round4(valor)};
}

ModelResult runModel(const StockHistory& history, const std::vector<int>& products)
{
    const std::set<int> wanted(products.begin(), products.end());
    std::map<std::pair<int, Combo>, std::vector<const StockItem*>> byRow;
    for (const StockItem& it : history.items())
        if (wanted.count(it.combo.produto)) byRow[{it.month, it.combo}].push_back(&it);
    ModelResult r;
    std::map<Combo, CostState> state;
    // Each product's average cost starts at its price.
    for (int p : products) r.custoMedio[p] = history.price(p);
    // All combos of a month run before the next month. A product's deposit 1 comes before deposit
    // 2 of the same size, so deposit 2 sees the average updated by deposit 1.
    for (int m = 0; m < history.months(); ++m)
        for (const Combo& c : history.combos()) {
            if (!wanted.count(c.produto)) continue;
            CostState& s = state[c];
            for (const StockItem* it : byRow[{m, c}]) {
                const int param = StockHistory::paramHist(it->hist);
                // Flagged items, header-less items and parameter-50 items record no cost and leave
                // the balance untouched.
                if (it->flagged || it->semNota || param == 50) continue;
                r.itemCosts[{it->nota, it->numItem}] =
                    param < 50 ? s.entrada(*it, history.price(c.produto), r.custoMedio[c.produto]) : s.saida(*it);
            }
            const auto row = s.fechamento();
            r.rows[{m, c}] = row;
            // The next month starts from the row as stored.
            s.fisico2 = s.fisico == 0 ? 0 : s.fisico2;
            s.valor = std::get<2>(row);
            // Only deposit 1 rows with positive stock and value set the product average, as value
            // over quantity: 4.5 over 3.0 gives 1.5.
            if (c.deposito == 1 && std::get<0>(row) > 0 && std::get<2>(row) > 0)
                r.custoMedio[c.produto] = round4(std::get<2>(row) / std::get<0>(row));
        }
    return r;
}

StockFolder::StockFolder(const StockHistory& history)
{
    // Thrown before anything is written when the temporary folder cannot be created.
    if (!dir_.isValid()) throw std::runtime_error("no temporary folder");
    history.write(dir_.path());
}

QString StockFolder::databaseFile() const
{
    return QDir(dir_.path()).filePath(QLatin1String(db::Database::kFileName));
}

}  // namespace plexon::bench
