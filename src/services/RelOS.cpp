/*
 * Provides the service-order report window and its warranty variant, with a flag that tells the
 * two apart. The flag sets the defaults of the customer range, the caption of the closing dates,
 * the first print-order label, whether the origin choice may appear and which layout is used.
 * "Imprimir" first validates the fields into a SelecaoRelOS, then opens the query with it. It then
 * builds the header and previews the report that RelatorioOS returns. A preview leaves the window
 * open.
 */
#include "services/RelOS.h"

#include "core/Contexto.h"
#include "core/NomesDocumento.h"
#include "platform/db/Query.h"
#include "platform/print/BandedReport.h"
#include "platform/print/ReportOutput.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace plexon::services {

using core::contexto;

namespace {

// Indices into the radio groups: the first ordering choice, Código, and the third situation
// choice, Todas.
constexpr int kOrdemCodigo = 0;
constexpr int kSituacaoTodas = 2;

}  // namespace

// The public constructor delegates with the flag off, giving the standard report.
TfoRelOS::TfoRelOS(QWidget* parent) : TfoRelOS(false, parent)
{
    setObjectName(QStringLiteral("foRelOS"));
    freeOnClose(foRelOS);
}

// The variant passes the flag on to the protected constructor, which switches the report to its
// warranty behaviour.
TfoRelOSFervolinhosCia::TfoRelOSFervolinhosCia(QWidget* parent) : TfoRelOS(true, parent)
{
    setObjectName(QStringLiteral("foRelOSFervolinhosCia"));
    freeOnClose(foRelOSFervolinhosCia);
}

TfoRelOS::TfoRelOS(bool garantia, QWidget* parent) : ReportWindow(parent), garantia_(garantia)
{
    const QString textoOS = core::nomesDocumento().NomeDocOrdemServico;
    setWindowTitle(QStringLiteral("Relatório de ") + textoOS);
    qrImpr = new db::Query(this);
    qrImpr->setObjectName(QStringLiteral("qrImpr"));

    rgOrdem = new RadioGroup(QStringLiteral("rgOrdem"), QStringLiteral(" Ordem Seleção "),
                             {QStringLiteral("Código"), QStringLiteral("Alfabética")}, 1);
    rgOrdem->setItemIndex(kOrdemCodigo);
    connect(rgOrdem, &RadioGroup::clicked, this, [this] { rgOrdemClick(); });
    Edit1 = new QLineEdit;
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit2 = new QLineEdit;
    Edit2->setObjectName(QStringLiteral("Edit2"));
    // Without the flag, the code range defaults to 0..999999 here. With it, the boxes stay empty
    // until FormShow runs rgOrdemClick.
    if (!garantia_) {
        Edit1->setText(QStringLiteral("0"));
        Edit2->setText(QStringLiteral("999999"));
    }
    GroupBox1 = new QGroupBox(QStringLiteral(" Cliente "), this);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    auto* cliente = new QGridLayout(GroupBox1);
    cliente->addWidget(rgOrdem, 0, 0, 2, 1);
    cliente->addWidget(new QLabel(QStringLiteral("Inicial"), GroupBox1), 0, 1);
    cliente->addWidget(Edit1, 0, 2);
    cliente->addWidget(new QLabel(QStringLiteral("Final"), GroupBox1), 1, 1);
    cliente->addWidget(Edit2, 1, 2);

    MaskEdit1 = dateBox(QStringLiteral("MaskEdit1"));
    MaskEdit2 = dateBox(QStringLiteral("MaskEdit2"));
    MaskEdit3 = dateBox(QStringLiteral("MaskEdit3"));
    MaskEdit4 = dateBox(QStringLiteral("MaskEdit4"));
    GroupBox2 = rangeGroup(this, QStringLiteral("GroupBox2"), QStringLiteral(" Data Entrada "), MaskEdit1, MaskEdit2);
    GroupBox3 = rangeGroup(this, QStringLiteral("GroupBox3"),
                           garantia_ ? QStringLiteral(" Data Encerramento") : QStringLiteral(" Data Saída "), MaskEdit3,
                           MaskEdit4);

    rgSituacao =
        new RadioGroup(QStringLiteral("rgSituacao"), QStringLiteral(" Situação "),
                       {QStringLiteral("Em Aberto"), QStringLiteral("Encerradas"), QStringLiteral("Todas")}, 1, this);
    rgSituacao->setItemIndex(kSituacaoTodas);
    rgOrdImp = new RadioGroup(
        QStringLiteral("rgOrdImp"), QStringLiteral(" Ordem de Impressão "),
        {garantia_ ? QStringLiteral("Num.OS") : textoOS, QStringLiteral("Data Entrada"), QStringLiteral("Data Saída")},
        3, this);
    rgOrdImp->setItemIndex(0);
    // The origin group is built hidden; FormShow shows it only for installation 8 outside the
    // warranty variant.
    RadioGroup1 = new RadioGroup(QStringLiteral("RadioGroup1"), QStringLiteral(" Origem "), kOrigensOS, 3, this);
    RadioGroup1->setItemIndex(kOrigemTodasOS);
    RadioGroup1->setVisible(false);

    Button3 = button(QStringLiteral("Button3"), QStringLiteral("Imprimir"), [this] { Button3Click(); });
    Button4 = button(QStringLiteral("Button4"), QStringLiteral("Fechar"), [this] { Button4Click(); });

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(GroupBox1);
    auto* datas = new QHBoxLayout;
    datas->addWidget(GroupBox2);
    datas->addWidget(GroupBox3);
    datas->addWidget(rgSituacao);
    layout->addLayout(datas);
    layout->addWidget(rgOrdImp);
    layout->addWidget(RadioGroup1);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(Button3);
    botoes->addWidget(Button4);
    layout->addLayout(botoes);
}

void TfoRelOS::FormShow()
{
    // The dates are reset to the first of the month through today each time the window is shown,
    // so earlier entries are not kept.
    MaskEdit1->setText(firstDayOfMonthText());
    MaskEdit2->setText(todayText());
    MaskEdit3->setText(firstDayOfMonthText());
    MaskEdit4->setText(todayText());
    // This title, with a trailing colon, replaces the one set in the constructor.
    setWindowTitle(QStringLiteral("Relatório de ") + core::nomesDocumento().NomeDocOrdemServico + QStringLiteral(" :"));
    RadioGroup1->setVisible(!garantia_ && contexto().NumeroClienteInstalacao == kInstalacaoOrigemOS);
    if (garantia_) rgOrdemClick();
}

void TfoRelOS::FormClose()
{
    qrImpr->close();
}

void TfoRelOS::rgOrdemClick()
{
    // Switching the order fills in a range that covers everything. By code it is 0..999999. By
    // name it is empty..zzzzzz, or AAAAAAAAAA..zzzzzzzzzz in the warranty variant.
    const bool codigo = rgOrdem->itemIndex() == kOrdemCodigo;
    if (codigo) {
        Edit1->setText(QStringLiteral("0"));
        Edit2->setText(QStringLiteral("999999"));
    } else {
        Edit1->setText(garantia_ ? QStringLiteral("AAAAAAAAAA") : QString());
        Edit2->setText(garantia_ ? QStringLiteral("zzzzzzzzzz") : QStringLiteral("zzzzzz"));
    }
}

std::optional<SelecaoRelOS> TfoRelOS::Selecao()
{
    SelecaoRelOS s;
    s.filial = contexto().FilialAtual;
    s.somenteOrdens = !garantia_;
    // The origin code is the first three characters of the choice, so "GAR - Garantia" gives GAR.
    // When the group is hidden or set to Todas, origem keeps its default.
    if (RadioGroup1->isVisibleTo(this) && RadioGroup1->itemIndex() != kOrigemTodasOS)
        s.origem = RadioGroup1->itemText(RadioGroup1->itemIndex()).left(3);
    // Fields are checked in a fixed order: entry dates, then the customer codes, then the closing
    // dates. The first one that fails shows its message and stops the run.
    const auto entrada = readPeriod(MaskEdit1, MaskEdit2);
    if (!entrada) return std::nullopt;
    std::tie(s.entradaInicial, s.entradaFinal) = *entrada;
    s.porNome = rgOrdem->itemIndex() != kOrdemCodigo;
    if (s.porNome) {
        s.nomeInicial = Edit1->text();
        s.nomeFinal = Edit2->text();
    } else {
        const auto inicial = readWholeNumber(Edit1);
        if (!inicial) return std::nullopt;
        const auto final = readWholeNumber(Edit2);
        if (!final) return std::nullopt;
        s.codigoInicial = *inicial;
        s.codigoFinal = *final;
    }
    // The button index is cast directly, so the three buttons must match the values of SituacaoOS
    // in order.
    s.situacao = SituacaoOS(rgSituacao->itemIndex());
    // Closing dates are read only when the situation is not "Em Aberto", so with that choice those
    // boxes are never validated.
    if (s.situacao != SituacaoOS::EmAberto) {
        const auto saida = readPeriod(MaskEdit3, MaskEdit4);
        if (!saida) return std::nullopt;
        std::tie(s.saidaInicial, s.saidaFinal) = *saida;
    }
    // The print-order index is also cast directly to OrdemRelOS.
    s.ordem = OrdemRelOS(rgOrdImp->itemIndex());
    s.saidaPorPrevisao = !garantia_ && contexto().NumeroClienteInstalacao == kInstalacaoPrevisaoEntrega;
    return s;
}

void TfoRelOS::Button3Click()
{
    const std::optional<SelecaoRelOS> selecao = Selecao();
    if (!selecao) return;
    AbreConsultaRelOS(*qrImpr, *selecao);
    const int instalacao = contexto().NumeroClienteInstalacao;
    // The warranty variant wins over the installation check, and installation 253 chooses the
    // forecast layout. The same installation also turns on saidaPorPrevisao in Selecao.
    const LayoutRelOS layout = garantia_                                  ? LayoutRelOS::Garantia
                               : instalacao == kInstalacaoPrevisaoEntrega ? LayoutRelOS::Previsao
                                                                          : LayoutRelOS::Padrao;
    CabecalhoRelOS cabecalho;
    cabecalho.nomeFilial = contexto().NomeFilial;
    cabecalho.titulo = layout == LayoutRelOS::Previsao
                           ? kTituloRelOSPrevisao
                           : QStringLiteral("Relatório de ") + core::nomesDocumento().NomeDocOrdemServico;
    // The selection line combines the situation caption with the entry dates as typed, for example
    // "Todas de <inicial> a <final>".
    cabecalho.linhaSelecao = rgSituacao->itemText(rgSituacao->itemIndex()) + QStringLiteral(" de ") +
                             MaskEdit1->text() + QStringLiteral(" a ") + MaskEdit2->text();
    cabecalho.vendedorEOrigem = !garantia_ && instalacao == kInstalacaoVendedorOrigem;
    auto relatorio = RelatorioOS(layout, *qrImpr, *selecao, cabecalho);
    print::previewReport(*relatorio);
}

void TfoRelOS::Button4Click()
{
    close();
}

}  // namespace plexon::services
