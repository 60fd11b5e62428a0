// "Incluir" of the customer register: the code typed or taken from the code ranges dialog,
// checked against the ranges and the customers, taken (ranges raised and the personal-data
// row written as one unit of work), and the new record with its defaults.
#include "core/Contexto.h"
#include "core/DatasetHelpers.h"
#include "customers/CadastroCliFor.h"
#include "customers/CodeRanges.h"
#include "customers/CustomerRights.h"
#include "customers/RegisterContext.h"
#include "data/DMClifor.h"
#include "foundation/AutorizaSenha.h"
#include "foundation/LimiteCodigo.h"
#include "foundation/Parametros.h"
#include "foundation/Permissoes.h"
#include "platform/db/Errors.h"
#include "platform/db/Table.h"
#include "platform/db/WriteTransaction.h"
#include "platform/ui/Dialogs.h"

#include <QCheckBox>
#include <QLineEdit>

namespace plexon::customers {

using core::contexto;

namespace {

const QString kModoElevacao = QStringLiteral("G");
const QString kModoVerificacao = QStringLiteral("L");
const QString kCodigoJaExiste = QStringLiteral("Codigo ja existe");
const QString kSexoMasculino = QStringLiteral("M");
const QString kCasaPropria = QStringLiteral("P");

}  // namespace

void TFoCadastroCliFor::BotaoIncluirClick()
{
    const core::Contexto& c = contexto();
    data::TDMClifor& dm = *data::DMClifor;
    if (!foundation::VerificaPermissaoUsuario(direitos::kIncluir, true)) return;
    if (c.NumeroClienteInstalacao == 19 && !foundation::AutorizaSenha(direitos::kSenhaAcesso)) return;
    if (c.NumeroClienteInstalacao == 51) liberaIdentificacao(true);
    CbxIcmsBaseReduzida->setChecked(false);
    ModoDocumento = foundation::kIncludeMode;

    const ui::InputAnswer digitado = ui::inputBox(QStringLiteral("Incluir Novo"), QStringLiteral("Codigo"));
    if (!digitado.accepted) return;
    if (!foundation::LimiteCodigo) foundation::LimiteCodigo = new foundation::TLimiteCodigo;
    foundation::TLimiteCodigo& dialogo = *foundation::LimiteCodigo;
    db::Table& limites = *dm.TLimitCod;
    if (!limites.active()) limites.open();
    limites.refresh();
    dialogo.Edit1->setText(digitado.value);
    // A code of one to six characters is taken as typed; otherwise the dialog offers the next
    // code of a range.
    if (digitado.value.isEmpty() || digitado.value.size() > 6) {
        const QList<data::CodeRange> faixas = rangesOfRow(limites);
        for (int linha = 0; linha < faixas.size(); ++linha)
            dialogo.PreencheLinha(linha, faixas[linha].first, faixas[linha].last, faixas[linha].lastUsed,
                                  nextFreeCode(dm.TClifor->database(), c.FilialAtual, faixas[linha]));
        ui::execModal(dialogo);
    }
    const QString texto = dialogo.Edit1->text();
    if (texto.isEmpty()) return;
    bool numero = false;
    const int codigo = texto.toInt(&numero);
    if (!numero || codigo == 0) {
        ui::error(QStringLiteral("Codigo invalido"));
        return;
    }
    // Reserved codes need their password, as altering one does.
    if (codigo > direitos::kCodigoReservado && !c.ExecutadoPorOsExec &&
        !foundation::AutorizaSenha(direitos::kSenhaCodigoReservado))
        return;
    if (codeInUse(dm.TClifor->database(), c.FilialAtual, codigo)) {
        ui::information(kCodigoJaExiste);
        return;
    }
    if (!ValidaCodigoIntervalo(codigo, kModoVerificacao)) return;

    preencheNovoCliente(codigo);
    bool reservado = false;
    try {
        reservado = reservaCodigo(codigo);
    } catch (...) {
        dm.TClifor->cancel();
        throw;
    }
    if (!reservado) {
        // Told once its unit rolled back: nothing is held while the user reads it, and another
        // code may be typed.
        dm.TClifor->cancel();
        ui::information(kCodigoJaExiste);
        return;
    }
    try {
        novoClifor2();
        if (dm.TClifor->state() != db::DatasetState::Insert) return;
        abreObservacoes(codigo);
        AplicaEstado(foundation::kIncludeMode);
        carregaRegistro();
        edCodPais->setText(parametroTexto("CodPaisPadraoCadClifor"));
        edCodPaisExit();
    } catch (...) {
        // The code is taken, but the new customer could not be shown (the connection lost): the
        // register goes back to its list, and the code stays reserved without a holder, as a
        // dead workstation's, for the next "Incluir" to take over.
        for (db::Dataset* d : std::initializer_list<db::Dataset*>{dm.TCliFor2, dm.TClifor})
            if (d->state() == db::DatasetState::Insert || d->state() == db::DatasetState::Edit) d->cancel();
        cancelaObservacoes();
        AplicaEstado(QString());
        throw;
    }
}

bool TFoCadastroCliFor::ValidaCodigoIntervalo(int Codigo, const QString& Modo)
{
    db::Table& limites = *data::DMClifor->TLimitCod;
    if (Modo == kModoVerificacao) {
        TipoCodigoClifor = data::kindOfCode(rangesOfRow(limites), Codigo);
        if (TipoCodigoClifor != data::SemTipo) return true;
        ui::information(QStringLiteral("Codigo Fora Dos Intervalos Autorizado"));
        return false;
    }
    db::WriteTransaction unidade(limites.database());
    raiseLastUsedCodes(limites.database(), contexto().FilialAtual, Codigo);
    unidade.commit();
    return true;
}

void TFoCadastroCliFor::preencheNovoCliente(int codigo)
{
    const core::Contexto& c = contexto();
    const foundation::Parametros& p = foundation::parametros();
    db::Table& cli = *data::DMClifor->TClifor;
    cli.insert();
    cli.setValue(QStringLiteral("Filial"), c.FilialAtual);
    cli.setValue(QStringLiteral("Cod_Clifor"), codigo);
    cli.setValue(QStringLiteral("Ativo"), true);
    cli.setValue(QStringLiteral("Cod_Vend1"), p.CodigoVendedorPadraoClifor.trimmed().toInt());
    cli.setValue(QStringLiteral("Numero"), 0);
    cli.setValue(QStringLiteral("ConsumidorFinal"), QStringLiteral("S"));
    if (p.CadCliforMarcaRevendaAutomaticamente) cli.setValue(QStringLiteral("Revenda"), true);
    if (naInstalacao({102, 147, 180, 188, 280})) cli.setValue(QStringLiteral("Cod_Banco"), CodBancoPadraoClifor);
    if (naInstalacao({51, 73, 83, 221, 304})) cli.setValue(QStringLiteral("Estado"), QStringLiteral("RS"));
    if (c.NumeroClienteInstalacao == 95) cli.setValue(QStringLiteral("VlrMinPed"), 1.00);
    cli.setValue(QStringLiteral("Tipo"), TipoCodigoClifor);
    if (naInstalacao({46, 51})) cli.setValue(QStringLiteral("Cod_Pais"), QStringLiteral("1058"));
}

bool TFoCadastroCliFor::reservaCodigo(int codigo)
{
    // The new customer's personal-data row holds the code until the save: written in the unit
    // that checks again that no workstation took the code meanwhile. Where the code ranges lie
    // in another folder (the head office's), they are raised first in a unit of their own:
    // raising only ever grows them.
    data::TDMClifor& dm = *data::DMClifor;
    db::Database& clientes = dm.TClifor->database();
    const bool mesmaPasta = &dm.TLimitCod->database() == &clientes;
    if (!mesmaPasta) ValidaCodigoIntervalo(codigo, kModoElevacao);
    db::Table& c2 = *dm.TCliFor2;
    // A reservation left by a workstation that died is taken over in this same unit: if the new
    // one fails, the old one stays and the code is offered again.
    db::WriteTransaction unidade(clientes);
    if (!takesCode(clientes, contexto().FilialAtual, codigo)) return false;
    if (mesmaPasta) ValidaCodigoIntervalo(codigo, kModoElevacao);
    acrescentaClifor2(codigo);
    try {
        c2.post();
        // Marked provisional and held under its record lock from before the commit: no
        // workstation sees it unheld and takes it for abandoned (takesCode).
        c2.holdProvisional(reservasDeCodigo());
        unidade.commit();
    } catch (const db::DbError& e) {
        c2.cancel();
        // Taken meanwhile, or still held by a workstation that has just given it back and not
        // yet let go of its lock: taken either way, for now.
        if (!e.isKeyViolation() && !e.isRecordLocked()) throw;
        return false;
    }
    return true;
}

void TFoCadastroCliFor::acrescentaClifor2(int codigo)
{
    db::Table& c2 = *data::DMClifor->TCliFor2;
    c2.insert();
    c2.setValue(QStringLiteral("Filial"), contexto().FilialAtual);
    c2.setValue(QStringLiteral("Cod_Clifor"), codigo);
    c2.setValue(QStringLiteral("Sexo"), kSexoMasculino);
    c2.setValue(QStringLiteral("Casa"), kCasaPropria);
    DbeVlrAluga->setEnabled(false);
}

void TFoCadastroCliFor::novoClifor2()
{
    db::Table& c2 = *data::DMClifor->TCliFor2;
    if (!core::EditaRegistro(c2)) return;
    if (c2.value(QStringLiteral("Sexo")).toString().isEmpty()) c2.setValue(QStringLiteral("Sexo"), kSexoMasculino);
    if (c2.value(QStringLiteral("Casa")).toString().isEmpty()) c2.setValue(QStringLiteral("Casa"), kCasaPropria);
    DbeVlrAluga->setEnabled(c2.value(QStringLiteral("Casa")).toString() != kCasaPropria);
}

}  // namespace plexon::customers
