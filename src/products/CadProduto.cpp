/*
 * Builds the product register: it creates the form's tables, with Estproma as the master that the
 * detail tables follow through the key Filial;Cod_Reduz, and then the pages, menus, field handlers
 * and price rules. FormShow resets the form state, removes abandoned details, opens the tables,
 * logs the access and defers FormPaint to the event loop. FormPaint runs once per show, asks
 * password 23 and either closes the form or applies the list state. FormClose cancels a pending
 * edit, saves the grid layouts and cancels and closes the child datasets. AbreCadProduto reuses
 * the instance held in FoCadProduto.
 */
#include "products/CadProduto.h"

#include "core/Contexto.h"
#include "data/UnitOfWorkTable.h"
#include "foundation/ArmazenamentoForm.h"
#include "foundation/AutorizaSenha.h"
#include "foundation/LayoutGrid.h"
#include "foundation/LogSistema.h"
#include "foundation/ParametrosEmpresa.h"
#include "foundation/Permissoes.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/ui/LeaveCheck.h"
#include "products/ProductListFilter.h"
#include "products/ProductPageRules.h"
#include "products/ProductRegisterContext.h"
#include "products/ProductRegisterTables.h"
#include "products/ProductSearchOrders.h"
#include "products/ProductReservation.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace plexon::products {

using core::contexto;

namespace {

// The product's classification code: its five level codes one after the other.
QString classificacaoDoProduto(db::Dataset& ds)
{
    QString codigo;
    // Levels "01", "02" and three empty ones give "0102".
    for (int n = 1; n <= 5; ++n) codigo += ds.value(QStringLiteral("Nivel%1").arg(n)).toString();
    return codigo;
}

}  // namespace

TFoCadProduto::TFoCadProduto(QWidget* parent) : RegisterForm(parent)
{
    setObjectName(kJanelaProduto);
    setWindowTitle(QStringLiteral("Cadastro de Produtos"));
    freeOnClose(FoCadProduto);
    resize(1010, 700);

    // Each table is a child of the form, which is how fechaTabelas finds them all through
    // findChildren.
    auto tabela = [this](const char* nome, const QString& tabela) {
        auto* t = new db::Table(db::aliases::kBrixel, tabela, this);
        t->setObjectName(QLatin1String(nome));
        return t;
    };
    const QString chave = QStringLiteral("Filial;Cod_Reduz");
    TEstProma = tabela("TEstProma", QStringLiteral("Estproma"));
    TEstProma->addCalculatedField(data::calculatedField(QStringLiteral("Classi"), db::FieldType::Text, 30));
    TEstProma->addCalculatedField(data::calculatedField(QStringLiteral("SaldoFisico"), db::FieldType::Number));
    TEstProma->addCalculatedField(data::calculatedField(QStringLiteral("NomeNivel3"), db::FieldType::Text, 30));
    TEstProma->onCalcFields = [this](db::Dataset& ds) {
        ds.setValue(QStringLiteral("Classi"), classificacaoDoProduto(ds));
        ds.setValue(QStringLiteral("SaldoFisico"),
                    ds.value(QStringLiteral("QTD_FIS")).toDouble() - ds.value(QStringLiteral("QTD_EMP1")).toDouble());
        // The names come from nomesNivel3_, which abreTabelas fills before aplicaCondicao opens
        // the table; a code missing from the map gives an empty name.
        ds.setValue(QStringLiteral("NomeNivel3"), nomesNivel3_.value(ds.value(QStringLiteral("Nivel3")).toString()));
    };
    tbObs = tabela("tbObs", QStringLiteral("ObseProd"));
    TAliqBase = tabela("TAliqBase", QStringLiteral("ALIQBASE"));
    TTamanho = tabela("TTamanho", QStringLiteral("Tamanho"));
    tbComiss = tabela("tbComiss", QStringLiteral("ComissaoProduto"));
    TestpromaFCI = tabela("TestpromaFCI", QStringLiteral("estproma_FCI"));
    tSped_AlteraProduto = tabela("tSped_AlteraProduto", QStringLiteral("Sped_AlteraProduto"));
    // These detail tables stand on the rows of the current product by branch and code.
    for (db::Table* t : {tbObs, TAliqBase, TTamanho, tbComiss, TestpromaFCI, tSped_AlteraProduto})
        t->setMasterSource(TEstProma, chave, chave);
    // The details open and close with the product.
    TEstProma->afterOpen = [this](db::Dataset&) {
        // Only these four follow the product's opening; TestpromaFCI is opened in abreTabelas.
        for (db::Table* t : {tbObs, TAliqBase, TTamanho, tbComiss}) t->open();
    };
    TEstProma->beforeClose = [this](db::Dataset&) {
        for (db::Table* t : {tbObs, TAliqBase, TTamanho, tbComiss}) t->close();
    };
    // The description log: the name when the product entered edit, compared after each post.
    TEstProma->afterEdit = [this](db::Dataset&) {
        registraNomeAnterior();
        registraListasNaEdicao();
    };
    TEstProma->afterPost = [this](db::Dataset&) { gravaLogDescricao(); };
    TObsFornProd = tabela("TObsFornProd", QStringLiteral("ObsFornProd"));
    qrAux = new db::Query(db::aliases::kBrixel, QString(), this);
    qrAux->setObjectName(QStringLiteral("qrAux"));

    criaBotoes();
    criaLista();
    criaPrincipal();
    criaSecundario();
    criaEstatisticos();
    criaListaPreco();
    criaPaginasSeguintes();
    criaPaginasDetalhe();
    criaPlanilhaPrecos();
    criaMenus();
    // The cast takes the form's layout to be a QVBoxLayout; the button bar goes under the pages
    // built above.
    static_cast<QVBoxLayout*>(layout())->addWidget(PEdicaoProduto);
    criaHandlersCampos();
    criaRegrasPreco();
    ui::checkOnLeave(EdReferencia, [this] {
        bool aceita = true;
        // An exception from EdReferenciaExit is shown by runGuarded and leaves aceita true, so the
        // focus may still leave the box.
        runGuarded([&] { aceita = EdReferenciaExit(); });
        return aceita;
    });
    // The empty mode is the list state, set before FormCreate and again on each show.
    AplicaEstado(QString());
    FormCreate();
}

void TFoCadProduto::FormCreate()
{
    foundation::VerificaLayoutGrid(DbGrid_FoCadProduto);
    foundation::VerificaLayoutGrid(DbGridInfoAddItem);
    SalvarLayout = true;
    // The extra filters start collapsed to their header height.
    AlturaFiltrosAdd(kFiltrosFechado);
    CopiaClassFisc = parametroProduto("CopiaClassFiscCadNovoProduto");
    PermiteCadProdMesmaRef = parametroProduto("PermiteCadProdMesmaRef");
    if (foundation::VerificaPermissaoUsuario(QStringLiteral("Bloqueia(o)AltListaPrCadProd"), false)) {
        // With this permission no list price can be typed, in "Lista de Preço" or in list 1 of
        // "Principal".
        for (QLineEdit* e : EdListas) e->setEnabled(false);
        DbeLista1->setEnabled(false);
    }
}

void TFoCadProduto::FormShow()
{
    const core::Contexto& c = contexto();
    // "Excluir" shows by the company parameter, or for one installation and company name.
    BotaoExcluir->setVisible(parametroProduto("PermiteExcluirProdutos") ||
                             (c.NumeroClienteInstalacao == 83 && c.NomeEmpresa == QLatin1String("LISTAS DE PRECO")));
    if (c.NumeroClienteInstalacao == 7) move(0, 0);
    // Reset on each show, so FormPaint asks the opening password again.
    PermiteGravar = true;
    SenhaAlterarPendente = true;
    RegiaoLiberada = false;
    PrimeiraPintura = false;
    aplicaInstalacao();
    // A region or size a workstation that died left unconfirmed is no row of its product.
    RemoveDetalhesAbandonados(TEstProma->database(), c.FilialAtual);
    abreTabelas();
    AplicaEstado(QString());
    // Eight empty entries.
    UltimaClassificacao = QStringList(8, QString());
    EdPesquisa->setFocus();
    // With no storage the information panel keeps its height.
    if (foundation::FormStorage* armazenamento = foundation::ConfiguraArmazenamentoForm(kJanelaProduto, this)) {
        armazenamento->storeProperty(PInfoAddItem, "maximumHeight");
        // A restored height above 18 opens the panel to 80, anything else collapses it to 18: a
        // saved 50 gives 80.
        AlturaInfoAddItem(PInfoAddItem->maximumHeight() > kInfoFechado ? kInfoAberto : kInfoFechado);
    }
    // The access is logged once the opening's own writes are done: an opening that failed
    // (another workstation writing) says so once, and logs no access that did not happen.
    foundation::GravaLogSistema(c.FilialAtual, kJanelaProduto, QStringLiteral("A"), c.CodUsuario, QString(),
                                QStringLiteral("Acesso Cad Produto "));
    // Deferred to the event loop so that FormPaint runs after the show has returned.
    QTimer::singleShot(0, this, [this] { runGuarded([this] { FormPaint(); }); });
}

void TFoCadProduto::aplicaInstalacao()
{
    const int instalacao = contexto().NumeroClienteInstalacao;
    if (instalacao == 51) LblLocaliza->setText(QStringLiteral("Modelo"));
    if (instalacao == 86 || instalacao == 239) LblLocaliza->setText(QStringLiteral("Cod. Barras"));
    if (instalacao == 8) DbeNome1->setMaxLength(35);
    const RegrasInstalacaoProduto& regras = RegrasDeInstalacaoProduto();
    PnlComissao->setVisible(regras.comissao.holds());
    PnlGradeSecundaria->setVisible(regras.gradeSecundaria.holds());
    PnlMarkUp2->setVisible(regras.markUp2.holds());
    if (instalacao == 224) LblComprimento->setText(QStringLiteral("Altura"));
    if (instalacao == 121) LblLargura->setText(QStringLiteral("M2"));
    EdReferencia->setEnabled(instalacao != 51);
    BtnPrecos->setVisible(false);
    aplicaInstalacaoPrecos();
    aplicaInstalacaoListas();
}

void TFoCadProduto::abreTabelas()
{
    const core::Contexto& c = contexto();
    for (db::Table* t : {TestpromaFCI}) t->open();
    if (RegrasDeInstalacaoProduto().obsFornecedores.holds()) TObsFornProd->open();
    CarregaListas();
    carregaNiveis3();
    {
        // Blocked so that setting the order fires no ComboBox1Change before the table has its
        // index and filter.
        const QSignalBlocker bloqueio(ComboBox1);
        ComboBox1->setCurrentIndex(c.NumeroClienteInstalacao == 97 ? kOrdemReferencia : kOrdemNome);
    }
    TEstProma->setIndexName(OrdemProdutoDoItem(ComboBox1->currentIndex()).indice);
    Label1->setText(ComboBox1->currentText());
    const CondicaoLista ativos = CondicaoAtivos(c.FilialAtual);
    aplicaCondicao(ativos);

    // Captions of the price lists 1 to 9 from their names; list 10 keeps its own.
    db::Query nomes(db::aliases::kBrixel,
                    QStringLiteral("SELECT Lista, Descricao FROM NOMLISTA WHERE Filial = ? ORDER BY Lista"));
    nomes.addBindValue(c.FilialAtual);
    nomes.open();
    // Lists 1 to 9 take their caption; a non-numeric list or list 10 is skipped.
    for (nomes.first(); !nomes.eof(); nomes.next()) {
        bool ok = false;
        const int lista = nomes.field(0).asString().toInt(&ok);
        if (ok && lista >= 1 && lista <= 9) LblListas[lista - 1]->setText(nomes.field(1).asString());
    }

    // These changes run after the blocker is gone, so the combo's change signal fires.
    if (c.NumeroClienteInstalacao == 160) ComboBox1->setCurrentIndex(kOrdemCodigo);
    if (instalacaoProduto({74, 113, 207, 241})) ComboBox1->setCurrentIndex(kOrdemReferencia);
}

void TFoCadProduto::carregaNiveis3()
{
    // Cleared first, so a reload keeps no codes the branch no longer has.
    nomesNivel3_.clear();
    db::Query q(db::aliases::kBrixel, QStringLiteral("SELECT Nivel3, Descric3 FROM Estniv3 WHERE Filial = ?"));
    q.addBindValue(contexto().FilialAtual);
    q.open();
    for (q.first(); !q.eof(); q.next()) nomesNivel3_.insert(q.field(0).asString(), q.field(1).asString());
}

void TFoCadProduto::aplicaCondicao(const CondicaoLista& condicao)
{
    // An open list in browse takes the new range and filter in one call; otherwise it is closed,
    // set up and opened again below.
    if (TEstProma->active() && TEstProma->state() == db::DatasetState::Browse) {
        // The open list reads its rows again once; the grid and the details follow its first
        // product.
        TEstProma->setRangeAndFilter(condicao.faixa, condicao.faixa, condicao.sql, condicao.valores);
        return;
    }
    TEstProma->close();
    // An empty range removes any earlier one, so the filter alone selects the rows.
    if (condicao.faixa.isEmpty())
        TEstProma->cancelRange();
    else
        TEstProma->setRange(condicao.faixa);
    TEstProma->setFilter(condicao.sql, condicao.valores);
    TEstProma->setFiltered(true);
    TEstProma->open();
}

void TFoCadProduto::FormPaint()
{
    // Runs once per show, and not while closing or hidden.
    if (PrimeiraPintura || fechando_ || !isVisible()) return;
    PrimeiraPintura = true;
    const core::Contexto& c = contexto();
    if (!foundation::AutorizaSenha(23)) {
        if (c.NumeroClienteInstalacao != 8) {
            // Set before close so that paintEvent schedules no further FormPaint.
            fechando_ = true;
            close();
            return;
        }
        // A read-only register: lists, consults, searches and prints, never writes.
        PermiteGravar = false;
    }
    AplicaEstado(ModoDocumento);
}

void TFoCadProduto::paintEvent(QPaintEvent* event)
{
    RegisterForm::paintEvent(event);
    // Each paint before the first FormPaint schedules one, and the PrimeiraPintura guard turns the
    // extra calls into returns.
    if (!PrimeiraPintura && !fechando_) QTimer::singleShot(0, this, [this] { runGuarded([this] { FormPaint(); }); });
}

void TFoCadProduto::FormClose()
{
    fechando_ = true;
    // Closing mid-edit is "Cancelar": a new product's row goes, as the button does.
    if (BotaoCancelar->isEnabled()) runGuarded([this] { BotaoCancelarClick(); });
    foundation::SalvaLayoutGrid(SalvarLayout, DbGrid_FoCadProduto);
    foundation::SalvaLayoutGrid(SalvarLayout, DbGridInfoAddItem);
    fechaTabelas();
}

void TFoCadProduto::fechaTabelas()
{
    // All pending edits are cancelled before any dataset closes, since closing TEstProma also
    // closes its four details through beforeClose.
    for (db::Dataset* d : findChildren<db::Dataset*>())
        if (d->active() && d->state() != db::DatasetState::Browse) d->cancel();
    for (db::Dataset* d : findChildren<db::Dataset*>()) d->close();
}

void TFoCadProduto::BotaoFecharClick()
{
    close();
}

int TFoCadProduto::codigoAtual() const
{
    // 0 when the list is closed or empty.
    return TEstProma->active() && !TEstProma->isEmpty() ? TEstProma->value(QStringLiteral("Cod_Reduz")).toInt() : 0;
}

void TFoCadProduto::posicionaCodigo(int codigo)
{
    TEstProma->locate(QStringList{QStringLiteral("Filial"), QStringLiteral("Cod_Reduz")},
                      QVariantList{contexto().FilialAtual, codigo});
}

void AbreCadProduto()
{
    // Created once and reused while FoCadProduto holds it; show, raise and activate bring an open
    // register to the front.
    if (!FoCadProduto) FoCadProduto = new TFoCadProduto;
    FoCadProduto->show();
    FoCadProduto->raise();
    FoCadProduto->activateWindow();
}

}  // namespace plexon::products
