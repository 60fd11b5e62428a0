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
// characters it holds. A value or title longer than the column is cut and ends in "…".
struct ColunaImpressa {
    int indice = 0;
    QString Titulo;
    int Posicao = 1;
    int Largura = 1;
};

// A page the report may take, in the order it is tried: its columns and whether it is drawn
// in landscape.
struct OpcaoPagina {
    int largura = 100;
    bool paisagem = false;
};

// The grid's visible columns in display order laid out on the first page of `opcoes` that
// holds them, one blank between columns. Each column is as wide as its width in pixels divided
// by 6 where all fit so; else as wide as its title and its longest value need. Where they do
// not fit, columns empty on every row go first (named in `foraDaPagina`), then the next page
// of `opcoes` (narrower type, landscape) is tried; on the last, the widest columns are narrowed
// to a common width, none below kLarguraMinimaColuna (or what it needs when less), and named
// in `estreitadas`; those that do not fit even so are left out, from the last, and named in
// `foraDaPagina`.
struct ColunasDaPagina {
    QList<ColunaImpressa> colunas;
    QStringList foraDaPagina;
    QStringList estreitadas;
    OpcaoPagina pagina;
};
inline constexpr int kLarguraMinimaColuna = 8;
ColunasDaPagina ColunasImpressas(const QTableView* grid, const QList<OpcaoPagina>& opcoes);

// The pages a report may take for the print set-up chosen, in the order they are tried: 100
// columns, 160 for a job drawn in landscape; then narrower type (132 raw-text columns in
// condensed pitch, or a drawn page with 30% more columns in a font fitted to them); then, for
// a job drawn in portrait, landscape. A spreadsheet or web page is one page as wide as the
// text buffer, so that every value goes out whole.
QList<OpcaoPagina> standardReportPages(QChar modo, QChar orientacao, QChar destino);

// Width of the report in characters: 160 for a job drawn in landscape, 100 for every other.
int standardReportWidth(QChar modo, QChar orientacao);

// A value in `largura` characters: whole, or cut with "…" at the end.
QString textoNaColuna(const QString& texto, int largura);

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
