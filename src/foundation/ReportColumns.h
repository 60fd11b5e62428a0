#pragma once
// Standardised text reports printed straight from a grid: the user picks, orders and sizes the
// grid's columns in a choice window (the choice kept in RelCfg\<report>.cfg), then every row
// of the grid is printed as a text report in those columns.
#include <QChar>
#include <QDialog>
#include <QList>
#include <QString>

class QAbstractItemModel;
class QMenu;
class QTableView;
class QToolButton;

namespace plexon::foundation {

// A printed column: the model column, its title, the character column it starts at and the
// characters it holds (its title and values are cut to them).
struct ColunaImpressa {
    int indice = 0;
    QString Titulo;
    int Posicao = 1;
    int Largura = 1;
};

// The grid's visible columns in display order laid out on a page `largura` characters wide:
// each as wide as its width in pixels divided by 6, one blank between columns. Columns that
// together pass the page are narrowed, the widest first, down to kLarguraMinimaColuna (or
// their own width when less); those that still do not fit are left out, from the last, and
// named in `foraDaPagina`.
struct ColunasDaPagina {
    QList<ColunaImpressa> colunas;
    QStringList foraDaPagina;
};
inline constexpr int kLarguraMinimaColuna = 8;
ColunasDaPagina ColunasImpressas(const QTableView* grid, int largura);

// Width of the report in characters: 160 for a job drawn in landscape, 100 for every other.
int standardReportWidth(QChar modo, QChar orientacao);

// Result of "Restaurar" in the choice window (Confirmar accepts, Cancelar rejects).
inline constexpr int kResultadoRestaurar = 5;

// The choice window: a grid over the report grid's rows whose columns the user shows, hides
// (the arrow in its title corner), moves and resizes.
class TFoColunasRelatorio : public QDialog {
    Q_OBJECT
public:
    explicit TFoColunasRelatorio(QAbstractItemModel* dados, QWidget* parent = nullptr);

    QTableView* grade() const { return GridColunas; }
    // Shows or hides a column; the last visible column stays.
    void AlternaColuna(int coluna, bool visivel);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void posicionaSeta();
    void atualizaMenu();

    QTableView* GridColunas;
    QToolButton* BotaoColunas;
    QMenu* MenuColunas;
};

// Lets the user choose the columns of the report NomeRelatorio over Grid's rows, then asks
// for the print set-up and "Confirma Emissao" and prints the rows under Titulo. A name that is
// not a single safe file name, or a layout file that cannot be written, throws
// std::runtime_error; print errors are shown in an error box.
void ConfiguraColunasRelatorio(const QString& Titulo, QTableView* Grid, const QString& NomeRelatorio);

}  // namespace plexon::foundation
