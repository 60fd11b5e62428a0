/*
 * Helpers the customer register's text reports and satellite windows share. ExecutaRelatorioTexto
 * primes the shared print state and runs a report body between the start and the end of a print
 * job. CodigoSeisDigitos and CodigoDaCaixa write and read customer codes, and MostraNaFrente
 * raises a modeless window.
 */
#include "customers/CustomerReports.h"

#include "foundation/ImpressaoTexto.h"
#include "platform/db/Values.h"
#include "platform/ui/Dialogs.h"

#include <QWidget>

namespace plexon::customers {

bool ExecutaRelatorioTexto(int largura, const std::function<void()>& corpo)
{
    foundation::EstadoImpressao& e = foundation::impressao();
    e.PaginaAtual = 0;
    e.TamanhoPagina = e.LinhasPorPagina;
    e.LarguraRelatorio = largura;
    // Resets the page before the job starts, together with the page number, page size and width
    // set above.
    e.LinhaAtual = 99;
    try {
        foundation::IniciaImpressao();
        foundation::LimpaPagina();
        corpo();
        foundation::DescarregaPagina();
        foundation::FinalizaImpressao();
    } catch (const print::PrintError& erro) {
        ui::error(erro.message());
        return false;
    }
    return true;
}

QString CodigoSeisDigitos(const QVariant& codigo)
{
    // 42 gives "000042"; the width is only a minimum, so 1234567 stays "1234567".
    return QStringLiteral("%1").arg(codigo.toLongLong(), 6, 10, QLatin1Char('0'));
}

std::optional<int> CodigoDaCaixa(const QString& rotulo, const QString& texto)
{
    bool ok = false;
    // Surrounding spaces are dropped, so " 15 " gives 15; an empty box or "12a" fails and shows
    // the message naming the box.
    const int codigo = texto.trimmed().toInt(&ok);
    if (ok) return codigo;
    ui::error(db::invalidValueMessage(rotulo, texto, db::FieldType::Long));
    return std::nullopt;
}

void MostraNaFrente(QWidget* janela)
{
    janela->show();
    janela->raise();
    janela->activateWindow();
}

}  // namespace plexon::customers
