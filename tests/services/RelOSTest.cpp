// The service-order report: its window's defaults, the selection (situation, periods, customer
// bounds by code or name, origin), the discount and total of each order, the layouts of the
// installations read back from the preview's PDF, and the messages on bounds that are not
// acceptable.
#include "LayoutCheck.h"
#include "LongTexts.h"
#include "ServiceReportFixture.h"

#include "core/Currency.h"
#include "core/NomesDocumento.h"
#include "services/RelOS.h"

#include <QRadioButton>
#include <QRegularExpression>

namespace plexon::test {
namespace {

using services::TfoRelOS;
using services::TfoRelOSFervolinhosCia;

class RelOSTest : public ServiceReportFixture {
protected:
    void SetUp() override
    {
        ServiceReportFixture::SetUp();
        core::nomesDocumento() = core::NomesDocumentoDaInstalacao(1);
        insertRow("Brixel", "VENDEDOR", {{"Filial", 1}, {"Cod_Vende", 2}, {"NOME_VENDE", "CARLOS PEREIRA"}});
        cliente(5, "ANA SILVA", 2);
        cliente(6, "D'ÁVILA COMÉRCIO");
        cliente(7, "ÁGUA LIMPA LTDA");
        // Each order's stored totals as the editors store them from its items.
        documento({101,
                   5,
                   QDate(2024, 3, 5),
                   QDate(2024, 3, 10),
                   200,
                   24,
                   "Osv",
                   {{"ServSolic", "Trocar o filtro de ar e revisar a correia."},
                    {"Prioridade", "ALTA"},
                    {"TipoServ", "REVISAO"},
                    {"NomeCondut", "PAULO"},
                    {"Origem", "REV"},
                    {"DataPrevSai", QDate(2024, 3, 12)},
                    {"DataOrca", QDate(2024, 3, 4)},
                    {"Garantia", true},
                    {"Situacao", "B"}}});
        item("Osv", 101, 1, 3, 10, 8);
        item("Osv", 101, 2, 1, 200, 200, QStringLiteral("Serv"));
        // Fractional quantities with discounts, less an insurance deductible of 20,00.
        documento({102,
                   6,
                   QDate(2024, 3, 8),
                   {},
                   141.76,
                   40.19,
                   "Osv",
                   {{"Prioridade", "NORMAL"},
                    {"Origem", "GAR"},
                    {"DataPrevSai", QDate(2024, 3, 9)},
                    {"ValorFranquia", 20.0},
                    {"ValorTotal", 161.95}}});
        item("Osv", 102, 1, 2.375, 13.33, 12.3302);
        item("Osv", 102, 2, 1.5, 7.77, 7.27);
        item("Osv", 102, 3, 2.375, 45.67, 45.67, QStringLiteral("Serv"));
        item("Osv", 102, 4, 0.333, 99.99, 99.99, QStringLiteral("Serv"));
        documento({103,
                   7,
                   QDate(2024, 3, 12),
                   QDate(2024, 3, 15),
                   50,
                   80,
                   "Osv",
                   {{"Origem", "ORC"}, {"DataPrevSai", QDate(2024, 3, 11)}, {"Situacao", "B"}}});
        item("Osv", 103, 1, 1, 70, 80);  // net above gross: a discount below zero
        item("Osv", 103, 2, 1, 50, 50, QStringLiteral("Serv"));
        // A level editor's item row details its subgroup and is not in the total.
        insertRow("Brixel", "OrcaOfii",
                  {{"Filial", 1},
                   {"Tipo", "Osv"},
                   {"NumOrca", 103},
                   {"TipoItem", "Peca"},
                   {"Item", 3},
                   {"Nivel1", 1},
                   {"Nivel2", 1},
                   {"Nivel3", 1},
                   {"Quantidade", 4},
                   {"PrecoUniBru", 10},
                   {"PrecoUniLiq", 10}});
        documento({104, 5, QDate(2024, 3, 10), {}, 30, 0, "Orc"});
        item("Orc", 104, 1, 1, 30, 30, QStringLiteral("Serv"));
        documento({105, 5, QDate(2024, 2, 15), {}, 10, 0});
        documento({106, 6, QDate(2024, 3, 6), QDate(2024, 4, 2), 10, 0});
    }

    TfoRelOS& abre(int instalacao = 1)
    {
        core::contexto().NumeroClienteInstalacao = instalacao;
        if (instalacao == 163) {
            janela_ = new TfoRelOSFervolinhosCia;
            services::foRelOSFervolinhosCia = static_cast<TfoRelOSFervolinhosCia*>(janela_.data());
        } else {
            janela_ = new TfoRelOS;
            services::foRelOS = janela_;
        }
        janela_->show();
        return *janela_;
    }
    void TearDown() override
    {
        if (janela_) janela_->close();
        ServiceReportFixture::TearDown();
    }
    QString imprime(TfoRelOS& f)
    {
        return pdfDe([&f] { f.Button3->click(); });
    }
    // The order numbers listed, in print order.
    static QList<int> ordens(const QString& texto)
    {
        QList<int> numeros;
        static const QRegularExpression linha(QStringLiteral("^\\s*(1\\d\\d)\\s+\\d\\d/\\d\\d/\\d{4}"));
        for (const QString& l : texto.split(QLatin1Char('\n'))) {
            const auto m = linha.match(l);
            if (m.hasMatch()) numeros << m.captured(1).toInt();
        }
        return numeros;
    }

    QPointer<TfoRelOS> janela_;
};

TEST_F(RelOSTest, TheWindowOpensWithItsDefaultsAndTheRangeFollowsTheChoice)
{
    TfoRelOS& f = abre();
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Relatório de Ordem de Serviço  :"));
    EXPECT_EQ(f.MaskEdit1->text(), QStringLiteral("01/03/2024"));
    EXPECT_EQ(f.MaskEdit2->text(), QStringLiteral("20/03/2024"));
    EXPECT_EQ(f.MaskEdit3->text(), QStringLiteral("01/03/2024"));
    EXPECT_EQ(f.MaskEdit4->text(), QStringLiteral("20/03/2024"));
    EXPECT_EQ(f.rgSituacao->itemText(f.rgSituacao->itemIndex()), QStringLiteral("Todas"));
    EXPECT_EQ(f.rgOrdImp->itemText(f.rgOrdImp->itemIndex()), QStringLiteral("Ordem de Serviço "));
    EXPECT_FALSE(f.RadioGroup1->isVisible());
    EXPECT_EQ(f.Edit1->text(), QStringLiteral("0"));
    EXPECT_EQ(f.Edit2->text(), QStringLiteral("999999"));
    f.rgOrdem->item(1)->click();
    EXPECT_EQ(f.Edit1->text(), QString());
    EXPECT_EQ(f.Edit2->text(), QStringLiteral("zzzzzz"));
    f.rgOrdem->item(0)->click();
    EXPECT_EQ(f.Edit1->text(), QStringLiteral("0"));
    EXPECT_EQ(f.Edit2->text(), QStringLiteral("999999"));
    f.Button4->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(services::foRelOS, nullptr);
}

TEST_F(RelOSTest, TheWarrantyWindowHasItsOwnCaptionsAndNameBounds)
{
    TfoRelOS& f = abre(163);
    EXPECT_EQ(f.GroupBox3->title(), QStringLiteral(" Data Encerramento"));
    EXPECT_EQ(f.rgOrdImp->itemText(0), QStringLiteral("Num.OS"));
    EXPECT_EQ(f.Edit1->text(), QStringLiteral("0"));
    f.rgOrdem->item(1)->click();
    EXPECT_EQ(f.Edit1->text(), QStringLiteral("AAAAAAAAAA"));
    EXPECT_EQ(f.Edit2->text(), QStringLiteral("zzzzzzzzzz"));
    EXPECT_FALSE(f.RadioGroup1->isVisible());
}

TEST_F(RelOSTest, EachInstallationsLayoutMatchesItsGoldenText)
{
    struct Case {
        int instalacao;
        const char* golden;
        int ordem;   // print order item
        int origem;  // origin item at 8 (-1: untouched)
    };
    const Case cases[] = {
        {1, "RelOS_Rep1.txt", 0, -1},   {7, "RelOS_Rep1_7.txt", 0, -1}, {8, "RelOS_Rep1_8.txt", 0, 2},
        {253, "RelOS_Rep3.txt", 2, -1}, {163, "RelOS_Rep2.txt", 0, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.golden);
        TfoRelOS& f = abre(c.instalacao);
        f.rgOrdImp->item(c.ordem)->click();
        if (c.origem >= 0) f.RadioGroup1->item(c.origem)->click();
        const QString texto = imprime(f);
        EXPECT_EQ(previews, 1);
        comparaComGolden(texto, QString::fromLatin1(c.golden));
        f.close();
    }
}

// Every installation's layout with the texts real firms type: no two texts overlap and none
// passes the page.
TEST_F(RelOSTest, NoTextOfAnyLayoutPrintsOverAnotherOrPastThePage)
{
    alongaCampos("Clifor", {"NOME", "CIDADE", "ENDERECO"});
    alongaCampos("VENDEDOR", {"NOME_VENDE"});
    alongaCampos("OrcaOfic", {"ServSolic", "NomeCondut", "Prioridade", "TipoServ", "Descricao", "ModeloEquip"});
    // Labour and parts as large as a firm types them, a discount as large, and a stored total as
    // far below them: every amount column at its widest.
    db::Query valores(db::aliases::kBrixel, QStringLiteral("UPDATE OrcaOfic SET ValorTotal = -9999999.99"));
    valores.execSql();
    db::Query itens(db::aliases::kBrixel,
                    QStringLiteral("UPDATE OrcaOfii SET Quantidade = 1, PrecoUniBru = 9999999.99, PrecoUniLiq = 0"));
    itens.execSql();
    LayoutWatch watch;
    // Amounts printed whole, apart from the next one: no ",dd" runs into a digit.
    static const QRegularExpression juntos(QStringLiteral(",\\d\\d\\d"));
    for (const int instalacao : {1, 7, 8, 253, 163}) {
        watch.context = QStringLiteral("instalação %1").arg(instalacao);
        TfoRelOS& f = abre(instalacao);
        const QString texto = imprime(f);
        EXPECT_EQ(previews, 1);
        EXPECT_FALSE(texto.contains(juntos)) << texto.toStdString();
        EXPECT_TRUE(texto.contains(QStringLiteral("9.999.999,99"))) << texto.toStdString();
        f.close();
    }
    EXPECT_TRUE(watch.faults.isEmpty()) << watch.faults.join(QLatin1Char('\n')).toStdString();
}

TEST_F(RelOSTest, TheSelectionListsTheOrdersItsBoundsAndSituationAdmit)
{
    struct Case {
        const char* nome;
        int instalacao;
        std::function<void(TfoRelOS&)> escolha;
        QList<int> ordens;
    };
    const auto situacao = [](int i) { return [i](TfoRelOS& f) { f.rgSituacao->item(i)->click(); }; };
    const Case cases[] = {
        {"all: open orders whatever the closing bounds, closed ones inside them", 1, [](TfoRelOS&) {}, {101, 102, 103}},
        {"all with closing bounds that hold no closing date: the open order",
         1,
         [](TfoRelOS& f) {
             f.MaskEdit3->setText(QStringLiteral("01/01/2020"));
             f.MaskEdit4->setText(QStringLiteral("02/01/2020"));
         },
         {102}},
        {"closed: never an open order", 1, situacao(1), {101, 103}},
        {"open: only the open order, closing bounds ignored",
         1,
         [](TfoRelOS& f) {
             f.rgSituacao->item(0)->click();
             f.MaskEdit3->setText(QStringLiteral("99/99/9999"));
         },
         {102}},
        {"entry period", 1, [](TfoRelOS& f) { f.MaskEdit2->setText(QStringLiteral("07/03/2024")); }, {101}},
        {"customer codes",
         1,
         [](TfoRelOS& f) {
             f.Edit1->setText(QStringLiteral("6"));
             f.Edit2->setText(QStringLiteral("7"));
         },
         {102, 103}},
        {"names from empty to zzzzzz take the accented one",
         1,
         [](TfoRelOS& f) { f.rgOrdem->item(1)->click(); },
         {101, 102, 103}},
        {"a name with an apostrophe as both bounds",
         1,
         [](TfoRelOS& f) {
             f.rgOrdem->item(1)->click();
             f.Edit1->setText(QStringLiteral("D'ÁVILA COMÉRCIO"));
             f.Edit2->setText(QStringLiteral("d'avila comercio"));
         },
         {102}},
        {"names from A to B: the accented Á is an A",
         1,
         [](TfoRelOS& f) {
             f.rgOrdem->item(1)->click();
             f.Edit1->setText(QStringLiteral("A"));
             f.Edit2->setText(QStringLiteral("B"));
         },
         {101, 103}},
        {"sort by entry date", 1, [](TfoRelOS& f) { f.rgOrdImp->item(1)->click(); }, {101, 102, 103}},
        {"sort by closing date elsewhere: the open order first",
         1,
         [](TfoRelOS& f) { f.rgOrdImp->item(2)->click(); },
         {102, 101, 103}},
        {"sort by closing date at 253: forecast delivery, then number",
         253,
         [](TfoRelOS& f) { f.rgOrdImp->item(2)->click(); },
         {102, 103, 101}},
        {"origin Todas at 8: no origin condition", 8, [](TfoRelOS&) {}, {101, 102, 103}},
        {"origin GAR at 8", 8, [](TfoRelOS& f) { f.RadioGroup1->item(1)->click(); }, {102}},
        {"an origin chosen elsewhere is not applied",
         1,
         [](TfoRelOS& f) { f.RadioGroup1->item(1)->click(); },
         {101, 102, 103}},
        {"the warranty report lists quotes too", 163, [](TfoRelOS&) {}, {101, 102, 103, 104}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nome);
        TfoRelOS& f = abre(c.instalacao);
        c.escolha(f);
        EXPECT_EQ(ordens(imprime(f)), c.ordens);
        EXPECT_TRUE(mensagens.isEmpty()) << qPrintable(mensagens.join(QLatin1Char('|')));
        f.close();
    }
}

// An order's line adds up across as its own papers do, to its stored total: labour and parts at
// gross prices line by line to the cent, the discount the papers print (quantity times the unit
// difference, 3,14 on the fractional lines), what else lies between them and the total (the
// deductible), and the stored total; the report's totals add up the same way, in each layout.
TEST_F(RelOSTest, EachOrderLineAndTheTotalsAddUpAcrossToTheStoredTotals)
{
    struct Linha {
        const char* trecho;   // what finds the line
        const char* valores;  // labour, parts, discount, the difference where there is one, total
    };
    const struct {
        int instalacao;
        QList<Linha> linhas;
    } casos[] = {
        {1,
         {{" 101 ", "200,00 30,00 6,00 224,00"},
          {" 102 ", "141,77 43,32 3,14 -20,00 161,95"},
          {" 103 ", "50,00 70,00 -10,00 130,00"},
          {"Totais do Relatório", "391,77 143,32 -0,86 -20,00 515,95"}}},
        {163,
         {{" 104 ", "30,00 0,00 0,00 30,00"},
          {"Total Garantia:", "200,00 30,00 6,00 0,00 224,00"},
          {"Total Cobrado:", "221,77 113,32 -6,86 -20,00 321,95"},
          {"Total Geral:", "421,77 143,32 -0,86 -20,00 545,95"}}},
    };
    static const QRegularExpression valor(QStringLiteral("^-?[\\d.]+,\\d\\d$"));
    for (const auto& c : casos) {
        SCOPED_TRACE(c.instalacao);
        TfoRelOS& f = abre(c.instalacao);
        const QString texto = imprime(f);
        for (const Linha& l : c.linhas) {
            SCOPED_TRACE(l.trecho);
            const QString linha = linhaCom(texto, QString::fromUtf8(l.trecho)).simplified();
            EXPECT_TRUE(linha.endsWith(QString::fromUtf8(l.valores))) << qPrintable(linha);
            // Added up as a reader adds it: labour + parts - discount (+ difference) = total.
            QList<core::Currency> v;
            const QStringList palavras = linha.split(QLatin1Char(' '));
            for (auto p = palavras.rbegin(); p != palavras.rend() && valor.match(*p).hasMatch(); ++p)
                v.prepend(core::Currency::parse(*p, QLocale(QLocale::Portuguese, QLocale::Brazil)));
            ASSERT_TRUE(v.size() == 4 || v.size() == 5) << qPrintable(linha);
            const core::Currency diferenca = v.size() == 5 ? v[3] : core::Currency();
            EXPECT_EQ(v[0] + v[1] - v[2] + diferenca, v.last()) << qPrintable(linha);
        }
        f.close();
    }
}

// An item typed by hand without a kind by an earlier version counts under labour, where the
// order's own papers list it among the services.
TEST_F(RelOSTest, AnItemWithoutAKindCountsUnderLabourAsItsPapersListIt)
{
    documento({107, 5, QDate(2024, 3, 7), {}, 30, 0, "Osv", {{"ValorTotal", 55.01}}});
    item("Osv", 107, 1, 1, 30, 30, QStringLiteral("Serv"));
    item("Osv", 107, 2, 1.5, 16.67, 16.67, QString(), QStringLiteral("REGULAGEM AVULSA"), 0);
    TfoRelOS& f = abre();
    const QString linha = linhaCom(imprime(f), QStringLiteral(" 107 ")).simplified();
    EXPECT_TRUE(linha.endsWith(QStringLiteral("55,01 0,00 0,00 55,01"))) << qPrintable(linha);
}

// The warranty report lists quotes beside orders, and a quote may carry an order's number: each
// line adds up its own document's items, not the other's.
TEST_F(RelOSTest, AQuoteWithAnOrdersNumberAddsUpItsOwnItems)
{
    documento({101, 6, QDate(2024, 3, 6), {}, 40, 15, "Orc", {{"ValorTotal", 50.0}}});
    item("Orc", 101, 1, 1, 40, 40, QStringLiteral("Serv"));
    item("Orc", 101, 2, 3, 5, 5);
    TfoRelOS& f = abre(163);
    QStringList linhas;
    for (const QString& l : imprime(f).split(QLatin1Char('\n')))
        if (l.contains(QStringLiteral(" 101 "))) linhas << l.simplified();
    linhas.sort();
    // The quote's difference is its stored total below its items.
    EXPECT_EQ(linhas.join(QLatin1Char('\n')),
              QStringLiteral("101 05/03/2024 08:15 10/03/2024 ANA SILVA PAULO SIM 200,00 30,00 6,00 224,00 04/03/2024\n"
                             "101 06/03/2024 08:15 D'ÁVILA COMÉRCIO 40,00 15,00 0,00 -5,00 50,00"));
}

TEST_F(RelOSTest, ABoundThatIsNotADateOrANumberIsNamedAndNothingIsPrinted)
{
    struct Case {
        const char* caixa;
        const char* texto;
        int instalacao;
        const char* mensagem;
    };
    const Case cases[] = {
        {"MaskEdit1", "31/02/2024", 1, "\"31/02/2024\" não é uma data válida."},
        {"MaskEdit2", "", 1, "Data em branco!"},
        {"MaskEdit4", "40/13/2024", 163, "\"40/13/2024\" não é uma data válida."},
        {"Edit1", "abc", 1, "\"abc\" não é um número inteiro válido."},
        {"Edit2", "", 163, "\"\" não é um número inteiro válido."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caixa);
        TfoRelOS& f = abre(c.instalacao);
        digita(&f, c.caixa, QString::fromUtf8(c.texto));
        mensagens.clear();
        EXPECT_EQ(imprime(f), QString());
        EXPECT_EQ(previews, 0);
        EXPECT_EQ(mensagens, QStringList{QString::fromUtf8(c.mensagem)});
        f.close();
    }
}

}  // namespace
}  // namespace plexon::test
