#pragma once
// The balance consultation of one product and month without any widget: the product's size
// columns, the colour texts, and for each store its monthly balances by colour and size with the
// quantities out on approval (every date), read as one snapshot and kept as rows of this
// program's work table `Tmp019`, one row per colour code and store.
#include "platform/db/TableDef.h"

#include <QHash>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <array>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace plexon::db {
class Table;
}

namespace plexon::products {

inline constexpr int kColunasTamanho = 10;
inline const QString kTmp019 = QStringLiteral("Tmp019");

// The work table: `Cor` (colour text), `Loja`, `Tamanho1`..`Tamanho10`, `T1Condic`..`T10Condic`,
// `Codigo`, keyed by the colour code `CodCor` and `Loja`.
db::TableDef tmp019Definition();

// The product's sizes in column order: by the size's grade code in `Tamanhos` (the order in
// which the company first registered them), sizes without a grade last by their text.
QStringList TamanhosDoProduto(int filial, int codReduz);

// The colour texts of `Cores`: its name, " (", the code, ")"; empty for a code it lacks.
class TextosCores {
public:
    TextosCores();  // reads the current company's `Cores`
    QString texto(int codigo) const { return textos_.value(codigo); }

private:
    QHash<int, QString> textos_;
};

// A store to read: its number, name and data folder (or alias), or why its folder was refused.
struct LojaSaldo {
    int loja = 0;
    QString nome;
    QString pasta;
    QString recusa;  // not empty: the folder was refused, this says why
};

// One row of the work table.
struct LinhaSaldo {
    int codCor = 0;
    int loja = 0;
    QString cor;
    std::array<std::optional<double>, kColunasTamanho> tamanho{}, condicional{};
};

// What one store gives: its rows, and the balances of sizes the product lacks (own store only).
struct SaldosLoja {
    std::vector<LinhaSaldo> linhas;
    QStringList avisos;
};

// Reads the store's balances of the month (`anoMes` "YYYYMM") and its on-approval sums (histories
// 54 and 55, items not sold, every date) in one statement, so that both agree while the store's
// users post. The own store (`propria`) has its missing tables made; another store's folder is
// read as it is, and a table missing there fails with the engine's error (db::DbError).
// `propria` also gives the messages of balances in a size the product lacks.
SaldosLoja LeSaldosLoja(const LojaSaldo& loja, bool propria, int filial, const QString& anoMes, int codReduz,
                        const QStringList& tamanhos, const TextosCores& cores);

// The message of a positive balance in a size the product lacks.
QString AvisoTamanhoNaoCadastrado(const QString& tamanho, double fisico);

// The stores of "Todas as Lojas" at installation 51: 1 to 7 but `lojaAtual`, each in
// "BRIXEL\LOJA" + two digits under the company's drive.
QList<LojaSaldo> LojasNumeradas(int lojaAtual);

// Every company of the install folder's company list, in its order, with its store number and
// name; the folder of each but the store `lojaAtual` checked (refused: `recusa` says why).
QList<LojaSaldo> LojasDaListaEmpresas(int lojaAtual);

// The rows of one consultation, gathered store by store and written into the work table (made
// empty in this program's work folder by the constructor) in one unit of work.
class ResultadoSaldos {
public:
    ResultadoSaldos();
    ~ResultadoSaldos();
    void limpa();
    void acrescenta(const std::vector<LinhaSaldo>& linhas);
    // Replaces the work table's rows with those gathered.
    void grava();
    // The work folder and the select of the rows in the grid's order: colour text, then store.
    QString pasta() const;
    static QString sqlLinhas();

private:
    std::unique_ptr<db::Table> tabela_;
    QMap<std::pair<int, int>, LinhaSaldo> linhas_;  // by store and colour code
};

}  // namespace plexon::products
