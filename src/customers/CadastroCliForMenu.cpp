// The list grid's pop-up menu of the customer register.
#include "customers/CadastroCliFor.h"
#include "customers/CadastroCliForSatelites.h"
#include "customers/ConsultaMovProduto.h"
#include "customers/InfCadastrais.h"
#include "customers/MedidasConfec.h"
#include "customers/RelCadCliFor.h"
#include "customers/RelClientesPorCidade.h"
#include "data/DMClifor.h"
#include "foundation/Permissoes.h"
#include "platform/db/Table.h"

#include <QAction>
#include <QMenu>
#include <QTableView>

namespace plexon::customers {

namespace {

const QString kAcessoDadosCadCli = QStringLiteral("AcessoDadosCadCli");
const QString kAcessoRelCadCompleto = QStringLiteral("AcessoRelCadCompletoClientes");
const QString kAcessoRelPorCidade = QStringLiteral("AcessoRelCadClientesPorCidade");

int codigoDaLista()
{
    db::Table* t = data::DMClifor->TClifor;
    return t->active() && !t->isEmpty() ? t->fieldByName(QStringLiteral("Cod_Clifor")).asInteger() : 0;
}

// The action behind a named permission: a refusal (shown) ends it.
std::function<void()> comPermissao(const QString& permissao, std::function<void()> acao)
{
    return [permissao, acao = std::move(acao)] {
        if (foundation::VerificaPermissaoUsuario(permissao, true)) acao();
    };
}

}  // namespace

void TFoCadastroCliFor::criaMenuLista()
{
    PopupLista = new QMenu(this);
    PopupLista->setObjectName(QStringLiteral("PopupLista"));
    struct ItemMenuCliente {
        const char* nome;
        const char* texto;
        std::function<void()> acao;  // none: its form comes later, the item shows disabled
    };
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
        {"MnConsultaEquifax", "Consulta Equifax", {}},
        {"MnLogAlteracao", "Consulta Log Alteração Cliente/Fornecedor", {}},
        {"MnMovimentacaoCliente", "Consulta Movimentação de Cliente",
         [] { AbreConsultaMovProduto(QString(), QString::number(codigoDaLista())); }},
        {"MnSituacaoCadastral", "Consulta Situação Cadastral Cliente - Link Pré Definido", {}},
        {"MnCopiarEmails", "Copiar Emails dos Clientes Selecionados para Clipboard", {}},
        {"MnTrocarSistema", "Trocar Sistema do Cliente\\Fornecedor", {}},
    };
    for (const ItemMenuCliente& i : antes) inclui(PopupLista, i);
    QMenu* integracao = PopupLista->addMenu(QStringLiteral("Integração"));
    integracao->setObjectName(QStringLiteral("MnIntegracao"));
    integracao->setEnabled(false);
    QMenu* relatorios = PopupLista->addMenu(QStringLiteral("Relatórios"));
    relatorios->setObjectName(QStringLiteral("MnRelatorios"));
    inclui(relatorios, {"MnRelCadastroCompleto", "Cadastro - Completo",
                        comPermissao(kAcessoRelCadCompleto, [] { AbreRelCadCliFor(); })});
    inclui(relatorios, {"MnRelPorCidade", "Por Cidade",
                        comPermissao(kAcessoRelPorCidade, [] { AbreRelClientesPorCidade(); })});
    const ItemMenuCliente depois[] = {
        {"MnSelecionarNenhum", "Selecionar Nenhum", {}},
        {"MnSelecionarTodos", "Selecionar Todos", {}},
        {"MnRestauraColunas", ">> Colunas do Grid - Restaurar Padrão", {}},
    };
    for (const ItemMenuCliente& i : depois) inclui(PopupLista, i);
    DbGrid_FoCadastroCliFor->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(DbGrid_FoCadastroCliFor, &QWidget::customContextMenuRequested, this, [this](const QPoint& p) {
        PopupLista->popup(DbGrid_FoCadastroCliFor->viewport()->mapToGlobal(p));
    });
}

}  // namespace plexon::customers
