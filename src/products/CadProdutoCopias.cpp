// The product register's copies: a saved product into the stores' folders, and "Clonar Produto",
// which makes a new product of the branch from the one the list stands on.
#include "core/Contexto.h"
#include "core/DatasetHelpers.h"
#include "foundation/Permissoes.h"
#include "platform/db/Errors.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/db/WriteTransaction.h"
#include "platform/db/Database.h"
#include "platform/ui/Dialogs.h"
#include "products/CadProduto.h"
#include "products/ProductRegisterContext.h"
#include "products/ProductSearchOrders.h"
#include "products/ProductStoreCopies.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QPushButton>

namespace plexon::products {

using core::contexto;

namespace {

const QString kTituloCadastro = QStringLiteral("Cadastro de Produtos");
const QStringList kTabelasCopiaDireta{QStringLiteral("Estproma"), QStringLiteral("Tamanho")};
const QStringList kTabelasReplica{QStringLiteral("Estproma"), QStringLiteral("Tamanho"), QStringLiteral("ALIQBASE")};

// Stock that belongs to the product it was counted for: a clone starts without it.
const char* const kEstoqueDoProduto[] = {"QTD_FIS", "QTD_EMP1", "QTD_EMP2"};

}  // namespace

void TFoCadProduto::copiaParaLojas(const QString& modo, int codigo)
{
    const core::Contexto& c = contexto();
    const bool alteracao = modo == foundation::kAlterMode;
    // Each store is one unit of work of its own: one that fails (a product held there in edit)
    // is reported and left as it was, and the others are copied.
    for (const LojaDestino& loja : LojasDaCopiaDireta(c.NumeroClienteInstalacao, c.LojaAtual)) {
        setWindowTitle((alteracao ? QStringLiteral("Cadastro de produtos atualizando lojas: ")
                                  : QStringLiteral("Cadastro de produtos gravando lojas: ")) +
                       loja.numero);
        QCoreApplication::processEvents();
        if (const std::optional<FalhaCopia> falha =
                CopiaProdutoParaPasta(loja.pasta, kTabelasCopiaDireta, c.FilialAtual, codigo, alteracao))
            ui::error(falha->erro);
    }
    setWindowTitle(kTituloCadastro);
    // Installation 172 with one shared register meets both conditions: the copy is made once.
    if (c.NumeroClienteInstalacao == 172 || c.ProdutoUnico) ReplicaProdutoLojas();
}

void TFoCadProduto::ReplicaProdutoLojas()
{
    const core::Contexto& c = contexto();
    if (c.DirMatriz.trimmed().isEmpty()) return;
    const bool alteracao = ModoDocumento == foundation::kAlterMode;
    const int codigo = codigoAtual();
    for (const LojaDestino& empresa : EmpresasDaReplica()) {
        setWindowTitle((alteracao ? QStringLiteral("Cadastro de produtos atualizando lojas: ")
                                  : QStringLiteral("Cadastro de produtos gravando lojas: ")) +
                       empresa.numero);
        QCoreApplication::processEvents();
        const std::optional<FalhaCopia> falha =
            CopiaProdutoParaPasta(empresa.pasta, kTabelasReplica, c.FilialAtual, codigo, alteracao);
        if (!falha) continue;
        const QString alvo = QStringLiteral("'") + empresa.windows + u'\\' + falha->tabela.toUpper() +
                             QStringLiteral(".DB'");
        const QString sql =
            (falha->apagando ? QStringLiteral("DELETE FROM ") + alvo
                             : QStringLiteral("INSERT INTO ") + alvo + QStringLiteral(" SELECT * FROM '") + c.DirEmpresa +
                                   u'\\' + falha->tabela.toUpper() + QStringLiteral(".DB'")) +
            QStringLiteral(" WHERE FILIAL = %1 AND COD_REDUZ = %2").arg(c.FilialAtual).arg(codigo);
        ui::error(QStringLiteral("Erro ao regravar produto nas demais bases!\n\nSql : ") + sql +
                  QStringLiteral("\n\nErro : ") + falha->erro);
    }
    setWindowTitle(kTituloCadastro);
}

void TFoCadProduto::MnClonarProdutoClick()
{
    if (!TEstProma->active() || TEstProma->isEmpty() || PageControl1->currentWidget() != listPage()) return;
    if (!ui::confirm(QStringLiteral("Tem certeza que deseja clonar o registro selecionado?"))) return;
    if (!foundation::VerificaPermissaoUsuario(QStringLiteral("IncProdutos"), true)) return;
    if (!foundation::VerificaPermissaoUsuario(QStringLiteral("EditarProduto"), true)) return;
    const int filial = contexto().FilialAtual;
    const int original = codigoAtual();
    db::Table fonte(db::aliases::kBrixel, QStringLiteral("Estproma"));
    fonte.open();
    if (!fonte.findKey({filial, original})) {
        ui::error(QStringLiteral("Erro ao clonar produto!\n\nErro ao posicionar no produto para copia!"));
        return;
    }
    db::Query maior(db::aliases::kBrixel, QStringLiteral("SELECT MAX(Cod_Reduz) FROM Estproma WHERE Filial = ?"));
    maior.addBindValue(filial);
    maior.open();
    const int novo = maior.field(0).value().toInt() + 1;
    // Only the product row: its sizes, regions, observations, commission and FCI stay with it.
    // A code that another workstation takes meanwhile fails the post with the key error.
    db::Table clone(db::aliases::kBrixel, QStringLiteral("Estproma"));
    clone.setFilter(QStringLiteral("Filial = ? AND Cod_Reduz = ?"), {filial, novo});
    clone.setFiltered(true);
    clone.open();
    clone.insert();
    for (int i = 0; i < fonte.storedFieldCount(); ++i) {
        const QString campo = fonte.field(i).name();
        clone.setValue(campo, fonte.field(i).value());
    }
    clone.setValue(QStringLiteral("Cod_Reduz"), novo);
    for (const char* campo : kEstoqueDoProduto) clone.setValue(QLatin1String(campo), 0);
    {
        // Balances left under the new code (by a product deleted before) are no stock of the clone.
        db::WriteTransaction unidade(clone.database());
        clone.database().exec(QStringLiteral("DELETE FROM SLDPR WHERE Filial = ? AND Cod_Reduz = ?"), {filial, novo});
        clone.post();
        unidade.commit();
    }

    ComboBox1->setCurrentIndex(kOrdemCodigo);
    BotaoAtualizarClick();
    posicionaCodigo(novo);
    if (codigoAtual() != novo) return;
    ui::information(QStringLiteral("Registro clonado com sucesso! Clique em GRAVAR na próxima tela para concluir!"));
    BotaoAlterarClick();
    if (ModoDocumento == foundation::kAlterMode && TEstProma->state() == db::DatasetState::Edit)
        BotaoCancelar->setEnabled(false);
}

}  // namespace plexon::products
