// The list grid's pop-up menu of the customer register.
#include "customers/CadastroCliFor.h"
#include "customers/CadastroCliForSatelites.h"
#include "customers/ConsultaMovProduto.h"
#include "customers/InfCadastrais.h"
#include "customers/MedidasConfec.h"
#include "customers/RelCadCliFor.h"
#include "customers/RelClientesPorCidade.h"
#include "data/DMClifor.h"
#include "foundation/ConsultaEquifax.h"
#include "foundation/Parametros.h"
#include "foundation/Permissoes.h"
#include "platform/db/Table.h"

#include <QAction>
#include <QMenu>
#include <QTableView>

namespace plexon::customers {

namespace {

// Names of the permissions that VerificaPermissaoUsuario checks before the guarded menu entries
// run.
const QString kAcessoDadosCadCli = QStringLiteral("AcessoDadosCadCli");
const QString kAcessoRelCadCompleto = QStringLiteral("AcessoRelCadCompletoClientes");
const QString kAcessoRelPorCidade = QStringLiteral("AcessoRelCadClientesPorCidade");
const QString kAcessoLogAlteracao = QStringLiteral("AcessoConsultaLogAlteraClifor");
const QString kAcessoAlterarSistema = QStringLiteral("AcessoAlterarSistemaClifor");

// Returns the code of the list's current customer, read when an entry runs rather than when the
// menu is built; a closed or empty table gives 0, and the callees receive that 0.
int codigoDaLista()
{
    db::Table* t = data::DMClifor->TClifor;
    return t->active() && !t->isEmpty() ? t->fieldByName(QStringLiteral("Cod_Clifor")).asInteger() : 0;
}

// The action behind a named permission: a refusal (shown) ends it.
std::function<void()> comPermissao(const QString& permissao, std::function<void()> acao)
{
    // The check runs at every click, not when the menu is built, so each use asks again.
    return [permissao, acao = std::move(acao)] {
        if (foundation::VerificaPermissaoUsuario(permissao, true)) acao();
    };
}

}  // namespace

// Builds PopupLista, the grid's context menu: the entries of antes, an "Integração" submenu, a
// "Relatórios" submenu and the entries of depois, in that order.
void TFoCadastroCliFor::criaMenuLista()
{
    PopupLista = new QMenu(this);
    PopupLista->setObjectName(QStringLiteral("PopupLista"));
    struct ItemMenuCliente {
        const char* nome;
        const char* texto;
        std::function<void()> acao;  // none: its form comes later, the item shows disabled
    };
    // Adds one entry: a copy of its action is captured and run through runGuarded, and an entry
    // with an empty std::function is added disabled and connected to nothing.
    const auto inclui = [this](QMenu* menu, const ItemMenuCliente& i) {
        QAction* a = menu->addAction(QString::fromUtf8(i.texto));
        a->setObjectName(QLatin1String(i.nome));
        a->setEnabled(bool(i.acao));
        if (i.acao) connect(a, &QAction::triggered, this, [acao = i.acao] { runGuarded(acao); });
    };
    const ItemMenuCliente antes[] = {
        {"MnCadastroEmails", "Cadastro de Emails ", [this] { AbreEmailsDoCadastro(*this); }},
        {"MnMedidasConfeccao", "Cadastro de Medidas p/ Confecção", [] { AbreMedidasConfec(); }},
        {"MnDadosCadastrais", "Consulta Dados Cadastrais",
         comPermissao(kAcessoDadosCadCli, [] { AbreInfCadastrais(codigoDaLista()); })},
        {"MnConsultaEquifax", "Consulta Equifax", [] { foundation::ExecutaConsultaEquifax(0, codigoDaLista()); }},
        {"MnLogAlteracao", "Consulta Log Alteração Cliente/Fornecedor",
         comPermissao(kAcessoLogAlteracao, [this] { MnLogAlteracaoClick(); })},
        {"MnMovimentacaoCliente", "Consulta Movimentação de Cliente",
         comPermissao(kAcessoConsMovProduto,
                      [] { AbreConsultaMovProduto(QString(), QString::number(codigoDaLista())); })},
        {"MnSituacaoCadastral", "Consulta Situação Cadastral Cliente - Link Pré Definido",
         [this] { MnSituacaoCadastralClick(); }},
        {"MnCopiarEmails", "Copiar Emails dos Clientes Selecionados para Clipboard", [this] { MnCopiarEmailsClick(); }},
        {"MnTrocarSistema", "Trocar Sistema do Cliente\\Fornecedor",
         comPermissao(kAcessoAlterarSistema, [this] { MnTrocarSistemaClick(); })},
    };
    // Array order is menu order.
    for (const ItemMenuCliente& i : antes) inclui(PopupLista, i);
    QMenu* integracao = PopupLista->addMenu(QStringLiteral("Integração"));
    integracao->setObjectName(QStringLiteral("MnIntegracao"));
    QMenu* tecVivaVido = integracao->addMenu(QStringLiteral("Integração TecVivaVido"));
    tecVivaVido->setObjectName(QStringLiteral("MnIntegracaoTecVivaVido"));
    // The entry has no behaviour of its own yet.
    tecVivaVido->addAction(QStringLiteral("Atualizar Dados do Cliente/Fornecedor Selecionado"))
        ->setObjectName(QStringLiteral("MnAtualizarTecVivaVido"));
    // The parameters load after the branch is accepted: read at each opening of the menu.
    const auto habilitaIntegracao = [integracao] {
        integracao->setEnabled(foundation::parametros().IntegrarTecVivaVido);
    };
    // The first call sets the submenu's state when the menu is built, before any opening.
    habilitaIntegracao();
    connect(PopupLista, &QMenu::aboutToShow, this, habilitaIntegracao);
    QMenu* relatorios = PopupLista->addMenu(QStringLiteral("Relatórios"));
    relatorios->setObjectName(QStringLiteral("MnRelatorios"));
    // The report entries go through inclui like the others, each behind its own permission.
    inclui(relatorios, {"MnRelCadastroCompleto", "Cadastro - Completo",
                        comPermissao(kAcessoRelCadCompleto, [] { AbreRelCadCliFor(); })});
    inclui(relatorios, {"MnRelPorCidade", "Por Cidade",
                        comPermissao(kAcessoRelPorCidade, [] { AbreRelClientesPorCidade(); })});
    const ItemMenuCliente depois[] = {
        {"MnSelecionarNenhum", "Selecionar Nenhum", [this] { MnSelecionaTodosClick(false); }},
        {"MnSelecionarTodos", "Selecionar Todos", [this] { MnSelecionaTodosClick(true); }},
        {"MnRestauraColunas", ">> Colunas do Grid - Restaurar Padrão", [this] { MnRestauraColunasClick(); }},
    };
    for (const ItemMenuCliente& i : depois) inclui(PopupLista, i);
    // With CustomContextMenu the view emits customContextMenuRequested instead of showing a menu;
    // for a scroll area such as QTableView the point is in viewport coordinates, so it is mapped
    // through viewport() and not through the view.
    DbGrid_FoCadastroCliFor->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(DbGrid_FoCadastroCliFor, &QWidget::customContextMenuRequested, this, [this](const QPoint& p) {
        PopupLista->popup(DbGrid_FoCadastroCliFor->viewport()->mapToGlobal(p));
    });
}

}  // namespace plexon::customers
