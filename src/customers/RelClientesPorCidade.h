#pragma once
// "Clientes por Cidade": the branch's customers grouped by city (and by state when asked),
// two lines each, on the text-report engine, with an optional list of the cities to print.
#include <QDialog>
#include <QString>
#include <QStringList>

class QCheckBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTableView;
class QWidget;

namespace plexon::db {
class Query;
}
namespace plexon::ui {
class DatasetModel;
}

namespace plexon::customers {

struct FiltroClientesPorCidade {
    int filial = 0;
    int codigoInicial = 0, codigoFinal = 999999;
    QString cidadeInicial, cidadeFinal, nomeInicial, nomeFinal;
    QStringList cidades;  // empty: every city
    QString estado;       // empty: every state
    bool inativos = false;
    bool separarPorEstado = false;
    bool colunasConceito = false;  // the rating message and the last purchase (installations 132, 277)
};

inline constexpr int kLarguraClientesPorCidade = 136;

// Prints the customers on the job that is running; returns the customers printed.
int ImprimeClientesPorCidade(const FiltroClientesPorCidade& filtro);

class TfoRelClientesPorCidade;
inline TfoRelClientesPorCidade* foRelClientesPorCidade = nullptr;

inline constexpr int kLarguraFechada = 355;
inline constexpr int kLarguraAberta = 845;

class TfoRelClientesPorCidade : public QDialog {
    Q_OBJECT
public:
    explicit TfoRelClientesPorCidade(QWidget* parent = nullptr);
    ~TfoRelClientesPorCidade() override;

    void btOkClick();
    void btFiltroCidadesClick();  // ">>" / "<<": shows or hides the city filter
    void btAdicionaClick();       // ">"
    void btAdicionaTodasClick();  // ">>"
    void btLimpaClick();          // "<<"
    void btRemoveClick();         // "<"
    void edPesqCidadeChange();

    QLineEdit *edCodigoInicial, *edCodigoFinal, *edCidadeInicial, *edCidadeFinal, *edNomeInicial, *edNomeFinal,
        *edEstado, *edPesqCidade;
    QCheckBox *cbImprimirInativos, *cbSepararPorEstado;
    QPushButton *btOk, *btCancelar, *btFiltroCidades, *btAdiciona, *btAdicionaTodas, *btLimpa, *btRemove;
    QWidget* PanelCidades;
    QTableView* DBGridCidades;
    QListWidget* lbCidadesSelecionadas;
    db::Query* qrCidades;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QString cidadeAtual() const;

    ui::DatasetModel* modeloCidades_;
    QPoint posicaoFechada_;
};

// The register's "Relatórios" / "Por Cidade": the dialog (made on first use), modeless.
void AbreRelClientesPorCidade();

}  // namespace plexon::customers
