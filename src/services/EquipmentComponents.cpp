// The component pages of the equipment register: products picked from the product register,
// or, at installation 75, components typed with their asset data. Of the two panels of a page
// only one is enabled at a time, painted light yellow.
#include "services/CadEquipamentos.h"

#include "core/Contexto.h"
#include "core/DatasetHelpers.h"
#include "data/UnitOfWorkTable.h"
#include "foundation/FormControls.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FormBlocks.h"
#include "services/EquipmentRecords.h"
#include "platform/ui/OrderedGridModel.h"
#include "services/SearchBox.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace plexon::services {

using core::contexto;

namespace {

// The name of the calculated field added to tbCompon, which is also the product page's column
// bound to it.
const QString kReferencia = QStringLiteral("Referencia");
// The product orders of the choice list: index of each and the field its search box matches.
struct OrdemProdutoComponente {
    const char* indice;
    const char* campo;
};
const OrdemProdutoComponente kOrdensProdutoComponente[] = {
    {"", "Cod_Reduz"}, {"Referencia do produto", "REFERENCIA"}, {"Nome", "NOME1"}};

// Builds a table view over the model. NoEditTriggers keeps its cells from opening editors, so
// components change only through the panels' buttons and edits.
QTableView* componentGrid(const QString& nome, ui::DatasetModel* modelo)
{
    auto* grade = new QTableView;
    grade->setObjectName(nome);
    ui::bindTableView(grade, modelo);
    grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    return grade;
}

}  // namespace

// Builds the page for components picked from the product register. A list panel shows tbCompon
// with Incluir, Excluir and Fechar. A choice panel holds the component's description, a product
// search box, the product grid, and Gravar and Cancelar.
void TFoCadEquipamentos::criaComponentesProduto()
{
    TabSheet3 = addPage(QStringLiteral("TabSheet3"), QStringLiteral("Componentes"));
    // The product's reference beside each component, looked up by its code alone.
    tbCompon->addCalculatedField(data::calculatedField(kReferencia, db::FieldType::Text, 20));
    // Runs one query on the Brixel database for each record computed; when no product has that
    // code, the reference is left empty.
    tbCompon->onCalcFields = [](db::Dataset& d) {
        db::Query q(QStringLiteral("Brixel"), QStringLiteral("SELECT REFERENCIA FROM Estproma WHERE Cod_Reduz = ?"));
        q.addBindValue(d.value(QStringLiteral("CodComponente")));
        q.open();
        d.setValue(kReferencia, q.isEmpty() ? QString() : q.field(0).asString());
    };
    // Each column gives a field name, a width and a header; Referência shows the calculated field.
    modeloComp_ = new ui::DatasetModel(tbCompon,
                                       {{QStringLiteral("Item"), 50, QStringLiteral("Item")},
                                        {QStringLiteral("CodComponente"), 70, QStringLiteral("Código")},
                                        {kReferencia, 120, QStringLiteral("Referência")},
                                        {QStringLiteral("Descricao"), 300, QStringLiteral("Descrição")}},
                                       this);
    DBGridComp = componentGrid(QStringLiteral("DBGridComp"), modeloComp_);
    PanelListaComp = painelAlternado(QStringLiteral("PanelListaComp"));
    BtIncluirComp = makeButton(PanelListaComp, QStringLiteral("BtIncluirComp"), QStringLiteral("Incluir"),
                               [this] { BtIncluirCompClick(); });
    BtExcluirComp = makeButton(PanelListaComp, QStringLiteral("BtExcluirComp"), QStringLiteral("Excluir"),
                               [this] { BtExcluirCompClick(); });
    BtFecharComp = makeButton(PanelListaComp, QStringLiteral("BtFecharComp"), QStringLiteral("Fechar"),
                              [this] { BtFecharCompClick(); });
    auto* lista = new QVBoxLayout(PanelListaComp);
    lista->addWidget(DBGridComp, 1);
    lista->addLayout(ui::buttonRow({BtIncluirComp, BtExcluirComp, BtFecharComp}));

    PanelEscolhaComp = painelAlternado(QStringLiteral("PanelEscolhaComp"));
    DBEditDescrComp = foundation::edit(QStringLiteral("DBEditDescrComp"));
    // This binding lets camposComp_.load and camposComp_.store move Descricao between the edit and
    // the current tbCompon record.
    camposComp_.bind(DBEditDescrComp, tbCompon, QStringLiteral("Descricao"));
    EdPesqProd = foundation::edit(QStringLiteral("EdPesqProd"));
    EdPesqProd->installEventFilter(this);
    // Only textEdited, which comes from the user's typing, runs the search; setText and clear do
    // not emit it. Errors go to runGuarded.
    connect(EdPesqProd, &QLineEdit::textEdited, this, [this] { runGuarded([this] { EdPesqProdChange(); }); });
    // The product list uses an OrderedGridModel, so a header click can set the column it is
    // ordered by.
    modeloProd_ = new ui::OrderedGridModel(tbProd,
                                       {{QStringLiteral("Cod_Reduz"), 70, QStringLiteral("Código")},
                                        {QStringLiteral("REFERENCIA"), 120, QStringLiteral("Referência")},
                                        {QStringLiteral("NOME1"), 300, QStringLiteral("Descrição")},
                                        {QStringLiteral("UNID_PAD"), 50, QStringLiteral("Unid.")}},
                                       this);
    DBGridProd = componentGrid(QStringLiteral("DBGridProd"), modeloProd_);
    // A double-click takes the current tbProd record as the component.
    connect(DBGridProd, &QTableView::doubleClicked, this, [this] { runGuarded([this] { DBGridProdDblClick(); }); });
    // A header click changes the product order. DBGridProdTitleClick ignores any column after the
    // third, so Unid. has no order.
    connect(DBGridProd->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int c) { runGuarded([this, c] { DBGridProdTitleClick(c); }); });
    BtGravarComp = makeButton(PanelEscolhaComp, QStringLiteral("BtGravarComp"), QStringLiteral("Gravar"),
                              [this] { BtGravarCompClick(); });
    BtCancelarComp = makeButton(PanelEscolhaComp, QStringLiteral("BtCancelarComp"), QStringLiteral("Cancelar"),
                                [this] { BtCancelarCompClick(); });
    auto* escolha = new QVBoxLayout(PanelEscolhaComp);
    auto* linha = new QHBoxLayout;
    linha->addWidget(ui::fieldLabel(PanelEscolhaComp, QString(), QStringLiteral("Componente:"), DBEditDescrComp));
    linha->addWidget(DBEditDescrComp, 2);
    linha->addWidget(ui::fieldLabel(PanelEscolhaComp, QString(), QStringLiteral("Pesquisar:"), EdPesqProd));
    linha->addWidget(EdPesqProd, 1);
    escolha->addLayout(linha);
    escolha->addWidget(DBGridProd, 1);
    escolha->addLayout(ui::buttonRow({BtGravarComp, BtCancelarComp}));

    // The list panel takes two parts of the page's height and the choice panel three.
    auto* layout = new QVBoxLayout(TabSheet3);
    layout->addWidget(PanelListaComp, 2);
    layout->addWidget(PanelEscolhaComp, 3);
}

// Builds the page for components typed with their asset data. A list panel holds Incluir, Alterar,
// Excluir and Fechar. An edit panel holds eight edits bound to tbCompon through camposLivre_.
void TFoCadEquipamentos::criaComponentesLivres()
{
    TabSheet4 = addPage(QStringLiteral("TabSheet4"), QStringLiteral("Componentes"));
    modeloLivre_ = new ui::DatasetModel(tbCompon,
                                        {{QStringLiteral("Item"), 50, QStringLiteral("Item")},
                                         {QStringLiteral("Descricao"), 300, QStringLiteral("Descrição")},
                                         {QStringLiteral("Marca"), 160, QStringLiteral("Marca")}},
                                        this);
    DBGridLivre = componentGrid(QStringLiteral("DBGridLivre"), modeloLivre_);
    PanelListaLivre = painelAlternado(QStringLiteral("PanelListaLivre"));
    BtIncluirLivre = makeButton(PanelListaLivre, QStringLiteral("BtIncluirLivre"), QStringLiteral("Incluir"),
                                [this] { BtIncluirLivreClick(); });
    BtAlterarLivre = makeButton(PanelListaLivre, QStringLiteral("BtAlterarLivre"), QStringLiteral("Alterar"),
                                [this] { BtAlterarLivreClick(); });
    BtExcluirLivre = makeButton(PanelListaLivre, QStringLiteral("BtExcluirLivre"), QStringLiteral("Excluir"),
                                [this] { BtExcluirLivreClick(); });
    // Fechar on this page runs the same handler as the product page's Fechar.
    BtFecharLivre = makeButton(PanelListaLivre, QStringLiteral("BtFecharLivre"), QStringLiteral("Fechar"),
                               [this] { BtFecharCompClick(); });
    auto* lista = new QVBoxLayout(PanelListaLivre);
    lista->addWidget(DBGridLivre, 1);
    lista->addLayout(ui::buttonRow({BtIncluirLivre, BtAlterarLivre, BtExcluirLivre, BtFecharLivre}));

    PanelEdicaoLivre = painelAlternado(QStringLiteral("PanelEdicaoLivre"));
    struct Campo {
        const char* nome;
        const char* campo;
        const char* legenda;
    };
    // Each entry gives the edit's object name, its tbCompon field and its label. The buttons later
    // find DBEditDescrLivre by this name to focus it.
    const Campo campos[] = {{"DBEditDescrLivre", "Descricao", "Descrição:"},
                            {"DBEditItemLivre", "Item", "Item:"},
                            {"DBEditMarcaLivre", "Marca", "Marca:"},
                            {"DBEditHP", "HP", "HP:"},
                            {"DBEditKWH", "KWH", "KWH:"},
                            {"DBEditDataAqLivre", "DataAquisicao", "Data Aquisição:"},
                            {"DBEditValorAqLivre", "ValorAquisicao", "Valor Aquisição:"},
                            {"DBEditValorMercLivre", "ValorMercado", "Valor Mercado:"}};
    auto* grade = new QGridLayout;
    int linha = 0;
    // Lays the edits out two per row: entry n goes on row n/2, with its label in column (n%2)*2
    // and the edit beside it. For example, KWH (n=4) lands on row 2, columns 0 and 1, and
    // DataAquisicao (n=5) on row 2, columns 2 and 3.
    for (const Campo& c : campos) {
        QLineEdit* e = foundation::edit(QLatin1String(c.nome));
        // Item is shown but cannot be typed; gravaComponente numbers it for a new component.
        if (QLatin1String(c.campo) == QLatin1String("Item")) e->setReadOnly(true);
        camposLivre_.bind(e, tbCompon, QLatin1String(c.campo));
        grade->addWidget(ui::fieldLabel(PanelEdicaoLivre, QString(), QString::fromUtf8(c.legenda), e), linha / 2,
                         (linha % 2) * 2);
        grade->addWidget(e, linha / 2, (linha % 2) * 2 + 1);
        ++linha;
    }
    BtGravarLivre = makeButton(PanelEdicaoLivre, QStringLiteral("BtGravarLivre"), QStringLiteral("Gravar"),
                               [this] { BtGravarLivreClick(); });
    BtCancelarLivre = makeButton(PanelEdicaoLivre, QStringLiteral("BtCancelarLivre"), QStringLiteral("Cancelar"),
                                 [this] { BtCancelarLivreClick(); });
    auto* edicao = new QVBoxLayout(PanelEdicaoLivre);
    edicao->addLayout(grade);
    edicao->addLayout(ui::buttonRow({BtGravarLivre, BtCancelarLivre}));

    // When tbCompon moves to another record and no component is in edit, the bound edits reload to
    // show it. During an edit they keep what was typed.
    connect(tbCompon, &db::Dataset::scrolled, this, [this] {
        if (!componenteEmEdicao()) camposComponente().load();
    });

    auto* layout = new QVBoxLayout(TabSheet4);
    layout->addWidget(PanelListaLivre, 2);
    layout->addWidget(PanelEdicaoLivre, 1);
}

// Points tbCompon at the components of the current branch and CodigoComponentes.
void TFoCadEquipamentos::ligaComponentes()
{
    // The components of the record being edited: none yet for a new equipment.
    const bool aberta = tbCompon->active();
    // The dataset is reopened only if it was open before, so a closed one stays closed under its
    // new range.
    if (aberta) tbCompon->close();
    tbCompon->setRange({contexto().FilialAtual, CodigoComponentes});
    if (aberta) tbCompon->open();
}

void TFoCadEquipamentos::BotaoComponentesClick()
{
    // The free-typed page is used when kComponentesLivres holds, and the product page otherwise.
    // Either way its list panel is enabled and the other panel disabled, and showPages shows only
    // that page.
    const bool livres = kComponentesLivres.holds();
    QWidget* pagina = livres ? TabSheet4 : TabSheet3;
    if (livres)
        ativaPainel(PanelListaLivre, PanelEdicaoLivre);
    else
        ativaPainel(PanelListaComp, PanelEscolhaComp);
    showPages({pagina}, pagina);
}

void TFoCadEquipamentos::BtFecharCompClick()
{
    // A component left in insert or edit is cancelled before the view returns to TabSheet2, so
    // leaving the page does not leave tbCompon in edit.
    if (componenteEmEdicao()) cancelaComponente();
    showPages({TabSheet2}, TabSheet2);
}

foundation::FieldBindings& TFoCadEquipamentos::camposComponente()
{
    // Uses the same test as BotaoComponentesClick, so load and store act on the edits of the page
    // in use.
    return kComponentesLivres.holds() ? camposLivre_ : camposComp_;
}

bool TFoCadEquipamentos::componenteEmEdicao() const
{
    // Only the Insert and Edit states count as editing.
    return tbCompon->state() == db::DatasetState::Insert || tbCompon->state() == db::DatasetState::Edit;
}

void TFoCadEquipamentos::incluiComponente()
{
    // A new component gets CodComponente 0, which BtGravarCompClick treats as no product picked
    // yet. For an equipment with no code, CodCompressor stays 0 until postComponent gives it a
    // provisional one.
    tbCompon->append();
    tbCompon->setValue(QStringLiteral("Filial"), contexto().FilialAtual);
    tbCompon->setValue(QStringLiteral("CodCompressor"), CodigoComponentes);
    tbCompon->setValue(QStringLiteral("CodComponente"), 0);
    camposComponente().load();
}

void TFoCadEquipamentos::gravaComponente()
{
    camposComponente().store(tbCompon);
    // Read before the call, because postComponent changes CodigoComponentes through its reference.
    const bool semCodigo = CodigoComponentes == 0;
    // For an equipment with no code, postComponent sets CodigoComponentes to a provisional code
    // and ReservaComponentes to its lock.
    postComponent(*tbCompon, contexto().FilialAtual, CodigoComponentes, ReservaComponentes);
    // ligaComponentes then moves tbCompon's range to the provisional code, so the new component
    // shows in the list.
    if (semCodigo) ligaComponentes();
    camposComponente().load();
}

void TFoCadEquipamentos::cancelaComponente()
{
    tbCompon->cancel();
    // Reloads the edits from the record that is current after the cancel.
    camposComponente().load();
}

void TFoCadEquipamentos::excluiComponente()
{
    // Nothing is deleted from a closed or empty table; otherwise the current component is deleted
    // only after confirmation.
    if (!tbCompon->active() || tbCompon->isEmpty()) return;
    if (ui::confirm(QStringLiteral("Confirma exclusão do registro"))) tbCompon->deleteRecord();
}

void TFoCadEquipamentos::BtIncluirCompClick()
{
    incluiComponente();
    ativaPainel(PanelEscolhaComp, PanelListaComp);
    // Focus goes to the product grid, where a double-click picks the component.
    DBGridProd->setFocus();
}

void TFoCadEquipamentos::DBGridProdDblClick()
{
    // Nothing happens unless a component is in insert or edit and the product list has a record.
    if (!componenteEmEdicao() || tbProd->isEmpty()) return;
    const int produto = tbProd->value(QStringLiteral("Cod_Reduz")).toInt();
    // A product code outside -kMaiorCodigoComponente-1 to kMaiorCodigoComponente is refused with a
    // warning, and CodComponente keeps its value.
    if (produto > kMaiorCodigoComponente || produto < -kMaiorCodigoComponente - 1) {
        ui::warning(QStringLiteral("O produto %1 não pode ser componente: o código do componente vai até %2.")
                        .arg(produto)
                        .arg(kMaiorCodigoComponente));
        return;
    }
    tbCompon->setValue(QStringLiteral("CodComponente"), produto);
    // The edit gets the product's NOME1; gravaComponente stores it into Descricao through
    // camposComp_.store.
    DBEditDescrComp->setText(tbProd->value(QStringLiteral("NOME1")).toString());
}

void TFoCadEquipamentos::DBGridProdTitleClick(int coluna)
{
    // Only columns 0 to 2 have an entry in kOrdensProdutoComponente, so any other column is
    // ignored.
    if (coluna < 0 || coluna > 2) return;
    // EdPesqProdChange reads OrdemProduto to choose its search field.
    OrdemProduto = coluna;
    modeloProd_->setOrderColumn(coluna);
    core::TrocaIndice(*tbProd, QLatin1String(kOrdensProdutoComponente[coluna].indice));
}

void TFoCadEquipamentos::EdPesqProdEnter()
{
    // clear does not emit textEdited, so the product list is not searched again.
    EdPesqProd->clear();
}

void TFoCadEquipamentos::EdPesqProdChange()
{
    // Searches the product list for the typed text in the field of the current order; the third
    // argument is true only for the code order.
    PesquisaNaLista(*modeloProd_, QLatin1String(kOrdensProdutoComponente[OrdemProduto].campo), OrdemProduto == 0,
                    EdPesqProd->text());
}

void TFoCadEquipamentos::BtGravarCompClick()
{
    if (!componenteEmEdicao()) return;
    // A component with no product picked is not saved, and the choice panel stays enabled.
    if (tbCompon->value(QStringLiteral("CodComponente")).toInt() == 0) {
        ui::information(QStringLiteral("Falta escolher o componente."));
        return;
    }
    // If gravaComponente throws, ativaPainel is not reached and the choice panel stays enabled.
    gravaComponente();
    ativaPainel(PanelListaComp, PanelEscolhaComp);
}

void TFoCadEquipamentos::BtCancelarCompClick()
{
    cancelaComponente();
    ativaPainel(PanelListaComp, PanelEscolhaComp);
}

void TFoCadEquipamentos::BtExcluirCompClick()
{
    excluiComponente();
}

void TFoCadEquipamentos::BtIncluirLivreClick()
{
    incluiComponente();
    ativaPainel(PanelEdicaoLivre, PanelListaLivre);
    findChild<QLineEdit*>(QStringLiteral("DBEditDescrLivre"))->setFocus();
}

void TFoCadEquipamentos::BtAlterarLivreClick()
{
    if (!tbCompon->active() || tbCompon->isEmpty()) return;
    // If the record cannot be put in edit, it stays unchanged and the list panel stays enabled.
    if (!core::EditaRegistro(*tbCompon)) return;
    camposComponente().load();
    ativaPainel(PanelEdicaoLivre, PanelListaLivre);
    findChild<QLineEdit*>(QStringLiteral("DBEditDescrLivre"))->setFocus();
}

void TFoCadEquipamentos::BtGravarLivreClick()
{
    if (!componenteEmEdicao()) return;
    // A new component goes through gravaComponente, which numbers Item and may give the equipment
    // a provisional code. An edited one only stores the edits and posts.
    if (tbCompon->state() == db::DatasetState::Insert) {
        gravaComponente();
    } else {
        camposComponente().store(tbCompon);
        tbCompon->post();
    }
    ativaPainel(PanelListaLivre, PanelEdicaoLivre);
}

void TFoCadEquipamentos::BtCancelarLivreClick()
{
    cancelaComponente();
    ativaPainel(PanelListaLivre, PanelEdicaoLivre);
}

void TFoCadEquipamentos::BtExcluirLivreClick()
{
    excluiComponente();
}

}  // namespace plexon::services
