#include "products/FichadeEstoque.h"

#include "core/Contexto.h"
#include "core/DatasetHelpers.h"
#include "data/InvoiceTables.h"
#include "data/PedidosPendentes.h"
#include "data/SaldoEstoque.h"
#include "foundation/ArmazenamentoForm.h"
#include "foundation/Permissoes.h"
#include "foundation/RegisterForm.h"
#include "foundation/ValidaDataProcessamento.h"
#include "platform/db/Table.h"
#include "platform/db/Values.h"
#include "platform/os/Clock.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FormBlocks.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace plexon::products {

using core::contexto;
using foundation::RegisterForm;

namespace fichadeestoque {

const QString kNomeJanelaFicha = QStringLiteral("FoFichadeEstoque");
const QString kModuloEstoque = QStringLiteral("ESTOQUE");
const QString kIndiceNome = QStringLiteral("Nome");
const QString kIndiceReferencia = QStringLiteral("Referencia do produto");

// The columns of the lines: caption, box prefix, width, right-aligned.
struct ColunaFicha {
    const char* titulo;
    const char* prefixo;
    int largura;
    bool numero;
};
const ColunaFicha kColunasFicha[] = {
    {"Dia", "d", 30, false},
    {"Nota", "dc", 70, false},
    {"Cliente / Fornecedor", "c", 240, false},
    {"Hst", "h", 36, false},
    {"O.P.", "op", 80, false},
    {"Quant.", "q", 92, true},
    {"Preço Un.", "pu", 84, true},
    {"Custo Medio", "cm", 92, true},
    {"Saldo Fisico", "sf", 92, true},
};
constexpr int kColunaCusto = 7;  // the opening and closing stock values stand under "Custo Medio"
constexpr int kColunaSaldo = 8;

// Months before these are closed to the card at some installations.
struct MesLiberado {
    int instalacao;
    QDate inicio;
};
const MesLiberado kMesesLiberados[] = {{177, QDate(2004, 1, 1)}, {160, QDate(2008, 1, 1)}};

QLineEdit* caixaFicha(QWidget* pai, const QString& nome, int largura, bool numero, bool somenteLeitura = true)
{
    auto* e = new QLineEdit(pai);
    e->setObjectName(nome);
    if (largura) e->setFixedWidth(largura);
    if (numero) e->setAlignment(Qt::AlignRight);
    e->setReadOnly(somenteLeitura);
    if (somenteLeitura) e->setFocusPolicy(Qt::NoFocus);
    return e;
}

QLabel* rotuloFicha(QWidget* pai, const QString& texto, const QString& nome = {})
{
    auto* l = new QLabel(texto, pai);
    if (!nome.isEmpty()) l->setObjectName(nome);
    return l;
}

}  // namespace fichadeestoque

using namespace fichadeestoque;

TFoFichadeEstoque::TFoFichadeEstoque(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowMinimizeButtonHint)
{
    setObjectName(kNomeJanelaFicha);
    setWindowTitle(QStringLiteral("Ficha de Estoque"));
    setAttribute(Qt::WA_DeleteOnClose);
    TEstproma = new db::Table(QString(), QStringLiteral("Estproma"), this);
    TEstproma->setObjectName(QStringLiteral("TEstproma"));
    TNotai = new db::Table(QString(), QStringLiteral("Notai"), this);
    TNotai->setObjectName(QStringLiteral("TNotai"));
    TSLDPR = new db::Table(QString(), QStringLiteral("SLDPR"), this);
    TSLDPR->setObjectName(QStringLiteral("TSLDPR"));
    for (db::Table* t : {TEstproma, TNotai, TSLDPR}) t->setDatabaseName(db::aliases::kBrixel);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(criaCabecalho());
    layout->addWidget(criaLinhas());
    layout->addWidget(criaRodape(), 1);

    if (foundation::FormStorage* armazenamento = foundation::ConfiguraArmazenamentoForm(kNomeJanelaFicha, this)) {
        armazenamento->storeProperty(meDepIni, "text");
        armazenamento->storeProperty(meDepFim, "text");
    }
    for (QLabel* l : LabelsValor) l->clear();
    if (contexto().NumeroClienteInstalacao == 113) {
        LabelsLista[0]->setText(QStringLiteral("Pr.Custo"));
        LabelsLista[1]->setText(QStringLiteral("% Aumento"));
        LabelsLista[2]->setText(QStringLiteral("Pr.vda"));
        LabelsLista[3]->clear();
        LabelsLista[4]->clear();
    }
    abreTabelas();
    setMesAno(os::Clock::today().toString(QStringLiteral("MMyyyy")));
}

TFoFichadeEstoque::~TFoFichadeEstoque()
{
    if (FoFichadeEstoque == this) FoFichadeEstoque = nullptr;
}

QWidget* TFoFichadeEstoque::criaCabecalho()
{
    auto* painel = new QWidget(this);
    auto* linha = new QHBoxLayout(painel);
    linha->setContentsMargins(0, 0, 0, 0);
    meDepIni = caixaFicha(painel, QStringLiteral("meDepIni"), 40, true, false);
    meDepFim = caixaFicha(painel, QStringLiteral("meDepFim"), 40, true, false);
    meDepIni->setText(QStringLiteral("1"));
    meDepFim->setText(QStringLiteral("1"));
    meMesAno = caixaFicha(painel, QStringLiteral("meMesAno"), 70, false, false);
    meMesAno->setInputMask(QStringLiteral("00/0000;_"));
    edTamanho = caixaFicha(painel, QStringLiteral("edTamanho"), 50, false, false);
    edTamanho->setMaxLength(4);
    CheckBox1 = new QCheckBox(QStringLiteral("Quant 2"), painel);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    linha->addWidget(ui::fieldLabel(painel, {}, QStringLiteral("Deposito"), meDepIni));
    linha->addWidget(meDepIni);
    linha->addWidget(rotuloFicha(painel, QStringLiteral("A")));
    linha->addWidget(meDepFim);
    linha->addSpacing(16);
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

QWidget* TFoFichadeEstoque::criaLinhas()
{
    auto* painel = new QWidget(this);
    auto* grade = new QGridLayout(painel);
    grade->setContentsMargins(0, 0, 0, 0);
    grade->setHorizontalSpacing(2);
    grade->setVerticalSpacing(1);
    std::array<std::array<QLineEdit*, kLinhasFicha>*, 9> colunas{&d, &dc, &c, &h, &op, &q, &pu, &cm, &sf};
    for (int col = 0; col < 9; ++col) {
        const ColunaFicha& k = kColunasFicha[col];
        auto* titulo = rotuloFicha(painel, QString::fromUtf8(k.titulo));
        titulo->setAlignment(k.numero ? Qt::AlignRight | Qt::AlignVCenter : Qt::AlignLeft | Qt::AlignVCenter);
        grade->addWidget(titulo, 0, col + 1);
        for (int s = 0; s < kLinhasFicha; ++s)
            grade->addWidget((*colunas[col])[s] = caixaFicha(painel, QLatin1String(k.prefixo) + QString::number(s + 1),
                                                             k.largura, k.numero),
                             s + 2, col + 1);
    }
    const int largura = kColunasFicha[kColunaCusto].largura;
    sa01 = caixaFicha(painel, QStringLiteral("sa01"), largura, true);
    Edit1 = caixaFicha(painel, QStringLiteral("Edit1"), largura, true);
    Edit14 = caixaFicha(painel, QStringLiteral("Edit14"), largura, true);
    Edit15 = caixaFicha(painel, QStringLiteral("Edit15"), largura, true);
    grade->addWidget(rotuloFicha(painel, QStringLiteral("Anterior")), 1, 1, 1, 3);
    grade->addWidget(sa01, 1, kColunaCusto + 1);
    grade->addWidget(Edit1, 1, kColunaSaldo + 1);
    grade->addWidget(rotuloFicha(painel, QStringLiteral("Atual")), kLinhasFicha + 2, 1, 1, 3);
    grade->addWidget(Edit14, kLinhasFicha + 2, kColunaCusto + 1);
    grade->addWidget(Edit15, kLinhasFicha + 2, kColunaSaldo + 1);
    grade->setColumnStretch(10, 1);
    return painel;
}

QWidget* TFoFichadeEstoque::criaRodape()
{
    auto* painel = new QWidget(this);
    auto* linha = new QHBoxLayout(painel);
    linha->setContentsMargins(0, 0, 0, 0);

    auto* lista = new QVBoxLayout;
    DBGrid1 = new QTableView(painel);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    ui::bindTableView(DBGrid1, new ui::DatasetModel(TEstproma,
                                                    {{QStringLiteral("Cod_Reduz"), 60, QStringLiteral("Codigo")},
                                                     {QStringLiteral("REFERENCIA"), 120, QStringLiteral("Referencia")},
                                                     {QStringLiteral("NOME1"), 300, QStringLiteral("Nome")}},
                                                    this));
    DBGrid1->setMinimumHeight(150);
    lista->addWidget(DBGrid1, 1);
    auto* buscas = new QHBoxLayout;
    edCodReduz = caixaFicha(painel, QStringLiteral("edCodReduz"), 60, false, false);
    edReferencia = caixaFicha(painel, QStringLiteral("edReferencia"), 120, false, false);
    edProduto = caixaFicha(painel, QStringLiteral("edProduto"), 0, false, false);
    edCodReduz->setText(QStringLiteral("Codigo"));
    edReferencia->setText(QStringLiteral("Referencia"));
    edProduto->setText(QStringLiteral("Nome do produto"));
    for (QLineEdit* e : {edCodReduz, edReferencia, edProduto}) {
        buscas->addWidget(e, e == edProduto ? 1 : 0);
        e->installEventFilter(this);
    }
    for (auto [caixa, handler] : {std::pair{edCodReduz, &TFoFichadeEstoque::edCodReduzChange},
                                  {edReferencia, &TFoFichadeEstoque::edReferenciaChange},
                                  {edProduto, &TFoFichadeEstoque::edProdutoChange}})
        connect(caixa, &QLineEdit::textChanged, this,
                [this, handler] { RegisterForm::runGuarded([this, handler] { (this->*handler)(); }); });
    lista->addLayout(buscas);
    linha->addLayout(lista, 1);

    auto* direita = new QVBoxLayout;
    auto* precos = new QGridLayout;
    for (int i = 0; i < 5; ++i) {
        LabelsLista[i] = rotuloFicha(painel, QStringLiteral("Lista %1").arg(i + 1), QStringLiteral("Label%1").arg(20 + i));
        LabelsValor[i] = rotuloFicha(painel, {}, QStringLiteral("Label%1").arg(15 + i));
        LabelsValor[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        LabelsValor[i]->setMinimumWidth(90);
        precos->addWidget(LabelsLista[i], i, 0);
        precos->addWidget(LabelsValor[i], i, 1);
    }
    direita->addLayout(precos);
    auto* abertos = new QGridLayout;
    edVales = caixaFicha(painel, QStringLiteral("edVales"), 100, true);
    edPedidos = caixaFicha(painel, QStringLiteral("edPedidos"), 100, true);
    edOrdCompra = caixaFicha(painel, QStringLiteral("edOrdCompra"), 100, true);
    int l = 0;
    for (auto [texto, caixa] : {std::pair{"Vales", edVales}, {"Pedidos", edPedidos}, {"Compras", edOrdCompra}}) {
        abertos->addWidget(rotuloFicha(painel, QLatin1String(texto)), l, 0);
        abertos->addWidget(caixa, l++, 1);
    }
    direita->addLayout(abertos);
    direita->addStretch(1);
    btnIniciar = ui::namedButton(painel, QStringLiteral("btnIniciar"), QStringLiteral("Iniciar"));
    btnProximo = ui::namedButton(painel, QStringLiteral("btnProximo"), QStringLiteral("Proximo"));
    btnFechar = ui::namedButton(painel, QStringLiteral("btnFechar"), QStringLiteral("Fechar"));
    btnProximo->setEnabled(false);
    connect(btnIniciar, &QPushButton::clicked, this, [this] { RegisterForm::runGuarded([this] { btnIniciarClick(); }); });
    connect(btnProximo, &QPushButton::clicked, this, [this] { RegisterForm::runGuarded([this] { btnProximoClick(); }); });
    connect(btnFechar, &QPushButton::clicked, this, [this] { btnFecharClick(); });
    auto* botoes = new QHBoxLayout;
    for (QPushButton* b : {btnIniciar, btnProximo, btnFechar}) botoes->addWidget(b);
    direita->addLayout(botoes);
    linha->addLayout(direita);
    return painel;
}

void TFoFichadeEstoque::abreTabelas()
{
    TEstproma->setFilter(QStringLiteral("Filial = ?"), {contexto().FilialAtual});
    TEstproma->setFiltered(true);
    for (db::Table* t : {TEstproma, TNotai, TSLDPR}) t->open();
}

bool TFoFichadeEstoque::eventFilter(QObject* watched, QEvent* event)
{
    // Entering a search box (not the window coming back to it) switches the list's order.
    if (event->type() == QEvent::FocusIn &&
        static_cast<QFocusEvent*>(event)->reason() != Qt::ActiveWindowFocusReason &&
        static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason) {
        RegisterForm::runGuarded([this, watched] {
            if (watched == edCodReduz) edCodReduzEnter();
            if (watched == edProduto) edProdutoEnter();
            if (watched == edReferencia) edReferenciaEnter();
        });
    }
    return QWidget::eventFilter(watched, event);
}

void TFoFichadeEstoque::closeEvent(QCloseEvent* event)
{
    // A card waiting for "Proximo" is ended by it only.
    if (aguardando_) {
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
    if (FoFichadeEstoque == this) FoFichadeEstoque = nullptr;  // the next opening makes a new card
}

QString TFoFichadeEstoque::MesAno() const
{
    QString digitos;
    for (QChar ch : meMesAno->text())
        if (ch.isDigit()) digitos += ch;
    return digitos;
}

void TFoFichadeEstoque::setMesAno(const QString& mmyyyy)
{
    meMesAno->setText(mmyyyy.left(2) + QLatin1Char('/') + mmyyyy.mid(2, 4));
}

void TFoFichadeEstoque::LimpaCamposFicha()
{
    limpaSlotsApos(0);
    for (QLineEdit* e : {edVales, edPedidos, edOrdCompra}) e->clear();
}

int TFoFichadeEstoque::codigoAtual() const
{
    if (!TEstproma->active() || TEstproma->isEmpty()) return 0;
    return TEstproma->value(QStringLiteral("Cod_Reduz")).toInt();
}

std::optional<int> TFoFichadeEstoque::deposito(QLineEdit* box)
{
    const QString texto = box->text().trimmed();
    if (texto.isEmpty()) return 0;
    bool ok = false;
    const int valor = texto.toInt(&ok);
    if (!ok) {
        ui::error(db::invalidValueMessage(QStringLiteral("Deposito"), texto, db::FieldType::Long));
        return std::nullopt;
    }
    return valor;
}

void TFoFichadeEstoque::btnIniciarClick()
{
    if (aguardando_) return;  // one card at a time
    LimpaCamposFicha();
    if (!monta()) return;
    continua();
}

bool TFoFichadeEstoque::monta()
{
    const QString mesAno = MesAno();
    const QDate primeiroDia =
        mesAno.size() == 6 ? QDate(mesAno.mid(2, 4).toInt(), mesAno.left(2).toInt(), 1) : QDate();
    if (!primeiroDia.isValid()) {
        ui::error(db::invalidValueMessage(QStringLiteral("Mes/Ano"), meMesAno->text(), db::FieldType::Date));
        return false;
    }
    const int instalacao = contexto().NumeroClienteInstalacao;
    for (const MesLiberado& m : kMesesLiberados)
        if (instalacao == m.instalacao && primeiroDia < m.inicio) {
            ui::message(QStringLiteral("Periodo Sem Acesso"));
            return false;
        }
    const std::optional<int> depIni = deposito(meDepIni);
    if (!depIni) return false;
    std::optional<int> depFim = deposito(meDepFim);
    if (!depFim) return false;
    if (*depFim < *depIni) depFim = depIni;
    const int codigo = codigoAtual();
    if (!codigo) return false;

    if (foundation::ValidaDataProcessamento(kModuloEstoque, primeiroDia.startOfDay()))
        data::AtualizaCustoMedio(mesAno, codigo, codigo, *TNotai, *TEstproma, *TSLDPR);

    std::array<double, 5> listas{};
    for (int i = 0; i < 5; ++i) listas[i] = TEstproma->value(QStringLiteral("LISTA%1").arg(i + 1)).toDouble();
    const std::array<QString, 5> valores =
        blocoPrecos(instalacao, listas, TEstproma->value(QStringLiteral("ULTIMOCUST")).toDouble());
    for (int i = 0; i < 5; ++i) LabelsValor[i]->setText(valores[i]);

    // The month is read after the recompute committed, each part in one statement.
    ficha_ = std::make_unique<FichaEstoque>(
        db::aliases::kBrixel, contexto().FilialAtual, codigo, mesAno.mid(2, 4) + mesAno.left(2),
        filtroTamanhoDeposito(edTamanho->text(), *depIni, *depFim, CheckBox1->isChecked()));
    sa01->setText(numeroFicha(ficha_->valorInicial(), 12, 4));
    Edit1->setText(numeroFicha(ficha_->quantidadeInicial(), 12, 4));
    proxima_ = 0;
    slot_ = 0;
    return true;
}

void TFoFichadeEstoque::continua()
{
    const std::vector<LinhaFicha>& linhas = ficha_->linhas();
    while (proxima_ < linhas.size()) {
        if (slot_ == kLinhasFicha) {
            slot_ = 0;
            aguarda(true);
            return;
        }
        mostraLinha(linhas[proxima_++], ++slot_);
    }
    limpaSlotsApos(slot_);
    conclui();
}

void TFoFichadeEstoque::limpaSlotsApos(int ultimo)
{
    for (auto* coluna : {&d, &dc, &c, &h, &op, &q, &pu, &cm, &sf})
        for (int i = ultimo; i < kLinhasFicha; ++i)
            if (!(*coluna)[i]->text().isEmpty()) (*coluna)[i]->clear();
}

void TFoFichadeEstoque::mostraLinha(const LinhaFicha& linha, int slot)
{
    if (!linha.temNota) {
        ui::message(linha.avisoNotaFaltando());
        ui::message(QStringLiteral("Saldo incorreto"));
    }
    const int i = slot - 1;
    // A box keeps a text it already shows (a page rewrites the slots of the page before).
    const auto poe = [](QLineEdit* box, const QString& texto) {
        if (box->text() != texto) box->setText(texto);
    };
    poe(d[i], QString::asprintf("%2.2d", linha.data.day()));
    poe(dc[i], QString::number(linha.numNota));
    poe(c[i], linha.nomeClifor ? QString::number(linha.codClifor) + QLatin1Char(' ') + *linha.nomeClifor
                               : QString::number(linha.codClifor));
    poe(h[i], linha.temNota ? QString::number(linha.estHist) : QString());
    poe(op[i], linha.ordem);
    poe(q[i], numeroFicha(linha.quantidade, 12, 4));
    poe(pu[i], numeroFicha(linha.precoUnitario.toDouble(), 12, 2));
    poe(cm[i], numeroFicha(linha.vlrMedio, 12, 4));
    poe(sf[i], numeroFicha(linha.saldo, 12, slot == kLinhasFicha ? 3 : 4));
}

void TFoFichadeEstoque::conclui()
{
    Edit14->setText(numeroFicha(ficha_->valorFinal(), 12, 4));
    Edit15->setText(numeroFicha(ficha_->saldoFinal(), 12, 4));
    // The open quantities are those of the product the list stands on now.
    const int codigo = codigoAtual();
    const auto pendente = [codigo](const char* sistema, const char* tipo) {
        return numeroFicha(data::QuantidadePendentePedidos(QLatin1String(sistema), QLatin1String(tipo), codigo).toDouble(),
                           12, 4);
    };
    edVales->setText(pendente("0", "VAL"));
    edOrdCompra->setText(pendente("1", ""));
    edPedidos->setText(pendente("0", ""));
}

void TFoFichadeEstoque::aguarda(bool esperando)
{
    aguardando_ = esperando;
    btnIniciar->setEnabled(!esperando);
    btnFechar->setEnabled(!esperando);
    btnProximo->setEnabled(esperando);
}

void TFoFichadeEstoque::btnProximoClick()
{
    const bool seguir = aguardando_;
    aguarda(false);
    if (!seguir || !ficha_) return;
    // The next page is written over this one; the slots it leaves over are emptied after it, so
    // the page shows as if the card had been emptied first.
    continua();
}

void TFoFichadeEstoque::btnFecharClick()
{
    close();
}

void TFoFichadeEstoque::trocaOrdem(QLineEdit* box, const QString& indice)
{
    core::TrocaIndice(*TEstproma, indice);
    buscando_ = true;
    box->clear();
    buscando_ = false;
}

void TFoFichadeEstoque::edCodReduzEnter()
{
    trocaOrdem(edCodReduz, QString());
}

void TFoFichadeEstoque::edCodReduzChange()
{
    const QString texto = edCodReduz->text().trimmed();
    if (buscando_ || texto.isEmpty()) return;
    bool ok = false;
    const int codigo = texto.toInt(&ok);
    if (!ok) {
        ui::error(db::invalidValueMessage(QStringLiteral("Codigo"), texto, db::FieldType::Long));
        return;
    }
    TEstproma->findKey({contexto().FilialAtual, codigo});
}

void TFoFichadeEstoque::edProdutoEnter()
{
    trocaOrdem(edProduto, kIndiceNome);
}

void TFoFichadeEstoque::edProdutoChange()
{
    if (buscando_ || edProduto->text().isEmpty()) return;
    TEstproma->findNearest({contexto().FilialAtual, edProduto->text()});
}

void TFoFichadeEstoque::edReferenciaEnter()
{
    trocaOrdem(edReferencia, kIndiceReferencia);
}

void TFoFichadeEstoque::edReferenciaChange()
{
    if (buscando_ || edReferencia->text().isEmpty()) return;
    TEstproma->findNearest({contexto().FilialAtual, edReferencia->text()});
}

void AbreFichaEstoque(int codReduz)
{
    if (!foundation::VerificaPermissaoUsuario(kAcessoConsultaFichaEstoque, true)) return;
    if (!FoFichadeEstoque) FoFichadeEstoque = new TFoFichadeEstoque;
    TFoFichadeEstoque& f = *FoFichadeEstoque;
    f.edCodReduzEnter();
    f.edCodReduz->setText(QString::number(codReduz));
    f.setMesAno(os::Clock::today().toString(QStringLiteral("MMyyyy")));
    f.show();
    f.raise();
    f.activateWindow();
}

}  // namespace plexon::products
