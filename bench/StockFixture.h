#pragma once
// The data of the stock benchmark: a generated invoice history (products with up to three
// sizes, two deposits, a number of months of items with four-decimal quantities, a few
// product-months above a thousand items), written into a company folder, and a small reference
// model of the balance and average-cost rules that both the engine and the hand-written SQL
// must match.
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <map>
#include <tuple>
#include <vector>

namespace plexon::bench {

inline constexpr int kProducts = 1000;
inline constexpr int kDeposits = 2;

// One product, size and deposit: one balance row a month.
struct Combo {
    int produto = 0;
    QString tamanho;
    int deposito = 0;
    auto tie() const { return std::tie(produto, tamanho, deposito); }
    bool operator<(const Combo& o) const { return tie() < o.tie(); }
};

struct StockItem {
    int nota = 0;
    int numItem = 0;
    int month = 0;  // index into the history's months
    Combo combo;
    int hist = 0;   // stock history code
    qint64 q = 0;   // quantity in ten-thousandths
    qint64 q2 = 0;  // second-unit quantity in ten-thousandths
    double vlrCusto = 0;
    double custoInf = 0;
    bool flagged = false;  // NOTAI3.NaoAtualizaSaldos "S"
    bool semNota = false;  // its invoice header is missing
};

class StockHistory {
public:
    // `months` months from January 2021; the same seed gives the same first months whatever
    // `months` is, so a short and a long history agree where they overlap.
    StockHistory(int months, unsigned seed);

    int months() const { return int(anoMes_.size()); }
    const QString& anoMes(int month) const { return anoMes_[month]; }  // "YYYYMM"
    QString mesAno(int month) const;                                   // "MMYYYY"
    const std::vector<Combo>& combos() const { return combos_; }       // in balance-row order
    const std::vector<StockItem>& items() const { return items_; }     // in item-key order
    double price(int produto) const { return price_[produto]; }
    // History codes and their parameters.
    static const std::vector<std::pair<int, int>>& historicos();
    static int paramHist(int hist);
    // Product-months with more than a thousand items.
    const std::vector<std::pair<int, Combo>>& heavy() const { return heavy_; }

    // Writes the history into a new folder (tables made by the engine, rows by plain SQL).
    void write(const QString& folder) const;

private:
    std::vector<QString> anoMes_;
    std::vector<Combo> combos_;
    std::vector<StockItem> items_;
    std::vector<double> price_;
    std::vector<std::pair<int, Combo>> heavy_;
};

// The rules on plain numbers: the running state of one balance row.
struct CostState {
    qint64 fisico = 0;
    qint64 fisico2 = 0;
    double valor = 0;
    // An entry: returns the item's cost and average; `custoMedio` is the product's average cost.
    std::pair<double, double> entrada(const StockItem& item, double ultimoCusto, double custoMedio);
    std::pair<double, double> saida(const StockItem& item);
    // What the row stores: Fisico, Fisico2, Medio (a zero balance keeps neither of the others).
    std::tuple<double, double, double> fechamento() const;
};

// What a full rebuild of some products must leave.
struct ModelResult {
    std::map<std::pair<int, Combo>, std::tuple<double, double, double>> rows;  // (month, combo)
    std::map<std::pair<int, int>, std::pair<double, double>> itemCosts;        // (nota, item)
    std::map<int, double> custoMedio;                                          // by product
};

// Runs the rules over `products` month by month, as the engine's rebuild does.
ModelResult runModel(const StockHistory& history, const std::vector<int>& products);

// A temporary folder; kept on the disk the benchmark measures.
class StockFolder {
public:
    explicit StockFolder(const StockHistory& history);
    QString path() const { return dir_.path(); }
    QString databaseFile() const;

private:
    QTemporaryDir dir_;
};

}  // namespace plexon::bench
