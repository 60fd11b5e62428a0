/*
 * Moves a dataset model's current row to the first row whose value in a named column matches typed
 * text. BuscaLista chooses the match: an equal integer for Codigo, an equal full dd/MM/yyyy date
 * for Data, and a case-insensitive prefix otherwise.
 */
#include "core/ListSearch.h"

#include "platform/ui/DatasetModel.h"

#include <QDate>
#include <functional>

namespace plexon::core {

namespace {

constexpr int kTamanhoData = 10;
const QString kFormatoData = QStringLiteral("dd/MM/yyyy");

}  // namespace

void PosicionaLista(ui::DatasetModel& modelo, const QString& campo, BuscaLista busca, const QString& texto)
{
    if (texto.isEmpty()) return;
    int coluna = -1;
    const auto& colunas = modelo.columns();
    for (int c = 0; c < colunas.size(); ++c)
        if (colunas[c].field.compare(campo, Qt::CaseInsensitive) == 0) coluna = c;
    if (coluna < 0) return;

    std::function<bool(const QString&)> casa;
    if (busca == BuscaLista::Codigo) {
        bool ok = false;
        const int codigo = texto.trimmed().toInt(&ok);
        // Text that is not yet a whole number, or not yet a complete valid date, leaves the
        // position unchanged.
        if (!ok) return;
        // Empty cells are excluded because toInt of an empty string is 0 and would match code 0.
        casa = [codigo](const QString& t) { return !t.isEmpty() && t.toInt() == codigo; };
    } else if (busca == BuscaLista::Data) {
        if (texto.size() != kTamanhoData || !QDate::fromString(texto, kFormatoData).isValid()) return;
        casa = [texto](const QString& t) { return t == texto; };
    } else {
        casa = [texto](const QString& t) { return t.startsWith(texto, Qt::CaseInsensitive); };
    }
    // Rows are scanned in model order; when no row matches, the current row stays where it was.
    for (int r = 0; r < modelo.rowCount(); ++r)
        if (casa(modelo.index(r, coluna).data().toString())) {
            modelo.moveTo(r);
            return;
        }
}

}  // namespace plexon::core
