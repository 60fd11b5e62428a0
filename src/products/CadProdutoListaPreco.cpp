// The price pages of the product register: the fields of "Lista de Preço" (lists, dates,
// commissions, the list margins, installation 121's cost panel) and the rules that leaving a
// price box runs there and on "Estatísticos". The rules write into the record being edited;
// the customer price lists that follow lists 1 to 6 are written with the product by "Gravar".
#include "core/Contexto.h"
#include "foundation/AutorizaSenha.h"
#include "foundation/FieldGrid.h"
#include "foundation/FormControls.h"
#include "foundation/Permissoes.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/ui/LeaveCheck.h"
#include "products/CadProduto.h"
#include "products/CadMarkup.h"
#include "products/PriceSheet.h"
#include "products/PriceSheetTables.h"
#include "products/ProductPageRules.h"
#include "products/ProductPriceRules.h"
#include "products/ProductRegisterContext.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QVBoxLayout>

namespace plexon::products {

using core::contexto;
using core::Currency;

namespace {

// Builds the field name of list n, so n = 3 gives "LISTA3"; the edits, the price snapshot and the
// customer price update all name lists through it.
QString campoLista(int n)
{
    return QStringLiteral("LISTA%1").arg(n);
}

Currency valorDoCampo(db::Dataset& ds, const QString& campo)
{
    return Currency::fromDouble(ds.value(campo).toDouble());
}

// Snapshots the record's prices into the ProductPrices the rules work on: all ten lists, the two
// costs, the entry price, CT as the price per kilo and Densidade as the price factor.
ProductPrices lePrecos(db::Dataset& p)
{
    ProductPrices r;
    for (int n = 1; n <= 10; ++n) r.list(n) = valorDoCampo(p, campoLista(n));
    r.lastCost = valorDoCampo(p, QStringLiteral("ULTIMOCUST"));
    r.intermediateCost = valorDoCampo(p, QStringLiteral("CustoIntermediario"));
    r.entryPrice = valorDoCampo(p, QStringLiteral("PRECO_ENTR"));
    r.pricePerKilo = valorDoCampo(p, QStringLiteral("CT"));
    r.priceFactor = valorDoCampo(p, QStringLiteral("Densidade"));
    return r;
}

// The lists a rule changed go into the record; nothing else is written.
void gravaListasAlteradas(db::Dataset& p, const ProductPrices& antes, const ProductPrices& depois)
{
    // Runs over the same ten lists that lePrecos reads, comparing them as Currency, so a list the
    // rule left equal keeps its field untouched.
    for (int n = 1; n <= 10; ++n)
        if (antes.list(n) != depois.list(n)) p.setValue(campoLista(n), depois.list(n).toDouble());
}

// Reads PERCENT_L2 to PERCENT_L6 of the current branch; when the branch has no row, r is returned
// as initialized by {}.
ListPercentages percentuaisDaFilial()
{
    ListPercentages r{};
    db::Query q(db::aliases::kBrixel, QStringLiteral("SELECT PERCENT_L2, PERCENT_L3, PERCENT_L4, PERCENT_L5, "
                                                     "PERCENT_L6 FROM Filial WHERE Filial = ?"));
    q.addBindValue(contexto().FilialAtual);
    q.open();
    if (!q.isEmpty())
        for (int i = 0; i < 5; ++i) r[i] = Currency::fromDouble(q.field(i).value().toDouble());
    return r;
}

// The margin box is shown, and the margins computed, only for installation 86 with a
// supervisor-level user; the exit rules and Lista1Exit both ask this before calling
// CalculaMargensListas.
bool margensDasListasVisiveis()
{
    return contexto().NumeroClienteInstalacao == 86 && contexto().NivelUsuario == foundation::kNivelSupervisor;
}

}  // namespace

void TFoCadProduto::criaListaPreco()
{
    TsListaPreco = addPage(kPaginaListaPreco, QStringLiteral("Lista de Preço"));
    QVBoxLayout* layout = foundation::scrollingContent(TsListaPreco);
    foundation::FieldGrid g(TsListaPreco, fields(), 2);
    // Each pass adds list n bound to LISTAn and its date DATA_Ln; EdListas and LblListas are
    // filled in list order, so index n - 1 is list n.
    for (int n = 1; n <= 10; ++n) {
        QLineEdit* lista = foundation::edit(QStringLiteral("DbeLISTA%1").arg(n));
        fields().bind(lista, TEstProma, campoLista(n));
        EdListas << lista;
        LblListas << g.add(QStringLiteral("Lista %1").arg(n), lista);
        g.field(QStringLiteral("Data %1").arg(n), QStringLiteral("DbeDATA_L%1").arg(n), TEstProma,
                QStringLiteral("DATA_L%1").arg(n));
    }
    g.field(QStringLiteral("Imprimir na Lista"), QStringLiteral("DbeListaPreco"), TEstProma, QStringLiteral("LISTAPRECO"), 1);
    g.field(QStringLiteral("Ref.Fornec."), QStringLiteral("DbeRefFornecLista"), TEstProma, QStringLiteral("RefFornec"), 16);
    layout->addLayout(g.layout());

    // Builds a five-column group of ten commission fields, named prefix plus n and bound to the
    // pattern with n filled in, so "Per_ComisInt%1" becomes Per_ComisInt3 for n = 3; the group is
    // returned so aplicaEstadoPrecos can enable or disable it as a whole.
    auto comissoes = [&](const QString& titulo, const QString& nome, db::Table* tabela, const QString& campo) {
        foundation::FieldGrid c(TsListaPreco, fields(), 5);
        for (int n = 1; n <= 10; ++n)
            c.field(QStringLiteral("Comissão %1").arg(n), QStringLiteral("%1%2").arg(nome).arg(n), tabela, campo.arg(n));
        auto* grupo = foundation::groupBox(titulo, nome, c.layout());
        layout->addWidget(grupo);
        return grupo;
    };
    GbComissoesInternas = comissoes(QStringLiteral(" Vendedores Internos "), QStringLiteral("GbVendedoresInternos"),
                                    tbComiss, QStringLiteral("Per_ComisInt%1"));
    GbComissoesExternas = comissoes(QStringLiteral(" Vendedores Externos "), QStringLiteral("GbVendedoresExternos"),
                                    TEstProma, QStringLiteral("PER_COMIS%1"));

    // The margins are read-only boxes bound to no field; CalculaMargensListas writes them by
    // index, so EdMargensListas[n - 1] shows list n's margin.
    foundation::FieldGrid margens(TsListaPreco, fields(), 5);
    for (int n = 1; n <= 10; ++n) {
        QLineEdit* m = margens.text(QStringLiteral("L %1").arg(n), QStringLiteral("EdMargemL%1").arg(n));
        m->setReadOnly(true);
        m->setAlignment(Qt::AlignRight);
        EdMargensListas << m;
    }
    GbMargemListas = foundation::groupBox(QStringLiteral(" Margem "), QStringLiteral("GbMargemListas"), margens.layout());
    layout->addWidget(GbMargemListas);

    // Installation 121 prices by weight: list 1 is the cost, list 2 the sale price.
    foundation::FieldGrid custo(TsListaPreco, fields(), 4);
    // These entries give LISTA1, LISTA2, PER_COMIS1 and PER_COMIS2 a second editor on this panel,
    // beside the ones built above; only Proporcao passes 8 as the last field argument, the rest
    // pass 0.
    const struct {
        const char* rotulo;
        const char* nome;
        const char* campo;
    } campos121[] = {{"Custo", "DbeCusto121", "LISTA1"},        {"Pr.KG", "DbeCT121", "CT"},
                     {"Fator preço", "DbeDensidade121", "Densidade"}, {"Venda", "DbeVenda121", "LISTA2"},
                     {"Com.Rep.", "DbeComRep121", "PER_COMIS2"}, {"Com.Int.", "DbeComInt121", "PER_COMIS1"},
                     {"Proporção", "DbeProporcao121", "Proporcao"}};
    for (const auto& c : campos121)
        custo.field(QString::fromUtf8(c.rotulo), QLatin1String(c.nome), TEstProma, QLatin1String(c.campo),
                    QLatin1String(c.campo) == QLatin1String("Proporcao") ? 8 : 0);
    // Hidden unless the custo121 rule holds, as set by aplicaInstalacaoPrecos.
    PnlCusto121 = foundation::groupBox({}, QStringLiteral("PnlCusto121"), custo.layout());
    layout->addWidget(PnlCusto121);
    layout->addStretch(1);
}

// The edits are found by object name, so the pages must already be built; a name not found on its
// page simply gets no rule.
void TFoCadProduto::criaRegrasPreco()
{
    // The leave check always returns true, so leaving a box is never refused; the rule runs inside
    // runGuarded.
    auto aoSair = [this](QWidget* pagina, const char* nome, std::function<void()> regra) {
        if (auto* e = pagina->findChild<QLineEdit*>(QLatin1String(nome)))
            ui::checkOnLeave(e, [this, regra] {
                runGuarded(regra);
                return true;
            });
    };
    aoSair(TsListaPreco, "DbeLISTA1", [this] { Lista1Exit(); });
    // Lists 2 to 10 only refresh the margins; list 1 runs the fuller Lista1Exit.
    for (int n = 2; n <= 10; ++n)
        aoSair(TsListaPreco, qPrintable(QStringLiteral("DbeLISTA%1").arg(n)), [this] {
            if (margensDasListasVisiveis()) CalculaMargensListas();
        });
    // Wraps a price rule into an action through aplicaRegraPreco, so every rule here acts only
    // while the record is edited or included and writes back only the lists it changed.
    const auto regra = [this](std::function<void(ProductPrices&, int)> r) {
        return [this, r] { aplicaRegraPreco(r); };
    };
    // List 1 on Estatísticos derives the markup from the price; list 6 and Pr_cus_zun derive the
    // price from the markup; the last cost derives the prices from it.
    aoSair(TsEstatisticos, "DbeEstLISTA1", regra(MarkupFromPrice));
    aoSair(TsEstatisticos, "DbeEstLISTA6", regra(PriceFromMarkup));
    aoSair(TsEstatisticos, "DbeEstPr_cus_zun", regra(PriceFromMarkup));
    aoSair(TsEstatisticos, "DbeEstULTIMOCUST", regra(PricesFromLastCost));
    // Installation 160 links list 2 and its markup both ways, each box recomputing the other.
    if (contexto().NumeroClienteInstalacao == 160) {
        aoSair(TsEstatisticos, "DbeLista7MarkUp", regra([](ProductPrices& p, int) { List2FromMarkup2(p); }));
        aoSair(TsEstatisticos, "DbeLista2Venda", regra([](ProductPrices& p, int) { Markup2FromList2(p); }));
    }
    // For installation 121, leaving either the price per kilo or the price factor recomputes list
    // 2 through the same action.
    if (contexto().NumeroClienteInstalacao == 121) {
        const auto f = [this] { aplicaRegraPreco([](ProductPrices& p, int) { List2FromPricePerKilo(p); }); };
        aoSair(TsListaPreco, "DbeCT121", f);
        aoSair(TsListaPreco, "DbeDensidade121", f);
    }
    // The stock-commitment box gets the form as event filter; DbeEmpenho1Enter decides whether it
    // may be edited.
    DbeEmpenho1 = TsEstatisticos->findChild<QLineEdit*>(QStringLiteral("DbeEstQTD_EMP1"));
    if (DbeEmpenho1) DbeEmpenho1->installEventFilter(this);
}

// The price sheet reaches the product only through these callbacks: its code, whether it is being
// edited, reading and writing a field, and returning to the main page.
void TFoCadProduto::criaPlanilhaPrecos()
{
    SheetOwnProduct proprio;
    const auto editando = [this] {
        return TEstProma->state() == db::DatasetState::Edit || TEstProma->state() == db::DatasetState::Insert;
    };
    proprio.codigo = [this] { return codigoAtual(); };
    proprio.emEdicao = editando;
    // While editing, typed values are stored into the record first, so the sheet reads what is on
    // screen and not the last loaded value.
    proprio.valor = [this, editando](const QString& campo) {
        if (editando()) fields().store(TEstProma);
        return TEstProma->value(campo);
    };
    // Storing before setting keeps the values typed in the boxes from being replaced when load
    // refreshes them with the new field.
    proprio.grava = [this](const QString& campo, double valor) {
        fields().store(TEstProma);
        TEstProma->setValue(campo, valor);
        fields().load();
    };
    proprio.mostraPrincipal = [this] { PageControl1->setCurrentWidget(TsPrincipal); };
    PlanilhaPrecos = new PriceSheet(std::move(proprio), TsPrecos);
    auto* layout = new QVBoxLayout(TsPrecos);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(PlanilhaPrecos);
    // The sheet is refreshed each time its page becomes current.
    connect(this, &foundation::RegisterForm::pageChanged, this, [this](int i) {
        if (PageControl1->widget(i) == TsPrecos) runGuarded([this] { PlanilhaPrecos->TabSheet9Show(); });
    });
}

// The margin boxes are cleared, markups reloaded, and the sheet's tables opened only when the
// precos rule holds, after its lock is set from the user's permission.
void TFoCadProduto::aplicaInstalacaoPrecos()
{
    PnlCusto121->setVisible(RegrasDeInstalacaoProduto().custo121.holds());
    GbMargemListas->setVisible(margensDasListasVisiveis());
    for (QLineEdit* m : EdMargensListas) m->clear();
    carregaMarkups();
    if (RegrasDeInstalacaoProduto().precos.holds()) {
        PlanilhaPrecos->bloqueia(foundation::VerificaPermissaoUsuario(QStringLiteral("Bloqueia(o)AltListaPrCadProd"), false));
        PlanilhaPrecos->abreTabelas();
    }
}

// The signal blocker keeps the clear and refill from firing change signals; the first item is
// empty with null data so no markup can be chosen, and each other item carries Codigo_Markup as
// its data.
void TFoCadProduto::carregaMarkups()
{
    const QSignalBlocker bloqueio(DbcMarkup);
    DbcMarkup->clear();
    DbcMarkup->addItem(QString(), QVariant());
    db::Query q(db::aliases::kBrixel, QStringLiteral("SELECT Codigo_Markup, Descricao FROM Markup WHERE Filial = ? "
                                                     "ORDER BY Descricao"));
    q.addBindValue(contexto().FilialAtual);
    q.open();
    for (q.first(); !q.eof(); q.next()) DbcMarkup->addItem(q.field(1).asString(), q.field(0).value().toInt());
}

// The choice is remembered by its data; the markup register opens read-only when this form is in
// consult mode, and if the chosen markup is gone findData gives -1 and qMax falls back to the
// empty item.
void TFoCadProduto::BtnMarkupClick()
{
    if (!foundation::VerificaPermissaoUsuario(QStringLiteral("AcessoCadMarkup"), true)) return;
    const QVariant escolhido = DbcMarkup->currentData();
    AbreCadMarkup(this, ModoDocumento == foundation::kConsultMode);
    carregaMarkups();
    DbcMarkup->setCurrentIndex(qMax(0, DbcMarkup->findData(escolhido)));
}

// An empty mode clears the margins and the list snapshot, so gravaPrecosClientes, finding fewer
// than six values, updates nothing; the sheet becomes read-only only in consult mode.
void TFoCadProduto::aplicaEstadoPrecos(const QString& modo)
{
    // Altering may keep the commissions closed; including always opens them.
    if (modo == foundation::kAlterMode || modo == foundation::kIncludeMode) {
        const bool bloqueia = modo == foundation::kAlterMode &&
                              foundation::VerificaPermissaoUsuario(QStringLiteral("Bloqueia(o)AltPercComissCadProd"), false);
        GbComissoesInternas->setEnabled(!bloqueia);
        GbComissoesExternas->setEnabled(!bloqueia);
    }
    if (modo.isEmpty()) {
        for (QLineEdit* m : EdMargensListas) m->clear();
        listasNaEdicao_.clear();
    }
    PlanilhaPrecos->consulta(modo == foundation::kConsultMode);
}

// Stores typed values, snapshots the prices, runs the rule on a copy with the installation number,
// writes back only the changed lists and reloads the boxes; if a rule raises list 2 from 10.00 to
// 12.00, only LISTA2 is set.
void TFoCadProduto::aplicaRegraPreco(const std::function<void(ProductPrices&, int)>& regra)
{
    // A record not being included or altered (a consulted one) keeps its prices as stored.
    db::Table& p = *TEstProma;
    if (p.state() != db::DatasetState::Edit && p.state() != db::DatasetState::Insert) return;
    fields().store(TEstProma);
    const ProductPrices antes = lePrecos(p);
    ProductPrices depois = antes;
    regra(depois, contexto().NumeroClienteInstalacao);
    gravaListasAlteradas(p, antes, depois);
    fields().load();
}

// Returning early avoids querying the branch when not editing; the margins are computed after the
// lists are derived, and the markup last, so both see the new lists.
void TFoCadProduto::Lista1Exit()
{
    if (TEstProma->state() != db::DatasetState::Edit && TEstProma->state() != db::DatasetState::Insert) return;
    const ListPercentages percentuais = percentuaisDaFilial();
    aplicaRegraPreco([&](ProductPrices& p, int instalacao) { ListsFromList1(p, percentuais, instalacao); });
    if (margensDasListasVisiveis()) CalculaMargensListas();
    aplicaRegraPreco(MarkupFromPrice);
}

// The margins come from the current lists, storing typed values first only while editing, and are
// shown with two decimals.
void TFoCadProduto::CalculaMargensListas()
{
    if (TEstProma->state() == db::DatasetState::Edit || TEstProma->state() == db::DatasetState::Insert)
        fields().store(TEstProma);
    const std::array<Currency, 10> margens = ListMargins(lePrecos(*TEstProma));
    for (int n = 0; n < 10; ++n) EdMargensListas[n]->setText(margens[n].toString(2));
}

// Only installation 160 in alter mode is checked: the box stays read-only and entry is refused
// unless AutorizaSenha(58) succeeds.
bool TFoCadProduto::DbeEmpenho1Enter()
{
    if (contexto().NumeroClienteInstalacao != 160 || ModoDocumento != foundation::kAlterMode) return true;
    DbeEmpenho1->setReadOnly(true);
    if (!foundation::AutorizaSenha(58)) return false;
    DbeEmpenho1->setReadOnly(false);
    return true;
}

// Keeps the raw values of lists 1 to 6 for gravaPrecosClientes to compare against.
void TFoCadProduto::registraListasNaEdicao()
{
    listasNaEdicao_.clear();
    for (int n = 1; n <= 6; ++n) listasNaEdicao_ << TEstProma->value(campoLista(n));
}

void TFoCadProduto::gravaPrecosClientes()
{
    // Lists 1 to 6 changed in this edit: the customer price lists of the product in the branch
    // follow, inside the save's unit of work. Rows are never created here.
    if (!UpdatesCustomerPriceLists(contexto().NumeroClienteInstalacao) || listasNaEdicao_.size() != 6) return;
    db::Table& p = *TEstProma;
    for (int n = 1; n <= 6; ++n) {
        const QVariant preco = p.value(campoLista(n));
        // A list equal, as Currency, to its snapshot is skipped, so only the lists changed in this
        // edit reach PRECOCLI.
        if (valorDoCampo(p, campoLista(n)) == Currency::fromDouble(listasNaEdicao_[n - 1].toDouble())) continue;
        // Matches the branch, the product's Cod_Reduz and the list number as text, so list 3
        // matches LISTA = "3"; with no matching row the update changes nothing.
        p.database().exec(QStringLiteral("UPDATE PRECOCLI SET PRECO = ? WHERE FILIAL = ? AND COD_REDUZ = ? AND LISTA = ?"),
                          {preco.toDouble(), contexto().FilialAtual, p.value(QStringLiteral("Cod_Reduz")),
                           QString::number(n)});
    }
}

}  // namespace plexon::products
