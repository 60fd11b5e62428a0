// "Gravar" of the customer register: the checks in their order, the rights of a rating change
// and of an alteration, the boxes written into the record, the personal data, the customer
// and the renewal row posted as one unit of work, the list back, the kind given to the
// customers still without one, and the copies into the places that share the register. Also
// the checks made on leaving the CPF/CNPJ and date boxes.
#include "core/Contexto.h"
#include "core/DatasetHelpers.h"
#include "core/Text.h"
#include "core/Validation.h"
#include "customers/CadastroCliFor.h"
#include "customers/CadastroCliForSecundarias.h"
#include "customers/CodeRanges.h"
#include "customers/CustomerRights.h"
#include "customers/Logging.h"
#include "customers/RegisterContext.h"
#include "data/DMClifor.h"
#include "foundation/AutorizaSenha.h"
#include "foundation/ConfigFiles.h"
#include "foundation/LogSistema.h"
#include "platform/db/Errors.h"
#include "platform/db/ProvisionalRows.h"
#include "platform/db/Table.h"
#include "platform/db/Values.h"
#include "platform/db/WriteTransaction.h"
#include "platform/os/Clock.h"
#include "platform/os/DateText.h"
#include "platform/os/Paths.h"
#include "platform/ui/FieldBoxes.h"
#include "platform/ui/Dialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QTableView>
#include <algorithm>

namespace plexon::customers {

using core::contexto;

namespace {

constexpr int kInicioIsentosDocumento = 940000;
constexpr int kFimIsentosDocumento = 949999;

bool semDocumentoExigido(int codigo)
{
    return kInicioIsentosDocumento <= codigo && codigo <= kFimIsentosDocumento;
}

QString semEspacos(const QString& texto)
{
    return core::RetiraCaractere(texto, u' ');
}

// A message that stops the save.
// A refused save: the message, then the focus in the box it names, for the user to correct.
bool recusaGravacao(const QString& mensagem, QWidget* caixa)
{
    ui::message(mensagem);
    ui::focusBox(caixa);
    return false;
}

// The number of a box that holds one ("  12" is 12; spaces are dropped), as the record's field
// takes it; a text that is no number, or one the field cannot hold, is refused with a message
// naming the box.
int numeroDaCaixa(QLineEdit* caixa, const QString& rotulo, const db::Field& campo)
{
    try {
        const QVariant valor = db::toFieldValue(semEspacos(caixa->text()), campo.def());
        if (valor.isNull()) throw db::DbError::fieldValue({}, campo.name(), db::invalidValueDetail(caixa->text(), campo.type()));
        return valor.toInt();
    } catch (const db::DbError& e) {
        throw e.withCaption(rotulo);
    }
}

// The log's letter of a save: "I" for a new customer, "E" for a changed one.
QString acaoLogGravacao(const QString& modo)
{
    return modo == foundation::kIncludeMode ? QStringLiteral("I") : QStringLiteral("E");
}

// An address number: a new customer's empty box is stored 0; a box left empty (0 after the
// save's fill) on a stored record without a number keeps it without one, so that an untouched
// customer is stored as it was.
void escreveNumero(db::Dataset& cli, const QString& campo, int numero)
{
    if (numero == 0 && cli.state() != db::DatasetState::Insert && cli.fieldByName(campo).isNull()) return;
    cli.setValue(campo, numero);
}

}  // namespace

QString CnpjIsentoDeDuplicidade()
{
    return foundation::LeIni(os::Paths::programFile(foundation::kConfigBrixelIni), kSecaoCadastroClientes,
                             kChaveCnpjIsento)
        .trimmed();
}

void TFoCadastroCliFor::BotaoGravarClick()
{
    const QString modo = ModoDocumento;
    if (modo != foundation::kIncludeMode && modo != foundation::kAlterMode) return;
    if (!detailEditsClosed()) return;
    data::TDMClifor& dm = *data::DMClifor;
    db::Table& cli = *dm.TClifor;
    const int codigo = cli.value(QStringLiteral("Cod_Clifor")).toInt();
    // The boxes bound to fields are in the record before anything is checked, as the user
    // left them; one that does not convert ends the save with its message.
    fields().store();
    Secundarias->LimiteCreditoNaGravacao(modo);
    if (!validaGravacao(modo, codigo)) return;
    if (!confereGravacao(modo, codigo)) {
        const core::Contexto& c = contexto();
        foundation::GravaLogSistema(c.FilialAtual, kJanelaCadastroCliFor, acaoLogGravacao(modo), c.CodUsuario,
                                    QString(), textoLogGravacao(modo, codigo, QStringLiteral(" recusada")));
        return;
    }
    escreveCaixas(modo, codigo);
    gravaRegistro(modo, codigo);
    cancelaObservacoes();
    CodCliforGravado = codigo;

    AplicaEstado(QString());
    EdClifor->setFocus();
    QCoreApplication::processEvents();
    const QString indice = cli.indexName();
    reparaTipos();
    CopiaCliforGravado(modo, codigo);
    setWindowTitle(QStringLiteral("Cadastro de Clientes"));
    cli.setIndexName(indice);
    posicionaCodigo(CodCliforGravado);
}

bool TFoCadastroCliFor::validaGravacao(const QString& modo, int codigo)
{
    core::Contexto& c = contexto();
    data::TDMClifor& dm = *data::DMClifor;
    db::Table& cli = *dm.TClifor;
    const bool inclusao = modo == foundation::kIncludeMode;
    const QString email = EdEmail->text();
    if (!email.isEmpty()) {
        if (email != core::RetiraCaracteresEspeciais(email)) {
            ui::error(QStringLiteral("Verifique o campo email, contém caractéres inválidos para o tipo de campo!"));
            return false;
        }
        if (!email.contains(u'@')) {
            ui::error(QStringLiteral("Verifique o campo email, falta o caracter @!"));
            return false;
        }
    }
    if (EdNome->text().trimmed().isEmpty()) return recusaGravacao(QStringLiteral("O campo NOME deve ser preenchido!"), EdNome);
    if (EdEstado->text().trimmed().isEmpty())
        return recusaGravacao(QStringLiteral("O campo ESTADO (UF) deve ser preenchido!"), EdEstado);
    if (edCodPais->text().trimmed().isEmpty())
        return recusaGravacao(QStringLiteral("O campo CODIGO DO PAIS deve ser preenchido!"), edCodPais);
    for (QLineEdit* numero : {MeNumeroEnt, MeNumeroCob, MeNumero})
        if (numero->text().trimmed().isEmpty()) numero->setText(QStringLiteral("0"));
    escreveNumero(cli, QStringLiteral("NUMERO"), numeroDaCaixa(MeNumero, QStringLiteral("Número"), cli.fieldByName(QStringLiteral("NUMERO"))));

    const QString codigoTexto = QString::number(codigo);
    if (!inclusao) {
        const int conceito = cli.value(QStringLiteral("Cod_Conc")).toInt();
        if (conceito != ConceitoAnteriorClifor) {
            const QString anterior = QString::number(ConceitoAnteriorClifor);
            c.OperacaoAcesso = QStringLiteral("A");
            c.TabelaAcesso = QStringLiteral("CLIFOR");
            c.RegistroAcesso = QStringLiteral("Conceito anterior: ") + anterior + QStringLiteral("|Alterado para: ") +
                               QString::number(conceito) + QStringLiteral("|Cliente: ") + codigoTexto + u'-' +
                               EdNome->text();
            if (!foundation::AutorizaSenha(direitos::kSenhaConceito)) {
                cli.setValue(QStringLiteral("Cod_Conc"), ConceitoAnteriorClifor);
                DBLCBoxConceito->setCurrentIndex(DBLCBoxConceito->findData(ConceitoAnteriorClifor));
                ui::error(QStringLiteral("Atenção : como você não digitou a senha para alterar conceito, este "
                                         "permanece igual a :\n\n") +
                          anterior + u'-' + DBLCBoxConceito->currentText());
            }
        }
    }
    return true;
}

QString TFoCadastroCliFor::textoLogGravacao(const QString& modo, int codigo, const QString& desfecho) const
{
    return (modo == foundation::kIncludeMode ? QStringLiteral("Inclusão Cliente") : QStringLiteral("Edição de Cliente")) +
           desfecho + QStringLiteral(" | ") + QString::number(codigo) + QStringLiteral(" |") + EdNome->text() +
           QStringLiteral(" Cgc ") + MeCgc->text();
}

// The checks that come after the log line's place: a stop here is logged as a refused save.
bool TFoCadastroCliFor::confereGravacao(const QString& modo, int codigo)
{
    core::Contexto& c = contexto();
    data::TDMClifor& dm = *data::DMClifor;
    db::Table& cli = *dm.TClifor;
    const bool inclusao = modo == foundation::kIncludeMode;
    const QString codigoTexto = QString::number(codigo);
    if (!inclusao) {
        c.OperacaoAcesso = QStringLiteral("A");
        c.TabelaAcesso = QStringLiteral("CLIFOR");
        c.RegistroAcesso = QStringLiteral("Cliente: ") + codigoTexto;
        if (!foundation::AutorizaSenha(direitos::kSenhaAlteracao)) return false;
    }
    const int instalacao = c.NumeroClienteInstalacao;
    if (instalacao == 51 && inclusao) {
        if (cli.value(QStringLiteral("LIMITCRED")).toDouble() > 1000.00)
            return recusaGravacao(QStringLiteral("Limite de crédito não pode ser maior que R$ 1.000,00"),
                                  fields().control(&cli, QStringLiteral("LIMITCRED")));
        if (!c.ExecutadoPorOsExec && !foundation::AutorizaSenha(direitos::kSenhaAlteracao)) return false;
    }
    if (naInstalacao({73, 83, 221, 304})) {
        if (EdInscEst->text().trimmed().isEmpty()) ui::message(QStringLiteral("Inscrição Estadual em branco!"));
        if (cli.value(QStringLiteral("Cod_Regiao")).toInt() == 0) ui::message(QStringLiteral("Região em branco!"));
    }
    if (instalacao == 51) {
        db::Table& limites = *dm.TLimitCod;
        if (!limites.active()) limites.open();
        limites.refresh();
        const bool diversos = rangesOfRow(limites).at(data::CredoresDiversos - 1).contains(codigo);
        const QString pais = semEspacos(edCodPais->text());
        if (semEspacos(EdEstado->text()).isEmpty()) return recusaGravacao(QStringLiteral("UF em branco!"), EdEstado);
        if (semEspacos(EdNome->text()).isEmpty()) return recusaGravacao(QStringLiteral("Nome em branco!"), EdNome);
        if (semEspacos(MeCgc->text()).isEmpty() && cli.value(QStringLiteral("Ativo")).toBool() && !diversos &&
            (pais == QLatin1String("1058") || pais.isEmpty()))
            return recusaGravacao(QStringLiteral("CPF/CNPJ em branco!"), MeCgc);
        if (semEspacos(EdCepEnd->text()).isEmpty() && !diversos) return recusaGravacao(QStringLiteral("CEP em branco!"), EdCepEnd);
    }
    if (instalacao == 163 && !semDocumentoExigido(codigo)) {
        if (semEspacos(MeCgc->text()).isEmpty()) return recusaGravacao(QStringLiteral("CPF/CNPJ em branco!"), MeCgc);
        if (semEspacos(EdCepEnd->text()).isEmpty()) return recusaGravacao(QStringLiteral("CEP em branco!"), EdCepEnd);
        if (semEspacos(EdFone1->text()).isEmpty()) return recusaGravacao(QStringLiteral("Fone1 em branco!"), EdFone1);
        if (semEspacos(EdFone2->text()).isEmpty()) return recusaGravacao(QStringLiteral("Fone2 em branco!"), EdFone2);
    }
    VerificaNumeroEndereco(EdEndereco->text(), MeNumero->text());
    VerificaNumeroEndereco(EdEndCob->text(), MeNumeroCob->text());
    VerificaNumeroEndereco(EdEndEnt->text(), MeNumeroEnt->text());
    return true;
}

void TFoCadastroCliFor::escreveCaixas(const QString& modo, int codigo)
{
    const core::Contexto& c = contexto();
    data::TDMClifor& dm = *data::DMClifor;
    db::Table& cli = *dm.TClifor;
    // Every box is read before the first is written: one that does not convert leaves the
    // record as it was.
    const QDate cadastro = os::parseDate(MeDataCad->text());
    if (!cadastro.isValid())
        throw db::DbError(db::invalidValueMessage(QStringLiteral("Data Cadastro"), MeDataCad->text(),
                                                  db::FieldType::Date),
                          db::DbError::Kind::InvalidValue);
    const int numeroCobranca = numeroDaCaixa(MeNumeroCob, QStringLiteral("Número de cobrança"), cli.fieldByName(QStringLiteral("Num_Cob")));
    const int numeroEntrega = numeroDaCaixa(MeNumeroEnt, QStringLiteral("Número de entrega"), cli.fieldByName(QStringLiteral("Num_Ent")));

    for (const CaixaCampo& caixa : caixasDoRegistro())
        cli.setValue(QLatin1String(caixa.campo), caixa.caixa->text());
    cli.setValue(QStringLiteral("E_Mail"), EdEmail->text().trimmed());
    cli.setValue(QStringLiteral("Data_Cad"), cadastro);
    escreveNumero(cli, QStringLiteral("Num_Cob"), numeroCobranca);
    escreveNumero(cli, QStringLiteral("Num_Ent"), numeroEntrega);
    cli.setValue(QStringLiteral("Icm"), CbxIcmsBaseReduzida->isChecked() ? 1.00 : 0.00);
    for (const CaixaSN& caixa : caixasSN_)
        if (caixa.dataset->state() == db::DatasetState::Insert || caixa.dataset->state() == db::DatasetState::Edit)
            caixa.dataset->setValue(caixa.campo, caixa.caixa->isChecked() ? QStringLiteral("S") : QStringLiteral("N"));

    db::Table& limites = *dm.TLimitCod;
    if (!limites.active()) limites.open();
    limites.refresh();
    cli.setValue(QStringLiteral("Sistema"),
                 sistemaOfCode(rangesOfRow(limites), codigo, naInstalacao({51, 132, 277})));
    const bool inclusao = modo == foundation::kIncludeMode;
    if (c.NumeroClienteInstalacao == 121 && !inclusao &&
        cli.value(QStringLiteral("Cod_Vend1")).toInt() != CodVendedorAnteriorClifor)
        cli.setValue(QStringLiteral("NumRadio"), os::Clock::today().toString(QStringLiteral("dd/MM/yyyy")));
    if (c.NumeroClienteInstalacao == 51 && inclusao) cli.setValue(QStringLiteral("UsuInclusao"), c.CodUsuario);
}

void TFoCadastroCliFor::gravaRegistro(const QString& modo, int codigo)
{
    // The log lines, the renewal row, the personal data, the memo and the customer go together
    // or not at all: a failure of any throws, for the save's handler to tell once, and leaves the
    // record being edited.
    const core::Contexto& c = contexto();
    data::TDMClifor& dm = *data::DMClifor;
    db::Table& cli = *dm.TClifor;
    db::Table& c2 = *dm.TCliFor2;
    bool clifor2Gravado = false;
    // What a unit that did not commit leaves to put right: the personal data posted in it went
    // back with it, so they are edited again (the boxes write them at the next save).
    auto desfaz = [&] {
        dm.RegistraAlteracaoClifor = false;
        if (clifor2Gravado) core::EditaRegistro(c2);
    };
    try {
        db::WriteTransaction unidade(cli.database());
        // The log line goes with what it records: a failure of either stores neither.
        foundation::GravaLogSistema(c.FilialAtual, kJanelaCadastroCliFor, acaoLogGravacao(modo), c.CodUsuario, QString(),
                                    textoLogGravacao(modo, codigo));
        for (const QString& linha : std::as_const(linhasDaEdicao_))
            foundation::GravaLogSistema(c.FilialAtual, kJanelaCadastroCliFor, QStringLiteral("E"), c.CodUsuario,
                                        QString(), linha);
        if (c.NumeroClienteInstalacao == 51 && modo == foundation::kAlterMode) gravaRenovacao(codigo);
        if (c2.state() == db::DatasetState::Edit || c2.state() == db::DatasetState::Insert) {
            const db::Table::RecordSave gravar(c2);
            core::GravaRegistroChave(c2);
            clifor2Gravado = true;
        }
        // The code's reservation is a customer from this unit on.
        if (modo == foundation::kIncludeMode)
            db::unmarkProvisional(cli.database(), reservasDeCodigo(), {c.FilialAtual, codigo});
        gravaObservacoes();
        dm.RegistraAlteracaoClifor = true;
        core::GravaRegistroChave(cli);
        unidade.commit();
        linhasDaEdicao_.clear();
    } catch (...) {
        desfaz();
        throw;
    }
}

void TFoCadastroCliFor::gravaRenovacao(int codigo)
{
    const core::Contexto& c = contexto();
    tbRenovCli->open();
    tbRenovCli->append();
    tbRenovCli->setValue(QStringLiteral("Filial"), c.FilialAtual);
    tbRenovCli->setValue(QStringLiteral("Cod_Clifor"), codigo);
    tbRenovCli->setValue(QStringLiteral("Data_Renov"), os::Clock::today());
    tbRenovCli->setValue(QStringLiteral("Hora_Renov"), os::Clock::now().time());
    tbRenovCli->setValue(QStringLiteral("Usuario"), c.CodUsuario.left(6));
    try {
        core::GravaRegistroChave(*tbRenovCli);
    } catch (...) {
        tbRenovCli->cancel();
        tbRenovCli->close();
        throw;
    }
    tbRenovCli->close();
}

void TFoCadastroCliFor::reparaTipos()
{
    // Customers without a kind get the kind of the last range that holds their code. The rows
    // without one are read on the index led by the kind; only when some can be repaired does a
    // unit of work take the write lock, and there each is repaired by its key when it still has
    // no kind. A code outside every range is left as it is and the rest repaired. A row held by
    // another workstation, or another's write that does not end in time, ends the repair with
    // nothing repaired: the customer saved before stays saved, and the next save repairs them.
    data::TDMClifor& dm = *data::DMClifor;
    db::Table& cli = *dm.TClifor;
    const QList<data::CodeRange> faixas = rangesOfRow(*dm.TLimitCod);
    DbGrid_FoCadastroCliFor->setUpdatesEnabled(false);
    cli.setIndexName(QStringLiteral("Tipo/Cgc"));
    QList<int> foraDasFaixas;
    QList<std::pair<int, int>> reparos;  // code, kind
    for (cli.first(); !cli.eof() && cli.value(QStringLiteral("Tipo")).toInt() <= 0; cli.next()) {
        const int codigo = cli.value(QStringLiteral("Cod_Clifor")).toInt();
        const int tipo = data::kindOfCode(faixas, codigo);
        if (tipo == data::SemTipo)
            foraDasFaixas << codigo;
        else
            reparos.append({codigo, tipo});
    }
    int reparados = 0;
    if (!reparos.isEmpty()) {
        try {
            db::WriteTransaction unidade(cli.database());
            cli.refresh();
            for (const auto& [codigo, tipo] : std::as_const(reparos)) {
                if (!cli.locate(QStringLiteral("Cod_Clifor"), codigo) || cli.value(QStringLiteral("Tipo")).toInt() > 0)
                    continue;
                cli.edit();
                cli.setValue(QStringLiteral("Tipo"), tipo);
                dm.RegistraAlteracaoClifor = true;
                cli.post();
                ++reparados;
            }
            unidade.commit();
        } catch (const db::DbError& e) {
            qCWarning(lcCustomers) << "kind repair failed:" << e.what();
            if (cli.state() != db::DatasetState::Browse) cli.cancel();
            dm.RegistraAlteracaoClifor = false;
            ui::error(QStringLiteral("O cadastro foi gravado, mas os cadastros sem tipo não foram corrigidos agora (%1); "
                                     "serão corrigidos na próxima gravação.")
                          .arg(db::causeOf(e)));
            reparados = 0;
            foraDasFaixas.clear();
        }
    }
    DbGrid_FoCadastroCliFor->setUpdatesEnabled(true);
    avisaForaDasFaixas(foraDasFaixas, reparados);
    QCoreApplication::processEvents();
}

void TFoCadastroCliFor::avisaForaDasFaixas(const QList<int>& codigos, int reparados)
{
    // Said once per code while the register is open, not after every save.
    QList<int> emOrdem = codigos;
    std::sort(emOrdem.begin(), emOrdem.end());
    QStringList novos;
    for (const int codigo : std::as_const(emOrdem))
        if (!foraDasFaixasAvisados_.contains(codigo)) {
            foraDasFaixasAvisados_ << codigo;
            novos << QString::number(codigo);
        }
    if (novos.isEmpty()) return;
    const QString lista = novos.join(QStringLiteral(", "));
    QString texto =
        novos.size() == 1
            ? QStringLiteral("O código %1 está fora de todas as faixas de código e ficou sem tipo.").arg(lista)
            : QStringLiteral("Os códigos %1 estão fora de todas as faixas de código e ficaram sem tipo.").arg(lista);
    if (reparados > 0) texto += QStringLiteral(" Os demais cadastros sem tipo foram corrigidos.");
    texto += QStringLiteral(" As faixas são as da janela \"Intervalo de Codigos\" (\"Incluir\" com o código vazio).");
    ui::message(texto);
}

void TFoCadastroCliFor::VerificaNumeroEndereco(const QString& Endereco, const QString& Numero)
{
    if (Numero.isEmpty()) return;
    bool numero = false;
    const int valor = semEspacos(Numero).toInt(&numero);
    if (numero && valor == 0 && !Endereco.isEmpty())
        ui::message(QStringLiteral("Falta o numero no endereco ") + Endereco);
}

bool TFoCadastroCliFor::MeCgcExit(QLineEdit* caixa)
{
    const core::Contexto& c = contexto();
    data::TDMClifor& dm = *data::DMClifor;
    db::Table& cli = *dm.TClifor;
    if (cli.isEmpty()) return true;
    const int codigo = cli.value(QStringLiteral("Cod_Clifor")).toInt();
    if (c.NomeFilial.left(8).toUpper() == QLatin1String("DORVALIS") && semDocumentoExigido(codigo)) return true;
    const QString texto = caixa->text().trimmed();
    if (c.NumeroClienteInstalacao != 123) {
        if (!texto.isEmpty() && texto.size() <= 11)
            core::ValidaCpf(texto, true);
        else if (texto.size() >= 12)
            core::ValidaCnpj(texto, true);
    }
    if (texto.isEmpty() || texto == CnpjIsentoDeDuplicidade()) return true;
    db::Query& q = *dm.Query1;
    q.close();
    q.setSql(QStringLiteral("SELECT Filial, Tipo, Cod_Clifor, Cgc FROM Clifor WHERE Filial = :Param1 AND Tipo = :Param2 "
                            "AND Cgc = :Param3 AND Cod_Clifor <> :param4 ORDER BY Cod_Clifor"));
    q.bindValue(QStringLiteral("Param1"), c.FilialAtual);
    q.bindValue(QStringLiteral("Param2"), cli.value(QStringLiteral("Tipo")).toInt());
    q.bindValue(QStringLiteral("Param3"), texto);
    q.bindValue(QStringLiteral("param4"), codigo);
    q.open();
    if (q.isEmpty()) {
        q.close();
        return true;
    }
    q.last();
    const QString outro = q.value(QStringLiteral("Cod_Clifor")).toString();
    q.close();
    ui::message(QStringLiteral("CNPJ ja cadastrado no cliente: ") + outro);
    return false;
}

bool TFoCadastroCliFor::MeDataCadExit()
{
    return core::ValidaData(MeDataCad->text());
}

bool TFoCadastroCliFor::verificaAoSair(const std::function<bool()>& verificacao)
{
    if (ModoDocumento != foundation::kIncludeMode && ModoDocumento != foundation::kAlterMode) return true;
    bool aceito = true;
    runGuarded([&] { aceito = verificacao(); });
    return aceito;
}

}  // namespace plexon::customers
