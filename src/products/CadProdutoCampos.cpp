// The field handlers of the product's record pages: the passwords that open the list-1 price
// and the NCM, the level-5 name carried into the brand, installation 83's focus path, and what
// showing "Lista de Preço" and "Estatísticos" does.
#include "core/Contexto.h"
#include "data/SaldoEstoque.h"
#include "foundation/AutorizaSenha.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/ui/LeaveCheck.h"
#include "products/CadProduto.h"
#include "products/ProductPageRules.h"
#include "products/ProductPriceRules.h"
#include "products/ProductRegisterContext.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

namespace plexon::products {

using core::contexto;

namespace {

bool produtoEmEdicao(const QString& modo)
{
    return modo == foundation::kIncludeMode || modo == foundation::kAlterMode;
}

// What the price passwords record of the product they open.
void registraAcessoPrecoProduto(int codigo)
{
    core::Contexto& c = contexto();
    c.TabelaAcesso = QStringLiteral("ESTPROMA");
    c.RegistroAcesso = QStringLiteral("Produto: ") + QString::number(codigo);
}

}  // namespace

void TFoCadProduto::criaHandlersCampos()
{
    DbeLista1->installEventFilter(this);
    DbeClasFisc->installEventFilter(this);
    // Leaving the level-5 code, the ANP code or the zero-rate code carries the level-5 name into
    // the brand at the installations that name brands so.
    for (const char* nome : {"DbeNivel5", "DbeCodANP", "DbeCodAliqZeroPisCofins"})
        if (auto* e = TsPrincipal->findChild<QLineEdit*>(QLatin1String(nome)))
            ui::checkOnLeave(e, [this] {
                runGuarded([this] { NivelCincoExit(); });
                return true;
            });
    connect(this, &foundation::RegisterForm::pageChanged, this, [this](int i) {
        QWidget* pagina = PageControl1->widget(i);
        // Where "Lista de Preço" opens by its own button ("Preços"), it shows only while the user
        // stays on it.
        if (paginaAnterior_ == TsListaPreco && pagina != TsListaPreco && !aplicandoEstado_ &&
            RegrasDeInstalacaoProduto().botaoPrecos.holds())
            PageControl1->setTabVisible(PageControl1->indexOf(TsListaPreco), false);
        paginaAnterior_ = pagina;
        if (pagina == TsListaPreco) runGuarded([this] { TsListaPrecoShow(); });
        if (pagina == TsEstatisticos) runGuarded([this] { TsEstatisticosEnter(); });
    });
    // Installation 83 in store 2 goes from the unit to the price, to the classification, and
    // from level 3 to "Gravar".
    const core::Contexto& c = contexto();
    if (c.NumeroClienteInstalacao == 83 && c.LojaAtual == 2) {
        QWidget* unidade = TsPrincipal->findChild<QWidget*>(QStringLiteral("DbeUnid_Pad"));
        QWidget* nivel1 = TsPrincipal->findChild<QWidget*>(QStringLiteral("DbeNivel1"));
        QWidget* nivel3 = TsPrincipal->findChild<QWidget*>(QStringLiteral("DbeNivel3"));
        if (unidade && nivel1 && nivel3) {
            setTabOrder(unidade, DbeLista1);
            setTabOrder(DbeLista1, nivel1);
            setTabOrder(nivel3, BotaoGravar);
        }
    }
}

bool TFoCadProduto::DbeLista1Enter()
{
    if (!produtoEmEdicao(ModoDocumento) || ModoDocumento == foundation::kIncludeMode || lista1Liberada_) return true;
    registraAcessoPrecoProduto(codigoAtual());
    if (foundation::AutorizaSenha(196)) {
        lista1Liberada_ = true;
        return true;
    }
    if (QWidget* ref = TsPrincipal->findChild<QWidget*>(QStringLiteral("DbeRefFornec"))) ref->setFocus();
    return false;
}

bool TFoCadProduto::DbeClasFiscEnter()
{
    if (contexto().NumeroClienteInstalacao != 121 || !produtoEmEdicao(ModoDocumento) || clasFiscLiberada_) return true;
    if (foundation::AutorizaSenha(128)) {
        clasFiscLiberada_ = true;
        return true;
    }
    if (QWidget* conversao = TsPrincipal->findChild<QWidget*>(QStringLiteral("DbeConversao"))) conversao->setFocus();
    return false;
}

void TFoCadProduto::BtnPrecosClick()
{
    if (!RegrasDeInstalacaoProduto().botaoPrecos.holds() || ModoDocumento != foundation::kAlterMode) return;
    registraAcessoPrecoProduto(codigoAtual());
    if (!foundation::AutorizaSenha(196)) return;
    PageControl1->setTabVisible(PageControl1->indexOf(TsListaPreco), true);
    PageControl1->setCurrentWidget(TsListaPreco);
}

void TFoCadProduto::TsListaPrecoShow()
{
    if (!EdListas.isEmpty() && EdListas.first()->isEnabled() && !EdListas.first()->isReadOnly())
        EdListas.first()->setFocus();
    if (GbMargemListas->isVisibleTo(TsListaPreco)) CalculaMargensListas();
}

void TFoCadProduto::TsEstatisticosEnter()
{
    // The mark-up of list 1 over the cost, in percent, as the product stands in the boxes.
    if (!instalacaoProduto({8, 150})) return;
    aplicaRegraPreco(MarkupFromPrice);
}

void TFoCadProduto::NivelCincoExit()
{
    if (!produtoEmEdicao(ModoDocumento) || !instalacaoProduto({51, 148, 160, 177, 213})) return;
    auto* nivel5 = TsPrincipal->findChild<QLineEdit*>(QStringLiteral("DbeNivel5"));
    auto* marca = TsPrincipal->findChild<QLineEdit*>(QStringLiteral("DbeMarca"));
    if (!nivel5 || !marca) return;
    db::Query nome(db::aliases::kBrixel, QStringLiteral("SELECT Descric5 FROM ESTNIV5 WHERE Filial = ? AND Nivel5 = ?"));
    nome.addBindValue(contexto().FilialAtual);
    nome.addBindValue(nivel5->text());
    nome.open();
    marca->setText(nome.isEmpty() ? QString() : nome.field(0).value().toString());
}

}  // namespace plexon::products
