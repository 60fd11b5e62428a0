// The product register's states (the list and the three record modes) with their pages and
// buttons, and the keys of the list.
#include "core/Contexto.h"
#include "foundation/Permissoes.h"
#include "platform/db/Table.h"
#include "products/CadProduto.h"
#include "products/ProductListFilter.h"
#include "products/ProductPageRules.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QTabWidget>
#include <QTableView>

namespace plexon::products {

using core::contexto;

namespace {

ContextoPaginasProduto contextoPaginas()
{
    const core::Contexto& c = contexto();
    ContextoPaginasProduto p;
    p.instalacao = c.NumeroClienteInstalacao;
    p.loja = c.LojaAtual;
    p.nivelUsuario = c.NivelUsuario;
    p.acessoAltPreco = foundation::VerificaPermissaoUsuario(QStringLiteral("AcessoAltPrecoCadProd"), false);
    p.bloqueiaEstatisticos = foundation::VerificaPermissaoUsuario(QStringLiteral("Bloqueia(o)AbaEsttistcProd"), false);
    return p;
}

// Whether the opening rules of the installation keep "Alterar" (and "Incluir") off: 51 and
// 124 outside the head office, 51 in the head office below the levels "ADM" and "SUP".
bool alteracaoBloqueadaNaAbertura()
{
    const core::Contexto& c = contexto();
    const int instalacao = c.NumeroClienteInstalacao;
    if ((instalacao == 51 || instalacao == 124) && !c.EmpresaMatriz) return true;
    return instalacao == 51 && c.NivelUsuario != QLatin1String("ADM") && c.NivelUsuario != foundation::kNivelSupervisor;
}

// Only store 0 creates products when the companies share one product register.
bool inclusaoSoNaLojaZero()
{
    return contexto().ProdutoUnico && contexto().LojaAtual != 0;
}

}  // namespace

void TFoCadProduto::AplicaEstado(const QString& modo)
{
    ModoDocumento = modo;
    const QScopedValueRollback aplicando(aplicandoEstado_, true);
    lista1Liberada_ = false;
    clasFiscLiberada_ = false;
    const bool lista = modo.isEmpty();
    const bool editando = modo == foundation::kIncludeMode || modo == foundation::kAlterMode;
    const bool consulta = modo == foundation::kConsultMode;
    if (lista) {
        showList();
    } else {
        const PaginasProduto p = PaginasDoModoProduto(modo, contextoPaginas());
        QList<QWidget*> paginas;
        for (const QString& nome : p.paginas) paginas << PageControl1->findChild<QWidget*>(nome);
        showPages(paginas, TsPrincipal);
        LblLista1->setText(p.lista1Varejo ? QStringLiteral("Varejo") : QStringLiteral("Lista 1"));
        if (p.lista1Bloqueada) DbeLista1->setEnabled(false);
    }
    // A read-only register (the opening password refused) never offers a write.
    const bool bloqueiaAlteracao = alteracaoBloqueadaNaAbertura();
    BotaoIncluir->setEnabled(lista && PermiteGravar && !bloqueiaAlteracao && !inclusaoSoNaLojaZero());
    BotaoAlterar->setEnabled(lista && PermiteGravar && !bloqueiaAlteracao);
    BotaoExcluir->setEnabled(lista && PermiteGravar);
    BotaoGravar->setEnabled(editando && PermiteGravar);
    BotaoCancelar->setEnabled(!lista);
    BotaoConsultar->setEnabled(lista || consulta);
    BotaoFechar->setEnabled(lista);
    BotaoImprimir->setEnabled(lista || consulta);
    BotaoAtualizar->setEnabled(!editando);  // a refresh would end the edit behind the save's back
    fields().setReadOnly(consulta);
    listas_.setReadOnly(consulta);
    CbxUnidadeEancom->setEnabled(!consulta);
    BtnNcm->setEnabled(!consulta);  // the NCM chosen goes into the record
    EdReferencia->setReadOnly(consulta);
    aplicaEstadoDetalhes(modo);
    aplicaEstadoPrecos(modo);
}

void TFoCadProduto::carregaRegistro()
{
    fields().load();
    EdReferencia->setText(TEstProma->value(QStringLiteral("REFERENCIA")).toString());
    // Installation 8 keeps names to 35 characters, below what the field holds.
    if (contexto().NumeroClienteInstalacao == 8) DbeNome1->setMaxLength(35);
}

bool TFoCadProduto::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == DbGrid_FoCadProduto && event->type() == QEvent::KeyPress) {
        auto* tecla = static_cast<QKeyEvent*>(event);
        // Ctrl+Delete would delete the row in a data grid: here it does nothing.
        if (tecla->key() == Qt::Key_Delete && (tecla->modifiers() & Qt::ControlModifier)) return true;
    }
    if (event->type() == QEvent::MouseButtonDblClick)
        for (int n = 1; n <= 6; ++n)
            if (watched->objectName() == QStringLiteral("DbeCod_For%1").arg(n)) {
                runGuarded([this] { DbeCod_ForDblClick(); });
                return true;
            }
    if (event->type() == QEvent::FocusIn && !pedindoSenhaCampo_) {
        // The password's own window gives the focus back when it closes: that is no new entry.
        pedindoSenhaCampo_ = true;
        if (watched == DbeLista1) runGuarded([this] { DbeLista1Enter(); });
        if (watched == DbeClasFisc) runGuarded([this] { DbeClasFiscEnter(); });
        if (watched == DbeEmpenho1) runGuarded([this] { DbeEmpenho1Enter(); });
        pedindoSenhaCampo_ = false;
    }
    return RegisterForm::eventFilter(watched, event);
}

}  // namespace plexon::products
