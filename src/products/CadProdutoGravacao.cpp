// "Gravar" of the product register: the checks in their order, the inactivation guard, the
// record completed, the commission row, the product, its description log and the action log
// written as one unit of work, and the copies into the stores.
#include "core/Contexto.h"
#include "core/DatasetHelpers.h"
#include "foundation/AutorizaSenha.h"
#include "foundation/LogSistema.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/db/WriteTransaction.h"
#include "platform/os/Clock.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FieldBoxes.h"
#include "products/CadProduto.h"
#include "products/ProductRegisterContext.h"
#include "products/ProductStock.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>

namespace plexon::products {

using core::contexto;

namespace {

// A message that stops the save, then the focus in the box it names.
bool recusaGravacaoProduto(const QString& mensagem, QWidget* caixa)
{
    ui::message(mensagem);
    ui::focusBox(caixa);
    return false;
}

QString textoDoCampo(QWidget* pagina, const char* nome)
{
    auto* e = pagina->findChild<QLineEdit*>(QLatin1String(nome));
    return e ? e->text() : QString();
}

bool comboVazio(QWidget* pagina, const char* nome)
{
    auto* c = pagina->findChild<QComboBox*>(QLatin1String(nome));
    return !c || c->currentIndex() < 0;
}

// The password of a save: some installations ask it only when altering, or only of plain users.
bool pedeSenhaGravacao(const QString& modo)
{
    if (instalacaoProduto({8, 51, 53, 135, 177})) return modo == foundation::kAlterMode;
    if (instalacaoProduto({132, 277})) return contexto().NivelUsuario == QLatin1String("USU");
    return true;
}

}  // namespace

void TFoCadProduto::BotaoGravarClick()
{
    const QString modo = ModoDocumento;
    if (modo != foundation::kIncludeMode && modo != foundation::kAlterMode) return;
    if (TEstProma->state() != db::DatasetState::Edit) return;
    if (!detailEditsClosed()) return;
    const int codigo = codigoAtual();
    if (!validaGravacao(modo, codigo)) return;
    if (!gravaProduto(modo)) return;
    db::Table& p = *TEstProma;
    UltimaClassificacao.clear();
    for (const QString& campo : kCamposClassificacao) UltimaClassificacao << p.value(campo).toString();
    copiaParaLojas(modo, codigo);
    voltaParaLista(codigo);
}

bool TFoCadProduto::validaGravacao(const QString& modo, int codigo)
{
    core::Contexto& c = contexto();
    QWidget* pagina = TsPrincipal;
    if (textoDoCampo(pagina, "DbeUnid_Pad").trimmed().isEmpty())
        return recusaGravacaoProduto(QStringLiteral("Campo unidade padrão do produto deve ser preenchido!"),
                                     pagina->findChild<QWidget*>(QStringLiteral("DbeUnid_Pad")));
    if (comboVazio(pagina, "DbcSubst_Trib"))
        return recusaGravacaoProduto(QStringLiteral("Campo substituição tributária de preenchimento obrigatório!"),
                                     pagina->findChild<QWidget*>(QStringLiteral("DbcSubst_Trib")));
    if (textoDoCampo(pagina, "DbeConversao").trimmed().isEmpty())
        return recusaGravacaoProduto(
            QStringLiteral("Campo Conversão deve ser preenchido! Caso não exista conversão preencha com 1"),
            pagina->findChild<QWidget*>(QStringLiteral("DbeConversao")));
    // The origin is one of the list's (the combo shows it); an install whose list holds no
    // origin only needs one typed.
    if (DblSit_Tribut->count() > 0 ? DblSit_Tribut->currentIndex() < 0
                                   : textoDoCampo(pagina, "DbeSit_Tribut").trimmed().isEmpty())
        return recusaGravacaoProduto(QStringLiteral("Campo origem do produto deve ser preenchido!"),
                                     pagina->findChild<QWidget*>(QStringLiteral("DbeSit_Tribut")));
    if (comboVazio(pagina, "DbcTipoItemSped"))
        return recusaGravacaoProduto(QStringLiteral("Campo tipo do produto deve ser preenchido!"),
                                     pagina->findChild<QWidget*>(QStringLiteral("DbcTipoItemSped")));
    if (DbeNome1->text().trimmed().isEmpty())
        return recusaGravacaoProduto(QStringLiteral("Campo nome do produto deve ser preenchido!"),
                                     DbeNome1);
    // The boxes go into the record as the user left them; one that does not convert ends the
    // save with its message.
    fields().store();

    if (pedeSenhaGravacao(modo)) {
        c.OperacaoAcesso = modo;
        c.TabelaAcesso = QStringLiteral("ESTPROMA");
        c.RegistroAcesso = QStringLiteral("Produto: ") + QString::number(codigo);
        if (!foundation::AutorizaSenha(58)) return false;
    }
    db::Table& p = *TEstProma;
    if (p.value(QStringLiteral("SITUACAO")).toString() == QLatin1String("0") &&
        !parametroProduto("PermiteInatvProdSaldo") && !instalacaoProduto({86, 239})) {
        const QString mes = os::Clock::today().toString(QStringLiteral("yyyyMM"));
        const SaldoInativacao saldo = SaldoParaInativacao(c.FilialAtual, mes, codigo);
        if (saldo.saldo != core::Currency() || saldo.movimentado) {
            ui::message(QStringLiteral("Produto com saldo não pode ser desativato"));
            db::Query depositos(db::aliases::kBrixel,
                                QStringLiteral("SELECT Cod_Deposi FROM SLDPR WHERE Filial = ? AND Ano_Mes = ? AND "
                                               "Cod_Reduz = ? ORDER BY Tamanho, Cod_Deposi"));
            depositos.addBindValue(c.FilialAtual);
            depositos.addBindValue(mes);
            depositos.addBindValue(codigo);
            depositos.open();
            for (depositos.first(); !depositos.eof(); depositos.next())
                ui::message(QStringLiteral("Saldo no deposito: ") + depositos.field(0).value().toString());
            return false;
        }
    }

    db::Query tamanhos(db::aliases::kBrixel,
                       QStringLiteral("SELECT COUNT(*) FROM Tamanho WHERE Filial = ? AND Cod_Reduz = ?"));
    tamanhos.addBindValue(c.FilialAtual);
    tamanhos.addBindValue(codigo);
    tamanhos.open();
    p.setValue(QStringLiteral("GRADE"), tamanhos.field(0).value().toInt() > 0 ? QStringLiteral("1") : QStringLiteral("0"));
    p.setValue(QStringLiteral("REFERENCIA"), EdReferencia->text());
    // The classification's last level holds the code in six digits; a longer code keeps its
    // first six there, as the classification always stored it.
    p.setValueCut(QStringLiteral("Nivel6"), QString::asprintf("%6.6d", codigo));
    if (c.NumeroClienteInstalacao == 51) p.setValue(QStringLiteral("REFERENCIA"), p.value(QStringLiteral("RefFornec")));
    if (instalacaoProduto({8, 150})) TsEstatisticosEnter();
    if (instalacaoProduto({81, 160, 170}) && p.value(QStringLiteral("LISTA6")).toDouble() == 0)
        ui::message(QStringLiteral("Mark Up zerado, verifique preço de venda!"));
    return true;
}

bool TFoCadProduto::gravaProduto(const QString& modo)
{
    // The action log, the commission row, the product and its description log go together or
    // not at all; a failure leaves the record in edit as it was.
    const core::Contexto& c = contexto();
    db::Table& p = *TEstProma;
    const bool inclusao = modo == foundation::kIncludeMode;
    const QString codigo = p.value(QStringLiteral("Cod_Reduz")).toString();
    const QString nome = DbeNome1->text();
    const QString ncm = DbeClasFisc->text();
    const QString producao = p.value(QStringLiteral("Producao")).toString();
    // A failure rolls the unit back, and the rows posted in it (the commission row, the product)
    // are put back in edit as they were typed.
    db::WriteTransaction unidade(p.database());
    auto log = [&](const QString& acao, const QString& texto) {
        foundation::GravaLogSistema(c.FilialAtual, kJanelaProduto, acao, c.CodUsuario, QString(), texto);
    };
    const QString dados = codigo + u'|' + nome + QStringLiteral(" |Class Fisc ") + ncm + QStringLiteral(" |Producao: ") + producao;
    if (inclusao) {
        log(QStringLiteral("I"), QStringLiteral("Inclusão Produto  |") + dados);
    } else {
        log(QStringLiteral("E"), QStringLiteral("Edição de Produto  |") + dados);
        if (producao != ProducaoAnterior)
            log(QStringLiteral("E"), QStringLiteral("Edição de Produto Campo Produto Produção alterado de  ") +
                                         ProducaoAnterior + QStringLiteral(" para ") + producao);
    }
    if (tbComiss->state() == db::DatasetState::Insert || tbComiss->state() == db::DatasetState::Edit)
        tbComiss->post();
    gravaPrecosClientes();
    const db::Table::RecordSave gravar(p);  // a product being included is one from now on
    p.post();
    unidade.commit();
    return true;
}

void TFoCadProduto::registraNomeAnterior()
{
    NomeAnterior = TEstProma->value(QStringLiteral("NOME1")).toString();
    NomeEmEdicao = true;
}

void TFoCadProduto::gravaLogDescricao()
{
    // One row per product and day: the description that the day's last change replaced.
    db::Table& p = *TEstProma;
    const bool registra = NomeEmEdicao && p.value(QStringLiteral("NOME1")).toString() != NomeAnterior;
    NomeEmEdicao = false;
    if (!registra) return;
    const QVariant filial = p.value(QStringLiteral("Filial"));
    const QVariant codigo = p.value(QStringLiteral("Cod_Reduz"));
    const QDate hoje = os::Clock::today();
    db::Table log(db::aliases::kBrixel, QStringLiteral("Sped_AlteraProduto"));
    log.setFilter(QStringLiteral("Filial = ? AND Cod_Reduz = ?"), {filial, codigo});
    log.setFiltered(true);
    log.open();
    if (!log.locate(QStringLiteral("DataAlteracao"), hoje)) {
        log.insert();
        log.setValue(QStringLiteral("Filial"), filial);
        log.setValue(QStringLiteral("Cod_Reduz"), codigo);
        log.setValue(QStringLiteral("DataAlteracao"), hoje);
    } else {
        log.edit();
    }
    log.setValue(QStringLiteral("Descricao"), NomeAnterior);
    log.post();
}

void TFoCadProduto::voltaParaLista(int codigo)
{
    AplicaEstado(QString());
    EdPesquisa->setFocus();
    BotaoAtualizarClick();
    if (codigo) posicionaCodigo(codigo);
}

}  // namespace plexon::products
