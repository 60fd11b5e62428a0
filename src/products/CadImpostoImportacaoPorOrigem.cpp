/*
 * A dialog that lists and edits the import-tax rates of one product, per country, over the
 * ALIQBASE_Importacao table filtered to one branch and product code. The constructor builds the
 * table with a calculated country-name column, a read-only grid, and a country code edit and a
 * country-name box that are both bound to CodPais. mostraEdicao switches the buttons and the edit
 * box between browsing and editing. Incluir and Alterar put the table into append or edit and set
 * ModoImportacao to "I" or "A"; Gravar validates, stores the bound widgets and posts along with a
 * system-log line. Cancelar and closing the dialog discard a pending edit, and
 * AbreImpostoImportacao runs the dialog modally.
 */
#include "products/CadImpostoImportacaoPorOrigem.h"

#include "core/Contexto.h"
#include "data/UnitOfWorkTable.h"
#include "foundation/FormControls.h"
#include "foundation/LogSistema.h"
#include "foundation/RegisterForm.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/ui/DatasetModel.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/EnterMovesFocus.h"
#include "platform/ui/FormBlocks.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace plexon::products {

namespace {

// The window name recorded by GravaComLogSistema for every insert, alteration and deletion made
// here.
const QString kJanelaImportacao = QStringLiteral("FoCadImpostoImportacaoPorOrigem");
const QString kCampoPais = QStringLiteral("CodPais");

// Builds a read-only edit for the product header. It shows only the value passed to the dialog and
// is not bound to the table.
QLineEdit* campoProduto(const QString& nome, const QString& texto)
{
    QLineEdit* e = foundation::edit(nome);
    e->setText(texto);
    e->setReadOnly(true);
    return e;
}

}  // namespace

TFoCadImpostoImportacaoPorOrigem::TFoCadImpostoImportacaoPorOrigem(int filial, int codigo, const QString& nome,
                                                                   const QString& referencia, bool somenteConsulta,
                                                                   QWidget* parent)
    : RowEditDialog(parent), filial_(filial), codigo_(codigo), somenteConsulta_(somenteConsulta)
{
    setObjectName(QStringLiteral("FoCadImpostoImportacaoPorOrigem"));
    setWindowTitle(QStringLiteral("Brixel - Imposto de Importação Por Origem (País) :"));
    resize(640, 460);
    // The filter keeps only rows of this branch and product code; BtnIncluirClick fills both
    // fields on every new row, so new rows stay inside the filter.
    TbImpostoImp = new db::Table(db::aliases::kBrixel, QStringLiteral("ALIQBASE_Importacao"), this);
    TbImpostoImp->setObjectName(QStringLiteral("TbImpostoImp"));
    TbImpostoImp->setFilter(QStringLiteral("Filial = ? AND Cod_Reduz = ?"), {filial, codigo});
    TbImpostoImp->setFiltered(true);
    // LkpNomePaises is not stored; onCalcFields fills it for each row through nomePais, which runs
    // one query per computed row and yields an empty name for a blank or unknown code.
    TbImpostoImp->addCalculatedField(data::calculatedField(QStringLiteral("LkpNomePaises"), db::FieldType::Text, 60));
    TbImpostoImp->onCalcFields = [this](db::Dataset& ds) {
        ds.setValue(QStringLiteral("LkpNomePaises"), nomePais(ds.value(kCampoPais).toString()));
    };

    auto* produto = new QGridLayout;
    produto->addWidget(new QLabel(QStringLiteral("Código")), 0, 0);
    produto->addWidget(campoProduto(QStringLiteral("EdCodigoProduto"), QString::number(codigo)), 1, 0);
    produto->addWidget(new QLabel(QStringLiteral("Descrição")), 0, 1);
    produto->addWidget(campoProduto(QStringLiteral("EdNomeProduto"), nome), 1, 1);
    produto->addWidget(new QLabel(QStringLiteral("Referência")), 0, 2);
    produto->addWidget(campoProduto(QStringLiteral("EdReferenciaProduto"), referencia), 1, 2);
    produto->setColumnStretch(1, 1);

    DBGrid1 = new QTableView;
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    ui::bindTableView(DBGrid1, new ui::DatasetModel(TbImpostoImp,
                                                    {{QStringLiteral("Filial"), 40},
                                                     {QStringLiteral("Cod_Reduz"), 60, QStringLiteral("Codigo")},
                                                     {kCampoPais, 50, QStringLiteral("Pais")},
                                                     {QStringLiteral("Operacao"), 65, QStringLiteral("Operacao")},
                                                     {QStringLiteral("PercImpImportacao"), 110,
                                                      QStringLiteral("% Imp Importação"), 2},
                                                     {QStringLiteral("LkpNomePaises"), 220, QStringLiteral("Nome Pais")}},
                                                    this));
    // The grid only selects rows; values change only through the edit box below it.
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);

    DbeCodPais = foundation::edit(QStringLiteral("DbeCodPais"), 4);
    campos_.bind(DbeCodPais, TbImpostoImp, kCampoPais);
    DbcNomePais = new QComboBox;
    DbcNomePais->setObjectName(QStringLiteral("DbcNomePais"));
    // Countries are read once, at construction, sorted by name. Each item's text is the name and
    // its data is the code, which DbcNomePaisChange and the code edit's handler both rely on.
    db::Query paises(db::aliases::kBrixel, QStringLiteral("SELECT CODIGO, NOME FROM PAISES ORDER BY NOME"));
    paises.open();
    for (paises.first(); !paises.eof(); paises.next())
        DbcNomePais->addItem(paises.field(1).asString(), paises.field(0).asString());
    // Nothing is preselected; mostraLinha sets the box from the current row.
    DbcNomePais->setCurrentIndex(-1);
    // The name chooses the code: a second box of the country, locked with it while a rate is altered.
    campos_.bind(DbcNomePais, TbImpostoImp, kCampoPais);
    DbePercImpImportacao = foundation::edit(QStringLiteral("DbePercImpImportacao"));
    campos_.bind(DbePercImpImportacao, TbImpostoImp, QStringLiteral("PercImpImportacao"));
    connect(DbcNomePais, &QComboBox::activated, this, &TFoCadImpostoImportacaoPorOrigem::DbcNomePaisChange);
    // Typing a code selects the matching name. An unknown code makes findData return -1, which
    // clears the box.
    connect(DbeCodPais, &QLineEdit::textEdited, this, [this] {
        DbcNomePais->setCurrentIndex(DbcNomePais->findData(DbeCodPais->text().trimmed()));
    });
    GbDadosImposto = foundation::groupBox(
        QStringLiteral("Dados do Imposto de Acordo com o País e Tipo de Operação:"), QStringLiteral("GbDadosImposto"),
        ui::labelledGrid({{new QLabel(QStringLiteral("Pais")), DbeCodPais},
                          {new QLabel(QStringLiteral("Nome País")), DbcNomePais},
                          {new QLabel(QStringLiteral("% Imp Importação")), DbePercImpImportacao}}));

    // Each button calls its handler through a member pointer. autoDefault is off, so a focused
    // button does not become the dialog's default.
    auto botao = [this](const char* nome, const char* texto, void (TFoCadImpostoImportacaoPorOrigem::*handler)()) {
        QPushButton* b = foundation::guardedButton(this, QLatin1String(nome), QString::fromUtf8(texto),
                                                   [this, handler] { (this->*handler)(); });
        b->setAutoDefault(false);
        return b;
    };
    BtnIncluir = botao("BtnIncluir", "Incluir", &TFoCadImpostoImportacaoPorOrigem::BtnIncluirClick);
    BtnAlterar = botao("BtnAlterar", "Alterar", &TFoCadImpostoImportacaoPorOrigem::BtnAlterarClick);
    BtnExcluir = botao("BtnExcluir", "Excluir", &TFoCadImpostoImportacaoPorOrigem::BtnExcluirClick);
    BtnSair = botao("BtnSair", "Sair", &TFoCadImpostoImportacaoPorOrigem::BtnSairClick);
    BtnGravar = botao("BtnGravar", "Gravar", &TFoCadImpostoImportacaoPorOrigem::BtnGravarClick);
    BtnCancelar = botao("BtnCancelar", "Cancelar", &TFoCadImpostoImportacaoPorOrigem::BtnCancelarClick);
    // Enter goes from the country's code to its name, to the rate and to "Gravar".
    setTabOrder(DbeCodPais, DbcNomePais);
    setTabOrder(DbcNomePais, DbePercImpImportacao);
    setTabOrder(DbePercImpImportacao, BtnGravar);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(foundation::groupBox(QStringLiteral("Produto :"), QStringLiteral("GbProduto"), produto));
    layout->addWidget(DBGrid1, 1);
    layout->addWidget(GbDadosImposto);
    layout->addLayout(ui::buttonRow({BtnIncluir, BtnAlterar, BtnExcluir, BtnGravar, BtnCancelar, BtnSair}));
    ui::EnterMovesFocus::install(this);
    // The lambdas report the edit as active while ModoImportacao is set and as an insert when it
    // is "I"; the cancel action goes to BtnCancelarClick.
    addRowEdit({QStringLiteral("Dados do Imposto"), DbePercImpImportacao, [this] { return !ModoImportacao.isEmpty(); },
                [this] { BtnCancelarClick(); }, {GbDadosImposto, BtnGravar, BtnCancelar},
                [this] { return ModoImportacao == QLatin1String("I"); }});
    // On every scroll the bound widgets are reloaded, so the edit box always shows the grid's
    // current row.
    connect(TbImpostoImp, &db::Dataset::scrolled, this, [this] { mostraLinha(); });
    // The table is opened before mostraLinha so the first row can load, and the dialog starts in
    // browse mode.
    TbImpostoImp->open();
    mostraLinha();
    mostraEdicao(false);
}

void TFoCadImpostoImportacaoPorOrigem::mostraLinha()
{
    // Copies the current row's values into every widget bound in campos_.
    campos_.load();
}

QString TFoCadImpostoImportacaoPorOrigem::nomePais(const QString& codigo) const
{
    // A blank code returns empty without querying PAISES.
    if (codigo.trimmed().isEmpty()) return {};
    db::Query q(db::aliases::kBrixel, QStringLiteral("SELECT NOME FROM PAISES WHERE CODIGO = ?"));
    q.addBindValue(codigo.trimmed());
    q.open();
    return q.isEmpty() ? QString() : q.field(0).asString();
}

void TFoCadImpostoImportacaoPorOrigem::mostraEdicao(bool editando)
{
    // In browse mode only Incluir, Alterar, Excluir and Sair show; while editing only Gravar and
    // Cancelar do.
    for (QPushButton* b : {BtnIncluir, BtnAlterar, BtnExcluir, BtnSair}) b->setVisible(!editando);
    for (QPushButton* b : {BtnGravar, BtnCancelar}) b->setVisible(editando);
    // Opened from a consulted product, the rates only show.
    for (QPushButton* b : {BtnIncluir, BtnAlterar, BtnExcluir}) b->setEnabled(!somenteConsulta_);
    GbDadosImposto->setEnabled(editando);
    DBGrid1->setEnabled(!editando);
    // Clearing the mode makes BtnGravarClick a no-op and marks the row edit as inactive.
    if (!editando) ModoImportacao.clear();
}

void TFoCadImpostoImportacaoPorOrigem::BtnIncluirClick()
{
    // Checked here as well, besides the disabled button.
    if (somenteConsulta_) return;
    TbImpostoImp->append();
    TbImpostoImp->setValue(QStringLiteral("Filial"), filial_);
    TbImpostoImp->setValue(QStringLiteral("Cod_Reduz"), codigo_);
    // New rows always get Operacao "I"; an alteration leaves Operacao as it was.
    TbImpostoImp->setValue(QStringLiteral("Operacao"), QStringLiteral("I"));
    mostraLinha();
    mostraEdicao(true);
    ModoImportacao = QStringLiteral("I");
    DbeCodPais->setFocus();
}

void TFoCadImpostoImportacaoPorOrigem::BtnAlterarClick()
{
    // An empty table has no row to alter.
    if (somenteConsulta_ || TbImpostoImp->isEmpty()) return;
    TbImpostoImp->edit();
    mostraLinha();
    mostraEdicao(true);
    ModoImportacao = QStringLiteral("A");
    // As for a new rate, the country first: typed, its code replaces the one shown.
    DbeCodPais->setFocus();
    DbeCodPais->selectAll();
}

void TFoCadImpostoImportacaoPorOrigem::DbcNomePaisChange()
{
    // Copies the chosen name's code into the code edit only when a name is selected and the edit
    // is writable.
    if (DbcNomePais->currentIndex() >= 0 && !DbeCodPais->isReadOnly())
        DbeCodPais->setText(DbcNomePais->currentData().toString());
}

void TFoCadImpostoImportacaoPorOrigem::BtnGravarClick()
{
    // Outside insert or alteration there is nothing to save.
    if (ModoImportacao.isEmpty()) return;
    const QString codigo = DbeCodPais->text().trimmed();
    QString erros;
    if (codigo.isEmpty()) erros += QStringLiteral("\n Codigo do Pais em branco");
    // A blank code also yields an empty name, so it reports both errors. For example, code "999"
    // missing from PAISES reports only the blank-name error.
    if (nomePais(codigo).isEmpty()) erros += QStringLiteral("\n Nome do Pais em branco");
    // The rate is only checked for being blank; its number is not validated here.
    if (DbePercImpImportacao->text().trimmed().isEmpty()) erros += QStringLiteral("\n Aliquota em branco");
    if (!erros.isEmpty()) {
        ui::message(QStringLiteral("Erros encontrados impedem a gravação do registro : \n\n") + erros +
                    QStringLiteral("\n\nFavor conferir e tentar novamente"));
        DbeCodPais->setFocus();
        return;
    }
    // The widgets are written into the row before CodPais is read, so the log names the country
    // that is saved.
    campos_.store(TbImpostoImp);
    const QString pais = TbImpostoImp->value(kCampoPais).toString();
    // The log operation is "I" for an insert and "E" for an alteration; deletion below uses "X".
    const bool inclusao = ModoImportacao == QLatin1String("I");
    const core::Contexto& c = core::contexto();
    // The rate and its log line are written together; a failure leaves the row in edit.
    foundation::GravaComLogSistema(
        TbImpostoImp->database(), [this] { TbImpostoImp->post(); }, c.FilialAtual, kJanelaImportacao,
        inclusao ? QStringLiteral("I") : QStringLiteral("E"), c.CodUsuario,
        (inclusao ? QStringLiteral("Inclusão de Aliquota de Imp de Importação  |Pais ")
                  : QStringLiteral("Alteração de Aliquota de Imp de Importação  |Pais ")) +
            pais);
    mostraEdicao(false);
    BtnIncluir->setFocus();
}

void TFoCadImpostoImportacaoPorOrigem::BtnCancelarClick()
{
    // Cancelling only when the table is appending or editing; mostraLinha then reloads the
    // restored row, so typed values are dropped.
    if (TbImpostoImp->state() != db::DatasetState::Browse) TbImpostoImp->cancel();
    mostraLinha();
    mostraEdicao(false);
    BtnIncluir->setFocus();
}

void TFoCadImpostoImportacaoPorOrigem::BtnExcluirClick()
{
    // With no rows there is nothing to confirm or delete.
    if (TbImpostoImp->isEmpty()) return;
    if (!ui::confirm(QStringLiteral("Confirma exclusao do registro"))) return;
    // The country is read before deleteRecord removes the row, so the log line can name it.
    const QString pais = TbImpostoImp->value(kCampoPais).toString();
    const core::Contexto& c = core::contexto();
    foundation::GravaComLogSistema(TbImpostoImp->database(), [this] { TbImpostoImp->deleteRecord(); }, c.FilialAtual,
                                   kJanelaImportacao, QStringLiteral("X"), c.CodUsuario,
                                   QStringLiteral("Exclusão de Aliquota de Imp de Importação  |Pais ") + pais);
}

void TFoCadImpostoImportacaoPorOrigem::BtnSairClick()
{
    close();
}

void TFoCadImpostoImportacaoPorOrigem::done(int resultado)
{
    // Any unposted append or edit is discarded whatever the dialog's result, then the table is
    // closed before the base class finishes.
    if (TbImpostoImp->active() && TbImpostoImp->state() != db::DatasetState::Browse) TbImpostoImp->cancel();
    TbImpostoImp->close();
    RowEditDialog::done(resultado);
}

void AbreImpostoImportacao(int filial, int codigo, const QString& nome, const QString& referencia, bool somenteConsulta)
{
    // The dialog lives on the stack for the duration of its modal run.
    TFoCadImpostoImportacaoPorOrigem dialogo(filial, codigo, nome, referencia, somenteConsulta);
    ui::execModal(dialogo);
}

}  // namespace plexon::products
