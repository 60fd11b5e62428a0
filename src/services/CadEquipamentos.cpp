// The equipment register: list, record page, group choice and the printed list.
#include "services/CadEquipamentos.h"

#include "core/Contexto.h"
#include "foundation/FormControls.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/print/ReportOutput.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FormBlocks.h"
#include "services/EquipmentRecords.h"
#include "services/EquipmentReport.h"
#include "platform/ui/OrderedGridModel.h"
#include "services/SearchBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace plexon::services {

using core::contexto;

namespace {

// Passed as the first argument of every table, of the code numbering, of the component removal and
// of the report, so all of them use the same value.
const QString kBrixel = QStringLiteral("Brixel");
// Fields of the list orders, by the index of the clicked title.
const QString kCamposOrdemEquipamento[] = {QStringLiteral("CODIGO"), QStringLiteral("DESCRICAO"), QStringLiteral("MODELO")};

}  // namespace

TFoCadEquipamentos::TFoCadEquipamentos(QWidget* parent) : RegisterForm(parent)
{
    setObjectName(QStringLiteral("FoCadEquipamentos"));
    setWindowTitle(QStringLiteral("Cadastro de Equipamentos"));
    // tbCompr holds the record being included or altered; qrCompr only feeds the list, so the list
    // can be reordered and searched without moving the edited record.
    tbCompr = new db::Table(kBrixel, QStringLiteral("Compress"), this);
    tbCompr->setObjectName(QStringLiteral("tbCompr"));
    qrCompr = new db::Query(this);
    qrCompr->setObjectName(QStringLiteral("qrCompr"));
    tbCompon = new db::Table(kBrixel, QStringLiteral("CompreIt"), this);
    tbCompon->setObjectName(QStringLiteral("tbCompon"));
    tbProd = new db::Table(kBrixel, QStringLiteral("Estproma"), this);
    tbProd->setObjectName(QStringLiteral("tbProd"));
    // A second cursor on the same table as tbCompr, so filtering it down to groups never moves or
    // filters the record being edited.
    tbGrupo = new db::Table(kBrixel, QStringLiteral("Compress"), this);
    tbGrupo->setObjectName(QStringLiteral("tbGrupo"));
    criaLista();
    criaCadastro();
    criaComponentesProduto();
    criaComponentesLivres();
    // A component being chosen or typed, on the page of the installation.
    const auto livres = [] { return kComponentesLivres.holds(); };
    // Both detail edits share the name "Componentes", and only one can be active: the product grid
    // where kComponentesLivres does not hold, the typed edit where it does. Each is cancelled by
    // its own handler. DBGridProd, PanelEscolhaComp and the child found by name are read now, so
    // the page builders above must run first.
    addDetailEdit({QStringLiteral("Componentes"), DBGridProd, [=, this] { return !livres() && componenteEmEdicao(); },
                   [this] { BtCancelarCompClick(); }, {PanelEscolhaComp}});
    addDetailEdit({QStringLiteral("Componentes"), findChild<QWidget*>(QStringLiteral("DBEditDescrLivre")),
                   [=, this] { return livres() && componenteEmEdicao(); }, [this] { BtCancelarLivreClick(); },
                   {PanelEdicaoLivre}});
    detailsFollow(tbCompr, {QStringLiteral("Filial"), QStringLiteral("Codigo")});
    // The page is reloaded on a move only while no record is being included or altered, so typed
    // but unsaved values are not overwritten.
    connect(tbCompr, &db::Dataset::scrolled, this, [this] {
        if (ModoDocumento.isEmpty()) fields().load();
    });
    resize(760, 520);
}

void TFoCadEquipamentos::criaLista()
{
    QWidget* pagina = listPage();
    EdPesquisa = caixaPesquisa(QStringLiteral("EdPesquisa"), this, [this] { EdPesquisaChange(); });
    // Four columns are shown, but only the first three can order the list, matching the three
    // fields in kCamposOrdemEquipamento.
    modeloLista_ = new ui::OrderedGridModel(qrCompr,
                                        {{QStringLiteral("Codigo"), 70, QStringLiteral("Código")},
                                         {QStringLiteral("Descricao"), 300, QStringLiteral("Descrição")},
                                         {QStringLiteral("Modelo"), 130, QStringLiteral("Modelo")},
                                         {QStringLiteral("Marca"), 160, QStringLiteral("Marca")}},
                                        this);
    DBGrid1 = gradeOrdenada(QStringLiteral("DBGrid1"), modeloLista_, [this](int c) { DBGrid1TitleClick(c); });
    BotaoIncluir = makeButton(pagina, QStringLiteral("BotaoIncluir"), QStringLiteral("Incluir"), [this] { BotaoIncluirClick(); });
    BotaoAlterar = makeButton(pagina, QStringLiteral("BotaoAlterar"), QStringLiteral("Alterar"), [this] { BotaoAlterarClick(); });
    BotaoExcluir = makeButton(pagina, QStringLiteral("BotaoExcluir"), QStringLiteral("Excluir"), [this] { BotaoExcluirClick(); });
    BotaoFechar = makeButton(pagina, QStringLiteral("BotaoFechar"), QStringLiteral("Fechar"), [this] { BotaoFecharClick(); });
    BotaoImprimir =
        makeButton(pagina, QStringLiteral("BotaoImprimir"), QStringLiteral("Imprimir"), [this] { BotaoImprimirClick(); });
    auto* layout = new QVBoxLayout(pagina);
    auto* busca = new QHBoxLayout;
    busca->addWidget(ui::fieldLabel(pagina, QStringLiteral("LabelPesquisa"), QStringLiteral("Pesquizar:"), EdPesquisa));
    busca->addWidget(EdPesquisa, 1);
    layout->addLayout(busca);
    layout->addWidget(DBGrid1, 1);
    layout->addLayout(ui::buttonRow({BotaoIncluir, BotaoAlterar, BotaoExcluir, BotaoImprimir, BotaoFechar}));
}

void TFoCadEquipamentos::criaCadastro()
{
    TabSheet2 = addPage(QStringLiteral("TabSheet2"), QStringLiteral("Cadastro"));
    DBEditCodigo = foundation::edit(QStringLiteral("DBEditCodigo"));
    // The code is never typed: BotaoIncluirClick fills it, and it is taken again when the new
    // record is posted.
    DBEditCodigo->setEnabled(false);
    DBEditDescricao = foundation::edit(QStringLiteral("DBEditDescricao"));
    DBEditModelo = foundation::edit(QStringLiteral("DBEditModelo"));
    DBCheckBoxGrupo = new QCheckBox(QStringLiteral("Grupo de Equipamentos"));
    DBCheckBoxGrupo->setObjectName(QStringLiteral("DBCheckBoxGrupo"));
    connect(DBCheckBoxGrupo, &QCheckBox::clicked, this, [this] { runGuarded([this] { DBCheckBoxGrupoClick(); }); });
    DBLookupComboBoxGrupo = new QComboBox;
    DBLookupComboBoxGrupo->setObjectName(QStringLiteral("DBLookupComboBoxGrupo"));
    // These bindings are filled by fields().load and written back by fields().store in
    // BotaoGravarClick.
    fields().bind(DBEditCodigo, tbCompr, QStringLiteral("Codigo"));
    fields().bind(DBEditDescricao, tbCompr, QStringLiteral("Descricao"));
    fields().bind(DBEditModelo, tbCompr, QStringLiteral("Modelo"));
    fields().bind(DBCheckBoxGrupo, tbCompr, QStringLiteral("Grupo"));
    fields().bind(DBLookupComboBoxGrupo, tbCompr, QStringLiteral("CodGrupo"));

    auto* grade = ui::labelledGrid({
        {ui::fieldLabel(TabSheet2, QString(), QStringLiteral("Código:"), DBEditCodigo), DBEditCodigo},
        {ui::fieldLabel(TabSheet2, QString(), QStringLiteral("Descrição:"), DBEditDescricao), DBEditDescricao},
        {ui::fieldLabel(TabSheet2, QString(), QStringLiteral("Modelo:"), DBEditModelo), DBEditModelo},
        {new QLabel, DBCheckBoxGrupo},
        {ui::fieldLabel(TabSheet2, QString(), QStringLiteral("Grupo:"), DBLookupComboBoxGrupo), DBLookupComboBoxGrupo},
    });

    // Always built, but FormShow shows it only where kComponentesLivres holds.
    PanelPatrimonio = new QGroupBox;
    PanelPatrimonio->setObjectName(QStringLiteral("PanelPatrimonio"));
    struct Campo {
        const char* nome;
        const char* campo;
        const char* legenda;
    };
    // Each entry gives the edit's object name, the bound field and the caption, in row order.
    const Campo campos[] = {{"DBEditMarca", "Marca", "Marca:"},
                            {"DBEditNumeroBem", "NumeroBem", "Nº do Bem:"},
                            {"DBEditDataAquisicao", "DataAquisicao", "Data Aquisição:"},
                            {"DBEditValorAquisicao", "ValorAquisicao", "Valor Aquisição:"},
                            {"DBEditValorMercado", "ValorMercado", "Valor Mercado:"}};
    auto* gradePatrimonio = new QGridLayout(PanelPatrimonio);
    int linha = 0;
    // The five entries fill rows 0 to 4, which leaves linha at 5 for the observation memo below.
    for (const Campo& c : campos) {
        QLineEdit* e = foundation::edit(QLatin1String(c.nome));
        fields().bind(e, tbCompr, QLatin1String(c.campo));
        gradePatrimonio->addWidget(ui::fieldLabel(PanelPatrimonio, QString(), QString::fromUtf8(c.legenda), e), linha, 0);
        gradePatrimonio->addWidget(e, linha++, 1);
    }
    QPlainTextEdit* obs = foundation::memo(QStringLiteral("DBMemoObservacao"));
    fields().bind(obs, tbCompr, QStringLiteral("Observacao"));
    gradePatrimonio->addWidget(ui::fieldLabel(PanelPatrimonio, QString(), QStringLiteral("Observações:"), obs), linha, 0);
    gradePatrimonio->addWidget(obs, linha, 1);

    BotaoGravar = makeButton(TabSheet2, QStringLiteral("BotaoGravar"), QStringLiteral("Gravar"), [this] { BotaoGravarClick(); });
    BotaoCancelar =
        makeButton(TabSheet2, QStringLiteral("BotaoCancelar"), QStringLiteral("Cancelar"), [this] { BotaoCancelarClick(); });
    cancelsRecord(BotaoCancelar);
    BotaoComponentes = makeButton(TabSheet2, QStringLiteral("BotaoComponentes"), QStringLiteral("Componentes"),
                                  [this] { BotaoComponentesClick(); });
    auto* layout = new QVBoxLayout(TabSheet2);
    layout->addLayout(grade);
    layout->addWidget(PanelPatrimonio);
    layout->addStretch(1);
    layout->addLayout(ui::buttonRow({BotaoComponentes, BotaoGravar, BotaoCancelar}));
}

void TFoCadEquipamentos::FormShow()
{
    // Each dataset is opened only when closed, but the groups are reloaded every time.
    abreTabelas();
    PanelPatrimonio->setVisible(kComponentesLivres.holds());
    // Both orders go back to the code column on each showing, so closing and reopening the form
    // always lists by code.
    OrdemLista = 0;
    OrdemProduto = 0;
    modeloLista_->setOrderColumn(0);
    modeloProd_->setOrderColumn(0);
    ModoDocumento.clear();
    mostraLista();
    AbreListaEquipamentos();
}

void TFoCadEquipamentos::abreTabelas()
{
    // Product choice is limited to rows whose Origem is "R"; the filter is set only when the table
    // is opened.
    if (!tbProd->active()) {
        tbProd->setIndexName(QString());
        tbProd->setFilter(QStringLiteral("Origem = ?"), {QStringLiteral("R")});
        tbProd->setFiltered(true);
        tbProd->open();
    }
    if (!tbCompr->active()) tbCompr->open();
    if (!tbCompon->active()) {
        // The component link is set before tbCompon opens.
        ligaComponentes();
        tbCompon->open();
    }
    carregaGrupos();
}

void TFoCadEquipamentos::carregaGrupos()
{
    // The groups of every branch, by description; a member keeps the group's code.
    if (tbGrupo->active()) tbGrupo->close();
    // Closed and reopened each time, so groups created since the last load appear as choices.
    tbGrupo->setIndexFieldNames(QStringLiteral("Descricao"));
    tbGrupo->setFilter(QStringLiteral("Grupo = ?"), {true});
    tbGrupo->setFiltered(true);
    tbGrupo->open();
    // Cleared first, so a reload does not duplicate entries; each item shows the description and
    // carries the group's code as its data.
    DBLookupComboBoxGrupo->clear();
    for (tbGrupo->first(); !tbGrupo->eof(); tbGrupo->next())
        DBLookupComboBoxGrupo->addItem(tbGrupo->value(QStringLiteral("Descricao")).toString(),
                                       tbGrupo->value(QStringLiteral("Codigo")));
}

void TFoCadEquipamentos::FormClose()
{
    // An open include or alter is cancelled first, which removes the components of a new record
    // and releases its hold; only then are the five datasets closed.
    if (!ModoDocumento.isEmpty()) BotaoCancelarClick();
    for (db::Dataset* d : {static_cast<db::Dataset*>(tbCompr), static_cast<db::Dataset*>(qrCompr),
                           static_cast<db::Dataset*>(tbCompon), static_cast<db::Dataset*>(tbProd),
                           static_cast<db::Dataset*>(tbGrupo)})
        d->close();
}

void TFoCadEquipamentos::mostraLista()
{
    showList();
    DBGrid1->setFocus();
}

void TFoCadEquipamentos::AbreListaEquipamentos()
{
    // The SQL is rebuilt on each call with the current branch and order. For example, after a
    // click on title 1 the list ends in ORDER BY DESCRICAO. OrdemLista stays within 0 to 2, so the
    // array index is always valid.
    qrCompr->close();
    qrCompr->clearSql();
    qrCompr->addSql(QStringLiteral("SELECT *"));
    qrCompr->addSql(QStringLiteral("  FROM COMPRESS"));
    qrCompr->addSql(QStringLiteral(" WHERE FILIAL = :PFIL"));
    qrCompr->addSql(QStringLiteral("ORDER BY ") + kCamposOrdemEquipamento[OrdemLista]);
    qrCompr->bindValue(QStringLiteral("PFIL"), contexto().FilialAtual);
    qrCompr->open();
}

void TFoCadEquipamentos::DBGrid1TitleClick(int coluna)
{
    // Column 3 (Marca) and any out-of-range index are ignored, which keeps OrdemLista a valid
    // index into the three order fields.
    if (coluna < 0 || coluna > 2) return;
    OrdemLista = coluna;
    modeloLista_->setOrderColumn(coluna);
    AbreListaEquipamentos();
}

void TFoCadEquipamentos::EdPesquisaEnter()
{
    // Runs when the box gets focus (see eventFilter), so each search starts from empty text.
    EdPesquisa->clear();
}

void TFoCadEquipamentos::EdPesquisaChange()
{
    // The search runs on the field the list is ordered by, and is told whether that order is the
    // code column.
    PesquisaNaLista(*modeloLista_, kCamposOrdemEquipamento[OrdemLista], OrdemLista == 0, EdPesquisa->text());
}

void TFoCadEquipamentos::BotaoIncluirClick()
{
    // The branch is read once, so the record's Filial and its numbering use the same value.
    const int filial = contexto().FilialAtual;
    ModoDocumento = foundation::kIncludeMode;
    // 0 means the new record has no components yet, so a cancel has nothing to remove.
    CodigoComponentes = 0;
    tbCompr->append();
    tbCompr->setValue(QStringLiteral("Filial"), filial);
    tbCompr->setValue(QStringLiteral("Codigo"), nextEquipmentCode(kBrixel, filial));
    // A new record starts as a non-group with no group, so the group choice is enabled below.
    tbCompr->setValue(QStringLiteral("Grupo"), false);
    tbCompr->setValue(QStringLiteral("CodGrupo"), 0);
    ligaComponentes();
    // Loaded after the defaults are set, so the page shows them.
    fields().load();
    DBLookupComboBoxGrupo->setEnabled(true);
    showPages({TabSheet2}, TabSheet2);
    DBEditDescricao->setFocus();
}

void TFoCadEquipamentos::BotaoAlterarClick()
{
    // Nothing happens on an empty or closed list.
    if (!qrCompr->active() || qrCompr->isEmpty()) return;
    const QVariantList chave{qrCompr->value(QStringLiteral("Filial")), qrCompr->value(QStringLiteral("Codigo"))};
    // The list row is located in tbCompr by branch and code; if it is not found there, nothing
    // changes.
    if (!tbCompr->findKey(chave)) return;
    tbCompr->edit();
    ModoDocumento = foundation::kAlterMode;
    // An existing record keeps its components under its own code.
    CodigoComponentes = chave[1].toInt();
    ligaComponentes();
    fields().load();
    // A record that is itself a group cannot choose a group.
    DBLookupComboBoxGrupo->setEnabled(!DBCheckBoxGrupo->isChecked());
    showPages({TabSheet2}, TabSheet2);
    DBEditDescricao->setFocus();
}

void TFoCadEquipamentos::DBCheckBoxGrupoClick()
{
    // Marking the record as a group clears its group choice and stores 0. Unmarking only enables
    // the choice again, so CodGrupo stays 0 until a group is picked.
    if (DBCheckBoxGrupo->isChecked()) {
        DBLookupComboBoxGrupo->setCurrentIndex(-1);
        tbCompr->setValue(QStringLiteral("CodGrupo"), 0);
    }
    DBLookupComboBoxGrupo->setEnabled(!DBCheckBoxGrupo->isChecked());
}

void TFoCadEquipamentos::BotaoGravarClick()
{
    // Saving waits until any component being chosen or typed has been closed.
    if (!detailEditsClosed()) return;
    fields().store(tbCompr);
    // CodGrupo is never left null: a group, or a record with no choice, stores 0.
    if (DBCheckBoxGrupo->isChecked() || tbCompr->value(QStringLiteral("CodGrupo")).isNull())
        tbCompr->setValue(QStringLiteral("CodGrupo"), 0);
    if (ModoDocumento == foundation::kIncludeMode) {
        // The code is taken again where it is posted, and the components entered meanwhile
        // follow it in the same transaction.
        CodigoComponentes = postNewEquipment(*tbCompr, CodigoComponentes);
        ReservaComponentes.release();
    } else {
        tbCompr->post();
    }
    ModoDocumento.clear();
    // Groups are reloaded so a record just marked as a group becomes a choice.
    carregaGrupos();
    mostraLista();
    AbreListaEquipamentos();
}

void TFoCadEquipamentos::BotaoCancelarClick()
{
    // Component edits are cancelled before anything else. Then the components of a new record are
    // removed from the current branch, but only when the record has a component code other than 0.
    cancelDetailEdits();
    if (ModoDocumento == foundation::kIncludeMode && CodigoComponentes != 0)
        removeComponents(kBrixel, contexto().FilialAtual, CodigoComponentes);
    ReservaComponentes.release();
    // The dataset is cancelled only in insert or edit state, so a call with nothing open skips it.
    if (tbCompr->state() == db::DatasetState::Insert || tbCompr->state() == db::DatasetState::Edit) tbCompr->cancel();
    ModoDocumento.clear();
    CodigoComponentes = 0;
    // Reloads the page from whatever record is now current.
    fields().load();
    mostraLista();
}

void TFoCadEquipamentos::BotaoExcluirClick()
{
    if (!qrCompr->active() || qrCompr->isEmpty()) return;
    if (!ui::confirm(QStringLiteral("Confirma exclusão do registro"))) return;
    // The list row is located by key; if it is missing, nothing is deleted, but the list is still
    // rebuilt.
    if (tbCompr->findKey({qrCompr->value(QStringLiteral("Filial")), qrCompr->value(QStringLiteral("Codigo"))}))
        deleteEquipment(*tbCompr);
    AbreListaEquipamentos();
}

void TFoCadEquipamentos::BotaoFecharClick()
{
    close();
}

void TFoCadEquipamentos::BotaoImprimirClick()
{
    auto relatorio = RelacaoEquipamentos(kBrixel);
    // The report is built from kBrixel and shown as a preview.
    print::previewReport(*relatorio);
}

bool TFoCadEquipamentos::eventFilter(QObject* watched, QEvent* event)
{
    // Focus entering either search box clears it. The event is still passed on to the base class,
    // so its own handling is kept.
    if (event->type() == QEvent::FocusIn) {
        if (watched == EdPesquisa) runGuarded([this] { EdPesquisaEnter(); });
        if (watched == EdPesqProd) runGuarded([this] { EdPesqProdEnter(); });
    }
    return RegisterForm::eventFilter(watched, event);
}

}  // namespace plexon::services
