/*
 * Builds the window that both stock cards share. It has a grid of line slots for each layout
 * column with "Anterior" and "Atual" boxes, the branch's product list with three search boxes, and
 * the Iniciar, Proximo and Fechar buttons. Iniciar checks the month, may recompute the average
 * cost, builds a FichaEstoque and hands it to continua, which writes the lines into eleven slots.
 * A full page sets the waiting state, which disables Iniciar and Fechar and makes closeEvent
 * refuse to close until Proximo calls continua again. Subclasses supply the column layout, the
 * header's filter, the first open month and the hooks before and after the lines.
 */
#include "products/StockCardForm.h"

#include "core/Contexto.h"
#include "core/DatasetHelpers.h"
#include "data/SaldoEstoque.h"
#include "foundation/Permissoes.h"
#include "foundation/RegisterForm.h"
#include "foundation/ValidaDataProcessamento.h"
#include "platform/db/Table.h"
#include "platform/db/Values.h"
#include "platform/os/Clock.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FormBlocks.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QScrollBar>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace plexon::products {

using core::contexto;
using foundation::RegisterForm;

namespace stockcardform {

// The module name given to ValidaDataProcessamento, which decides whether monta may recompute the
// month's average cost.
const QString kModuloEstoque = QStringLiteral("ESTOQUE");

QLabel* rotuloCartao(QWidget* pai, const QString& texto)
{
    return new QLabel(texto, pai);
}

}  // namespace stockcardform

using namespace stockcardform;

StockCardForm::StockCardForm(Layout layout, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowMinimizeButtonHint),
      layout_(std::move(layout))
{
    setObjectName(layout_.nomeJanela);
    setWindowTitle(QStringLiteral("Ficha de Estoque"));
    // Closing deletes the window, so closeEvent must have liberaGlobal clear the pointer that
    // AbreCartaoEstoque keeps; otherwise the next opening would reuse a deleted window.
    setAttribute(Qt::WA_DeleteOnClose);
    TEstproma = new db::Table(QString(), QStringLiteral("Estproma"), this);
    TEstproma->setObjectName(QStringLiteral("TEstproma"));
    TNotai = new db::Table(QString(), QStringLiteral("Notai"), this);
    TNotai->setObjectName(QStringLiteral("TNotai"));
    TSLDPR = new db::Table(QString(), QStringLiteral("SLDPR"), this);
    TSLDPR->setObjectName(QStringLiteral("TSLDPR"));
    for (db::Table* t : {TEstproma, TNotai, TSLDPR}) t->setDatabaseName(db::aliases::kBrixel);

    meMesAno = caixa(this, QStringLiteral("meMesAno"), 70, false, false);
    // The mask keeps a literal slash and shows blanks as '_'; MesAno keeps only the digits, so
    // "03/2024" reads as "032024".
    meMesAno->setInputMask(QStringLiteral("00/0000;_"));
    principal_ = new QVBoxLayout(this);
    principal_->addWidget(criaLinhas());
    principal_->addWidget(criaRodape(), 1);

    // The filter takes the branch that is current when the window is built.
    TEstproma->setFilter(QStringLiteral("Filial = ?"), {contexto().FilialAtual});
    TEstproma->setFiltered(true);
    for (db::Table* t : {TEstproma, TNotai, TSLDPR}) t->open();
}

// Every box of the window comes from here. A width of 0 leaves the width free, numbers align
// right, and read-only boxes also refuse focus so that Tab skips them.
QLineEdit* StockCardForm::caixa(QWidget* pai, const QString& nome, int largura, bool numero, bool somenteLeitura)
{
    auto* e = new QLineEdit(pai);
    e->setObjectName(nome);
    if (largura) e->setFixedWidth(largura);
    if (numero) e->setAlignment(Qt::AlignRight);
    e->setReadOnly(somenteLeitura);
    if (somenteLeitura) e->setFocusPolicy(Qt::NoFocus);
    return e;
}

// Index 0 puts the subclass's header above both the line grid and the footer.
void StockCardForm::poeCabecalho(QWidget* cabecalho)
{
    principal_->insertWidget(0, cabecalho);
}

// Grid row 0 holds the captions, row 1 the "Anterior" boxes, rows 2 to 12 the eleven slots and row
// 13 the "Atual" boxes. Layout column c goes to grid column c+1, and its boxes are named prefix
// plus 1 to 11, so a prefix P gives P1 to P11.
QWidget* StockCardForm::criaLinhas()
{
    auto* painel = new QWidget(this);
    auto* grade = new QGridLayout(painel);
    grade->setContentsMargins(0, 0, 0, 0);
    grade->setHorizontalSpacing(2);
    grade->setVerticalSpacing(1);
    const int colunas = int(layout_.colunas.size());
    // One array per layout column, indexed by slot minus one; mostraLinha and limpaSlotsApos reach
    // a box as slots_[col][slot-1].
    slots_.resize(colunas);
    for (int col = 0; col < colunas; ++col) {
        const Coluna& k = layout_.colunas[col];
        const bool numero = k.conteudo == Conteudo::Numero;
        auto* titulo = rotuloCartao(painel, k.titulo);
        titulo->setAlignment(numero ? Qt::AlignRight | Qt::AlignVCenter : Qt::AlignLeft | Qt::AlignVCenter);
        grade->addWidget(titulo, 0, col + 1);
        for (int s = 0; s < kLinhasFicha; ++s) {
            QLineEdit* box = caixa(painel, k.prefixo + QString::number(s + 1), k.largura, numero);
            // Every page turn rewrites these boxes.
            if (k.conteudo != Conteudo::Texto) ui::showsDigitsOnly(box);
            grade->addWidget(slots_[col][s] = box, s + 2, col + 1);
        }
    }
    // The opening and closing boxes take the cost column's width and sit under colunaCusto and
    // colunaSaldo. They share rows 1 and 13 with the captions "Anterior" and "Atual", which span
    // grid columns 1 to 3.
    const int largura = layout_.colunas[layout_.colunaCusto].largura;
    sa01 = caixa(painel, QStringLiteral("sa01"), largura, true);
    Edit1 = caixa(painel, QStringLiteral("Edit1"), largura, true);
    Edit14 = caixa(painel, QStringLiteral("Edit14"), largura, true);
    Edit15 = caixa(painel, QStringLiteral("Edit15"), largura, true);
    for (QLineEdit* box : {sa01, Edit1, Edit14, Edit15}) ui::showsDigitsOnly(box);
    grade->addWidget(rotuloCartao(painel, QStringLiteral("Anterior")), 1, 1, 1, 3);
    grade->addWidget(sa01, 1, layout_.colunaCusto + 1);
    grade->addWidget(Edit1, 1, layout_.colunaSaldo + 1);
    grade->addWidget(rotuloCartao(painel, QStringLiteral("Atual")), kLinhasFicha + 2, 1, 1, 3);
    grade->addWidget(Edit14, kLinhasFicha + 2, layout_.colunaCusto + 1);
    grade->addWidget(Edit15, kLinhasFicha + 2, layout_.colunaSaldo + 1);
    // The stretch after the last column keeps the columns packed to the left when the window
    // widens.
    grade->setColumnStretch(colunas + 1, 1);
    return painel;
}

QWidget* StockCardForm::criaRodape()
{
    auto* painel = new QWidget(this);
    auto* linha = new QHBoxLayout(painel);
    linha->setContentsMargins(0, 0, 0, 0);

    auto* lista = new QVBoxLayout;
    DBGrid1 = new QTableView(painel);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    const auto& titulos = layout_.titulosLista;
    ui::bindTableView(DBGrid1, new ui::DatasetModel(TEstproma,
                                                    {{QStringLiteral("Cod_Reduz"), 60, titulos[0]},
                                                     {QStringLiteral("REFERENCIA"), 120, titulos[1]},
                                                     {QStringLiteral("NOME1"), 300, titulos[2]}},
                                                    this));
    DBGrid1->setMinimumHeight(150);
    // The list is as wide as its columns, so that the product's name shows whole.
    int larguraLista = 2 * DBGrid1->frameWidth() + DBGrid1->verticalHeader()->sizeHint().width() +
                       DBGrid1->verticalScrollBar()->sizeHint().width();
    // Adds each column's current width to the frame, header and scroll bar widths.
    for (int col = 0; col < DBGrid1->model()->columnCount(); ++col) larguraLista += DBGrid1->columnWidth(col);
    DBGrid1->setMinimumWidth(larguraLista);
    lista->addWidget(DBGrid1, 1);
    auto* buscas = new QHBoxLayout;
    edCodReduz = caixa(painel, QStringLiteral("edCodReduz"), 60, false, false);
    edReferencia = caixa(painel, QStringLiteral("edReferencia"), 120, false, false);
    edProduto = caixa(painel, QStringLiteral("edProduto"), 0, false, false);
    // These captions are set before buscas_ exists and before textChanged is connected, so they
    // start no search.
    edCodReduz->setText(QStringLiteral("Codigo"));
    edReferencia->setText(QStringLiteral("Referencia"));
    edProduto->setText(QStringLiteral("Nome do produto"));
    buscas_ = std::make_unique<ProductSearchBoxes>(*TEstproma, edCodReduz, edProduto, edReferencia,
                                                   ProductSearchBoxes::Esvazia::Entrada);
    for (QLineEdit* e : {edCodReduz, edReferencia, edProduto}) {
        buscas->addWidget(e, e == edProduto ? 1 : 0);
        // The filter sends focus entries to eventFilter, which calls the matching Enter handler.
        e->installEventFilter(this);
    }
    // Each box's text change runs its Change handler through RegisterForm::runGuarded, as the
    // Iniciar and Proximo buttons below do.
    for (auto [caixaBusca, handler] : {std::pair{edCodReduz, &StockCardForm::edCodReduzChange},
                                       {edReferencia, &StockCardForm::edReferenciaChange},
                                       {edProduto, &StockCardForm::edProdutoChange}})
        connect(caixaBusca, &QLineEdit::textChanged, this,
                [this, handler] { RegisterForm::runGuarded([this, handler] { (this->*handler)(); }); });
    lista->addLayout(buscas);
    linha->addLayout(lista, 1);

    direita_ = new QVBoxLayout;
    direita_->addStretch(1);
    btnIniciar = ui::namedButton(painel, QStringLiteral("btnIniciar"), QStringLiteral("Iniciar"));
    btnProximo = ui::namedButton(painel, QStringLiteral("btnProximo"), layout_.proximo);
    btnFechar = ui::namedButton(painel, QStringLiteral("btnFechar"), QStringLiteral("Fechar"));
    // Proximo stays disabled until aguarda(true) enables it at a full page.
    btnProximo->setEnabled(false);
    connect(btnIniciar, &QPushButton::clicked, this, [this] { RegisterForm::runGuarded([this] { btnIniciarClick(); }); });
    connect(btnProximo, &QPushButton::clicked, this, [this] { RegisterForm::runGuarded([this] { btnProximoClick(); }); });
    connect(btnFechar, &QPushButton::clicked, this, [this] { btnFecharClick(); });
    auto* botoes = new QHBoxLayout;
    for (QPushButton* b : {btnIniciar, btnProximo, btnFechar}) botoes->addWidget(b);
    direita_->addLayout(botoes);
    linha->addLayout(direita_);
    return painel;
}

bool StockCardForm::eventFilter(QObject* watched, QEvent* event)
{
    // Entering a search box (not the window coming back to it) switches the list's order.
    if (ProductSearchBoxes::entradaDoUsuario(event)) {
        RegisterForm::runGuarded([this, watched] {
            if (watched == edCodReduz) edCodReduzEnter();
            if (watched == edProduto) edProdutoEnter();
            if (watched == edReferencia) edReferenciaEnter();
        });
    }
    // Passing to the base class lets every event still reach the box.
    return QWidget::eventFilter(watched, event);
}

void StockCardForm::closeEvent(QCloseEvent* event)
{
    // A card waiting for "Proximo" is ended by it only.
    if (aguardando_) {
        // Ignoring the close keeps the window alive, since delete-on-close would destroy it
        // together with the card that is waiting.
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
    liberaGlobal();  // the next opening makes a new card
}

// Keeps only the digits of the masked text. A partly typed "03/20__" gives "0320", which monta
// rejects because it does not have six digits.
QString StockCardForm::MesAno() const
{
    QString digitos;
    for (QChar ch : meMesAno->text())
        if (ch.isDigit()) digitos += ch;
    return digitos;
}

void StockCardForm::setMesAno(const QString& mmyyyy)
{
    // Expects six digits MMYYYY; "032024" becomes "03/2024".
    meMesAno->setText(mmyyyy.left(2) + QLatin1Char('/') + mmyyyy.mid(2, 4));
}

void StockCardForm::LimpaCamposFicha()
{
    limpaSlotsApos(0);
}

int StockCardForm::codigoAtual() const
{
    // Returns 0 when the product table is closed or has no row, and monta takes 0 as no product
    // chosen.
    if (!TEstproma->active() || TEstproma->isEmpty()) return 0;
    return TEstproma->value(QStringLiteral("Cod_Reduz")).toInt();
}

void StockCardForm::btnIniciarClick()
{
    // Iniciar is disabled while waiting; this check also covers direct calls, which would
    // otherwise restart the card over a full page.
    if (aguardando_) return;  // one card at a time
    LimpaCamposFicha();
    if (!monta()) return;
    continua();
}

bool StockCardForm::monta()
{
    const QString mesAno = MesAno();
    // Month and year come from MMYYYY. A month outside 1 to 12, such as "132024", makes an invalid
    // date, and the conversion message follows.
    const QDate primeiroDia =
        mesAno.size() == 6 ? QDate(mesAno.mid(2, 4).toInt(), mesAno.left(2).toInt(), 1) : QDate();
    if (!primeiroDia.isValid()) {
        ui::error(db::invalidValueMessage(QStringLiteral("Mes/Ano"), meMesAno->text(), db::FieldType::Date));
        return false;
    }
    // A null date from primeiroMesLiberado lets every month pass.
    const QDate liberado = primeiroMesLiberado(contexto().NumeroClienteInstalacao);
    if (liberado.isValid() && primeiroDia < liberado) {
        ui::message(QStringLiteral("Periodo Sem Acesso"));
        return false;
    }
    std::optional<FiltroFicha> filtro = filtroFicha();
    // filtroFicha gives nothing after its own conversion message; a product code of 0 ends the
    // card with no message.
    if (!filtro) return false;
    const int codigo = codigoAtual();
    if (!codigo) return false;

    // The recompute runs only for a month that ValidaDataProcessamento accepts for the stock
    // module, with the one product code as both ends of the range.
    if (foundation::ValidaDataProcessamento(kModuloEstoque, primeiroDia.startOfDay()))
        data::AtualizaCustoMedio(mesAno, codigo, codigo, *TNotai, *TEstproma, *TSLDPR);
    mostraProduto();

    // The month is read after the recompute committed, each part in one statement.
    ficha_ = std::make_unique<FichaEstoque>(db::aliases::kBrixel, contexto().FilialAtual, codigo,
                                            mesAno.mid(2, 4) + mesAno.left(2), std::move(*filtro));
    // The FichaEstoque above takes the month as YYYYMM, so "032024" gives "202403". Its opening
    // value and quantity then fill the Anterior boxes.
    sa01->setText(numeroFicha(ficha_->valorInicial(), 12, 4));
    Edit1->setText(numeroFicha(ficha_->quantidadeInicial(), 12, 4));
    // Paging restarts at the first line, with no slot filled yet.
    proxima_ = 0;
    slot_ = 0;
    return true;
}

void StockCardForm::continua()
{
    const std::vector<LinhaFicha>& linhas = ficha_->linhas();
    while (proxima_ < linhas.size()) {
        // The full-page test runs only when another line remains, so every wait leaves at least
        // one line for Proximo.
        if (slot_ == kLinhasFicha) {
            slot_ = 0;
            aguarda(true);
            return;
        }
        // slot_ is incremented before use, so slots run from 1 to 11, as the Coluna text functions
        // expect.
        mostraLinha(linhas[proxima_++], ++slot_);
    }
    // Empties the slots that the previous page filled beyond this one; an argument of 0 empties
    // them all.
    limpaSlotsApos(slot_);
    conclui();
}

void StockCardForm::limpaSlotsApos(int ultimo)
{
    // ultimo is the count of filled slots, so index ultimo is the first slot to empty; only boxes
    // that show text are cleared.
    for (auto& coluna : slots_)
        for (int i = ultimo; i < kLinhasFicha; ++i)
            if (!coluna[i]->text().isEmpty()) coluna[i]->clear();
}

void StockCardForm::mostraLinha(const LinhaFicha& linha, int slot)
{
    // A line without its invoice header raises both messages before its boxes are written.
    if (!linha.temNota) {
        ui::message(linha.avisoNotaFaltando());
        ui::message(QStringLiteral("Saldo incorreto"));
    }
    // A box keeps a text it already shows (a page rewrites the slots of the page before).
    for (size_t col = 0; col < slots_.size(); ++col) {
        QLineEdit* box = slots_[col][slot - 1];
        // Each column's function gets the slot as well, which lets saldo use three decimals in
        // slot 11.
        const QString texto = layout_.colunas[col].texto(linha, slot);
        if (box->text() != texto) box->setText(texto);
    }
}

void StockCardForm::conclui()
{
    // The closing figures fill the Atual boxes; the subclass then adds its own through
    // concluiExtras.
    Edit14->setText(numeroFicha(ficha_->valorFinal(), 12, 4));
    Edit15->setText(numeroFicha(ficha_->saldoFinal(), 12, 4));
    concluiExtras();
}

void StockCardForm::aguarda(bool esperando)
{
    // Besides the buttons, this flag makes closeEvent refuse to close while a page waits.
    aguardando_ = esperando;
    btnIniciar->setEnabled(!esperando);
    btnFechar->setEnabled(!esperando);
    btnProximo->setEnabled(esperando);
}

void StockCardForm::btnProximoClick()
{
    // The flag is read before aguarda(false) resets it, so a call made while nothing waits only
    // restores the buttons and returns.
    const bool seguir = aguardando_;
    aguarda(false);
    if (!seguir || !ficha_) return;
    // The next page is written over this one; the slots it leaves over are emptied after it, so
    // the page shows as if the card had been emptied first.
    continua();
}

void StockCardForm::btnFecharClick()
{
    close();
}

void StockCardForm::edCodReduzEnter()
{
    buscas_->entraCodigo();
}

void StockCardForm::edCodReduzChange()
{
    buscas_->codigoMudou();
}

void StockCardForm::edProdutoEnter()
{
    buscas_->entraNome();
}

void StockCardForm::edProdutoChange()
{
    buscas_->nomeMudou();
}

void StockCardForm::edReferenciaEnter()
{
    buscas_->entraReferencia();
}

void StockCardForm::edReferenciaChange()
{
    buscas_->referenciaMudou();
}

namespace colunaficha {

QString dia(const LinhaFicha& linha, int)
{
    // day() is 0 for a null date, which shows "00"; day 7 shows "07".
    const int d = linha.data.day();  // 0 for no date
    const QChar digitos[] = {QChar(u'0' + d / 10), QChar(u'0' + d % 10)};
    return QString(digitos, 2);
}

QString nota(const LinhaFicha& linha, int)
{
    return QString::number(linha.numNota);
}

QString historico(const LinhaFicha& linha, int)
{
    // The history code shows only when the line has its invoice header.
    return linha.temNota ? QString::number(linha.estHist) : QString();
}

QString quantidade(const LinhaFicha& linha, int)
{
    return numeroFicha(linha.quantidade, 12, 4);
}

QString custoMedio(const LinhaFicha& linha, int)
{
    return numeroFicha(linha.vlrMedio, 12, 4);
}

QString saldo(const LinhaFicha& linha, int slot)
{
    // Slot 11, the last one, shows the balance with three decimals instead of four.
    return numeroFicha(linha.saldo, 12, slot == kLinhasFicha ? 3 : 4);
}

}  // namespace colunaficha

bool PermiteFichaEstoque()
{
    return foundation::VerificaPermissaoUsuario(kAcessoConsultaFichaEstoque, true);
}

void MostraFichaEstoque(StockCardForm& f, int codReduz)
{
    // Entering the code box before its text is set makes the change that follows run
    // edCodReduzChange as a code search.
    f.edCodReduzEnter();
    f.edCodReduz->setText(QString::number(codReduz));
    // Today in MMyyyy form, such as "032024", which setMesAno shows as "03/2024".
    f.setMesAno(os::Clock::today().toString(QStringLiteral("MMyyyy")));
    f.show();
    f.raise();
    f.activateWindow();
}

}  // namespace plexon::products
