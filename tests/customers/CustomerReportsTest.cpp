// The register's text reports: spool files compared byte for byte with golden files (Windows-1252),
// the bounds and filters of both dialogs, the city pane and the messages that stop a listing.
#include "CustomerQueryFixture.h"

#include "customers/RelCadCliFor.h"
#include "customers/RelClientesPorCidade.h"
#include "platform/db/Query.h"
#include "platform/os/Encoding.h"
#include "support/Golden.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableView>
#include <QTest>

using namespace plexon;
using namespace plexon::customers;

namespace {

// Branch 1 gets eight customers and branch 2 gets one, plus two rating rows. Each test then opens
// a report dialog, fills its fields and presses print. The modal handler answers the print set-up,
// and the test reads the spool file of that job.
class CustomerReportsTest : public test::CustomerQueryFixture {
protected:
    void SetUp() override
    {
        // The rows below are written through the "Brixel" alias, which the base SetUp points at
        // the install's company folder, so the base has to run first.
        CustomerQueryFixture::SetUp();
        // This is the only customer with every column filled, so the golden files of the full
        // listing check each field. Cod_Conc 1 ties it to the first rating row.
        cliente(1, 10, "BETA COMERCIO LTDA",
                {{"FANTASIA", "BETA"}, {"ENDERECO", "RUA DAS FLORES"}, {"NUMERO", 120}, {"BAIRRO", "CENTRO"},
                 {"CIDADE", "PORTO ALEGRE"}, {"COD_CEPEND", "90000000"}, {"ESTADO", "RS"},
                 {"DATA_CAD", QDate(2020, 1, 15)}, {"END_COB", "AV BRASIL"}, {"NUM_COB", 5}, {"CID_COB", "CANOAS"},
                 {"COD_CEPCOB", "92000000"}, {"EST_COB", "RS"}, {"CGC", "11222333000181"}, {"INSC_EST", "0960001234"},
                 {"END_ENT", "RUA B"}, {"CID_ENT", "CANOAS"}, {"COD_CEPENT", "92000001"}, {"EST_ENT", "RS"},
                 {"FAX", "33330000"}, {"DDDFone1", "51"}, {"TELEFONE1", "32221111"}, {"DDDFone2", "51"},
                 {"TELEFONE2", "99998888"}, {"DATA_ULTC", QDate(2026, 2, 10)}, {"VALOR_ULTC", 1234.5},
                 {"MAIOR_COM", 98765.43}, {"Cod_Vend1", 7}, {"NOM_CONTAT", "JOANA"},
                 {"OBSERVACAO", "CLIENTE DESDE 2020"}, {"Ativo", true}, {"Cod_Conc", 1}});
        // Code 5 lies below the initial code 000010 used by several tests, so it shows whether the
        // code bounds hold.
        cliente(1, 5, "ZECA ANTES", {{"CIDADE", "CANOAS"}, {"ESTADO", "RS"}, {"DATA_CAD", QDate(2019, 3, 1)}});
        // The accented name shows up in the spool as Windows-1252 bytes. The by-city name case
        // "alvaro" finds it, so that filter ignores case and accents.
        cliente(1, 250, "ÁLVARO SÃO JOÃO",
                {{"CIDADE", "SANT'ANA DO LIVRAMENTO"}, {"ESTADO", "RS"}, {"DATA_CAD", QDate(2024, 6, 1)},
                 {"Cod_Conc", 2}, {"DATA_ULTC", QDate(2025, 12, 24)}});
        // The only inactive customer. It is listed only when cbImprimirInativos is checked.
        cliente(1, 300, "CARLA INATIVA", {{"CIDADE", "PORTO ALEGRE"}, {"ESTADO", "RS"}, {"Ativo", false}});
        // BOM JESUS exists in PI (500) and RS (501), so the by-city report heads that city once
        // per state.
        cliente(1, 500, "DANIEL", {{"CIDADE", "BOM JESUS"}, {"ESTADO", "PI"}, {"DATA_CAD", QDate(2025, 1, 1)}});
        cliente(1, 501, "EVA DEPOIS", {{"CIDADE", "BOM JESUS"}, {"ESTADO", "RS"}});
        // With the default first name of 22 A's, "A CASA" sorts below the bound and is left out of
        // the name-order listing.
        cliente(1, 600, "A CASA", {{"CIDADE", "CANOAS"}, {"ESTADO", "RS"}});
        cliente(1, 700, "3M DO BRASIL", {{"CIDADE", "ALVORADA"}, {"ESTADO", "RS"}});
        // This branch-2 customer never appears in any listing. Its city CANOAS is already used in
        // branch 1, so it adds no row to the city pane.
        cliente(2, 20, "OUTRA FILIAL", {{"CIDADE", "CANOAS"}, {"ESTADO", "RS"}});
        test::insertRow("Brixel", "Conceito", {{"Cod_Conc", 1}, {"MSG_TELA", "CLIENTE MUITO BOM PAGADOR"}});
        test::insertRow("Brixel", "Conceito", {{"Cod_Conc", 2}, {"MSG_TELA", "ATENCAO"}});
        // Pages of 30 lines by default. A test can call imprimeComLinhas again, because each call
        // replaces the modal handler.
        imprimeComLinhas(30);
    }

    // Compares the last spool with the golden file.
    static void comparaComGolden(const QString& nome)
    {
        // The golden folder macro is a string literal, so it joins the "/" at compile time.
        test::compareWithGolden(spool(), QStringLiteral(PLEXON_CUSTOMERS_GOLDEN_DIR "/") + nome);
    }
    // Decodes the spool so tests can search and split it as QString text.
    static QString texto() { return os::fromWindows1252(spool()); }

    TFoRelCadCliFor* completo()
    {
        // Each call makes a fresh top-level dialog. The fixture's TearDown closes every top-level
        // widget.
        auto* d = new TFoRelCadCliFor;
        d->show();
        return d;
    }
    // The full listing printed from its dialog in this order (0 name, 1 code).
    void imprimeCompleto(int ordem, const std::function<void(TFoRelCadCliFor&)>& preenche = {})
    {
        TFoRelCadCliFor* d = completo();
        // Index -1 leaves no order chosen, which the "no order" case relies on.
        d->cbOrdem->setCurrentIndex(ordem);
        if (preenche) preenche(*d);
        // The whole job runs inside this click: the confirmation box, the print set-up modal and
        // the spool writing. Because of that, callers can read the spool right after it returns.
        d->btImprimir->click();
    }
    TfoRelClientesPorCidade* porCidade()
    {
        auto* d = new TfoRelClientesPorCidade;
        d->show();
        return d;
    }
    void imprimePorCidade(const std::function<void(TfoRelClientesPorCidade&)>& preenche = {})
    {
        TfoRelClientesPorCidade* d = porCidade();
        if (preenche) preenche(*d);
        d->btOk->click();
    }
};

TEST_F(CustomerReportsTest, FullListingInCodeOrderPrintsTheCodesInItsBounds)
{
    imprimeCompleto(1, [](auto& d) {
        d.edCodigoInicial->setText("000010");
        d.edCodigoFinal->setText("000500");
    });
    comparaComGolden("cadastro_codigo.IMP");
    // The confirmation is the only box shown on a valid run.
    EXPECT_EQ(dialogos.texts, QStringList{"Confirma Emissao"});
    // The log table is named after the month and year of the fixture's fixed clock, so one report
    // run writes exactly one row.
    const QStringList log = test::readRows("Brixel", "SELECT Janela, Acao, Log FROM LogSys_03_2026");
    EXPECT_EQ(log, QStringList{"FoRelCadCliFor|R|Relatorio do Cadastro - Completo"});
}

TEST_F(CustomerReportsTest, NameOrderSkipsCodesPastTheFinalCodeAndGoesOnToTheFinalName)
{
    // Only the final code is set. The name bounds keep their defaults, so the listing runs from
    // the 22 A's up to the 25 Z's.
    imprimeCompleto(0, [](auto& d) { d.edCodigoFinal->setText("000300"); });
    comparaComGolden("cadastro_nome.IMP");
    // The default first name (22 A's) leaves out names that sort before it.
    EXPECT_FALSE(texto().contains("A CASA"));
    // A name that starts with a digit sorts before "A" as well, so it falls below the default
    // first name too.
    EXPECT_FALSE(texto().contains("3M DO BRASIL"));
}

TEST_F(CustomerReportsTest, AShortPageBreaksBeforeARecordThatDoesNotFit)
{
    // This replaces the handler set in SetUp, so this job gets 20-line pages and a record that
    // does not fit moves to the next page.
    imprimeComLinhas(20);
    imprimeCompleto(1, [](auto& d) {
        d.edCodigoInicial->setText("000010");
        d.edCodigoFinal->setText("000500");
    });
    comparaComGolden("cadastro_paginas.IMP");
}

TEST_F(CustomerReportsTest, InactiveAndRegistrationDateFilters)
{
    struct Caso {
        const char* nome;
        std::function<void(TFoRelCadCliFor&)> preenche;
        QStringList codigos;
    };
    // Each case opens a new dialog and reads the spool of its own print.
    const Caso casos[] = {
        {"inactive left out", [](auto&) {}, {"000005", "000010", "000250", "000500", "000501", "000600", "000700"}},
        {"inactive printed", [](auto& d) { d.cbImprimirInativos->setChecked(true); },
         {"000005", "000010", "000250", "000300", "000500", "000501", "000600", "000700"}},
        {"both registration dates",
         [](auto& d) {
             d.edDataCadInicial->setText("01/06/2024");
             // Both ends of the range count: code 250 was registered on the first day and code 500
             // on the last, and both are listed.
             d.edDataCadFinal->setText("01/01/2025");
         },
         {"000250", "000500"}},
        {"only one registration date: no date filter", [](auto& d) { d.edDataCadInicial->setText("01/06/2024"); },
         {"000005", "000010", "000250", "000500", "000501", "000600", "000700"}},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        imprimeCompleto(1, caso.preenche);
        QStringList codigos;
        // A record line starts with its six-digit code followed by a space. For example, "000010
        // BETA..." yields "000010".
        for (const QString& linha : texto().split("\r\n"))
            if (linha.size() > 6 && linha[0].isDigit() && linha.mid(6, 1) == " ") codigos << linha.left(6);
        EXPECT_EQ(codigos, caso.codigos);
    }
}

TEST_F(CustomerReportsTest, TheFullListingStopsBeforePrintingOnAMessage)
{
    struct Caso {
        const char* nome;
        int ordem;
        std::function<void(TFoRelCadCliFor&)> preenche;
        const char* mensagem;
    };
    // All three cases fail at validation, before the confirmation box, so the only text recorded
    // is the error message.
    const Caso casos[] = {
        {"no order", -1, [](auto&) {}, "Selecione a ordem do relatório!"},
        {"a code that is no number", 1, [](auto& d) { d.edCodigoFinal->setText("12A"); },
         "Codigo final: 12A não é um número inteiro válido."},
        {"a date that is no date", 1,
         [](auto& d) {
             d.edDataCadInicial->setText("01/01/2024");
             d.edDataCadFinal->setText("32/01/2024");
         },
         "Data Cad. Final: 32/01/2024 não é uma data válida."},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        dialogos.texts.clear();
        // A print job fills PortaImpressora, so clearing it first means an empty port proves that
        // no job was started.
        foundation::impressao().PortaImpressora.clear();
        imprimeCompleto(caso.ordem, caso.preenche);
        // The messages carry accents, so the UTF-8 literal is decoded before it is compared.
        EXPECT_EQ(dialogos.texts, QStringList{QString::fromUtf8(caso.mensagem)});
        EXPECT_TRUE(foundation::impressao().PortaImpressora.isEmpty()) << "nothing printed";
    }
    // Answering No to the confirmation still shows its text but stops the job before any spool is
    // written.
    confirma = false;
    dialogos.texts.clear();
    imprimeCompleto(1);
    EXPECT_EQ(dialogos.texts, QStringList{"Confirma Emissao"});
    EXPECT_TRUE(foundation::impressao().PortaImpressora.isEmpty());
}

TEST_F(CustomerReportsTest, NameBoundsEnableWithTheAlphabeticOrder)
{
    TFoRelCadCliFor* d = completo();
    EXPECT_EQ(d->edNomeInicial->text(), QString(22, 'A'));
    EXPECT_EQ(d->edNomeFinal->text(), QString(25, 'Z'));
    // The name bounds stay disabled until the alphabetic order (index 0) is chosen.
    EXPECT_FALSE(d->edNomeInicial->isEnabled());
    d->cbOrdem->setCurrentIndex(0);
    EXPECT_TRUE(d->edNomeFinal->isEnabled());
    d->cbOrdem->setCurrentIndex(1);
    EXPECT_FALSE(d->edNomeFinal->isEnabled());
}

// ---- by city --------------------------------------------------------------------------------

TEST_F(CustomerReportsTest, ByCityGroupsCitiesAndACityOfTwoStatesTwice)
{
    imprimePorCidade();
    comparaComGolden("cidades.IMP");
    // Each heading ends in " / " and the state, so the two headings of BOM JESUS count as separate
    // groups.
    EXPECT_EQ(texto().count("CIDADE: BOM JESUS / "), 2);
}

TEST_F(CustomerReportsTest, ByCitySeparatedByState)
{
    imprimePorCidade([](auto& d) { d.cbSepararPorEstado->setChecked(true); });
    comparaComGolden("cidades_estados.IMP");
}

TEST_F(CustomerReportsTest, ByCityWithTheRatingColumnsOfInstallations132And277)
{
    // This writes the installation number into the shared context for this test; that number
    // switches the rating columns on.
    core::contexto().NumeroClienteInstalacao = 277;
    // A final city of "Q" keeps ALVORADA through PORTO ALEGRE and drops SANT'ANA DO LIVRAMENTO,
    // since "S" sorts after "Q".
    imprimePorCidade([](auto& d) { d.edCidadeFinal->setText("Q"); });
    comparaComGolden("cidades_conceito.IMP");
}

TEST_F(CustomerReportsTest, ByCityFiltersByBoundsStateAndSelectedCities)
{
    struct Caso {
        const char* nome;
        std::function<void(TfoRelClientesPorCidade&)> preenche;
        QStringList codigos;
    };
    // Opens the pane, types a prefix and adds the city the search lands on. For example, "sant'"
    // lands on SANT'ANA DO LIVRAMENTO.
    const auto escolhe = [](TfoRelClientesPorCidade& d, const QString& cidade) {
        d.btFiltroCidades->click();
        d.edPesqCidade->setText(cidade);
        d.btAdiciona->click();
    };
    // Rows come in city order and then by name inside each city. ALVORADA gives 700, then BOM
    // JESUS gives 500 and 501, then CANOAS gives "A CASA" (600) before "ZECA" (5).
    const Caso casos[] = {
        {"everything active", [](auto&) {}, {"000700", "000500", "000501", "000600", "000005", "000010", "000250"}},
        {"SANT'ANA selected", [&](auto& d) { escolhe(d, "sant'"); }, {"000250"}},
        {"state", [](auto& d) { d.edEstado->setText("PI"); }, {"000500"}},
        {"codes", [](auto& d) {
             // Unpadded bounds are accepted. Codes 10 to 500 keep 500, 10 and 250 and drop 5 and
             // 501.
             d.edCodigoInicial->setText("10");
             d.edCodigoFinal->setText("500");
         },
         {"000500", "000010", "000250"}},
        {"names, case and accents aside", [](auto& d) {
             d.edNomeInicial->setText("alvaro");
             // "BETA COMERCIO LTDA" sorts after "BETA", so code 10 falls outside the name range.
             d.edNomeFinal->setText("beta");
         },
         {"000250"}},
        {"cities", [](auto& d) {
             d.edCidadeInicial->setText("bom");
             // The final city "CANOAS" keeps that whole city, both 600 and 5.
             d.edCidadeFinal->setText("CANOAS");
         },
         {"000500", "000501", "000600", "000005"}},
        {"inactive printed", [](auto& d) { d.cbImprimirInativos->setChecked(true); },
         {"000700", "000500", "000501", "000600", "000005", "000010", "000300", "000250"}},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        imprimePorCidade(caso.preenche);
        QStringList codigos;
        for (const QString& linha : texto().split("\r\n"))
            if (linha.size() > 10 && linha.left(4) == "    " && linha[4].isDigit()) codigos << linha.mid(4, 6);
        EXPECT_EQ(codigos, caso.codigos);
    }
}

TEST_F(CustomerReportsTest, EveryCitySelectedIsTheSameAsNone)
{
    imprimePorCidade();
    // The bytes are copied now, because the second print overwrites the spool.
    const QByteArray semSelecao = spool();
    imprimePorCidade([](auto& d) {
        d.btFiltroCidades->click();
        d.btAdicionaTodas->click();
    });
    // Selecting all five cities must produce the same bytes as selecting none.
    EXPECT_EQ(spool(), semSelecao);
}

TEST_F(CustomerReportsTest, TheCityPaneWidensAndPicksCities)
{
    TfoRelClientesPorCidade* d = porCidade();
    EXPECT_EQ(d->width(), kLarguraFechada);
    d->btFiltroCidades->click();
    EXPECT_EQ(d->width(), kLarguraAberta);
    EXPECT_EQ(d->btFiltroCidades->text(), "<<");
    EXPECT_EQ(d->btFiltroCidades->toolTip(), "Oculta filtro por cidades");
    QAbstractItemModel* cidades = d->DBGridCidades->model();
    // Branch 2's CANOAS repeats a branch-1 city, so five distinct names remain.
    EXPECT_EQ(cidades->rowCount(), 5) << "the distinct cities of every branch";

    d->edPesqCidade->setText("bom");
    d->btAdiciona->click();
    // A second click with the same search text moves on to the next city in the grid.
    d->btAdiciona->click();  // the next city: CANOAS
    d->edPesqCidade->clear();
    d->edPesqCidade->setText("bom");
    // BOM JESUS is already selected, so the count stays at 2 and no duplicate is added.
    d->btAdiciona->click();  // already listed
    ASSERT_EQ(d->lbCidadesSelecionadas->count(), 2);
    EXPECT_EQ(d->lbCidadesSelecionadas->item(0)->text(), "BOM JESUS");
    EXPECT_EQ(d->lbCidadesSelecionadas->item(1)->text(), "CANOAS");
    d->lbCidadesSelecionadas->setCurrentRow(0);
    d->btRemove->click();
    EXPECT_EQ(d->lbCidadesSelecionadas->count(), 1);
    d->btAdicionaTodas->click();
    // Only CANOAS was left after the removal, and adding all gives five entries, so cities already
    // listed are not added twice.
    EXPECT_EQ(d->lbCidadesSelecionadas->count(), 5);
    d->btLimpa->click();
    EXPECT_EQ(d->lbCidadesSelecionadas->count(), 0);

    // Double clicks: on a city it is added, on the list the entry is removed.
    QTest::mouseDClick(d->DBGridCidades->viewport(), Qt::LeftButton, {},
                       d->DBGridCidades->visualRect(cidades->index(4, 0)).center());
    // Lets the events queued by the double click run before the count is checked.
    QCoreApplication::processEvents();
    ASSERT_EQ(d->lbCidadesSelecionadas->count(), 1);
    // Row 4 is the last of the five sorted cities, SANT'ANA DO LIVRAMENTO.
    EXPECT_EQ(d->lbCidadesSelecionadas->item(0)->text(), "SANT'ANA DO LIVRAMENTO");
    QTest::mouseDClick(d->lbCidadesSelecionadas->viewport(), Qt::LeftButton, {},
                       d->lbCidadesSelecionadas->visualItemRect(d->lbCidadesSelecionadas->item(0)).center());
    QCoreApplication::processEvents();
    EXPECT_EQ(d->lbCidadesSelecionadas->count(), 0);

    d->btFiltroCidades->click();
    EXPECT_EQ(d->width(), kLarguraFechada);
    EXPECT_EQ(d->btFiltroCidades->text(), ">>");
}

TEST_F(CustomerReportsTest, ByCityStopsOnACodeThatIsNoNumber)
{
    // The initial code is checked as well, and the message names that field.
    imprimePorCidade([](auto& d) { d.edCodigoInicial->setText("abc"); });
    EXPECT_EQ(dialogos.texts, QStringList{"Codigo Inicial: abc não é um número inteiro válido."});
    EXPECT_TRUE(foundation::impressao().PortaImpressora.isEmpty());
}

}  // namespace
