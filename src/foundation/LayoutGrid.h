#pragma once
// Column layouts of the data grids, kept per workstation in files of the program folder: a
// grid's layout in ini\<grid name>.ini, the column choice of a report in RelCfg\<report>.cfg.
// A layout is the grid's columns in display order, each with its field, title, width and
// whether it shows. Columns are matched to a grid by field.
#include <QList>
#include <QString>
#include <optional>

class QTableView;

namespace plexon::foundation {

struct ColunaGrid {
    QString Campo;
    QString Titulo;
    int Largura = 0;  // pixels
    bool Visivel = true;

    bool operator==(const ColunaGrid&) const = default;
};

// The folder of window and grid layouts ("ini" in the program folder) and the folder of report
// layouts ("RelCfg"), created when missing (one that cannot be made is logged); local paths
// ending with a separator.
QString IniDir();
QString RelCfgDir();

// pasta + nome + extensao when `nome` is a single safe file name (not empty, no separator,
// drive or ".."); nothing otherwise, so that no file is made or removed outside the folder.
std::optional<QString> ArquivoLayout(const QString& pasta, const QString& nome, const QString& extensao);

// The grid's columns in display order. The field of a column is the DatasetModel column's
// field, or the header text for other models.
QList<ColunaGrid> ColunasDoGrid(const QTableView* grid);
// Arranges the grid's columns as listed: order, width and visibility, matched by field.
// Listed fields the grid lacks are skipped; the grid's columns the list lacks keep their
// place after the listed ones. Returns the number of columns matched.
int AplicaColunas(QTableView* grid, const QList<ColunaGrid>& colunas);
// Shows or hides a column; a hidden column keeps its width for when it shows again.
void DefineColunaVisivel(QTableView* grid, int coluna, bool visivel);

// Layout files. LeColunas gives nothing for a missing file and an empty list for a file
// without columns; GravaColunas replaces the file at once and throws std::runtime_error when
// it cannot be written.
std::optional<QList<ColunaGrid>> LeColunas(const QString& arquivo);
void GravaColunas(const QString& arquivo, const QList<ColunaGrid>& colunas);
// GravaColunas for a layout the user arranged: one that cannot be written (a program folder this
// user cannot write) is logged, never shown, and the work goes on with the columns on screen.
// False then.
bool GravaLayout(const QString& arquivo, const QList<ColunaGrid>& colunas);

// Grid layouts in IniDir(), named after the grid's objectName.
// Loads the saved layout; a layout whose column count differs from the grid's (its design
// changed since) or that matches none of its columns is deleted and the design stays.
void VerificaLayoutGrid(QTableView* Grid);
// Writes the grid's layout when Salvar is true (through GravaLayout: a failure is logged).
void SalvaLayoutGrid(bool Salvar, QTableView* Grid);
// Deletes the saved layout, so that the design layout returns at the next opening.
void ApagaLayoutGrid(QTableView* Grid);

}  // namespace plexon::foundation
