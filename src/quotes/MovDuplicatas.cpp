/*
 * Splits an order's total into receivables one at a time, in a modal dialog bound to the caller's
 * receivables table. Each save posts the edited row and its mirror in duplica2 in one transaction
 * and lowers the running balance SaldoDuplicatas. While balance remains it inserts the next row,
 * pre-filled with that balance and the next instalment number; at zero the dialog closes. When the
 * branch's CRECFG marks it, accounting entries are written with that last save from totals of
 * receivables due today and due later, kept across saves.
 */
#include "quotes/MovDuplicatas.h"

#include "core/Contexto.h"
#include "foundation/RegisterForm.h"
#include "platform/db/Database.h"
#include "platform/db/Errors.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/db/WriteTransaction.h"
#include "platform/os/Clock.h"
#include "platform/ui/DateBox.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/EnterMovesFocus.h"
#include "platform/ui/FieldBoxes.h"
#include "platform/ui/LeaveCheck.h"
#include "platform/ui/FormBlocks.h"
#include "quotes/Receivables.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

using namespace plexon::core;

namespace plexon::quotes {

namespace {

// Fills a lookup with an empty entry and the (key, shown) rows of a query.
void preencheLookup(QComboBox* combo, const QString& sql, const QVariantList& valores = {})
{
    // The empty first entry lets a field stay without a value; the first query column is the
    // item's data, the second the text shown.
    combo->clear();
    combo->addItem(QString(), QVariant());
    db::Query q(db::aliases::kBrixel, sql);
    for (const QVariant& v : valores) q.addBindValue(v);
    q.open();
    for (q.first(); !q.eof(); q.next()) combo->addItem(q.field(1).asString(), q.field(0).value());
}

// What the dialog reads as it opens: its lookups (key, shown text; "?" the branch) and the
// branch's receivables settings.
const QString kSqlTiposDocumento = QStringLiteral("SELECT TDoc_Cod, TDOC_NOME FROM TIPOD_CC ORDER BY TDoc_Cod");
const QString kSqlBancos = QStringLiteral("SELECT Cod_Banco, NOME FROM Banco WHERE FILIAL = ? ORDER BY NOME");
const QString kSqlContas = QStringLiteral("SELECT Cod_Reduz, NOME FROM Contas ORDER BY NOME");
const QString kSqlCentrosCusto = QStringLiteral("SELECT Cod_CCusto, NOME_CC FROM CustoCC ORDER BY NOME_CC");
const QString kSqlHistoricos = QStringLiteral("SELECT Cod_Histo, DESC_HISTO FROM Histcc ORDER BY DESC_HISTO");
const QString kSqlContabil = QStringLiteral("SELECT Contabil FROM CRECFG WHERE Filial = ?");

QComboBox* lookup(const QString& nome)
{
    auto* c = new QComboBox;
    c->setObjectName(nome);
    return c;
}

QLineEdit* caixa(const QString& nome)
{
    auto* e = new QLineEdit;
    e->setObjectName(nome);
    return e;
}

}  // namespace

// Leaves the row in insert state with its number built from the order and instalment and the given
// value, for the dialog to complete.
void IncluiDuplicata(db::Table& duplicatas, int numeroPedido, core::Currency valor, int parcela)
{
    duplicatas.insert();
    duplicatas.setValue(QStringLiteral("DUPLICATA"), NumeroDuplicata(numeroPedido, parcela));
    duplicatas.setValue(QStringLiteral("VALOR"), valor.toDouble());
}

TFoMovDuplicatas::TFoMovDuplicatas(db::Table& duplicatas, const PedidoDuplicatas& pedido, QWidget* parent)
    : RowEditDialog(parent), duplicatas_(duplicatas), pedido_(pedido)
{
    setObjectName(QStringLiteral("FoMovDuplicatas"));
    setWindowTitle(QStringLiteral("Desdobramento das Duplicatas"));
    // No close box: the dialog is left through "Gravar" or "Cancelar".
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    Edit1 = caixa(QStringLiteral("Edit1"));
    Edit1->setReadOnly(true);
    // The balance box only displays SaldoDuplicatas and is skipped by focus moves.
    Edit1->setFocusPolicy(Qt::NoFocus);
    DBEdit40 = caixa(QStringLiteral("DBEdit40"));
    DBEdit41 = caixa(QStringLiteral("DBEdit41"));
    DBEdit42 = caixa(QStringLiteral("DBEdit42"));
    ui::makeDateBox(DBEdit42);
    DBEdit43 = caixa(QStringLiteral("DBEdit43"));
    DBEdit44 = caixa(QStringLiteral("DBEdit44"));
    DBLookupComboBox1 = lookup(QStringLiteral("DBLookupComboBox1"));
    DBLookupComboBox2 = lookup(QStringLiteral("DBLookupComboBox2"));
    DBLookupComboBox3 = lookup(QStringLiteral("DBLookupComboBox3"));
    DBLookupComboBox4 = lookup(QStringLiteral("DBLookupComboBox4"));
    DBLookupComboBox5 = lookup(QStringLiteral("DBLookupComboBox5"));
    Edit2 = caixa(QStringLiteral("Edit2"));
    Edit3 = caixa(QStringLiteral("Edit3"));
    // Account numbers are whole numbers: nothing else can be typed into the boxes.
    for (QLineEdit* conta : {Edit2, Edit3})
        conta->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,9}")), conta));
    Label2 = new QLabel(QStringLiteral("Descrição"));
    Label2->setObjectName(QStringLiteral("Label2"));
    Label3 = new QLabel(QStringLiteral("Descrição"));
    Label3->setObjectName(QStringLiteral("Label3"));
    BotaoGravar = ui::namedButton(this, QStringLiteral("BotaoGravar"), QStringLiteral("Gravar"));
    BotaoCancelar = ui::namedButton(this, QStringLiteral("BotaoCancelar"), QStringLiteral("Cancelar"));

    struct Linha {
        const char* rotulo;
        QWidget* controle;
        QLabel* extra;
    };
    auto* grade = new QGridLayout;
    int r = 0;
    // Each row is a label, its control and, for the two account boxes, a third-column label where
    // the account's name appears.
    for (const Linha& l :
         {Linha{"Saldo", Edit1, nullptr}, Linha{"Duplicata", DBEdit40, nullptr}, Linha{"Valor", DBEdit41, nullptr},
          Linha{"Vencimento", DBEdit42, nullptr}, Linha{"Observacao", DBEdit43, nullptr},
          Linha{"Observacao", DBEdit44, nullptr}, Linha{"Centro Custo", DBLookupComboBox1, nullptr},
          Linha{"Fluxo Caixa", DBLookupComboBox2, nullptr}, Linha{"Historico", DBLookupComboBox3, nullptr},
          Linha{"Banco", DBLookupComboBox4, nullptr}, Linha{"Tipo Documento", DBLookupComboBox5, nullptr},
          Linha{"Conta A Vista", Edit2, Label2}, Linha{"Conta A Prazo", Edit3, Label3}}) {
        grade->addWidget(ui::fieldLabel(this, {}, QString::fromUtf8(l.rotulo), l.controle), r, 0);
        grade->addWidget(l.controle, r, 1);
        if (l.extra) grade->addWidget(l.extra, r, 2);
        ++r;
    }
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grade);
    layout->addLayout(ui::buttonRow({BotaoGravar, BotaoCancelar}));

    // Each box is tied to a column of duplicatas_; campos_ moves values between them in FormShow,
    // after each save and in BotaoGravarClick.
    campos_.bind(DBEdit40, &duplicatas_, QStringLiteral("DUPLICATA"));
    campos_.bind(DBEdit41, &duplicatas_, QStringLiteral("VALOR"));
    campos_.bind(DBEdit42, &duplicatas_, QStringLiteral("DATA_VEN"));
    campos_.bind(DBEdit43, &duplicatas_, QStringLiteral("OBS1"));
    campos_.bind(DBEdit44, &duplicatas_, QStringLiteral("OBS2"));
    campos_.bind(DBLookupComboBox1, &duplicatas_, QStringLiteral("Cod_CCusto"));
    campos_.bind(DBLookupComboBox2, &duplicatas_, QStringLiteral("Reduzido"));
    campos_.bind(DBLookupComboBox3, &duplicatas_, QStringLiteral("Cod_Histo"));
    campos_.bind(DBLookupComboBox4, &duplicatas_, QStringLiteral("Cod_Banco"));
    campos_.bind(DBLookupComboBox5, &duplicatas_, QStringLiteral("TDoc_Cod"));

    addRowEdit({QStringLiteral("Duplicata"), DBEdit40, [this] { return emEdicao(); }, [this] { duplicatas_.cancel(); },
                {this}, [] { return true; }, [this] { return campos_.differs(); }});
    connect(BotaoGravar, &QPushButton::clicked, this, &TFoMovDuplicatas::BotaoGravarClick);
    connect(BotaoCancelar, &QPushButton::clicked, this, &TFoMovDuplicatas::BotaoCancelarClick);
    connect(Edit2, &QLineEdit::textChanged, this, &TFoMovDuplicatas::Edit2Change);
    connect(Edit3, &QLineEdit::textChanged, this, &TFoMovDuplicatas::Edit3Change);
    ui::checkOnLeave(DBEdit41, [this] { return DBEdit41Exit(); });
    ui::checkOnLeave(Edit2, [this] { return Edit2Exit(); });
    ui::checkOnLeave(Edit3, [this] { return Edit3Exit(); });
    ui::EnterMovesFocus::install(this);
}

void TFoMovDuplicatas::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // An opening that failed says so and leaves no dialog half open: its receivable is given up.
    if (!foundation::RegisterForm::runGuarded([this] { FormShow(); }))
        QMetaObject::invokeMethod(this, &QDialog::reject, Qt::QueuedConnection);
}

void TFoMovDuplicatas::FormShow()
{
    // The running totals and counters are reset each time the dialog is shown, so a dialog opened
    // again starts a fresh split.
    TotalAVista = 0;
    TotalAPrazo = 0;
    ContadorGravacoes = 0;
    gravadas_ = 0;
    mostraSaldo(14);
    const int filial = contexto().FilialAtual;
    preencheLookup(DBLookupComboBox5, kSqlTiposDocumento);
    preencheLookup(DBLookupComboBox4, kSqlBancos, {filial});
    preencheLookup(DBLookupComboBox2, kSqlContas);
    preencheLookup(DBLookupComboBox1, kSqlCentrosCusto);
    preencheLookup(DBLookupComboBox3, kSqlHistoricos);
    db::Query cfg(db::aliases::kBrixel, kSqlContabil);
    cfg.addBindValue(filial);
    cfg.open();
    // Accounting entries are written only when the branch has a CRECFG row whose Contabil is
    // exactly "S".
    contabil_ = !cfg.isEmpty() && cfg.field(0).asString() == QLatin1String("S");
    // Runs after the lookups are filled, so the combos already hold the items the row's codes are
    // chosen among.
    campos_.load();
    DBEdit40->setFocus();
}

void TFoMovDuplicatas::mostraSaldo(int largura)
{
    // The first display pads the balance to 14 characters, later ones to 12.
    Edit1->setText(SaldoDuplicatas.toString(2).rightJustified(largura));
}

bool TFoMovDuplicatas::recusaValor(Currency valor)
{
    // The balance never goes below zero, so the last receivable can end it; no receivable is
    // below zero.
    const bool negativo = valor < Currency();
    // Example: with a balance of 300, a value of 300 passes and ends the split, 300.01 is refused
    // as above the balance and -1 as negative.
    if (!negativo && valor <= SaldoDuplicatas) return false;
    ui::message(negativo ? QStringLiteral("O valor da duplicata não pode ser negativo.")
                         : QStringLiteral("Valor maior que o saldo"),
                ui::MsgKind::Error);
    DBEdit41->setFocus();
    return true;
}

bool TFoMovDuplicatas::DBEdit41Exit()
{
    // Text that does not parse as money passes here; the stored value is checked again on save.
    const std::optional<Currency> valor = Currency::tryParse(DBEdit41->text());
    return !valor || !recusaValor(*valor);
}

void TFoMovDuplicatas::contaMudou(QLineEdit* caixa, QLabel* rotulo)
{
    bool ok = false;
    // Runs on each keystroke: while the text is not a whole number nothing happens, and only an
    // account that is found changes the label.
    const int conta = caixa->text().toInt(&ok);
    if (!ok) return;
    db::Query q(db::aliases::kBrixel, QStringLiteral("SELECT NOME FROM Contas WHERE Filial = ? AND Cod_Reduz = ?"));
    q.addBindValue(contexto().FilialAtual);
    q.addBindValue(conta);
    q.open();
    if (!q.isEmpty()) rotulo->setText(q.field(0).asString());
}

bool TFoMovDuplicatas::saiDaConta(QLineEdit* caixa, QLabel* rotulo)
{
    // The label is cleared first so that an empty box or an unknown account ends with no name,
    // which is how an unknown account is told apart below.
    rotulo->clear();
    if (caixa->text().isEmpty()) return true;
    bool ok = false;
    caixa->text().toInt(&ok);
    if (!ok) {
        ui::message(QStringLiteral("Conta inválida: informe o número reduzido da conta"), ui::MsgKind::Error);
        caixa->setFocus();
        return false;
    }
    contaMudou(caixa, rotulo);
    // An unknown account is only a notice; leaving the box is still allowed.
    if (rotulo->text().isEmpty()) ui::message(QStringLiteral("Conta não cadastrada"));
    return true;
}

void TFoMovDuplicatas::Edit2Change()
{
    contaMudou(Edit2, Label2);
}

bool TFoMovDuplicatas::Edit2Exit()
{
    return saiDaConta(Edit2, Label2);
}

void TFoMovDuplicatas::Edit3Change()
{
    contaMudou(Edit3, Label3);
}

bool TFoMovDuplicatas::Edit3Exit()
{
    return saiDaConta(Edit3, Label3);
}

bool TFoMovDuplicatas::contasValidas()
{
    for (QLineEdit* conta : {Edit2, Edit3}) {
        // An empty box counts as valid; the first non-numeric one gets the same message and focus
        // as on leaving, and the save stops.
        bool ok = conta->text().isEmpty();
        if (!ok) conta->text().toInt(&ok);
        if (!ok) return saiDaConta(conta, conta == Edit2 ? Label2 : Label3);
    }
    return true;
}

void TFoMovDuplicatas::BotaoGravarClick()
{
    if (!contasValidas()) return;
    try {
        // A database error while moving the boxes into the row stops the save with its message
        // before any check or write.
        campos_.store();
    } catch (const db::DbError& e) {
        ui::message(e.message(), ui::MsgKind::Error);
        return;
    }
    const Currency valor = Currency::fromDouble(duplicatas_.value(QStringLiteral("VALOR")).toDouble());
    if (recusaValor(valor)) return;  // refused here too
    // ContadorGravacoes counts saves that passed the checks; gravadas_ counts only those
    // committed.
    ++ContadorGravacoes;
    const QDate hoje = os::Clock::today();
    // An empty SistemaClifor is stored as "0".
    const QString sistema = contexto().SistemaClifor.isEmpty() ? QStringLiteral("0") : contexto().SistemaClifor;
    duplicatas_.setValue(QStringLiteral("Filial"), contexto().FilialAtual);
    duplicatas_.setValue(QStringLiteral("SISTEMA"), sistema);
    // Only the first committed receivable gets VALOR_MERC set here, the whole balance to split;
    // every one gets VALOR_NOTA, the balance before its own value.
    if (gravadas_ == 0) duplicatas_.setValue(QStringLiteral("VALOR_MERC"), SaldoDuplicatas.toDouble());
    duplicatas_.setValue(QStringLiteral("VALOR_NOTA"), SaldoDuplicatas.toDouble());
    duplicatas_.setValue(QStringLiteral("Cod_Clifor"), pedido_.codCliforDocumento);
    duplicatas_.setValue(QStringLiteral("Nota"), pedido_.NumeroPedidoGerado);
    duplicatas_.setValue(QStringLiteral("DATA_ENT"), hoje);
    duplicatas_.setValue(QStringLiteral("DATA_EMI"), hoje);
    duplicatas_.setValue(QStringLiteral("DEVE_JURO"), QStringLiteral("N"));
    duplicatas_.setValue(QStringLiteral("Saldo"), valor.toDouble());

    const Currency saldo = SaldoDuplicatas - valor;
    // A receivable due today goes to the TotalAVista side, any other due date to TotalAPrazo.
    const bool aVista = duplicatas_.fieldByName(QStringLiteral("DATA_VEN")).asDate() == hoje;
    QVector<QVariant> editado;
    // The edited values are copied before posting so that a failure after the post can put them
    // back into a new insert row.
    for (int i = 0; i < duplicatas_.fieldCount(); ++i) editado << duplicatas_.field(i).value();
    try {
        // The receivable, its mirror and, with the last one, the batch: all or nothing, so a
        // failure leaves the receivable on screen to be saved again.
        db::WriteTransaction transacao(duplicatas_.database());
        duplicatas_.post();
        db::Table espelho(duplicatas_.database().folder(), QStringLiteral("duplica2"));
        LocalizaOuIncluiDuplicata(duplicatas_, espelho);
        // Entries go only with the save that brings the balance to zero; the totals passed add
        // this receivable because the members change only after commit. Example: 1000 split as 400
        // due today then 600 due later: the second save passes 400 and 600.
        if (saldo == 0 && contabil_) {
            LancamentosDuplicata l;
            l.filial = contexto().FilialAtual;
            l.numeroPedido = pedido_.NumeroPedidoGerado;
            l.codClifor = pedido_.codCliforPedido;
            l.dtEmissao = pedido_.dtEmissao;
            l.totalAVista = TotalAVista + (aVista ? valor : Currency());
            l.totalAPrazo = TotalAPrazo + (aVista ? Currency() : valor);
            l.contaAVista = Edit2->text().toInt();
            l.contaAPrazo = Edit3->text().toInt();
            ContaAVista = l.contaAVista;
            ContaAPrazo = l.contaAPrazo;
            GravaLancamentosDuplicata(duplicatas_.database(), l);
        }
        transacao.commit();
    } catch (const db::DbError& e) {
        // When the post had gone through before the failure the row is in browse state; a new
        // insert row is opened and refilled so the user can save it again.
        if (duplicatas_.state() == db::DatasetState::Browse) {
            duplicatas_.insert();
            for (int i = 0; i < editado.size(); ++i) duplicatas_.field(i).setValue(editado[i]);
        }
        // One message: what failed, and that nothing of the receivable was saved.
        if (e.isKeyViolation())
            ui::message(QStringLiteral("Duplicata ja existe"), ui::MsgKind::Information);
        else
            ui::message(db::withNothingSaved(ui::namingTheBox(e), db::rolledBackMessage()).message(),
                        ui::MsgKind::Error);
        return;
    }
    ++gravadas_;
    ui::message(QStringLiteral("Duplicata gravada"));
    // Balance and totals move only after commit, so a failed save leaves them as they were.
    SaldoDuplicatas = saldo;
    (aVista ? TotalAVista : TotalAPrazo) += valor;
    // With balance left the next row starts with that balance; gravadas_ + 1 is its instalment,
    // e.g. the third after two saves.
    if (SaldoDuplicatas != 0) {
        mostraSaldo(12);
        IncluiDuplicata(duplicatas_, pedido_.NumeroPedidoGerado, SaldoDuplicatas, gravadas_ + 1);
        campos_.load();
        DBEdit40->setFocus();
        return;
    }
    // Balance zero: the split is complete and the dialog closes accepted.
    accept();
}

bool TFoMovDuplicatas::emEdicao() const
{
    // Editing means an open table whose current row is being inserted or changed.
    return duplicatas_.active() && duplicatas_.state() != db::DatasetState::Browse;
}

void TFoMovDuplicatas::BotaoCancelarClick()
{
    // Discards only the unsaved row; receivables already committed stay.
    if (emEdicao()) duplicatas_.cancel();
    reject();
}

void PreparaDuplicatas(db::Database& banco)
{
    for (const QString& sql : {kSqlTiposDocumento, kSqlBancos, kSqlContas, kSqlCentrosCusto, kSqlHistoricos,
                               kSqlContabil, QStringLiteral("SELECT * FROM Duplicat")})
        banco.ensureTablesOf(sql);
}

void MostraDuplicatas(db::Table& duplicatas, const PedidoDuplicatas& pedido, QWidget* parent)
{
    // The dialog edits the caller's table in place, so the receivables it saved are in that table
    // when it returns.
    TFoMovDuplicatas dialogo(duplicatas, pedido, parent);
    ui::execModal(dialogo);
}

}  // namespace plexon::quotes
