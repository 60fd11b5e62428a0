/*
 * Provides the services-per-technician window. Each time it is shown, it reloads the technician
 * list from Resptec behind an all-technicians entry. "Imprimir" validates the period and sets
 * compressed text printing. After the print-type and confirmation dialogs, it fills a
 * SelecaoServicosTecnico. It passes that selection to GravaServicosTecnico and then to
 * ImprimeServicosTecnico, and closes the window once both return.
 */
#include "services/RelServicosPorTecnico.h"

#include "core/Contexto.h"
#include "foundation/ImpressaoTexto.h"
#include "platform/db/Query.h"
#include "platform/ui/Dialogs.h"
#include "services/RelOS.h"

#include <QComboBox>
#include <QDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace plexon::services {

using core::contexto;

TfoRelServicosPorTecnico::TfoRelServicosPorTecnico(QWidget* parent) : ReportWindow(parent)
{
    setObjectName(QStringLiteral("foRelServicosPorTecnico"));
    setWindowTitle(QStringLiteral("Relatório de Serviços por Técnico"));
    freeOnClose(foRelServicosPorTecnico);
    MaskEdit1 = dateBox(QStringLiteral("MaskEdit1"));
    MaskEdit2 = dateBox(QStringLiteral("MaskEdit2"));
    ComboBox1 = new QComboBox;
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->setMinimumWidth(260);
    // The origin group uses the shared choice list and starts hidden; FormShow shows it only for
    // installation 8.
    RadioGroup1 = new RadioGroup(QStringLiteral("RadioGroup1"), QStringLiteral(" Origem "), kOrigensOS, 2, this);
    RadioGroup1->setItemIndex(kOrigemTodasOS);
    RadioGroup1->setVisible(false);
    RadioGroup2 = new RadioGroup(QStringLiteral("RadioGroup2"), QStringLiteral(" Ordem de Impressão "),
                                 {QStringLiteral("Nº de O.S."), QStringLiteral("Data Serviço")}, 1, this);
    RadioGroup2->setItemIndex(0);
    Button1 = button(QStringLiteral("Button1"), QStringLiteral("Imprimir"), [this] { Button1Click(); });
    Button2 = button(QStringLiteral("Button2"), QStringLiteral("Fechar"), [this] { Button2Click(); });

    auto* layout = new QVBoxLayout(this);
    auto* campos = new QFormLayout;
    campos->addRow(QStringLiteral("Data Inicial"), MaskEdit1);
    campos->addRow(QStringLiteral("Data Final"), MaskEdit2);
    campos->addRow(QStringLiteral("Técnico"), ComboBox1);
    layout->addLayout(campos);
    layout->addWidget(RadioGroup1);
    layout->addWidget(RadioGroup2);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(Button1);
    botoes->addWidget(Button2);
    layout->addLayout(botoes);
}

void TfoRelServicosPorTecnico::FormShow()
{
    // The list is rebuilt from scratch on every show, so technicians added meanwhile appear, and
    // the all entry with data 0 is always first.
    ComboBox1->clear();
    ComboBox1->addItem(QStringLiteral("000-TODOS"), 0);
    db::Query tbTec(db::aliases::kBrixel, QStringLiteral("SELECT Codigo, Nome FROM Resptec ORDER BY Codigo"));
    tbTec.open();
    for (tbTec.first(); !tbTec.eof(); tbTec.next()) {
        const int codigo = tbTec.fieldByName(QStringLiteral("Codigo")).asInteger();
        // The code is padded to at least three digits, so 7 shows as "007-<nome>". The item data
        // holds the code itself, so the label is never parsed back.
        ComboBox1->addItem(QStringLiteral("%1-%2")
                               .arg(codigo, 3, 10, QLatin1Char('0'))
                               .arg(tbTec.fieldByName(QStringLiteral("Nome")).asString()),
                           codigo);
    }
    ComboBox1->setCurrentIndex(0);
    RadioGroup1->setVisible(contexto().NumeroClienteInstalacao == kInstalacaoOrigemOS);
}

void TfoRelServicosPorTecnico::Button1Click()
{
    const auto periodo = readPeriod(MaskEdit1, MaskEdit2);
    if (!periodo) return;
    foundation::EstadoImpressao& e = foundation::impressao();
    // This report uses the compressed print command, unlike the parts report, which uses the
    // normal one.
    e.ComandoCompressao = foundation::kComandoCompactado;
    e.ModoImpressao = u'T';
    if (foundation::EscolheTipoImpressao() != QDialog::Accepted) return;
    if (!ui::confirm(QStringLiteral("Confirma Emissão"))) return;
    SelecaoServicosTecnico s;
    s.filial = contexto().FilialAtual;
    // The parsed dates feed the query, while the texts as typed are kept separately for printing.
    std::tie(s.inicial, s.final) = *periodo;
    s.textoInicial = MaskEdit1->text();
    s.textoFinal = MaskEdit2->text();
    s.tecnico = ComboBox1->currentData().toInt();  // the entry's code, whatever its width
    if (RadioGroup1->isVisibleTo(this) && RadioGroup1->itemIndex() != kOrigemTodasOS)
        s.origem = RadioGroup1->itemText(RadioGroup1->itemIndex()).left(3);
    // Index 1 sorts by service date; any other index, including none checked, sorts by order
    // number.
    s.ordem = RadioGroup2->itemIndex() == 1 ? OrdemServicosTecnico::DataServico : OrdemServicosTecnico::NumeroOS;
    // Both calls get the same selection, in this order.
    GravaServicosTecnico(s);
    ImprimeServicosTecnico(s);
    close();
}

void TfoRelServicosPorTecnico::Button2Click()
{
    close();
}

}  // namespace plexon::services
