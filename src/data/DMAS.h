#pragma once
// The balance data module `TDMAS`: the invoice items that the stock-balance rebuild walks, each
// with its invoice header, the header's stock history code and the item's complement. The four
// linked datasets of the walk are one read here: the items of one product, size and deposit in
// one month are one range of the index "AnoMes" of `Notai`, joined to `Notas`, `HISTEST` and
// `NOTAI3`. Both rebuilds read their items through it, so they always move the same items.
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <vector>

namespace plexon::db {
class Database;
}

namespace plexon::data {

// One balance row: a branch, a month ("YYYYMM"), a product, a size (empty without sizes) and a
// stock deposit.
struct ChaveSaldo {
    int filial = 0;
    QString anoMes;
    int codReduz = 0;
    QString tamanho;
    int codDeposito = 0;
};

// An invoice item that moves stock, as the rebuild reads it.
struct ItemEstoque {
    QVariantList chave;  // Filial, Num_Nota, Tipo_Nota, Cod_Clifor, DT_ENTRADA, Num_Item as stored
    int paramHist = 0;   // below 50 an entry, above 50 an exit
    double quantidade = 0;
    double quantidade2 = 0;
    double custoInf = 0;
    double vlrCusto = 0;
    double vlrMedio = 0;

    bool entrada() const { return paramHist < 50; }
    // "dd/MM/yyyy Num_Nota-Tipo_Nota/Num_Item Cod_Clifor", the progress caption.
    QString descricao() const;
};

struct ItensDoMes {
    std::vector<ItemEstoque> itens;  // in "AnoMes" order
    // Items whose invoice header is missing: "Num_Nota-Tipo_Nota-Cod_Clifor-dd/MM/yyyy".
    QStringList semNota;
};

class TDMAS : public QObject {
    Q_OBJECT
public:
    explicit TDMAS(QObject* parent = nullptr);

    // The items of `chave` in `database` that move stock. Left out: an item whose invoice
    // header is missing (listed in `semNota`), one whose complement has `NaoAtualizaSaldos`
    // "S", at installation 131 one entered before 31/12/2003, one whose history parameter is
    // 50, and one whose history code `HISTEST` lacks (logged: its direction is unknown).
    ItensDoMes LeItens(db::Database& database, const ChaveSaldo& chave, int instalacao) const;

    // The statement that reads them (for the check of its query plan).
    const QString& sqlItens() const { return sqlItens_; }

private:
    QString sqlItens_;
};

// The instance of the program; created at start-up, or at the first rebuild when start-up has not.
inline TDMAS* DMAS = nullptr;
TDMAS& dmas();

}  // namespace plexon::data
