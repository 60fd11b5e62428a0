/*
 * Runs the sizes tab of the product form: a grid of the product's TTamanho rows, buttons to
 * include, change and delete one, an edit panel bound through campos_, and a box that includes
 * many sizes from one comma-separated text. Incluir posts a provisional row at once and holds it
 * in edit. OK posts it and registers its grade in one write transaction, while Cancelar deletes
 * the provisional row by the key kept in incluido_. New grades are copied to the other stores only
 * after the write commits. editando_ and habilitados_ together decide which controls can be used.
 */
#include "products/SizesPage.h"

#include "core/Contexto.h"
#include "foundation/FieldGrid.h"
#include "foundation/FormControls.h"
#include "platform/db/Errors.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/db/WriteTransaction.h"
#include "platform/ui/DatasetModel.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FormBlocks.h"
#include "products/CadProduto.h"
#include "products/ProductReservation.h"
#include "products/SizeGrades.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace plexon::products {

namespace {

const QString kCampoTamanho = QStringLiteral("TAMANHO");
const QString kTamanhoInvalido = QStringLiteral("Tamanho Invalido");
const QString kTamanhoExiste = QStringLiteral("Tamanho ja existe");

// Whether the product already has this size (read inside the caller's write).
bool produtoTemTamanho(db::Table& tamanhos, int filial, int codigo, const QString& tamanho)
{
    db::Query q(tamanhos.database().folder(),
                QStringLiteral("SELECT COUNT(*) FROM Tamanho WHERE Filial = ? AND Cod_Reduz = ? AND TAMANHO = ?"));
    q.addBindValue(filial);
    q.addBindValue(codigo);
    q.addBindValue(tamanho);
    q.open();
    // Any count above 0 means the product has the size, including pieces posted earlier in the
    // same bulk include.
    return q.field(0).asInteger() > 0;
}

void novoTamanho(db::Table& tamanhos, int filial, int codigo, const QString& tamanho)
{
    // Leaves the new row in insert with its key fields set; the caller posts it.
    tamanhos.append();
    tamanhos.setValue(QStringLiteral("Filial"), filial);
    tamanhos.setValue(QStringLiteral("Cod_Reduz"), codigo);
    tamanhos.setValue(kCampoTamanho, tamanho);
}

}  // namespace

SizesPage::SizesPage(TFoCadProduto& form) : QObject(&form), form_(form)
{
    criaPagina();
    mostraEdicao(false);
    // The form gets this page's edit panel, its first list box, and lambdas that report editando_
    // and run Cancelar.
    form_.addDetailEdit({QStringLiteral("Tamanho"), PnlEdicaoTamanho->findChild<QWidget*>(QStringLiteral("DbeTamanhoLista1")),
                         [this] { return editando_; }, [this] { TamanhoBotaoCancelarClick(); }, {PnlEdicaoTamanho}});
}

void SizesPage::criaPagina()
{
    QWidget* pagina = form_.TsTamanho;
    db::Table* t = form_.TTamanho;
    QList<ui::GridColumn> colunas{{kCampoTamanho, 70, QStringLiteral("Tamanho")}};
    for (int n = 1; n <= 6; ++n) colunas.append({QStringLiteral("LISTA%1").arg(n), 95, QStringLiteral("Lista %1").arg(n), 4});
    colunas.append({QStringLiteral("GTIN_CodEAN"), 120, QStringLiteral("Cod EAN")});
    modelo_ = new ui::DatasetModel(t, colunas, this);
    DBGridTamanho = new QTableView;
    DBGridTamanho->setObjectName(QStringLiteral("DBGridTamanho"));
    ui::bindTableView(DBGridTamanho, modelo_);
    // The grid only shows rows; every change goes through the buttons and the edit panel.
    DBGridTamanho->setEditTriggers(QAbstractItemView::NoEditTriggers);

    TamanhoBotaoExcluir = form_.makeButton(pagina, QStringLiteral("TamanhoBotaoExcluir"), QStringLiteral("Excluir"),
                                           [this] { TamanhoBotaoExcluirClick(); });
    TamanhoBotaoAlterar = form_.makeButton(pagina, QStringLiteral("TamanhoBotaoAlterar"), QStringLiteral("Alterar"),
                                           [this] { TamanhoBotaoAlterarClick(); });
    TamanhoBotaoIncluir = form_.makeButton(pagina, QStringLiteral("TamanhoBotaoIncluir"), QStringLiteral("Incluir"),
                                           [this] { TamanhoBotaoIncluirClick(); });
    auto* botoes = new QHBoxLayout;
    for (QPushButton* b : {TamanhoBotaoExcluir, TamanhoBotaoAlterar, TamanhoBotaoIncluir}) botoes->addWidget(b);
    botoes->addStretch(1);

    PnlEdicaoTamanho = new QWidget(pagina);
    PnlEdicaoTamanho->setObjectName(QStringLiteral("PnlEdicaoTamanho"));
    foundation::FieldGrid g(PnlEdicaoTamanho, campos_, 3);
    for (int n = 1; n <= 6; ++n)
        g.field(QStringLiteral("Lista %1").arg(n), QStringLiteral("DbeTamanhoLista%1").arg(n), t,
                QStringLiteral("LISTA%1").arg(n));
    g.field(QStringLiteral("Pares por Talão"), QStringLiteral("DbeParesTalao"), t, QStringLiteral("ParesTalao"));
    g.field(QStringLiteral("Quant. por Talão"), QStringLiteral("DbeQuantPorTalao"), t, QStringLiteral("QuantPorTalao"));
    g.field(QStringLiteral("Codigo EAN"), QStringLiteral("DbeGTIN_CodEAN"), t, QStringLiteral("GTIN_CodEAN"), 14);
    g.field(QStringLiteral("Grupo"), QStringLiteral("DbeGrupo"), t, QStringLiteral("Grupo"), 2);
    TamanhoBotaoOK = form_.makeButton(PnlEdicaoTamanho, QStringLiteral("TamanhoBotaoOK"), QStringLiteral("OK"),
                                      [this] { TamanhoBotaoOKClick(); });
    TamanhoBotaoCancelar = form_.makeButton(PnlEdicaoTamanho, QStringLiteral("TamanhoBotaoCancelar"),
                                            QStringLiteral("Cancelar"), [this] { TamanhoBotaoCancelarClick(); });
    auto* edicao = new QVBoxLayout(PnlEdicaoTamanho);
    edicao->setContentsMargins(0, 0, 0, 0);
    edicao->addLayout(g.layout());
    edicao->addLayout(ui::buttonRow({TamanhoBotaoOK, TamanhoBotaoCancelar}));

    EdTamanhos = foundation::edit(QStringLiteral("EdTamanhos"));
    BtnIncluirVarios = form_.makeButton(pagina, QStringLiteral("BtnIncluirVarios"), QStringLiteral("Incluir"),
                                        [this] { BtnIncluirVariosClick(); });
    auto* varios = new QHBoxLayout;
    varios->addWidget(ui::fieldLabel(pagina, {}, QStringLiteral("Tamanhos separados por vírgula sem espaço"), EdTamanhos));
    varios->addWidget(EdTamanhos, 1);
    varios->addWidget(BtnIncluirVarios);
    GbIncluirVarios = foundation::groupBox(QStringLiteral(" Incluir vários de uma só vez "),
                                           QStringLiteral("GbIncluirVarios"), varios);

    auto* layout = new QVBoxLayout(pagina);
    layout->addWidget(DBGridTamanho, 1);
    layout->addLayout(botoes);
    layout->addWidget(PnlEdicaoTamanho);
    layout->addWidget(GbIncluirVarios);
}

void SizesPage::mostraEdicao(bool editando)
{
    editando_ = editando;
    // The edit panel and the bulk box are never shown together, and the grid is locked while a
    // size is in edit.
    PnlEdicaoTamanho->setVisible(editando);
    GbIncluirVarios->setVisible(!editando);
    DBGridTamanho->setEnabled(!editando);
    // A button is usable only outside edit and only when habilitaBotoes last enabled them.
    for (QPushButton* b : {TamanhoBotaoIncluir, TamanhoBotaoAlterar, TamanhoBotaoExcluir, BtnIncluirVarios})
        b->setEnabled(!editando && habilitados_);
}

void SizesPage::habilitaBotoes(bool habilitados)
{
    habilitados_ = habilitados;
    // Reapplied at once; a call made during an edit leaves the buttons off until
    // mostraEdicao(false) ends it.
    mostraEdicao(editando_);
}

void SizesPage::TamanhoBotaoIncluirClick()
{
    // The box opens with four blanks, which the check below refuses if they are left as they are.
    const ui::InputAnswer resposta = ui::inputBox(QStringLiteral("Incluir Novo"), QStringLiteral("Tamanho"),
                                                  QStringLiteral("    "));
    if (!resposta.accepted) return;
    const QString tamanho = resposta.value;
    // A size of blanks only would be stored as no size at all.
    if (tamanho.size() > kMaxCaracteresTamanho || tamanho.trimmed().isEmpty()) {
        // For example, "XXL12" (5 characters) or four blanks gives "Tamanho Invalido".
        ui::error(kTamanhoInvalido);
        return;
    }
    db::Table& t = *form_.TTamanho;
    const int filial = core::contexto().FilialAtual;
    const int produto = form_.TEstProma->value(QStringLiteral("Cod_Reduz")).toInt();
    // One a workstation that died left unconfirmed is free again.
    RemoveDetalhesAbandonados(t.database(), filial, produto);
    novoTamanho(t, filial, produto, tamanho);
    // Provisional and held in edit until its "OK" or "Cancelar".
    try {
        t.postProvisional(tamanhosEmInclusao());
    } catch (const db::DbError& e) {
        // The appended row is cancelled either way; a key violation means the product already has
        // this size, and any other failure shows the engine's text.
        t.cancel();
        if (e.isKeyViolation())
            ui::information(kTamanhoExiste);
        else
            ui::error(e.message());
        return;
    }
    // The posted row's key is kept so that Cancelar can delete it until OK confirms it.
    incluido_ = {t.value(QStringLiteral("Filial")), t.value(QStringLiteral("Cod_Reduz")), tamanho};
    campos_.load();
    mostraEdicao(true);
}

void SizesPage::TamanhoBotaoAlterarClick()
{
    db::Table& t = *form_.TTamanho;
    // Nothing to change on a closed or empty table.
    if (!t.active() || t.isEmpty()) return;
    t.edit();
    campos_.load();
    mostraEdicao(true);
}

void SizesPage::TamanhoBotaoExcluirClick()
{
    db::Table& t = *form_.TTamanho;
    if (!t.active() || t.isEmpty()) return;
    if (!ui::confirm(QStringLiteral("Confirma eliminação deste tamanho ?"))) return;
    t.deleteRecord();  // its grade stays: other products and the stock keep using it
}

void SizesPage::TamanhoBotaoOKClick()
{
    db::Table& t = *form_.TTamanho;
    // OK does nothing unless a row is in edit or insert.
    if (t.state() != db::DatasetState::Edit && t.state() != db::DatasetState::Insert) return;
    // The panel's values go into the row before it is posted.
    campos_.store(&t);
    GradeTamanho grade;
    try {
        db::WriteTransaction unidade(t.database());
        {
            const db::Table::RecordSave ok(t);  // a size being included is one from now on
            t.post();
        }
        // The grade is registered in the same write as the post, so a grade that fails takes the
        // size's post with it.
        grade = RegistraGradeTamanho(t.value(kCampoTamanho).toString());
        unidade.commit();
    } catch (const db::DbError&) {
        // The size stays in edit as it was; a post the failed grade undid is read back.
        if (t.state() == db::DatasetState::Browse) t.refresh();
        throw;
    }
    // Only after the commit: with incluido_ cleared, Cancelar no longer deletes the row, and
    // grades are copied to the other stores outside the write.
    incluido_.clear();
    mostraEdicao(false);
    concluiGrades(grade.situacao == GradeTamanho::Situacao::Criada ? QList<int>{grade.codigo} : QList<int>{},
                  grade.situacao == GradeTamanho::Situacao::SemCodigo);
    TamanhoBotaoIncluir->setFocus();
}

void SizesPage::concluiGrades(const QList<int>& novas, bool semCodigo)
{
    // Each new grade is copied to the other stores in turn; the message about codes running out
    // comes after.
    for (int codigo : novas) ReplicaTamanhosLojas(codigo);
    if (semCodigo)
        ui::message(QStringLiteral(
            "Não há mais código disponível para tamanho. Contate imediatamente a Brixel Informática!"));
}

void SizesPage::TamanhoBotaoCancelarClick()
{
    db::Table& t = *form_.TTamanho;
    // An open edit or insert is undone before the provisional row is deleted.
    if (t.active() && (t.state() == db::DatasetState::Edit || t.state() == db::DatasetState::Insert)) t.cancel();
    // A size that "Incluir" posted goes again: it was never confirmed.
    if (!incluido_.isEmpty())
        core::ExcluiLinhaPorChave(t, tamanhosEmInclusao(), incluido_);
    incluido_.clear();
    mostraEdicao(false);
    DBGridTamanho->setFocus();
}

void SizesPage::BtnIncluirVariosClick()
{
    const QString texto = EdTamanhos->text();
    if (texto.isEmpty()) {
        EdTamanhos->setFocus();  // where the sizes to include are typed
        return;
    }
    db::Table& t = *form_.TTamanho;
    const int filial = core::contexto().FilialAtual;
    const int codigo = form_.TEstProma->value(QStringLiteral("Cod_Reduz")).toInt();
    QList<ui::MessageRequest> avisos;
    QList<int> novas;
    bool semCodigo = false;
    // Abandoned rows are removed before the write starts, as in Incluir.
    RemoveDetalhesAbandonados(t.database(), filial, codigo);
    try {
        // One unit of work: the sizes and their grades all go in, or none. A piece refused is
        // told once the write is over, so no message waits with the company's tables held.
        db::WriteTransaction unidade(t.database());
        // With "P,M,P", P and M are included and the second P is told "Tamanho ja existe", since
        // the first was already posted in this write.
        for (const QString& peca : PecasTamanhos(texto)) {
            if (peca.size() > kMaxCaracteresTamanho) {
                avisos.append({QStringLiteral("Cada tamanho deve ter no máximo 4 caracteres."), {}, ui::MsgKind::Plain});
                continue;
            }
            if (produtoTemTamanho(t, filial, codigo, peca)) {
                avisos.append({kTamanhoExiste, {}, ui::MsgKind::Information});
                continue;
            }
            novoTamanho(t, filial, codigo, peca);
            t.post();
            const GradeTamanho grade = RegistraGradeTamanho(peca);
            // Grades are collected for copying after the commit; SemCodigo from any piece gives
            // one message at the end.
            if (grade.situacao == GradeTamanho::Situacao::Criada) novas << grade.codigo;
            if (grade.situacao == GradeTamanho::Situacao::SemCodigo) semCodigo = true;
        }
        unidade.commit();
    } catch (const db::DbError&) {
        // A piece left in insert is cancelled and the grid is read again before the error goes on
        // to the caller.
        if (t.state() == db::DatasetState::Insert) t.cancel();
        t.refresh();  // the sizes the failed unit had posted are gone again
        throw;
    }
    // Messages are shown in the order the pieces came.
    for (const ui::MessageRequest& aviso : avisos) ui::showMessage(aviso);
    concluiGrades(novas, semCodigo);
    // The text is cleared only when the whole unit went in, so a failed include keeps it for
    // another try.
    EdTamanhos->clear();
    DBGridTamanho->setFocus();
}

}  // namespace plexon::products
