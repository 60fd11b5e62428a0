/*
 * Builds one shape per service register (caption, table, list columns, record boxes, code policy
 * and delete question) and hands it to the shared register form, whose constructor builds the
 * whole window from it. The technicians' register posts its code at Incluir and names the
 * provisional rows to sweep. Qualifications take a typed code and are edited in the grid. Brands
 * and service types get a separate record page. Each constructor names its form; all but the
 * brands' form pass their global pointer to freeOnClose. AbreCadMarcas creates the brands' form
 * once, reuses it afterwards and runs it modally until it closes.
 */
#include "services/ServiceRegisters.h"

#include "platform/db/ProvisionalRows.h"
#include "platform/ui/Dialogs.h"

#include <QEventLoop>

namespace plexon::services {

namespace {

// Shared by the technicians' and qualifications' registers; brands and service types ask with
// their own wording.
const QString kConfirmaEliminacao = QStringLiteral("Confirma eliminação deste registro ?");

// A technician "Incluir" posted has its code only until its "Gravar".
const db::ProvisionalRows& tecnicosEmInclusao()
{
    // A function-local static: it is built on first use and lives for the whole process, so the
    // sweep registration below and each technician form reach the same description through this
    // function.
    static const db::ProvisionalRows linhas{QStringLiteral("Resptec"), {QStringLiteral("Codigo")}, {}, {}};
    return linhas;
}
// Swept before a list of their table is read (db/ProvisionalRows).
[[maybe_unused]] const bool kTecnicosEmInclusaoKind = db::registerProvisionalKind(&tecnicosEmInclusao);

// Alterar here waits for the record's lock (editWaitsForLock), and the list and the record panel
// share one page because `paged` is left unset.
SimpleRegisterShape tecnicos()
{
    SimpleRegisterShape s;
    s.caption = QStringLiteral("Cadastro de Responsável ");
    s.table = QStringLiteral("Resptec");
    s.columns = {{QStringLiteral("Codigo"), 70, QStringLiteral("CODIGO")}, {QStringLiteral("Nome"), 320, QStringLiteral("NOME")}};
    // Only Nome carries the fifth element `true`, which the form reads as required: saving with it
    // blank shows "O campo NOME deve ser preenchido!". Qualificação becomes a combo that the form
    // fills with the descriptions from Qualific.
    s.fields = {{QStringLiteral("Nome"), QStringLiteral("Nome:"), QStringLiteral("EdNome"), RegisterField::Text, true},
                {QStringLiteral("Qualificacao"), QStringLiteral("Qualificação:"), QStringLiteral("DBLookupComboBox1"),
                 RegisterField::QualificationChoice},
                {QStringLiteral("Fone1"), QStringLiteral("Fone 1:"), QStringLiteral("EdFone1")},
                {QStringLiteral("Fone2"), QStringLiteral("Fone 2:"), QStringLiteral("EdFone2")},
                {QStringLiteral("Fone3"), QStringLiteral("Fone 3:"), QStringLiteral("EdFone3")}};
    s.newCode = NewCode::PostedAtInclude;
    s.provisional = &tecnicosEmInclusao;
    s.editWaitsForLock = true;
    s.deleteQuestion = kConfirmaEliminacao;
    return s;
}

// The code is typed by the user, so the code box is enabled only while including. Because the grid
// is editable, a row typed in the list passes the same required-Descrição check as the form's own
// save.
SimpleRegisterShape qualificacoes()
{
    SimpleRegisterShape s;
    s.caption = QStringLiteral("Cadastro de Qualificações");
    s.table = QStringLiteral("Qualific");
    s.columns = {{QStringLiteral("Codigo"), 70, QStringLiteral("Código")},
                 {QStringLiteral("Descricao"), 300, QStringLiteral("Descrição")}};
    s.fields = {{QStringLiteral("Descricao"), QStringLiteral("Descrição:"), QStringLiteral("EdDescricao"),
                 RegisterField::Text, true}};
    s.newCode = NewCode::Typed;
    s.deleteQuestion = kConfirmaEliminacao;
    s.editableGrid = true;
    return s;
}

// Paged, with code and description search boxes above the list; newCode is not set here, so the
// shape's default applies.
SimpleRegisterShape marcas()
{
    SimpleRegisterShape s;
    s.caption = QStringLiteral("Cadastro de Marcas");
    s.table = QStringLiteral("Marcas");
    s.paged = true;
    s.columns = {{QStringLiteral("Codigo"), 70, QStringLiteral("Código")},
                 {QStringLiteral("Descricao"), 320, QStringLiteral("Descrição")}};
    s.fields = {{QStringLiteral("Descricao"), QStringLiteral("Descrição:"), QStringLiteral("EdDescricao")}};
    s.deleteQuestion = QStringLiteral("Confirma exclusão do registro?");
    s.searchByCodeAndDescription = true;
    return s;
}

SimpleRegisterShape tiposServico()
{
    SimpleRegisterShape s;
    s.caption = QStringLiteral("Cadastro de Tipos de Serviço");
    s.table = QStringLiteral("TipoServ");
    s.paged = true;
    s.columns = {{QStringLiteral("Codigo"), 70, QStringLiteral("Código")},
                 {QStringLiteral("Descricao"), 300, QStringLiteral("Descrição")},
                 {QStringLiteral("VlrMinServico"), 110, QStringLiteral("Vlr.Min.Serviço"), 2}};
    s.fields = {{QStringLiteral("Descricao"), QStringLiteral("Descrição:"), QStringLiteral("EdDescricao")},
                {QStringLiteral("VlrMinServico"), QStringLiteral("Vlr.Mín.M.O.:"), QStringLiteral("EdVlrMinServico"),
                 RegisterField::Money}};
    s.deleteQuestion = QStringLiteral("Confirma exclusão do registro ?");
    s.editableGrid = true;
    // Every new service type starts with Periodo set to false; BotaoIncluirClick writes it right
    // after append.
    s.insertValues = {{QStringLiteral("Periodo"), false}};
    return s;
}

}  // namespace

TfoCadResptec::TfoCadResptec(QWidget* parent) : SimpleRegisterForm(tecnicos(), parent)
{
    setObjectName(QStringLiteral("foCadResptec"));
    freeOnClose(foCadResptec);
}

TFoCadQualificacao::TFoCadQualificacao(QWidget* parent) : SimpleRegisterForm(qualificacoes(), parent)
{
    setObjectName(QStringLiteral("FoCadQualificacao"));
    freeOnClose(FoCadQualificacao);
}

TfoCadMarcas::TfoCadMarcas(QWidget* parent) : SimpleRegisterForm(marcas(), parent)
{
    setObjectName(QStringLiteral("foCadMarcas"));
}

TFoCadTipoServico::TFoCadTipoServico(QWidget* parent) : SimpleRegisterForm(tiposServico(), parent)
{
    setObjectName(QStringLiteral("FoCadTipoServico"));
    freeOnClose(FoCadTipoServico);
}

void AbreCadMarcas()
{
    // The form is created only on the first call and then kept in foCadMarcas, so later calls show
    // the same instance.
    if (!foCadMarcas) foCadMarcas = new TfoCadMarcas;
    // The setup ties the form's closed signal, emitted at the end of FormClose, to quitting the
    // given event loop. The form is captured by value, so the connection does not depend on the
    // global pointer.
    ui::execModalWindow(foCadMarcas, [form = foCadMarcas](QEventLoop& laco) {
        QObject::connect(form, &SimpleRegisterForm::closed, &laco, &QEventLoop::quit);
    });
}

}  // namespace plexon::services
