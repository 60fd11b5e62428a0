/*
 * Shows the stock card filtered by colour and size. It fills the colour list from the Cores table.
 * It lists the current product's sizes from the Tamanho table, which follows TEstproma on Filial
 * and Cod_Reduz. A change of product clears both choices. A different product row is detected
 * through the dataset's scrolled and dataChanged signals. When the card is built, filtroFicha
 * turns the two choices into a test on each line's size and deposit. The shared
 * foConsFichaEstoque2 pointer is cleared only by the instance it points to.
 */
#include "products/ConsFichaEstoque2.h"

#include "foundation/RegisterForm.h"
#include "platform/db/Table.h"
#include "platform/ui/EnterMovesFocus.h"
#include "platform/ui/FormBlocks.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

namespace plexon::products {

using foundation::RegisterForm;

namespace consfichaestoque2 {

// The lines as the plain card shows them, without order reference and unit price, the customer
// by name only; the stock values under "Custo Médio" (5), the balances under "Saldo Físico" (6).
StockCardForm::Layout layoutFichaPorCor()
{
    using C = StockCardForm::Coluna;
    using enum StockCardForm::Conteudo;
    namespace k = colunaficha;
    // The Cliente column ignores its int argument and shows an empty text when the line carries no
    // name; the two trailing numbers are the column indexes named in the comment above.
    return {QStringLiteral("foConsFichaEstoque2"),
            QStringLiteral("Próximo"),
            {QStringLiteral("Código"), QStringLiteral("Referência"), QStringLiteral("Nome")},
            {
                C{"Dia", "d", 30, Digitos, k::dia},
                C{"Documento", "dc", 76, Digitos, k::nota},
                C{"Cliente", "c", 260, Texto,
                  [](const LinhaFicha& l, int) { return l.nomeClifor.value_or(QString()); }},
                C{"Hst", "h", 36, Digitos, k::historico},
                C{"Quantidade", "q", 92, Numero, k::quantidade},
                C{QStringLiteral("Custo Médio"), "cm", 92, Numero, k::custoMedio},
                C{QStringLiteral("Saldo Físico"), "sf", 92, Numero, k::saldo},
            },
            5,
            6};
}

// Only this installation closes early months to the card.
constexpr int kInstalacaoMesesFechados = 51;
// Returned by primeiroMesLiberado only for the installation in kInstalacaoMesesFechados; every
// other installation gets a null QDate.
const QDate kPrimeiroMesAberto(2004, 1, 1);

}  // namespace consfichaestoque2

using namespace consfichaestoque2;

// TTamanho gets its master source before it is opened, so from its first read it holds only the
// sizes of TEstproma's current Filial and Cod_Reduz.
TfoConsFichaEstoque2::TfoConsFichaEstoque2(QWidget* parent) : StockCardForm(layoutFichaPorCor(), parent)
{
    TCores = new db::Table(db::aliases::kBrixel, QStringLiteral("Cores"), this);
    TCores->setObjectName(QStringLiteral("TCores"));
    TTamanho = new db::Table(db::aliases::kBrixel, QStringLiteral("Tamanho"), this);
    TTamanho->setObjectName(QStringLiteral("TTamanho"));
    TTamanho->setMasterSource(TEstproma, QStringLiteral("Filial;Cod_Reduz"), QStringLiteral("Filial;Cod_Reduz"));
    TCores->open();
    TTamanho->open();
    poeCabecalho(criaCabecalho());
    preencheCores();
    cbTam->addItem(kTodosTamanhos);
    // Recording the current product here means the first ProdutoMudou for this same product
    // returns at once instead of clearing the lists.
    produtoListas_ = codigoAtual();
    // Both a move to another row and a rewrite of the row call ProdutoMudou, which tells the two
    // cases apart by the product code.
    connect(TEstproma, &db::Dataset::scrolled, this, [this] { RegisterForm::runGuarded([this] { ProdutoMudou(); }); });
    connect(TEstproma, &db::Dataset::dataChanged, this, [this] { RegisterForm::runGuarded([this] { ProdutoMudou(); }); });
    ui::EnterMovesFocus::install(this);
}

TfoConsFichaEstoque2::~TfoConsFichaEstoque2()
{
    liberaGlobal();
}

void TfoConsFichaEstoque2::liberaGlobal()
{
    // Clears the shared pointer only when it points to this card, so a different card that is
    // registered there stays in place.
    if (foConsFichaEstoque2 == this) foConsFichaEstoque2 = nullptr;
}

QWidget* TfoConsFichaEstoque2::criaCabecalho()
{
    auto* painel = new QWidget(this);
    auto* linha = new QHBoxLayout(painel);
    linha->setContentsMargins(0, 0, 0, 0);
    cbCor = new QComboBox(painel);
    cbCor->setObjectName(QStringLiteral("cbCor"));
    cbCor->setMinimumContentsLength(26);
    cbTam = new QComboBox(painel);
    cbTam->setObjectName(QStringLiteral("cbTam"));
    cbTam->setMinimumContentsLength(6);
    // The filter lets eventFilter see the user's entry into the size list and reload its entries.
    cbTam->installEventFilter(this);
    linha->addWidget(ui::fieldLabel(painel, {}, QStringLiteral("Cor"), cbCor));
    linha->addWidget(cbCor);
    linha->addSpacing(16);
    linha->addWidget(ui::fieldLabel(painel, {}, QStringLiteral("Tamanho"), cbTam));
    linha->addWidget(cbTam);
    linha->addSpacing(16);
    linha->addWidget(ui::fieldLabel(painel, {}, QStringLiteral("Mês/Ano"), meMesAno));
    linha->addWidget(meMesAno);
    linha->addStretch(1);
    return painel;
}

void TfoConsFichaEstoque2::preencheCores()
{
    // The colour travels with its entry, so a number of more than three digits is not cut.
    cbCor->addItem(kTodasCores, 0);
    for (TCores->first(); !TCores->eof(); TCores->next()) {
        const int codigo = TCores->value(QStringLiteral("Codigo")).toInt();
        // "%3.3d" pads to at least three digits: colour 7 shows as "007 - …" and 1234 as "1234 -
        // …", while the entry's data holds the number itself.
        cbCor->addItem(QString::asprintf("%3.3d", codigo) + QStringLiteral(" - ") +
                           TCores->value(QStringLiteral("Descricao")).toString(),
                       codigo);
    }
    cbCor->setCurrentIndex(0);
}

bool TfoConsFichaEstoque2::eventFilter(QObject* watched, QEvent* event)
{
    // Only the user's entry into cbTam reloads the sizes; the event is still passed on to
    // StockCardForm either way.
    if (watched == cbTam && ProductSearchBoxes::entradaDoUsuario(event))
        RegisterForm::runGuarded([this] { cbTamEnter(); });
    return StockCardForm::eventFilter(watched, event);
}

void TfoConsFichaEstoque2::cbTamEnter()
{
    cbTam->clear();
    cbTam->addItem(kTodosTamanhos);
    for (TTamanho->first(); !TTamanho->eof(); TTamanho->next())
        cbTam->addItem(TTamanho->value(QStringLiteral("TAMANHO")).toString());
    cbTam->setCurrentIndex(-1);
}

void TfoConsFichaEstoque2::ProdutoMudou()
{
    // The list also tells when the product row is written again (the recompute posts it):
    // only another product resets the choice.
    const int codigo = codigoAtual();
    // A rewrite of the same product leaves the user's colour and size choices in place; only a new
    // code resets them.
    if (codigo == produtoListas_) return;
    produtoListas_ = codigo;
    cbTam->clear();
    cbTam->addItem(kTodosTamanhos);
    cbTam->setCurrentIndex(0);
    cbCor->setCurrentIndex(0);
}

QDate TfoConsFichaEstoque2::primeiroMesLiberado(int instalacao) const
{
    // A null QDate is returned for every installation other than kInstalacaoMesesFechados.
    return instalacao == kInstalacaoMesesFechados ? kPrimeiroMesAberto : QDate();
}

std::optional<FiltroFicha> TfoConsFichaEstoque2::filtroFicha()
{
    // The colour is the deposit; a size list left without a choice takes every size, as "TODOS".
    const int cor = cbCor->currentData().toInt();
    const bool todos = cbTam->currentIndex() < 0 || cbTam->currentText() == kTodosTamanhos;
    const QString tamanho = cbTam->currentText();
    FiltroFicha f;
    // The choices are captured by value, so the filter keeps the state the lists had when it was
    // built; a colour of 0 accepts any deposit.
    f.aceita = [cor, todos, tamanho](const QString& t, int deposito) {
        return (cor == 0 || deposito == cor) && (todos || t == tamanho);
    };
    return f;
}

void AbreFichaEstoque2(int codReduz)
{
    AbreCartaoEstoque(foConsFichaEstoque2, codReduz);
}

}  // namespace plexon::products
