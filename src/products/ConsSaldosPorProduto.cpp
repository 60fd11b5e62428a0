/*
 * Builds the balance consultation window and runs one balance query per click on "OK". The product
 * list (`TEstproma`) is driven by three search boxes through `ProductSearchBoxes`. The result grid
 * reads `TTmp019` over the work folder of `ResultadoSaldos`, and its calculated store name comes
 * from `nomesLojas_`. "OK" resets the titles and the result, then `leSaldos` reads the own store
 * and, when the box is offered and checked, the other stores. `mostraResultado` then writes the
 * rows, reopens the query and rebuilds the grid only when its titles changed. The global
 * `foConsSaldosPorProduto` points at the live window, and both the destructor and `closeEvent`
 * clear it.
 */
#include "products/ConsSaldosPorProduto.h"

#include "core/Contexto.h"
#include "core/DatasetHelpers.h"
#include "data/UnitOfWorkTable.h"
#include "foundation/ArmazenamentoForm.h"
#include "foundation/Permissoes.h"
#include "foundation/RegisterForm.h"
#include "platform/db/Errors.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/os/Clock.h"
#include "platform/ui/DatasetModel.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FormBlocks.h"
#include "products/ProductRegisterTables.h"

#include <algorithm>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalBlocker>
#include <QTableView>
#include <QVBoxLayout>

namespace plexon::products {

using core::contexto;
using foundation::RegisterForm;

namespace conssaldos {

const QString kNomeJanelaSaldos = QStringLiteral("foConsSaldosPorProduto");
const QString kCalcNomeLoja = QStringLiteral("CalcNomeLoja");
// The installation whose other stores are the numbered folders, read without the company list.
constexpr int kInstalacaoLojasNumeradas = 51;

// Installations whose own rows carry the current store's number, and those offering "Todas as
// Lojas" (51 only to the levels below).
bool lojaPropriaNumerada(int instalacao)
{
    // Any other installation labels the own rows as store 1 (see `leSaldos`).
    return instalacao == 51 || instalacao == 207 || instalacao == 329;
}

bool ofereceTodasAsLojas(int instalacao, const QString& nivel)
{
    if (instalacao == 207 || instalacao == 329) return true;
    return instalacao == 51 && (nivel == QLatin1String("ADM") || nivel == QLatin1String("SUP"));
}

}  // namespace conssaldos

using namespace conssaldos;

TfoConsSaldosPorProduto::TfoConsSaldosPorProduto(QWidget* parent) : QWidget(parent, Qt::Window)
{
    // A function-local static, so `registerProductRegisterTables` runs once per process, on the
    // first construction; the comma expression only yields a bool to initialise it with.
    static const bool registradas = (registerProductRegisterTables(), true);
    Q_UNUSED(registradas);
    setObjectName(kNomeJanelaSaldos);
    setWindowTitle(QStringLiteral("Consulta de Saldos por Produto"));
    setAttribute(Qt::WA_DeleteOnClose);
    TEstproma = new db::Table(db::aliases::kBrixel, QStringLiteral("Estproma"), this);
    TEstproma->setObjectName(QStringLiteral("TEstproma"));
    TTmp019 = new db::Query(this);
    TTmp019->setObjectName(QStringLiteral("TTmp019"));
    TTmp019->addCalculatedField(data::calculatedField(kCalcNomeLoja, db::FieldType::Text, 40));
    // A row whose `Loja` is not in `nomesLojas_` gets an empty name, since `QMap::value` returns a
    // default QString; before any company-list run every name is empty.
    TTmp019->onCalcFields = [this](db::Dataset& d) {
        d.setValue(kCalcNomeLoja, nomesLojas_.value(d.value(QStringLiteral("Loja")).toInt()));
    };

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(criaProdutos(), 2);
    layout->addWidget(criaOpcoes());
    DBGrid2 = new QTableView(this);
    DBGrid2->setObjectName(QStringLiteral("DBGrid2"));
    DBGrid2->setMinimumHeight(160);
    layout->addWidget(DBGrid2, 3);
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setValue(0);
    layout->addWidget(ProgressBar1);

    // Creating: the box offered where the installation and the permission allow it.
    const core::Contexto& c = contexto();
    // `chkTodasAsLojas` and `meMesAno` already exist here because `criaOpcoes` ran above; this
    // block must stay after the layout is built.
    chkTodasAsLojas->setChecked(false);
    todasDisponivel_ = ofereceTodasAsLojas(c.NumeroClienteInstalacao, c.NivelUsuario) &&
                       foundation::VerificaPermissaoUsuario(kAcessoCnsSldProdTodasLjs, false, foundation::kNivelUsu);
    chkTodasAsLojas->setVisible(todasDisponivel_);
    // The bar counts the companies of the list that "Todas as Lojas" reads; nothing else moves it.
    ProgressBar1->setVisible(todasDisponivel_ && c.NumeroClienteInstalacao != kInstalacaoLojasNumeradas);
    meMesAno->setText(os::Clock::today().toString(QStringLiteral("MM/yyyy")));
    TEstproma->open();
    // The result must exist before `TTmp019` is pointed at its folder and opened.
    resultado_ = std::make_unique<ResultadoSaldos>();
    TTmp019->setDatabaseName(resultado_->pasta());
    TTmp019->setSql(ResultadoSaldos::sqlLinhas());
    TTmp019->open();
    // Before any run all titles are empty, so the size columns show " " and there is no "Nome
    // Loja" column.
    montaGrade(false);
    resize(1340, 660);  // the result's columns side by side; a kept placement overrides it
    if (foundation::FormStorage* armazenamento = foundation::ConfiguraArmazenamentoForm(kNomeJanelaSaldos, this))
        for (QCheckBox* b : {chkTodasAsLojas, ChkOcultarCor, chkOcultarTamanhos})
            armazenamento->storeProperty(b, "checked");
}

TfoConsSaldosPorProduto::~TfoConsSaldosPorProduto()
{
    // Cleared only when it still points here, so a newer window is never forgotten.
    if (foConsSaldosPorProduto == this) foConsSaldosPorProduto = nullptr;
}

QWidget* TfoConsSaldosPorProduto::criaProdutos()
{
    auto* painel = new QWidget(this);
    auto* coluna = new QVBoxLayout(painel);
    coluna->setContentsMargins(0, 0, 0, 0);
    DBGrid1 = new QTableView(painel);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    ui::bindTableView(DBGrid1, new ui::DatasetModel(TEstproma,
                                                    {{QStringLiteral("Cod_Reduz"), 70, QStringLiteral("Código")},
                                                     {QStringLiteral("NOME1"), 320, QStringLiteral("Descrição")},
                                                     {QStringLiteral("REFERENCIA"), 130, QStringLiteral("Referência")},
                                                     {QStringLiteral("LISTA1"), 90, QStringLiteral("Preço"), 2}},
                                                    this));
    DBGrid1->setMinimumHeight(140);
    coluna->addWidget(DBGrid1, 1);

    auto* buscas = new QHBoxLayout;
    const auto caixa = [painel](const char* nome) {
        auto* e = new QLineEdit(painel);
        e->setObjectName(QLatin1String(nome));
        return e;
    };
    Edit1 = caixa("Edit1");
    Edit2 = caixa("Edit2");
    Edit3 = caixa("Edit3");
    // Made after the three boxes exist; `Esvazia::Todas` is passed through as it stands.
    buscas_ = std::make_unique<ProductSearchBoxes>(*TEstproma, Edit1, Edit2, Edit3, ProductSearchBoxes::Esvazia::Todas);
    Edit1->setFixedWidth(80);
    Edit3->setFixedWidth(140);
    buscas->addWidget(ui::fieldLabel(painel, {}, QStringLiteral("Codigo"), Edit1));
    buscas->addWidget(Edit1);
    buscas->addWidget(ui::fieldLabel(painel, {}, QStringLiteral("Descrição"), Edit2));
    buscas->addWidget(Edit2, 1);
    buscas->addWidget(ui::fieldLabel(painel, {}, QStringLiteral("Referência"), Edit3));
    buscas->addWidget(Edit3);
    // Each box gets the event filter for its entry, its own change handler through a member
    // pointer, wrapped in `runGuarded`, and Return moving the focus to "OK".
    for (auto [e, handler] : {std::pair{Edit1, &TfoConsSaldosPorProduto::Edit1Change},
                              {Edit2, &TfoConsSaldosPorProduto::Edit2Change},
                              {Edit3, &TfoConsSaldosPorProduto::Edit3Change}}) {
        e->installEventFilter(this);
        connect(e, &QLineEdit::textChanged, this,
                [this, handler] { RegisterForm::runGuarded([this, handler] { (this->*handler)(); }); });
        connect(e, &QLineEdit::returnPressed, this, [this] { BtnOK->setFocus(); });
    }
    coluna->addLayout(buscas);
    return painel;
}

QWidget* TfoConsSaldosPorProduto::criaOpcoes()
{
    auto* painel = new QWidget(this);
    auto* linha = new QHBoxLayout(painel);
    linha->setContentsMargins(0, 0, 0, 0);
    meMesAno = new QLineEdit(painel);
    meMesAno->setObjectName(QStringLiteral("meMesAno"));
    meMesAno->setInputMask(QStringLiteral("99/0000;_"));
    meMesAno->setFixedWidth(80);
    linha->addWidget(ui::fieldLabel(painel, {}, QStringLiteral("Mês/Ano"), meMesAno));
    linha->addWidget(meMesAno);
    BtnOK = ui::namedButton(painel, QStringLiteral("BtnOK"), QStringLiteral("OK"));
    linha->addWidget(BtnOK);
    linha->addSpacing(12);
    const auto marca = [painel](const char* nome, const char* texto) {
        auto* b = new QCheckBox(QString::fromUtf8(texto), painel);
        b->setObjectName(QLatin1String(nome));
        return b;
    };
    chkTodasAsLojas = marca("chkTodasAsLojas", "Todas as Lojas");
    ChkOcultarCor = marca("ChkOcultarCor", "Ocultar Coluna Cor");
    chkOcultarTamanhos = marca("chkOcultarTamanhos", "Ocultar tamanhos");
    for (QCheckBox* b : {chkTodasAsLojas, ChkOcultarCor, chkOcultarTamanhos}) linha->addWidget(b);
    linha->addStretch(1);
    BtnFechar = ui::namedButton(painel, QStringLiteral("BtnFechar"), QStringLiteral("Fechar"));
    linha->addWidget(BtnFechar);
    connect(BtnOK, &QPushButton::clicked, this, [this] { RegisterForm::runGuarded([this] { BtnOKClick(); }); });
    connect(BtnFechar, &QPushButton::clicked, this, [this] { BtnFecharClick(); });
    return painel;
}

void TfoConsSaldosPorProduto::montaGrade(bool nomeLoja)
{
    QList<ui::GridColumn> colunas{{QStringLiteral("Cor"), 140, QStringLiteral("Cor")},
                                  {QStringLiteral("Loja"), 30, QStringLiteral("Lj.")}};
    // Before the first consultation no size is titled, nor are their "Con" columns.
    const bool consultado = std::any_of(titulos_.cbegin(), titulos_.cend(), [](const QString& t) { return !t.isEmpty(); });
    for (int n = 1; n <= kColunasTamanho; ++n) {
        // An emptied title stays empty (the model shows the field's name for no title at all).
        const QString titulo = titulos_[n - 1].isEmpty() ? QStringLiteral(" ") : titulos_[n - 1];
        colunas << ui::GridColumn{QStringLiteral("Tamanho%1").arg(n), 52, titulo, 2};
        const QString condicional = consultado ? QStringLiteral("Con") : QStringLiteral(" ");
        colunas << ui::GridColumn{QStringLiteral("T%1Condic").arg(n), 42, condicional, 2};
    }
    // Only `mostraResultado` asks for the name column, so the count is 2 + 2·`kColunasTamanho`
    // before the first run and one more after it.
    if (nomeLoja) colunas << ui::GridColumn{kCalcNomeLoja, 180, QStringLiteral("Nome Loja")};
    // The same columns as the last run's: the grid read the rows again as the query reopened.
    if (modeloResultado_ && modeloResultado_->columns().size() == colunas.size()) {
        bool iguais = true;
        for (int c = 0; c < colunas.size() && iguais; ++c)
            iguais = modeloResultado_->columns()[c].title == colunas[c].title;
        if (iguais) return;
    }
    // The new model is bound before the old one is deleted, so the view never holds a deleted
    // model.
    ui::DatasetModel* anterior = modeloResultado_;
    modeloResultado_ = new ui::DatasetModel(TTmp019, colunas, this);
    ui::bindTableView(DBGrid2, modeloResultado_);
    delete anterior;
}

void TfoConsSaldosPorProduto::aplicaVisibilidade()
{
    const int colunas = modeloResultado_->columnCount();
    const bool semTamanhos = chkOcultarTamanhos->isChecked();
    // Hiding sizes first hides every column, then shows back the ones that stay.
    for (int c = 0; c < colunas; ++c) DBGrid2->setColumnHidden(c, semTamanhos);
    if (semTamanhos) {
        // Column 3 (`T1Condic`) stays hidden. The last column is "Nome Loja" once
        // `mostraResultado` has built the grid.
        for (int c : {1, 2, colunas - 1}) DBGrid2->setColumnHidden(c, false);  // Loja, Tamanho1, the last
    }
    // Applied after the size loop, so the colour box alone decides column 0.
    DBGrid2->setColumnHidden(0, ChkOcultarCor->isChecked());
    DBGrid2->viewport()->update();
}

int TfoConsSaldosPorProduto::codigoAtual() const
{
    // Code 0 when no product row is current; the run still goes ahead with it.
    if (!TEstproma->active() || TEstproma->isEmpty()) return 0;
    return TEstproma->value(QStringLiteral("Cod_Reduz")).toInt();
}

void TfoConsSaldosPorProduto::BtnOKClick()
{
    const core::Contexto& c = contexto();
    // Every run starts from empty titles and an empty result, so no earlier product's sizes or
    // rows remain.
    titulos_.fill(QString());
    resultado_->limpa();
    const int codigo = codigoAtual();
    const QStringList tamanhos = TamanhosDoProduto(c.FilialAtual, codigo);
    // No sizes gives "Qtd" in the first column and the rest empty; three sizes title the first
    // three columns; sizes beyond `kColunasTamanho` are ignored.
    if (tamanhos.isEmpty()) titulos_[0] = QStringLiteral("Qtd");
    for (int n = 0; n < kColunasTamanho && n < tamanhos.size(); ++n) titulos_[n] = tamanhos[n];
    const QString mes = meMesAno->text();
    // The masked text has the month in characters 0–1 and the year in 3–6, so the key is the six
    // digits year first, then month.
    const QString anoMes = mes.mid(3, 4) + mes.left(2);
    // Whatever ends the run, the rows read so far are kept and shown.
    try {
        leSaldos(codigo, anoMes, tamanhos);
    } catch (...) {
        ProgressBar1->setValue(0);
        mostraResultado();
        throw;
    }
    mostraResultado();
}

void TfoConsSaldosPorProduto::leSaldos(int codigo, const QString& anoMes, const QStringList& tamanhos)
{
    const core::Contexto& c = contexto();
    const TextosCores cores;
    // The own rows carry `LojaAtual` on installations 51, 207 and 329, otherwise store 1.
    const int lojaPropria = lojaPropriaNumerada(c.NumeroClienteInstalacao) ? c.LojaAtual : 1;
    const SaldosLoja propria =
        LeSaldosLoja({lojaPropria, {}, db::aliases::kBrixel, {}}, true, c.FilialAtual, anoMes, codigo, tamanhos, cores);
    resultado_->acrescenta(propria.linhas);
    // Only the own store's warnings are shown; `leLoja` keeps just the other stores' rows.
    for (const QString& aviso : propria.avisos) ui::message(aviso);
    if (!todasDisponivel_ || !chkTodasAsLojas->isChecked()) return;

    // Installation 51 reads its numbered stores without moving the bar or refreshing
    // `nomesLojas_`, which keeps whatever it held before.
    if (c.NumeroClienteInstalacao == kInstalacaoLojasNumeradas) {
        for (const LojaSaldo& loja : LojasNumeradas(c.LojaAtual)) leLoja(loja, codigo, anoMes, tamanhos, cores);
        return;
    }
    const QList<LojaSaldo> empresas = LojasDaListaEmpresas(c.LojaAtual);
    ProgressBar1->setMaximum(int(empresas.size()));
    ProgressBar1->setValue(0);
    // The names are rebuilt from the list, including the current store, so the own rows also get a
    // name; the current store itself is skipped because it was read above.
    nomesLojas_.clear();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The guard restores the cursor even when `leLoja` throws.
    const auto cursor = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
    for (const LojaSaldo& empresa : empresas) {
        // The bar advances before each read, so it counts the companies visited, the current one
        // included; after a full run it equals the maximum.
        ProgressBar1->setValue(ProgressBar1->value() + 1);
        nomesLojas_.insert(empresa.loja, empresa.nome);
        if (empresa.loja == c.LojaAtual) continue;
        leLoja(empresa, codigo, anoMes, tamanhos, cores);
    }
}

void TfoConsSaldosPorProduto::mostraResultado()
{
    // The rows reach the work table before the query reopens to read them.
    resultado_->grava();
    {
        // The grid reads the rows once, when the query opens again.
        const QSignalBlocker quieto(TTmp019);
        TTmp019->close();
    }
    TTmp019->open();
    // Reopening lands on the first row, and the grid and column hiding are then rebuilt for a
    // model that may be new.
    TTmp019->first();
    montaGrade(true);
    aplicaVisibilidade();
}

void TfoConsSaldosPorProduto::leLoja(const LojaSaldo& loja, int codigo, const QString& anoMes,
                                     const QStringList& tamanhos, const TextosCores& cores)
{
    // A store whose folder cannot be read ends the run, as a store lacking a table does.
    if (!loja.recusa.isEmpty()) throw db::DbError(loja.recusa, db::DbError::Kind::NotFound);
    resultado_->acrescenta(LeSaldosLoja(loja, false, contexto().FilialAtual, anoMes, codigo, tamanhos, cores).linhas);
}

void TfoConsSaldosPorProduto::BtnFecharClick()
{
    close();
}

void TfoConsSaldosPorProduto::closeEvent(QCloseEvent* event)
{
    // The base handler runs first; the datasets are then closed and the global cleared, so a later
    // `AbreConsSaldosPorProduto` builds a new window.
    QWidget::closeEvent(event);
    TEstproma->close();
    TTmp019->close();
    if (foConsSaldosPorProduto == this) foConsSaldosPorProduto = nullptr;  // the next opening makes a new form
}

bool TfoConsSaldosPorProduto::eventFilter(QObject* watched, QEvent* event)
{
    // Entering a search box (not the window coming back to it) switches the list's order.
    if (ProductSearchBoxes::entradaDoUsuario(event)) {
        RegisterForm::runGuarded([this, watched] {
            if (watched == Edit1) Edit1Enter();
            if (watched == Edit2) Edit2Enter();
            if (watched == Edit3) Edit3Enter();
        });
    }
    return QWidget::eventFilter(watched, event);
}

void TfoConsSaldosPorProduto::Edit1Enter()
{
    buscas_->entraCodigo();
}

void TfoConsSaldosPorProduto::Edit2Enter()
{
    buscas_->entraNome();
}

void TfoConsSaldosPorProduto::Edit3Enter()
{
    buscas_->entraReferencia();
}

void TfoConsSaldosPorProduto::Edit1Change()
{
    buscas_->codigoMudou();
}

void TfoConsSaldosPorProduto::Edit2Change()
{
    buscas_->nomeMudou();
}

void TfoConsSaldosPorProduto::Edit3Change()
{
    buscas_->referenciaMudou();
}

void AbreConsSaldosPorProduto(int codReduz)
{
    if (!foundation::VerificaPermissaoUsuario(kAcessoConsultaSaldoProduto, true)) return;
    // An existing window is reused as it stands, with its product list, options and last result.
    if (!foConsSaldosPorProduto) foConsSaldosPorProduto = new TfoConsSaldosPorProduto;
    TfoConsSaldosPorProduto& f = *foConsSaldosPorProduto;
    // Entering the code box before setting the text gives the code search its order first.
    f.Edit1Enter();
    f.Edit1->setText(QString::number(codReduz));
    f.meMesAno->setText(os::Clock::today().toString(QStringLiteral("MM/yyyy")));
    f.show();
    f.raise();
    f.activateWindow();
    // Showing puts the focus into the code box, whose entry empties the boxes; the list stays.
    f.Edit1->setFocus();
    f.Edit1Enter();
}

}  // namespace plexon::products
