#pragma once
// The balance consultation ("Consulta de Saldos por Produto") of one product and month: every
// colour's physical balance in up to ten size columns, each with the quantity out on approval,
// for the own store and, with "Todas as Lojas", for the firm's other stores read from their own
// data folders. The result is kept in this program's own work table, so workstations consulting
// at once never touch each other's rows. Created once, shown modeless, released when it closes.
#include "products/ProductSearchBoxes.h"
#include "products/SaldosPorProduto.h"

#include <QMap>
#include <QWidget>
#include <array>
#include <memory>

class QCheckBox;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTableView;

namespace plexon::db {
class Query;
class Table;
}  // namespace plexon::db
namespace plexon::ui {
class DatasetModel;
}

namespace plexon::products {

class TfoConsSaldosPorProduto;
// The consultation while it exists.
inline TfoConsSaldosPorProduto* foConsSaldosPorProduto = nullptr;

inline const QString kAcessoConsultaSaldoProduto = QStringLiteral("AcessoConsultaSaldoProduto");
inline const QString kAcessoCnsSldProdTodasLjs = QStringLiteral("AcessoCnsSldProdTodasLjs");

class TfoConsSaldosPorProduto : public QWidget {
    Q_OBJECT
public:
    explicit TfoConsSaldosPorProduto(QWidget* parent = nullptr);
    ~TfoConsSaldosPorProduto() override;

    // Handlers, callable directly.
    void BtnOKClick();
    void BtnFecharClick();
    void Edit1Enter();
    void Edit1Change();
    void Edit2Enter();
    void Edit2Change();
    void Edit3Enter();
    void Edit3Change();

    // The titles of the ten balance columns as the last "OK" left them ("Qtd", sizes, empty).
    const std::array<QString, kColunasTamanho>& titulosTamanhos() const { return titulos_; }
    // The store names of the last company-list run, by store number.
    const QMap<int, QString>& nomesLojas() const { return nomesLojas_; }

    QTableView *DBGrid1, *DBGrid2;
    QLineEdit *Edit1, *Edit2, *Edit3, *meMesAno;
    QPushButton *BtnOK, *BtnFechar;
    QCheckBox *chkTodasAsLojas, *ChkOcultarCor, *chkOcultarTamanhos;
    QProgressBar* ProgressBar1;

    db::Table* TEstproma;
    db::Query* TTmp019;  // the rows of the work table in the grid's order

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* criaProdutos();
    QWidget* criaOpcoes();
    // The result grid with the current titles; `nomeLoja` adds the "Nome Loja" column.
    void montaGrade(bool nomeLoja);
    void aplicaVisibilidade();
    // Reads the own store and, with "Todas as Lojas", the others into the result.
    void leSaldos(int codigo, const QString& anoMes, const QStringList& tamanhos);
    // Writes the result and shows it with the titles and the columns chosen.
    void mostraResultado();
    void leLoja(const LojaSaldo& loja, int codigo, const QString& anoMes, const QStringList& tamanhos,
                const TextosCores& cores);
    int codigoAtual() const;

    std::unique_ptr<ResultadoSaldos> resultado_;
    ui::DatasetModel* modeloResultado_ = nullptr;
    std::array<QString, kColunasTamanho> titulos_{};
    QMap<int, QString> nomesLojas_;  // the memory table of the store names
    bool todasDisponivel_ = false;   // "Todas as Lojas" is offered
    std::unique_ptr<ProductSearchBoxes> buscas_;
};

// The register's entry: the permission, then the consultation (made when there is none) on the
// product `codReduz` and the current month, shown modeless.
void AbreConsSaldosPorProduto(int codReduz);

}  // namespace plexon::products
