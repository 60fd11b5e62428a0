/*
 * The stock card window built on StockCardForm. It supplies the base with a column layout, a
 * header row of deposit range, month, size and second unit, the price block and the open-quantity
 * boxes. It fills the base's hooks: `filtroFicha` turns the header boxes into a `FiltroFicha`,
 * `mostraProduto` fills the price block from `TEstproma`, and `concluiExtras` writes the pending
 * quantities. `liberaGlobal` clears the global pointer when the card goes away.
 */
#include "products/FichadeEstoque.h"

#include "core/Contexto.h"
#include "data/PedidosPendentes.h"
#include "foundation/ArmazenamentoForm.h"
#include "platform/db/Table.h"
#include "platform/db/Values.h"
#include "platform/os/Clock.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FormBlocks.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace plexon::products {

using core::contexto;

namespace fichadeestoque {

const QString kNomeJanelaFicha = QStringLiteral("FoFichadeEstoque");

QString clienteComCodigo(const LinhaFicha& l)
{
    const QString codigo = QString::number(l.codClifor);
    // Just the code when the `Clifor` row was missing; code 12 with name "X" gives "12 X".
    return l.nomeClifor ? codigo + QLatin1Char(' ') + *l.nomeClifor : codigo;
}

// The columns of the lines, with the opening and closing stock values under "Custo Medio" (7)
// and the balances under "Saldo Fisico" (8).
StockCardForm::Layout layoutFicha()
{
    using C = StockCardForm::Coluna;
    using enum StockCardForm::Conteudo;
    namespace k = colunaficha;
    // In order: window name, "Proximo", the product fields of the header, the columns, then the
    // two column indices. Each column gives caption, key, width, content kind and a text function
    // of the line (its int is unused here).
    return {kNomeJanelaFicha,
            QStringLiteral("Proximo"),
            {QStringLiteral("Codigo"), QStringLiteral("Referencia"), QStringLiteral("Nome")},
            {
                C{"Dia", "d", 30, Digitos, k::dia},
                C{"Nota", "dc", 70, Digitos, k::nota},
                C{"Cliente / Fornecedor", "c", 240, Texto, [](const LinhaFicha& l, int) { return clienteComCodigo(l); }},
                C{"Hst", "h", 36, Digitos, k::historico},
                C{"O.P.", "op", 80, Texto, [](const LinhaFicha& l, int) { return l.ordem; }},
                C{"Quant.", "q", 92, Numero, k::quantidade},
                C{QStringLiteral("Preço Un."), "pu", 84, Numero,
                  [](const LinhaFicha& l, int) { return numeroFicha(l.precoUnitario.toDouble(), 12, 2); }},
                C{"Custo Medio", "cm", 92, Numero, k::custoMedio},
                C{"Saldo Fisico", "sf", 92, Numero, k::saldo},
            },
            7,
            8};
}

// Months before these are closed to the card at some installations.
struct MesLiberado {
    int instalacao;
    QDate inicio;
};
// Searched by `primeiroMesLiberado`; any installation not listed gets a null date.
const MesLiberado kMesesLiberados[] = {{177, QDate(2004, 1, 1)}, {160, QDate(2008, 1, 1)}};

}  // namespace fichadeestoque

using namespace fichadeestoque;

TFoFichadeEstoque::TFoFichadeEstoque(QWidget* parent) : StockCardForm(layoutFicha(), parent)
{
    poeCabecalho(criaCabecalho());
    // The price block and open boxes go above whatever the base placed in its right column.
    colunaDireita()->insertLayout(0, criaPrecosEAbertos());
    // When form storage exists for the window's name, it keeps the two deposit boxes' texts;
    // otherwise they start at the "1" that `criaCabecalho` puts in them.
    if (foundation::FormStorage* armazenamento = foundation::ConfiguraArmazenamentoForm(kNomeJanelaFicha, this)) {
        armazenamento->storeProperty(meDepIni, "text");
        armazenamento->storeProperty(meDepFim, "text");
    }
    // The value labels stay blank until a product is shown.
    for (QLabel* l : LabelsValor) l->clear();
    // At this installation the first three captions name `blocoPrecos`'s three values and the last
    // two are blanked.
    if (contexto().NumeroClienteInstalacao == 113) {
        LabelsLista[0]->setText(QStringLiteral("Pr.Custo"));
        LabelsLista[1]->setText(QStringLiteral("% Aumento"));
        LabelsLista[2]->setText(QStringLiteral("Pr.vda"));
        LabelsLista[3]->clear();
        LabelsLista[4]->clear();
    }
    // Starts on the current month, in the "MMyyyy" form of the month box.
    setMesAno(os::Clock::today().toString(QStringLiteral("MMyyyy")));
}

TFoFichadeEstoque::~TFoFichadeEstoque()
{
    liberaGlobal();
}

void TFoFichadeEstoque::liberaGlobal()
{
    // Cleared only when the global points at this card, so another card's pointer is left alone.
    if (FoFichadeEstoque == this) FoFichadeEstoque = nullptr;
}

QWidget* TFoFichadeEstoque::criaCabecalho()
{
    auto* painel = new QWidget(this);
    auto* linha = new QHBoxLayout(painel);
    linha->setContentsMargins(0, 0, 0, 0);
    meDepIni = caixa(painel, QStringLiteral("meDepIni"), 40, true, false);
    meDepFim = caixa(painel, QStringLiteral("meDepFim"), 40, true, false);
    meDepIni->setText(QStringLiteral("1"));
    meDepFim->setText(QStringLiteral("1"));
    edTamanho = caixa(painel, QStringLiteral("edTamanho"), 50, false, false);
    edTamanho->setMaxLength(4);
    CheckBox1 = new QCheckBox(QStringLiteral("Quant 2"), painel);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    linha->addWidget(ui::fieldLabel(painel, {}, QStringLiteral("Deposito"), meDepIni));
    linha->addWidget(meDepIni);
    linha->addWidget(new QLabel(QStringLiteral("A"), painel));
    linha->addWidget(meDepFim);
    linha->addSpacing(16);
    // `meMesAno` belongs to StockCardForm and is only placed in this row.
    linha->addWidget(ui::fieldLabel(painel, {}, QStringLiteral("Mes/Ano"), meMesAno));
    linha->addWidget(meMesAno);
    linha->addSpacing(16);
    linha->addWidget(ui::fieldLabel(painel, {}, QStringLiteral("Tamanho"), edTamanho));
    linha->addWidget(edTamanho);
    linha->addSpacing(16);
    linha->addWidget(CheckBox1);
    linha->addStretch(1);
    return painel;
}

QLayout* TFoFichadeEstoque::criaPrecosEAbertos()
{
    auto* bloco = new QVBoxLayout;
    auto* precos = new QGridLayout;
    for (int i = 0; i < 5; ++i) {
        LabelsLista[i] = new QLabel(QStringLiteral("Lista %1").arg(i + 1), this);
        LabelsLista[i]->setObjectName(QStringLiteral("Label%1").arg(20 + i));
        LabelsValor[i] = new QLabel(this);
        LabelsValor[i]->setObjectName(QStringLiteral("Label%1").arg(15 + i));
        LabelsValor[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        LabelsValor[i]->setMinimumWidth(90);
        precos->addWidget(LabelsLista[i], i, 0);
        precos->addWidget(LabelsValor[i], i, 1);
    }
    bloco->addLayout(precos);
    auto* abertos = new QGridLayout;
    edVales = caixa(this, QStringLiteral("edVales"), 100, true);
    edPedidos = caixa(this, QStringLiteral("edPedidos"), 100, true);
    edOrdCompra = caixa(this, QStringLiteral("edOrdCompra"), 100, true);
    int l = 0;
    // The three labelled boxes go in rows 0 to 2.
    for (auto [texto, box] : {std::pair{"Vales", edVales}, {"Pedidos", edPedidos}, {"Compras", edOrdCompra}}) {
        abertos->addWidget(new QLabel(QLatin1String(texto), this), l, 0);
        abertos->addWidget(box, l++, 1);
    }
    bloco->addLayout(abertos);
    return bloco;
}

void TFoFichadeEstoque::LimpaCamposFicha()
{
    StockCardForm::LimpaCamposFicha();
    // The base clears the card's own fields; the open quantities are cleared here too.
    for (QLineEdit* e : {edVales, edPedidos, edOrdCompra}) e->clear();
}

QDate TFoFichadeEstoque::primeiroMesLiberado(int instalacao) const
{
    for (const MesLiberado& m : kMesesLiberados)
        if (instalacao == m.instalacao) return m.inicio;
    return {};
}

std::optional<int> TFoFichadeEstoque::deposito(QLineEdit* box)
{
    const QString texto = box->text().trimmed();
    // An empty box means 0, and a 0 in either bound turns the deposit range off in
    // `filtroTamanhoDeposito`.
    if (texto.isEmpty()) return 0;
    bool ok = false;
    const int valor = texto.toInt(&ok);
    // Text that is not an integer shows the message and gives nothing, so no filter and no card
    // follow.
    if (!ok) {
        ui::error(db::invalidValueMessage(QStringLiteral("Deposito"), texto, db::FieldType::Long));
        return std::nullopt;
    }
    return valor;
}

std::optional<FiltroFicha> TFoFichadeEstoque::filtroFicha()
{
    const std::optional<int> depIni = deposito(meDepIni);
    if (!depIni) return std::nullopt;
    std::optional<int> depFim = deposito(meDepFim);
    if (!depFim) return std::nullopt;
    // A final bound below the first one collapses to it: 5 and 3 give deposits 5 to 5.
    if (*depFim < *depIni) depFim = depIni;
    return filtroTamanhoDeposito(edTamanho->text(), *depIni, *depFim, CheckBox1->isChecked());
}

void TFoFichadeEstoque::mostraProduto()
{
    std::array<double, 5> listas{};
    // `LISTA1` to `LISTA5` come from the product row `TEstproma` stands on.
    for (int i = 0; i < 5; ++i) listas[i] = TEstproma->value(QStringLiteral("LISTA%1").arg(i + 1)).toDouble();
    const std::array<QString, 5> valores = blocoPrecos(contexto().NumeroClienteInstalacao, listas,
                                                       TEstproma->value(QStringLiteral("ULTIMOCUST")).toDouble());
    for (int i = 0; i < 5; ++i) LabelsValor[i]->setText(valores[i]);
}

void TFoFichadeEstoque::concluiExtras()
{
    // The open quantities are those of the product the list stands on now.
    const int codigo = codigoAtual();
    // Each pending quantity is written like the card's other numbers, width 12 with four decimals.
    const auto pendente = [codigo](const char* sistema, const char* tipo) {
        return numeroFicha(data::QuantidadePendentePedidos(QLatin1String(sistema), QLatin1String(tipo), codigo).toDouble(),
                           12, 4);
    };
    edVales->setText(pendente("0", "VAL"));
    edOrdCompra->setText(pendente("1", ""));
    edPedidos->setText(pendente("0", ""));
}

void AbreFichaEstoque(int codReduz)
{
    // The card goes through the shared opener with the global pointer, which reuses the card while
    // it exists.
    AbreCartaoEstoque(FoFichadeEstoque, codReduz);
}

}  // namespace plexon::products
