/*
 * Builds the code ranges dialog: a grid of labels holding each kind's first, last and last used
 * code, a radio group naming the six kinds, a read-only "PRÓXIMO" box and OK. The caller fills
 * rows through PreencheLinha, which writes the labels and keeps an optional free code per row. A
 * click on a kind runs RadioGroup1Click, which proposes that row's stored code or one computed
 * from the label texts. FormShow runs at construction and at each non-spontaneous show; it renames
 * the kinds for the installation and clears the choice and proposal, but leaves the rows' values
 * as they were.
 */
#include "foundation/LimiteCodigo.h"

#include "core/Contexto.h"
#include "core/TypedInteger.h"
#include "platform/ui/FormBlocks.h"

#include <QButtonGroup>
#include <QFont>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QVBoxLayout>

using namespace plexon::core;

namespace plexon::foundation {

namespace {

// Label names: prefix of the row + "De", "A", "U".
const char* const kPrefixos[TLimiteCodigo::kLinhas] = {"LblCl", "LblVd", "LblFo", "LblTr", "LblBa", "LblCD"};
const char* const kSufixos[3] = {"De", "A", "U"};
// Index of the "ÚLTIMO" column in each row of Limites, read back when a proposal is computed.
constexpr int kColunaUltimo = 2;

}  // namespace

// A field width of 6 is a minimum, padded with spaces on the left: 1500 gives "  1500", while
// 1234567 keeps all seven digits.
QString FormataLimite(qint64 codigo)
{
    return QStringLiteral("%1").arg(codigo, 6);
}

QStringList ItensLimiteCodigo(int instalacao)
{
    QStringList itens{QStringLiteral("Clientes"),     QStringLiteral("Vendedores"),
                      QStringLiteral("Fornecedores"), QStringLiteral("Transportadoras"),
                      QStringLiteral("Bancos"),       QStringLiteral("Credores Diversos")};
    // Some installation numbers rename entries by index; any other number keeps the six default
    // names, so the list always has six items, one per row.
    switch (instalacao) {
        case 51:
            itens[5] = QStringLiteral("Clientes à Vista");
            break;
        case 97:
        case 145:
            itens[1] = QStringLiteral("Vistoriadores");
            itens[4] = QStringLiteral("Seguradoras");
            itens[5] = QStringLiteral("Corretoras");
            break;
        case 132:
        case 277:
            itens[4] = QStringLiteral("Agências Publicidade");
            itens[5] = QStringLiteral("Clientes Atacado");
            break;
        default:
            break;
    }
    return itens;
}

TLimiteCodigo::TLimiteCodigo(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("LimiteCodigo"));
    setWindowTitle(QStringLiteral("Intervalo de Codigos"));

    auto* painel = new QFrame(this);
    painel->setObjectName(QStringLiteral("Panel1"));
    painel->setFrameShape(QFrame::StyledPanel);
    auto* grade = new QGridLayout(painel);
    const QStringList titulos{QStringLiteral("DE"), QStringLiteral("A"), QStringLiteral("ÚLTIMO")};
    QFont negrito = font();
    negrito.setBold(true);
    // Row 0 of the grid holds the three column titles, so the code labels start at row 1.
    for (int c = 0; c < 3; ++c) {
        auto* titulo = new QLabel(titulos[c], painel);
        titulo->setFont(negrito);
        titulo->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        grade->addWidget(titulo, 0, c);
    }
    // Monospaced, so that the right-aligned numbers line up.
    QFont fixa(QStringLiteral("Monospace"));
    fixa.setStyleHint(QFont::TypeWriter);
    for (int l = 0; l < kLinhas; ++l)
        for (int c = 0; c < 3; ++c) {
            // Each label shows "000000" until PreencheLinha fills its row.
            auto* rotulo = new QLabel(QStringLiteral("000000"), painel);
            rotulo->setObjectName(QLatin1String(kPrefixos[l]) + QLatin1String(kSufixos[c]));
            rotulo->setFont(fixa);
            rotulo->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            rotulo->setMinimumWidth(70);
            grade->addWidget(rotulo, l + 1, c);
            Limites[l][c] = rotulo;
        }

    RadioGroup1 = new QGroupBox(QStringLiteral("DESCRIÇÃO"), this);
    RadioGroup1->setObjectName(QStringLiteral("RadioGroup1"));
    itens_ = new QButtonGroup(this);
    auto* colunaItens = new QVBoxLayout(RadioGroup1);
    for (int l = 0; l < kLinhas; ++l) {
        auto* item = new QRadioButton(RadioGroup1);
        item->setObjectName(QStringLiteral("RadioGroup1_%1").arg(l));
        // The button id is the row index, so checkedId gives the row of Limites directly.
        itens_->addButton(item, l);
        colunaItens->addWidget(item);
    }
    connect(itens_, &QButtonGroup::idClicked, this, &TLimiteCodigo::RadioGroup1Click);

    auto* proximo = new QLabel(QStringLiteral("PRÓXIMO"), this);
    proximo->setFont(negrito);
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setReadOnly(true);
    proximo->setBuddy(Edit1);
    BotaoOK = ui::namedButton(this, QStringLiteral("BotaoOK"), QStringLiteral("OK"));
    BotaoOK->setDefault(true);
    connect(BotaoOK, &QPushButton::clicked, this, &TLimiteCodigo::BotaoOKClick);

    auto* rodape = new QHBoxLayout;
    rodape->addWidget(proximo);
    rodape->addWidget(Edit1);
    rodape->addStretch(1);
    rodape->addWidget(BotaoOK);
    auto* corpo = new QHBoxLayout;
    corpo->addWidget(RadioGroup1);
    corpo->addWidget(painel, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(corpo);
    layout->addLayout(rodape);
    FormShow();
}

void TLimiteCodigo::PreencheLinha(int linha, qint64 de, qint64 a, qint64 ultimo, std::optional<qint64> proximo)
{
    // An out-of-range row is ignored and no label changes.
    if (linha < 0 || linha >= kLinhas) return;
    // Storing nullopt drops a free code left by an earlier fill, so the proposal falls back to the
    // label values.
    proximos_[linha] = proximo;
    Limites[linha][0]->setText(FormataLimite(de));
    Limites[linha][1]->setText(FormataLimite(a));
    Limites[linha][kColunaUltimo]->setText(FormataLimite(ultimo));
}

void TLimiteCodigo::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Spontaneous shows come from the window system, such as restoring a minimised window; only
    // shows the program requests reset the choice, so a reopened dialog starts with no kind
    // chosen.
    if (!event->spontaneous()) FormShow();
}

void TLimiteCodigo::FormShow()
{
    const QStringList nomes = ItensLimiteCodigo(contexto().NumeroClienteInstalacao);
    for (int l = 0; l < kLinhas; ++l) itens_->button(l)->setText(nomes[l]);
    SetItemIndex(-1);
    Edit1->clear();
}

int TLimiteCodigo::ItemIndex() const
{
    return itens_->checkedId();
}

void TLimiteCodigo::SetItemIndex(int item)
{
    // Any index outside 0..5, -1 included, clears every button.
    if (item >= 0 && item < kLinhas) {
        itens_->button(item)->setChecked(true);
        return;
    }
    // An exclusive group keeps one button checked; none is chosen only with it off.
    itens_->setExclusive(false);
    for (QAbstractButton* b : itens_->buttons()) b->setChecked(false);
    itens_->setExclusive(true);
}

QStringList TLimiteCodigo::Itens() const
{
    QStringList out;
    for (const QAbstractButton* b : itens_->buttons()) out << b->text();
    return out;
}

void TLimiteCodigo::RadioGroup1Click()
{
    const int linha = ItemIndex();
    if (linha < 0) return;
    // A free code supplied by the caller wins over the computed one.
    if (proximos_[linha]) {
        Edit1->setText(QString::number(*proximos_[linha]));
        return;
    }
    const std::optional<qint64> ultimo = typedInteger(Limites[linha][kColunaUltimo]->text());
    // When the last used label does not read as a number, the box keeps its current text.
    if (!ultimo) return;
    const std::optional<qint64> de = typedInteger(Limites[linha][0]->text());
    // Example: last used 1500 and first 1000 give 1501; last used 0 and first 1000 give 1000, so
    // the proposal never falls below the range's start.
    Edit1->setText(QString::number(qMax(*ultimo + 1, de.value_or(0))));
}

void TLimiteCodigo::BotaoOKClick()
{
    accept();
}

}  // namespace plexon::foundation
