/*
 * Builds the text report of parts used in documents closed within a period and the window that
 * runs it. The window reads the two dates, sets the print mode, asks for print type and
 * confirmation, then opens the rows through AbreItensUsados and hands them to ImprimeItensUsados.
 * The printer walks the sorted rows and groups them into one line per code and description. Each
 * line's figures are written only when the next group starts or the rows run out. The window
 * closes once printing returns.
 */
#include "services/RelItensUsadosEmOS.h"

#include "core/Contexto.h"
#include "foundation/ImpressaoTexto.h"
#include "platform/db/Query.h"
#include "platform/ui/Dialogs.h"

#include <QDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace plexon::services {

using core::Currency;
using namespace foundation;

namespace {

// Report width; the average column at 72, 9 wide, ends exactly on column 80.
constexpr int kLarguraItensUsados = 80;
constexpr int kTamanhoDescricaoItem = 35;

// Prints the shared page header, then the column captions and a dash rule as wide as the report,
// and leaves LinhaAtual one past the rule.
void CabecalhoItensUsados(const QString& titulo)
{
    ImprimeCabecalho(titulo, QString());
    EstadoImpressao& e = impressao();
    ImprimeTexto(++e.LinhaAtual, 1, QStringLiteral("CODIGO DESCRICAO"));
    ImprimeTexto(e.LinhaAtual, 44, QStringLiteral("UN. QUANTIDADE   VALOR TOT.  UN.MEDIO"));
    ImprimeTexto(++e.LinhaAtual, 1, QString(e.LarguraRelatorio, QLatin1Char('-')));
    ++e.LinhaAtual;
}

// The figures of a product line: quantity, value and (quantity above zero) average.
void figurasProduto(int linha, Currency quantidade, Currency valor)
{
    // The columns line up under the captions: quantity in columns 49 to 57 with three decimals,
    // value in 59 to 70, and average in 72 to 80.
    ImprimeTexto(linha, 49, amountText(quantidade, 9, 3));
    ImprimeTexto(linha, 59, amountText(valor, 12));
    // Skipping a zero or negative quantity avoids dividing by zero; for example, quantity 4 and
    // value 100.00 print 25.00.
    if (quantidade > 0) ImprimeTexto(linha, 72, amountText(valor / quantidade, 9));
}

}  // namespace

void AbreItensUsados(db::Query& qrImpr, int filial, const QDate& inicial, const QDate& final)
{
    // Closing and clearing the bindings first lets the same query be reopened with new SQL and no
    // parameters left from an earlier run.
    qrImpr.close();
    qrImpr.clearBindings();
    // Both dates are inclusive through BETWEEN. Sorting by description and then code keeps every
    // row of one product next to each other, which the grouping loop needs.
    qrImpr.setSql(
        QStringLiteral("SELECT A.*\n"
                       "FROM OrcaOfii A\n"
                       "JOIN OrcaOfic B ON B.FILIAL = A.FILIAL AND B.TIPO = A.TIPO AND B.CODIGO = A.NUMORCA\n"
                       "WHERE A.FILIAL = :Filial AND B.DATAFIMOS BETWEEN :DatIni AND :DatFim\n"
                       "AND A.TIPOITEM = 'Peca'\n"
                       "ORDER BY A.DESCR_PROD COLLATE PTBR_CI, A.COD_REDUZ"));
    qrImpr.bindValue(QStringLiteral("Filial"), filial);
    qrImpr.bindValue(QStringLiteral("DatIni"), inicial);
    qrImpr.bindValue(QStringLiteral("DatFim"), final);
    qrImpr.open();
}

void ImprimeItensUsados(db::Query& q, const QString& inicial, const QString& final,
                        const std::function<void(int)>& progresso)
{
    const QString titulo = QStringLiteral("ITENS USADOS EM O.S. DE: ") + inicial + QStringLiteral(" A ") + final;
    EstadoImpressao& e = impressao();
    e.PaginaAtual = 0;
    e.TamanhoPagina = e.LinhasPorPagina;
    e.LarguraRelatorio = kLarguraItensUsados;
    // With 99, the first product's test (100 > LinhasPorPagina - 4) holds for any page shorter
    // than 104 lines, so the header prints before the first line.
    e.LinhaAtual = 99;
    IniciaImpressao();
    LimpaPagina();

    // These starting values make the first row start a new product line.
    int codigoAnterior = -1;
    QString descricaoAnterior = QStringLiteral("XXXYYYZZZ");
    int linhaProduto = 0;
    Currency qtdProduto, valorProduto, qtdTotal, valorTotal;
    int numero = 0;
    // The callback gets each row's zero-based index before the row is handled, so the bar reaches
    // recordCount minus 1.
    for (q.first(); !q.eof(); q.next()) {
        if (progresso) progresso(numero++);
        const int codigo = q.fieldByName(QStringLiteral("Cod_Reduz")).asInteger();
        const QString descricao = q.fieldByName(QStringLiteral("Descr_Prod")).asString();
        // A product is a run of rows with the same code and description; the same code under two
        // descriptions gives two lines.
        if (codigo != codigoAnterior || descricao != descricaoAnterior) {
            // The previous product's sums are complete only now, so its figures go back onto the
            // line it started on.
            if (linhaProduto > 0) figurasProduto(linhaProduto, qtdProduto, valorProduto);
            if (++e.LinhaAtual > e.LinhasPorPagina - 4) CabecalhoItensUsados(titulo);
            linhaProduto = e.LinhaAtual;
            // The code is padded to six digits, so 42 prints as 000042.
            ImprimeTexto(linhaProduto, 1, QStringLiteral("%1").arg(codigo, 6, 10, QLatin1Char('0')));
            ImprimeTexto(linhaProduto, 8, descricao.left(kTamanhoDescricaoItem));
            ImprimeTexto(linhaProduto, 44, q.fieldByName(QStringLiteral("Unid_Pad")).asString());
            codigoAnterior = codigo;
            descricaoAnterior = descricao;
            qtdProduto = valorProduto = Currency();
        }
        const Currency quantidade = amountOf(q, QStringLiteral("Quantidade"));
        // The value of a row is its quantity times the net unit price, for example 2 × 12.50 =
        // 25.00.
        const Currency valor = quantidade * amountOf(q, QStringLiteral("PrecoUniLiq"));
        qtdProduto += quantidade;
        qtdTotal += quantidade;
        valorProduto += valor;
        valorTotal += valor;
    }
    // The totals line appears only if at least one product was printed.
    if (linhaProduto > 0) {
        figurasProduto(linhaProduto, qtdProduto, valorProduto);
        ++e.LinhaAtual;
        ImprimeTexto(e.LinhaAtual, 40, QStringLiteral("TOTAIS:"));
        ImprimeTexto(e.LinhaAtual, 49, amountText(qtdTotal, 9, 3));
        ImprimeTexto(e.LinhaAtual, 59, amountText(valorTotal, 12));
    }
    DescarregaPagina();
    FinalizaImpressao();
}

TfoRelItensUsadosEmOS::TfoRelItensUsadosEmOS(QWidget* parent) : ReportWindow(parent)
{
    setObjectName(QStringLiteral("foRelItensUsadosEmOS"));
    setWindowTitle(QStringLiteral("Itens Usados em O.S."));
    freeOnClose(foRelItensUsadosEmOS);
    qrImpr = new db::Query(this);
    qrImpr->setObjectName(QStringLiteral("qrImpr"));
    MaskEdit1 = dateBox(QStringLiteral("MaskEdit1"));
    MaskEdit2 = dateBox(QStringLiteral("MaskEdit2"));
    for (QLineEdit* m : {MaskEdit1, MaskEdit2}) m->setInputMask(QStringLiteral("99.99.9999;_"));
    ProgressBar1 = new QProgressBar;
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setTextVisible(false);
    Button1 = button(QStringLiteral("Button1"), QStringLiteral("Imprimir"), [this] { Button1Click(); });
    Button2 = button(QStringLiteral("Button2"), QStringLiteral("Fechar"), [this] { Button2Click(); });

    auto* layout = new QVBoxLayout(this);
    auto* datas = new QFormLayout;
    datas->addRow(QStringLiteral("Data encerramento inicial"), MaskEdit1);
    datas->addRow(QStringLiteral("Data encerramento final"), MaskEdit2);
    layout->addLayout(datas);
    layout->addWidget(ProgressBar1);
    setMinimumWidth(360);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(Button1);
    botoes->addWidget(Button2);
    layout->addLayout(botoes);
}

void TfoRelItensUsadosEmOS::FormClose()
{
    qrImpr->close();
}

void TfoRelItensUsadosEmOS::Button1Click()
{
    const auto periodo = readPeriod(MaskEdit1, MaskEdit2);
    if (!periodo) return;
    EstadoImpressao& e = impressao();
    e.ComandoCompressao = kComandoNormal;
    e.ModoImpressao = u'T';
    if (EscolheTipoImpressao() != QDialog::Accepted) return;
    if (!ui::confirm(QStringLiteral("Confirma Emissão"))) return;
    // The query is opened only after both dialogs are accepted, and it always uses the current
    // branch.
    AbreItensUsados(*qrImpr, core::contexto().FilialAtual, periodo->first, periodo->second);
    if (qrImpr->isEmpty()) {
        ui::information(kSemItensUsados);
        return;
    }
    // The bar's maximum is the row count, matching the per-row callback.
    ProgressBar1->setMaximum(qrImpr->recordCount());
    // A print error is shown by the button's boundary and leaves the window open.
    ImprimeItensUsados(*qrImpr, MaskEdit1->text(), MaskEdit2->text(),
                       [this](int numero) { ProgressBar1->setValue(numero); });
    // This line runs only when printing returns normally.
    close();
}

void TfoRelItensUsadosEmOS::Button2Click()
{
    close();
}

}  // namespace plexon::services
