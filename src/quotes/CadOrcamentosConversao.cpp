// The main editor's conversions and closing: "Gerar OS" on the list, the list's pop-up menu
// (sales order, copy into the other type), the closing page's buttons, and the labour and trip
// pages it creates.
#include "core/ContextEvents.h"
#include "core/Contexto.h"
#include "core/DatasetHelpers.h"
#include "core/NomesDocumento.h"
#include "foundation/Permissoes.h"
#include "platform/db/Errors.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/os/Clock.h"
#include "platform/ui/Dialogs.h"
#include "quotes/CadOrcamentos.h"
#include "quotes/DocumentCodes.h"
#include "quotes/DocumentConversion.h"
#include "quotes/LabourPage.h"
#include "quotes/TripsPage.h"

#include <QContextMenuEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>

namespace plexon::quotes {

using core::contexto;
using core::EditaRegistro;

namespace {

using Resultado = Conversao::Resultado;

// Shown when copying hits a locked record: Ok tries the copy again, any other answer abandons it.
const QString kRegistroBloqueado = QStringLiteral("Existe outro usuário alterando este registro");

// Installations that type the number of the service order "Gerar OS" makes.
bool digitaNumeroOS(int instalacao)
{
    // For every other installation geraOrdemServico picks the number itself.
    return instalacao == 7 || instalacao == 302;
}

// "Orçamento 7 já gerou a Ordem de Serviço 12.": another workstation converted it meanwhile.
QString jaGerou(const DocumentKey& origem, int numero)
{
    const core::NomesDocumento& nomes = core::nomesDocumento();
    // Any type other than kTipoOrcamento is named as a service order, so the two names swap with
    // the source's type.
    const QString de = origem.tipo == kTipoOrcamento ? nomes.NomeDocOrcamento : nomes.NomeDocOrdemServico;
    const QString para = origem.tipo == kTipoOrcamento ? nomes.NomeDocOrdemServico : nomes.NomeDocOrcamento;
    return QStringLiteral("%1%2 já gerou a %3%4.").arg(de).arg(origem.codigo).arg(para).arg(numero);
}

}  // namespace

// Each menu action runs through runGuarded. "Orçamento" and "Ordem de Serviço" both call
// GeraOrcamentoOS, which copies into the type opposite the row's, and PopGerarPopup decides which
// of the two is visible.
void TfoCadOrcamentos::criaConversao()
{
    PopGerar = new QMenu(this);
    PopGerar->setObjectName(QStringLiteral("PopGerar"));
    Pedido1 = PopGerar->addAction(QStringLiteral("Pedido"), this, [this] { runGuarded([this] { Pedido1Click(); }); });
    Pedido1->setObjectName(QStringLiteral("Pedido1"));
    Oramento1 =
        PopGerar->addAction(QStringLiteral("Orçamento"), this, [this] { runGuarded([this] { GeraOrcamentoOS(); }); });
    Oramento1->setObjectName(QStringLiteral("Oramento1"));
    OrdemdeServio1 = PopGerar->addAction(QStringLiteral("Ordem de Serviço"), this,
                                         [this] { runGuarded([this] { GeraOrcamentoOS(); }); });
    OrdemdeServio1->setObjectName(QStringLiteral("OrdemdeServio1"));
    DBG_CONSULTA->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(DBG_CONSULTA, &QWidget::customContextMenuRequested, this, [this](const QPoint& p) {
        // Runs before popup(), so the items shown are decided by qrOrc's current row at the moment
        // of the right-click.
        runGuarded([this] { PopGerarPopup(); });
        PopGerar->popup(DBG_CONSULTA->viewport()->mapToGlobal(p));
    });

    // The closing page's own buttons.
    auto* botoes = new QWidget;
    auto* linha = new QHBoxLayout(botoes);
    linha->setContentsMargins(0, 0, 0, 0);
    Button22 = makeButton(botoes, QStringLiteral("Button22"), QStringLiteral("Encerrar OS"), [this] { Button22Click(); });
    btGravarEnc = makeButton(botoes, QStringLiteral("btGravarEnc"), QStringLiteral("Gravar"), [this] { btGravarClick(); });
    btCancelarEnc =
        makeButton(botoes, QStringLiteral("btCancelarEnc"), QStringLiteral("Cancelar"), [this] { btCancelarClick(); });
    for (QPushButton* b : {Button22, btGravarEnc}) trackEditavel(b);
    cancelsRecord(btCancelarEnc);
    linha->addWidget(Button22);
    linha->addStretch(1);
    linha->addWidget(btGravarEnc);
    linha->addWidget(btCancelarEnc);
    // The buttons take a new row spanning every column of TabSheet8's grid; if that page's layout
    // is not a QGridLayout they are not placed at all.
    if (auto* grade = qobject_cast<QGridLayout*>(TabSheet8->layout()))
        grade->addWidget(botoes, grade->rowCount(), 0, 1, grade->columnCount());

    servicosTecnico = new LabourPage(*this);
    deslocamentos = new TripsPage(*this);
    // Registers the trip entry as a detail edit, with entradaAberta() as its open test and the
    // page's own cancel. Button22Click refuses to close the order while detailEditsClosed() is
    // false.
    addDetailEdit({QStringLiteral("Deslocamentos"), deslocamentos->campo(QStringLiteral("Data")),
                   [this] { return deslocamentos->entradaAberta(); }, [this] { deslocamentos->btCancelarClick(); },
                   {deslocamentos->pnDesloc}});
}

// With no list row, zero() is false and every item is hidden. For example, a quote row with
// Num_Pdcp 0 and NumOS 12 shows only "Pedido".
void TfoCadOrcamentos::PopGerarPopup()
{
    const bool linha = qrOrc->active() && !qrOrc->isEmpty();
    const QString tipo = linha ? qrOrc->fieldByName(QStringLiteral("Tipo")).asString() : QString();
    const auto zero = [this, linha](const char* campo) {
        return linha && qrOrc->fieldByName(QLatin1String(campo)).asInteger() == 0;
    };
    Pedido1->setVisible(zero("Num_Pdcp"));
    Oramento1->setVisible(tipo == kTipoOrdemServico && zero("NumOrc"));
    OrdemdeServio1->setVisible(tipo == kTipoOrcamento && zero("NumOS"));
}

// Only quotes and service orders qualify; any other type returns false without a message. The
// refresh makes rows changed by other workstations visible before the lookup by branch, type and
// number. The "not found" text for a quote depends on copia: a copy uses the fixed word, anything
// else uses the configured document name.
bool TfoCadOrcamentos::localizaParaGerar(const DocumentKey& chave, bool copia)
{
    if (chave.tipo != kTipoOrcamento && chave.tipo != kTipoOrdemServico) return false;
    abreTabelas();
    tbOrca->refresh();
    if (tbOrca->findKey({chave.filial, chave.tipo, chave.codigo})) return true;
    if (chave.tipo == kTipoOrdemServico)
        ui::message(QStringLiteral("Ordem de Serviço não existe."));
    else
        ui::message(copia ? QStringLiteral("Orçamento não existe.")
                          : core::nomesDocumento().NomeDocOrcamento + QStringLiteral(" não existe."));
    return false;
}

// For a service order row, or for installation 191, the action makes a sales order instead.
// Otherwise a quote with GerouOS set is skipped without a message, and after confirmation the
// order number is either chosen by geraOrdemServico or typed by the user.
void TfoCadOrcamentos::btnGeraOrcaClick()
{
    const DocumentKey chave = chaveDaLista();
    if (!localizaParaGerar(chave, false)) return;
    if (chave.tipo == kTipoOrdemServico || contexto().NumeroClienteInstalacao == 191) {
        GeraPedido();
        MontaListaOrcamentos();
        return;
    }
    if (tbOrca->fieldByName(QStringLiteral("GerouOS")).asBoolean()) return;
    if (!ui::confirm(QStringLiteral("Confirma Geração da ") + core::nomesDocumento().NomeDocOrdemServico +
                     QStringLiteral(" ?")))
        return;

    db::Database& banco = tbOrca->database();
    Conversao feita;
    if (!digitaNumeroOS(contexto().NumeroClienteInstalacao)) {
        feita = geraOrdemServico(banco, chave);
    } else {
        QString digitado;
        // Asks again, prefilled with the last entry, until a number yields a result other than
        // NumeroExiste or the user cancels. For example, "abc" or "0" shows "Código inválido", and
        // a DbError shows its message, and both ask again.
        for (;;) {
            const ui::InputAnswer resposta =
                ui::inputBox(QStringLiteral("Ordem de Serviço"), QStringLiteral("Número"), digitado);
            if (!resposta.accepted) return;
            digitado = resposta.value;
            bool ok = false;
            const int numero = digitado.trimmed().toInt(&ok);
            if (!ok || numero <= 0) {
                ui::message(QStringLiteral("Código inválido"), ui::MsgKind::Error);
                continue;
            }
            try {
                feita = geraOrdemServico(banco, chave, numero);
            } catch (const db::DbError& e) {
                ui::message(e.message(), ui::MsgKind::Error);
                continue;
            }
            // Every result other than NumeroExiste, including JaConvertido, leaves the loop and
            // goes to concluiGeracao.
            if (feita.resultado != Resultado::NumeroExiste) break;
            ui::message(QStringLiteral("Ordem de Serviço já existe."));
        }
    }
    concluiGeracao(chave, feita);
}

// A locked record is retried for as long as the user answers Ok. Any other DbError is rethrown to
// the caller, which for the menu is runGuarded.
void TfoCadOrcamentos::GeraOrcamentoOS()
{
    const DocumentKey chave = chaveDaLista();
    if (!localizaParaGerar(chave, true)) return;
    const QString destino = tipoOposto(chave.tipo);
    if (!ui::confirm(QStringLiteral("Confirma Geração ") + (destino == kTipoOrdemServico
                                                                ? QStringLiteral(" da Ordem de Serviço ?")
                                                                : QStringLiteral(" do Orçamento ?"))))
        return;
    Conversao feita;
    for (;;) {
        try {
            feita = copiaDocumento(tbOrca->database(), chave);
            break;
        } catch (const db::DbError& e) {
            if (!e.isRecordLocked()) throw;
            if (ui::message(kRegistroBloqueado, ui::MsgKind::Warning, ui::Ok | ui::Cancel,
                            QStringLiteral("Registro bloqueado")) != ui::Ok)
                return;
        }
    }
    concluiGeracao(chave, feita);
}

// Only Resultado::Gerado opens the new document. JaConvertido also reports the number made
// elsewhere, and every result other than Gerado just rebuilds the list.
void TfoCadOrcamentos::concluiGeracao(const DocumentKey& chave, const Conversao& feita)
{
    if (feita.resultado == Resultado::JaConvertido) ui::message(jaGerou(chave, feita.numero));
    if (feita.resultado != Resultado::Gerado) {
        MontaListaOrcamentos();
        return;
    }
    core::notifyContext(core::ContextEvent::DocumentsChanged);
    // The list row's type is the source's; the new document is of the other type.
    const DocumentKey origem = chaveDaLista();
    MontaListaOrcamentos();  // the new document and the source's link are listed at once
    tbOrca->refresh();
    // The new document has the source's branch, the opposite type and feita.numero. If it is not
    // found, or EditaRegistro cannot lock it, the editor stays on the list.
    if (!tbOrca->findKey({origem.filial, tipoOposto(origem.tipo), feita.numero}) || !EditaRegistro(*tbOrca)) return;
    ModoDocumento = foundation::kAlterMode;
    setEditavel(true);
    abreComplemento(true);
    carregaCampos();
    showPages({TabSheet8}, TabSheet8);
    if (QWidget* entrada = fields().control(tbOrca, QStringLiteral("DataEntrOS"))) entrada->setFocus();
}

// The bookmark returns the list to the same row after MontaListaOrcamentos rebuilds it.
void TfoCadOrcamentos::Pedido1Click()
{
    const qint64 marca = qrOrc->bookmark();
    if (!localizaParaGerar(chaveDaLista(), false)) return;
    GeraPedido();
    MontaListaOrcamentos();
    qrOrc->gotoBookmark(marca);
}

void TfoCadOrcamentos::Button22Click()
{
    // Only a record being edited can be closed.
    if (tbOrca->state() == db::DatasetState::Browse) return;
    if (!detailEditsClosed()) return;  // before the closing is written into the header
    // The permission is checked only when permissions are controlled.
    if (foundation::PermissoesControladas() &&
        !foundation::VerificaPermissaoUsuario(QStringLiteral("EncerraPlexon"), true))
        return;
    gravaCampos();  // what was typed on the pages, then the closing on top
    // The previous values are kept so that the undo step can restore them exactly, nulls included.
    const QVariant situacao = tbOrca->value(QStringLiteral("Situacao"));
    const QVariant fim = tbOrca->value(QStringLiteral("DataFimOS"));
    tbOrca->setValue(QStringLiteral("Situacao"), kSituacaoEncerrada);
    // An end date already filled in is kept; only an empty one gets today.
    if (tbOrca->fieldByName(QStringLiteral("DataFimOS")).isNull())
        tbOrca->setValue(QStringLiteral("DataFimOS"), os::Clock::today());
    carregaCampos();
    // Closed only with a save that goes through: otherwise the order stays open on screen.
    saveOrUndo(
        [this] {
            btGravarClick();
            // Success is judged by the table being back in Browse after btGravarClick.
            return tbOrca->state() == db::DatasetState::Browse;
        },
        [&] {
            tbOrca->setValue(QStringLiteral("Situacao"), situacao);
            tbOrca->setValue(QStringLiteral("DataFimOS"), fim);
            carregaCampos();
        });
}

}  // namespace plexon::quotes
