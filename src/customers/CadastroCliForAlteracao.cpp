// "Alterar", "Excluir" and "Cancelar" of the customer register: the rights and passwords of an
// alteration, the record held in edit, the delete with its written reason as one unit of work,
// and the cancel that gives back the code of an abandoned insert.
#include "core/Contexto.h"
#include "core/DatasetHelpers.h"
#include "customers/CadastroCliFor.h"
#include "customers/CodeRanges.h"
#include "customers/CustomerRights.h"
#include "customers/CustomerRows.h"
#include "customers/RegisterContext.h"
#include "data/DMClifor.h"
#include "foundation/AutorizaSenha.h"
#include "foundation/LogSistema.h"
#include "foundation/MotivoExclusao.h"
#include "foundation/Permissoes.h"
#include "platform/db/Database.h"
#include "platform/db/ProvisionalRows.h"
#include "platform/db/Table.h"
#include "platform/db/WriteTransaction.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FieldBoxes.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

namespace plexon::customers {

using core::contexto;

namespace {

bool clienteNaLista(db::Dataset& cli)
{
    return cli.active() && !cli.isEmpty();
}

bool editandoDataset(db::Dataset& ds)
{
    return ds.active() && (ds.state() == db::DatasetState::Edit || ds.state() == db::DatasetState::Insert);
}

}  // namespace

void TFoCadastroCliFor::BotaoAlterarClick()
{
    const core::Contexto& c = contexto();
    data::TDMClifor& dm = *data::DMClifor;
    db::Table& cli = *dm.TClifor;
    if (!clienteNaLista(cli)) return;
    if (!foundation::VerificaPermissaoUsuario(direitos::kEditar, true)) return;
    if (c.NumeroClienteInstalacao == 19 && !foundation::AutorizaSenha(direitos::kSenhaAcesso)) return;
    ModoDocumento = foundation::kAlterMode;
    const int codigo = cli.value(QStringLiteral("Cod_Clifor")).toInt();
    if (codigo > direitos::kCodigoReservado && !foundation::AutorizaSenha(direitos::kSenhaCodigoReservado)) return;
    if (!core::EditaRegistro(cli)) return;

    dm.RegistraAlteracaoClifor = true;
    ConceitoAnteriorClifor = cli.value(QStringLiteral("Cod_Conc")).toInt();

    // A customer saved without personal data gets its row now, so that the pages edit one.
    db::Table& c2 = *dm.TCliFor2;
    bool comDadosPessoais = true;
    if (c2.isEmpty()) {
        acrescentaClifor2(codigo);
        comDadosPessoais = core::GravaRegistroChave(c2);
        if (!comDadosPessoais) c2.cancel();
    }
    if (!comDadosPessoais || !core::EditaRegistro(c2) || !abreObservacoes(codigo)) {
        if (c2.state() == db::DatasetState::Edit) c2.cancel();
        cli.cancel();
        dm.RegistraAlteracaoClifor = false;
        return;
    }
    carregaRegistro();
    CbxIcmsBaseReduzida->setChecked(cli.value(QStringLiteral("Icm")).toDouble() > 0);

    if (c.NumeroClienteInstalacao == 51)
        liberaIdentificacao(c.NivelUsuario == QLatin1String("ADM") || c.NivelUsuario == QLatin1String("SUP"));
    if (c.NumeroClienteInstalacao == 121) CodVendedorAnteriorClifor = cli.value(QStringLiteral("Cod_Vend1")).toInt();
    AplicaEstado(foundation::kAlterMode);
    DBLCBoxVendedor->setEnabled(!foundation::VerificaPermissaoUsuario(direitos::kBloqueiaVendedor, false));
    ui::focusFirstBox(PageControl1->currentWidget());
}

void TFoCadastroCliFor::liberaIdentificacao(bool liberado)
{
    for (QWidget* w : QList<QWidget*>{EdNome, EdFantasia, EdObserv, edObserv2, MeCgc, MeCGC_Frente})
        w->setEnabled(liberado);
    for (const char* nome : {"PnlDocumentos", "DbeDataNasc"})
        if (QWidget* w = TabSheet6->findChild<QWidget*>(QLatin1String(nome))) w->setEnabled(liberado);
}

void TFoCadastroCliFor::BotaoExcluirClick()
{
    db::Table& cli = *data::DMClifor->TClifor;
    if (!clienteNaLista(cli)) return;
    if (!foundation::VerificaPermissaoUsuario(direitos::kExcluir, true)) return;
    ModoDocumento = kModoExclusao;
    const std::optional<QString> motivo = foundation::MotivoExclusao(QStringLiteral(
        "ATENÇÃO : Cliente\\Fornecedor não excluido, você precisa informar o motivo da exclusão... tente novamente!"));
    if (!motivo) return;
    const int codigo = cli.value(QStringLiteral("Cod_Clifor")).toInt();
    core::RepeteEnquantoBloqueado([&] { excluiCliente(codigo, *motivo); });
}

void TFoCadastroCliFor::excluiCliente(int codigo, const QString& motivo)
{
    // The log line, the detail rows, the personal data and the customer go together: a row held
    // by another workstation leaves all of them as they were.
    const core::Contexto& c = contexto();
    data::TDMClifor& dm = *data::DMClifor;
    db::Table& cli = *dm.TClifor;
    db::Table& c2 = *dm.TCliFor2;
    db::Database& banco = cli.database();
    try {
        db::WriteTransaction unidade(banco);
        foundation::GravaLogSistema(c.FilialAtual, kJanelaCadastroCliFor, QStringLiteral("X"), c.CodUsuario, QString(),
                                    QStringLiteral("Exclusão de Cliente |") + QString::number(codigo) +
                                        QStringLiteral(" | ") + cli.value(QStringLiteral("Nome")).toString() +
                                        QStringLiteral(" |Cgc ") + cli.value(QStringLiteral("CGC")).toString() +
                                        QStringLiteral("|Motivo:") + motivo);
        ExcluiLinhasDoCliente(banco, c.FilialAtual, codigo);
        if (!c2.isEmpty()) c2.deleteRecord();
        cli.deleteRecord();
        unidade.commit();
    } catch (...) {
        cli.refresh();
        if (c2.active()) c2.refresh();
        throw;
    }
}

void TFoCadastroCliFor::BotaoCancelarClick()
{
    data::TDMClifor& dm = *data::DMClifor;
    db::Table& cli = *dm.TClifor;
    // The contact, child or group being typed goes with the customer's edit.
    cancelDetailEdits();
    const int codigo = clienteNaLista(cli) ? cli.value(QStringLiteral("Cod_Clifor")).toInt() : 0;
    VerificaNumeroEndereco(EdEndereco->text(), MeNumero->text());
    VerificaNumeroEndereco(EdEndCob->text(), MeNumeroCob->text());
    VerificaNumeroEndereco(EdEndEnt->text(), MeNumeroEnt->text());
    // A new customer being typed gives its code back (while its reservation is still held, so that
    // no other workstation takes it for abandoned); an "Incluir" that never began one has none.
    if (ModoDocumento == foundation::kIncludeMode && codigo && cli.state() == db::DatasetState::Insert)
        devolveCodigo(codigo);
    if (editandoDataset(*dm.TCliFor2)) dm.TCliFor2->cancel();
    cancelaObservacoes();
    for (db::Dataset* d : std::initializer_list<db::Dataset*>{dm.TClifor, dm.TCadCon})
        if (editandoDataset(*d)) d->cancel();
    dm.RegistraAlteracaoClifor = false;
    linhasDaEdicao_.clear();
    AplicaEstado(QString());
    EdClifor->setFocus();
    if (codigo) posicionaCodigo(codigo);
}

void TFoCadastroCliFor::devolveCodigo(int codigo)
{
    // The personal-data row held the code; removing it with every row written under the code
    // meanwhile (a contact, an e-mail, an address...) and lowering the ranges that still end at
    // this code are one unit where all live in one folder. Where the register or its ranges
    // lie in the head office, each folder has a unit of its own: the company's rows first, the
    // reservation after them, so nothing is left under a code given back; a range left high
    // only skips a code.
    // Given back only while it is this workstation's: a reservation whose hold went with its
    // session (a restart of the server) may have been taken over meanwhile by another
    // workstation, and be its new customer now.
    data::TDMClifor& dm = *data::DMClifor;
    if (!dm.TCliFor2->holdsEditedRecord()) return;
    db::Database& empresa = tbPess->database();
    db::Database& clientes = dm.TClifor->database();
    db::Database& faixas = dm.TLimitCod->database();
    const int filial = contexto().FilialAtual;
    if (&empresa != &clientes) {
        db::WriteTransaction unidade(empresa);
        ExcluiLinhasDoCliente(empresa, filial, codigo);
        unidade.commit();
    }
    {
        db::WriteTransaction unidade(clientes);
        ExcluiLinhasDoCliente(clientes, filial, codigo);
        clientes.exec(QStringLiteral("DELETE FROM Clifor2 WHERE Filial = ? AND Cod_Clifor = ?"), {filial, codigo});
        db::unmarkProvisional(clientes, reservasDeCodigo(), {filial, codigo});
        if (&faixas == &clientes) lowerLastUsedCodes(faixas, filial, codigo);
        unidade.commit();
    }
    if (&faixas != &clientes) {
        db::WriteTransaction unidade(faixas);
        lowerLastUsedCodes(faixas, filial, codigo);
        unidade.commit();
    }
    if (dm.TLimitCod->active()) dm.TLimitCod->refresh();
    // The lists that showed those rows read them again: the code may come back at once.
    for (db::Dataset* d : std::initializer_list<db::Dataset*>{tbPess, tbObsCli, dm.QFilhos, dm.TFilhos, dm.QClprvend,
                                                              dm.Tclprvend})
        if (d->active()) d->invalidate();
}

}  // namespace plexon::customers
