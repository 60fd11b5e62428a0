#pragma once
// What the register's text reports and satellite windows share: the run of a job, the way
// codes are written, and bringing a modeless window to the front.
#include <QString>
#include <QVariant>
#include <functional>
#include <optional>

class QWidget;

namespace plexon::customers {

// Page settings of the print set-up (lines per page, `largura` columns, a header at the first
// line), the job started on a cleared page, `corpo`, the last page flushed and the job ended.
// A print error ends the job and is shown; false then.
bool ExecutaRelatorioTexto(int largura, const std::function<void()>& corpo);

// A code as six digits with leading zeros.
QString CodigoSeisDigitos(const QVariant& codigo);

// A code box read as a whole number; nothing, after the message naming the box, when it is none.
std::optional<int> CodigoDaCaixa(const QString& rotulo, const QString& texto);

// Shows a modeless window and brings it to the front.
void MostraNaFrente(QWidget* janela);

}  // namespace plexon::customers
