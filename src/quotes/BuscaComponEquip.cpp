/*
 * Offers the components linked to one equipment that the document does not hold yet as part items,
 * and adds the ones the user picks. FormShow runs one query and fills the grid with a description,
 * a starting quantity and a checked "Incluir" cell per component. The product code, list price and
 * unit ride along on the description cell under kPapelProduto. On OK, BitBtn1Click turns each
 * checked row with a quantity that rounds to non-zero into a NovoItem and hands the list to
 * DocumentItems::incluiItens with the stock check given at construction. mostraBuscaComponEquip
 * calls FormShow before the modal run, because the constructor leaves the grid empty.
 */
#include "quotes/BuscaComponEquip.h"

#include "foundation/RegisterForm.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FormBlocks.h"

#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <cmath>

namespace plexon::quotes {

using core::Currency;

namespace {

// FormShow binds the seven placeholders in order: branch, branch, equipment, branch, document
// type, document number, item type. The NOT EXISTS drops products already on the document with
// that item type, so opening the dialog again never offers a component twice. FormShow sets the
// grid quantity itself rather than reading QUANTIDADE.
const QString kComponentes = QStringLiteral(
    "SELECT A.COD_REDUZ, A.NOME1, 1 AS QUANTIDADE, A.LISTA1, A.UNID_PAD, A.PRODUTOCONTROLADO"
    "  FROM ESTPROMA A"
    " WHERE A.FILIAL = ?"
    "   AND A.COD_REDUZ IN (SELECT B.CODCOMPONENTE FROM COMPREIT B"
    "                        WHERE B.FILIAL = ? AND B.CODCOMPRESSOR = ?)"
    "   AND NOT EXISTS (SELECT 1 FROM ORCAOFII C"
    "                    WHERE C.FILIAL = ? AND C.TIPO = ? AND C.NUMORCA = ?"
    "                      AND C.TIPOITEM = ? AND C.COD_REDUZ = A.COD_REDUZ)"
    " ORDER BY A.NOME1");
// Origin code that FormShow compares against: when the profile keeps components to production and
// the document's origin is any other value, rows start with quantity zero.
const QString kOrigemProducao = QStringLiteral("PRO");
// Grid column indexes; they must follow the header order passed to editGrid.
enum ColunaComponente { kColunaDescricao, kColunaQuantidade, kColunaIncluir };
// Role on the description cell holding the list [COD_REDUZ, LISTA1, UNID_PAD]; BitBtn1Click reads
// it back by position, so the order must not change.
constexpr int kPapelProduto = Qt::UserRole + 1;

// The quantity as the grid shows it ("###,##0.000").
QString textoQuantidade(Currency q)
{
    return q.toString(3);
}

}  // namespace

// The dialog keeps references to the database and the profile, so both must outlive it; the grid
// stays empty until FormShow.
TfoBuscaComponEquip::TfoBuscaComponEquip(db::Database& banco, DocumentKey documento, int codEquipto,
                                         const QString& origem, const InstallationProfile& perfil,
                                         VerificacaoSaldo verificacao, QWidget* parent)
    : QDialog(parent),
      banco_(banco),
      documento_(std::move(documento)),
      codEquipto_(codEquipto),
      origem_(origem),
      perfil_(perfil),
      verificacao_(verificacao)
{
    setObjectName(QStringLiteral("foBuscaComponEquip"));
    setWindowTitle(QStringLiteral("Escolhe Componentes do Equipamento"));
    resize(560, 380);
    DBGrid1 = ui::editGrid(this, QStringLiteral("DBGrid1"),
                           {QStringLiteral("Descrição"), QStringLiteral("Quantidade"), QStringLiteral("Incluir")},
                           kColunaDescricao);
    // The "Incluir" text follows its check state. During FormShow signals are blocked, so this
    // only runs on user toggles, which is why FormShow writes "Sim" itself.
    connect(DBGrid1, &QTableWidget::itemChanged, this, [](QTableWidgetItem* i) {
        if (i->column() == kColunaIncluir)
            i->setText(i->checkState() == Qt::Checked ? QStringLiteral("Sim") : QStringLiteral("Não"));
    });
    auto* ok = ui::namedButton(this, QStringLiteral("BitBtn1"), QStringLiteral("OK"));
    auto* cancelar = ui::namedButton(this, QStringLiteral("BitBtn2"), QStringLiteral("Cancelar"));
    connect(ok, &QPushButton::clicked, this, [this] { foundation::RegisterForm::runGuarded([this] { BitBtn1Click(); }); });
    // Cancel rejects without touching adicionou_, so the caller sees false.
    connect(cancelar, &QPushButton::clicked, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(DBGrid1, 1);
    layout->addLayout(ui::buttonRow({ok, cancelar}));
}

void TfoBuscaComponEquip::FormShow()
{
    banco_.ensureTablesOf(kComponentes);
    db::Query q(banco_.folder(), kComponentes);
    // The order here must match the placeholders of kComponentes. kTipoItemPeca both filters out
    // existing items and is the type the new items get, so the exclusion and the inserts agree.
    for (const QVariant& v : QVariantList{documento_.filial, documento_.filial, codEquipto_, documento_.filial,
                                          documento_.tipo, documento_.codigo, kTipoItemPeca})
        q.addBindValue(v);
    q.open();
    // Example: componentesSoNaProducao set and origin not kOrigemProducao gives every row 0.
    // BitBtn1Click skips such rows unless the user types a quantity.
    const bool zerados = perfil_.componentesSoNaProducao && origem_ != kOrigemProducao;
    // Keeps itemChanged from firing for every cell created below.
    const QSignalBlocker bloqueio(DBGrid1);
    // Clears earlier rows so a repeated FormShow does not duplicate them.
    DBGrid1->setRowCount(0);
    for (q.first(); !q.eof(); q.next()) {
        const int r = DBGrid1->rowCount();
        DBGrid1->insertRow(r);
        auto* descricao = new QTableWidgetItem(q.fieldByName(QStringLiteral("NOME1")).asString());
        descricao->setFlags(descricao->flags() & ~Qt::ItemIsEditable);
        descricao->setData(kPapelProduto, QVariantList{q.fieldByName(QStringLiteral("COD_REDUZ")).asInteger(),
                                                       q.fieldByName(QStringLiteral("LISTA1")).asFloat(),
                                                       q.fieldByName(QStringLiteral("UNID_PAD")).asString()});
        DBGrid1->setItem(r, kColunaDescricao, descricao);
        auto* quantidade = new QTableWidgetItem(textoQuantidade(Currency(zerados ? 0 : 1)));
        quantidade->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        DBGrid1->setItem(r, kColunaQuantidade, quantidade);
        auto* incluir = new QTableWidgetItem(QStringLiteral("Sim"));
        // Checkable but not text-editable, so the "Sim"/"Não" text only changes through the
        // itemChanged handler.
        incluir->setFlags((incluir->flags() | Qt::ItemIsUserCheckable) & ~Qt::ItemIsEditable);
        incluir->setCheckState(Qt::Checked);
        DBGrid1->setItem(r, kColunaIncluir, incluir);
    }
}

void TfoBuscaComponEquip::BitBtn1Click()
{
    QList<NovoItem> novos;
    QHash<int, QString> nomes;
    for (int r = 0; r < DBGrid1->rowCount(); ++r) {
        // Unchecked rows are left out, whatever their quantity.
        if (DBGrid1->item(r, kColunaIncluir)->checkState() != Qt::Checked) continue;
        const QString texto = DBGrid1->item(r, kColunaQuantidade)->text().trimmed();
        // An empty cell becomes a default Currency instead of a parse error.
        const std::optional<Currency> quantidade = texto.isEmpty() ? Currency() : Currency::tryParse(texto);
        // One unreadable quantity stops the whole OK: nothing is written and the dialog stays
        // open.
        if (!quantidade) {
            ui::error(QStringLiteral("'%1' não é um valor numérico válido").arg(texto));
            return;
        }
        // Rows whose quantity rounds to zero are skipped. llround rounds halves away from zero, so
        // 0.4 is dropped while 0.5 is kept with its exact value 0.5.
        if (std::llround(quantidade->toDouble()) == 0) continue;
        const QVariantList produto = DBGrid1->item(r, kColunaDescricao)->data(kPapelProduto).toList();
        const QString nome = DBGrid1->item(r, kColunaDescricao)->text();
        // Maps product code to name so the stock warning can name the product that incluiItens
        // reports through curto.
        nomes.insert(produto[0].toInt(), nome);
        novos.append({kTipoItemPeca, produto[0].toInt(), *quantidade, Currency::fromDouble(produto[1].toDouble()),
                      produto[2].toString(), nome});
    }
    int curto = 0;
    const ResultadoGravacao r = DocumentItems(banco_, documento_).incluiItens(novos, verificacao_, &curto);
    // On failure the dialog stays open with the user's choices as they were.
    if (!r.gravado) {
        // Nothing was added: the user may lower the quantity or leave the component out.
        ui::warning(mensagemSaldoInsuficiente(r.saldoCurto.value_or(Currency())) + QStringLiteral(" - ") +
                    nomes.value(curto));
        return;
    }
    // With no qualifying rows the dialog is still accepted, but it reports that nothing was added.
    adicionou_ = !novos.isEmpty();
    accept();
}

bool mostraBuscaComponEquip(db::Database& banco, const DocumentKey& documento, int codEquipto, const QString& origem,
                            const InstallationProfile& perfil, VerificacaoSaldo verificacao)
{
    TfoBuscaComponEquip dialogo(banco, documento, codEquipto, origem, perfil, verificacao);
    dialogo.FormShow();
    ui::execModal(dialogo);
    return dialogo.adicionou();
}

}  // namespace plexon::quotes
