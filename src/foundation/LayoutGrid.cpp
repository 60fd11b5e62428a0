/*
 * Keeps a QTableView's column order, visibility and widths in an INI file named after the grid's
 * object name in the program's "ini" folder. ColunasDoGrid reads the columns in visual order, and
 * AplicaColunas matches saved entries to model columns by field name, then moves, sizes and shows
 * or hides them. LeColunas and GravaColunas convert between column lists and the file. Hidden
 * header sections report width 0, so DefineColunaVisivel keeps their widths in a dynamic property
 * on the grid, which ColunasDoGrid reads back. VerificaLayoutGrid deletes a file that no longer
 * fits the model.
 */
#include "foundation/LayoutGrid.h"

#include "foundation/Logging.h"
#include "platform/os/Encoding.h"
#include "platform/os/IniFile.h"
#include "platform/os/Paths.h"
#include "platform/ui/DatasetModel.h"

#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QSaveFile>
#include <QTableView>
#include <QVariantMap>
#include <stdexcept>

namespace plexon::foundation {

using os::Paths;

namespace {

// Widths of hidden columns by logical index (a hidden header section reports width 0).
constexpr const char* kLargurasOcultas = "plexonLargurasOcultas";

const QString kSecaoColunas = QStringLiteral("Colunas");
QString secaoColuna(int n)
{
    // Sections are numbered from 1: Coluna1, Coluna2 and so on.
    return QStringLiteral("Coluna%1").arg(n);
}

// A folder of layouts in the program folder, made when missing. One that cannot be made (a
// program folder this user cannot write) is logged: the layouts it would hold are a convenience,
// and what reads or writes them goes on without them.
QString pastaDoPrograma(const QString& nome)
{
    const QString pasta = Paths::programFile(nome);
    if (!QDir().mkpath(pasta)) qCWarning(lcFoundation) << "layout folder cannot be made:" << pasta;
    // The path is returned with a trailing "/" even when the folder could not be made.
    return QDir::cleanPath(pasta) + QLatin1Char('/');
}

QString campoDaColuna(const QAbstractItemModel* model, int coluna)
{
    // DatasetModel columns are named by their field, and other models by their header text; an
    // index out of range gives an empty field.
    if (const auto* dm = qobject_cast<const ui::DatasetModel*>(model)) return dm->columns().value(coluna).field;
    return model->headerData(coluna, Qt::Horizontal, Qt::DisplayRole).toString();
}

int larguraDeDesenho(const QTableView* grid, int coluna)
{
    if (const auto* dm = qobject_cast<const ui::DatasetModel*>(grid->model())) {
        const int w = dm->columns().value(coluna).width;
        // A declared width of 0 or less falls back to the header's default section size.
        if (w > 0) return w;
    }
    return grid->horizontalHeader()->defaultSectionSize();
}

// One line of the file: line breaks would split it, so they go.
QString valor(QString texto)
{
    texto.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    return texto;
}

std::optional<QString> arquivoDoGrid(const QTableView* grid)
{
    return ArquivoLayout(IniDir(), grid->objectName(), QStringLiteral(".ini"));
}

}  // namespace

QString IniDir()
{
    return pastaDoPrograma(QStringLiteral("ini"));
}
QString RelCfgDir()
{
    return pastaDoPrograma(QStringLiteral("RelCfg"));
}

std::optional<QString> ArquivoLayout(const QString& pasta, const QString& nome, const QString& extensao)
{
    // Refuses names isSafeChildName rejects, so a grid's object name cannot point outside the
    // folder.
    if (!Paths::isSafeChildName(nome)) return std::nullopt;
    return Paths::childPath(pasta, nome + extensao);
}

QList<ColunaGrid> ColunasDoGrid(const QTableView* grid)
{
    QList<ColunaGrid> colunas;
    const QAbstractItemModel* model = grid->model();
    if (!model) return colunas;
    const QHeaderView* h = grid->horizontalHeader();
    const QVariantMap ocultas = grid->property(kLargurasOcultas).toMap();
    for (int v = 0; v < h->count(); ++v) {
        // v walks the visual order and c is the model column at that position, so the list comes
        // out in the order the user sees.
        const int c = h->logicalIndex(v);
        ColunaGrid col;
        col.Campo = campoDaColuna(model, c);
        col.Titulo = model->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
        col.Visivel = !h->isSectionHidden(c);
        col.Largura =
            col.Visivel ? h->sectionSize(c) : ocultas.value(QString::number(c), larguraDeDesenho(grid, c)).toInt();
        colunas << col;
    }
    return colunas;
}

void DefineColunaVisivel(QTableView* grid, int coluna, bool visivel)
{
    QHeaderView* h = grid->horizontalHeader();
    // The property holds a copy, so the map is changed and then written back whole.
    QVariantMap ocultas = grid->property(kLargurasOcultas).toMap();
    const QString chave = QString::number(coluna);
    if (visivel) {
        h->showSection(coluna);
        ocultas.remove(chave);
    } else if (!h->isSectionHidden(coluna)) {
        ocultas.insert(chave, h->sectionSize(coluna));
        h->hideSection(coluna);
    }
    grid->setProperty(kLargurasOcultas, ocultas);
}

int AplicaColunas(QTableView* grid, const QList<ColunaGrid>& colunas)
{
    const QAbstractItemModel* model = grid->model();
    if (!model) return 0;
    QHeaderView* h = grid->horizontalHeader();
    const int n = model->columnCount();
    QList<bool> usada(n, false);
    int posicao = 0;
    for (const ColunaGrid& col : colunas) {
        int c = -1;
        // Takes the first unused column whose field matches without regard to case, so two entries
        // with the same field land on two different columns, in order.
        for (int i = 0; i < n && c < 0; ++i)
            if (!usada[i] && campoDaColuna(model, i).compare(col.Campo, Qt::CaseInsensitive) == 0) c = i;
        // Fields the model does not have are skipped and take no position.
        if (c < 0) continue;
        usada[c] = true;
        // Each matched column moves to the next visual slot: the second match goes to position 1.
        h->moveSection(h->visualIndex(c), posicao++);
        // Showing before resizing lets the width apply, and hiding afterwards stores that new
        // width in the property.
        DefineColunaVisivel(grid, c, true);
        if (col.Largura > 0) h->resizeSection(c, col.Largura);
        DefineColunaVisivel(grid, c, col.Visivel);
    }
    // Returns how many entries matched a model column.
    return posicao;
}

std::optional<QList<ColunaGrid>> LeColunas(const QString& arquivo)
{
    // Only a missing file gives nullopt; a file with no entries gives an empty list.
    if (!QFile::exists(arquivo)) return std::nullopt;
    const os::IniFile ini(arquivo);
    QList<ColunaGrid> colunas;
    const int total = ini.readInteger(kSecaoColunas, QStringLiteral("Quantidade"));
    for (int i = 1; i <= total; ++i) {
        const QString secao = secaoColuna(i);
        ColunaGrid col;
        col.Campo = ini.readString(secao, QStringLiteral("Campo"));
        // Entries without a field are dropped, so the list can be shorter than Quantidade.
        if (col.Campo.isEmpty()) continue;
        col.Titulo = ini.readString(secao, QStringLiteral("Titulo"));
        col.Largura = ini.readInteger(secao, QStringLiteral("Largura"));
        // An entry without Visivel is shown.
        col.Visivel = ini.readBool(secao, QStringLiteral("Visivel"), true);
        colunas << col;
    }
    return colunas;
}

void GravaColunas(const QString& arquivo, const QList<ColunaGrid>& colunas)
{
    // Written whole in one go: a half-written layout would read as a different grid.
    QStringList linhas{QStringLiteral("[%1]").arg(kSecaoColunas), QStringLiteral("Quantidade=%1").arg(colunas.size())};
    for (int i = 0; i < colunas.size(); ++i) {
        const ColunaGrid& col = colunas[i];
        linhas << QStringLiteral("[%1]").arg(secaoColuna(i + 1)) << QStringLiteral("Campo=") + valor(col.Campo)
               << QStringLiteral("Titulo=") + valor(col.Titulo) << QStringLiteral("Largura=%1").arg(col.Largura)
               << QStringLiteral("Visivel=%1").arg(col.Visivel ? 1 : 0);
    }
    QSaveFile file(arquivo);
    // QSaveFile replaces the file only on commit, so a failed write leaves the old layout in
    // place.
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(os::toWindows1252(linhas.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"))) < 0 ||
        !file.commit())
        throw std::runtime_error(QStringLiteral("Não foi possível gravar o arquivo %1").arg(arquivo).toStdString());
}

bool GravaLayout(const QString& arquivo, const QList<ColunaGrid>& colunas)
{
    try {
        GravaColunas(arquivo, colunas);
        return true;
    } catch (const std::runtime_error& e) {
        qCWarning(lcFoundation) << "layout not saved:" << e.what();
        return false;
    }
}

void VerificaLayoutGrid(QTableView* Grid)
{
    if (!Grid || !Grid->model()) return;
    const std::optional<QString> arquivo = arquivoDoGrid(Grid);
    if (!arquivo) return;
    const std::optional<QList<ColunaGrid>> salvas = LeColunas(*arquivo);
    if (!salvas) return;
    // A count different from the model's, or no matching field, deletes the file so it is not
    // tried again; when the counts differ, nothing is applied.
    if (salvas->size() != Grid->model()->columnCount() || AplicaColunas(Grid, *salvas) == 0) QFile::remove(*arquivo);
}

void SalvaLayoutGrid(bool Salvar, QTableView* Grid)
{
    if (!Salvar || !Grid) return;
    const std::optional<QString> arquivo = arquivoDoGrid(Grid);
    if (!arquivo)
        throw std::runtime_error(
            QStringLiteral("Nome de grid inválido para o layout: \"%1\"").arg(Grid->objectName()).toStdString());
    // A write failure is only logged through GravaLayout, while an unusable grid name above
    // throws.
    GravaLayout(*arquivo, ColunasDoGrid(Grid));
}

void ApagaLayoutGrid(QTableView* Grid)
{
    if (!Grid) return;
    if (const std::optional<QString> arquivo = arquivoDoGrid(Grid)) QFile::remove(*arquivo);
}

}  // namespace plexon::foundation
