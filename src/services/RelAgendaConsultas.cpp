/*
 * Prints the consultation agenda: budgets of type 'Orc' of the current branch, filtered by a
 * specialist range, an entry-date range and an expected-exit-date range, grouped by specialist.
 * The window checks the two specialist choices and both periods, and AbreConsultaAgenda opens
 * qrImpr with them. RelatorioAgenda then lays out a banded report over that same query. The
 * query's ORDER BY starts with ORCAMENTISTA, the same field as the group key, so each specialist's
 * rows come together under one group header. The bands read qrImpr's current row as the report
 * walks it.
 */
#include "services/RelAgendaConsultas.h"

#include "core/Contexto.h"
#include "platform/db/Query.h"
#include "platform/os/Clock.h"
#include "platform/print/BandedReport.h"
#include "platform/print/ReportFormat.h"
#include "platform/print/ReportOutput.h"
#include "platform/ui/Dialogs.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace plexon::services {

using core::contexto;
using print::BandKind;

namespace {

constexpr qreal kLarguraA4 = 190;
constexpr qreal kPontosAgenda = 9;

}  // namespace

void AbreConsultaAgenda(db::Query& qrImpr, const SelecaoAgenda& s)
{
    // The query is closed and its bindings cleared before the new SQL, so values from an earlier
    // run do not carry over.
    qrImpr.close();
    qrImpr.clearBindings();
    // Every range is inclusive (BETWEEN). The inner join with Clifor drops budgets whose customer
    // is not found in the branch. The left join keeps budgets with no matching Resptec row,
    // leaving their specialist fields null.
    qrImpr.setSql(QStringLiteral(
        "SELECT O.FILIAL, O.TIPO, O.CODIGO, O.COD_CLIFOR, O.TIPOSERV, O.ORCAMENTISTA, O.NOMECONDUT, O.PRIORIDADE,\n"
        "O.DATAENTRADA, O.HORAENTRADA, O.DATAPREVSAI, O.HORAPREVSAI, O.DATAORCA, O.GARANTIA, O.SITUACAO, C.NOME,\n"
        "R.NOME AS NOME_ESPECIALISTA, R.QUALIFICACAO\n"
        "FROM OrcaOfic O\n"
        "JOIN Clifor C ON C.FILIAL = O.FILIAL AND C.COD_CLIFOR = O.COD_CLIFOR\n"
        "LEFT JOIN Resptec R ON R.CODIGO = O.ORCAMENTISTA\n"
        "WHERE O.FILIAL = :Filial AND O.TIPO = 'Orc'\n"
        "AND O.DATAENTRADA BETWEEN :DatIni AND :DatFim\n"
        "AND O.DATAPREVSAI BETWEEN :SaiIni AND :SaiFim\n"
        "AND O.ORCAMENTISTA BETWEEN :EspIni AND :EspFim\n"
        "ORDER BY O.ORCAMENTISTA, O.DATAPREVSAI, O.HORAPREVSAI"));
    qrImpr.bindValue(QStringLiteral("Filial"), s.filial);
    qrImpr.bindValue(QStringLiteral("DatIni"), s.marcacaoInicial);
    qrImpr.bindValue(QStringLiteral("DatFim"), s.marcacaoFinal);
    qrImpr.bindValue(QStringLiteral("SaiIni"), s.consultaInicial);
    qrImpr.bindValue(QStringLiteral("SaiFim"), s.consultaFinal);
    qrImpr.bindValue(QStringLiteral("EspIni"), s.especialistaInicial);
    qrImpr.bindValue(QStringLiteral("EspFim"), s.especialistaFinal);
    qrImpr.open();
}

std::unique_ptr<print::BandedReport> RelatorioAgenda(db::Query& qrImpr, const QString& nomeFilial,
                                                     const QString& periodo)
{
    auto rel = std::make_unique<print::BandedReport>(QStringLiteral("Agenda de Marcação de Consultas"));
    rel->cursor = print::datasetCursor(qrImpr);
    db::Query* q = &qrImpr;
    // A new group header is printed whenever ORCAMENTISTA changes from one row to the next.
    rel->groupKey = [q] { return q->fieldByName(QStringLiteral("ORCAMENTISTA")).value(); };

    print::ReportBand& topo = rel->band(BandKind::PageHeader, 24);
    topo.label(nomeFilial, 0, 0, 120, 10, true);
    // Positions are in the report's units, with kLarguraA4 as the full line width. The date and
    // page labels run from 130 to the right edge.
    topo.label(os::Clock::now().toString(QStringLiteral("dd/MM/yyyy HH:mm")), 130, 0, kLarguraA4 - 130, 10).align =
        Qt::AlignRight;
    topo.label(QStringLiteral("Agenda de Marcação de Consultas"), 0, 5.5, kLarguraA4, 11, true).align =
        Qt::AlignHCenter;
    topo.label(periodo, 0, 11.5, 120, 10);
    topo.pageNumber(QStringLiteral("Pág. %1"), 130, 11.5, kLarguraA4 - 130, 10).align = Qt::AlignRight;
    // The heading offsets 0, 22, 56 and 90 match the x positions of the detail fields below.
    const std::pair<const char*, qreal> titulos[] = {{"Número", 0}, {"Entrada", 22}, {"Consulta", 56}, {"Cliente", 90}};
    for (const auto& [titulo, x] : titulos) {
        print::ReportElement& e = topo.label(QString::fromUtf8(titulo), x, 18, 30, kPontosAgenda, true);
        e.underline = true;
    }

    print::ReportBand& grupo = rel->band(BandKind::GroupHeader, 11);
    grupo.label(QStringLiteral("Especialista: "), 0, 1, 24, kPontosAgenda, true);
    grupo.field(print::fieldOf(qrImpr, QStringLiteral("NOME_ESPECIALISTA")), 24, 1, 120, kPontosAgenda);
    grupo.label(QStringLiteral("Especialidade: "), 0, 5.5, 24, kPontosAgenda, true);
    grupo.field(print::fieldOf(qrImpr, QStringLiteral("QUALIFICACAO")), 24, 5.5, 120, kPontosAgenda);

    print::ReportBand& linha = rel->band(BandKind::Detail, 4.8);
    linha.field(print::fieldOf(qrImpr, QStringLiteral("CODIGO")), 0, 0, 16, kPontosAgenda);
    // The entry date and hour are printed as one text. The next field does the same for the
    // expected exit.
    linha.field([q] { return dateAndTimeText(*q, QStringLiteral("DATAENTRADA"), QStringLiteral("HORAENTRADA")); }, 22,
                0, 32, kPontosAgenda);
    linha.field([q] { return dateAndTimeText(*q, QStringLiteral("DATAPREVSAI"), QStringLiteral("HORAPREVSAI")); }, 56,
                0, 32, kPontosAgenda);
    // The customer name fills the rest of the line, from 90 to the full width.
    linha.field(print::fieldOf(qrImpr, QStringLiteral("NOME")), 90, 0, kLarguraA4 - 90, kPontosAgenda);
    return rel;
}

TfoRelAgendaConsultas::TfoRelAgendaConsultas(QWidget* parent) : ReportWindow(parent)
{
    setObjectName(QStringLiteral("foRelAgendaConsultas"));
    setWindowTitle(QStringLiteral("Relatório de Marcações de Consulta"));
    freeOnClose(foRelAgendaConsultas);
    qrImpr = new db::Query(this);
    qrImpr->setObjectName(QStringLiteral("qrImpr"));
    DBLookupComboBox1 = new QComboBox;
    DBLookupComboBox1->setObjectName(QStringLiteral("DBLookupComboBox1"));
    DBLookupComboBox2 = new QComboBox;
    DBLookupComboBox2->setObjectName(QStringLiteral("DBLookupComboBox2"));
    for (QComboBox* c : {DBLookupComboBox1, DBLookupComboBox2}) c->setMinimumWidth(260);
    MaskEdit1 = dateBox(QStringLiteral("MaskEdit1"));
    MaskEdit2 = dateBox(QStringLiteral("MaskEdit2"));
    MaskEdit3 = dateBox(QStringLiteral("MaskEdit3"));
    MaskEdit4 = dateBox(QStringLiteral("MaskEdit4"));
    Button3 = button(QStringLiteral("Button3"), QStringLiteral("Imprimir"), [this] { Button3Click(); });
    Button4 = button(QStringLiteral("Button4"), QStringLiteral("Fechar"), [this] { Button4Click(); });

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(rangeGroup(this, QStringLiteral("GroupBox1"), QStringLiteral(" Especialista "), DBLookupComboBox1,
                                 DBLookupComboBox2));
    auto* datas = new QHBoxLayout;
    datas->addWidget(
        rangeGroup(this, QStringLiteral("GroupBox2"), QStringLiteral(" Data Marcação "), MaskEdit1, MaskEdit2));
    datas->addWidget(
        rangeGroup(this, QStringLiteral("GroupBox3"), QStringLiteral(" Data Consulta "), MaskEdit3, MaskEdit4));
    layout->addLayout(datas);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(Button3);
    botoes->addWidget(Button4);
    layout->addLayout(botoes);
}

void TfoRelAgendaConsultas::FormShow()
{
    db::Query tbEspec(db::aliases::kBrixel, QStringLiteral("SELECT Codigo, Nome FROM Resptec ORDER BY Codigo"));
    tbEspec.open();
    for (QComboBox* c : {DBLookupComboBox1, DBLookupComboBox2}) {
        c->clear();
        // Each combo lists names and holds the Codigo as item data, which Button3Click reads.
        for (tbEspec.first(); !tbEspec.eof(); tbEspec.next())
            c->addItem(tbEspec.fieldByName(QStringLiteral("Nome")).asString(),
                       tbEspec.fieldByName(QStringLiteral("Codigo")).asInteger());
        // No specialist is chosen until the user picks one, so printing is refused until both are
        // set.
        c->setCurrentIndex(-1);
    }
    // Both periods default to the first day of the month through today.
    MaskEdit1->setText(firstDayOfMonthText());
    MaskEdit2->setText(todayText());
    MaskEdit3->setText(firstDayOfMonthText());
    MaskEdit4->setText(todayText());
}

void TfoRelAgendaConsultas::FormClose()
{
    qrImpr->close();
}

void TfoRelAgendaConsultas::Button3Click()
{
    // A box without a choice holds no code: it is named instead of read as one.
    if (DBLookupComboBox1->currentIndex() < 0) {
        ui::warning(QStringLiteral("Especialista Inicial em branco!"));
        return;
    }
    if (DBLookupComboBox2->currentIndex() < 0) {
        ui::warning(QStringLiteral("Especialista Final em branco!"));
        return;
    }
    CodEspecialistaInicial = DBLookupComboBox1->currentData().toInt();
    CodEspecialistaFinal = DBLookupComboBox2->currentData().toInt();
    // For example, an initial code of 5 with a final code of 3 warns and stops.
    if (CodEspecialistaFinal < CodEspecialistaInicial) {
        ui::warning(QStringLiteral("Código do Especialista Inicial é Menor que o Final."));
        return;
    }
    SelecaoAgenda s;
    s.filial = contexto().FilialAtual;
    // readPeriod gives no value for a period it refuses, and then nothing is printed.
    const auto marcacao = readPeriod(MaskEdit1, MaskEdit2);
    if (!marcacao) return;
    std::tie(s.marcacaoInicial, s.marcacaoFinal) = *marcacao;
    const auto consulta = readPeriod(MaskEdit3, MaskEdit4);
    if (!consulta) return;
    std::tie(s.consultaInicial, s.consultaFinal) = *consulta;
    s.especialistaInicial = CodEspecialistaInicial;
    s.especialistaFinal = CodEspecialistaFinal;
    AbreConsultaAgenda(*qrImpr, s);
    auto relatorio =
        RelatorioAgenda(*qrImpr, contexto().NomeFilial,
                        QStringLiteral("Período: ") + MaskEdit1->text() + QStringLiteral(" a ") + MaskEdit2->text());
    print::previewReport(*relatorio);
}

void TfoRelAgendaConsultas::Button4Click()
{
    close();
}

}  // namespace plexon::services
