// "Cancelar" and "Excluir" of the product register, and the reference check of "Principal": a
// cancelled new product and a deleted one leave no row under their code, the product and its
// details going in one unit of work.
#include "core/Contexto.h"
#include "core/DatasetHelpers.h"
#include "foundation/LogSistema.h"
#include "foundation/MotivoExclusao.h"
#include "foundation/Permissoes.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/db/WriteTransaction.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/LeaveCheck.h"
#include "products/CadProduto.h"
#include "products/ProductRegisterContext.h"
#include "products/ProductReservation.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>

namespace plexon::products {

using core::contexto;

namespace {

bool editandoProduto(db::Dataset& ds)
{
    return ds.active() && (ds.state() == db::DatasetState::Edit || ds.state() == db::DatasetState::Insert);
}

}  // namespace

void TFoCadProduto::BotaoCancelarClick()
{
    // A region, size or observation being typed goes with the product's edit, by its own path.
    cancelDetailEdits();
    const int codigo = codigoAtual();
    const bool inclusao = ModoDocumento == foundation::kIncludeMode;
    for (db::Dataset* d : findChildren<db::Dataset*>())
        if (editandoProduto(*d) && !(inclusao && d == TEstProma)) d->cancel();
    NomeEmEdicao = false;
    // A new product's row was posted by Incluir: it goes with whatever pages saved under it,
    // removed while still held, so that no other workstation takes its code in between.
    if (inclusao && codigo) core::RepeteEnquantoBloqueado([&] { excluiProdutoComDetalhes(codigo); });
    if (editandoProduto(*TEstProma)) TEstProma->cancel();
    voltaParaLista(inclusao ? 0 : codigo);
}

void TFoCadProduto::BotaoExcluirClick()
{
    const core::Contexto& c = contexto();
    if (!TEstProma->active() || TEstProma->isEmpty()) return;
    if (!foundation::VerificaPermissaoUsuario(QStringLiteral("ExcluirProduto"), true)) return;
    db::Table& p = *TEstProma;
    if (p.value(QStringLiteral("SITUACAO")).toString() != QLatin1String("0")) {
        ui::error(QStringLiteral("ATENÇÃO : primeiro inative o produto para poder excluir!"));
        return;
    }
    const std::optional<QString> motivo = foundation::MotivoExclusao(QStringLiteral(
        "ATENÇÃO : Produto não excluido, você precisa informar o motivo da exclusão... tente novamente!"));
    if (!motivo) return;
    const int codigo = codigoAtual();
    const QString texto = QStringLiteral("Exclusão de Produto  |") + QString::number(codigo) + QStringLiteral(" |") +
                          p.value(QStringLiteral("NOME1")).toString() + QStringLiteral(" |Class Fisc ") +
                          p.value(QStringLiteral("CLAS_FISC")).toString() + QStringLiteral("|Motivo:") + *motivo;
    bool movimentado = false;
    const bool executado = core::RepeteEnquantoBloqueado([&] {
        // The movement is read in the unit that deletes: an invoice item that another
        // workstation writes meanwhile waits for it or is seen.
        db::WriteTransaction unidade(p.database());
        // Invoice items of any branch keep the product.
        db::Query itens(db::aliases::kBrixel, QStringLiteral("SELECT 1 FROM Notai WHERE Cod_Reduz = ?"));
        itens.addBindValue(codigo);
        itens.open();
        movimentado = !itens.isEmpty();
        if (movimentado) return;
        foundation::GravaLogSistema(c.FilialAtual, kJanelaProduto, QStringLiteral("X"), c.CodUsuario, QString(), texto);
        excluiProdutoComDetalhes(codigo);
        unidade.commit();
    });
    if (!executado) return;  // held by another workstation, and given up
    if (movimentado) {
        ui::message(QStringLiteral("Item possui movimentação, impossível excluir!!!"));
        return;
    }
    voltaParaLista(0);
    ui::message(QStringLiteral("Produto excluido com sucesso!!!"));
}

void TFoCadProduto::excluiProdutoComDetalhes(int codigo)
{
    db::Table& p = *TEstProma;
    db::Database& banco = p.database();
    const int filial = contexto().FilialAtual;
    try {
        db::WriteTransaction unidade(banco);
        ExcluiDetalhesProduto(banco, filial, codigo);
        if (!p.isEmpty() && codigoAtual() != codigo) posicionaCodigo(codigo);
        if (!p.isEmpty() && codigoAtual() == codigo) p.deleteRecord();
        unidade.commit();
    } catch (...) {
        p.refresh();
        throw;
    }
    for (db::Table* t : {tbObs, TAliqBase, TTamanho, tbComiss})
        if (t->active()) t->refresh();
}

bool TFoCadProduto::EdReferenciaExit()
{
    if (ModoDocumento != foundation::kIncludeMode && ModoDocumento != foundation::kAlterMode) return true;
    if (instalacaoProduto({168, 184, 185, 192, 196, 209, 255}) || PermiteCadProdMesmaRef) return true;
    if (QApplication::focusWidget() == BotaoCancelar) return true;
    const QString referencia = EdReferencia->text();
    if (referencia.isEmpty()) return true;
    // Read by a query: the product being edited is not posted, so that "Cancelar" still undoes it.
    db::Query outros(db::aliases::kBrixel, QStringLiteral("SELECT Cod_Reduz FROM Estproma WHERE Filial = ? AND "
                                                          "REFERENCIA = ? AND Cod_Reduz <> ? ORDER BY Cod_Reduz"));
    outros.addBindValue(contexto().FilialAtual);
    outros.addBindValue(referencia);
    outros.addBindValue(codigoAtual());
    outros.open();
    const bool aceitaRepetida = contexto().NumeroClienteInstalacao == 90;
    for (outros.first(); !outros.eof(); outros.next()) {
        ui::error(QStringLiteral("Referencia ja cadastrada"));
        if (!aceitaRepetida) return false;
    }
    return true;
}

}  // namespace plexon::products
