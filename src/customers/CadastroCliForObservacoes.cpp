// The customer's observation memo on the page "Observações": its row of `ObserCli` is edited
// with the customer and saved by the customer's "Gravar", in the same unit of work.
#include "core/Contexto.h"
#include "core/DatasetHelpers.h"
#include "customers/CadastroCliFor.h"
#include "platform/db/Table.h"

#include <QPlainTextEdit>

namespace plexon::customers {

namespace {

bool emEdicao(const db::Dataset& ds)
{
    return ds.state() == db::DatasetState::Insert || ds.state() == db::DatasetState::Edit;
}

}  // namespace

bool TFoCadastroCliFor::abreObservacoes(int codigo)
{
    db::Table& obs = *tbObsCli;
    if (emEdicao(obs)) obs.cancel();
    // The rows follow the customer on screen, also a new one whose insert moved nothing.
    obs.invalidate();
    obs.settle();
    if (!obs.isEmpty()) return core::EditaRegistro(obs);
    obs.insert();
    obs.setValue(QStringLiteral("Filial"), core::contexto().FilialAtual);
    obs.setValue(QStringLiteral("Cod_Clifor"), codigo);
    return true;
}

void TFoCadastroCliFor::gravaObservacoes()
{
    db::Table& obs = *tbObsCli;
    if (!emEdicao(obs)) return;
    // A new row left empty stays unwritten; the save's end cancels it.
    if (obs.state() == db::DatasetState::Insert && DBMemoObsCli->toPlainText().isEmpty()) return;
    core::GravaRegistroChave(obs);
}

void TFoCadastroCliFor::cancelaObservacoes()
{
    if (tbObsCli->active() && emEdicao(*tbObsCli)) tbObsCli->cancel();
}

}  // namespace plexon::customers
