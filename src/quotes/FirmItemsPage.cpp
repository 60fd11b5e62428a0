/*
 * Builds and drives the firm editor's two stacked item pages over the header and item tables it is
 * given. The grid page lists the items and offers Incluir, Alterar and Excluir. The entry page
 * edits the current item record: its number boxes are bound through numeros_, and carrega and
 * grava copy its descriptions. ModoItem ("I" or "A") marks an item as open and gates the handlers.
 * GravarClick saves the item, recalculates the totals and posts the header in one transaction. On
 * a database error it puts both records back into edit with the typed values, then rethrows.
 */
#include "quotes/FirmItemsPage.h"

#include "core/Currency.h"
#include "core/DatasetHelpers.h"
#include "foundation/FormControls.h"
#include "foundation/RegisterForm.h"
#include "platform/db/Errors.h"
#include "platform/db/Table.h"
#include "platform/db/WriteTransaction.h"
#include "platform/ui/DatasetModel.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/EnterMovesFocus.h"
#include "platform/ui/FormBlocks.h"
#include "platform/ui/LeaveCheck.h"
#include "quotes/EscolheProdServ.h"
#include "quotes/ItemPricing.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace plexon::quotes {

using core::Currency;

namespace {

// The stored fields of the current record, to write them again after a rolled-back save.
QVariantMap valores(db::Table& t)
{
    // Collects the value of each field that the table's definition lists, keyed by field name.
    QVariantMap v;
    for (const db::FieldDef& f : t.definition().fields) v.insert(f.name, t.value(f.name));
    return v;
}

void repoe(db::Table& t, const QVariantMap& v)
{
    // Writes each snapshot value back by field name. GravarClick calls this only after putting the
    // record back into append or edit.
    for (auto it = v.begin(); it != v.end(); ++it) t.setValue(it.key(), it.value());
}

// A button whose handler runs behind the editor's error boundary.
QPushButton* botaoProtegido(QWidget* pai, const char* nome, const char* texto, std::function<void()> h)
{
    QPushButton* b = foundation::guardedButton(pai, QLatin1String(nome), QString::fromUtf8(texto), std::move(h));
    // Auto-default is off so that the button does not become the default when it has focus and get
    // pressed by Enter.
    b->setAutoDefault(false);
    return b;
}

bool emEdicao(db::Table& t)
{
    // True only while the record is being inserted or edited. grava, ExcluirClick, the rollback
    // and CalculaTotais all decide by this whether to write or to reopen.
    return t.state() == db::DatasetState::Insert || t.state() == db::DatasetState::Edit;
}

}  // namespace

FirmItemsPage::FirmItemsPage(QWidget* area, db::Table& cabecalho, db::Table& itens)
    : QObject(area), cabecalho_(cabecalho), itens_(itens)
{
    // The stack holds the grid page first and the entry page second. mostraConsulta and
    // abreCadastro switch between them by widget.
    PcItens = new QStackedWidget(area);
    PcItens->setObjectName(QStringLiteral("PcItens"));
    criaConsulta();
    criaCadastro();
    auto* layout = new QVBoxLayout(area);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(PcItens);
}

void FirmItemsPage::criaConsulta()
{
    auto* grupo = new QGroupBox(QStringLiteral("Consulta Itens"));
    TsConsultaItens = grupo;
    grupo->setObjectName(QStringLiteral("TsConsultaItens"));
    DBGridItens = new QTableView;
    DBGridItens->setObjectName(QStringLiteral("DBGridItens"));
    QList<ui::GridColumn> colunas{{QStringLiteral("TipoItem"), 45, QStringLiteral("Tipo")},
                                  {QStringLiteral("Item"), 40},
                                  {QStringLiteral("Cod_Reduz"), 60, QStringLiteral("Código")},
                                  {QStringLiteral("Descr_Prod"), 240, QStringLiteral("Descrição")}};
    // The grid shows the four fixed columns followed by the price columns from colunasPrecos(2).
    auto* modelo = new ui::DatasetModel(&itens_, colunas << colunasPrecos(2), this);
    ui::bindTableView(DBGridItens, modelo);
    ui::enterMovesToNextColumn(DBGridItens);
    const auto botao = [grupo](const char* nome, const char* texto, std::function<void()> h) {
        return botaoProtegido(grupo, nome, texto, std::move(h));
    };
    BtnIncItem = botao("BtnIncItem", "Incluir", [this] { IncluirClick(); });
    BtnAltItem = botao("BtnAltItem", "Alterar", [this] { AlterarClick(); });
    BtnExcItem = botao("BtnExcItem", "Excluir", [this] { ExcluirClick(); });
    auto* botoes = new QHBoxLayout;
    for (QPushButton* b : {BtnIncItem, BtnAltItem, BtnExcItem}) botoes->addWidget(b);
    botoes->addStretch(1);
    auto* layout = new QVBoxLayout(grupo);
    layout->addWidget(DBGridItens, 1);
    layout->addLayout(botoes);
    PcItens->addWidget(grupo);
}

void FirmItemsPage::criaCadastro()
{
    auto* grupo = new QGroupBox(QStringLiteral("Cadastra Itens"));
    TsCadastraItens = grupo;
    grupo->setObjectName(QStringLiteral("TsCadastraItens"));
    EdDescrProd = foundation::edit(QStringLiteral("EdDescrProd"), 50);
    EdDescrProd2 = foundation::edit(QStringLiteral("EdDescrProd2"), 50);
    EdQuantidade = foundation::edit(QStringLiteral("EdQuantidade"));
    EdPrecoUniBru = foundation::edit(QStringLiteral("EdPrecoUniBru"));
    EdValDesc = foundation::edit(QStringLiteral("EdValDesc"));
    EdPerDesc = foundation::edit(QStringLiteral("EdPerDesc"));
    EdTotalItem = foundation::edit(QStringLiteral("EdTotalItem"));
    EdTotalItem->setReadOnly(true);
    EdTotalItem->setFocusPolicy(Qt::NoFocus);
    // The five number boxes are bound to their item fields with 2 decimals. The total box is
    // read-only and takes no focus, so it is only ever shown.
    for (auto [e, campo] : {std::pair{EdQuantidade, "Quantidade"}, std::pair{EdPrecoUniBru, "PrecoUniBru"},
                            std::pair{EdValDesc, "ValDesc"}, std::pair{EdPerDesc, "PerDesc"},
                            std::pair{EdTotalItem, "TotalItem"}})
        numeros_.liga(e, QLatin1String(campo), 2);
    for (QLineEdit* e : {EdQuantidade, EdPrecoUniBru, EdValDesc, EdPerDesc})
        ui::checkOnLeave(e, [this] {
            foundation::RegisterForm::runGuarded([this] { CalculaPrecoLiq(); });
            return true;  // a refused number puts the focus back itself
        });

    const auto botao = [grupo](const char* nome, const char* texto, std::function<void()> h) {
        return botaoProtegido(grupo, nome, texto, std::move(h));
    };
    BtnPecasServicos = botao("BtnPecasServicos", "Peças / Serviços", [this] { PecasServicosClick(); });
    BtnGravarItem = botao("BtnGravarItem", "Gravar", [this] { GravarClick(); });
    BtnCancelarItem = botao("BtnCancelarItem", "Cancelar", [this] { CancelarClick(); });

    auto* grade = new QGridLayout;
    const auto linha = [&](int r, const char* rotulo, QWidget* campo, int coluna = 0) {
        grade->addWidget(ui::fieldLabel(grupo, {}, QString::fromUtf8(rotulo), campo), r, 2 * coluna);
        grade->addWidget(campo, r, 2 * coluna + 1);
    };
    grade->addWidget(BtnPecasServicos, 0, 0, 1, 2);
    linha(1, "Descrição", EdDescrProd);
    grade->addWidget(EdDescrProd2, 2, 1);
    linha(3, "Quantidade", EdQuantidade);
    linha(3, "Preço Un.Bruto", EdPrecoUniBru, 1);
    linha(4, "Desconto R$", EdValDesc);
    linha(4, "Desconto %", EdPerDesc, 1);
    linha(5, "Total do Item", EdTotalItem);
    auto* layout = new QVBoxLayout(grupo);
    layout->addLayout(grade);
    layout->addStretch(1);
    layout->addLayout(ui::buttonRow({BtnGravarItem, BtnCancelarItem}));
    PcItens->addWidget(grupo);
}

DocumentKey FirmItemsPage::documento() const
{
    // The open document's own branch: a document of another branch stays in its branch.
    return {cabecalho_.value(QStringLiteral("Filial")).toInt(), cabecalho_.value(QStringLiteral("Tipo")).toString(),
            cabecalho_.value(QStringLiteral("Codigo")).toInt()};
}

DocumentItems FirmItemsPage::itens() const
{
    // Each call makes a new DocumentItems over the items table's database, keyed to the header
    // currently open.
    return DocumentItems(itens_.database(), documento());
}

void FirmItemsPage::mostraConsulta(bool editavel)
{
    // The flag is remembered so that Gravar and Cancelar return to the list with the same buttons
    // enabled.
    editavel_ = editavel;
    PcItens->setCurrentWidget(TsConsultaItens);
    DBGridItens->setEnabled(true);
    for (QPushButton* b : {BtnIncItem, BtnAltItem, BtnExcItem}) b->setEnabled(editavel);
}

void FirmItemsPage::abreCadastro(QWidget* foco)
{
    // The boxes are loaded from the record before the page shows. The grid and the list buttons
    // are then disabled, so the current item cannot change while it is open.
    carrega();
    PcItens->setCurrentWidget(TsCadastraItens);
    DBGridItens->setEnabled(false);
    for (QPushButton* b : {BtnIncItem, BtnAltItem, BtnExcItem}) b->setEnabled(false);
    if (foco) foco->setFocus();
}

void FirmItemsPage::carrega()
{
    EdDescrProd->setText(itens_.value(QStringLiteral("Descr_Prod")).toString());
    EdDescrProd2->setText(itens_.value(QStringLiteral("Descr_Prod2")).toString());
    numeros_.carrega(itens_);
}

bool FirmItemsPage::grava()
{
    // Returns false when the record is not in insert or edit, or when numeros_.grava refuses a
    // number. The descriptions are written only after the numbers have gone through.
    if (!emEdicao(itens_) || !numeros_.grava(itens_)) return false;
    itens_.setValue(QStringLiteral("Descr_Prod"), EdDescrProd->text());
    itens_.setValue(QStringLiteral("Descr_Prod2"), EdDescrProd2->text());
    return true;
}

void FirmItemsPage::IncluirClick()
{
    const DocumentKey doc = documento();
    // Does nothing when the header has no type, when the document cannot be changed, or while
    // another item is open.
    if (doc.tipo.isEmpty() || !editavel_ || itemAberto()) return;
    ModoItem = QStringLiteral("I");
    // With no stored item there is no earlier quantity for the save to move a reservation from.
    guardado_.reset();
    // The item number comes from proximoNumero. The key fields copy the header's branch, code and
    // type, so the new item belongs to the open document.
    const int numero = itens().proximoNumero();
    itens_.append();
    itens_.setValue(QStringLiteral("Filial"), doc.filial);
    itens_.setValue(QStringLiteral("NumOrca"), doc.codigo);
    itens_.setValue(QStringLiteral("Tipo"), doc.tipo);
    itens_.setValue(QStringLiteral("Item"), numero);
    abreCadastro();
}

void FirmItemsPage::AlterarClick()
{
    // Altering needs an open item table with a current record, and no other item open.
    if (!editavel_ || itemAberto() || !itens_.active() || itens_.isEmpty()) return;
    // Nothing is released here: the save moves the reservation from the stored quantity to the
    // new one, and a cancel has nothing to give back.
    if (!core::EditaRegistro(itens_)) return;
    ModoItem = QStringLiteral("A");
    // Snapshots the type, number, product, quantity and net price as stored. The save receives it,
    // and the rollback uses its type and number to find the record again.
    guardado_ =
        ItemGuardado{itens_.value(QStringLiteral("TipoItem")).toString(), itens_.value(QStringLiteral("Item")).toInt(),
                     itens_.value(QStringLiteral("Cod_Reduz")).toInt(),
                     Currency::fromDouble(itens_.value(QStringLiteral("Quantidade")).toDouble()),
                     Currency::fromDouble(itens_.value(QStringLiteral("PrecoUniLiq")).toDouble())};
    // Unlike Incluir, the focus starts on the quantity box.
    abreCadastro(EdQuantidade);
}

void FirmItemsPage::ExcluirClick()
{
    if (!editavel_ || itemAberto() || !itens_.active() || itens_.isEmpty()) return;
    if (!ui::confirm(QStringLiteral("Confirma exclusão do registro ?"))) return;
    // The item, its reservation, its labour entries and the stored totals go together.
    itens().excluiETotaliza(itens_);
    // Applied only while the header itself is in insert or edit.
    if (emEdicao(cabecalho_)) assumeTotaisGravados(cabecalho_);
    DBGridItens->setFocus();
}

void FirmItemsPage::GravarClick()
{
    // grava copies the boxes into the record. The choice check and the item check can each stop
    // the save with the entry page still open.
    if (!itemAberto() || !grava()) return;
    if (!confereEscolhaNaTela(itens_, BtnPecasServicos)) return;
    // The net price and the total are recalculated, and the total box refreshed, before the item
    // values are checked against the screen.
    quotes::CalculaPrecoLiq(itens_);
    numeros_.mostra(itens_, {QStringLiteral("TotalItem")});
    if (!confereItemNaTela(itens_, [this](const QString& campo) { return numeros_.caixa(campo); })) return;
    // Snapshots are taken before the transaction so that a failed write can put back what was
    // typed.
    const QVariantMap item = valores(itens_);
    const QVariantMap cabecalho = valores(cabecalho_);
    try {
        // In order: the item is saved with no balance check, the totals are summed into the
        // header, the header is posted, and the transaction commits.
        db::WriteTransaction transacao(itens_.database());
        itens().grava(itens_, guardado_, VerificacaoSaldo::Nenhuma);
        quotes::CalculaTotais(cabecalho_);
        cabecalho_.post();
        transacao.commit();
    } catch (const db::DbError&) {
        // Nothing was written: the item and the header go back to being edited as they were.
        if (!emEdicao(itens_)) {
            itens_.refresh();
            if (ModoItem == QLatin1String("I")) {
                itens_.append();
            } else if (!itens_.locate(QStringList{QStringLiteral("TipoItem"), QStringLiteral("Item")},
                                      QVariantList{guardado_->tipoItem, guardado_->item}) ||
                       !core::EditaRegistro(itens_)) {
                CancelarClick();
                throw;
            }
            repoe(itens_, item);
        }
        // The header is reopened the same way; its typed values are restored only when
        // EditaRegistro succeeds.
        if (!emEdicao(cabecalho_)) {
            cabecalho_.refresh();
            if (core::EditaRegistro(cabecalho_)) repoe(cabecalho_, cabecalho);
        }
        // After restoring, the error is always rethrown, and the entry page stays open.
        throw;
    }
    // On success the open-item state is cleared and the header is reopened for editing before the
    // list comes back.
    ModoItem.clear();
    guardado_.reset();
    core::EditaRegistro(cabecalho_);
    mostraConsulta(editavel_);
    DBGridItens->setFocus();
}

void FirmItemsPage::CancelarClick()
{
    // cancel drops the item record's unsaved changes, including a record that was just appended.
    itens_.cancel();
    ModoItem.clear();
    guardado_.reset();
    mostraConsulta(editavel_);
    DBGridItens->setFocus();
}

void FirmItemsPage::cancelaItemAberto()
{
    // Also cancels a record left in insert or edit when no item is marked open.
    if (itemAberto() || emEdicao(itens_)) CancelarClick();
}

void FirmItemsPage::PecasServicosClick()
{
    // The typed values go into the record first, so the picker copies the product into them and
    // carrega then shows the result.
    if (!itemAberto() || !grava()) return;  // what was typed stays with the item
    // The product sources are created once, on first use, and kept in fontes_.
    if (!fontes_.tbPec) fontes_ = criaFontesProdutos(this, EditorServido::Firma);
    mostraEscolheProdServ(fontes_.tbPec, fontes_.qrServ, itens_, EditorServido::Firma);
    carrega();
    EdQuantidade->setFocus();
}

void FirmItemsPage::CalculaPrecoLiq()
{
    // Runs only with an item open and its numbers accepted; only the total box is refreshed.
    if (!itemAberto() || !grava()) return;
    quotes::CalculaPrecoLiq(itens_);
    numeros_.mostra(itens_, {QStringLiteral("TotalItem")});
}

void FirmItemsPage::CalculaTotais()
{
    // Totals go only into a header already in insert or edit; nothing is posted here.
    if (emEdicao(cabecalho_)) quotes::CalculaTotais(cabecalho_);
}

}  // namespace plexon::quotes
