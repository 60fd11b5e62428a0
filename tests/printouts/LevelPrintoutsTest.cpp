// The level editor's quote letter and production sheet of the four firms, printed through the
// editor's hand-over and read back from the preview's PDF: golden pages, documents and boxes,
// the customer block, the date line, Marquel's totals, the delivery term, fresh forms.
#include "LayoutCheck.h"
#include "support/AmountCheck.h"
#include "LevelPrintoutFixture.h"
#include "LongTexts.h"

#include "platform/print/BandedReport.h"
#include "printouts/FirmLayoutSettings.h"
#include "printouts/LevelReports.h"
#include "support/Golden.h"

#include <QDir>
#include <QImage>
#include <QRegularExpression>
#include <QFileInfo>

namespace plexon::test {
namespace {

using printouts::TfoEmiteOrcamentoNiveis;

class LevelPrintoutsTest : public LevelPrintoutFixture {
protected:
    // Compares with the golden file; a difference leaves what was obtained beside the binary.
    static void comparaComGolden(const QString& obtido, const QString& nome)
    {
        compareWithGolden(obtido.toUtf8(), QStringLiteral(PLEXON_PRINTOUTS_GOLDEN_DIR "/") + nome);
    }
    // A form's layout settings, as the firm's installer writes them.
    static void layout(const QString& formulario, const QStringList& chaves)
    {
        QFile ini(printouts::firmLayoutFile(formulario));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly | QIODevice::Text));
        ini.write(QStringLiteral("[Layout]\n%1\n").arg(chaves.join(QLatin1Char('\n'))).toUtf8());
    }
};

const std::pair<int, const char*> kMembros[] = {
    {81, "TfoEmiteOrcamentoOuOP"},
    {113, "TfoEmiteOrcamentoSelvanor"},
    {206, "TfoEmiteOrcamentoGravilona"},
    {224, "TfoEmiteOrcamentoMarquel"},
};

TEST_F(LevelPrintoutsTest, EachMembersQuoteAndProductionSheetMatchTheirGoldenText)
{
    // Gravilona's letterhead is its own: a picture and five lines of its layout settings.
    QImage figura(400, 200, QImage::Format_RGB32);
    figura.fill(Qt::darkBlue);
    ASSERT_TRUE(figura.save(QFileInfo(printouts::firmLayoutFile(QStringLiteral("TfoEmiteOrcamentoGravilona")))
                                .dir()
                                .filePath(QStringLiteral("gravilona.png"))));
    layout(QStringLiteral("TfoEmiteOrcamentoGravilona"),
           {QStringLiteral("LocalEmissao=GASPAR"), QStringLiteral("Figura=gravilona.png"),
            QStringLiteral("Linha1=GRAVILONA ESTRUTURAS"), QStringLiteral("Linha2=RODOVIA BR 470, KM 12"),
            QStringLiteral("Linha3=GASPAR/SC - Fone: 4733330000"), QStringLiteral("Linha4=EMAIL: vendas@gravilona.com.br")});
    for (const auto& [instalacao, formulario] : kMembros) {
        SCOPED_TRACE(formulario);
        const QString rep1 = imprime(instalacao, orcamento({"CheckBox1", "CheckBox3"}, "Segue nossa proposta."));
        const QString guarda = qEnvironmentVariable("PLEXON_REPORT_PDF_DIR");  // to look at the pages
        if (!guarda.isEmpty()) QFile::copy(ultimoPdf, guarda + QStringLiteral("/%1_Rep1.pdf").arg(formulario));
        comparaComGolden(rep1, QStringLiteral("%1_Rep1.txt").arg(formulario));
        const QString rep2 = imprime(instalacao, fichaDeProducao());
        if (!guarda.isEmpty()) QFile::copy(ultimoPdf, guarda + QStringLiteral("/%1_Rep2.pdf").arg(formulario));
        comparaComGolden(rep2, QStringLiteral("%1_Rep2.txt").arg(formulario));
    }
}

TEST_F(LevelPrintoutsTest, TheDocumentAndTheBoxesDecideWhichRowsAndValuesPrint)
{
    struct Case {
        const char* nome;
        Escolha escolha;
        QStringList presentes;
        QStringList ausentes;
    };
    const Case cases[] = {
        {"quote with nothing ticked: title, summary with the total, no lines",
         orcamento({}),
         {"ORÇAMENTO: 1", "VALOR TOTAL DO ORÇAMENTO", "7.500,00", "Sendo o que Tínhamos a Tratar"},
         {"ESTRUTURA METALICA", "COLUNAS", "PERFIL U 100", "TELHAS"}},
        // A group's own price, which no subgroup's value holds, still prints.
        {"groups without value, subgroups with value, never items",
         orcamento({"CheckBox2", "CheckBox3"}),
         {"ESTRUTURA METALICA", "COBERTURA", "COLUNAS", "VIGAS", "TELHAS", "1.200,00", "2.500,00", "5.000,00"},
         {"PERFIL U 100", "PARAFUSO M12", "TELHA TRAPEZOIDAL"}},
        {"production sheet: subgroups and items, no groups, no prices",
         fichaDeProducao(),
         {"FICHA DE PRODUÇÃO - REF. ORÇAMENTO: 1", "COLUNAS", "PERFIL U 100", "ACO GALVANIZADO", "TELHA TRAPEZOIDAL",
          "8,000"},
         {"ESTRUTURA METALICA", "COBERTURA", "Vlr.Unitário", "45,50", "VALOR TOTAL"}},
        {"no document: the production sheet with every row",
         [](TfoEmiteOrcamentoNiveis&) {},
         {"FICHA DE PRODUÇÃO - REF. ORÇAMENTO: 1", "ESTRUTURA METALICA", "COBERTURA", "COLUNAS", "PERFIL U 100"},
         {"Vlr.Unitário", "PREZADOS SENHORES:"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nome);
        const QString texto = imprime(81, c.escolha);
        EXPECT_EQ(previews, 1);
        for (const QString& t : c.presentes) EXPECT_TRUE(texto.contains(t)) << qPrintable(t);
        for (const QString& t : c.ausentes) EXPECT_FALSE(texto.contains(t)) << qPrintable(t);
    }
    // Groups without value print description and quantity only, but for a group's own price,
    // which nothing else would print; subgroups keep their prices.
    executa("UPDATE OrcaOfii SET PrecoUniLiq = 0, TotalItem = 0 WHERE Item = 7");  // COBERTURA, a heading
    const QString texto = imprime(81, orcamento({"CheckBox2", "CheckBox3"}));
    EXPECT_FALSE(linhaCom(texto, QStringLiteral("COBERTURA")).contains(QStringLiteral(",00 ")));
    EXPECT_TRUE(linhaCom(texto, QStringLiteral("ESTRUTURA METALICA")).contains(QStringLiteral("5.000,00")));
    EXPECT_TRUE(linhaCom(texto, QStringLiteral("COLUNAS")).contains(QStringLiteral("300,00")));
    EXPECT_TRUE(linhaCom(texto, QStringLiteral("COLUNAS")).contains(QStringLiteral("1.200,00")));
}

// Unit prices of more than two decimals print with them, so that each line is its quantity
// times its printed price to the cent, and the lines add up to the stored total.
TEST_F(LevelPrintoutsTest, EachPricedRowIsItsQuantityTimesItsPrintedPrice)
{
    // The group a heading: its subgroups carry the price that makes the stored total.
    documento(3, 312.18, "ANA");
    linha(3, {1, 1, 0, 0, "ESTRUTURA METALICA", 1, 0});
    linha(3, {2, 1, 1, 0, "COLUNAS", 2, 33.0625});
    linha(3, {3, 1, 2, 0, "VIGAS", 2, 123.025});
    AmountWatch somas([] { return core::Currency::fromDouble(312.18); });
    const QString texto = imprime(81, orcamento({"CheckBox2", "CheckBox3"}), 3);
    EXPECT_TRUE(linhaCom(texto, QStringLiteral("COLUNAS")).simplified().endsWith(QStringLiteral("2,000 33,0625 66,13")))
        << qPrintable(texto);
    EXPECT_TRUE(linhaCom(texto, QStringLiteral("VIGAS")).simplified().endsWith(QStringLiteral("2,000 123,025 246,05")));
    EXPECT_TRUE(linhaCom(texto, QStringLiteral("VALOR TOTAL DO ORÇAMENTO")).contains(QStringLiteral("312,18")));
    EXPECT_TRUE(somas.faults.isEmpty()) << somas.faults.join('\n').toStdString();
    EXPECT_EQ(somas.grandTotals, 1);
}

// A quote whose first group carries no price of its own (it lies in its subgroups) and whose
// second carries one beside its subgroup's, at fractional quantities: every member's letter, at
// every tick of " Imprimir ", lists rows whose values add up, with what their rounding leaves, to
// the document's total (the figures read back from the pages, AmountCheck.h), or, ticked without
// any value, prints the total alone. The value of a group whose subgroups show none holds theirs.
TEST_F(LevelPrintoutsTest, EveryTickOfEveryMembersLetterAddsUpToTheDocumentsTotal)
{
    // 207,30 + 2,375 x 45,67 (108,4662) + 1,5 x 7,27 (10,905) + 0,333 x 99,99 (33,2967).
    documento(4, 359.9679, "JOSE");
    const TreeRow arvore[] = {
        {1, 1, 0, 0, "REFORMA DO COMPRESSOR", 1, 0},
        {2, 1, 1, 0, "PECAS", 1, 207.3},
        {3, 1, 1, 1, "FILTRO DE OLEO", 2, 38.9, "", 11},
        {4, 1, 2, 0, "SERVICOS", 2.375, 45.67},
        {5, 1, 2, 1, "MAO DE OBRA MECANICA", 4, 120, "", 12},
        {6, 2, 0, 0, "PINTURA", 1.5, 7.27},
        {7, 2, 1, 0, "TINTA", 0.333, 99.99},
    };
    for (const TreeRow& r : arvore) linha(4, r);
    insere("OrcaOfic_2", {{"Filial", 1}, {"Tipo", "Orc"}, {"Codigo", 4}, {"Vlr_Frete", 150.0}});
    salvaPdf = false;
    AmountWatch somas([] { return core::Currency::fromDouble(359.97); });
    // The ticks of a pair: none, "com valor", "sem valor".
    const std::pair<const char*, const char*> grupos[] = {{"", ""}, {"CheckBox1", "com"}, {"CheckBox2", "sem"}};
    const std::pair<const char*, const char*> subgrupos[] = {{"", ""}, {"CheckBox3", "com"}, {"CheckBox4", "sem"}};
    QString soGruposComValor;
    int impressos = 0;
    for (const auto& [instalacao, formulario] : kMembros)
        for (const auto& [grupo, comoGrupo] : grupos)
            for (const auto& [subgrupo, comoSubgrupo] : subgrupos) {
                QStringList caixas;
                for (const char* c : {grupo, subgrupo})
                    if (*c) caixas << QLatin1String(c);
                somas.context =
                    QStringLiteral("%1, grupos %2, subgrupos %3")
                        .arg(QLatin1String(formulario), QLatin1String(comoGrupo), QLatin1String(comoSubgrupo));
                somas.totalAlone = QByteArray(comoGrupo) != "com" && QByteArray(comoSubgrupo) != "com";
                imprime(
                    instalacao,
                    [caixas](TfoEmiteOrcamentoNiveis& f) {
                        f.RadioGroup1_0->click();
                        for (const QString& c : caixas) f.findChild<QCheckBox*>(c)->click();
                    },
                    4);
                EXPECT_EQ(previews, 1) << somas.context.toStdString();
                ++impressos;
            }
    EXPECT_TRUE(somas.faults.isEmpty()) << somas.faults.join('\n').toStdString();
    EXPECT_EQ(somas.grandTotals, impressos);

    // The group whose price lies in its subgroups prints, alone, what they hold.
    salvaPdf = true;
    somas.totalAlone = false;
    const QString texto = imprime(81, orcamento({"CheckBox1"}), 4);
    EXPECT_TRUE(linhaCom(texto, QStringLiteral("REFORMA DO COMPRESSOR"))
                    .simplified()
                    .endsWith(QStringLiteral("1,000 315,7662 315,77")))
        << qPrintable(texto);
    EXPECT_TRUE(linhaCom(texto, QStringLiteral("PINTURA")).simplified().endsWith(QStringLiteral("1,500 29,4678 44,20")))
        << qPrintable(texto);
    EXPECT_TRUE(linhaCom(texto, QStringLiteral("VALOR TOTAL DO ORÇAMENTO")).contains(QStringLiteral("359,97")));
    EXPECT_FALSE(texto.contains(QStringLiteral("PECAS")));
}

TEST_F(LevelPrintoutsTest, TheBoxesOfAPairExcludeEachOtherAndShowOnlyForTheQuote)
{
    TfoEmiteOrcamentoNiveis f(printouts::levelFamilyMembers()[0]);
    f.show();
    EXPECT_FALSE(f.GroupBox1->isVisible());
    EXPECT_FALSE(f.CheckBox5->isVisible());
    f.RadioGroup1_0->click();
    EXPECT_TRUE(f.GroupBox1->isVisible());
    struct Case {
        QCheckBox* primeiro;
        QCheckBox* segundo;
    };
    for (const Case& c : {Case{f.CheckBox1, f.CheckBox2}, Case{f.CheckBox2, f.CheckBox1}, Case{f.CheckBox3, f.CheckBox4},
                          Case{f.CheckBox4, f.CheckBox3}}) {
        SCOPED_TRACE(qPrintable(c.primeiro->objectName()));
        c.primeiro->click();
        c.segundo->click();
        EXPECT_FALSE(c.primeiro->isChecked());
        EXPECT_TRUE(c.segundo->isChecked());
        c.segundo->click();  // unticking leaves the other alone
        EXPECT_FALSE(c.primeiro->isChecked());
        EXPECT_FALSE(c.segundo->isChecked());
    }
    f.CheckBox1->click();
    f.CheckBox3->click();
    EXPECT_TRUE(f.CheckBox1->isChecked() && f.CheckBox3->isChecked());  // the pairs are independent
    f.RadioGroup1_1->click();
    EXPECT_FALSE(f.GroupBox1->isVisible());

    TfoEmiteOrcamentoNiveis marquel(printouts::levelFamilyMembers()[3]);
    marquel.show();
    EXPECT_TRUE(marquel.CheckBox5->isVisible());
    EXPECT_EQ(marquel.windowTitle(), QStringLiteral("Emissão de Orçamentos / Ficha de Produção"));
}

TEST_F(LevelPrintoutsTest, TheCustomerBlockShowsOnlyFilledLinesAndTheLetterFollowsIt)
{
    struct Case {
        const char* nome;
        QVariantMap cliente;
        const char* contato;
        QStringList linhas;
        int preenchidas;
    };
    const Case cases[] = {
        {"every line",
         {{"TELEFONE1", "4799887766"}, {"TELEFONE2", "4733334444"}, {"E_Mail", "ana@silva.com.br"},
          {"CIDADE", "JOINVILLE"}, {"ESTADO", "SC"}},
         "JOSE",
         {"A/C JOSE", "FONE: 4799887766 / 4733334444", "EMAIL: ana@silva.com.br", "JOINVILLE-SC"},
         4},
        {"town line only", {{"CIDADE", "JOINVILLE"}, {"ESTADO", "SC"}}, "", {"JOINVILLE-SC"}, 1},
        {"no town", {}, "", {"-"}, 1},
    };
    int codigo = 10;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nome);
        const QStringList linhas = [&] {
            db::Query apaga(db::aliases::kBrixel, QStringLiteral("DELETE FROM Clifor"));
            apaga.execSql();
            cliente(c.cliente);
            documento(++codigo, 100, QString::fromLatin1(c.contato));
            db::Table orca(db::aliases::kBrixel, QStringLiteral("OrcaOfic"));
            db::Table cli(db::aliases::kBrixel, QStringLiteral("Clifor"));
            orca.open();
            cli.open();
            orca.findKey({1, QStringLiteral("Orc"), codigo});
            return printouts::quoteCustomerLines(orca, cli);
        }();
        QStringList preenchidas = linhas;
        preenchidas.removeAll(QString());
        EXPECT_EQ(preenchidas, c.linhas);

        const QString texto = imprime(81, orcamento({}, QStringLiteral("Prezados, segue.")), codigo);
        for (const QString& l : c.linhas) EXPECT_FALSE(linhaCom(texto, l).isEmpty()) << qPrintable(l);
        // "PREZADOS SENHORES:" 10 units below the last filled line: 40 units (30 points) below
        // "PARA:" with one line, and 15 units (11.25 points) more for each further line.
        qreal para = -1, prezados = -1;
        for (const PdfWord& w : pdfWords(ultimoPdf)) {
            if (w.text == QLatin1String("PARA:")) para = w.box.top();
            if (w.text == QLatin1String("PREZADOS")) prezados = w.box.top();
        }
        ASSERT_GE(para, 0);
        ASSERT_GE(prezados, 0);
        EXPECT_NEAR(prezados - para, (15.0 * c.preenchidas + 10 + 15) * 0.75, 1.0);
    }
}

TEST_F(LevelPrintoutsTest, TheDateLineSpellsTheMonthInPortugueseAfterThePlaceOfIssue)
{
    EXPECT_EQ(printouts::placeAndDateLine(QStringLiteral("BLUMENAU"), QDate(2024, 3, 5)),
              QStringLiteral("BLUMENAU,  05 DE MARÇO DE 2024"));
    EXPECT_EQ(printouts::placeAndDateLine(QStringLiteral("BLUMENAU"), QDate(2024, 12, 31)),
              QStringLiteral("BLUMENAU,  31 DE DEZEMBRO DE 2024"));
    // The place is a setting of the form's layout; without it, the branch's town.
    const QRegularExpression linha(QStringLiteral("(\\S+), +05 DE MARÇO DE 2024"));
    EXPECT_EQ(linha.match(imprime(81, orcamento({}))).captured(1), QStringLiteral("BLUMENAU"));
    layout(QStringLiteral("TfoEmiteOrcamentoOuOP"), {QStringLiteral("LocalEmissao=POMERODE")});
    EXPECT_EQ(linha.match(imprime(81, orcamento({}))).captured(1), QStringLiteral("POMERODE"));
    EXPECT_EQ(linha.match(imprime(113, orcamento({}))).captured(1), QStringLiteral("BLUMENAU"));
}

TEST_F(LevelPrintoutsTest, MarquelSumsThePricedRowsAgainOnEveryLayoutAndAddsTheFreight)
{
    // Groups with value, each holding its subgroups (5,000.00 + 2,800.00 and 2,500.00 + 2,500.00),
    // subgroups without: 12,800.00, what the stored total of 7,500.00 differs by, 150.00 freight.
    const QString texto = imprime(224, orcamento({"CheckBox1", "CheckBox4"}));
    EXPECT_TRUE(linhaCom(texto, QStringLiteral("SUBTOTAL:")).contains(QStringLiteral("12.800,00")));
    EXPECT_TRUE(linhaCom(texto, QStringLiteral("Diferença")).contains(QStringLiteral("-5.300,00")));
    EXPECT_TRUE(linhaCom(texto, QStringLiteral("FRETE:")).contains(QStringLiteral("150,00")));
    EXPECT_TRUE(linhaCom(texto, QStringLiteral("TOTAL DO ORÇAMENTO:")).contains(QStringLiteral("7.650,00")));

    // Printing from the preview lays the report out again: the same sums.
    core::contexto().NumeroClienteInstalacao = 224;
    std::unique_ptr<print::BandedReport> relatorio;
    aoMostrar = [&relatorio](TfoEmiteOrcamentoNiveis& f) {
        f.RadioGroup1_0->click();
        f.CheckBox3->click();
        relatorio = f.prepareReport();
        relatorio->layout();
        const QStringList primeira = relatorio->pageTexts(0);
        relatorio->layout();
        EXPECT_EQ(relatorio->pageTexts(0), primeira);
        // Subgroups with value, 1,200 + 1,600 + 2,500, and the groups' own prices, 5,000 + 2,500,
        // which nothing else holds; the stored total and 150 of freight.
        EXPECT_TRUE(primeira.contains(QStringLiteral("   12.800,00")));
        EXPECT_TRUE(primeira.contains(QStringLiteral("      150,00")));
        EXPECT_TRUE(primeira.contains(QStringLiteral("    7.650,00")));
    };
    imprime(224, [](TfoEmiteOrcamentoNiveis&) {});
}

TEST_F(LevelPrintoutsTest, EveryMemberPrintsTheDeliveryTermOnBothDocuments)
{
    for (const auto& [instalacao, formulario] : kMembros) {
        SCOPED_TRACE(formulario);
        EXPECT_TRUE(imprime(instalacao, orcamento({})).contains(QStringLiteral("PRAZO DE ENTREGA: 30 DIAS")));
        EXPECT_TRUE(imprime(instalacao, fichaDeProducao()).contains(QStringLiteral("PRAZO DE ENTREGA: 30 DIAS")));
    }
}

TEST_F(LevelPrintoutsTest, EachPrintGetsAFreshFormAndTheItemTableStaysAsItWas)
{
    const int itens = conta(QStringLiteral("SELECT COUNT(*) FROM OrcaOfii"));
    QStringList estados;
    aoMostrar = [&estados](TfoEmiteOrcamentoNiveis& f) {
        estados << QStringLiteral("%1|%2|%3|%4|%5")
                       .arg(f.Memo1->toPlainText())
                       .arg(f.RadioGroup1_0->isChecked() || f.RadioGroup1_1->isChecked())
                       .arg(f.CheckBox1->isChecked() || f.CheckBox2->isChecked() || f.CheckBox3->isChecked() ||
                            f.CheckBox4->isChecked() || f.CheckBox5->isChecked())
                       .arg(f.GroupBox1->isVisible())
                       .arg(f.focusWidget() == f.btImprimir);
    };
    imprime(224, orcamento({"CheckBox1", "CheckBox3", "CheckBox5"}, QStringLiteral("Texto da primeira.")));
    imprime(224, fichaDeProducao());
    ASSERT_EQ(formularios.size(), 2);
    EXPECT_TRUE(formularios[0].isNull());  // freed when its print ended
    EXPECT_EQ(estados, (QStringList{QStringLiteral("|0|0|0|1"), QStringLiteral("|0|0|0|1")}));
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM OrcaOfii")), itens);
    EXPECT_EQ(conta(QStringLiteral("SELECT SUM(Quantidade) FROM OrcaOfii WHERE NumOrca = 1")), 154);
}

TEST_F(LevelPrintoutsTest, AQuoteWithoutRowsStillPrintsItsTitleAndSummary)
{
    documento(2, 0, QString());
    const QString texto = imprime(81, orcamento({"CheckBox1", "CheckBox3"}), 2);
    EXPECT_TRUE(texto.contains(QStringLiteral("ORÇAMENTO: 2")));
    EXPECT_TRUE(texto.contains(QStringLiteral("VALOR TOTAL DO ORÇAMENTO")));
    EXPECT_TRUE(texto.contains(QStringLiteral("Descrição")));
}

// A memo of sixty lines prints every line in order; each page the quote and the production sheet
// run on to opens with the line that names the document and its number.
TEST_F(LevelPrintoutsTest, AMemoLongerThanAPagePrintsEveryLineInOrder)
{
    // The quote's observations, then the production sheet's, each sixty wrapped lines.
    const MemoDeSessentaLinhas memo;
    const std::pair<const char*, bool> casos[] = {{"Observacao", true}, {"Observacoes", false}};
    for (const auto& [campo, orcamentoImpresso] : casos) {
        SCOPED_TRACE(campo);
        db::Query q(db::aliases::kBrixel, QStringLiteral("UPDATE OrcaOfic SET %1 = ?").arg(QLatin1String(campo)));
        q.addBindValue(memo.memo);
        q.execSql();
        LayoutWatch watch;
        const QString texto = imprime(81, orcamentoImpresso ? orcamento({"CheckBox1", "CheckBox3"}) : fichaDeProducao());
        EXPECT_EQ(previews, 1);
        EXPECT_TRUE(watch.faults.isEmpty()) << watch.faults.join(QLatin1Char('\n')).toStdString();
        memo.confere(texto);
        EXPECT_GT(texto.indexOf(memo.marcas.first()), texto.indexOf(QStringLiteral("OBSERVAÇÕES:")));
        // Every page the document runs on to names it at its top; its first page does not.
        const QString continua = orcamentoImpresso ? QStringLiteral("Orçamento Nº 1 - continuação")
                                                   : QStringLiteral("Ficha de Produção Nº 1 - continuação");
        const qsizetype paginas = texto.count(QLatin1Char('\f'));
        EXPECT_GE(paginas, 2);
        EXPECT_EQ(texto.count(continua), paginas - 1);
        EXPECT_GT(texto.indexOf(continua), texto.indexOf(QLatin1Char('\f')));
        for (const QString& pagina : texto.split(QLatin1Char('\f')).mid(1, paginas - 1))
            EXPECT_EQ(pagina.trimmed().section(QLatin1Char('\n'), 0, 0).trimmed(), continua);
    }
}

TEST_F(LevelPrintoutsTest, NoTextOfAnyDocumentPrintsOverAnotherOrPastThePage)
{
    salvaPdf = false;
    alongaCampos("Filial", {"NOME", "FIL_ENDERE", "FIL_COMPLE", "FIL_BAIRRO", "FIL_CIDADE", "Email", "Site_HomePage"});
    alongaCampos("Clifor", {"NOME", "ENDERECO", "COMPLEMENTO", "BAIRRO", "CIDADE", "NOM_CONTAT", "E_Mail"});
    alongaCampos("OrcaOfic", {"NomeCondut", "CondPgto", "TipoSeg", "Observacoes", "Observacao"});
    alongaCampos("Vencto", {"Descricao"});
    for (int n = 0; n < 200; ++n)
        linha(1, {100 + n, 3 + n / 20, n % 20 ? 1 : 0, n % 20, "", 1, 9999999.99, "", 200 + n});
    alongaCampos("OrcaOfii", {"Descr_Prod", "Descr_Prod2"});
    LayoutWatch watch;
    for (const auto& [instalacao, formulario] : kMembros) {
        watch.context = QLatin1String(formulario);
        imprime(instalacao, orcamento({"CheckBox1", "CheckBox3"}, memoLongo()));
        EXPECT_EQ(previews, 1);
        imprime(instalacao, orcamento({"CheckBox2", "CheckBox4"}, memoLongo()));
        EXPECT_EQ(previews, 1);
        imprime(instalacao, fichaDeProducao());
        EXPECT_EQ(previews, 1);
    }
    watch.context = QStringLiteral("TfoEmiteOrcamentoMarquel, itens iguais juntos");
    imprime(224, orcamento({"CheckBox1", "CheckBox3", "CheckBox5"}, memoLongo()));
    EXPECT_EQ(previews, 1);
    EXPECT_EQ(watch.documents.size(), 3 * std::size(kMembros) + 1);
    EXPECT_TRUE(watch.faults.isEmpty()) << watch.faults.join(QLatin1Char('\n')).toStdString();
}

}  // namespace
}  // namespace plexon::test
