// "Incluir", "Alterar" and "Consultar" of the product register: the new product's code and its
// row posted at once with its defaults, the record held in edit for an alteration, and the
// month's physical stock shown in the record pages.
#include "core/Contexto.h"
#include "core/DatasetHelpers.h"
#include "data/SaldoEstoque.h"
#include "data/SaldoFisicoMes.h"
#include "foundation/AutorizaSenha.h"
#include "foundation/Permissoes.h"
#include "platform/db/Errors.h"
#include "platform/db/ReadOnlyScope.h"
#include "platform/db/Table.h"
#include "platform/db/WriteTransaction.h"
#include "platform/os/Clock.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FieldBoxes.h"
#include "products/CadProduto.h"
#include "products/ProductPageRules.h"
#include "products/ProductRegisterContext.h"
#include "products/ProductReservation.h"
#include "products/ProductStock.h"

#include <QLineEdit>
#include <QLocale>
#include <QPushButton>

namespace plexon::products {

using core::contexto;

void TFoCadProduto::preambuloComando()
{
    const int codigo = codigoAtual();
    BtnSemFiltroClick();
    if (codigo) posicionaCodigo(codigo);
}

void TFoCadProduto::BotaoIncluirClick()
{
    const core::Contexto& c = contexto();
    preambuloComando();
    if (!foundation::VerificaPermissaoUsuario(QStringLiteral("IncProdutos"), true)) return;
    EdReferencia->clear();
    const std::optional<int> proposto = ProximoCodigoProduto(c.FilialAtual, c.NumeroClienteInstalacao);
    if (!proposto) {
        ui::error(QStringLiteral("Pasta da empresa não encontrada: ") + c.DirEmpresa.left(3) +
                  QStringLiteral("Brixel\\Varno00"));
        return;
    }
    db::Table& p = *TEstProma;
    // A new product left by a workstation that died offers its code again, the lowest first: no
    // code is lost.
    const int sugerido = MenorReservaAbandonada(p.database(), c.FilialAtual, *proposto).value_or(*proposto);
    const ui::InputAnswer resposta =
        ui::inputBox(QStringLiteral("Incluir Novo"), QStringLiteral("Codigo"), QString::number(sugerido));
    if (!resposta.accepted) return;
    bool numero = false;
    const int codigo = resposta.value.trimmed().toInt(&numero);
    if (!numero || codigo <= 0) {
        ui::error(QStringLiteral("Codigo invalido"));
        return;
    }

    // The code is taken by the post (another workstation that took it first makes it fail),
    // marked provisional and held under the row's record lock from before the commit; a row of
    // that code left by a workstation that died is taken over.
    try {
        db::WriteTransaction unidade(p.database());
        RetomaReservaAbandonada(p.database(), c.FilialAtual, codigo);
        novoProduto(codigo);
        p.postProvisional(novosProdutos());
        unidade.commit();
    } catch (const db::DbError& e) {
        p.cancel();
        if (e.isKeyViolation())
            ui::information(QStringLiteral("Produto ja existe"));
        else
            ui::error(e.message());
        return;
    }
    if (!core::EditaRegistro(p)) return;
    if (tbComiss->isEmpty()) tbComiss->insert();
    if (c.NumeroClienteInstalacao != 75) {
        for (int i = 0; i < kCamposClassificacao.size(); ++i)
            if (i != kPosicaoNcm || CopiaClassFisc)
                p.setValue(kCamposClassificacao[i], UltimaClassificacao.value(i));
    }
    ModoDocumento = foundation::kIncludeMode;
    AplicaEstado(foundation::kIncludeMode);
    carregaRegistro();
    DbeNome1->setFocus();
}

void TFoCadProduto::novoProduto(int codigo)
{
    const core::Contexto& c = contexto();
    db::Table& p = *TEstProma;
    p.insert();
    p.setValue(QStringLiteral("Filial"), c.FilialAtual);
    p.setValue(QStringLiteral("Cod_Reduz"), codigo);
    p.setValue(QStringLiteral("GRADE"), QStringLiteral("0"));
    p.setValue(QStringLiteral("CONVERSAO"), 1);
    p.setValue(QStringLiteral("SITUACAO"), QStringLiteral("1"));
    p.setValue(QStringLiteral("SIT_TRIBUT"), QStringLiteral("0"));
    p.setValue(QStringLiteral("Nivel5"), QStringLiteral("000001"));
    p.setValue(QStringLiteral("TRANSF_ICM"), 100);
    p.setValue(QStringLiteral("ProdutoControlado"), false);
    if (instalacaoProduto({51, 132, 148, 177, 277})) p.setValue(QStringLiteral("UNID_PAD"), QStringLiteral("PC"));
    p.setValue(QStringLiteral("TipoComplementoNfe"), 0);
    p.setValue(QStringLiteral("DataCadastro"), os::Clock::today());
}

void TFoCadProduto::BotaoAlterarClick()
{
    const core::Contexto& c = contexto();
    if (!TEstProma->active() || TEstProma->isEmpty()) return;
    if (!foundation::VerificaPermissaoUsuario(QStringLiteral("EditarProduto"), true)) return;
    preambuloComando();
    BtnPrecos->setVisible(RegrasDeInstalacaoProduto().botaoPrecos.holds());
    if (instalacaoProduto({86, 95, 160, 239}) && SenhaAlterarPendente) {
        if (!foundation::AutorizaSenha(142)) return;
        SenhaAlterarPendente = false;
    }
    db::Table& p = *TEstProma;
    EdReferencia->clear();
    NivelAnterior1 = p.value(QStringLiteral("Nivel1")).toString();
    NivelAnterior2 = p.value(QStringLiteral("Nivel2")).toString();
    ProducaoAnterior = p.value(QStringLiteral("Producao")).toString();
    // Held against the other workstations until the save or the cancel; one that holds it
    // already is asked about, not reported as an engine error.
    if (!core::EditaRegistro(p)) return;
    if (tbComiss->isEmpty()) {
        tbComiss->insert();
    } else if (!core::EditaRegistro(*tbComiss)) {
        p.cancel();
        return;
    }
    if (c.NumeroClienteInstalacao == 160)
        p.setValue(QStringLiteral("QTD_EMP1"), EmpenhoOrdensServico(c.FilialAtual, codigoAtual()).toDouble());
    if (p.value(QStringLiteral("ProdutoControlado")).isNull()) p.setValue(QStringLiteral("ProdutoControlado"), false);
    ModoDocumento = foundation::kAlterMode;
    AplicaEstado(foundation::kAlterMode);
    carregaRegistro();
    mostraFisico(!parametroProduto("NaoAtualizaSaldoProdAltProd"), c.NumeroClienteInstalacao == 176);
    if (instalacaoProduto({8, 150})) TsEstatisticosEnter();
    ui::focusFirstBox(PageControl1->currentWidget());
}

void TFoCadProduto::BotaoConsultarClick()
{
    if (!TEstProma->active() || TEstProma->isEmpty()) return;
    preambuloComando();
    ProducaoAnterior = TEstProma->value(QStringLiteral("Producao")).toString();
    NivelAnterior1 = TEstProma->value(QStringLiteral("Nivel1")).toString();
    NivelAnterior2 = TEstProma->value(QStringLiteral("Nivel2")).toString();
    AplicaEstado(foundation::kConsultMode);
    carregaRegistro();
    mostraFisico(true, false);
}

void TFoCadProduto::mostraFisico(bool reconstroi, bool todosDepositos)
{
    const QString mes = os::Clock::today().toString(QStringLiteral("yyyyMM"));
    const int codigo = codigoAtual();
    // The month's balance is rebuilt where something may be written: a product consulted again
    // ("Consultar" on its own record) shows it as stored.
    if (reconstroi && !db::readOnlyNow(TEstProma->database())) {
        db::Table saldos(db::aliases::kBrixel, QStringLiteral("SLDPR"));
        data::AtualizaSaldoProduto(mes, codigo, QString(), 1, saldos, *TEstProma, false);
    }
    const core::Currency fisico =
        data::SaldoFisicoMes(db::aliases::kBrixel, contexto().FilialAtual, mes, codigo, QString(), todosDepositos ? 0 : 1);
    const QString texto = QStringLiteral("%1").arg(QLocale(QLocale::Portuguese, QLocale::Brazil).toString(fisico.toDouble(), 'f', 6), 14);
    for (QLineEdit* e : DbeFisicos) e->setText(texto);
}

}  // namespace plexon::products
