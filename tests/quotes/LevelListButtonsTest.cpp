// The level editor's list buttons through the form: "Imprimir" hands the document to the
// installation's printout form, "Gerar Pedido" shows only for documents without an order (or
// whose order has no receivables, which it then offers) and orders the list row's document, "Margem Contribuição" asks its three values; and the rule
// that a row takes its discount in money or in percent, not both.
#include "LevelFixture.h"
#include "foundation/PrintoutForms.h"
#include "platform/db/Errors.h"
#include "platform/db/Query.h"
#include "platform/os/Clock.h"
#include "quotes/CadOrcamentosPorNiveis.h"
#include "quotes/LevelDiscount.h"
#include "quotes/LevelPrintChoice.h"
#include "quotes/MovDuplicatas.h"
#include "quotes/RecebeDadosMargem.h"
#include "platform/db/WriteWait.h"
#include "support/DatabaseServer.h"
#include "support/HeldWriteLock.h"
#include "support/RefusedWrites.h"
#include "support/Rows.h"

#include <QLineEdit>
#include <QPointer>
#include <optional>
#include <QPushButton>

namespace plexon::test {
namespace {

using quotes::TfoCadOrcamentosPorNiveis;

// A firm's printout form that records what it was handed.
class FormularioGravado : public foundation::PrintoutForm {
public:
    db::Query consulta;
    QStringList linhas;
    QStringList publicados;
    int vezes = 0;
    db::Query* itemQuery() override { return &consulta; }
    void present(foundation::EditorDatasets& editor) override
    {
        ++vezes;
        linhas.clear();
        for (consulta.first(); !consulta.eof() && !consulta.isEmpty(); consulta.next()) {
            QStringList valores;
            for (const char* campo : {"NIVEL1", "NIVEL2", "NIVEL3", "COD_REDUZ", "DESCR_PROD", "NUMORC", "VALORTOTAL"})
                valores << consulta.value(QLatin1String(campo)).toString();
            if (db::Field* preco = consulta.findField(QStringLiteral("PRECOUNI"))) valores << preco->asString();
            linhas << valores.join('|');
        }
        publicados = QStringList{editor.dataset("tbOrca")->value("Codigo").toString(),
                                 editor.dataset("tbOrca2")->value("Vlr_Frete").toString(),
                                 editor.dataset("tbCli")->value("NOME").toString(),
                                 editor.dataset("TVencto")->value("Descricao").toString(),
                                 editor.dataset("tbRecep")->value("Nome").toString()};
    }
};

class LevelListButtonsTest : public LevelFixture {
protected:
    void SetUp() override
    {
        LevelFixture::SetUp();
        os::Clock::setFixed(QDateTime(QDate(2026, 12, 14), QTime(9, 41, 30)));
        insere("Clifor",
               {{"Filial", 1}, {"Cod_Clifor", 5}, {"NOME", "ANA SILVA"}, {"Cod_Vend1", 3}, {"Vct_Codigo", 2}});
        insere("VENDEDOR", {{"Filial", 1}, {"Cod_Vende", 3}, {"UltiPedido", 56}});
        insere("Filial", {{"Filial", 1}, {"FATNATOPER", "10"}});
        insere("Vencto", {{"Filial", 1}, {"Vct_Codigo", 2}, {"Descricao", "30 DIAS"}});
        insere("Resptec", {{"Codigo", 4}, {"Nome", "CARLOS"}});
        documento(30, 0);
        documento(31, 9);
        insere("OrcaOfic_2", {{"Filial", 1}, {"Tipo", "Orc"}, {"Codigo", 30}, {"Vlr_Frete", 12.5}});
        // Rows entered out of tree order; one of them without a product.
        linha({.numero = 30, .item = 1, .nivel1 = 2, .codReduz = 300});
        linha({.numero = 30, .item = 2, .nivel1 = 1, .nivel2 = 1, .precoUniBru = 40, .codReduz = 101});
        linha({.numero = 30, .item = 3, .nivel1 = 1, .codReduz = 100});
        linha({.numero = 30, .item = 4, .nivel1 = 1, .nivel2 = 1, .nivel3 = 1, .codReduz = 0});
        for (int i = 1; i <= 4; ++i)
            banco().exec("UPDATE OrcaOfii SET Descr_Prod = ? WHERE Item = ?", {QStringLiteral("ROW %1").arg(i), i});
    }
    void TearDown() override
    {
        delete form.data();
        foundation::unregisterPrintoutForms();
        os::Clock::reset();
        LevelFixture::TearDown();
    }
    void documento(int codigo, int numPdcp)
    {
        insere("OrcaOfic", {{"Filial", 1},
                            {"Tipo", "Orc"},
                            {"Codigo", codigo},
                            {"Cod_Clifor", 5},
                            {"Vct_Codigo", 2},
                            {"Orcamentista", 4},
                            {"ValorTotal", 40.0},
                            {"NumOrc", 7},
                            {"Num_Pdcp", numPdcp}});
    }
    TfoCadOrcamentosPorNiveis& abre(int instalacao, int codigo)
    {
        core::contexto().NumeroClienteInstalacao = instalacao;
        form = new TfoCadOrcamentosPorNiveis;
        form->show();
        posiciona(codigo);
        return *form;
    }
    void posiciona(int codigo)
    {
        form->Edit1->setText(QString::number(codigo));
        form->Edit1Change();
        ASSERT_EQ(form->qrOrc->fieldByName("Codigo").asInteger(), codigo);
    }
    QStringList linhasDe(const QString& sql) { return readRows("Brixel", sql); }
    FormularioGravado* registra(const QString& classe)
    {
        auto* gravado = new FormularioGravado;
        foundation::registerPrintoutForm(classe,
                                         [gravado] { return std::unique_ptr<foundation::PrintoutForm>(gravado); });
        return gravado;
    }

    QPointer<TfoCadOrcamentosPorNiveis> form;
};

TEST(LevelPrintChoiceTest, EachInstallationHasItsFormOrNone)
{
    struct Caso {
        int instalacao;
        const char* formulario;
        bool explicitas;
    };
    for (const Caso& c : {Caso{171, "TfoEmiteOrcamentoSelvanor", false}, Caso{113, "TfoEmiteOrcamentoSelvanor", false},
                          Caso{224, "TfoEmiteOrcamentoMarquel", true}, Caso{81, "TfoEmiteOrcamentoOuOP", false},
                          Caso{206, "TfoEmiteOrcamentoGravilona", false}, Caso{75, "", false}, Caso{7, "", false},
                          Caso{0, "", false}}) {
        SCOPED_TRACE(c.instalacao);
        const auto escolha = quotes::escolheImpressaoNiveis(c.instalacao);
        EXPECT_EQ(escolha ? escolha->formulario : QString(), QString::fromLatin1(c.formulario));
        EXPECT_EQ(escolha && escolha->colunasExplicitas, c.explicitas);
    }
}

TEST_F(LevelListButtonsTest, PrintHandsTheRowsInTreeOrderAndTheDocumentsDatasetsToTheForm)
{
    FormularioGravado* gravado = registra("TfoEmiteOrcamentoSelvanor");
    const QStringList itensAntes = linhasDe("SELECT * FROM OrcaOfii ORDER BY Item");
    abre(113, 30);

    form->btImprimir->click();
    form->btImprimir->click();  // the form is made once and refilled

    EXPECT_EQ(gravado->vezes, 2);
    EXPECT_EQ(gravado->linhas, QStringList({"1|0|0|100|ROW 3|7|40", "1|1|0|101|ROW 2|7|40", "1|1|1|0|ROW 4|7|40",
                                            "2|0|0|300|ROW 1|7|40"}));
    EXPECT_EQ(gravado->publicados, QStringList({"30", "12.5", "ANA SILVA", "30 DIAS", "CARLOS"}));
    EXPECT_TRUE(mensagens.isEmpty());
    EXPECT_EQ(linhasDe("SELECT * FROM OrcaOfii ORDER BY Item"), itensAntes);
}

TEST_F(LevelListButtonsTest, InstallationTwoTwentyFourGetsTheProductCodeAsPrecouni)
{
    FormularioGravado* gravado = registra("TfoEmiteOrcamentoMarquel");
    abre(224, 30);
    form->btImprimir->click();
    ASSERT_EQ(gravado->linhas.size(), 4);
    EXPECT_EQ(gravado->linhas.first(), "1|0|0|100|ROW 3|7|40|100");
}

TEST_F(LevelListButtonsTest, WithoutTheFirmsFormOrWithoutAFormNothingPrints)
{
    abre(81, 30);
    form->btImprimir->click();
    EXPECT_EQ(mensagens, QStringList({"A impressão desta instalação (Emissão de Orçamentos / Ficha de Produção) não "
                                      "está disponível neste programa."}));

    mensagens.clear();
    FormularioGravado* gravado = registra("TfoEmiteOrcamentoSelvanor");
    core::contexto().NumeroClienteInstalacao = 75;
    form->btImprimir->click();
    EXPECT_TRUE(mensagens.isEmpty());
    EXPECT_EQ(gravado->vezes, 0);
}

TEST_F(LevelListButtonsTest, OrderButtonShowsOnlyWithoutAnOrderAndOrdersTheListRow)
{
    resposta = [](const ui::MessageRequest& r) {
        return r.text == QLatin1String("Gerar Duplicatas?") ? ui::No
                                                            : ui::Button(r.buttons & ui::Yes ? ui::Yes : ui::Ok);
    };
    // Document 31's order 9 has its receivables.
    duplicata(5, "000009", QDate(2026, 12, 1), 40.0);
    abre(0, 31);
    EXPECT_FALSE(form->btGerarPedido->isVisible());
    posiciona(30);
    EXPECT_TRUE(form->btGerarPedido->isVisible());

    form->btGerarPedido->click();

    EXPECT_EQ(mensagens,
              QStringList({"Confirma Geração do Pedido?", "GEROU PEDIDO: 57  -  VENDEDOR: 3", "Gerar Duplicatas?"}));
    EXPECT_EQ(form->qrOrc->fieldByName("Codigo").asInteger(), 30);  // the list is back on the document
    EXPECT_EQ(form->qrOrc->fieldByName("Num_Pdcp").asInteger(), 57);
    // Its receivables declined, the order keeps the button, which offers them.
    EXPECT_TRUE(form->btGerarPedido->isVisible());
    EXPECT_EQ(linhasDe("SELECT Num_Item, Cod_Reduz, PRECO_UNIT FROM Pdcpi"), QStringList({"2|101|40"}));
}

// Installation 81: "Gerar Pedido" writes order 41, but its receivable cannot be saved (refused
// as by a full disk) and the receivables dialog is left with "Cancelar". The list shows the
// order, and the document still offers "Gerar Pedido", which now offers that order's
// receivables; once they are saved the button goes. No second order, no number used up.
TEST_F(LevelListButtonsTest, AnOrderLeftWithoutReceivablesOffersThemAgain)
{
    insere("PEDIDCFG", {{"Filial", 1}, {"UltPedido", 40}});
    const RefusedWrites recusa{"recusa_duplicata", "Duplicat", "INSERT", "disco cheio"};
    refuseWrites(banco(), recusa);
    QStringList dialogo;
    modal = [&](QDialog& d) {
        auto* duplicatas = qobject_cast<quotes::TFoMovDuplicatas*>(&d);
        ASSERT_NE(duplicatas, nullptr);
        dialogo << duplicatas->DBEdit40->text();
        duplicatas->DBEdit42->setFocus();
        duplicatas->DBEdit42->home(false);
        QTest::keyClicks(duplicatas->DBEdit42, "14012027");
        QTest::mouseClick(duplicatas->BotaoGravar, Qt::LeftButton);
        if (duplicatas->isVisible()) QTest::mouseClick(duplicatas->BotaoCancelar, Qt::LeftButton);
    };
    abre(81, 30);
    ASSERT_TRUE(form->btGerarPedido->isVisible());

    QTest::mouseClick(form->btGerarPedido, Qt::LeftButton);

    ASSERT_EQ(mensagens.size(), 4) << mensagens.join('|').toStdString();
    EXPECT_EQ(mensagens.mid(0, 3),
              QStringList({"Confirma Geração do Pedido?", "GEROU PEDIDO: 41  -  VENDEDOR: 3", "Gerar Duplicatas?"}));
    EXPECT_EQ(mensagens[3], db::refusedMessage("disco cheio"));  // the dialog's, the receivable kept on screen
    EXPECT_EQ(dialogo, QStringList({"000041"}));
    EXPECT_EQ(linhasDe("SELECT Num_Pdcp FROM OrcaOfic WHERE Codigo = 30"), QStringList({"41"}));
    EXPECT_EQ(conta("SELECT COUNT(*) FROM Duplicat"), 0);
    EXPECT_EQ(form->qrOrc->fieldByName("Codigo").asInteger(), 30);
    EXPECT_EQ(form->qrOrc->fieldByName("Num_Pdcp").asInteger(), 41);
    EXPECT_TRUE(form->btGerarPedido->isVisible()) << "the order's receivables are still to be made";

    allowWrites(banco(), recusa);
    mensagens.clear();
    dialogo.clear();
    QTest::mouseClick(form->btGerarPedido, Qt::LeftButton);

    EXPECT_EQ(mensagens,
              QStringList({"O pedido 41 deste documento não tem duplicatas. Gerar Duplicatas?", "Duplicata gravada"}));
    EXPECT_EQ(dialogo, QStringList({"000041"}));
    EXPECT_EQ(linhasDe("SELECT DUPLICATA, Nota, VALOR, DATA_VEN FROM Duplicat"),
              QStringList({"000041|41|40|14/01/2027"}));
    EXPECT_EQ(conta("SELECT COUNT(*) FROM Pdcps"), 1);
    EXPECT_EQ(conta("SELECT UltPedido FROM PEDIDCFG"), 41);
    EXPECT_EQ(form->qrOrc->fieldByName("Codigo").asInteger(), 30);
    EXPECT_FALSE(form->btGerarPedido->isVisible());
}

// Installation 81 as a user met it: order 41 written, then another workstation writes past the
// wait while "Gerar Duplicatas?" is answered "Sim". The receivables cannot be begun (their tables
// are made as they start): one message says that the order is stored and how to make them; the
// list shows the order, whose "Gerar Pedido" makes them once the other workstation is done.
TEST_F(LevelListButtonsTest, ReceivablesBegunUnderAnotherWorkstationsWriteAreOfferedAgain)
{
    if (onDatabaseServer()) GTEST_SKIP() << "another workstation's write lock on the embedded engine";
    db::setWriteWaitMsForTests(100);
    const std::shared_ptr<void> esperaPadrao(nullptr, [](void*) { db::setWriteWaitMsForTests(0); });
    insere("PEDIDCFG", {{"Filial", 1}, {"UltPedido", 40}});
    std::optional<HeldWriteLock> outraEstacao;
    resposta = [&](const ui::MessageRequest& r) {
        if (r.text == QLatin1String("Gerar Duplicatas?")) outraEstacao.emplace("Brixel");
        return ui::Button(r.buttons & ui::Yes ? ui::Yes : ui::Ok);
    };
    modal = [](QDialog&) { ADD_FAILURE() << "receivables dialog shown"; };
    abre(81, 30);

    QTest::mouseClick(form->btGerarPedido, Qt::LeftButton);

    ASSERT_EQ(mensagens.size(), 4) << mensagens.join('|').toStdString();
    EXPECT_EQ(mensagens[3], "O pedido 41 está gravado, mas as suas duplicatas não foram geradas (outra estação está "
                            "gravando nestes dados). Para gerá-las, clique de novo em \"Gerar Pedido\" com este "
                            "documento na lista.\nDetalhe: database is locked");
    EXPECT_EQ(form->qrOrc->fieldByName("Num_Pdcp").asInteger(), 41);
    EXPECT_TRUE(form->btGerarPedido->isVisible());

    outraEstacao.reset();
    mensagens.clear();
    modal = [](QDialog& d) {
        auto* duplicatas = qobject_cast<quotes::TFoMovDuplicatas*>(&d);
        ASSERT_NE(duplicatas, nullptr);
        duplicatas->DBEdit42->setFocus();
        duplicatas->DBEdit42->home(false);
        QTest::keyClicks(duplicatas->DBEdit42, "14012027");
        QTest::mouseClick(duplicatas->BotaoGravar, Qt::LeftButton);
    };
    QTest::mouseClick(form->btGerarPedido, Qt::LeftButton);

    EXPECT_EQ(mensagens,
              QStringList({"O pedido 41 deste documento não tem duplicatas. Gerar Duplicatas?", "Duplicata gravada"}));
    EXPECT_EQ(linhasDe("SELECT DUPLICATA, Nota, VALOR FROM Duplicat"), QStringList({"000041|41|40"}));
    EXPECT_EQ(conta("SELECT COUNT(*) FROM Pdcps"), 1);
    EXPECT_FALSE(form->btGerarPedido->isVisible());
}

// Each failure of "Gerar Pedido" is told in one box, "Não Gerou Pedido." in it: an order refused
// by the database, and a document another workstation ordered meanwhile (the list still shows it
// without its order). Nothing is written; the counter keeps its number.
TEST_F(LevelListButtonsTest, EachFailureOfTheOrderIsOneMessage)
{
    insere("PEDIDCFG", {{"Filial", 1}, {"UltPedido", 40}});
    const RefusedWrites recusa{"recusa_pedido", "Pdcps", "INSERT", "disco cheio"};
    refuseWrites(banco(), recusa);
    abre(81, 30);

    QTest::mouseClick(form->btGerarPedido, Qt::LeftButton);

    ASSERT_EQ(mensagens.size(), 2) << mensagens.join('|').toStdString();
    EXPECT_EQ(mensagens[0], "Confirma Geração do Pedido?");
    const auto [frase, detalhe] = db::splitDetail(mensagens[1]);
    EXPECT_TRUE(frase.endsWith("\nNão Gerou Pedido.")) << frase.toStdString();
    EXPECT_EQ(detalhe, "disco cheio");
    EXPECT_EQ(conta("SELECT COUNT(*) FROM Pdcps"), 0);
    EXPECT_EQ(conta("SELECT UltPedido FROM PEDIDCFG"), 40);
    EXPECT_EQ(linhasDe("SELECT Num_Pdcp FROM OrcaOfic WHERE Codigo = 30"), QStringList({"0"}));

    // Another workstation orders the document, receivables and all, while this list shows it
    // without an order.
    allowWrites(banco(), recusa);
    banco().exec("UPDATE OrcaOfic SET Num_Pdcp = 41 WHERE Codigo = 30");
    duplicata(5, "000041", QDate(2026, 12, 14), 40.0);
    mensagens.clear();
    QTest::mouseClick(form->btGerarPedido, Qt::LeftButton);

    EXPECT_EQ(mensagens, QStringList({"Já foi gerado o pedido 41 para este documento.\nNão Gerou Pedido."}));
    EXPECT_EQ(conta("SELECT COUNT(*) FROM Pdcps"), 0);
    EXPECT_EQ(conta("SELECT UltPedido FROM PEDIDCFG"), 40);
    EXPECT_EQ(conta("SELECT COUNT(*) FROM Duplicat"), 1);
}

// The earlier receivables of a new order's number cannot be removed: the one message says that
// the order is stored and why its receivables were not made; no dialog opens, the earlier
// receivables stay, and the list shows the order.
TEST_F(LevelListButtonsTest, ReceivablesThatCannotBeBegunLeaveTheOrderAndSaySo)
{
    insere("PEDIDCFG", {{"Filial", 1}, {"UltPedido", 40}});
    duplicata(5, "000041A", QDate(2025, 1, 10), 9.0);
    const RefusedWrites recusa{"recusa_exclusao", "Duplicat", "DELETE", "disco cheio"};
    refuseWrites(banco(), recusa);
    modal = [](QDialog&) { ADD_FAILURE() << "receivables dialog shown"; };
    abre(81, 30);

    QTest::mouseClick(form->btGerarPedido, Qt::LeftButton);

    ASSERT_EQ(mensagens.size(), 4) << mensagens.join('|').toStdString();
    EXPECT_EQ(mensagens[3],
              "O pedido 41 está gravado, mas as suas duplicatas não foram geradas: as duplicatas que este cliente já "
              "tinha com o número 000041 não puderam ser excluídas (o banco de dados recusou a gravação).\n"
              "Detalhe: disco cheio");
    EXPECT_EQ(linhasDe("SELECT Num_Pdcp FROM OrcaOfic WHERE Codigo = 30"), QStringList({"41"}));
    EXPECT_EQ(linhasDe("SELECT DUPLICATA FROM Duplicat"), QStringList({"000041A"}));
    EXPECT_EQ(form->qrOrc->fieldByName("Num_Pdcp").asInteger(), 41);
}

TEST_F(LevelListButtonsTest, MarginButtonAsksItsValuesAndDiscardsTheRow)
{
    QStringList dialogos;
    modal = [&](QDialog& d) {
        dialogos << d.windowTitle();
        if (auto* dados = qobject_cast<quotes::TfoRecebeDadosMargem*>(&d)) {
            dados->DBEdit1->setText("5");
            dados->btFechar->click();
        } else if (d.objectName() == "foTipoImpr") {
            d.findChild<QPushButton*>("Button1")->click();
        }
    };
    resposta = [](const ui::MessageRequest&) { return ui::No; };  // "Confirma Emissao"
    abre(0, 30);

    form->btMargem->click();

    ASSERT_FALSE(dialogos.isEmpty());
    EXPECT_EQ(dialogos.first(), "Recebe dados para cálculo da margem de contribuição");
    EXPECT_EQ(mensagens.last(), "Confirma Emissao");
    EXPECT_EQ(quotes::foRecebeDadosMargem, nullptr);
    EXPECT_NE(form->TMPVALORES->state(), db::DatasetState::Insert);
    EXPECT_EQ(conta("SELECT COUNT(*) FROM TMPVALORES"), 0);
}

TEST_F(LevelListButtonsTest, ARowTakesItsDiscountInMoneyOrInPercentNotBoth)
{
    struct Caso {
        double valDesc, perDesc;
        const char* deixado;
        bool aceito;
        double valDescDepois, perDescDepois;
    };
    db::Table itens("Brixel", "OrcaOfii");
    itens.open();
    ASSERT_TRUE(itens.findKey({1, "Orc", 30, "Peca", 2}));
    for (const Caso& c : {Caso{10, 5, "ValDesc", false, 0, 5}, Caso{10, 5, "PerDesc", false, 10, 0},
                          Caso{0, 5, "ValDesc", true, 0, 5}, Caso{10, 0, "PerDesc", true, 10, 0},
                          Caso{-1, 5, "ValDesc", true, -1, 5}, Caso{0.00001, 5, "ValDesc", true, 0.00001, 5}}) {
        SCOPED_TRACE(QStringLiteral("%1 %2 %3").arg(c.valDesc).arg(c.perDesc).arg(c.deixado).toStdString());
        mensagens.clear();
        itens.edit();
        itens.setValue("ValDesc", c.valDesc);
        itens.setValue("PerDesc", c.perDesc);
        EXPECT_EQ(quotes::VerificaDescontoDuplo(itens, QString::fromLatin1(c.deixado)), c.aceito);
        EXPECT_EQ(mensagens, c.aceito ? QStringList() : QStringList({quotes::kDescontoDuplo}));
        EXPECT_DOUBLE_EQ(itens.value("ValDesc").toDouble(), c.valDescDepois);
        EXPECT_DOUBLE_EQ(itens.value("PerDesc").toDouble(), c.perDescDepois);
        itens.cancel();
    }
}

}  // namespace
}  // namespace plexon::test
